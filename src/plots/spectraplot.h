// The spectra plot drawn on a device: calculated infrared, Raman and NRVS bands with their
// sticks, the observed spectra, the PED curves, the wavenumber axes, the title and legends.
//
// Devices (plots/plotprimitives.h): 0 the device context in AppState.drawPort, 1 the current
// drawing port, 2 PostScript. Lengths in dots, y growing downwards.
#pragma once

class wxPen;

// Draws the plot into (0, 0)-(width, height) at dpi dots per inch; yOffset moves every
// vertical position down (the spectra window's bar). flag is kept for the callers and changes
// nothing.
void drawspectraplot(int device, int width, int height, int flag, double dpi, int yOffset);

// The PostScript page content of plot `which` (0 atoms, otherwise spectra) in a frame of
// width x height dots, after the page transformation; x and y are not used.
void drawpsplot(int which, double x, double y, double width, double height);

// Text colour from 0-255 components.
void settextcolour(int device, int r, int g, int b);
// Line colour: device 0 selects pen (which carries its colour); device 2 strokes the open path
// first when strokeFirst is set.
void setpencolour(int device, bool strokeFirst, const wxPen* pen, int r, int g, int b);
// One line; landscape PostScript turns (x, y) into (specPlotHeight - y, x). PostScript leaves
// the path open.
void devline(int device, int x1, int y1, int x2, int y2);
// Observed spectrum kind (0 IR, 1 Raman, 2 NRVS) of the drawing under way, dashed.
void drawdashedspectrum(int kind, int device, int baseY, int leftX, double bandHeight,
                        double nrvsMax);
