// The PICT dialog under the display: its defaults, the frame converted between dots, inches
// and centimetres, the dots per inch it stores, the refusal of no dots per inch, and the
// picture it writes read back by the decoder.
#include "output/cpict.h"
#include "output/outputservices.h"

#include "../plots/plotdevices.h"
#include "model/plotmodel.h"
#include "output/pictwrite.h"
#include "output/rasterbands.h"
#include "pictdecoded.h"
#include "support/ui/dialogdriver.h"

#include <wx/radiobox.h>

#include <gtest/gtest.h>

namespace {

// The model is two bonded atoms, O1 and N2, of two coloured types, so that writing a picture has
// something to draw.
class PictDialog : public PlotModelTest {
protected:
    ScopedRecorder messages;
    TempDir dir;
    RecordingPort measure;
    // The band drawer is replaced by drawqdplot for these tests and restored from this copy in the
    // destructor.
    BandPlotDrawer keptDrawer = outputServices.plotBands;

    PictDialog()
    {
        // The settings as the program starts without stored preferences.
        AppState.pictDestination = 0;
        AppState.frameUnits = 2;
        AppState.pictFrameWidth = AppState.pictFrameHeight = 3.0;
        // A zero dots per unit is what the program has with no stored preferences; the dialog
        // opens showing 72.
        AppState.pictDotsPerUnit = 0;
        AppState.cmPerInch = 2.54;
        AppState.maxMemoryKB = 4000;
        AppState.patternSeries = 0;
        AppState.pictColorDepth = 0;
        AppState.buttonSize = {60, 20};
        AppState.lastDirectory = dir.path();
        pictChoices = PictRunChoices{};
        outputServices.plotBands = drawqdplot;
        // Text is measured through the recording port while the dialog runs; the destructor clears
        // this hook.
        SetPictTextMeasure(&measure);
        types({{255, 0, 0, 3}, {0, 0, 255, 12}});
        atoms({{0, -1, 0, 1, "O1"}, {0, 1, 0, 2, "N2"}});
        bond(1, 2);
    }
    ~PictDialog() override
    {
        SetPictTextMeasure(nullptr);
        outputServices.plotBands = keptDrawer;
        pictChoices = PictRunChoices{};
    }

    // Runs the dialog for the atoms plot with the script; a file dialog answered with path
    // follows when path is given.
    bool run(const std::function<void(Cpict&, DialogDriver&)>& script, const std::string& path = "")
    {
        Cpict dialog;
        bool result = false;
        auto driven = [&](Validialog& dlg, DialogDriver& d) { script(dynamic_cast<Cpict&>(dlg), d); };
        // Without a path, only the PICT dialog is expected. With a path, a file dialog answered
        // with that path must follow it, so Ok writes a file.
        if (path.empty()) {
            wxTEST_DIALOG(result = dialog.Run(0, nullptr, "Atoms Window"),
                          wxExpectModal<Validialog>(driven));
        } else {
            wxTEST_DIALOG(result = dialog.Run(0, nullptr, "Atoms Window"),
                          wxExpectModal<Validialog>(driven), ExpectFileDialog(path));
        }
        return result;
    }
};

// Checks the across, down and dots-per-unit fields as shown text.
void expectfields(DialogDriver& d, const char* across, const char* down, const char* perUnit)
{
    EXPECT_EQ(d.Text(kPictAcrossId), across);
    EXPECT_EQ(d.Text(kPictDownId), down);
    EXPECT_EQ(d.Text(kPictDotsPerUnitId), perUnit);
}

TEST_F(PictDialog, OpensWithTheStartSettingsAndSeventyTwoDotsPerInch)
{
    EXPECT_FALSE(run([](Cpict& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "PICT File/Clipboard - Atoms Window");
        const struct {
            int id;
            int selection;
            const char* item;
        } radios[] = {{kPictDestinationId, 0, "PICT File"}, {kPictImageTypeId, 0, "Metafile"},
                      {kPictColorId, 1, "Color"},          {kPictDepthId, 0, "16-bit"},
                      {kPictUnitsId, 1, "Inches"},         {kPictPatternsId, 0, "Fine"}};
        for (const auto& r : radios) {
            SCOPED_TRACE(r.item);
            // Each radio box is checked both for its selected index and for the label at that
            // index.
            EXPECT_EQ(d.Selection(r.id), r.selection);
            EXPECT_EQ(d.Control<wxRadioBox>(r.id)->GetString(r.selection), r.item);
        }
        EXPECT_TRUE(d.Checked(kPictBackgroundId));
        // The 3-inch frame at the 72 dpi fallback.
        expectfields(d, "3", "3", "72");
        EXPECT_EQ(d.Text(kPictMemoryId), "4000");
        d.Screenshot("cpict");
        d.Press(kCancelId);
    }));
    // Cancel leaves the stored units at inches.
    EXPECT_EQ(AppState.frameUnits, 2);
}

