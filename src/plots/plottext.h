// One line of plot text on any plot device, in the device's current font and colour.
#pragma once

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
// is drawn in a smaller font that fits (size is the port's current text size in dots; the
// other devices know their own). A room of 0 or less draws the text as drawplottext does.
void drawplottextfit(int device, const char* text, int x, int y, int room, int size);
