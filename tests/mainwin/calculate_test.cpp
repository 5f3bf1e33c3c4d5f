// The Calculate command under the test display: the progress window while the run goes on,
// the listing in the output window (reloaded by a second run), "File only", the refusals,
// the symmetry-only fallback with the settings put back, and a new data set saved first.
#include "mainframe_fixture.h"

#include "app/datafile.h"
#include "dialogs/windowservices.h"
#include "manual/ccalcprog.h"
#include "model/calcprogress.h"
#include "mainwin/textframe.h"
#include "support/ui/screenshot.h"
#include "support/ui/waitfor.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Looks at the progress window when the Escape question comes during the run, then answers
// from the script.
class ProgressProbe : public ScopedRecorder {
public:
    std::vector<std::string> lines; // heading and the three lines, as shown
    bool mainEnabled = true;
    bool progressShown = false;
    // The question starting "Calculation halted" is asked when Escape is pressed during a run.
    // While it is open, the progress window is still up, so its title, labels and the main frame's
    // enabled state are taken before the scripted answer is returned.
    MsgAnswer Show(const std::string& text, const std::string& caption,
                   MsgButtons buttons) override
    {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (text.rfind("Calculation halted", 0) == 0) {
            // If calcProgress is null or not a Ccalcprog, nothing is recorded and progressShown
            // stays false.
            if (auto* window = dynamic_cast<Ccalcprog*>(calcProgress)) {
                progressShown = window->IsShown() && window->GetTitle() == "Progress Window";
                for (int id : {kProgressHeading, kProgressLine1, kProgressLine2, kProgressLine3})
                    if (auto* t = wxDynamicCast(window->FindWindow(id), wxStaticText))
                        lines.push_back(std::string(t->GetLabel().utf8_str()));
                // A screenshot is taken only when the environment variable names a folder.
                if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR"))
                    savewindowscreenshot(window, std::string(dir) + "/calculate_progress.png");
            }
            mainEnabled = mainFrame != nullptr && mainFrame->IsEnabled();
        }
        return ScopedRecorder::Show(text, caption, buttons);
    }
};

// Given to windowServices as the atoms and spectra window maker, so a test can see whether a plot
// window was made without drawing any plot.
wxFrame* plainplotwindow(wxWindow* parent, const wxString& title, const wxPoint& position,
                         const wxSize& size)
{
    return new wxFrame(parent, wxID_ANY, title, position, size);
}

// Windows already queued for deletion are not counted, so a progress window that was closed but
// not yet destroyed gives 0.
int progresswindowcount()
{
    int n = 0;
    for (wxWindow* w : wxTopLevelWindows)
        n += w->GetLabel() == "Progress Window" && !w->IsBeingDeleted();
    return n;
}

class CalculateCommand : public MainWindowTest {
protected:
    std::string data;
    // The fixture data set copied into the test folder and opened.
    void open(const char* fixture)
    {
        data = dir.file("mno2.knr");
        // copy_file with default options throws if the target exists, so open is called once per
        // test.
        std::filesystem::copy_file(std::string(KELNARO_TEST_DATA_DIR "/calc/") + fixture, data);
        // Path and name are set as opening the file would set them; the listing is then written
        // beside it as mno2.knd.
        AppState.dataFilePath = data;
        AppState.dataFileName = "mno2.knr";
        ASSERT_TRUE(loaddatafile(data.c_str())) << messages.Texts();
    }
    std::string outputtext() const
    {
        // The placeholder texts make a failing find show why it failed.
        if (!mainFrame->outputOpen || !mainFrame->outputFrame)
            return "<no output window>";
        // FindWindow(wxID_ANY) is only a first guess. The loop replaces it with the last
        // wxTextCtrl among the frame's direct children.
        auto* text = dynamic_cast<wxTextCtrl*>(mainFrame->outputFrame->FindWindow(wxID_ANY));
        for (wxWindow* child : mainFrame->outputFrame->GetChildren())
            if (auto* t = wxDynamicCast(child, wxTextCtrl))
                text = t;
        return text ? std::string(text->GetValue().utf8_str()) : "<no text>";
    }
};