TEST_F(PictDialog, UnitsConvertTheFrameAndStoreTheDotsPerInchAtOnce)
{
    // In dots, 3 inches x 300 gives 900 and dots per unit shows 1. In cm, 3 x 2.54 gives 7.62 and
    // 300 / 2.54 gives 118.11. Reading 118.11 back to inches gives 299.999.
    AppState.pictDotsPerUnit = 300;
    struct Case {
        int units;
        const char *across, *down, *perUnit;
        const char* backPerUnit; // the shown 118.11 is what is read back: 118.11 x 2.54
    } cases[] = {{0, "900", "900", "1", "300"}, {2, "7.62", "7.62", "118.11", "299.999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        run([&](Cpict&, DialogDriver& d) {
            d.SetText(kPictDotsPerUnitId, "300");
            d.Select(kPictUnitsId, c.units);
            expectfields(d, c.across, c.down, c.perUnit);
            // The typed 300 is stored as soon as the units change, before Ok or Cancel.
            EXPECT_EQ(AppState.pictDotsPerUnit, 300);
            d.Select(kPictUnitsId, 1); // and back
            expectfields(d, "3", "3", c.backPerUnit);
            d.Press(kCancelId);
        });
    }
    // A change of units keeps the typed dots per inch even after Cancel.
    run([](Cpict&, DialogDriver& d) {
        d.SetText(kPictDotsPerUnitId, "150");
        d.Select(kPictUnitsId, 0);
        // 3 inches at 150 dpi is 450 dots.
        expectfields(d, "450", "450", "1");
        d.Press(kCancelId);
    });
    EXPECT_EQ(AppState.pictDotsPerUnit, 150);
    EXPECT_EQ(AppState.frameUnits, 2);
}

