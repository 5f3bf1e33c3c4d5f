// The atom plot parameters dialog driven as the user would: every box writes back to its own
// field, the range refusals, the swatch following a typed colour on the screen, the colour
// picker's channels, the font chooser's edit outliving Cancel and the font description.
#include "dialogs/windowservices.h"
#include "params/catmparam.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/cmacfntdlg.h"
#include "model/ui/structurehooks.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/fieldwidth.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Every test starts from the data-file fixture and then from the same distinct values.
class AtomPlotDialog : public ParamsDataFileTest {
protected:
    void SetUp() override
    {
        ParamsDataFileTest::SetUp();
        setvalues();
    }
    // Distinct values in every field the dialog edits, the data set unmodified.
    static void setvalues()
    {
        ModelDataBlock& m = ModelData;
        m.lineBond = 0.011;
        m.lineRim = 0.012;
        m.lineVector = 0.013;
        m.lineUnitCell = 0.014;
        m.secondaryAtomMode = 1;
        m.atomRadius = 0.35;
        m.atomPlotTitle = 1;
        m.atomLabelMode = 2;
        m.atomPlotFraction = 0.85;
        m.showUnitCell = 1;
        m.unitCellShade = 7;
        const int32_t cell[3] = {10, 20, 30}, back[3] = {40, 50, 60}, vec[3] = {70, 80, 90};
        std::memcpy(m.unitCellColour, cell, sizeof cell);
        std::memcpy(m.backgroundColour, back, sizeof back);
        std::memcpy(m.vectorColour, vec, sizeof vec);
        m.labelBackground = 1;
        std::snprintf(m.atomFont.faceName, sizeof m.atomFont.faceName, "%s", "Courier");
        m.atomFont.size = 12;
        AppState.smallButtonSize = {40, 20};
        AppState.dataModified = 0;
    }
    // Opens the dialog modally and checks its title and help page. It then runs the script and
    // returns what runatomplotparams returned: true after OK in these tests, false after Cancel.
    // dataSetLoaded false opens it as if no data set were loaded.
    static bool run(const std::function<void(DialogDriver&)>& script, bool dataSetLoaded = true)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runatomplotparams(nullptr, dataSetLoaded),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Atom Plot Parameters");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_atmparam.htm");
                          script(d);
                      }));
        return ok;
    }
};

} // namespace

TEST_F(AtomPlotDialog, OkWithoutChangeKeepsEveryValueInItsOwnField)
{
    // Kept as a copy so the real-valued fields can be compared exactly after OK.
    const ModelDataBlock opening = ModelData;
    ASSERT_TRUE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(kAtmCellRedId), "10");
        EXPECT_EQ(d.Text(kAtmCellGreenId), "20");
        EXPECT_EQ(d.Text(kAtmCellBlueId), "30");
        EXPECT_EQ(d.Text(kAtmBackBlueId), "60");
        EXPECT_EQ(d.Text(kAtmVectorGreenId), "80");
        EXPECT_EQ(d.Selection(kAtmCellShadeId), 7);
        EXPECT_EQ(d.Selection(kAtmSecondaryId), 1);
        EXPECT_EQ(d.Selection(kAtmLabelOptionId), 2);
        EXPECT_EQ(d.Find(kAtmFontDescriptionId)->GetLabel(), "Courier - 12 pt");
        d.Screenshot("catmparam");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    const ModelDataBlock& m = ModelData;
    EXPECT_EQ(m.lineBond, opening.lineBond);
    EXPECT_EQ(m.lineRim, opening.lineRim);
    EXPECT_EQ(m.lineVector, opening.lineVector);
    EXPECT_EQ(m.lineUnitCell, opening.lineUnitCell);
    EXPECT_EQ(m.atomRadius, opening.atomRadius);
    EXPECT_EQ(m.atomPlotFraction, opening.atomPlotFraction);
    EXPECT_EQ(m.secondaryAtomMode, 1);
    EXPECT_EQ(m.atomLabelMode, 2);
    EXPECT_EQ(m.atomPlotTitle, 1);
    EXPECT_EQ(m.showUnitCell, 1);
    EXPECT_EQ(m.labelBackground, 1);
    EXPECT_EQ(m.unitCellShade, 7);
    // Expects 10, 20, 30 for the cell, 40, 50, 60 for the background and 70, 80, 90 for the
    // vectors, as setvalues wrote them.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.unitCellColour[i], 10 * (i + 1));
        EXPECT_EQ(m.backgroundColour[i], 10 * (i + 4));
        EXPECT_EQ(m.vectorColour[i], 10 * (i + 7));
    }
    // Nothing changed: the data set stays unmodified.
    EXPECT_EQ(AppState.dataModified, 0);
    // An empty log means that OK raised no message box.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// The cases include the edges: the fraction at 0 and at 1, a channel at 255 and at 0, a negative
