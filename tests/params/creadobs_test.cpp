// The observed spectra reading dialog: it opens on the stored options listing configuration
// 1, the spin control chooses the configuration listed, deleted and read into without making
// it current, Delete asks twice and clears only the average component, and OK stores the six
// options (which survive the settings round trip), reads and extends the configuration count.
#include "dialogs/windowservices.h"
#include "params/creadobs.h"
#include "platform/platformservices.h"

#include "app/scrptr.h"
#include "app/startupdefaults.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/commanddialogs.h"
#include "model/readobs.h"
#include "params/cinterpolate.h"
#include "platform/interpolationhook.h"
#include "obsreader_fixture.h"
#include "params_fixture.h"
#include "support/recorder.h"
#include "support/scopedprefs.h"
#include "support/ui/dialogdriver.h"

#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <string>

namespace {

// Every case starts on staged options and spectra. reader takes the observed-spectrum reads, and
// readercalls() lists the calls it received.
class ReadObsDialog : public ParamsDataFileTest {
protected:
    ScopedScriptedReader reader;

    void SetUp() override
    {
        ParamsDataFileTest::SetUp();
        stage();
    }
    // Stored options other than the start-up ones, configuration 2 current, and spectra.
    static void stage()
    {
        ModelDataBlock& m = ModelData;
        m.obsResonance = 1;
        m.obsUnits = 1;
        m.obsBaseline = 2;
        m.obsColumn = 4;
        m.obsBaselineValue = 0.25;
        m.obsKind = 1;
        m.isoConfigCount = 1;
        m.currentIsoConfig = 1;
        givespectrum(0, 0, 0, 5, "ir-main.txt");
        givespectrum(0, 2, 0, 4, "fe-main.dos");
        givespectrum(1, 1, 0, 6, "raman-2.txt");
        givespectrum(1, 2, 0, 4, "fe-2.dos");
        givespectrum(1, 2, 3, 4, "fe-2z.dos");
        // Cleared last, so any later mark comes from the dialog.
        AppState.dataModified = 0;
    }
    static bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        wxTEST_DIALOG(ok = runreadobs(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Read Observed Spectra Data");
                          EXPECT_EQ(dlg.HelpPage(), "readobs.htm");
                          script(d);
                      }));
        return ok;
    }
    // A static text's label as UTF-8. The source lines are compared with it.
    static std::string line(DialogDriver& d, int id)
    {
        return d.Control<wxStaticText>(id)->GetLabel().utf8_string();
    }
    // The user turns the configuration spin control to n.
    static void spin(DialogDriver& d, int id, int n)
    {
        auto* s = d.Control<wxSpinCtrl>(id);
        s->SetValue(n);
        wxSpinEvent event(wxEVT_SPINCTRL, id);
        event.SetEventObject(s);
        event.SetPosition(n);
        s->ProcessWindowEvent(event);
    }
};

} // namespace

TEST_F(ReadObsDialog, OpensOnTheStoredOptionsListingConfigurationOne)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        // The spin opens on 1 although currentIsoConfig is 1, which the dialog shows as
        // configuration 2. Configuration 1 has no Raman spectrum.
        EXPECT_EQ(d.Control<wxSpinCtrl>(kReadObsConfigId)->GetValue(), 1);
        EXPECT_EQ(d.Selection(kReadObsKindId), 1);
        EXPECT_EQ(d.Control<wxSpinCtrl>(kReadObsColumnId)->GetValue(), 4);
        EXPECT_EQ(d.Selection(kReadObsUnitsId), 1);
        EXPECT_EQ(d.Selection(kReadObsResonanceId), 1);
        EXPECT_EQ(d.Selection(kReadObsBaselineId), 2);
        EXPECT_EQ(d.Text(kReadObsBaselineValueId), "0.25");
        EXPECT_EQ(line(d, kReadObsInfraredSourceId), "   Infrared:  ir-main.txt");
        EXPECT_EQ(line(d, kReadObsRamanSourceId), "   Raman:  No data");
        EXPECT_EQ(line(d, kReadObsNrvsSourceId), "   NRVS:  fe-main.dos");
        d.Screenshot("creadobs");
        // Turning to 2 lists index 1's sources only.
        spin(d, kReadObsConfigId, 2);
        EXPECT_EQ(line(d, kReadObsInfraredSourceId), "   Infrared:  No data");
        EXPECT_EQ(line(d, kReadObsRamanSourceId), "   Raman:  raman-2.txt");
        EXPECT_EQ(line(d, kReadObsNrvsSourceId), "   NRVS:  fe-2.dos");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancel leaves the current configuration as it was, reads nothing and marks nothing modified.
    EXPECT_EQ(ModelData.currentIsoConfig, 1);
    EXPECT_TRUE(readercalls().empty());
    EXPECT_EQ(AppState.dataModified, 0);
}

