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

namespace {

class ProgressWindowTest : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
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
        window->Destroy();
        settleevents();
        ModelData = *saved;
    }
    wxString label(int id) const
    {
        auto* text = wxDynamicCast(window->FindWindow(id), wxStaticText);
        return text ? text->GetLabel() : wxString("<missing>");
    }
    void pressCancel()
    {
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
    window->Close(false);
    settleevents();
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->UpdateProgress());
    EXPECT_TRUE(window->UpdateProgress());
}

TEST_F(ProgressWindowTest, ProgressPointShowsTheLinesAfterItsYield)
{
    window->Show();
    calcProgress = window;
    EXPECT_TRUE(progresspoint("Least squares cycle 1", "Refining FCON 3", "Now doing errors"));
    calcProgress = nullptr;
    EXPECT_EQ(label(kProgressLine1), "Least squares cycle 1");
    EXPECT_EQ(label(kProgressLine2), "Refining FCON 3");
    EXPECT_EQ(label(kProgressLine3), "Now doing errors");
    if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR"))
        savewindowscreenshot(window, std::string(dir) + "/progress_window_lines.png");
}

TEST_F(ProgressWindowTest, EscapeAsksAtTheNextCheckpointInsteadOfCancelling)
{
    window->Show();
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    window->GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(window->UpdateProgress()) << "Escape is not the Cancel button";
    messages.AnswerTo("Calculation halted - OK to continue, CANCEL to abort", MsgAnswer::Cancel);
    EXPECT_EQ(checkabort(), 1);
    EXPECT_EQ(checkabort(), 0) << "one Escape, one question";
    // An Escape left over when the window goes does not reach the next calculation.
    window->GetEventHandler()->ProcessEvent(escape);
    window->Destroy();
    window = new Ccalcprog(nullptr);
    EXPECT_EQ(checkabort(), 0);
    EXPECT_EQ(messages.log.size(), 1u) << messages.Texts();
}

} // namespace
