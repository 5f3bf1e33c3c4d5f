// The progress window: its layout and first lines, the once-only report of Cancel, the close
// box acting as Cancel, and the lines refreshed at a progress point.
#include "manual/ccalcprog.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/screenshot.h"
#include "support/ui/waitfor.h"

#include <wx/stattext.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for the progress window: saved copies ModelData before the constructor body runs, the
// window is built hidden with no parent, and teardown destroys it, runs the pending events, then
// restores ModelData.
class ProgressWindowTest : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    // Member initialisers run before the constructor body, so this copy is taken before
    // progressLine3 is overwritten below.
    std::unique_ptr<ModelDataBlock> saved = std::make_unique<ModelDataBlock>(ModelData);
    Ccalcprog* window = nullptr;

    ProgressWindowTest()
    {
        AppState.wideButtonSize = {-1, 20};
        AppState.sizerBorder = 2;
        std::strcpy(ModelData.progressLine3, "left over");
        window = new Ccalcprog(nullptr);
    }
    ~ProgressWindowTest() override
    {
        // wx deletes a destroyed top-level window later, when pending events run, so settleevents
        // comes before ModelData is put back.
        window->Destroy();
        settleevents();
        ModelData = *saved;
    }
    wxString label(int id) const
    {
        auto* text = wxDynamicCast(window->FindWindow(id), wxStaticText);
        // A missing or non-text control yields a readable value that fails the comparison instead
        // of a null dereference.
        return text ? text->GetLabel() : wxString("<missing>");
    }
    void pressCancel()
    {
        // The button event goes straight to the Cancel button's handler, so the window need not be
        // shown and no event loop is needed.
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(window->FindWindow(wxID_CANCEL));
        window->FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(click);
    }
};

TEST_F(ProgressWindowTest, StartsWithTheHeadingTwoEmptyLinesAndSettingUp)
{
    EXPECT_FALSE(window->IsShown()) << "built hidden";
    EXPECT_EQ(window->GetTitle(), "Progress Window");
    EXPECT_EQ(label(kProgressHeading), "Progress of Calculation");
    EXPECT_EQ(label(kProgressLine1), "");
    EXPECT_EQ(label(kProgressLine2), "");
    EXPECT_EQ(label(kProgressLine3), "Now setting up calculation");
    EXPECT_STREQ(ModelData.progressLine3, "Now setting up calculation");
    auto* cancel = wxDynamicCast(window->FindWindow(wxID_CANCEL), wxButton);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
    EXPECT_EQ(window->FindWindow(kProgressLine1)->GetSize().GetWidth(), 300);
    EXPECT_TRUE(window->GetWindowStyleFlag() & wxRESIZE_BORDER);
}

TEST_F(ProgressWindowTest, TwoCancelsBetweenPointsGiveOneFalseAndThenTheLinesRefresh)
{
    window->Show();
    // Two presses before a poll are reported as one: the first UpdateProgress returns false
    // without refreshing the lines, the second returns true and refreshes them.
    pressCancel();
    pressCancel();
    std::strcpy(ModelData.progressLine2, "Doing species 1 of 2");
    EXPECT_FALSE(window->UpdateProgress());
    EXPECT_EQ(label(kProgressLine2), "") << "the false poll refreshes nothing";
    EXPECT_TRUE(window->UpdateProgress());
    EXPECT_EQ(label(kProgressLine2), "Doing species 1 of 2");
    EXPECT_TRUE(window->IsShown()) << "Cancel leaves the window open";
}

TEST_F(ProgressWindowTest, CloseBoxActsAsCancelAndTheWindowStays)
{
    window->Show();
    settleevents();
    // Close(false) sends a close request the window may veto; it stays shown and reports Cancel
    // once.
    window->Close(false);
    settleevents();
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->UpdateProgress());
    EXPECT_TRUE(window->UpdateProgress());
}

