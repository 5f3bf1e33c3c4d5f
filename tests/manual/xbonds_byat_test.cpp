// The manual bond editor driven as the user would: the first specification made on opening,
// typing into the fields, the questions of Delete, Move carrying pair lists and flags, the
// Badger limits on a store, and the force section unchanged after Cancel or an unedited OK.
#include "dialogs/windowservices.h"
#include "manual/xbonds_byat.h"

#include "app/forcefield.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/commanddialogs.h"
#include "model/forcefield_records.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/listbox.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Control ids of the manual bond editor, which the tests use to find its lists, fields and
// buttons.
constexpr int kByAtomSpecList = 8725, kByAtomGroupList = 8757, kByAtomForce = 8749, kAtom1 = 8753, kAtom2 = 8754;
constexpr int kByAtomNewSpec = 8728, kByAtomDeleteSpec = 8729, kByAtomMoveUp = 8242, kByAtomMoveDown = 8971;
constexpr int kByAtomNewGroup = 8759, kByAtomDeleteGroup = 8760, kBadger = 8931, kByAtomLsq = 8747;

// Writes the force section into a memory stream (POSIX open_memstream) so it can be compared as
// text before and after a run.
std::string forcesection()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    writeforcesection(f);
    std::fclose(f);
    std::string s(text, size);
    std::free(text);
    return s;
}

wxString line(DialogDriver& d, int list, int n)
{
    auto* l = d.Control<wxListBox>(list);
    return l && n < static_cast<int>(l->GetCount()) ? l->GetString(n) : wxString("<none>");
}

class ManualBonds : public testing::Test {
protected:
    ScopedAppState keepState;
    ForceFieldGuard keepForces;
    ScopedRecorder messages;

    ManualBonds()
    {
        AppState.buttonSize = {60, 20};
        AppState.controlHeight = 20;
        AppState.sizerBorder = 2;
    }

    // Two specifications: 1.23456789 on pairs 1-2 and 3-4 (held fixed, hidden), and 2.5 on
    // 5-6 with Badger setting 0, d0 7.2 and the old mode 1.
    void fixture()
    {
        ManBondSpec& a = addrecord(manBonds, ModelData.manBondCount, ModelData.manBondCapacity);
        a.force = 1.23456789;
        a.polar = 0.5;
        a.lsq = 1;
        a.hide = 1;
        // badgerIndex 9 and d0 1.5 belong to the first specification, with badgerMode left at
        // zero.
        a.badgerIndex = 9;
        a.d0 = 1.5;
        setitems(a.pairs, a.count, a.capacity, {{1, 2}, {3, 4}});
        ManBondSpec& b = addrecord(manBonds, ModelData.manBondCount, ModelData.manBondCapacity);
        b.force = 2.5;
        b.polar = 1;
        b.badgerMode = 1;
        b.badgerIndex = 0;
        b.d0 = 7.2;
        setitems(b.pairs, b.count, b.capacity, {{5, 6}});
    }

    bool run(const std::function<void(DialogDriver&)>& script)
    {
        bool ok = false;
        // run returns what runmanualbonds returns: true on OK and false on Cancel.
        wxTEST_DIALOG(ok = runmanualbonds(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Manual Bond Specifications");
                          EXPECT_EQ(dlg.HelpPage(), "manbond.htm");
                          script(d);
                      }));
        return ok;
    }
};

TEST_F(ManualBonds, FillsTheForcesMenuSlot)
{
    // The Forces menu calls the editor through this slot.
    EXPECT_EQ(windowServices.commands.manBonds, &runmanualbonds);
}

TEST_F(ManualBonds, OpeningWithNoneAddsOneThatCancelTakesAway)
{
    EXPECT_FALSE(run([](DialogDriver& d) {
        // Opening with no specifications makes one with force 1.0000, polar 1.0000 and a single
        // 0-0 pair.
        EXPECT_EQ(line(d, kByAtomSpecList, 0), "  1   1.0000  1.0000     1     Y    Y");
        EXPECT_EQ(line(d, kByAtomGroupList, 0), "   1     0     0");
        d.Press(wxID_CANCEL);
    }));
    EXPECT_EQ(ModelData.manBondCount, 0);
}