TEST_F(CalculateCommand, ShowsProgressThenTheListingAndASecondRunReloadsIt)
{
    open("mno2.knr");
    show();
    ProgressProbe probe;
    // The probe is pushed one Escape for the run and an Ok answer for the question that Escape
    // brings up.
    probe.escapes.push_back(true);            // Escape during the run ...
    probe.answers.push_back(MsgAnswer::Ok);   // ... answered "continue"
    click(kPanelCalculate);
    settleevents();
    EXPECT_TRUE(probe.progressShown);
    EXPECT_EQ(probe.lines, (std::vector<std::string>{"Progress of Calculation", "", "",
                                                     "Now setting up calculation"}));
    EXPECT_FALSE(probe.mainEnabled) << "the main window is disabled during the run";
    EXPECT_TRUE(mainFrame->IsEnabled()) << "and enabled again afterwards";
    // Once the run ends, calcProgress is reset and no progress window is left, not even one
    // waiting for deletion.
    EXPECT_EQ(calcProgress, nullptr);
    EXPECT_EQ(progresswindowcount(), 0);
    ASSERT_TRUE(mainFrame->outputOpen) << probe.Texts();
    EXPECT_EQ(mainFrame->outputFrame->GetTitle(), "Kelnaro Output");
    const std::string first = outputtext();
    EXPECT_NE(first.find("Title: MnO2 layer in P 21/c: one automatic Mn-O bond"), std::string::npos)
        << first.substr(0, 300);
    EXPECT_NE(first.find(" All Atoms in Unit Cell (Crystal Coordinates)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.file("mno2.knd")));
    // A run leaves dataModified at 1.
    EXPECT_EQ(AppState.dataModified, 1);

    TextFrame* window = mainFrame->outputFrame;
    // With mno2.knd deleted, the title found afterwards must come from the second run, shown in
    // the same window.
    std::filesystem::remove(dir.file("mno2.knd"));
    click(kPanelCalculate);
    settleevents();
    EXPECT_EQ(mainFrame->outputFrame, window) << "the open window is reloaded, not another made";
    EXPECT_NE(outputtext().find("Title: MnO2"), std::string::npos);
    int outputs = 0;
    for (wxWindow* w : wxTopLevelWindows)
        outputs += w->GetLabel() == "Kelnaro Output" && !w->IsBeingDeleted();
    EXPECT_EQ(outputs, 1);
}

TEST_F(CalculateCommand, AnotherDataSetTakesThePreviousListingAway)
{
    open("mno2.knr");
    // Taken before the window is moved, from the rectangle read from the data file.
    const WindowRect recorded = ModelData.outputWindowRect; // as the data file holds it
    show();
    click(kPanelCalculate);
    settleevents();
    ASSERT_TRUE(mainFrame->outputOpen) << messages.Texts();
    // Offset by 37 and 23 so that a position taken from the moved window would differ from the
    // recorded one.
    mainFrame->outputFrame->Move(recorded.x + 37, recorded.y + 23); // a place of its own

    const std::string other = dir.file("other.knr");
    std::filesystem::copy_file(std::string(KELNARO_TEST_DATA_DIR "/calc/mno2.knr"), other);
    // other.knr enters the recent-file history and is opened through the first recent-file menu
    // id, as picking it from the menu would.
    history.AddFileToHistory(wxString::FromUTF8(other));
    messages.log.clear();
    // This No answers the question about saving the calculated data set.
    messages.answers = {MsgAnswer::No}; // the save question of the calculated data set
    wxCommandEvent event(wxEVT_MENU, kRecentFileFirstId);
    DoOpenRecentFile(event);
    settleevents();
    EXPECT_EQ(AppState.dataFilePath, other);
    EXPECT_FALSE(mainFrame->outputOpen);
    EXPECT_EQ(mainFrame->outputFrame, nullptr);
    int outputs = 0;
    for (wxWindow* w : wxTopLevelWindows)
        outputs += w->GetLabel() == "Kelnaro Output";
    EXPECT_EQ(outputs, 0) << "the listing of mno2.knd stays on screen";
    const WindowRect& now = ModelData.outputWindowRect;
    // The expected rectangle is the one read before the move, which other.knr, as a copy of the
    // same file, also holds.
    EXPECT_EQ(std::vector<int32_t>({now.x, now.y, now.width, now.height}),
              std::vector<int32_t>({recorded.x, recorded.y, recorded.width, recorded.height}))
        << "the old window's place went into the new data set";

    // The new data set's own listing window is not closed by the old one's late going.
    click(kPanelCalculate);
    settleevents();
    ASSERT_TRUE(mainFrame->outputOpen) << messages.Texts();
    EXPECT_NE(outputtext().find("Title: MnO2"), std::string::npos);
}

TEST_F(CalculateCommand, FileOnlyWritesTheListingAndOpensNoWindow)
{
    open("mno2.knr");
    // With listingDestination 0, the run writes mno2.knd, opens no output window and shows no
    // message.
    ModelData.listingDestination = 0;
    show();
    click(kPanelCalculate);
    settleevents();
    EXPECT_FALSE(mainFrame->outputOpen);
    EXPECT_TRUE(std::filesystem::exists(dir.file("mno2.knd"))) << messages.Texts();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

struct RefusalCase {
    const char* name;
    int refineMode;
    bool fixAll;      // every force constant held fixed
    int nrvs;         // ModelData.nrvsEnabled
    const char* text; // the warning
};

class CalculateRefusals : public CalculateCommand,
                          public ::testing::WithParamInterface<RefusalCase> {};

// Each refusal shows exactly one Warning with only an Ok button, writes no mno2.knd and opens no
// output window.
TEST_P(CalculateRefusals, WarnAndRunNothing)
{
    const RefusalCase& c = GetParam();
    open("mno2.knr");
    show();
    ModelData.refineMode = c.refineMode;
    ModelData.nrvsEnabled = c.nrvs;
    if (c.fixAll)
        for (int i = 0; i < ModelData.fconTotal; ++i)
            ModelData.fconInfo[i].lsq = 1;
    click(kPanelCalculate);
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, c.text);
    EXPECT_EQ(messages.log[0].caption, "Warning");
    EXPECT_EQ(messages.log[0].buttons, MsgButtons::Ok);
    EXPECT_FALSE(std::filesystem::exists(dir.file("mno2.knd")));
    EXPECT_FALSE(mainFrame->outputOpen);
}

// Refine mode 1 with every force constant fixed, mode 2 with no observed frequencies, and mode 3
// with the NRVS box off and then on but with nothing observed.
const RefusalCase kRefusals[] = {
    {"NothingSelected", 1, true, 0,
     "No force constants selected for least squares - click Force List to select"},
    {"NoObservedFrequencies", 2, false, 0, "No observed frequencies - cannot do least-squares"},
    {"NrvsBoxOff", 3, false, 0,
     "To refine on NRVS spectra, check the NRVS box in the Control Window"},
    {"NoNrvsObserved", 3, false, 1, "No NRVS observed - cannot do least-squares"},
};

// Each instance is named by its row, e.g. Steps/CalculateRefusals.WarnAndRunNothing/NrvsBoxOff, so
// the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Steps, CalculateRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& row) {
                             return std::string(row.param.name);
                         });

