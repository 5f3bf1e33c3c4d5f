// The four manual specification editors driven as the user would: the first specification made
// on opening, force-constant numbers from the counts, the questions of Delete, the angle
// kinds and units, the psi One Only flag, the pictures, and the force section unchanged after
// Cancel or an unedited OK.
#include "dialogs/windowservices.h"
#include "manual/xangles_byat.h"
#include "manual/xbonds_byat.h"
#include "manual/xpsi_byat.h"
#include "manual/xtau_byat.h"

#include "mainwin/commanddialogs.h"
#include "manual/editor_testbase.h"
#include "support/ui/fieldwidth.h"

#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/statbmp.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Window ids of the controls the four editors share, used to find, fill and press them through the
// driver; each editor's own atom-field ids sit in its row of kEditors instead.
constexpr int kTitle = 8722, kSpecList = 8725, kGroupList = 8757, kForce = 8749, kLsq = 8747;
constexpr int kNewSpec = 8728, kDeleteSpec = 8729, kMoveUp = 8242, kMoveDown = 8971;
constexpr int kNewGroup = 8759, kDeleteGroup = 8760, kFcon = 8755, kKind = 8921;
constexpr int kUnits = 8883, kPicture = 8930;

// One editor: its slot, title, help page, count, first item field, delete noun and the lines
// of a fresh specification.
struct Editor {
    // Label for SCOPED_TRACE, so a failure names the editor it came from.
    const char* name;
    DialogRunner run;
    // Member of CommandDialogs that should hold `run` once the program is set up; the first test
    // compares the two.
    DialogRunner CommandDialogs::*slot;
    const char* title;
    const char* help;
    // Points at the ModelData count of this editor's specifications, read after a run to see what
    // OK or Cancel kept.
    int32_t* count;
    // Id of the first atom field, typed into by the Delete and force-section tests; bonds, tau and
    // psi share one id, angles have their own.
    int firstAtom;
    // Whether the force-section test presses Move Up; it is false for tau and psi.
    bool moves;
    const char* noun;
    // Expected spec-list line and group-list line right after a fresh specification is made, with
    // atom 0 in every place of the group.
    const char* freshLine;
    const char* freshItem;
    // Atom fields in screen order: two for a bond, three for an angle, four for tau and psi.
    std::vector<int> atomFields;
};

// Order matters: the tests index this table directly, with 0 for bonds, 1 for angles, 2 for tau
// and 3 for psi.
const Editor kEditors[] = {
    {"bonds", runmanualbonds, &CommandDialogs::manBonds, "Manual Bond Specifications",
     "manbond.htm", &ModelData.manBondCount, 8753, true, "bond",
     "  1   1.0000  1.0000     1     Y    Y", "   1     0     0", {8753, 8754}},
    {"angles", runmanualangles, &CommandDialogs::manAngles, "Manual Angle Specifications",
     "manangle.htm", &ModelData.manAngleCount, 8917, true, "angle",
     "  1    1   1.0000  in plane     1    Y", "   1     0     0    0", {8917, 8918, 8919}},
    {"tau", runmanualtau, &CommandDialogs::manTau, "Manual Tau (Dihedral) Angle Specifications",
     "mantau.htm", &ModelData.manTauCount, 8753, false, "tau angle", "  1    1   1.0000    1   Y",
     "  1    0   0   0   0", {8753, 8754, 8928, 8929}},
    {"psi", runmanualpsi, &CommandDialogs::manPsi, "Manual Psi Angle Specifications", "manpsi.htm",
     &ModelData.manPsiCount, 8753, false, "psi angle", "  1    1   1.0000      N     1    Y",
     "  1    0   0   0   0", {8753, 8754, 8928, 8929}},
};

// Types the atoms 1, 2, 3 (and 4) into the selected group. A fresh group holds atom 0, which
// is no atom: OK refuses it.
void typeatoms(DialogDriver& d, const Editor& e)
{
    // Pre-incremented, so the fields get 1, 2, 3 (and 4) in order, all different; a bond from an
    // atom to itself is refused by OK.
    int atom = 0;
    for (int id : e.atomFields)
        d.SetText(id, std::to_string(++atom));
}