TEST_F(ManualBonds, TypingUpdatesTheLineAndAnEmptyFieldKeepsTheLastNumber)
{
    EXPECT_TRUE(run([](DialogDriver& d) {
        // The line follows each keystroke: "2." already reads as 2.0000, and an empty field leaves
        // the last number, 2.5000.
        const char* typed[] = {"2", "2.", "2.5"};
        const char* shown[] = {"2.0000", "2.0000", "2.5000"};
        for (int i = 0; i < 3; ++i) {
            d.SetText(kByAtomForce, typed[i]);
            EXPECT_TRUE(line(d, kByAtomSpecList, 0).Contains(shown[i])) << line(d, kByAtomSpecList, 0);
        }
        d.SetText(kByAtomForce, "");
        EXPECT_TRUE(line(d, kByAtomSpecList, 0).Contains("2.5000"));
        d.SetText(kByAtomForce, "3");
        d.SetText(kAtom1, "1"); // a fresh pair holds atom 0, which OK refuses
        d.SetText(kAtom2, "2");
        d.Press(wxID_OK);
    }));
    ASSERT_EQ(ModelData.manBondCount, 1);
    EXPECT_EQ(manBonds[0].force, 3.0);
}

TEST_F(ManualBonds, DeleteQuestionsAndTheLastPair)
{
    fixture();
    // Both confirmation questions are answered OK, so each delete goes ahead.
    messages.AnswerTo("Do you want to delete bond no. 1 ?", MsgAnswer::Ok);
    messages.AnswerTo("Do you want to delete specification no. 1 ?", MsgAnswer::Ok);
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.Press(kByAtomDeleteGroup); // first pair of two: asked, deleted
        EXPECT_EQ(line(d, kByAtomGroupList, 0), "   1     3     4");
        d.Press(kByAtomDeleteGroup); // the only pair left
        // A specification keeps at least one pair, so the delete is refused with an error.
        EXPECT_TRUE(messages.Saw("Can't delete last specification"));
        EXPECT_EQ(messages.log.back().caption, "Error");
        d.Press(kByAtomDeleteSpec);
        // After the first specification is deleted the former second one is renumbered 1.
        EXPECT_TRUE(line(d, kByAtomSpecList, 0).StartsWith("  1   2.5000"));
        d.Press(wxID_OK);
    }));
    ASSERT_EQ(ModelData.manBondCount, 1);
    EXPECT_EQ(manBonds[0].pairs[0].a[0], 5);
}

