// The spectral-data export dialog after a whole calculation of a bent hydrogen sulphide: the
// units change converting the shown frequencies (and back to the very value), the fallback to
// the grid without an observed spectrum, the refusals of OK, Cancel after a change of units,
// and the file OK writes being the writer's own for the options stored.
#include "app/calcdriver.h"
#include "platform/platformservices.h"
#include "model/calc_fixture.h"
#include "model/forcefield_records.h"
#include "params/cnrvsprint.h"
#include "platform/filechooserhook.h"
#include "solve/spectrumtext.h"
#include "support/ui/dialogdriver.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Path that scriptedchooser hands back. The constructor sets it to the fixture's spectrum file; a
// case that clears it makes every file choice refuse.
std::string chosenPath; // empty: the chooser is cancelled
// Counts every chooser call, so a case can tell whether OK got as far as the file choice. The
// constructor and each refusal case reset it.
int chooserCalls = 0;

// Replaces the platform chooser while the fixture lives. It counts each call and ignores the mode
// and the three strings. With chosenPath empty it returns false and leaves path untouched;
// otherwise it copies chosenPath into path and returns true.
bool scriptedchooser(ChooseMode, const char*, const char*, const char*, std::string& path)
{
    ++chooserCalls;
    if (chosenPath.empty())
        return false;
    path = chosenPath;
    return true;
}

// The first number of every line of a text.
std::vector<double> firstcolumn(const std::string& text)
{
    std::vector<double> xs;
    std::istringstream in(text);
    std::string line;
    // Reads line by line. A line whose start does not parse as a number, such as a header or an
    // empty line, adds nothing, so only data rows count. For example, "12.5 3.0" gives 12.5.
    while (std::getline(in, line)) {
        double x;
        if (std::istringstream(line) >> x)
            xs.push_back(x);
    }
    return xs;
}

// Each case gets a small sulphur and hydrogen model with fixed export options and the scripted
// chooser. SetUp then runs a whole calculation, so the dialog always opens on computed modes and
// PED curves.
class ExportDialog : public CalcDataSetTest {
protected:
    ForceFieldGuard forces;
    // This is initialised before the constructor body installs scriptedchooser, so it holds the
    // platform's own chooser for the destructor to restore.
    FileChooserHook savedHook = platformServices.chooseFile;
    // Passed to runcalculation, and read back with readfile when no modes came out.
    std::string listing;
    // The export target inside the fixture's directory. written() only checks that it exists.
    std::string file;

    ExportDialog()
    {
        pointmolecule("P m m 2");
        addtype(16, 31.972);
        addtype(1, 1.008);
        addatom("S", 16, 0, 0, 0.1030);
        addatom("H", 1, 0.9616, 0, -0.8245);
        addautobond(16, 1, 1.5, 4.2);
        addautoangle(16, 1, 1, 1.5, 0.43);
        ModelDataBlock& m = ModelData;
        m.energyNormalization = 1;
        m.dispScale = 1.0;
        m.cmPerEv = 8064.544;
        // 8064.544 / 1000 = 8.064544 cm-1 per meV, the factor the cases convert with. For example,
        // 500 cm-1 shows as 500 / 8.064544 ≈ 61.9998 meV.
        m.meVFactor = m.cmPerEv / 1000.0;
        m.specLineWidthIr = m.specLineWidthRaman = 10.0;
        m.specChoices[4] = m.specChoices[5] = 1;
        m.specChoices[7] = 0;
        m.pedLineWidth = 8;
        // PED curves computed by the calculation, which clears their stale mark.
        m.pedCurvesOn = 1;
        // Each PED curve gets one force constant: curve 0 uses constant 1 and curve 1 uses
        // constant 2. The comma operator joins the two stores.
        m.pedCurveCount[0] = 1, m.pedCurveFcons[0][0] = 1;
        m.pedCurveCount[1] = 1, m.pedCurveFcons[1][0] = 2;
        // Set here so SetUp can confirm the calculation cleared it.
        m.pedCurvesStale = 1;
        nrvsParams.activeType = 16;
        nrvsParams.lineWidth = 10.0;
        // Export starts on kind 0, the curve mode and cm-1, taken from the grid rather than
        // observed frequencies. The grid runs 0 to 500 in steps of 10, which gives 51 rows.
        m.exportKind = 0;
        m.exportCurveMode = 0;
        m.exportUnits = 0;
        m.exportUseObserved = 0;
        m.exportInterval = 10.0;
        m.exportLowLimit = 0.0;
        m.exportHighLimit = 500.0;
        file = dir.file("spectrum.txt");
        chosenPath = file;
        chooserCalls = 0;
        // From here until the destructor, every file choice goes through scriptedchooser.
        platformServices.chooseFile = scriptedchooser;
    }
    ~ExportDialog() override { platformServices.chooseFile = savedHook; }

