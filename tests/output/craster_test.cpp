// The raster dialog under Xvfb: what it opens with, the shown pixel sizes, unit conversions of
// the frame, the refused resolution, and OK storing the settings and writing the file.
#include "output/craster.h"
#include "output/outputservices.h"

#include "app/scrptr.h"
#include "model/plotmodel.h"
#include "output/pngread.h"
#include "output/rasterbands.h"
#include "plots/atomsplot.h"
#include "support/ui/dialogdriver.h"

#include <wx/radiobox.h>

#include <cmath>
#include <sstream>

namespace {

// Each test starts from the settings file made in its own temporary folder, with a two-atom,
// one-bond model. The band drawer is swapped in for the test and restored afterwards.
class RasterDialog : public PlotModelTest {
protected:
    TempDir dir;
    ScopedRecorder messages;
    // This is initialized before the constructor body replaces outputServices.plotBands, so it
    // keeps the drawer that was installed before the test; the destructor puts it back.
    BandPlotDrawer keptDrawer = outputServices.plotBands;

    RasterDialog()
    {
        outputServices.plotBands = drawqdplot;
        startrastersettings(dir.path());
        AppStateBlock& A = AppState;
        // The 96 is the "current screen resolution" the dialog reports and the dots per inch it
        // opens with; the 72 is checked to come back unchanged after writing.
        A.outputDpi = 96.0;
        A.deviceDpi = 72.0;
        A.settingsUnitFactor = 1.0;
        A.patternSeries = 0;
        A.epsPreview = 1;
        A.psPreviewColor = 1;
        // The file dialog after OK starts here, so the test's temporary folder is where files are
        // written.
        A.startDirectory = dir.path();
        types({{255, 0, 0, 3}, {0, 0, 255, 12}});
        atoms({{0, -1, 0, 1, "O1"}, {0, 1, 0, 2, "N2"}});
        bond(1, 2);
    }
    ~RasterDialog() override { outputServices.plotBands = keptDrawer; }

    // Runs the dialog for the atoms plot with the script; the file dialog that follows an OK
    // is answered with path.
    bool run(const std::function<void(DialogDriver&)>& script, const std::string& path = "")
    {
        Craster dialog;
        bool ok = false;
        auto expectDialog = wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
            script(d);
        });
        // Without a path only the raster dialog is expected, as after Cancel or a refused OK. A
        // file dialog that showed up would be an unmet expectation.
        if (path.empty()) {
            wxTEST_DIALOG(ok = dialog.Run(0, nullptr, "Atoms Window"), expectDialog);
        } else {
            wxTEST_DIALOG(ok = dialog.Run(0, nullptr, "Atoms Window"), expectDialog,
                          ExpectFileDialog(path, wxID_OK, [](wxFileDialog& f) {
                              EXPECT_EQ(f.GetMessage(), "Write a .PNG Raster File");
                              EXPECT_EQ(f.GetFilename(), "untitled.png");
                          }));
        }
        return ok;
    }

    static std::vector<bool> shownsizes(DialogDriver& d)
    {
        auto* box = d.Control<wxRadioBox>(kRasterPixelSizeId);
        std::vector<bool> shown;
        // A missing radio box yields an empty vector, so the comparison fails instead of
        // dereferencing null.
        for (unsigned i = 0; box && i < box->GetCount(); ++i)
            shown.push_back(box->IsItemShown(i));
        return shown;
    }
};