TEST_F(ManualBonds, DeletingTheOnlySpecificationEmptiesBothListsAndNewStartsAgain)
{
    messages.AnswerTo("delete bond no. 1", MsgAnswer::Ok);
    EXPECT_TRUE(run([&](DialogDriver& d) {
        // The only specification here is the one made on opening; deleting it empties both lists.
        d.Press(kByAtomDeleteSpec);
        EXPECT_EQ(d.Control<wxListBox>(kByAtomSpecList)->GetCount(), 0u);
        EXPECT_EQ(d.Control<wxListBox>(kByAtomGroupList)->GetCount(), 0u);
        d.Press(kByAtomNewGroup); // nothing to add to
        d.Press(kByAtomDeleteGroup);
        // The two presses with nothing selected produce a single beep between them.
        EXPECT_EQ(messages.beeps, 1);
        // Typing with no specification creates none.
        d.SetText(kByAtomForce, "7");
        EXPECT_EQ(ModelData.manBondCount, 0);
        d.Press(kByAtomNewSpec);
        EXPECT_EQ(line(d, kByAtomSpecList, 0), "  1   1.0000  1.0000     1     Y    Y");
        d.SetText(kAtom1, "1");
        d.SetText(kAtom2, "2");
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(ModelData.manBondCount, 1);
}

TEST_F(ManualBonds, MoveCarriesPairsAndFlags)
{
    fixture();
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.Press(kByAtomMoveUp); // first: nothing moves
        EXPECT_TRUE(line(d, kByAtomSpecList, 0).Contains("1.2346"));
        d.Press(kByAtomMoveDown);
        // The moved specification keeps its force, polar value, both flags and its pair list (3-4
        // in row 2).
        EXPECT_EQ(line(d, kByAtomSpecList, 1), "  2   1.2346  0.5000     2     N    N");
        EXPECT_EQ(line(d, kByAtomGroupList, 1), "   2     3     4");
        d.Press(kByAtomMoveDown); // last: nothing moves
        d.Screenshot("manbond");
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(manBonds[1].force, 1.23456789);
    EXPECT_EQ(manBonds[1].count, 2);
    EXPECT_EQ(manBonds[0].pairs[0].a[1], 6);
}

TEST_F(ManualBonds, BadgerLimitsApplyOnAStore)
{
    fixture();
    EXPECT_TRUE(run([](DialogDriver& d) {
        // The second specification's Badger mode stays 1 in the data until OK stores it.
        d.Select(kByAtomSpecList, 1);
        EXPECT_EQ(manBonds[1].badgerMode, 1); // shown on, kept until stored
        d.SetCheck(kByAtomLsq, false);
        d.Press(wxID_OK);
    }));
    // On OK the stored Badger values become index 1, d0 5.0 and mode 3, and lsq reads 1 although
    // its box was cleared.
    EXPECT_EQ(manBonds[1].badgerIndex, 1);
    EXPECT_EQ(manBonds[1].d0, 5.0);
    EXPECT_EQ(manBonds[1].badgerMode, 3);
    EXPECT_EQ(manBonds[1].lsq, 1);
}

TEST_F(ManualBonds, ForceSectionUnchangedAfterCancelOrUneditedOk)
{
    fixture();
    const std::string before = forcesection();
    messages.AnswerTo("delete bond no. 1", MsgAnswer::Ok);
    // Edits go into the data set while the dialog is open, and Cancel restores the state from
    // before the run.
    EXPECT_FALSE(run([&](DialogDriver& d) {
        d.Press(kByAtomNewSpec);
        d.SetText(kByAtomForce, "9");
        d.Press(kByAtomNewGroup);
        d.SetText(kAtom1, "17");
        d.Press(kByAtomMoveUp);
        d.Select(kByAtomSpecList, 0);
        d.Press(kByAtomDeleteSpec); // the 1.23456789 one
        d.Select(kByAtomSpecList, 1);
        d.SetCheck(kBadger, false);
        EXPECT_NE(forcesection(), before); // the edits are in the data set
        EXPECT_EQ(ModelData.manBondCount, 2);
        d.Press(wxID_CANCEL);
    }));
    EXPECT_EQ(forcesection(), before);
    // Changing the selection alone and pressing OK rewrites nothing, so the section stays
    // identical.
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.Select(kByAtomSpecList, 1);
        d.Select(kByAtomSpecList, 0);
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(forcesection(), before);
    EXPECT_EQ(manBonds[0].force, 1.23456789);
}

} // namespace

namespace {

TEST_F(ManualBonds, AGroupAddedBeforeRunSurvivesCancelAndTheFirstIsSelected)
{
    fixture();
    XBonds_byat dialog;
    // AddSpec works before Run, with no window yet, and selects the new specification, index 2.
    ASSERT_TRUE(dialog.AddSpec()); // no window yet
    EXPECT_EQ(dialog.SelectedSpec(), 2);
    manBonds[2].pairs[0] = AtomTuple2{{7, 8}};
    bool ok = true;
    wxTEST_DIALOG(ok = dialog.Run(nullptr),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      EXPECT_EQ(d.Selection(kByAtomSpecList), 0);
                      EXPECT_EQ(d.Text(kAtom1), "1");
                      d.Press(kByAtomNewSpec);
                      d.Press(wxID_CANCEL);
                  }));
    EXPECT_FALSE(ok);
    ASSERT_EQ(ModelData.manBondCount, 3);
    EXPECT_EQ(manBonds[2].pairs[0].a[0], 7);
    EXPECT_EQ(manBonds[2].pairs[0].a[1], 8);
}

} // namespace
