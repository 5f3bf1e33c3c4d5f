// Device-level primitives of the atoms plot: one atom circle with its label, one straight
// line, and the PostScript colour of the plot.
//
// Devices: 0 the toolkit device context in AppState.drawPort, 1 the current drawing port
// (platform/drawport.h), 2 PostScript lines (output/psemit.h). Plot coordinates (u, v) are
// the view frame's y and z in Angstrom; devices 0 and 1 map them to
// X = roundtoint(drawOriginX + s u), Y = roundtoint(drawOriginY - s v), s = AppState.outputScale.
#pragma once

enum PlotDevice { kDeviceDc = 0, kDevicePort = 1, kDevicePostScript = 2 };

// Half the current pen width of device 1 (truncated); lines are shifted by it so that the
// pen, which hangs below and to the right of its path, is centred on the line.
extern int qdPenOffset;

// Device point of plot coordinates on devices 0 and 1.
void plotdevicepoint(double u, double v, int* x, int* y);

// The circle of radius r (Angstrom) about (u, v) filled with the device's current fill and
// outlined in black with the current pen, then the label of generated atom n (1-based).
void drawatomcircle(int device, double r, double u, double v, int n);

// Bounding square of the circle of radius r about (u, v) on device 0: left, top, diameter.
void atomcirclebox(double r, double u, double v, int* left, int* top, int* diameter);

// One line from (ua, va) to (ub, vb) with the device's current pen, colour and width.
void drawplotline(int device, double ua, double va, double ub, double vb);
void drawlinedc(double ua, double va, double ub, double vb);
void drawlineqd(double ua, double va, double ub, double vb);

// Sets the PostScript colour from 0-255 components; black in black-and-white PostScript.
void pssetplotcolor(double red, double green, double blue);

// The atom's label as drawn: its name or number by ModelData.atomLabelMode with every blank
// removed; empty for mode 0 or an atom outside genat. The buffer holds at least 16 bytes.
void plotatomlabel(int n, char* text, int size);