TEST_F(RasterDialog, OpensWithTheStoredSettingsAndConvertsToDots)
{
    const bool ok = run([&](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "PNG Raster (Bitmap) File - Atoms Window");
        EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_output_raster.htm");
        // A stored 2 selects 24 bits; a 24-bit screen shows only 1 and 24 bits.
        EXPECT_EQ(d.Selection(kRasterPixelSizeId), kRaster24BitItem);
        EXPECT_EQ(shownsizes(d), (std::vector<bool>{true, false, false, true}));
        EXPECT_FALSE(d.Find(kRasterCompressId)->IsShown());
        EXPECT_EQ(d.Control<wxStaticText>(kRasterResolutionId)->GetLabel(),
                  "Current screen resolution (dots per inch): 96");
        EXPECT_EQ(d.Selection(kRasterUnitsId), 1);
        EXPECT_EQ(d.Text(kRasterAcrossId), "3");
        EXPECT_EQ(d.Text(kRasterDownId), "3");
        EXPECT_EQ(d.Text(kRasterDotsPerUnitId), "96");
        EXPECT_EQ(d.Text(kRasterMemoryId), "4000");
        // In dots, 3 inches at 96 dots per inch is 288 across and down, and one dot per unit.
        d.Select(kRasterUnitsId, 0);
        EXPECT_EQ(d.Text(kRasterAcrossId), "288");
        EXPECT_EQ(d.Text(kRasterDownId), "288");
        EXPECT_EQ(d.Text(kRasterDotsPerUnitId), "1");
        // In centimetres, 3 × 2.54 = 7.62 across, and 96 / 2.54 = 37.7953 dots per centimetre.
        d.Select(kRasterUnitsId, 2);
        EXPECT_EQ(d.Text(kRasterAcrossId), "7.62");
        EXPECT_EQ(d.Text(kRasterDotsPerUnitId), "37.7953");
        d.Screenshot("craster");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(AppState.bitmapDepth, 2);
    // Cancel leaves the stored units at 2 while the dialog showed selection 1. The stored value
    // runs one above the selection, as the next test's 3 for centimetres shows.
    EXPECT_EQ(AppState.frameUnits, 2);
    EXPECT_EQ(AppState.epsPreview, 1);
    EXPECT_EQ(AppState.psPreviewColor, 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(RasterDialog, CentimetersStoreTheResolutionInInchesAndWriteTheFile)
{
    const std::string path = dir.file("atoms.png");
    const bool ok = run(
        [&](DialogDriver& d) {
            d.Select(kRasterUnitsId, 2);
            d.SetText(kRasterDotsPerUnitId, "40");
            EXPECT_TRUE(d.Press(kOkId));
        },
        path);
    EXPECT_TRUE(ok);
    // 40 dots per centimetre is stored as 40 × 2.54 = 101.6 dots per inch.
    EXPECT_NEAR(AppState.rasterDotsPerUnit, 101.6, 1e-9);
    EXPECT_EQ(AppState.frameUnits, 3);
    EXPECT_EQ(AppState.bitmapDepth, 24);
    EXPECT_NEAR(AppState.rasterFrameWidth, 3.0, 1e-9); // 7.62 cm x 40 / 101.6
    // OK clears both preview flags, which were 1 before the dialog ran; Cancel in the first test
    // left them at 1.
    EXPECT_EQ(AppState.epsPreview, 0);
    EXPECT_EQ(AppState.psPreviewColor, 0);
    // The device resolutions are back.
    EXPECT_EQ(AppState.outputDpi, 96.0);
    EXPECT_EQ(AppState.deviceDpi, 72.0);
    EXPECT_TRUE(pngcheckpasses(path));
    auto png = readpng(path);
    EXPECT_EQ(png["ihdr"], "305 305 8 2 0"); // 7.62 x 40 = 304.8 dots
    EXPECT_EQ(png["phys"], "4000 4000 1");   // 101.6 x 39.3700887
    // The resolution is kept in the settings file: the last number of its fourth line.
    writescrptr();
    std::istringstream lines(readfile(dir.file("SCRPTR")));
    std::string line;
    // The fourth getline leaves the fourth line of SCRPTR in line.
    for (int i = 0; i < 4; ++i)
        std::getline(lines, line);
    // rfind with position 0 matches only at the start, so this checks the line begins with "flt1
    // ".
    EXPECT_EQ(line.rfind("flt1 ", 0), 0u) << line;
    // The resolution is written with six decimals and set off by blanks on both sides.
    EXPECT_NE(line.find(" 101.600000 "), std::string::npos) << line;
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(RasterDialog, AStoredSixteenKeepsItsHiddenItemAndWritesSixteenBits)
{
    AppState.bitmapDepth = 16;
    const std::string path = dir.file("sixteen.png");
    EXPECT_TRUE(run(
        [&](DialogDriver& d) {
            EXPECT_EQ(d.Selection(kRasterPixelSizeId), kRaster16BitItem);
            EXPECT_TRUE(d.Press(kOkId));
        },
        path));
    EXPECT_EQ(AppState.bitmapDepth, 16);
    auto png = readpng(path);
    // The 3-inch frame at 96 dots per inch gives 288 × 288 pixels. The 16 bits are stored as 8-bit
    // RGB, with sBIT declaring 5 significant bits per channel.
    EXPECT_EQ(png["ihdr"], "288 288 8 2 0");
    EXPECT_EQ(png["sbit"], "5 5 5");
    EXPECT_EQ(png["notmultipleof8"], "0");
}

TEST_F(RasterDialog, NoResolutionIsRefused)
{
    const bool ok = run([&](DialogDriver& d) {
        d.SetText(kRasterDotsPerUnitId, "0");
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_TRUE(messages.Saw("Nominal dots per unit: the value must be more than 0"))
            << messages.Texts();
        // A change of units cannot divide by it either: the units stay.
        messages.log.clear();
        d.Select(kRasterUnitsId, 0);
        // The refused unit change puts the selection back to inches, and the frame keeps its 3.
        EXPECT_EQ(d.Selection(kRasterUnitsId), 1);
        EXPECT_EQ(d.Text(kRasterAcrossId), "3");
        EXPECT_TRUE(messages.Saw("must be more than 0")) << messages.Texts();
        d.SetText(kRasterDotsPerUnitId, "-5");
        // A negative value is refused like zero, so only Cancel closes the dialog.
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_FALSE(ok);
    // Nothing refused reaches the stored settings, so the resolution is still the 96 it opened
    // with.
    EXPECT_EQ(AppState.rasterDotsPerUnit, 96.0);
}

} // namespace