TEST_F(ReadObsDialog, DeleteAsksTwiceAndClearsTheAverageComponentOnly)
{
    const struct {
        const char* name;
        // The answers to the two questions, asked in this order.
        MsgAnswer first, second; // Cancel at the first question asks no second
        bool deleted;
    } cases[] = {{"cancel first", MsgAnswer::Cancel, MsgAnswer::Cancel, false},
                 {"cancel second", MsgAnswer::Ok, MsgAnswer::Cancel, false},
                 {"both OK", MsgAnswer::Ok, MsgAnswer::Ok, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        rec.AnswerTo("Delete observed NRVS data for isotope configuration 2?", c.first);
        // The second answer is queued only when the first is OK. CheckAllAnswersTaken then
        // confirms that each queued answer was used.
        if (c.first == MsgAnswer::Ok)
            rec.AnswerTo("Delete observed - are you sure?", c.second);
        EXPECT_FALSE(run([&](DialogDriver& d) {
            spin(d, kReadObsConfigId, 2);
            d.Select(kReadObsKindId, 2);
            d.Press(kReadObsDeleteId);
            EXPECT_EQ(line(d, kReadObsNrvsSourceId),
                      c.deleted ? "   NRVS:  No data" : "   NRVS:  fe-2.dos");
            EXPECT_TRUE(d.Press(kCancelId));
        }));
        rec.CheckAllAnswersTaken();
        // Two questions when the first is answered OK and one otherwise, all with empty captions.
        EXPECT_EQ(rec.log.size(), c.first == MsgAnswer::Ok ? 2u : 1u) << rec.Texts();
        for (const RecordedMessage& m : rec.log)
            EXPECT_EQ(m.caption, "");
        const ModelDataBlock& m = ModelData;
        // Only component 0 of NRVS in configuration index 1 is cleared, and only after two OKs.
        EXPECT_EQ(m.obsSpecYCount[1][2][0], c.deleted ? 0 : 4);
        EXPECT_EQ(m.obsSpecSource[1][2][0], c.deleted ? "No data" : "fe-2.dos");
        // The abscissa and the oriented component stay; the kind is remembered.
        EXPECT_EQ(m.obsSpecXCount[1][2], 4);
        EXPECT_EQ(m.obsSpecYCount[1][2][3], 4);
        // The kind chosen stays stored even after Cancel. The current configuration does not
        // change.
        EXPECT_EQ(m.obsKind, 2);
        EXPECT_EQ(m.currentIsoConfig, 1);
        EXPECT_EQ(AppState.dataModified, c.deleted ? 1 : 0);
    }
    // Nothing left to delete: both questions all the same.
    rec.log.clear();
    // Configuration 3 has no infrared data, yet both questions are still asked and answered OK.
    rec.AnswerTo("Delete observed Infrared data for isotope configuration 3?", MsgAnswer::Ok);
    rec.AnswerTo("Delete observed - are you sure?", MsgAnswer::Ok);
    EXPECT_FALSE(run([&](DialogDriver& d) {
        spin(d, kReadObsConfigId, 3);
        d.Select(kReadObsKindId, 0);
        d.Press(kReadObsDeleteId);
        EXPECT_EQ(line(d, kReadObsInfraredSourceId), "   Infrared:  No data");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}

TEST_F(ReadObsDialog, OkStoresTheOptionsReadsIntoTheChosenConfigurationAndCountsIt)
{
    ScopedPreferences prefs;
    // The settings the program starts with, then the options of the set-up again.
    startupdefaults();
    stage();
    EXPECT_TRUE(run([](DialogDriver& d) {
        // Picks configuration 3 (index 2), infrared, column 6, units 0, resonance 0, baseline 1
        // and baseline value -1.5.
        spin(d, kReadObsConfigId, 3);
        d.Select(kReadObsKindId, 0);
        // Set without an event; the value is read when OK is pressed.
        d.Control<wxSpinCtrl>(kReadObsColumnId)->SetValue(6);
        d.Select(kReadObsUnitsId, 0);
        d.Select(kReadObsResonanceId, 0);
        d.Select(kReadObsBaselineId, 1);
        d.SetText(kReadObsBaselineValueId, "-1.5");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    ModelDataBlock& m = ModelData;
    ASSERT_EQ(readercalls().size(), 1u);
    EXPECT_EQ(readercalls()[0].kind, 0);
    EXPECT_EQ(readercalls()[0].mode, 0);
    // The reader receives index 2, one below the number shown.
    EXPECT_EQ(readercalls()[0].config, 2);
    EXPECT_EQ(readercalls()[0].column, 6);
    EXPECT_EQ(m.obsSpecSource[2][0][0], "scripted.dos");
    EXPECT_EQ(m.currentIsoConfig, 1);
    // The count rises from 1 to 3 to cover index 2, while the current configuration stays at index
    // 1.
    EXPECT_EQ(m.isoConfigCount, 3);
    EXPECT_EQ(AppState.dataModified, 1);
    const struct {
        int32_t resonance, units, baseline, column, kind;
        double value;
    } want = {0, 0, 1, 6, 0, -1.5};
    auto expectoptions = [&] {
        EXPECT_EQ(m.obsResonance, want.resonance);
        EXPECT_EQ(m.obsUnits, want.units);
        EXPECT_EQ(m.obsBaseline, want.baseline);
        EXPECT_EQ(m.obsColumn, want.column);
        EXPECT_EQ(m.obsKind, want.kind);
        EXPECT_EQ(m.obsBaselineValue, want.value);
    };
    expectoptions();
    // The options are program settings.
    ASSERT_TRUE(savescrptrconfig()) << rec.Texts();
    prefs.reopen();
    m.obsResonance = m.obsUnits = m.obsBaseline = m.obsKind = 9;
    m.obsColumn = 2;
    m.obsBaselineValue = 7;
    ASSERT_TRUE(loadscrptrconfig());
    expectoptions();

    // A configuration already counted is not lowered; the reader runs on Cancel of its file
    // choice all the same, here with configuration 1.
    EXPECT_TRUE(run([&](DialogDriver& d) { EXPECT_TRUE(d.Press(kOkId)) << rec.Texts(); }));
    ASSERT_EQ(readercalls().size(), 2u);
    EXPECT_EQ(readercalls()[1].config, 0);
    EXPECT_EQ(m.isoConfigCount, 3);
}

TEST(ReadObsSlot, TheProgramReadsThroughTheObservedSpectrumReader)
{
    // The program's start-up (installservices) fills these entries.
    EXPECT_EQ(windowServices.commands.readObserved, &runreadobs);
    // Compared by function address.
    EXPECT_EQ(windowServices.readObserved, &readobsspectrum);
    EXPECT_EQ(platformServices.askInterpolation, &runinterpolation);
}
