// A listing printed with the page margins of a fresh installation (the shipped SCRPTR file):
// GTK's file printer writes the pages to a PDF, poppler renders the first one, and the ink of
// the text must lie inside the printable area of common printers, at least 10 mm from every
// edge of the paper, with the first line starting at the left margin.
#include "app/scrptr.h"
#include "output/outputservices.h"
#include "output/printdialogs.h"
#include "output/printtext.h"

#include "base/appstate.h"
#include "support/dataset.h"
#include "support/recorder.h"
#include "support/scriptedprintsystem.h"
#include "support/ui/printexpect.h"

#include <wx/string.h>

#include <filesystem>
#include <string>

namespace {

std::string marginsPdfFolder;

void marginstopdf(wxPrintData& data)
{
    printtopdf(data, marginsPdfFolder, "listing");
}

// Paper a printer cannot print on, at most, along each edge (inches): 10 mm.
constexpr double kUnprintableBorder = 10.0 / 25.4;
// Pixels of the rendered page per inch: one pixel per point.
constexpr int kRenderDpi = 72;

// Where the ink of a page lies (pixels); an empty page has none.
struct InkBox {
    int left = -1, top = -1, right = -1, bottom = -1;
};

InkBox inkbox(const GreyImage& page)
{
    InkBox box;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (!page.dark(x, y))
                continue;
            if (box.left < 0 || x < box.left)
                box.left = x;
            if (box.top < 0)
                box.top = y;
            box.right = std::max(box.right, x);
            box.bottom = y;
        }
    }
    return box;
}

class DefaultMargins : public testing::Test {
protected:
    void SetUp() override
    {
        usefileprintbackendonly();
        marginsPdfFolder = dir.path();
        outputServices.printDefaults = marginstopdf;
        clearpageformat();
        // The settings a first run reads: the shipped file.
        AppState.startDirectory = KELNARO_DATA_DIR;
        readscrptr();
        ASSERT_TRUE(messages.log.empty()) << messages.Texts();
        AppState.showPrintDialog = 1;
        AppState.textFont.size = 10;
        system.resolutions = {{300, 300}};
    }
    void TearDown() override
    {
        outputServices.printDefaults = nullptr;
        clearpageformat();
    }

    ScopedAppState state;
    ScopedDataSet data;
    ScopedRecorder messages;
    ScriptedPrintSystem system;
    TempDir dir;
};

} // namespace

TEST_F(DefaultMargins, PrintedListingLiesInsideThePrintableArea)
{
    for (double margin :
         {AppState.marginLeft, AppState.marginTop, AppState.marginBottom, AppState.marginRight}) {
        EXPECT_GE(margin, kUnprintableBorder) << "a start margin within the unprintable border";
    }
    // Lines that start with ink at their first character and run to the foot of the page.
    wxString text;
    for (int i = 1; i <= 80; ++i)
        text += wxString::Format("MW line %02d of the listing\n", i);
    wxTEST_DIALOG(printtextfile(text), ExpectPageSetup(),
                  ExpectPrintDialog(ExpectPrintDialog::Print, true));
    const std::string pdf = dir.file("listing.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << messages.Texts();
    const GreyImage page = renderpdfpage(pdf, kRenderDpi, dir.file("page"));
    ASSERT_GT(page.width, 0);
    const InkBox ink = inkbox(page);
    ASSERT_GE(ink.left, 0) << "nothing printed";
    const double border = kUnprintableBorder * kRenderDpi;
    EXPECT_GE(ink.left, border) << "the text starts at " << ink.left << " pt from the left edge";
    EXPECT_GE(ink.top, border) << "the text starts at " << ink.top << " pt from the top edge";
    EXPECT_LE(ink.bottom, page.height - border)
        << "the footer ends " << page.height - ink.bottom << " pt above the bottom edge";
    // The first line's "M" starts at the left margin (its side bearing: a point or two).
    const double left = AppState.marginLeft * kRenderDpi;
    EXPECT_GE(ink.left, left - 1.0);
    EXPECT_LE(ink.left, left + 3.0);
    // Its top lies one line below the top margin, less the capital's height.
    EXPECT_GE(ink.top, AppState.marginTop * kRenderDpi);
    EXPECT_LE(ink.top, AppState.marginTop * kRenderDpi + textPrintState.lineHeight);
}
