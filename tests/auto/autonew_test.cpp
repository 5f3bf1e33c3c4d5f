// New from the start-up window walks through the automatic bond and angle editors, each run
// with the start-up window as its parent.
#include "auto/xangles.h"
#include "auto/xbonds.h"

#include "auto/newwalk_fixture.h"
#include "dialogs/windowservices.h"

#include <cstdio>
#include <string>

namespace {

bool oneatom(wxWindow*)
{
    // Start-up callback giving the new data set one atom of type 6 labelled C1; it returns false
    // when the atom array cannot grow to one record.
    if (!growrecords(inputAtoms, ModelData.inputAtomCapacity, 1))
        return false;
    InputAtom& a = inputAtoms[0];
    a = InputAtom{};
    a.type = 6;
    std::snprintf(a.label, sizeof a.label, "C1");
    ModelData.inputAtomCount = 1;
    return true;
}

using NewWalk = NewDataSetWalk;

// The data-set slots must point at the two automatic editors; both questions are answered Yes so
// each editor opens over the start-up window, and all five queued No answers must be used by the
// walk. Bond's Cancel stores nothing while Angle's OK keeps its fresh specification.
TEST_F(NewWalk, AsksForBondsAndAnglesAndRunsBothEditorsOverTheStartUpWindow)
{
    ASSERT_NE(StartWithDataSetAccepted(true, oneatom), nullptr);
    EXPECT_EQ(windowServices.dataSets.bonds, &runautobonds);
    EXPECT_EQ(windowServices.dataSets.angles, &runautoangles);
    messages.AnswerTo("There are no bonds present - do you want to add some? ", MsgAnswer::Yes);
    messages.AnswerTo("There are no angles present - do you want to add some? ", MsgAnswer::Yes);
    messages.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
    wxTEST_DIALOG(DoNewDataSet(), editor("Bond Specifications", wxID_CANCEL),
                  editor("Angle Specifications", wxID_OK));
    EXPECT_EQ(shown, (std::vector<std::string>{"Bond Specifications", "Angle Specifications"}));
    EXPECT_EQ(ModelData.autoBondCount, 0); // cancelled
    EXPECT_EQ(ModelData.autoAngleCount, 1);
    messages.CheckAllAnswersTaken();
}

} // namespace
