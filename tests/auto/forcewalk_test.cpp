// New from the start-up window walks on through the tau, psi and both interaction editors,
// each shown after its question with the start-up window as its parent.
#include "auto/xinteraut.h"
#include "auto/xinterman.h"
#include "auto/xpsi.h"
#include "auto/xtau.h"

#include "dialogs/windowservices.h"
#include "mainwin/mainframe.h"
#include "auto/newwalk_fixture.h"

#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace {

using ForceWalk = NewDataSetWalk;

// New is walked with the step-through question answered Yes, so every force editor New opens must
// sit over the start-up window rather than the main frame.
TEST_F(ForceWalk, RunsTheTauPsiAndInteractionEditorsOverTheStartUpWindow)
{
    ASSERT_NE(StartWithDataSetAccepted(true), nullptr);
    EXPECT_EQ(windowServices.dataSets.tau, &runautotau);
    EXPECT_EQ(windowServices.dataSets.psi, &runautopsi);
    EXPECT_EQ(windowServices.dataSets.interAuto, &runautointeractions);
    EXPECT_EQ(windowServices.dataSets.interManual, &runmanualinteractions);
    // Each question is answered before New asks it: bonds, angles and Urey-Bradley are refused, so
    // only the four editors under test open, in the order the wxTEST_DIALOG list below expects.
    messages.AnswerTo("There are no bonds present - do you want to add some? ", MsgAnswer::No);
    messages.AnswerTo("There are no angles present - do you want to add some? ", MsgAnswer::No);
    messages.AnswerTo("There are no Tau angles present - do you want to add some? ",
                      MsgAnswer::Yes);
    messages.AnswerTo("There are no Psi angles present - do you want to add some? ",
                      MsgAnswer::Yes);
    messages.AnswerTo("There are no Urey-Bradley forces present - do you want to add some? ",
                      MsgAnswer::No);
    messages.AnswerTo("There are no automatic interactions present - do you want to add some? ",
                      MsgAnswer::Yes);
    messages.AnswerTo("There are no manual interactions present - do you want to add some? ",
                      MsgAnswer::Yes);
    // The expectations are matched in order against the modal dialogs DoNewDataSet shows; Psi is
    // cancelled and the other three accepted.
    wxTEST_DIALOG(DoNewDataSet(), editor("Tau Angle Specifications", wxID_OK),
                  editor("Psi Angle Specifications", wxID_CANCEL),
                  editor("Automatic Interaction Specifications", wxID_OK),
                  editor("Manual Interaction Specifications", wxID_OK, [](DialogDriver& d) {
                      d.SetText(8940, "1"); // a fresh pair holds coordinates 0, which OK refuses
                      d.SetText(8941, "2");
                  }));
    // editor() appends each title as its dialog is met, so this checks both which editors opened
    // and their order.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Tau Angle Specifications", "Psi Angle Specifications",
                                        "Automatic Interaction Specifications",
                                        "Manual Interaction Specifications"}));
    // OK keeps the record each editor opened on and Cancel takes it back, which gives 1, 0, 1, 1.
    EXPECT_EQ(ModelData.autoTauCount, 1);
    EXPECT_EQ(ModelData.autoPsiCount, 0); // cancelled
    EXPECT_EQ(ModelData.autoInteractionCount, 1);
    EXPECT_EQ(ModelData.manInteractionCount, 1);
    // Fails if any prepared answer was never asked for, such as a question New skipped.
    messages.CheckAllAnswersTaken();
}

// With step-through refused, New opens no force editor; the tau editor is then reached from the
// main frame's menu instead.
TEST_F(ForceWalk, ForcesTauAsksThenOpensOnAFreshRecordThatCancelTakesBack)
{
    ASSERT_NE(StartWithDataSetAccepted(false), nullptr);
    DoNewDataSet();
    settle();
    ASSERT_NE(mainFrame, nullptr);
    // The menu's question spells "tau" in lower case, unlike New's, so it needs its own prepared
    // answer.
    const char* question = "There are no tau angles present - do you want to add some? ";
    messages.AnswerTo(question, MsgAnswer::No);
    command(mainFrame, wxEVT_MENU, kMenuTau); // No: no dialog
    messages.AnswerTo(question, MsgAnswer::Yes);
    wxTEST_DIALOG(command(mainFrame, wxEVT_MENU, kMenuTau),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      // From the menu the parent is the main frame, not the start-up window New
                      // uses.
                      EXPECT_EQ(dlg.GetParent(), mainFrame);
                      // The count already reads 1 because the fresh record is added as the editor
                      // opens.
                      EXPECT_EQ(d.Control<wxStaticText>(8722)->GetLabel(),
                                "Tau angle force constants - 1 total");
                      EXPECT_EQ(d.Control<wxListBox>(8725)->GetString(0),
                                "  1    1   1.0000       0    0    0    0       1   Y");
                      EXPECT_EQ(d.Control<wxListBox>(8757)->GetString(0), "  1    0   0   0   0");
                      // The tau picture is 65 by 45, as the diagram tests give for picture 1.
                      EXPECT_EQ(d.Control<wxStaticBitmap>(8930)->GetBitmap().GetSize(),
                                wxSize(65, 45));
                      d.Press(wxID_CANCEL);
                  }));
    // Cancel removes the fresh record, so the count returns to 0.
    EXPECT_EQ(ModelData.autoTauCount, 0);
    messages.CheckAllAnswersTaken();
}

} // namespace
