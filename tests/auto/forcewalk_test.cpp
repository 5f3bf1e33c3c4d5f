// New from the start-up window walks on through the tau, psi and both interaction editors,
// each shown after its question with the start-up window as its parent.
#include "auto/xinteraut.h"
#include "auto/xinterman.h"
#include "auto/xpsi.h"
#include "auto/xtau.h"

#include "mainwin/lifecycle.h"
#include "mainwin/mainframe.h"
#include "mainwin/startupfixture.h"

#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace {

bool accept(wxWindow*)
{
    return true;
}

using ForceWalk = ProgramRun;

TEST_F(ForceWalk, RunsTheTauPsiAndInteractionEditorsOverTheStartUpWindow)
{
    InitFrame* start = Start();
    ASSERT_NE(start, nullptr);
    const DataSetDialogs saved = dataSetDialogs;
    EXPECT_EQ(dataSetDialogs.tau, &runautotau);
    EXPECT_EQ(dataSetDialogs.psi, &runautopsi);
    EXPECT_EQ(dataSetDialogs.interAuto, &runautointeractions);
    EXPECT_EQ(dataSetDialogs.interManual, &runmanualinteractions);
    dataSetDialogs.titleAxes = accept;
    dataSetDialogs.symmetry = accept;
    dataSetDialogs.inputAtoms = accept;
    dataSetDialogs.atomTypes = accept;
    messages.AnswerTo("Do you want to step through the force dialogs?", MsgAnswer::Yes);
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
    std::vector<std::string> shown;
    auto editor = [&](const char* title, int button) {
        return wxExpectModal<Validialog>(
            [&shown, start, title, button](Validialog& dlg, DialogDriver& d) {
                shown.push_back(std::string(dlg.GetTitle().utf8_str()));
                EXPECT_EQ(dlg.GetParent(), start);
                d.Press(button);
            });
    };
    wxTEST_DIALOG(DoNewDataSet(), editor("Tau Angle Specifications", wxID_OK),
                  editor("Psi Angle Specifications", wxID_CANCEL),
                  editor("Automatic Interaction Specifications", wxID_OK),
                  editor("Manual Interaction Specifications", wxID_OK));
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Tau Angle Specifications", "Psi Angle Specifications",
                                        "Automatic Interaction Specifications",
                                        "Manual Interaction Specifications"}));
    EXPECT_EQ(ModelData.autoTauCount, 1);
    EXPECT_EQ(ModelData.autoPsiCount, 0); // cancelled
    EXPECT_EQ(ModelData.autoInteractionCount, 1);
    EXPECT_EQ(ModelData.manInteractionCount, 1);
    messages.CheckAllAnswersTaken();
    dataSetDialogs = saved;
}

TEST_F(ForceWalk, ForcesTauAsksThenOpensOnAFreshRecordThatCancelTakesBack)
{
    InitFrame* start = Start();
    ASSERT_NE(start, nullptr);
    const DataSetDialogs saved = dataSetDialogs;
    dataSetDialogs.titleAxes = accept;
    dataSetDialogs.symmetry = accept;
    dataSetDialogs.inputAtoms = accept;
    dataSetDialogs.atomTypes = accept;
    messages.AnswerTo("Do you want to step through the force dialogs?", MsgAnswer::No);
    DoNewDataSet();
    settle();
    ASSERT_NE(mainFrame, nullptr);
    const char* question = "There are no tau angles present - do you want to add some? ";
    messages.AnswerTo(question, MsgAnswer::No);
    command(mainFrame, wxEVT_MENU, kMenuTau); // No: no dialog
    messages.AnswerTo(question, MsgAnswer::Yes);
    wxTEST_DIALOG(command(mainFrame, wxEVT_MENU, kMenuTau),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetParent(), mainFrame);
                      EXPECT_EQ(d.Control<wxStaticText>(8722)->GetLabel(),
                                "Tau angle force constants - 1 total");
                      EXPECT_EQ(d.Control<wxListBox>(8725)->GetString(0),
                                "  1    1   1.0000       0    0    0    0       1   Y");
                      EXPECT_EQ(d.Control<wxListBox>(8757)->GetString(0), "  1    0   0   0   0");
                      EXPECT_EQ(d.Control<wxStaticBitmap>(8930)->GetBitmap().GetSize(),
                                wxSize(65, 45));
                      d.Press(wxID_CANCEL);
                  }));
    EXPECT_EQ(ModelData.autoTauCount, 0);
    messages.CheckAllAnswersTaken();
    dataSetDialogs = saved;
}

} // namespace
