// The spectra plotting parameters dialog driven as the user would: every field reaches its own
// place in the data set, the choices show their items, the print options come back as 1, the
// curve lists are read on OK with a faulty one keeping the dialog open, the limits that the
// spectra drawing needs, the font outliving Cancel, and the two dialogs its buttons open.
#include "dialogs/windowservices.h"
#include "params/cspecvars.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/cmacfntdlg.h"
#include "params_fixture.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/fieldwidth.h"

#include <wx/choice.h>
#include <wx/radiobox.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class SpectraParamsDialog : public ParamsDataFileTest {
protected:
    // SetUp runs the base setup first and setvalues after it, so the values set here are the ones
    // every test's dialog opens with.
    void SetUp() override
    {
        ParamsDataFileTest::SetUp();
        setvalues();
    }
    // Distinct values in every field the dialog edits, the data set unmodified.
    static void setvalues()
    {
        // Each real field gets its own value, so a field written to the wrong place shows up as a
        // mismatch after OK.
        ModelDataBlock& m = ModelData;
        m.specMinTransIr = 0.25;
        m.dispScale = 1.5;
        m.specHScale = 2.5;
        m.specDrawLineWidth = 0.01;
        m.ramanFactorA = 3.5;
        m.ramanFactorB = 4.5;
        m.specMaxIntIr = 55;
        m.specMaxIntRaman = 66;
        m.irResonanceUp = 1;
        m.specPrintTitle = 1;
        m.specPrintSpecies = 0;
        m.specLineWidthIr = 12;
        m.specLineWidthRaman = 8;
        m.specLowLimit = 100;
        m.specHighLimit = 900;
        m.pedLineWidth = 6;
        m.specKind = 2;
        // Colour component i of curve k becomes 10k+i+1, for example curve 2, component 1 gives
        // 22; the values run from 1 to 34, so each is distinct and within the 0 to 255 a colour
        // field accepts.
        for (int k = 0; k < kPedCurves; ++k)
            for (int i = 0; i < 3; ++i)
                m.pedCurveColour[k][i] = 10 * k + i + 1;
        // The largest number in the lists below is 12, so with the curves on every list is in
        // bounds; a 13 is refused in a later test.
        m.fconTotal = 12;
        // A second entry of 0 means a one-number list: {7, 0} gives count 1 and the list {7},
        // while {4, 12} gives count 2.
        const int32_t lists[kPedCurves][2] = {{4, 12}, {7, 0}, {1, 2}, {3, 0}};
        for (int k = 0; k < kPedCurves; ++k) {
            // The whole row is zeroed first, so the entries past the count hold 0 rather than
            // values left by an earlier case.
            std::memset(m.pedCurveFcons[k], 0, sizeof m.pedCurveFcons[k]);
            m.pedCurveCount[k] = lists[k][1] ? 2 : 1;
            m.pedCurveFcons[k][0] = lists[k][0];
            m.pedCurveFcons[k][1] = lists[k][1];
        }
        // Cleared so a test can tell whether OK marked the curves stale.
        m.pedCurvesStale = 0;
        m.pedCurvesOn = 1; // the lists are checked against the force constants
        std::snprintf(m.specFont.faceName, sizeof m.specFont.faceName, "%s", "Courier");
        m.specFont.size = 12;
        m.nrvsEnabled = 1;
        // Cleared so a test can tell whether the dialog marked the data set changed.
        AppState.dataModified = 0;
    }
    // Returns what runspectraparams returns, true after OK and false after Cancel; wxTEST_DIALOG
    // expects one modal Validialog, and its title and help page are checked on every run before
    // the script drives it.
    static bool run(const std::function<void(DialogDriver&)>& script, bool dataSetLoaded = true)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runspectraparams(nullptr, dataSetLoaded),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Spectra Plotting Parameters");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_specvars.htm");
                          script(d);
                      }));
        return ok;
    }
    // Only the first pedCurveCount[k] numbers count as the list; after setvalues, list(1) is {7}
    // and list(2) is {1, 2}.
    static std::vector<int32_t> list(int k)
    {
        const ModelDataBlock& m = ModelData;
        return std::vector<int32_t>(m.pedCurveFcons[k], m.pedCurveFcons[k] + m.pedCurveCount[k]);
    }
};

