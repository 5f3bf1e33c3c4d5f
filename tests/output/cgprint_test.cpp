// The print-graphics dialog under the test display: its titles, the frame in inches and
// centimetres, the units it opens and stores, the memory limit, the resolution choice and the
// pattern series.
#include "output/cgprint.h"

#include "base/appstate.h"
#include "output/printgraphics.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/choice.h>

namespace {

// Control ids the driver uses to find the dialog's fields and choices.
constexpr int kOutputTypeId = 18469;
constexpr int kUnitsId = 18512;
constexpr int kSizeAcrossId = 18488;
constexpr int kSizeDownId = 18489;
constexpr int kOffsetAcrossId = 18486;
constexpr int kOffsetDownId = 18487;
constexpr int kPatternSeriesId = 18468;
constexpr int kMemoryId = 18511;
constexpr int kResolutionId = 18461;

class PrintGraphicsDialog : public testing::Test {
protected:
    // Sets up a 4 x 4 inch frame at offset 0 in units 2, which the dialog shows as inches, and a
    // two-entry resolution table. printFrame holds offset across, offset down, size across and
    // size down, in that order.
    void SetUp() override
    {
        AppState.printSource = 0;
        AppState.printFrame[0] = 0.0;
        AppState.printFrame[1] = 0.0;
        AppState.printFrame[2] = 4.0;
        AppState.printFrame[3] = 4.0;
        AppState.frameUnits = 2;
        AppState.cmPerInch = 2.54;
        AppState.printOutputType = 1;
        AppState.printColour = 1;
        AppState.maxMemoryKB = 4000;
        AppState.patternSeries = 0;
        AppState.printerResIndex = 0;
        fillresolutiontable({{300, 300}, {600, 600}});
    }

    // Runs the dialog with the script; true when Run returned true.
    bool run(const std::function<void(DialogDriver&)>& script)
    {
        // The dialog expression runs while a modal Validialog is expected, and the script drives
        // that dialog before it closes.
        bool stored = false;
        wxTEST_DIALOG(stored = Cgprint().Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
        return stored;
    }

    // The four frame fields: size across, size down, offset across, offset down.
    static std::vector<wxString> frame(DialogDriver& d)
    {
        return {d.Text(kSizeAcrossId), d.Text(kSizeDownId), d.Text(kOffsetAcrossId),
                d.Text(kOffsetDownId)};
    }

    // Restores AppState after each test and records every message box instead of showing it.
    ScopedAppState state;
    ScopedRecorder messages;
};

TEST_F(PrintGraphicsDialog, TitleNamesThePlot)
{
    // Source 0 is the structure image and source 3 is the spectra. Each run is cancelled, so run
    // returns false.
    for (const auto& c : {std::pair<int, const char*>{0, "Print Structure Image"},
                          {3, "Print Vibrational Spectra"}}) {
        const int source = c.first;
        const char* title = c.second;
        AppState.printSource = source;
        EXPECT_FALSE(run([&](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetTitle(), title);
            EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_printgraph.htm");
            if (source == 0)
                d.Screenshot("cgprint");
            EXPECT_TRUE(d.Press(kCancelId));
        }));
    }
}

// 4 inches x 2.54 shows as 10.16 cm, and going back to inches gives 4 again. The frame text is
// converted on each change of units.
TEST_F(PrintGraphicsDialog, UnitsConvertTheFrameThroughInches)
{
    using V = std::vector<wxString>;
    EXPECT_FALSE(run([](DialogDriver& d) {
        EXPECT_EQ(frame(d), (V{"4", "4", "0", "0"}));
        d.Select(kUnitsId, 1);
        EXPECT_EQ(frame(d), (V{"10.16", "10.16", "0", "0"}));
        d.Select(kUnitsId, 0);
        EXPECT_EQ(frame(d), (V{"4", "4", "0", "0"}));
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancel leaves the stored units at 2, even though the units were changed in the dialog.
    EXPECT_EQ(AppState.frameUnits, 2);
}

TEST_F(PrintGraphicsDialog, CentimetresAreStoredAsInches)
{
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.Select(kUnitsId, 1);
        d.SetText(kSizeAcrossId, "5.08");
        d.SetText(kOffsetDownId, "2.54");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // 5.08 cm / 2.54 gives 2.0 inches for size across, and 2.54 cm gives 1.0 for offset down. The
    // untouched size down keeps its 4 inches.
    EXPECT_DOUBLE_EQ(AppState.printFrame[2], 2.0);
    EXPECT_DOUBLE_EQ(AppState.printFrame[1], 1.0);
    EXPECT_DOUBLE_EQ(AppState.printFrame[3], 4.0);
    // Units 3 records centimetres, so the next run opens on choice 1.
    EXPECT_EQ(AppState.frameUnits, 3);
    // The next run opens in centimetres.
    EXPECT_FALSE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kUnitsId), 1);
        EXPECT_EQ(d.Text(kSizeAcrossId), "5.08");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}

TEST_F(PrintGraphicsDialog, DotsLeftByAnotherDialogOpenInInchesAndStoreInches)
{
    // The dialog shows units 1 as inches, choice 0, and stores inches (2) on Ok.
    AppState.frameUnits = 1;
    EXPECT_TRUE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kUnitsId), 0);
        EXPECT_EQ(d.Text(kSizeAcrossId), "4");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(AppState.frameUnits, 2);
}

