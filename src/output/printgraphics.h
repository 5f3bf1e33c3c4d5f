// Graphics printing: the plot of the atoms window or of the spectra window on one page, in
// dots of the printer resolution chosen from the printer's table (72 dpi when it has none),
// on the full printable page or in a frame placed on it.
#pragma once

#include "output/printdialogs.h"
#include "output/printout.h"
#include "platform/printsystem.h"

#include <vector>

class wxDC;

// The entry that draws the plot named by AppState.printSource on the current drawing port:
// the drawing rectangle as doubles (x, y, w, h) and in whole dots (X, Y, W, H).
using PlotPageDrawer = void (*)(double x, double y, double w, double h, int X, int Y, int W,
                                int H);

// Where the plot goes on the page, in dots from the page corner.
struct GraphicsPage {
    double x = 0, y = 0, w = 0, h = 0; // as worked out, single precision
    int X = 0, Y = 0, W = 0, H = 0;    // rounded to whole dots
    bool frame = false;                // the drawing origin moves to (X, Y)
    bool clip = false;                 // the drawing is clipped to the W x H frame
};

// Fills AppState's printer resolution table from the printer's resolutions: the first 20
// entries, each value truncated to whole dots per inch and taken as 300 outside 72..1200.
void fillresolutiontable(const std::vector<PrintResolution>& found);
// The resolution of the page: the table's entry AppState.printerResIndex (entry 0 for an
// index outside the table), 72 dpi when the table is empty.
double printresolution();
// The output state of a printed page set in AppState (device, resolution, portrait, black and
// white) and where the plot goes on the page rectangle.
GraphicsPage graphicspagegeometry(const PageRectPoints& page);
// Pages of a graphics print: always 1.
int graphicspagecount(const PageRectPoints& page);
// Draws the page on the context (one unit one dot): frame origin and clip, then the plot.
void printpage(wxDC& dc, const PageRectPoints& page, PlotPageDrawer draw);
// The page loop of one graphics print: the one page on the printer of the settings.
int printpages(PrintSettings& settings, PlotPageDrawer draw);
// Prints the plot named by AppState.printSource (0 atoms, 3 spectra) after the print-graphics
// dialog, the page setup (when no page format is stored) and the print dialog (when
// AppState.showPrintDialog is set); returns 0. With "Direct PostScript" chosen the plot goes
// to the printer picked in the program's printer choice as PostScript (the EPS writer's
// printer page) instead of through the toolkit. Cancel anywhere prints nothing; when the
// printer's resolutions cannot be read the dialog still runs, then the error is reported and
// nothing is printed.
int printgraphics(PlotPageDrawer draw);