TEST_F(PictDialog, CentimetresWithOneHundredDotsMakeAThousandDotFrame)
{
    const std::string path = dir.file("cm.pict");
    EXPECT_TRUE(run(
        [](Cpict&, DialogDriver& d) {
            // 10 cm x 5 cm at 100 dots/cm gives 254 dpi and a 1000 x 500 dot frame. The width is
            // stored in inches as 1000/254.
            d.Select(kPictUnitsId, 2);
            d.SetText(kPictAcrossId, "10");
            d.SetText(kPictDownId, "5");
            d.SetText(kPictDotsPerUnitId, "100");
            EXPECT_TRUE(d.Press(kOkId));
        },
        path));
    EXPECT_NEAR(AppState.pictDotsPerUnit, 254, 1e-4);
    EXPECT_NEAR(AppState.pictFrameWidth, 1000.0 / 254, 1e-6);
    // Units 3 records centimetres for the next run.
    EXPECT_EQ(AppState.frameUnits, 3);
    const DecodedPict p = decodepict(path);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.lines[1], "frame 0 0 500 1000");
    // The dpi appears in the header as 254 scaled by 65536.
    EXPECT_EQ(p.lines[3], "header -2 16646144 16646144"); // 254 x 65536
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PictDialog, BitmapDepthFollowsColourAndDepthChoices)
{
    const struct {
        int color, depth;
        int bits;
    } cases[] = {{0, 1, 1}, {0, 0, 1}, {1, 1, 32}, {1, 0, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "color " << c.color << " depth " << c.depth);
        const std::string path = dir.file("bitmap.pict");
        EXPECT_TRUE(run(
            [&](Cpict&, DialogDriver& d) {
                // Image type 1 is the bitmap; 0 is the metafile.
                d.Select(kPictImageTypeId, 1);
                d.Select(kPictColorId, c.color);
                d.Select(kPictDepthId, c.depth);
                EXPECT_TRUE(d.Press(kOkId));
            },
            path));
        // The colour choice is also stored as outputMonochrome: 1 for no colour.
        EXPECT_EQ(AppState.outputMonochrome, c.color == 0 ? 1 : 0);
        const DecodedPict p = decodepict(path);
        ASSERT_EQ(p.status, 0);
        EXPECT_EQ(decodedof(p, {"bits"}),
                  std::vector<std::string>{"bits " + std::to_string(c.bits) + " 0 0 216 216"});
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// In dots the typed values are taken whole and Dots/unit is not read; in inches the typed
// value passes through single precision (3.3f x 72 = 237.59999...).
TEST_F(PictDialog, FrameInDotsAndInInchesAtOk)
{
    const struct {
        const char* name;
        int units;
        const char *across, *perUnit;
        double dpi, widthInches;
        const char* frame;
    } cases[] = {
        {"dots", 0, "300", "500", 72, 300.0 / 72, "frame 0 0 216 300"},
        {"inches", 1, "3.3", "72", 72, double(3.3f) * 72 / 72, "frame 0 0 216 237"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.frameUnits = 2;
        AppState.pictFrameWidth = AppState.pictFrameHeight = 3.0;
        const std::string path = dir.file("frame.pict");
        EXPECT_TRUE(run(
            [&](Cpict&, DialogDriver& d) {
                d.Select(kPictUnitsId, c.units);
                d.SetText(kPictAcrossId, c.across);
                d.SetText(kPictDotsPerUnitId, c.perUnit);
                EXPECT_TRUE(d.Press(kOkId));
            },
            path));
        EXPECT_EQ(AppState.pictDotsPerUnit, c.dpi);
        EXPECT_DOUBLE_EQ(AppState.pictFrameWidth, c.widthInches);
        // The stored width times the dpi must not go over the typed dots: 300 in dots, and just
        // under 237.6 in inches, which the frame truncates to 237.
        EXPECT_LT(AppState.pictFrameWidth * c.dpi, c.units == 0 ? 300.0001 : 237.6);
        const DecodedPict p = decodepict(path);
        ASSERT_EQ(p.status, 0);
        EXPECT_EQ(p.lines[1], c.frame);
    }
}

// An unreadable Across at a change of units: the frame is converted from the values before
// it, and writing them back replaces the unreadable text.
TEST_F(PictDialog, UnreadableFieldAtAChangeOfUnitsKeepsThePreviousFrame)
{
    run([](Cpict&, DialogDriver& d) {
        // Reading stops at the unreadable Across, so the frame of 3 inches at 72 dpi converts to
        // 216 dots. The stored dots per inch stays 72.
        d.SetText(kPictAcrossId, "abc");
        d.SetText(kPictDotsPerUnitId, "100"); // after Across: not read either
        d.Select(kPictUnitsId, 0);
        expectfields(d, "216", "216", "1");
        d.Press(kCancelId);
    });
    EXPECT_EQ(AppState.pictDotsPerUnit, 72);
}

TEST_F(PictDialog, NoDotsPerInchIsRefused)
{
    run([this](Cpict&, DialogDriver& d) {
        // A zero dots per unit is refused at Ok and again at the change of units, giving two
        // messages. The units choice snaps back to inches, so the fields are not converted.
        d.SetText(kPictDotsPerUnitId, "0");
        EXPECT_FALSE(d.Press(kOkId));
        d.Select(kPictUnitsId, 0); // refused too: the fields stay in inches
        EXPECT_EQ(d.Selection(kPictUnitsId), 1);
        EXPECT_EQ(d.Text(kPictAcrossId), "3");
        EXPECT_EQ(messages.log.size(), 2u);
        d.Press(kCancelId);
    });
    EXPECT_TRUE(messages.Saw("Dots/unit must be greater than 0"));
    EXPECT_EQ(AppState.pictDotsPerUnit, 72);
}

TEST_F(PictDialog, ClipboardChoiceAndTheOthersAreStoredAndLastForTheRun)
{
    EXPECT_TRUE(run([](Cpict&, DialogDriver& d) {
        // The clipboard destination, no background, patterns choice 1 (stored as 32), depth choice
        // 1 and a memory of 1234 KB are all kept. The clipboard message confirms that nothing was
        // written to a file.
        d.Select(kPictDestinationId, 1);
        d.SetCheck(kPictBackgroundId, false);
        d.Select(kPictPatternsId, 1);
        d.Select(kPictDepthId, 1);
        d.SetText(kPictMemoryId, "1234");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(AppState.pictDestination, 1);
    EXPECT_EQ(pictChoices.background, 0);
    EXPECT_EQ(AppState.patternSeries, 32);
    EXPECT_EQ(AppState.maxMemoryKB, 1234);
    EXPECT_TRUE(messages.Saw("The drawing is now in the Clipboard"));
    // The next run of the same process opens with the choices made here, including those kept only
    // in pictChoices.
    run([](Cpict&, DialogDriver& d) {
        EXPECT_EQ(d.Selection(kPictDestinationId), 1);
        EXPECT_FALSE(d.Checked(kPictBackgroundId));
        EXPECT_EQ(d.Selection(kPictPatternsId), 1);
        EXPECT_EQ(d.Selection(kPictDepthId), 1);
        d.Press(kCancelId);
    });
}

} // namespace
