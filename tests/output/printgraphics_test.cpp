// Graphics printing arithmetic: the printer resolution table, the resolution of the page, the
// full-page and frame geometry, and the clip and origin of a printed page on a bitmap.
#include "output/printgraphics.h"

#include "base/appstate.h"
#include "platform/drawport.h"
#include "platform/ui/dcport.h"
#include "plots/drawqdpage.h"
#include "support/recorder.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

TEST(PrinterResolutions, TableTruncatesAndReplacesValuesOutsideTheRange)
{
    ScopedAppState state;
    fillresolutiontable({{72, 72}, {360, 720}, {1440, 720}, {2880, 1440}, {71.9, 1200.7},
                         {1201, 72.0}});
    const int want[][2] = {{72, 72}, {360, 720}, {300, 720}, {300, 300}, {300, 1200}, {300, 72}};
    ASSERT_EQ(AppState.printerResCount, 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AppState.printerResX[i], want[i][0]);
        EXPECT_EQ(AppState.printerResY[i], want[i][1]);
    }
}

// Of the 25 entries, only the first 20 are kept, so the last kept pair is entry 19: 100 + 19 = 119
// and 200 + 19 = 219.
TEST(PrinterResolutions, TableKeepsTheFirstTwentyEntries)
{
    ScopedAppState state;
    std::vector<PrintResolution> many;
    for (int i = 0; i < 25; ++i)
        many.push_back({100.0 + i, 200.0 + i});
    fillresolutiontable(many);
    EXPECT_EQ(AppState.printerResCount, 20);
    EXPECT_EQ(AppState.printerResX[19], 119);
    EXPECT_EQ(AppState.printerResY[19], 219);
}

TEST(PrinterResolutions, PageResolutionFollowsTheChosenEntry)
{
    ScopedAppState state;
    struct Case {
        const char* name;
        std::vector<PrintResolution> table;
        int index;
        double dpi;
    } cases[] = {
        {"chosen entry", {{300, 300}, {600, 600}}, 1, 600},
        {"no choice (-1) is entry 0", {{300, 300}, {600, 600}}, -1, 300},
        {"index past the table is entry 0", {{360, 720}, {600, 600}}, 12, 360},
        {"empty table prints at 72 dpi", {}, 0, 72},
        {"empty table and no choice", {}, -1, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillresolutiontable(c.table);
        // An index of -1 or one past the table (12 of 2) falls back to entry 0, and an empty table
        // gives 72 dpi whatever the index.
        AppState.printerResIndex = c.index;
        EXPECT_EQ(printresolution(), c.dpi);
    }
}

// Fixture: one 300 dpi resolution, colour on, no direct PostScript, and a 4 x 4 in frame 1 in
// across and 2 in down.
class PageGeometry : public testing::Test {
protected:
    void SetUp() override
    {
        fillresolutiontable({{300, 300}});
        AppState.printerResIndex = 0;
        AppState.printColour = 1;
        AppState.printDirectPs = 0;
        AppState.printFrame[0] = 1.0; // x offset, inches
        AppState.printFrame[1] = 2.0; // y offset
        AppState.printFrame[2] = 4.0; // width
        AppState.printFrame[3] = 4.0; // height
    }
    ScopedAppState state;
    // 720 x 540 points is 10 x 7.5 in; at 300 dpi the 540 becomes W = 2250 and the 720 becomes H =
    // 3000, so the third value gives the height and the fourth the width.
    const PageRectPoints page{0, 0, 720, 540};
};

TEST_F(PageGeometry, FullPageAt300DpiFillsThePageCentredOnIt)
{
    // Type 0 is the full page: no frame, no clip and origin (0, 0).
    AppState.printOutputType = 0;
    const GraphicsPage g = graphicspagegeometry(page);
    EXPECT_EQ(g.W, 2250);
    EXPECT_EQ(g.H, 3000);
    EXPECT_EQ(g.X, 0);
    EXPECT_EQ(g.Y, 0);
    EXPECT_FALSE(g.frame);
    EXPECT_FALSE(g.clip);
    EXPECT_EQ(AppState.deviceDpi, 300.0);
    EXPECT_EQ(AppState.outputDpi, 300.0);
    EXPECT_EQ(AppState.outputDevice, 1);
    EXPECT_EQ(AppState.outputPortrait, 1);
    EXPECT_EQ(AppState.psFactor, 1.0);
}

// The drawing entry centres the plot on the full page (a source that draws nothing); the
// centre of an odd number of dots lies between two of them.
TEST_F(PageGeometry, DrawingOriginIsTheCentreOfThePage)
{
    // With no resolutions the page is 72 dpi, so 601 x 801 points are 601 x 801 dots, and half of
    // each gives 300.5 and 400.5.
    struct Case {
        const char* name;
        std::vector<PrintResolution> table;
        PageRectPoints page;
        int W, H;
        double originX, originY;
    } cases[] = {
        {"300 dpi", {{300, 300}}, {0, 0, 720, 540}, 2250, 3000, 1125.0, 1500.0},
        {"72 dpi, odd dots", {}, {0, 0, 801, 601}, 601, 801, 300.5, 400.5},
    };
    AppState.printOutputType = 0;
    AppState.printSource = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillresolutiontable(c.table);
        const GraphicsPage g = graphicspagegeometry(c.page);
        ASSERT_EQ(g.W, c.W);
        ASSERT_EQ(g.H, c.H);
        // The geometry is passed on as the drawing entry's arguments, which sets the drawing
        // origin checked below.
        drawqdpage(g.x, g.y, g.w, g.h, g.X, g.Y, g.W, g.H);
        EXPECT_EQ(AppState.drawOriginX, c.originX);
        EXPECT_EQ(AppState.drawOriginY, c.originY);
    }
}

