// The drawing entry of a printed page: the plot named by AppState.printSource drawn into the
// current drawing port of the printer.
#pragma once

// Draws the atoms plot (printSource 0: fitted to w / 2 by h / 2) or the spectra plot
// (printSource 3: the W x H dots erased to white first) about the centre (W / 2, H / 2) at
// AppState.outputDpi; any other source draws nothing. x, y, X and Y are not used.
void drawqdpage(double x, double y, double w, double h, int X, int Y, int W, int H);