// line width, and "1e3" read as 1000.
TEST_F(AtomPlotDialog, EachBoxReachesItsOwnField)
{
    const struct {
        int id;
        const char* text;
        std::function<double()> field;
        double expected;
    } cases[] = {
        {kAtmBondLineId, "0.021", [] { return ModelData.lineBond; }, 0.021},
        {kAtmRimLineId, "0.022", [] { return ModelData.lineRim; }, 0.022},
        {kAtmVectorLineId, "-0.5", [] { return ModelData.lineVector; }, -0.5},
        {kAtmCellLineId, "0", [] { return ModelData.lineUnitCell; }, 0.0},
        {kAtmRadiusId, "1e3", [] { return ModelData.atomRadius; }, 1000.0},
        {kAtmFractionId, "0", [] { return ModelData.atomPlotFraction; }, 0.0},
        {kAtmFractionId, "1", [] { return ModelData.atomPlotFraction; }, 1.0},
        {kAtmCellRedId, "1", [] { return double(ModelData.unitCellColour[0]); }, 1},
        {kAtmCellGreenId, "2", [] { return double(ModelData.unitCellColour[1]); }, 2},
        {kAtmCellBlueId, "3", [] { return double(ModelData.unitCellColour[2]); }, 3},
        {kAtmBackRedId, "4", [] { return double(ModelData.backgroundColour[0]); }, 4},
        {kAtmBackGreenId, "5", [] { return double(ModelData.backgroundColour[1]); }, 5},
        {kAtmBackBlueId, "255", [] { return double(ModelData.backgroundColour[2]); }, 255},
        {kAtmVectorRedId, "7", [] { return double(ModelData.vectorColour[0]); }, 7},
        {kAtmVectorGreenId, "8", [] { return double(ModelData.vectorColour[1]); }, 8},
        {kAtmVectorBlueId, "0", [] { return double(ModelData.vectorColour[2]); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Restoring the values each pass also resets dataModified to 0, so the check below
        // reflects this case alone.
        setvalues();
        ASSERT_TRUE(run([&](DialogDriver& d) {
            d.SetText(c.id, c.text);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        EXPECT_EQ(c.field(), c.expected);
        EXPECT_EQ(AppState.dataModified, 1);
    }
    // The choices: "15  black" is item 15, "0 white" item 0.
    for (int shade : {15, 0}) {
        setvalues();
        ASSERT_TRUE(run([&](DialogDriver& d) {
            d.Select(kAtmCellShadeId, shade);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        EXPECT_EQ(ModelData.unitCellShade, shade);
    }
}

TEST_F(AtomPlotDialog, OutOfRangeValuesAreRefusedWithTheValidatorsMessage)
{
    const struct {
        int id;
        const char* text;
        // The caption tells a real box ("number") from an integer box ("integer").
        const char* message; // the validator names the field by the label before it
        const char* caption;
    } cases[] = {
        {kAtmFractionId, "1.01",
         "Scale to fraction of window: Value of 1.01 is higher than limit of 1",
         "Error retrieving number from input box"},
        {kAtmFractionId, "-0.1",
         "Scale to fraction of window: Value of -0.1 is lower than limit of 0",
         "Error retrieving number from input box"},
        {kAtmCellRedId, "300", "Color (RGB): Value of 300 is higher than limit of 255",
         "Error retrieving integer from input box"},
        {kAtmVectorBlueId, "-1", "Color (RGB): Value of -1 is lower than limit of 0",
         "Error retrieving integer from input box"},
    };
    const ModelDataBlock opening = ModelData;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared per case so that exactly one message is expected from each refusal.
        rec.log.clear();
        EXPECT_FALSE(run([&](DialogDriver& d) {
            d.SetText(c.id, c.text);
            // OK refuses and leaves the dialog open; Cancel then closes it, so run returns false.
            EXPECT_FALSE(d.Press(kOkId));
            EXPECT_TRUE(d.Press(kCancelId));
        }));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, c.message);
        EXPECT_EQ(rec.log[0].caption, c.caption);
        // After a refusal and Cancel, the values in ModelData are unchanged.
        EXPECT_EQ(ModelData.atomPlotFraction, opening.atomPlotFraction);
        EXPECT_EQ(ModelData.unitCellColour[0], opening.unitCellColour[0]);
        EXPECT_EQ(ModelData.vectorColour[2], opening.vectorColour[2]);
    }
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(AtomPlotDialog, SwatchShowsTheTypedColourByItsLowByte)
{
    ASSERT_NE(windowServices.structureInput.paintSwatch, nullptr);
    // What the dialog paints, drawn into a bitmap of its size and probed in the middle of
    // the unit-cell swatch.
    const auto probe = [](DialogDriver& d) {
        // Paints the swatches into a white 24-bit bitmap the size of the dialog's client area. The
        // pixel read is the one in the middle of the unit-cell swatch's rectangle.
        auto& dialog = static_cast<Catmparam&>(*d.Dialog());
        const wxSize size = dialog.GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dialog.PaintSwatches(dc);
        // Releases the bitmap from the DC before it is converted to an image.
        dc.SelectObject(wxNullBitmap);
        const wxRect swatch = d.Find(kAtmCellSwatchId)->GetRect();
        const wxImage image = bitmap.ConvertToImage();
        const wxPoint middle(swatch.x + swatch.width / 2, swatch.y + swatch.height / 2);
        return wxColour(image.GetRed(middle.x, middle.y), image.GetGreen(middle.x, middle.y),
                        image.GetBlue(middle.x, middle.y));
    };
    run([&](DialogDriver& d) {
        d.SetText(kAtmCellGreenId, "200");
        d.SetText(kAtmCellBlueId, "17");
        EXPECT_EQ(probe(d), wxColour(10, 200, 17));
        d.SetText(kAtmCellRedId, "300");
        // 300 = 256 + 44, so the swatch uses 44 for red.
        EXPECT_EQ(probe(d), wxColour(44, 200, 17)) << "300 shows as its low byte 44";
        EXPECT_TRUE(d.Press(kCancelId));
    });
    // Only the screen followed the typing; after Cancel the stored red is still 10.
    EXPECT_EQ(ModelData.unitCellColour[0], 10);
}

TEST_F(AtomPlotDialog, PickerChannelsComeBackAsTheirHighBytesAndCancelKeepsTheBoxes)
{
    const struct {
        int button;
        int red, green, blue; // the boxes
        const char* prompt;
    } cases[] = {
        {kAtmCellColourId, kAtmCellRedId, kAtmCellGreenId, kAtmCellBlueId, "Unit-cell color"},
        {kAtmBackColourId, kAtmBackRedId, kAtmBackGreenId, kAtmBackBlueId, "Background color"},
        {kAtmVectorColourId, kAtmVectorRedId, kAtmVectorGreenId, kAtmVectorBlueId, "Vector color"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        // The same script runs for each of the three colour buttons, each with its own boxes and
        // prompt.
        run([&](DialogDriver& d) {
            // The picker starts from what the boxes show, typed or not.
            d.SetText(c.green, "33");
            // The picker opens with the green typed as 33. Answering 0xFF, 0x80, 0x00 fills the
            // boxes with 255, 128 and 0.
            wxTEST_DIALOG(d.Press(c.button),
                          ExpectColourDialog(wxColour(0xFF, 0x80, 0x00), wxID_OK,
                                             [&](wxColourDialog& dlg) {
                                                 EXPECT_EQ(dlg.GetTitle(), c.prompt);
                                                 EXPECT_EQ(dlg.GetColourData().GetColour().Green(),
                                                           33);
                                             }));
            EXPECT_EQ(d.Text(c.red), "255");
            EXPECT_EQ(d.Text(c.green), "128");
            EXPECT_EQ(d.Text(c.blue), "0");
            d.SetText(c.blue, "9");
            // When the picker is cancelled, all three boxes are left alone, including the blue 9
            // typed before it.
            wxTEST_DIALOG(d.Press(c.button), ExpectColourDialog(wxColour(1, 2, 3), wxID_CANCEL));
            EXPECT_EQ(d.Text(c.red), "255");
            EXPECT_EQ(d.Text(c.green), "128");
            EXPECT_EQ(d.Text(c.blue), "9");
            EXPECT_TRUE(d.Press(kCancelId));
        });
    }
    // The outer Cancel means neither picker's result reaches ModelData, and the data set stays
    // unmodified.
    EXPECT_EQ(ModelData.unitCellColour[0], 10);
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(AtomPlotDialog, FontChosenStaysAfterCancelAndMarksTheDataSet)
{
    ASSERT_NE(windowServices.atomPlotFont, nullptr);
    // The negative size is expected to be described as "10 pt".
    ModelData.atomFont.size = -10;
    EXPECT_FALSE(run([&](DialogDriver& d) {
        EXPECT_EQ(d.Find(kAtmFontDescriptionId)->GetLabel(), "Courier - 10 pt");
        pickfont48(d, kAtmFontId, kAtmFontDescriptionId, "atoms labels");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // The chosen font is expected to be stored and to mark the data set even though the dialog was
    // cancelled.
    EXPECT_EQ(ModelData.atomFont.size, 48);
    EXPECT_EQ(AppState.dataModified, 1);
    // The next opening shows it.
    run([](DialogDriver& d) {
        // Only the part after the last '-' is compared, since the face name comes from the font
        // chooser.
        EXPECT_EQ(d.Find(kAtmFontDescriptionId)->GetLabel().AfterLast('-'), " 48 pt");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    // Without a data set nothing is marked.
    AppState.dataModified = 0;
    // Opened with no data set: the radius is still written on OK, but dataModified stays 0.
    run(
        [](DialogDriver& d) {
            d.SetText(kAtmRadiusId, "0.5");
            EXPECT_TRUE(d.Press(kOkId));
        },
        false);
    EXPECT_EQ(ModelData.atomRadius, 0.5);
    EXPECT_EQ(AppState.dataModified, 0);
}

// Line widths, the radius and the window fraction show whole as reals (signed, six
// significant digits), the colour channels at 255.
TEST_F(AtomPlotDialog, NumberFieldsHoldTheirLongestValues)
{
    // run returns false here because the dialog is closed with Cancel.
    EXPECT_FALSE(run([](DialogDriver& d) {
        // Each box is given the longest text it must show: six significant digits with a sign for
        // the real fields, unsigned for the fraction, and 255 for each channel.
        expectfieldsholdlongest(d,
                                {{kAtmBondLineId, "-0.123456"},
                                 {kAtmRimLineId, "-0.123456"},
                                 {kAtmVectorLineId, "-0.123456"},
                                 {kAtmCellLineId, "-0.123456"},
                                 {kAtmRadiusId, "-0.123456"},
                                 {kAtmFractionId, "0.123456"},
                                 {kAtmCellRedId, "255"},
                                 {kAtmCellGreenId, "255"},
                                 {kAtmCellBlueId, "255"},
                                 {kAtmBackRedId, "255"},
                                 {kAtmBackGreenId, "255"},
                                 {kAtmBackBlueId, "255"},
                                 {kAtmVectorRedId, "255"},
                                 {kAtmVectorGreenId, "255"},
                                 {kAtmVectorBlueId, "255"}},
                                "catmparam_longest");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}