// Gives the text of the selected item of a radio box or a choice; for any other control it gives
// an empty string.
wxString itemshown(DialogDriver& d, int id)
{
    if (auto* radio = wxDynamicCast(d.Find(id), wxRadioBox))
        return radio->GetString(radio->GetSelection());
    if (auto* choice = wxDynamicCast(d.Find(id), wxChoice))
        return choice->GetString(choice->GetSelection());
    return "";
}

} // namespace

TEST_F(SpectraParamsDialog, ShowsEveryValueAndOkKeepsEachInItsOwnField)
{
    // A copy taken before the dialog opens, so the real fields can be compared with what they
    // held.
    const ModelDataBlock opening = ModelData;
    ASSERT_TRUE(run([](DialogDriver& d) {
        // Each curve list is shown with a space after every number, so {4, 12} appears as "4 12 "
        // and {7} as "7 ".
        const struct {
            int id;
            const char* text;
        } shown[] = {{kSpecMinTransId, "0.25"},
                     {kSpecDispScaleId, "1.5"},
                     {kSpecHScaleId, "2.5"},
                     {kSpecDrawWidthId, "0.01"},
                     {kSpecRamanAId, "3.5"},
                     {kSpecRamanBId, "4.5"},
                     {kSpecMaxIrId, "55"},
                     {kSpecMaxRamanId, "66"},
                     {kSpecWidthIrId, "12"},
                     {kSpecWidthRamanId, "8"},
                     {kSpecLowId, "100"},
                     {kSpecHighId, "900"},
                     {kSpecPedWidthId, "6"},
                     {kSpecCurveIds[0], "4 12 "},
                     {kSpecCurveIds[1], "7 "},
                     {kSpecCurveIds[2], "1 2 "},
                     {kSpecCurveIds[3], "3 "},
                     {kSpecCurveColourIds[0][0], "1"},
                     {kSpecCurveColourIds[1][1], "12"},
                     {kSpecCurveColourIds[2][2], "23"},
                     {kSpecCurveColourIds[3][0], "31"}};
        for (const auto& s : shown)
            EXPECT_EQ(d.Text(s.id), s.text) << s.id;
        // irResonanceUp 1 selects "Resonance up" and specKind 2 selects "Raman".
        EXPECT_EQ(itemshown(d, kSpecIrModeId), "Resonance up");
        EXPECT_EQ(itemshown(d, kSpecPedModeId), "Raman");
        EXPECT_TRUE(d.Checked(kSpecPrintTitleId));
        EXPECT_FALSE(d.Checked(kSpecPrintSpeciesId));
        // The label is the face, " - ", then the size and " pt".
        EXPECT_EQ(d.Find(kSpecFontDescriptionId)->GetLabel(), "Courier - 12 pt");
        d.Screenshot("cspecvars");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    const ModelDataBlock& m = ModelData;
    using M = ModelDataBlock;
    // Each real field must come back exactly equal after OK, so the text shown for a value such as
    // 0.01 reads back to the same double.
    for (double M::*field :
         {&M::specMinTransIr, &M::dispScale, &M::specHScale, &M::specDrawLineWidth,
          &M::ramanFactorA, &M::ramanFactorB, &M::specMaxIntIr, &M::specMaxIntRaman,
          &M::specLineWidthIr, &M::specLineWidthRaman, &M::specLowLimit, &M::specHighLimit})
        EXPECT_EQ(m.*field, opening.*field);
    EXPECT_EQ(m.irResonanceUp, 1);
    EXPECT_EQ(m.specPrintTitle, 1);
    EXPECT_EQ(m.specPrintSpecies, 0);
    EXPECT_EQ(m.pedLineWidth, 6);
    EXPECT_EQ(m.specKind, 2);
    EXPECT_EQ(std::memcmp(m.pedCurveColour, opening.pedCurveColour, sizeof m.pedCurveColour), 0);
    EXPECT_EQ(list(0), (std::vector<int32_t>{4, 12}));
    EXPECT_EQ(list(3), (std::vector<int32_t>{3}));
    // Lists that are read back unchanged leave the stale flag at 0.
    EXPECT_EQ(m.pedCurvesStale, 0) << "the same lists are no change";
    // OK with a data set loaded marks it changed even when no value changed.
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(SpectraParamsDialog, EachFieldReachesItsOwnPlace)
{
    const ModelDataBlock& m = ModelData;
    // Each case changes one field; the lambda reads the place that field should reach, so a value
    // that lands elsewhere fails the comparison.
    const struct {
        int id;
        const char* text;
        std::function<double()> field;
        double expected;
    } cases[] = {
        {kSpecMinTransId, "-0.5", [&] { return m.specMinTransIr; }, -0.5},
        {kSpecDispScaleId, "0", [&] { return m.dispScale; }, 0},
        {kSpecHScaleId, "1e-3", [&] { return m.specHScale; }, 1e-3},
        {kSpecDrawWidthId, "0.02", [&] { return m.specDrawLineWidth; }, 0.02},
        {kSpecRamanAId, "-7", [&] { return m.ramanFactorA; }, -7},
        {kSpecRamanBId, "8.25", [&] { return m.ramanFactorB; }, 8.25},
        {kSpecMaxIrId, "0", [&] { return m.specMaxIntIr; }, 0},
        {kSpecMaxRamanId, "1e6", [&] { return m.specMaxIntRaman; }, 1e6},
        {kSpecWidthIrId, "0.5", [&] { return m.specLineWidthIr; }, 0.5},
        {kSpecWidthRamanId, "30", [&] { return m.specLineWidthRaman; }, 30},
        {kSpecLowId, "-50", [&] { return m.specLowLimit; }, -50},
        {kSpecHighId, "4000", [&] { return m.specHighLimit; }, 4000},
        {kSpecPedWidthId, "1", [&] { return double(m.pedLineWidth); }, 1},
        {kSpecCurveColourIds[0][0], "255", [&] { return double(m.pedCurveColour[0][0]); }, 255},
        {kSpecCurveColourIds[1][2], "0", [&] { return double(m.pedCurveColour[1][2]); }, 0},
        {kSpecCurveColourIds[2][1], "77", [&] { return double(m.pedCurveColour[2][1]); }, 77},
        {kSpecCurveColourIds[3][2], "99", [&] { return double(m.pedCurveColour[3][2]); }, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset before every case, so the OK of the previous case does not carry its value into
        // this one.
        setvalues();
        ASSERT_TRUE(run([&](DialogDriver& d) {
            d.SetText(c.id, c.text);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        EXPECT_EQ(c.field(), c.expected);
        EXPECT_EQ(AppState.dataModified, 1);
        // Number and colour fields never mark the curve lists stale.
        EXPECT_EQ(ModelData.pedCurvesStale, 0);
    }
    // The choices and boxes.
    setvalues();
    ASSERT_TRUE(run([](DialogDriver& d) {
        // The selected index is stored as it stands: index 0 gives irResonanceUp 0 and index 3
        // gives specKind 3.
        d.Select(kSpecIrModeId, 0);
        d.Select(kSpecPedModeId, 3);
        d.SetCheck(kSpecPrintTitleId, false);
        d.SetCheck(kSpecPrintSpeciesId, true);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(m.irResonanceUp, 0);
    EXPECT_EQ(m.specKind, 3);
    EXPECT_EQ(m.specPrintTitle, 0);
    EXPECT_EQ(m.specPrintSpecies, 1);
    EXPECT_EQ(m.pedCurvesStale, 0) << "mode and colours leave the curves as computed";
}

TEST_F(SpectraParamsDialog, APrintOptionStoredAsAnyNonZeroValueShowsTickedAndReturnsAsOne)
{
    // Any non-zero value shows as ticked, here 7 and -2, and OK writes back 1.
    ModelData.specPrintTitle = 7;
    ModelData.specPrintSpecies = -2;
    ASSERT_TRUE(run([](DialogDriver& d) {
        EXPECT_TRUE(d.Checked(kSpecPrintTitleId));
        EXPECT_TRUE(d.Checked(kSpecPrintSpeciesId));
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.specPrintTitle, 1);
    EXPECT_EQ(ModelData.specPrintSpecies, 1);
}

TEST_F(SpectraParamsDialog, CurveListsAreReadOnOkAndAChangeMarksThemStale)
{
    ASSERT_TRUE(run([](DialogDriver& d) {
        // Zeros are dropped, and tabs and newlines separate numbers like spaces, so "0 12\t4\n0"
        // reads as {12, 4} in the order typed; the empty text gives an empty list and "+3  " gives
        // {3}.
        d.SetText(kSpecCurveIds[0], "0 12\t4\n0");
        d.SetText(kSpecCurveIds[1], "");
        d.SetText(kSpecCurveIds[3], "+3  ");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(list(0), (std::vector<int32_t>{12, 4}));
    EXPECT_TRUE(list(1).empty());
    EXPECT_EQ(list(3), (std::vector<int32_t>{3}));
    // Changed lists mark the curves stale.
    EXPECT_EQ(ModelData.pedCurvesStale, 1);
    // Reopened: the empty list shows an empty field.
    run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(kSpecCurveIds[0]), "12 4 ");
        EXPECT_EQ(d.Text(kSpecCurveIds[1]), "");
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

TEST_F(SpectraParamsDialog, AFaultyCurveKeepsTheDialogOpenWithWhatCameBeforeItStored)
{
    // The lists are read in order, so curves 1 and 2 are stored before "x", item 2 of curve 3,
    // stops the reading; curve 4 is never read and keeps {3}, and curve 3 keeps {1, 2}. Cancel
    // then makes run return false.
    EXPECT_FALSE(run([](DialogDriver& d) {
        d.SetText(kSpecRamanAId, "9.5");
        d.SetText(kSpecCurveIds[0], "5");
        d.SetText(kSpecCurveIds[1], "6 7");
        d.SetText(kSpecCurveIds[2], "2 x");
        d.SetText(kSpecCurveIds[3], "8");
        EXPECT_FALSE(d.Press(kOkId));
        // The texts stay as typed for mending.
        EXPECT_EQ(d.Text(kSpecCurveIds[2]), "2 x");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Error in item 2 in curve 3");
    EXPECT_EQ(rec.log[0].caption, "Error");
    // The number fields are stored before the lists are read, so 9.5 and the changed-data mark
    // survive the Cancel that follows.
    EXPECT_EQ(ModelData.ramanFactorA, 9.5);
    EXPECT_EQ(list(0), std::vector<int32_t>{5});
    EXPECT_EQ(list(1), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(list(2), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(list(3), std::vector<int32_t>{3});
    EXPECT_EQ(ModelData.pedCurvesStale, 1);
    EXPECT_EQ(AppState.dataModified, 1) << "the fields were stored";

    // Mended, a second OK stores the rest; more than 20 numbers are refused.
    setvalues();
    // Cleared so the two messages of this run are counted alone.
    rec.log.clear();
    ASSERT_TRUE(run([](DialogDriver& d) {
        std::string many;
        // Twenty-one numbers, one above the limit of 20; the message counts curves from 1, so the
        // second list is "Curve 2".
        for (int i = 0; i < 21; ++i)
            many += "1 ";
        d.SetText(kSpecCurveIds[1], many);
        EXPECT_FALSE(d.Press(kOkId));
        d.SetText(kSpecCurveIds[1], "12 0 11");
        d.SetText(kSpecCurveIds[3], "13");
        EXPECT_FALSE(d.Press(kOkId));
        d.SetText(kSpecCurveIds[3], "12");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    ASSERT_EQ(rec.log.size(), 2u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Curve 2 holds more than 20 FCONs");
    EXPECT_EQ(rec.log[1].text, "FCON 1 in line 4 out of bounds");
    EXPECT_EQ(list(1), (std::vector<int32_t>{12, 11}));
    EXPECT_EQ(list(3), std::vector<int32_t>{12});
}

TEST_F(SpectraParamsDialog, WithTheCurvesOffListsBeyondTheForceFieldAreKeptAndOkGoesThrough)
{
    // A new data set: the start-up lists name constants 1 to 4, the force field has two.
    ModelDataBlock& m = ModelData;
    // With the curves off the lists are not checked against the force constants, so 3 and 4 are
    // kept although fconTotal is 2.
    m.pedCurvesOn = 0;
    m.fconTotal = 2;
    for (int k = 0; k < kPedCurves; ++k) {
        m.pedCurveCount[k] = 1;
        m.pedCurveFcons[k][0] = k + 1;
        m.pedCurveFcons[k][1] = 0;
    }
    ASSERT_TRUE(run([](DialogDriver& d) {
        d.SetText(kSpecLowId, "200");
        d.SetText(kSpecHighId, "4000");
        d.SetText(kSpecCurveIds[1], "2 7");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(m.specLowLimit, 200.0);
    EXPECT_EQ(m.specHighLimit, 4000.0);
    EXPECT_EQ(list(1), (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(list(2), std::vector<int32_t>{3});
    EXPECT_EQ(list(3), std::vector<int32_t>{4});

    // Once the curves are on, the same lists are refused and the dialog stays open.
    m.pedCurvesOn = 1;
    // Only the first fault is reported: list 1 holds {1} and is in bounds, so the 7 in list 2, its
    // second number, is named, although lists 3 and 4 are out of bounds too.
    EXPECT_FALSE(run([](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "FCON 2 in line 2 out of bounds");
}

TEST_F(SpectraParamsDialog, AStartUpScaleOfZeroPassesUntouched)
{
    // A new data set starts with no horizontal scale; the drawing sets its own.
    ModelData.specHScale = 0.0;
    // Zero is accepted for the horizontal scale and stored unchanged.
    EXPECT_TRUE(run([](DialogDriver& d) { EXPECT_TRUE(d.Press(kOkId)); }));
    EXPECT_EQ(ModelData.specHScale, 0.0);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(SpectraParamsDialog, ValuesTheDrawingCannotUseAreRefusedAndNothingIsStored)
{
    // Each case also sets Raman A to 9.5; a refused field means no field is stored, unlike a
    // faulty curve. An empty message matches any text, so for "abc" only the count of messages is
    // checked.
    const struct {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {kSpecWidthRamanId, "0", "Line widths - Raman: Value of 0 must be above 0"},
        {kSpecWidthIrId, "-1", "Line widths - Infrared: Value of -1 must be above 0"},
        {kSpecPedWidthId, "0", "Value of 0 is lower than limit of 1"},
        {kSpecCurveColourIds[2][0], "256", "Value of 256 is higher than limit of 255"},
        {kSpecLowId, "abc", ""},
    };
    const ModelDataBlock opening = ModelData;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rec.log.clear();
        EXPECT_FALSE(run([&](DialogDriver& d) {
            d.SetText(kSpecRamanAId, "9.5");
            d.SetText(c.id, c.text);
            EXPECT_FALSE(d.Press(kOkId));
            EXPECT_TRUE(d.Press(kCancelId));
        }));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_NE(rec.log[0].text.find(c.message), std::string::npos) << rec.log[0].text;
        EXPECT_EQ(ModelData.ramanFactorA, opening.ramanFactorA);
        EXPECT_EQ(ModelData.specLineWidthRaman, opening.specLineWidthRaman);
        EXPECT_EQ(ModelData.pedLineWidth, opening.pedLineWidth);
    }
    // No refused OK marks the data set, even across all the cases.
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(SpectraParamsDialog, FontChosenStaysAfterCancelAndMarksTheDataSet)
{
    // The font button needs the spectra font service in place.
    ASSERT_NE(windowServices.spectraFont, nullptr);
    // A negative size shows without its sign, as "10 pt".
    ModelData.specFont.size = -10;
    EXPECT_FALSE(run([&](DialogDriver& d) {
        EXPECT_EQ(d.Find(kSpecFontDescriptionId)->GetLabel(), "Courier - 10 pt");
        pickfont48(d, kSpecFontId, kSpecFontDescriptionId, "spectra");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // The picked size 48 is written at once, so it stays after Cancel and marks the data set.
    EXPECT_EQ(ModelData.specFont.size, 48);
    EXPECT_EQ(AppState.dataModified, 1);
    // Cancel alone marks nothing; without a data set not even OK does.
    AppState.dataModified = 0;
    run([](DialogDriver& d) { EXPECT_TRUE(d.Press(kCancelId)); });
    EXPECT_EQ(AppState.dataModified, 0);
    // With dataSetLoaded false, OK still stores the field but does not mark the data set.
    run(
        [](DialogDriver& d) {
            d.SetText(kSpecRamanBId, "0.75");
            EXPECT_TRUE(d.Press(kOkId));
        },
        false);
    EXPECT_EQ(ModelData.ramanFactorB, 0.75);
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(SpectraParamsDialog, ItsButtonsOpenTheNrvsAndObservedDialogsOverIt)
{
    // Each case sets nrvsEnabled, presses one button, and says which dialog should open over the
    // spectra dialog and which message should appear; the third case opens the observed-spectra
    // dialog with NRVS off.
    const struct {
        const char* name;
        int button;
        int nrvsEnabled;
        const char* opened; // title of the dialog opened over it; empty: none
        const char* message;
    } cases[] = {
        {"NRVS on", kSpecNrvsParamsId, 1, "NRVS Parameters", ""},
        {"NRVS off", kSpecNrvsParamsId, 0, "",
         "To change NRVS parameters, check the NRVS box in the Control Window"},
        {"observed, NRVS off", kSpecReadObservedId, 0, "Read Observed Spectra Data", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        ModelData.nrvsEnabled = c.nrvsEnabled;
        run([&](DialogDriver& d) {
            // An empty title means no dialog should open, so the button is pressed outside
            // wxTEST_DIALOG.
            if (*c.opened) {
                wxTEST_DIALOG(d.Press(c.button),
                              wxExpectModal<Validialog>([&](Validialog& over, DialogDriver& o) {
                                  EXPECT_EQ(over.GetTitle(), c.opened);
                                  // The dialog opened by the button is a child of the spectra
                                  // dialog.
                                  EXPECT_EQ(over.GetParent(), d.Dialog());
                                  EXPECT_TRUE(o.Press(kCancelId));
                              }));
            } else {
                d.Press(c.button);
            }
            // The spectra dialog stays open after the other dialog closes or after the warning, so
            // it still needs its own Cancel.
            EXPECT_TRUE(d.Press(kCancelId));
        });
        if (*c.message) {
            ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
            EXPECT_EQ(rec.log[0].text, c.message);
            EXPECT_EQ(rec.log[0].caption, "Warning");
        } else {
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        }
    }
}

// Scales, widths, intensities and the wavenumber range show whole as reals (signed, six
// significant digits), the PED line width at 65535 and the curve colours at 255.
TEST_F(SpectraParamsDialog, NumberFieldsHoldTheirLongestValues)
{
    // The dialog ends with Cancel, so run returns false.
    EXPECT_FALSE(run([](DialogDriver& d) {
        std::vector<LongestValue> fields;
        // The twelve real fields each get "-0.123456", a sign and six significant digits.
        for (int id : {kSpecMinTransId, kSpecDispScaleId, kSpecHScaleId, kSpecDrawWidthId,
                       kSpecRamanAId, kSpecRamanBId, kSpecMaxIrId, kSpecMaxRamanId, kSpecWidthIrId,
                       kSpecWidthRamanId, kSpecLowId, kSpecHighId})
            fields.push_back({id, "-0.123456"});
        fields.push_back({kSpecPedWidthId, "65535"});
        for (const auto& curve : kSpecCurveColourIds)
            for (int id : curve)
                fields.push_back({id, "255"});
        expectfieldsholdlongest(d, fields, "cspecvars_longest");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}