// With autoBondCount 0 there are no bonds or angles. The run warns and does symmetry only: it
// writes mno2.knd but no .mds, .mot or .spc, and leaves resultsPresent at 0. Afterwards
// symmetryOnly is 0 again and the three switches set before show are still 1.
TEST_F(CalculateCommand, WithoutPrimaryForcesRunsSymmetryOnlyAndPutsTheSettingsBack)
{
    open("mno2.knr");
    ModelData.motionFileOn = 1;
    ModelData.spectrumFileOn = 1;
    ModelData.spectraPlotOn = 1;
    show();
    ModelData.autoBondCount = 0; // the bond record stays allocated and is freed with the set
    click(kPanelCalculate);
    settleevents();
    ASSERT_FALSE(messages.log.empty());
    EXPECT_EQ(messages.log[0].text, "No primary forces (bonds and angles) - will do symmetry only");
    EXPECT_EQ(messages.log[0].caption, "Warning");
    EXPECT_TRUE(std::filesystem::exists(dir.file("mno2.knd")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("mno2.mds")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("mno2.mot")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("mno2.spc")));
    EXPECT_EQ(AppState.resultsPresent, 0);
    EXPECT_EQ(ModelData.symmetryOnly, 0);
    EXPECT_EQ(ModelData.motionFileOn, 1);
    EXPECT_EQ(ModelData.spectrumFileOn, 1);
    EXPECT_EQ(ModelData.spectraPlotOn, 1);
    // Restored before teardown frees the data set, which was loaded with one automatic bond.
    ModelData.autoBondCount = 1;
}