// At 300 dpi the 4 in frame is 1200 dots square, placed at 1 in = 300 and 2 in = 600 dots; only
// direct PostScript turns the clip off.
TEST_F(PageGeometry, FrameIsPlacedByItsOffsetsAndClippedUnlessDirectPostScript)
{
    AppState.printOutputType = 1;
    for (int direct : {0, 1}) {
        SCOPED_TRACE(direct);
        AppState.printDirectPs = direct;
        const GraphicsPage g = graphicspagegeometry(page);
        EXPECT_EQ(g.W, 1200);
        EXPECT_EQ(g.H, 1200);
        EXPECT_EQ(g.X, 300);
        EXPECT_EQ(g.Y, 600);
        EXPECT_TRUE(g.frame);
        EXPECT_EQ(g.clip, direct == 0);
    }
}

// The monochrome flag is the inverse of the colour box on every call.
TEST_F(PageGeometry, BlackAndWhiteFollowsTheColourBox)
{
    for (int colour : {1, 0}) {
        SCOPED_TRACE(colour);
        AppState.printColour = colour;
        graphicspagegeometry(page);
        EXPECT_EQ(AppState.outputMonochrome, colour ? 0 : 1);
    }
}

// A drawing that paints far beyond any frame, on the current drawing port.
void painteverything(double, double, double, double, int, int, int, int)
{
    // The paint needs a current port, which the printing test installs before printing.
    DrawPort* port = CurrentDrawPort();
    ASSERT_TRUE(port);
    port->SetForeColour(portcolour(0, 0, 0));
    port->PaintRect({-1000, -1000, 1000, 1000});
}

// Whether the pixel of the bitmap is black.
bool black(const wxImage& image, int x, int y)
{
    // The bitmap is cleared to white, so red below 128 marks a painted pixel.
    return image.GetRed(x, y) < 128;
}

TEST_F(PageGeometry, PrintedFrameCoversItsSquareOnTheBitmapPage)
{
    // 72 dpi (no printer resolutions): a 1 x 1 in frame 0.5 in across and 0.25 in down is
    // 72 x 72 dots at (36, 18).
    fillresolutiontable({});
    AppState.printOutputType = 1;
    AppState.printFrame[0] = 0.5;
    AppState.printFrame[1] = 0.25;
    AppState.printFrame[2] = 1.0;
    AppState.printFrame[3] = 1.0;
    for (int direct : {0, 1}) {
        SCOPED_TRACE(direct);
        AppState.printDirectPs = direct;
        // A 24-bit bitmap, so the colours read back are exact.
        wxBitmap bitmap(200, 200, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            DcDrawPort port(dc);
            // painteverything draws through the current port, so this DC's port is made current;
            // the previous port is put back right after the print.
            DrawPort* previous = SetCurrentDrawPort(&port);
            printpage(dc, {0, 0, 200, 200}, painteverything);
            SetCurrentDrawPort(previous);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The frame spans dots 36 to 107 across and 18 to 89 down (36 + 72 - 1 and 18 + 72 - 1);
        // both corners are painted in either mode.
        EXPECT_TRUE(black(image, 36, 18));
        EXPECT_TRUE(black(image, 107, 89));
        // One dot outside each edge (35, 108, 17 and 90) is painted only with direct PostScript,
        // where no clip stops the paint.
        EXPECT_EQ(black(image, 35, 50), direct == 1);
        EXPECT_EQ(black(image, 108, 50), direct == 1);
        EXPECT_EQ(black(image, 60, 90), direct == 1);
        EXPECT_EQ(black(image, 60, 17), direct == 1);
    }
}

} // namespace