class ManualEditors : public EditorTest<Editor> {
protected:
    // Empty records that only count, for the force-constant numbers.
    template <class T>
    void add(T*& array, int32_t& count, int32_t& capacity, int n)
    {
        // Appends n records with addrecord and leaves them empty; n of zero or less adds nothing.
        for (int i = 0; i < n; ++i)
            addrecord(array, count, capacity);
    }
};

// Opening on an empty force field makes one specification; Cancel must take it out again, leaving
// the count at 0.
TEST_F(ManualEditors, EachFillsItsForcesSlotAndOpensOnAFreshSpecificationThatCancelRemoves)
{
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        // The runner must already be installed in its CommandDialogs slot before any test opens a
        // dialog.
        EXPECT_EQ(windowServices.commands.*e.slot, e.run);
        EXPECT_FALSE(run(e, [&](DialogDriver& d) {
            EXPECT_EQ(listline(d, kSpecList, 0), e.freshLine);
            EXPECT_EQ(listline(d, kGroupList, 0), e.freshItem);
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(*e.count, 0);
    }
}

TEST_F(ManualEditors, DeleteAsksWithTheKindAndKeepsTheLastItem)
{
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        // A guard inside the loop, so each editor starts on an empty force field and not on what
        // the editor before it left.
        ForceFieldGuard fresh; // each editor on an empty force field
        const std::string question = std::string("Do you want to delete ") + e.noun + " no. 1 ?";
        messages.AnswerTo(question, MsgAnswer::Ok);
        // Deleting a second group item asks this question, so it is answered before the dialog
        // opens.
        messages.AnswerTo("Do you want to delete specification no. 2 ?", MsgAnswer::Ok);
        EXPECT_TRUE(run(e, [&](DialogDriver& d) {
            d.SetText(e.firstAtom, "7");
            d.Press(kNewGroup);
            d.SetText(e.firstAtom, "8");
            d.Press(kDeleteGroup); // the second item, asked
            EXPECT_EQ(listline(d, kGroupList, 1), "<none>");
            // With one item left, Delete only shows an "Error" message and leaves the item, so the
            // field still shows 7.
            d.Press(kDeleteGroup); // the only item left
            EXPECT_TRUE(messages.Saw("Can't delete last specification"));
            EXPECT_EQ(messages.log.back().caption, "Error");
            EXPECT_EQ(d.Text(e.firstAtom), "7");
            d.Press(kDeleteSpec);
            EXPECT_EQ(listline(d, kSpecList, 0), "<none>");
            // With no specification left, Delete only beeps.
            d.Press(kDeleteSpec); // nothing left: a beep
            EXPECT_EQ(messages.beeps, 1);
            d.Press(kNewSpec);
            EXPECT_EQ(listline(d, kSpecList, 0), e.freshLine);
            // A fresh group holds atom 0, which OK refuses, so real atoms are typed before OK.
            typeatoms(d, e);
            d.Press(wxID_OK);
        }));
        EXPECT_EQ(*e.count, 1);
        // The log and beep count are reset so the next editor's checks of beeps == 1 and
        // log.back() see only its own run.
        messages.log.clear();
        messages.beeps = 0;
    }
}

// A new specification's force-constant number is one more than the records counted before its
// kind.
TEST_F(ManualEditors, FconFollowsTheCountsOfTheKindsBefore)
{
    ModelDataBlock& m = ModelData;
    struct Case {
        const char* name;
        const Editor& editor;
        std::function<void()> counts;
        const char* fcon;
    } cases[] = {
        {"3 automatic bonds, 2 manual bonds, 4 automatic angles", kEditors[1],
         [&] {
             // For angles: 3 automatic bonds + 2 manual bonds + 4 automatic angles = 9 records
             // before, so the fresh angle shows 10.
             add(autoBonds, m.autoBondCount, m.autoBondCapacity, 3);
             add(manBonds, m.manBondCount, m.manBondCapacity, 2);
             add(autoAngles, m.autoAngleCount, m.autoAngleCapacity, 4);
         },
         " 10"},
        {"the same after one manual bond was deleted in its editor", kEditors[1],
         [&] {
             add(autoBonds, m.autoBondCount, m.autoBondCapacity, 3);
             add(manBonds, m.manBondCount, m.manBondCapacity, 2);
             add(autoAngles, m.autoAngleCount, m.autoAngleCapacity, 4);
             // The bond editor deletes one manual bond, leaving 3 + 1 + 4 = 8 records before the
             // angles, so the angle shows 9.
             messages.AnswerTo("Do you want to delete bond no. 1 ?", MsgAnswer::Ok);
             run(kEditors[0], [](DialogDriver& d) {
                 d.Press(kDeleteSpec);
                 d.Press(wxID_OK);
             });
         },
         "  9"},
        {"tau after 2, 1, 3, 0 and 1", kEditors[2],
         [&] {
             // For tau: 2 + 1 + 3 + 0 manual angles + 1 automatic tau = 7, so the fresh tau shows
             // 8.
             add(autoBonds, m.autoBondCount, m.autoBondCapacity, 2);
             add(manBonds, m.manBondCount, m.manBondCapacity, 1);
             add(autoAngles, m.autoAngleCount, m.autoAngleCapacity, 3);
             add(autoTaus, m.autoTauCount, m.autoTauCapacity, 1);
         },
         "  8"},
        {"psi after 2, 1, 3, 1, 0, 2 and 1", kEditors[3],
         [&] {
             // For psi: 2 + 1 + 3 + 1 + 0 automatic taus + 2 manual taus + 1 automatic psi = 10,
             // so the fresh psi shows 11.
             add(autoBonds, m.autoBondCount, m.autoBondCapacity, 2);
             add(manBonds, m.manBondCount, m.manBondCapacity, 1);
             add(autoAngles, m.autoAngleCount, m.autoAngleCapacity, 3);
             add(manAngles, m.manAngleCount, m.manAngleCapacity, 1);
             add(manTaus, m.manTauCount, m.manTauCapacity, 2);
             add(autoPsis, m.autoPsiCount, m.autoPsiCapacity, 1);
         },
         " 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForceFieldGuard fresh;
        c.counts();
        run(c.editor, [&](DialogDriver& d) {
            // In the angle, tau and psi lists, characters 5 to 7 hold the force-constant number
            // right-aligned; for example, "  1    1   1.0000" gives "  1".
            EXPECT_EQ(listline(d, kSpecList, 0).Mid(5, 3), c.fcon);
            EXPECT_EQ(d.Control<wxStaticText>(kFcon)->GetLabel(), c.fcon);
            d.Press(wxID_CANCEL);
        });
    }
}

TEST_F(ManualEditors, ForceSectionUnchangedAfterCancelOrUneditedOk)
{
    loadeverykind();
    // The written section is captured before any editor runs; every check below compares against
    // this one text.
    const std::string before = writtensection();
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        messages.AnswerTo(std::string("Do you want to delete ") + e.noun + " no. 1 ?",
                          MsgAnswer::Ok);
        EXPECT_FALSE(run(e, [&](DialogDriver& d) {
            d.SetText(kForce, "9");
            d.Press(kNewSpec);
            d.SetText(kForce, "8.5");
            d.Press(kNewGroup);
            d.SetText(e.firstAtom, "17");
            d.SetCheck(kLsq, false);
            if (e.moves)
                d.Press(kMoveUp);
            // The first specification is selected so that Delete asks about "no. 1", the question
            // answered above.
            d.Select(kSpecList, 0);
            d.Press(kDeleteSpec);
            EXPECT_NE(writtensection(), before); // the edits are in the data set
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(writtensection(), before);
        // An OK with nothing typed must not rewrite values from the displayed text; the nine-digit
        // bond force and the psi One Only flag would show the change.
        EXPECT_TRUE(run(e, [&](DialogDriver& d) {
            d.Select(kSpecList, 0);
            d.Press(wxID_OK);
        }));
        EXPECT_EQ(writtensection(), before);
    }
    EXPECT_EQ(manBonds[0].force, 1.23456789);
    EXPECT_EQ(manPsis[0].oneOnly, 1);
}

TEST_F(ManualEditors, AngleKindsShowInTheListAndTheChoice)
{
    ModelDataBlock& m = ModelData;
    // Kind 7 has no name of its own; the rows below expect it shown as "both", like kind 2.
    const int32_t kinds[] = {0, 1, 2, 7};
    for (int32_t kind : kinds) {
        ManAngleSpec& s = addrecord(manAngles, m.manAngleCount, m.manAngleCapacity);
        s.kind = kind;
        setitems(s.triples, s.count, s.capacity, {{1, 2, 3}});
    }
    struct Row {
        const char* word;
        const char* item;
    } rows[] = {{"in plane", "In plane"},
                {"perpend.", "Perpen."},
                {"both", "Both"},
                {"both", "Both"}};
    EXPECT_TRUE(run(kEditors[1], [&](DialogDriver& d) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            d.Select(kSpecList, i);
            // The kind word fills columns 19 to 26, for example "in plane" in a fresh angle line;
            // trailing blanks are stripped so shorter words compare.
            EXPECT_EQ(listline(d, kSpecList, i).Mid(19, 8).Strip(wxString::trailing), rows[i].word);
            EXPECT_EQ(d.Control<wxChoice>(kKind)->GetStringSelection(), rows[i].item);
        }
        // Picking from the choice writes the kind to the selected record at once, before OK.
        d.Select(kKind, 1); // the unknown kind, picked: stored
        EXPECT_EQ(manAngles[3].kind, 1);
        d.Press(wxID_OK);
    }));
    // Records that were not picked keep their kind.
    EXPECT_EQ(manAngles[2].kind, 2);
}

TEST_F(ManualEditors, UnitsAreKeptOnCancelAndStoredOnOk)
{
    ModelData.angleForceUnits = 0;
    const Editor& angles = kEditors[1];
    EXPECT_FALSE(run(angles, [](DialogDriver& d) {
        // Cancel must drop a unit picked in the dialog, so the stored units stay 0.
        d.Select(kUnits, 1);
        d.Press(wxID_CANCEL);
    }));
    EXPECT_EQ(ModelData.angleForceUnits, 0);
    EXPECT_TRUE(run(angles, [&](DialogDriver& d) {
        EXPECT_EQ(d.Control<wxRadioBox>(kUnits)->GetString(1), "md/A");
        d.Select(kUnits, 1);
        // This run opens on a fresh specification with atom 0, so atoms are typed for OK to accept
        // it.
        typeatoms(d, angles);
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(ModelData.angleForceUnits, 1);
}

TEST_F(ManualEditors, PsiEditsKeepOneOnlyAndNewOnesStartWithout)
{
    ModelDataBlock& m = ModelData;
    ManPsiSpec& s = addrecord(manPsis, m.manPsiCount, m.manPsiCapacity);
    s.force = 0.5;
    s.lsq = 1;
    s.oneOnly = 1;
    setitems(s.quads, s.count, s.capacity, {{1, 2, 3, 4}});
    EXPECT_TRUE(run(kEditors[3], [](DialogDriver& d) {
        EXPECT_EQ(listline(d, kSpecList, 0), "  1    1   0.5000      Y     1    N");
        d.SetText(kForce, "0.75");
        d.SetCheck(kLsq, true);
        EXPECT_EQ(listline(d, kSpecList, 0), "  1    1   0.7500      Y     1    Y");
        d.Press(kNewSpec);
        // The second specification gets number 2 and force-constant number 2, one manual psi
        // coming before it; its One Only starts as "N".
        EXPECT_EQ(listline(d, kSpecList, 1), "  2    2   1.0000      N     1    Y");
        typeatoms(d, kEditors[3]);
        d.Select(kSpecList, 0);
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(manPsis[0].oneOnly, 1);
    EXPECT_EQ(manPsis[0].lsq, 0);
    EXPECT_EQ(manPsis[1].oneOnly, 0);
}

// The fixture gives one manual angle, so the added angle is the second and can move up to first.
TEST_F(ManualEditors, AnglesMoveWithTheirTripletsAndTauAcceptsRepeatedAtoms)
{
    loadeverykind();
    ModelDataBlock& m = ModelData;
    ManAngleSpec& s = addrecord(manAngles, m.manAngleCount, m.manAngleCapacity);
    s.force = 0.75;
    s.kind = 2;
    s.lsq = 1;
    setitems(s.triples, s.count, s.capacity, {{9, 8, 7}});
    EXPECT_TRUE(run(kEditors[1], [](DialogDriver& d) {
        d.Select(kSpecList, 1);
        d.Press(kMoveUp);
        // After the move, specification 1 shows the moved record's force, kind and lsq, and its
        // triple 9 8 7 goes with it.
        EXPECT_EQ(listline(d, kSpecList, 0), "  1    7   0.7500  both         1    N");
        EXPECT_EQ(listline(d, kGroupList, 0), "   1     9     8    7");
        d.Press(kMoveDown);
        // The selection stays at 1, the last of two, so a Move Down there changes nothing.
        d.Press(kMoveDown); // the last: nothing moves
        EXPECT_EQ(d.Selection(kSpecList), 1);
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(manAngles[1].triples[0].a[0], 9);
    // Unlike bonds, a tau accepts the same atom twice; the group line is rewritten as the atoms
    // are typed.
    EXPECT_TRUE(run(kEditors[2], [](DialogDriver& d) {
        const int fields[] = {8753, 8754, 8928, 8929};
        const char* atoms[] = {"1", "2", "2", "3"};
        for (int k = 0; k < 4; ++k)
            d.SetText(fields[k], atoms[k]);
        EXPECT_EQ(listline(d, kGroupList, 0), "  1    1   2   2   3");
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(manTaus[0].quads[0].a[2], 2);
}

TEST_F(ManualEditors, EachDialogShownForAScreenshot)
{
    loadeverykind();
    const char* shots[] = {"manbond", "manangle", "mantau", "manpsi"};
    // wxSize() stands for no picture: only tau (65 x 45) and psi (52 x 47) show one.
    const wxSize pictures[] = {wxSize(), wxSize(), wxSize(65, 45), wxSize(52, 47)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(shots[i]);
        run(kEditors[i], [&](DialogDriver& d) {
            auto* picture = wxDynamicCast(d.Dialog()->FindWindow(kPicture), wxStaticBitmap);
            EXPECT_EQ(picture != nullptr, pictures[i] != wxSize());
            if (picture) {
                EXPECT_EQ(picture->GetBitmap().GetSize(), pictures[i]);
            }
            // The title line is expected to carry a total.
            EXPECT_TRUE(d.Control<wxStaticText>(kTitle)->GetLabel().Contains(" total"));
            d.Screenshot(shots[i]);
            d.Press(wxID_CANCEL);
        });
    }
}

} // namespace

namespace {

TEST_F(ManualEditors, AClickWhileTheForceHoldsNoNumberWaitsForTheNextStore)
{
    EXPECT_TRUE(run(kEditors[0], [](DialogDriver& d) {
        d.SetText(kForce, "");
        // The empty force field stops the store, so the cleared box waits; typing "2" stores both,
        // and the unticked box shows as lsq 1.
        d.SetCheck(kLsq, false); // not stored: the reading stops at the empty force
        EXPECT_EQ(manBonds[0].lsq, 0);
        d.SetText(kForce, "2");
        EXPECT_EQ(manBonds[0].lsq, 1);
        EXPECT_EQ(manBonds[0].force, 2.0);
        typeatoms(d, kEditors[0]);
        d.Press(wxID_OK);
    }));
}

TEST_F(ManualEditors, DeletingWithTheFifthPairSelectedShowsTheLastPairOfTheNext)
{
    ModelDataBlock& m = ModelData;
    // The first bond has five pairs and the second has two, so index 4 exists only in the first.
    ManBondSpec& a = addrecord(manBonds, m.manBondCount, m.manBondCapacity);
    setitems(a.pairs, a.count, a.capacity, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}});
    ManBondSpec& b = addrecord(manBonds, m.manBondCount, m.manBondCapacity);
    setitems(b.pairs, b.count, b.capacity, {{11, 12}, {13, 14}});
    messages.AnswerTo("Do you want to delete bond no. 1 ?", MsgAnswer::Ok);
    EXPECT_TRUE(run(kEditors[0], [](DialogDriver& d) {
        // After the first specification is deleted, the second one is shown; it has no pair 4, so
        // the selection lands on its last pair, index 1 (13, 14).
        d.Select(kGroupList, 4);
        d.Press(kDeleteSpec);
        EXPECT_EQ(d.Selection(kGroupList), 1);
        EXPECT_EQ(d.Text(8753), "13");
        EXPECT_EQ(d.Text(8754), "14");
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(ModelData.manBondCount, 1);
}

TEST_F(ManualEditors, OkWithAnAtomThatIsNoWholeNumberKeepsTheDialogOpen)
{
    // A fraction and a letter both fail the whole-number reading; Press returns false because the
    // dialog stays open.
    for (const char* typed : {"1.5", "x"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(run(kEditors[2], [&](DialogDriver& d) {
            d.SetText(8753, typed);
            EXPECT_FALSE(d.Press(wxID_OK));
            EXPECT_EQ(messages.log.back().caption, "Error retrieving integer from input box");
            d.Press(wxID_CANCEL);
        }));
        // Cancel then removes the fresh specification, so nothing is kept.
        EXPECT_EQ(ModelData.manTauCount, 0);
    }
}

// A bond from atom 0, or from an atom to itself, has no length: OK names the field and stays
// open. A force beyond the allowed range is refused the same way.
TEST_F(ManualEditors, OkRefusesImpossibleBondsAndForces)
{
    struct Case {
        const char* atom1;
        const char* atom2;
        const char* force;
        const char* message;
    };
    const Case cases[] = {
        {"0", "0", "1", "bond no. 1, group 1 - Atom1: 0 is outside the allowed range 1 to"},
        {"3", "3", "1", "Atom1 and Atom2 are the same (3): they must differ"},
        {"1", "2", "1e300", "bond no. 1 - Force: 1e+300 is outside the allowed range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case clears the log so that Saw only finds the messages of its own run.
        messages.log.clear();
        EXPECT_FALSE(run(kEditors[0], [&](DialogDriver& d) {
            d.SetText(8753, c.atom1);
            d.SetText(8754, c.atom2);
            d.SetText(kForce, c.force);
            EXPECT_FALSE(d.Press(wxID_OK));
            EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(ModelData.manBondCount, 0);
    }
}

// The force shows whole as a real (signed, six significant digits), every atom number up to
// 65535: a crystal of thousands of atoms still shows its atoms whole.
TEST_F(ManualEditors, NumberFieldsHoldTheirLongestValues)
{
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        run(e, [&](DialogDriver& d) {
            // The longest force is a sign, a leading zero and six significant digits, and 65535 is
            // the longest atom number; each field must show its value whole, and the result is
            // named after the editor.
            std::vector<LongestValue> fields{{kForce, "-0.123456"}};
            for (int id : e.atomFields)
                fields.push_back({id, "65535"});
            expectfieldsholdlongest(d, fields, std::string(e.name) + "_longest");
            d.Press(wxID_CANCEL);
        });
    }
}

} // namespace
