// The main window with the plot windows of a real calculation: an Escape pressed during
// Calculate asks whether to stop, the Settings and Window entries of the atoms and spectra
// windows are served by the main window, and the main window's commands that end the plot
// windows stop a running rotation before anything else.
#include "mainframe_fixture.h"

#include "dialogs/validialog.h"
#include "dialogs/windowservices.h"
#include "mainwin/commanddialogs.h"
#include "mainwin/textframe.h"
#include "platform/ui/wxmsgservice.h"
#include "plots/atframe.h"
#include "plots/myevthandler.h"
#include "plots/specframe.h"
#include "support/ui/sendmenu.h"
#include "support/ui/waitfor.h"

#include <wx/uiaction.h>

#include <X11/Xlib.h>

#include <filesystem>
#include <functional>

namespace {

// The plot windows' makers as the program installs them (the fixture clears them after a test).
const PlotWindowMaker programAtomsMaker = makeatomswindow;
const PlotWindowMaker programSpectraMaker = makespectrawindow;

const char* const kHaltQuestion = "Calculation halted - OK to continue, CANCEL to abort";

// Presses Escape for real when the calculation polls for the first time; the program's own
// poll takes it from the display. Keeps whether a rotation ran at each question and poll.
class EscapeProbe : public ScopedRecorder {
public:
    bool escape = false; // press Escape at the first poll
    int polls = 0;
    std::vector<bool> rotatingAtQuestions;
    bool rotatingAtFirstPoll = false;

    bool PollEscape() override
    {
        if (polls++ == 0) {
            rotatingAtFirstPoll = atomsAnimating;
            if (escape) {
                wxUIActionSimulator().Char(WXK_ESCAPE);
                XSync(static_cast<Display*>(wxGetDisplayInfo().dpy), False);
            }
        }
        return WxMessageService().PollEscape();
    }
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        rotatingAtQuestions.push_back(atomsAnimating);
        return ScopedRecorder::Show(text, caption, buttons);
    }
};

class PlotWindowsOfTheMainWindow : public MainWindowTest {
protected:
    PlotWindowsOfTheMainWindow()
    {
        const std::string data = dir.file("mno2.knr");
        std::filesystem::copy_file(std::string(KELNARO_TEST_DATA_DIR "/calc/mno2.knr"), data);
        AppState.dataFilePath = data;
        AppState.dataFileName = "mno2.knr";
        EXPECT_TRUE(loaddatafile(data.c_str())) << messages.Texts();
        windowServices.atomsWindowMaker = programAtomsMaker;
        windowServices.spectraWindowMaker = programSpectraMaker;
        showeverywindow();
        ModelData.timeVisible = 0;
        show();
    }
    ~PlotWindowsOfTheMainWindow() override { windowServices.commands = savedCommands; }
    CommandDialogs savedCommands = windowServices.commands;
    AtFrame* atoms() const { return dynamic_cast<AtFrame*>(atFrame); }
    SpecFrame* spectra() const { return dynamic_cast<SpecFrame*>(specFrame); }
    void calculate()
    {
        click(kPanelCalculate);
        settleevents();
    }
};

// Presses through the display's input devices, which the whole test display shares: these
// tests run alone (their suite's name says so).
class RealInputCalculate : public PlotWindowsOfTheMainWindow {
protected:
    RealInputCalculate()
    {
        // Keys typed under the pointer go to the window there.
        wxUIActionSimulator().MouseMove(mainFrame->GetScreenRect().GetPosition() +
                                        wxPoint(200, 200));
        settleevents();
    }
};

TEST_F(RealInputCalculate, EscapeDuringCalculateAsksAndCancelStopsTheRun)
{
    const struct {
        const char* name;
        MsgAnswer answer;
        int results; // AppState.resultsPresent afterwards
    } cases[] = {
        {"Cancel stops the run", MsgAnswer::Cancel, 0},
        {"OK lets it finish", MsgAnswer::Ok, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EscapeProbe probe;
        probe.escape = true;
        probe.AnswerTo(kHaltQuestion, c.answer);
        calculate();
        EXPECT_EQ(probe.log.size(), 1u) << probe.Texts();
        EXPECT_TRUE(probe.Saw(kHaltQuestion));
        EXPECT_EQ(AppState.resultsPresent, c.results);
        if (c.results) {
            EXPECT_GT(probe.polls, 1) << "the run went on polling after OK";
        } else {
            EXPECT_EQ(probe.polls, 1) << "the run stopped at the checkpoint that asked";
        }
    }
    // Without a press the run asks nothing.
    EscapeProbe quiet;
    calculate();
    EXPECT_TRUE(quiet.log.empty()) << quiet.Texts();
    EXPECT_EQ(AppState.resultsPresent, 1);
}

TEST_F(PlotWindowsOfTheMainWindow, AtomsWindowSettingsOpenTheMainWindowsDialogs)
{
    calculate();
    ASSERT_NE(atoms(), nullptr) << messages.Texts();
    const struct {
        int id;
        const char* title;
        wxWindow* parent;
    } entries[] = {
        {kAtMenuMode, "Select Mode for Atoms Display", mainFrame},
        {kAtMenuAtomPlot, "Atom Plot Parameters", nullptr},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.title);
        wxCommandEvent event(wxEVT_MENU, e.id);
        event.SetEventObject(atFrame);
        wxWindow* parent = nullptr;
        std::string title;
        wxTEST_DIALOG(atFrame->ProcessWindowEvent(event),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          title = std::string(dlg.GetTitle().utf8_str());
                          parent = dlg.GetParent();
                          d.Press(kCancelId);
                      }));
        EXPECT_EQ(title, e.title);
        EXPECT_EQ(parent, e.parent) << "as from the main window's own menu";
    }
}

