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
