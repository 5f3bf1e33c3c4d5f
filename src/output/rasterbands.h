// Banded off-screen drawing: a plot of any size is drawn band by band into one 24-bit band
// bitmap through the drawing port, with the origin moved to the band's first row, and the
// rows of each band are handed to the writer.
#pragma once

#include "output/bands.h"
#include "platform/drawport.h"

#include <functional>
#include <memory>

class wxBitmap;

// The routine that draws a plot into the current drawing port: plot (0 atoms, 1 spectra), a
// rectangle it ignores, the band's rectangle in image pixels, draw-background flag. The plot
// windows' drawing entry is outputServices.plotBands (outputservices.h).
using BandPlotDrawer = void (*)(int which, PortRect first, PortRect band, int drawBackground);

// The drawn rows of one band: 3 bytes (red, green, blue) a pixel, rows of width pixels next to
// each other, top row first.
struct BandRows {
    const unsigned char* rgb = nullptr; // image row firstRow
    int width = 0;
    int firstRow = 0, lastRow = 0; // image rows, inclusive
    const unsigned char* row(int imageRow) const
    {
        return rgb + static_cast<size_t>(imageRow - firstRow) * 3 * static_cast<size_t>(width);
    }
};

// Takes one band's rows; false ends the drawing.
using BandConsumer = std::function<bool(const BandRows& band)>;

class BandRaster {
public:
    BandRaster();
    ~BandRaster();
    BandRaster(const BandRaster&) = delete;
    BandRaster& operator=(const BandRaster&) = delete;

    // Plans an image of width x height dots whose budget is reckoned at depth bits a pixel
    // (AppState.maxMemoryKB) and makes the band bitmap, with smaller bands after a failure.
    // False after the refusal or abort messages: nothing is to be written.
    bool Allocate(double width, double height, int depth);
    const BandPlan& Plan() const { return plan_; }
    // Draws plot `which` into each band (white first, then outputServices.plotBands) and
    // hands its rows to the consumer. False when no drawer is installed, there is no band
    // bitmap, or the consumer refused a band.
    bool Draw(int which, const BandConsumer& consumer);
    // Frees the band bitmap (also done by the destructor).
    void Release();

private:
    BandPlan plan_;
    std::unique_ptr<wxBitmap> bitmap_;
};