TEST_F(PrintGraphicsDialog, MemoryAboveTheLimitIsRefused)
{
    EXPECT_TRUE(run([&](DialogDriver& d) {
        // 32001 is over the 32000 KB limit, so Ok is refused and a message is shown. A value of 0
        // is accepted and stored.
        d.SetText(kMemoryId, "32001");
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_TRUE(messages.Saw("Value of 32001 is higher than limit of 32000"))
            << messages.Texts();
        d.SetText(kMemoryId, "0");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(AppState.maxMemoryKB, 0);
}

TEST_F(PrintGraphicsDialog, ResolutionChoiceShowsTenEntriesAndSelectsOneOfThem)
{
    std::vector<PrintResolution> table;
    // Fourteen resolutions, but the choice lists only the first ten. The stored index 12 falls
    // past them and is shown as 9, the last entry, which Ok then stores.
    for (int i = 0; i < 14; ++i)
        table.push_back({100.0 + 10 * i, 200.0 + 10 * i});
    fillresolutiontable(table);
    AppState.printerResIndex = 12;
    EXPECT_TRUE(run([](DialogDriver& d) {
        auto* choice = d.Control<wxChoice>(kResolutionId);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->GetCount(), 10u);
        EXPECT_EQ(choice->GetString(0), " 100x200");
        EXPECT_EQ(choice->GetString(9), " 190x290");
        EXPECT_EQ(choice->GetSelection(), 9);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(AppState.printerResIndex, 9);

    // An empty table: an empty choice, -1 stored, the page at 72 dpi.
    fillresolutiontable({});
    EXPECT_TRUE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Control<wxChoice>(kResolutionId)->GetCount(), 0u);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(AppState.printerResIndex, -1);
    EXPECT_EQ(printresolution(), 72.0);
}

TEST_F(PrintGraphicsDialog, PatternSeriesAndOutputTypeAreStoredOnOkOnly)
{
    EXPECT_TRUE(run([](DialogDriver& d) {
        // Pattern series choice 1 is stored as 32. The next run opens on 1, and a change made
        // before Cancel is not stored.
        d.Select(kPatternSeriesId, 1);
        d.Select(kOutputTypeId, 0);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(AppState.patternSeries, 32);
    EXPECT_EQ(AppState.printOutputType, 0);
    EXPECT_FALSE(run([](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kPatternSeriesId), 1);
        d.Select(kPatternSeriesId, 0);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(AppState.patternSeries, 32);
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.Select(kPatternSeriesId, 0);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(AppState.patternSeries, 0);
}

} // namespace