TEST_F(CalculateCommand, NewDataSetIsSavedFirstAndCancelStopsCalculate)
{
    open("mno2.knr");
    // A cleared path makes the data set new, so Calculate first asks where to save it.
    AppState.dataFilePath.clear();
    show();
    // Cancel in the file dialog stops the command with no output window and no message.
    wxTEST_DIALOG(click(kPanelCalculate), ExpectFileDialog("", wxID_CANCEL));
    EXPECT_FALSE(mainFrame->outputOpen);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    const std::string path = dir.file("saved.knr");
    // OK with saved.knr writes the data set there, puts the listing beside it as saved.knd, and
    // opens the output window.
    wxTEST_DIALOG(click(kPanelCalculate), ExpectFileDialog(wxString::FromUTF8(path), wxID_OK));
    settleevents();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(dir.file("saved.knd"))) << messages.Texts();
    EXPECT_TRUE(mainFrame->outputOpen);
}

TEST_F(CalculateCommand, AnEmptyStructureIsRefusedForWantOfInputAtoms)
{
    open("mno2.knr");
    ModelData.inputAtomCount = 0; // the atom records stay allocated and go with the set
    // The atoms window maker and atomsPlotOn are set so that a refused run would be caught opening
    // a plot window.
    windowServices.atomsWindowMaker = plainplotwindow;
    ModelData.atomsPlotOn = 1;
    show();
    click(kPanelCalculate);
    pumpevents();
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text,
              "There are no input atoms - enter the atoms of the structure before calculating");
    EXPECT_EQ(messages.log[0].caption, "Error");
    EXPECT_FALSE(std::filesystem::exists(dir.file("mno2.knd")));
    // No atoms window is made, and no progress window either, for a run refused before it starts.
    EXPECT_EQ(atFrame, nullptr);
    EXPECT_EQ(progresswindowcount(), 0);
}

// Plot windows open after a run with results and only then: a run that fails (an atom type
// without mass) shows its message and no empty plot windows.
TEST_F(CalculateCommand, PlotWindowsOpenOnlyAfterARunWithResults)
{
    // Order matters: the failed run follows a run that opened both plot windows and must leave
    // atFrame and specFrame null, so a failed run also takes those windows away.
    const struct {
        const char* name;
        double mass; // of the manganese type
        bool results;
    } cases[] = {{"a run with results", 54.938, true}, {"a failed run", 0.0, false}};
    open("mno2.knr");
    windowServices.atomsWindowMaker = plainplotwindow;
    windowServices.spectraWindowMaker = plainplotwindow;
    ModelData.atomsPlotOn = 1;
    ModelData.spectraPlotOn = 1;
    // The listing goes to file only, so the plot windows and messages are the only things this
    // test watches.
    ModelData.listingDestination = 0;
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With mass 0, the run stops with a message that asks for a mass above 0, and no results
        // are kept.
        atomTypes[0].mass = c.mass;
        messages.log.clear();
        click(kPanelCalculate);
        pumpevents();
        EXPECT_EQ(AppState.resultsPresent, c.results ? 1 : 0);
        EXPECT_EQ(atFrame != nullptr, c.results);
        EXPECT_EQ(specFrame != nullptr, c.results);
        EXPECT_EQ(messages.log.empty(), c.results) << messages.Texts();
        if (!c.results) {
            EXPECT_TRUE(messages.Saw("a mass above 0 is needed")) << messages.Texts();
        }
    }
}

} // namespace
