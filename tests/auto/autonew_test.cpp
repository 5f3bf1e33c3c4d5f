// New from the start-up window walks through the automatic bond and angle editors, each run
// with the start-up window as its parent.
#include "auto/xangles.h"
#include "auto/xbonds.h"

#include "mainwin/lifecycle.h"
#include "mainwin/startupfixture.h"

#include <string>

namespace {

bool accept(wxWindow*)
{
    return true;
}

bool oneatom(wxWindow*)
{
    if (!growrecords(inputAtoms, ModelData.inputAtomCapacity, 1))
        return false;
    InputAtom& a = inputAtoms[0];
    a = InputAtom{};
    a.type = 6;
    std::snprintf(a.label, sizeof a.label, "C1");
    ModelData.inputAtomCount = 1;
    return true;
}

using NewWalk = ProgramRun;

TEST_F(NewWalk, AsksForBondsAndAnglesAndRunsBothEditorsOverTheStartUpWindow)
{
    InitFrame* start = Start();
    ASSERT_NE(start, nullptr);
    const DataSetDialogs saved = dataSetDialogs;
    EXPECT_EQ(dataSetDialogs.bonds, &runautobonds);
    EXPECT_EQ(dataSetDialogs.angles, &runautoangles);
    dataSetDialogs.titleAxes = accept;
    dataSetDialogs.symmetry = accept;
    dataSetDialogs.inputAtoms = oneatom;
    dataSetDialogs.atomTypes = accept;
    messages.AnswerTo("Do you want to step through the force dialogs?", MsgAnswer::Yes);
    messages.AnswerTo("There are no bonds present - do you want to add some? ", MsgAnswer::Yes);
    messages.AnswerTo("There are no angles present - do you want to add some? ", MsgAnswer::Yes);
    messages.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
    std::vector<std::string> shown;
    auto editor = [&](const char* title, int button) {
        return wxExpectModal<Validialog>(
            [&shown, start, title, button](Validialog& dlg, DialogDriver& d) {
                shown.push_back(std::string(dlg.GetTitle().utf8_str()));
                EXPECT_EQ(dlg.GetTitle(), title);
                EXPECT_EQ(dlg.GetParent(), start);
                d.Press(button);
            });
    };
    wxTEST_DIALOG(DoNewDataSet(), editor("Bond Specifications", wxID_CANCEL),
                  editor("Angle Specifications", wxID_OK));
    EXPECT_EQ(shown, (std::vector<std::string>{"Bond Specifications", "Angle Specifications"}));
    EXPECT_EQ(ModelData.autoBondCount, 0); // cancelled
    EXPECT_EQ(ModelData.autoAngleCount, 1);
    messages.CheckAllAnswersTaken();
    dataSetDialogs = saved;
}

} // namespace