TEST_F(ProgressWindowTest, ProgressPointShowsTheLinesAfterItsYield)
{
    window->Show();
    // progresspoint reaches the window only through calcProgress, which is cleared again before
    // teardown destroys the window.
    calcProgress = window;
    EXPECT_TRUE(progresspoint("Least squares cycle 1", "Refining FCON 3", "Now doing errors"));
    calcProgress = nullptr;
    EXPECT_EQ(label(kProgressLine1), "Least squares cycle 1");
    EXPECT_EQ(label(kProgressLine2), "Refining FCON 3");
    EXPECT_EQ(label(kProgressLine3), "Now doing errors");
    if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR"))
        savewindowscreenshot(window, std::string(dir) + "/progress_window_lines.png");
}

// The window shows every control whole: the Cancel button at the theme's height, and the
// longest lines the calculation writes (four-digit counts) within the 300-pixel line.
TEST_F(ProgressWindowTest, FitsItsControlsAndTheLongestLines)
{
    window->Show();
    calcProgress = window;
    const struct {
        CalcStep step;
        int64_t done, total;
    } points[] = {
        {CalcStep::Location, 1023, 1024},    {CalcStep::SymmetryCoords, 1535, 1536},
        {CalcStep::ForceBlocks, 4598, 4599}, {CalcStep::Modes, 1532, 1533},
        {CalcStep::Listing, 1532, 1533},     {CalcStep::Solve, 1234, 4797},
    };
    std::strcpy(ModelData.speciesName, " Eu");
    std::vector<std::string> shown;
    for (const auto& p : points) {
        wxMilliSleep(120); // past the refresh interval: the point refreshes the lines
        EXPECT_FALSE(calcpoint(p.step, p.done, p.total));
        shown.push_back(std::string(label(kProgressLine3).utf8_str()));
    }
    progresspoint(nullptr, "Doing species 10 of 10", "Solving species Eu: 1533 coordinates");
    shown.push_back(std::string(label(kProgressLine3).utf8_str()));
    calcProgress = nullptr;
    // Pending layout runs before the lines and children are measured.
    pumpevents();

    auto* line = window->FindWindow(kProgressLine3);
    for (const std::string& text : shown) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        EXPECT_LE(line->GetTextExtent(wxString::FromUTF8(text)).x, line->GetSize().x);
    }
    EXPECT_EQ(shown[1], "Symmetry coordinates of Eu: 1535 of 1536");
    const wxRect client(window->GetClientSize());
    for (wxWindow* child : window->GetChildren()) {
        SCOPED_TRACE(std::string(child->GetLabel().utf8_str()));
        // Every child lies whole within the client area and is at least as tall as its best size,
        // so neither the Cancel button nor a line is cut off.
        EXPECT_TRUE(client.Contains(child->GetRect()))
            << "at " << child->GetRect().x << "," << child->GetRect().y << " size "
            << child->GetSize().x << "x" << child->GetSize().y << " in " << client.width << "x"
            << client.height;
        EXPECT_GE(child->GetSize().y, child->GetBestSize().y);
    }
    if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR"))
        savewindowscreenshot(window, std::string(dir) + "/progress_window_step.png");
}

TEST_F(ProgressWindowTest, EscapeAsksAtTheNextCheckpointInsteadOfCancelling)
{
    window->Show();
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    // Sent as a char hook, the way a pressed key reaches the window.
    window->GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(window->UpdateProgress()) << "Escape is not the Cancel button";
    messages.AnswerTo("Calculation halted - OK to continue, CANCEL to abort", MsgAnswer::Cancel);
    // The pending Escape is asked about at the next checkpoint; Cancel to the question gives 1,
    // and a second checkpoint gives 0 because the Escape was used up.
    EXPECT_EQ(checkabort(), 1);
    EXPECT_EQ(checkabort(), 0) << "one Escape, one question";
    // An Escape left over when the window goes does not reach the next calculation.
    window->GetEventHandler()->ProcessEvent(escape);
    // The new window replaces the old one, so the fixture destroys it, and checkabort on it sees
    // no Escape from the window before.
    window->Destroy();
    window = new Ccalcprog(nullptr);
    EXPECT_EQ(checkabort(), 0);
    EXPECT_EQ(messages.log.size(), 1u) << messages.Texts();
}

} // namespace