int spectraParamsRuns = 0, readObservedRuns = 0;

TEST_F(PlotWindowsOfTheMainWindow, SpectraWindowSettingsReachTheMainWindowsHandlers)
{
    windowServices.commands.spectraParams = [](wxWindow*) { return ++spectraParamsRuns, false; };
    windowServices.commands.readObserved = [](wxWindow*) { return ++readObservedRuns, false; };
    spectraParamsRuns = readObservedRuns = 0;
    calculate();
    ASSERT_NE(spectra(), nullptr) << messages.Texts();
    ModelData.nrvsEnabled = 0;
    for (int id : {kSpecMenuSpectraParams, kSpecMenuNrvsParams, kSpecMenuReadObserved})
        sendmenu(specFrame, id);
    EXPECT_EQ(spectraParamsRuns, 1);
    EXPECT_EQ(readObservedRuns, 1);
    // The main window's NRVS command refuses while NRVS is off.
    EXPECT_TRUE(messages.Saw("To change NRVS parameters, check the NRVS box")) << messages.Texts();
}

TEST_F(PlotWindowsOfTheMainWindow, TheMainWindowEnablesThePlotWindowsWindowEntries)
{
    calculate();
    ASSERT_NE(atoms(), nullptr);
    ASSERT_NE(spectra(), nullptr);
    // Both windows give their Window entries the main window's ids.
    const struct {
        int id;
        std::function<bool()> open;
    } entries[] = {
        {kAtMenuOutputWindow, [] { return mainFrame->outputOpen; }},
        {kAtMenuAtomsWindow, [] { return atFrame != nullptr; }},
        {kAtMenuSpectraWindow, [] { return specFrame != nullptr; }},
        {kAtMenuBondsWindow, [] { return mainFrame->coordOpen; }},
        {kAtMenuInteractionsWindow, [] { return mainFrame->interactionsOpen; }},
    };
    for (int round = 0; round < 2; ++round) {
        for (wxFrame* window : {atFrame, specFrame}) {
            window->DoMenuUpdates();
            for (const auto& e : entries)
                EXPECT_EQ(window->GetMenuBar()->IsEnabled(e.id), e.open())
                    << "round " << round << " id " << e.id << " in " << window->GetTitle();
        }
        // The output window goes: its entry is disabled at the next update.
        if (round == 0) {
            ASSERT_TRUE(mainFrame->outputOpen);
            mainFrame->outputFrame->Close(true);
            settleevents();
            ASSERT_FALSE(mainFrame->outputOpen);
        }
    }
}

TEST_F(PlotWindowsOfTheMainWindow, CommandsThatEndThePlotWindowsStopARotationFirst)
{
    calculate();
    const struct {
        const char* name;
        int id;
    } commands[] = {
        {"Close", kMenuClose},
        {"New", kMenuNew},
        {"Open", kMenuOpen},
        {"Quit", kMenuQuit},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        if (atoms() == nullptr)
            mainFrame->RebuildWindows(true);
        ASSERT_NE(atoms(), nullptr);
        atoms()->RunContinuousRotation();
        ASSERT_TRUE(atomsAnimating);
        AppState.dataModified = 1;
        EscapeProbe probe;
        probe.AnswerTo("mno2.knr", MsgAnswer::Cancel); // the save question: the command stops
        menu(c.id);
        EXPECT_EQ(probe.rotatingAtQuestions, std::vector<bool>{false});
        EXPECT_FALSE(atomsAnimating);
        if (atoms() != nullptr) {
            EXPECT_FALSE(atoms()->RotationActive());
            EXPECT_EQ(atFrame->GetEventHandler(), atFrame);
        }
    }
    if (atoms() == nullptr)
        mainFrame->RebuildWindows(true);
    ASSERT_NE(atoms(), nullptr);
    // Import: its format dialog comes after the rotation has stopped.
    atoms()->RunContinuousRotation();
    bool rotating = true;
    wxTEST_DIALOG(menu(kMenuImport), wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                      rotating = atomsAnimating;
                      d.Press(kCancelId);
                  }));
    EXPECT_FALSE(rotating);
    // Calculate: the run polls with no rotation going.
    atoms()->RunContinuousRotation();
    EscapeProbe probe;
    calculate();
    EXPECT_GT(probe.polls, 0);
    EXPECT_FALSE(probe.rotatingAtFirstPoll);
    EXPECT_EQ(AppState.resultsPresent, 1);
}

} // namespace
