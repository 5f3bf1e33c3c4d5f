// One line of plot text on any plot device, in the device's current font and colour.
#pragma once

#include <string>
#include <vector>

// Frame height in dots of the current PostScript drawing (set by the PostScript frame):
// landscape PostScript turns text position (x, y) into (H - y, x).
extern int specPlotHeight;

// Device 0: the text's top-left corner at (x, y); device 1: the pen at (x, y) on the baseline;
// device 2: a move to (x, y) (or (H - y, x) in landscape) and the text shown there.
void drawplottext(int device, const char* text, int x, int y);

// The same routine under the name the spectra drawing knows it by.
inline void devtext(int device, const char* text, int x, int y)
{
    drawplottext(device, text, x, y);
}

// The same, the text kept within room dots to the right of x: a text that would reach further
// is drawn in a smaller font that fits (size is the text size in dots of the port and of
// PostScript; the device context knows its own), but not below the smallest legible size
// (5 points, at least 7 dots);
// what does not fit at the smallest legible size is left out. A room of 0 or less draws the
// text as drawplottext does.
void drawplottextfit(int device, const char* text, int x, int y, int room, int size);

// The lines to draw text in within room dots: the text itself where it fits at the smallest
// legible size (drawplottextfit shrinks it), else the text broken after whole words into
// lines that fit at that size (legibletextsize), at which they are to be drawn; size as for
// drawplottextfit. PostScript measures its text on the printer: there the text stays one line.
std::vector<std::string> wrapplottext(int device, const char* text, int room, int size);

// The smallest legible text size in dots on the screen, the raster and picture files and
// print (5 points, at least 7 dots), or size when that is smaller.
int legibletextsize(int size);
// Sets the text size of device 0 (the font's height in pixels) or 1, in dots.
void setplottextsize(int device, int size);
