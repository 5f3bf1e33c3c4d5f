// The output layer's service table: what the EPS, PICT, PNG and print writers ask of the plot
// windows and of the printing set-up. One table, filled once at start-up by installservices
// (src/mainwin/services.cpp); tests swap an entry for one test through ScopedService
// (tests/support/services.h).
#pragma once

#include "output/epswriter.h"
#include "output/printdialogs.h"
#include "output/rasterbands.h"

class wxBitmap;
class wxWindow;

// The plot windows' Save Screen dialog: where the window's off-screen bitmap goes.
using SaveScreenDialog = void (*)(wxWindow* window, wxBitmap* bitmap);

struct OutputServices {
    // The renderers' PostScript entry: draws plot which (0 atoms, 1 spectra) after the page
    // transformation of an EPS page. Installed by the windows (drawpsplot); null: the page
    // stays empty.
    EpsPlotDrawer plotEps = nullptr;
    // The renderers' drawing-port entry: draws a plot into one band of the raster, PICT and
    // PNG writers. Installed by the windows (drawqdplot); null: the writers refuse.
    BandPlotDrawer plotBands = nullptr;
    // Fills print settings with the defaults of the current printer. Only tests install it
    // (pointing the defaults at a file printer); null: the toolkit's defaults.
    PrintDefaultsHook printDefaults = nullptr;
    // The plot windows' Save Screen (savescreen). Installed by the windows (the "Save
    // Graphics Window" dialog); null: the command says it is not available.
    SaveScreenDialog saveScreen = nullptr;
};
extern OutputServices outputServices;
