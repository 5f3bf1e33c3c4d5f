// Calculate on a crystal that takes seconds (512 atoms of rock salt): the progress window's
// Cancel, clicked through the display's input devices in the middle of the run, asks the
// calculation's halt question at its next point; Cancel there ends the run before its end, with
// the halted line closing the listing, no results and no plot windows.
#include "mainframe_fixture.h"

#include "base/services.h"
#include "dialogs/windowservices.h"
#include "manual/ccalcprog.h"
#include "model/calcprogress.h"
#include "model/rocksalt.h"
#include "plots/atframe.h"
#include "plots/specframe.h"
#include "platform/ui/wxmsgservice.h"

#include <wx/uiaction.h>

#include <X11/Xlib.h>

#include <filesystem>

namespace {

// The plot windows' makers as the program installs them (the fixture clears them after a test).
const PlotWindowMaker programAtomsMaker = makeatomswindow;
const PlotWindowMaker programSpectraMaker = makespectrawindow;

const char* const kHaltQuestion = "Calculation halted - OK to continue, CANCEL to abort";

// When the run polls for Escape in its second species or later, clicks the progress window's
// Cancel for real; the program's own poll then looks at the display. Counts the polls from the
// click (the clicking poll is the first) to the question, and keeps whether the plot windows
// were still there at the question.
class CancelClicker : public ScopedRecorder {
public:
    bool clicked = false;
    int pollsSinceClick = 0, pollsAtQuestion = 0;
    bool plotsAtQuestion = true;

    bool PollEscape() override
    {
        if (clicked)
            ++pollsSinceClick;
        auto* window = dynamic_cast<Ccalcprog*>(calcProgress);
        if (!clicked && window != nullptr && ModelData.speciesDone >= 2) {
            wxWindow* cancel = window->FindWindow(wxID_CANCEL);
            const wxRect r = cancel->GetScreenRect();
            wxUIActionSimulator sim;
            sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
            sim.MouseClick();
            XSync(static_cast<Display*>(wxGetDisplayInfo().dpy), False);
            clicked = true;
            pollsSinceClick = 1;
        }
        return WxMessageService().PollEscape();
    }
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        if (text == kHaltQuestion) {
            pollsAtQuestion = pollsSinceClick;
            plotsAtQuestion = atFrame != nullptr || specFrame != nullptr;
        }
        return ScopedRecorder::Show(text, caption, buttons);
    }
};

wxFrame* oldplotwindow(const char* title)
{
    auto* frame = new wxFrame(mainFrame, wxID_ANY, title);
    frame->Show();
    return frame;
}

// Presses through the display's input devices, which the whole test display shares: these
// tests run alone (their suite's name says so).
class RealInputCalculateCancel : public MainWindowTest {
protected:
    std::string data;
    RealInputCalculateCancel()
    {
        buildrocksalt();
        data = dir.file("rocksalt.knr");
        AppState.dataFilePath = data;
        AppState.dataFileName = "rocksalt.knr";
        ModelData.isoConfigCount = 1;
        ModelData.dispScale = 1.0;
        showeverywindow();
        windowServices.atomsWindowMaker = programAtomsMaker;
        windowServices.spectraWindowMaker = programSpectraMaker;
        show();
    }
};

TEST_F(RealInputCalculateCancel, ClickedInTheMiddleOfTheRunHaltsItWithoutResults)
{
    // The windows of an earlier calculation: they must not show this run's partial results.
    atFrame = oldplotwindow("old atoms");
    specFrame = oldplotwindow("old spectra");
    pumpevents();
    CancelClicker clicker;
    clicker.AnswerTo(kHaltQuestion, MsgAnswer::Cancel);
    click(kPanelCalculate);
    pumpevents();

    ASSERT_TRUE(clicker.clicked) << clicker.Texts();
    ASSERT_EQ(clicker.log.size(), 1u) << clicker.Texts();
    EXPECT_EQ(clicker.log[0].text, kHaltQuestion);
    // The progress points are spaced in time, not in species, and the press reaches the
    // program's poll through the display after a few of them: the question comes at a poll
    // after the click, wherever in the run that falls (before its end: see the listing below).
    EXPECT_GE(clicker.pollsAtQuestion, 1);
    EXPECT_FALSE(clicker.plotsAtQuestion) << "the old plot windows went when the run began";
    EXPECT_EQ(AppState.resultsPresent, 0);
    EXPECT_EQ(atFrame, nullptr);
    EXPECT_EQ(specFrame, nullptr);
    EXPECT_EQ(calcProgress, nullptr);
    EXPECT_FALSE(calchalted()) << "the halt ended with its run";
    EXPECT_TRUE(mainFrame->IsEnabled());

    const std::string listing = readfile(dir.file("rocksalt.knd"));
    const std::string tail = "\n *** Calculation halted by the user\n\n";
    const size_t at = listing.rfind(tail);
    ASSERT_NE(at, std::string::npos)
        << listing.substr(listing.size() > 400 ? listing.size() - 400 : 0);
    EXPECT_EQ(listing.find('\n', at + tail.size()), std::string::npos)
        << "only the closing stamp follows the halted line";
    EXPECT_EQ(listing.find("List of Frequencies"), std::string::npos) << "stopped before its end";
    ASSERT_TRUE(mainFrame->outputOpen) << "the listing of the halted run is shown";
}

} // namespace