    void SetUp() override
    {
        // A failed calculation stops the case and reports the messages logged so far.
        ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
        ASSERT_GT(ModelData.modeCount, 0) << readfile(listing);
        ASSERT_EQ(ModelData.pedCurvesStale, 0);
        // Drops the calculation's own messages so each case sees only what the dialog logs.
        messages.log.clear();
    }

    // Opens the export dialog modally, checks its title and help page, then plays the script. It
    // returns runspectraltextfile's result, which the cases expect to be true after OK and false
    // after Cancel.
    static bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        // The result is assigned inside the macro's expression so it survives the macro.
        wxTEST_DIALOG(ok = runspectraltextfile(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Text File with Spectral Data");
                          EXPECT_EQ(dlg.HelpPage(), "nrvsprint.htm");
                          script(d);
                      }));
        return ok;
    }
    bool written() const
    {
        // The file counts as written once stat finds it; its content is not read here.
        struct stat st;
        return stat(file.c_str(), &st) == 0;
    }
};

} // namespace

TEST_F(ExportDialog, UnitsConvertTheShownFrequenciesAndBackToTheSameValues)
{
    ASSERT_TRUE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(kPrintHighId), "500");
        d.Screenshot("cnrvsprint_cm");
        // Switching to meV converts the fields at once. 500 / 8.064544 = 61.9998… shows as
        // "61.9998", and 10 / 8.064544 = 1.23999… shows as "1.24".
        d.Select(kPrintUnitsId, 1);
        EXPECT_EQ(ModelData.exportUnits, 1) << "the units follow the radio box at once";
        EXPECT_EQ(d.Text(kPrintHighId), "61.9998");
        EXPECT_EQ(d.Text(kPrintIntervalId), "1.24");
        d.Screenshot("cnrvsprint");
        // Back in cm-1 the fields show exactly 500 and 10, not the rounded meV texts converted
        // back.
        d.Select(kPrintUnitsId, 0);
        EXPECT_EQ(d.Text(kPrintHighId), "500");
        EXPECT_EQ(d.Text(kPrintIntervalId), "10");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // OK without typing stores the original cm-1 values unchanged.
    EXPECT_EQ(ModelData.exportHighLimit, 500.0);
    EXPECT_EQ(ModelData.exportInterval, 10.0);
    EXPECT_EQ(ModelData.exportUnits, 0);

    // OK in meV keeps the values not typed over; a typed one is taken in meV.
    ASSERT_TRUE(run([](DialogDriver& d) {
        d.Select(kPrintUnitsId, 1);
        // Only the low limit is typed. It is taken as 2.5 meV and stored as 2.5 × 8.064544 =
        // 20.16136 cm-1, while high and interval keep their stored cm-1 values.
        d.SetText(kPrintLowId, "2.5");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.exportUnits, 1);
    EXPECT_EQ(ModelData.exportHighLimit, 500.0);
    EXPECT_EQ(ModelData.exportInterval, 10.0);
    EXPECT_DOUBLE_EQ(ModelData.exportLowLimit, 2.5 * 8.064544);
    // The file is in meV: rows from 2.5 meV in steps of 10 cm-1.
    const std::vector<double> xs = firstcolumn(readfile(file));
    ASSERT_FALSE(xs.empty());
    EXPECT_NEAR(xs[0], 2.5, 1e-5);
    EXPECT_NEAR(xs[1], 2.5 + 10.0 / 8.064544, 1e-5);
    // Reopened in meV: the stored cm-1 shown in meV.
    run([](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kPrintUnitsId), 1);
        // 20.16136 / 8.064544 gives back exactly "2.5".
        EXPECT_EQ(d.Text(kPrintLowId), "2.5");
        EXPECT_EQ(d.Text(kPrintHighId), "61.9998");
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

TEST_F(ExportDialog, ACancelAfterAChangeOfUnitsKeepsItAndWritesNothing)
{
    // Changes high, mode and units before Cancel.
    EXPECT_FALSE(run([](DialogDriver& d) {
        d.SetText(kPrintHighId, "400");
        d.Select(kPrintModeId, 1);
        d.Select(kPrintUnitsId, 1);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // All three changes stay stored after Cancel. Yet the chooser is never called, no file appears
    // and nothing is logged.
    EXPECT_EQ(ModelData.exportUnits, 1);
    EXPECT_EQ(ModelData.exportHighLimit, 400.0);
    EXPECT_EQ(ModelData.exportCurveMode, 1);
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_FALSE(written());
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ExportDialog, ObservedFrequenciesWithoutAnObservedSpectrumFallBackToTheGrid)
{
    // Each case gives a kind index, the warning expected after OK, the source stored after OK, and
    // the number of rows written.
    const struct {
        const char* name;
        int kind;
        const char* warning; // empty: none
        int storedObserved;
        size_t rows;
    } cases[] = {
        {"Raman", 1, "Observed not found - will use interval", 0, 51},
        {"infrared", 0, "Observed not found - will use interval", 0, 51},
        {"NRVS: no test, no rows", 2, "", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        // Removes the previous case's file so the row count comes from this run alone. A missing
        // file makes std::remove fail, which is ignored.
        std::remove(file.c_str());
        // Every case starts from the grid source.
        ModelData.exportUseObserved = 0;
        ASSERT_TRUE(run([&](DialogDriver& d) {
            d.Select(kPrintKindId, c.kind);
            // Source 1 asks for observed frequencies, and the fixture has no observed spectrum.
            d.Select(kPrintSourceId, 1);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        EXPECT_EQ(ModelData.exportKind, c.kind);
        // Raman and infrared store 0, the grid, together with one warning. The kind-2 case keeps
        // 1, logs nothing and writes no numeric rows.
        EXPECT_EQ(ModelData.exportUseObserved, c.storedObserved);
        if (*c.warning) {
            ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
            EXPECT_EQ(messages.log[0].text, c.warning);
            EXPECT_EQ(messages.log[0].caption, "Warning");
        } else {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        }
        // The grid: from 0 up to and including 500 in steps of 10, 51 rows.
        const std::vector<double> xs = firstcolumn(readfile(file));
        ASSERT_EQ(xs.size(), c.rows);
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_EQ(xs[i], 10.0 * i);
    }
}

TEST_F(ExportDialog, AHighLimitOfZeroIsStoredAsZeroAndWrittenTo1300)
{
    ASSERT_TRUE(run([](DialogDriver& d) {
        // Kind 3, the PED curves, with a high limit of 0 and an interval of 100.
        d.Select(kPrintKindId, 3);
        d.SetText(kPrintHighId, "0");
        d.SetText(kPrintIntervalId, "100");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // The 0 is stored as typed. Only the written range treats it as 1300, so the rows are 0, 100,
    // …, 1300, which makes 14.
    EXPECT_EQ(ModelData.exportHighLimit, 0.0);
    const std::vector<double> xs = firstcolumn(readfile(file));
    ASSERT_EQ(xs.size(), 14u) << "PED rows from 0 up to and including 1300";
    EXPECT_EQ(xs.back(), 1300.0);
}

TEST_F(ExportDialog, OkRefusesAGridWithoutStepsOrALimitBelowTheOther)
{
    // Each case sets kind, mode, source and the three fields. An empty message means OK must
    // accept; otherwise the message is the refusal expected.
    const struct {
        const char* name;
        int kind, mode, source;
        const char* interval;
        const char* low;
        const char* high;
        const char* message; // empty: accepted
    } cases[] = {
        {"interval 0", 0, 0, 0, "0", "0", "500", "Interval: Value of 0 must be above 0"},
        {"negative interval for PED", 3, 1, 1, "-5", "0", "500",
         "Interval: Value of -5 must be above 0"},
        {"interval 0 with Raman falling back to the grid", 1, 0, 1, "0", "0", "500",
         "Interval: Value of 0 must be above 0"},
        {"high below low", 2, 0, 0, "10", "600", "500",
         "High limit: Value of 500 is below the low limit of 600"},
        {"0 stands for 1300", 2, 0, 0, "10", "1400", "0",
         "High limit: Value of 1300 is below the low limit of 1400"},
        {"bars need no interval", 0, 1, 0, "0", "0", "500", ""},
        {"equal limits", 0, 0, 0, "10", "300", "300", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        chooserCalls = 0;
        // With chosenPath cleared, an accepted case's chooser refuses, so nothing is written, but
        // the call still counts.
        chosenPath.clear();
        const bool accepted = *c.message == '\0';
        // The dialog result must match accepted. It is true after an accepted OK, and false after
        // a refused OK followed by Cancel.
        EXPECT_EQ(run([&](DialogDriver& d) {
                      d.Select(kPrintKindId, c.kind);
                      d.Select(kPrintModeId, c.mode);
                      d.Select(kPrintSourceId, c.source);
                      d.SetText(kPrintIntervalId, c.interval);
                      d.SetText(kPrintLowId, c.low);
                      d.SetText(kPrintHighId, c.high);
                      if (accepted) {
                          EXPECT_TRUE(d.Press(kOkId));
                          return;
                      }
                      // A refused OK leaves the dialog open, so Cancel has to close it.
                      EXPECT_FALSE(d.Press(kOkId));
                      EXPECT_TRUE(d.Press(kCancelId));
                  }),
                  accepted);
        // The chooser is reached only after every check passes.
        EXPECT_EQ(chooserCalls, accepted ? 1 : 0);
        if (!accepted) {
            ASSERT_FALSE(messages.log.empty());
            // The refusal is the last message logged, captioned "Error". A high limit of 0 is
            // reported as 1300.
            EXPECT_EQ(messages.log.back().text, c.message) << messages.Texts();
            EXPECT_EQ(messages.log.back().caption, "Error");
        }
    }
}

TEST_F(ExportDialog, OkWritesTheWritersFileForTheStoredOptionsAndTheChosenKind)
{
    const struct {
        const char* name;
        int kind, mode, units;
    } cases[] = {
        {"infrared curve", 0, 0, 0}, {"Raman bars", 1, 1, 0}, {"NRVS curve in meV", 2, 0, 1},
        {"NRVS bars", 2, 1, 0},      {"PED curves", 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens in cm-1. Its typed low limit is then taken in the units it selects: "5"
        // meV is stored as 5 × 8.064544 = 40.32272 cm-1, and "40" is stored as 40 cm-1.
        ModelData.exportUnits = 0;
        chosenPath = file;
        ASSERT_TRUE(run([&](DialogDriver& d) {
            d.Select(kPrintKindId, c.kind);
            d.Select(kPrintModeId, c.mode);
            d.Select(kPrintUnitsId, c.units);
            // Source 0 is the grid, so every kind writes rows.
            d.Select(kPrintSourceId, 0);
            d.SetText(kPrintLowId, c.units ? "5" : "40");
            EXPECT_TRUE(d.Press(kOkId));
        }));
        const std::string fromDialog = readfile(file);
        EXPECT_EQ(ModelData.exportKind, c.kind);
        EXPECT_EQ(ModelData.exportCurveMode, c.mode);
        EXPECT_EQ(ModelData.exportUnits, c.units);
        EXPECT_DOUBLE_EQ(ModelData.exportLowLimit, c.units ? 5 * 8.064544 : 40.0);
        // The chooser now hands out a second path. writespectrumtext writes the stored options
        // there directly, without the dialog.
        chosenPath = dir.file("direct.txt");
        writespectrumtext(c.kind);
        const std::string direct = readfile(chosenPath);
        EXPECT_FALSE(direct.empty());
        // The dialog's file must match the direct writer's file byte for byte.
        EXPECT_EQ(fromDialog, direct);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}
