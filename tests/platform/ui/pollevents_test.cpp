// The press poll on the test display: presses injected through the toolkit's input simulator
// are taken one at a time, never reach a window, and an Escape makes the calculation's abort
// check ask its question.
#include "base/services.h"
#include "platform/ui/pollevents.h"
#include "platform/ui/wxmsgservice.h"
#include "support/recorder.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

namespace {

// What the poll gave.
struct Poll {
    // What PollMouseOrKeyDown returned: whether it took a press.
    bool taken;
    // Starts true; the poll clears it even when it takes nothing.
    bool mouse;
    uint8_t charCode, keyCode;
};

// Put into both codes before each poll, so a poll that takes nothing can be seen to leave them as
// they were.
constexpr uint8_t kUntouched = 0x77;

Poll poll()
{
    Poll p{false, true, kUntouched, kUntouched};
    p.taken = PollMouseOrKeyDown(p.mouse, p.charCode, p.keyCode);
    return p;
}

// A round trip to the display: every press the simulator sent before is queued for us now.
void syncdisplay()
{
    // XSync with False waits until the server has handled every request, without discarding the
    // events already queued.
    XSync(static_cast<Display*>(wxGetDisplayInfo().dpy), False);
}

void dispatchall()
{
    syncdisplay();
    // Several passes, so events that queue further events are handled as well.
    for (int i = 0; i < 20; ++i)
        wxYield();
}

// A frame with one button under the pointer, which counts its clicks.
class RealInputPoll : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "poll", wxPoint(40, 40), wxSize(300, 200));
        button = new wxButton(frame, wxID_ANY, "Target", wxPoint(20, 20), wxSize(120, 50));
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++clicks; });
        frame->Show();
        frame->Raise();
        dispatchall();
        // The button is 120 by 50, so (60, 25) from its corner is its centre in screen
        // coordinates, where the simulated clicks land.
        const wxPoint centre = button->GetScreenRect().GetPosition() + wxPoint(60, 25);
        sim.MouseMove(centre);
        dispatchall();
        button->SetFocus();
        dispatchall();
        // Drains any press the set-up left queued, so each test starts with none pending.
        while (poll().taken) {
        }
    }
    void TearDown() override
    {
        // Handles what is still queued while the frame exists, and again after Destroy, whose
        // deletion is delayed.
        dispatchall();
        frame->Destroy();
        dispatchall();
    }

    wxUIActionSimulator sim;
    wxFrame* frame = nullptr;
    wxButton* button = nullptr;
    int clicks = 0;
};

TEST_F(RealInputPoll, NothingPendingGivesFalseAndLeavesTheCodes)
{
    const Poll p = poll();
    EXPECT_FALSE(p.taken);
    EXPECT_FALSE(p.mouse);
    EXPECT_EQ(p.charCode, kUntouched);
    EXPECT_EQ(p.keyCode, kUntouched);
}

TEST_F(RealInputPoll, EscapeGivesItsKeyCodeAndOnlyThePressIsTaken)
{
    // Char sends a press and then a release.
    sim.Char(WXK_ESCAPE);
    syncdisplay();
    const Poll p = poll();
    EXPECT_TRUE(p.taken);
    EXPECT_FALSE(p.mouse);
    EXPECT_EQ(p.keyCode, kEscapeKeyCode);
    EXPECT_EQ(p.charCode, 0x1B);
    EXPECT_FALSE(poll().taken) << "the release is not a press";
}

TEST_F(RealInputPoll, OtherKeysAreTakenWithAnotherCode)
{
    sim.Char('q');
    syncdisplay();
    const Poll p = poll();
    EXPECT_TRUE(p.taken);
    EXPECT_FALSE(p.mouse);
    EXPECT_NE(p.keyCode, kEscapeKeyCode);
    EXPECT_EQ(p.charCode, 'q');
}

TEST_F(RealInputPoll, AClickReachesTheButtonWhenNobodyPolls)
{
    sim.MouseClick();
    // The control case: without a poll the click is delivered and counted once.
    dispatchall();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RealInputPoll, AClickTakenByThePollNeverReachesTheButton)
{
    sim.MouseClick();
    syncdisplay();
    const Poll p = poll();
    EXPECT_TRUE(p.taken);
    EXPECT_TRUE(p.mouse);
    EXPECT_EQ(p.charCode, 0);
    EXPECT_EQ(p.keyCode, 0);
    // Dispatching after the poll shows the press left the queue instead of only being read.
    dispatchall();
    EXPECT_EQ(clicks, 0);
}

TEST_F(RealInputPoll, EscapeBehindAClickIsTakenByTheSecondPoll)
{
    // Both are queued in this order, so the first poll takes the click, the second the Escape and
    // a third finds nothing.
    sim.MouseClick();
    sim.Char(WXK_ESCAPE);
    syncdisplay();
    const Poll first = poll();
    EXPECT_TRUE(first.taken);
    EXPECT_TRUE(first.mouse);
    const Poll second = poll();
    EXPECT_TRUE(second.taken);
    EXPECT_FALSE(second.mouse);
    EXPECT_EQ(second.keyCode, kEscapeKeyCode);
    EXPECT_FALSE(poll().taken);
    dispatchall();
    EXPECT_EQ(clicks, 0);
}

// The recorder answers the question; the Escape poll is the program's own.
class PollingRecorder : public ScopedRecorder {
public:
    // Only PollEscape is replaced, so the Escape comes from the real queue while the question
    // still goes to the recorder, which answers it.
    bool PollEscape() override { return WxMessageService().PollEscape(); }
};

struct AbortCase {
    const char* name;
    MsgAnswer answer;
    int result;
};

// Each answer with the value checkabort must return for it: 1 for Cancel, 0 for OK.
const AbortCase kAbortCases[] = {
    {"Cancel stops the calculation", MsgAnswer::Cancel, 1},
    {"OK lets it go on", MsgAnswer::Ok, 0},
};

TEST_F(RealInputPoll, EscapeMakesTheCheckpointAsk)
{
    for (const AbortCase& c : kAbortCases) {
        SCOPED_TRACE(c.name);
        PollingRecorder recorder;
        recorder.AnswerTo("Calculation halted", c.answer);
        sim.Char(WXK_ESCAPE);
        syncdisplay();
        EXPECT_EQ(checkabort(), c.result);
        ASSERT_EQ(recorder.log.size(), 1u);
        EXPECT_EQ(recorder.log[0].text, "Calculation halted - OK to continue, CANCEL to abort");
        EXPECT_EQ(recorder.log[0].caption, "");
        EXPECT_EQ(recorder.log[0].buttons, MsgButtons::OkCancel);
        // A second check with no new press asks nothing and returns 0.
        EXPECT_EQ(checkabort(), 0) << "one press, one question";
        // Handles the Escape's release before the next case queues its press.
        dispatchall();
    }
}

TEST_F(RealInputPoll, AClickAtACheckpointIsDroppedWithoutAQuestion)
{
    PollingRecorder recorder;
    sim.MouseClick();
    syncdisplay();
    // A click at a checkpoint is taken and thrown away: no question, no abort and no click on the
    // button.
    EXPECT_EQ(checkabort(), 0);
    EXPECT_TRUE(recorder.log.empty()) << recorder.Texts();
    dispatchall();
    EXPECT_EQ(clicks, 0);
}

} // namespace
