// The automatic bond and angle editors driven as the user would: the first specification made
// on opening, Fcon of the angles, the Badger limits, the least-squares box, Move at the ends,
// the last item kept, every specification deleted, the scrolled lists, the units, the force
// section unchanged after Cancel or an unedited OK, and New's walk through both dialogs.
#include "auto/xangles.h"
#include "auto/xbonds.h"

#include "auto/autoeditor_row.h"
#include "manual/editor_testbase.h"
#include "support/ui/fieldwidth.h"
#include "support/ui/waitfor.h"

#include <wx/choice.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Control identifiers are the same in both automatic editors, so every test that loops over
// kEditors presses, sets and reads one id set in either dialog; kAtom1 and kCentre are the first
// type fields of a bond pair and an angle triple, and the ids after them hold the following types.
constexpr int kSpecList = 8725, kGroupList = 8757, kForce = 8749, kLsq = 8747, kShow = 8748;
constexpr int kNewSpec = 8728, kDeleteSpec = 8729, kMoveUp = 8242, kMoveDown = 8971;
constexpr int kNewGroup = 8759, kDeleteGroup = 8760, kFcon = 8755, kBadger = 8931;
constexpr int kAtom1 = 8753, kCentre = 8917, kUnits = 8883, kTitle = 8722, kKind = 8921;

using Editor = AutoEditor;

// Bond row of the table: freshLine and freshItem are the list lines a newly made specification
// shows with nothing else in the data set, emptyTitle is the title once every specification is
// deleted, and count points at the global count so a test reads the stored result after the dialog
// closes.
const Editor kBonds = {"bonds",
                       runautobonds,
                       "Bond Specifications",
                       "hidd_vfbond.htm",
                       &ModelData.autoBondCount,
                       kAtom1,
                       "bond",
                       "  1   1.0000  1.0000       0    0      1    Y    Y",
                       "   1     0     0",
                       "Bond force constants - 0 total"};
// Angle row: its first item field is the centre type, and a fresh item line has one more type
// column than a bond pair's.
const Editor kAngles = {"angles",
                        runautoangles,
                        "Angle Specifications",
                        "hidd_vfangle.htm",
                        &ModelData.autoAngleCount,
                        kCentre,
                        "angle",
                        "  1    1   1.0000  in plane       0    0    0      1   Y",
                        "   1     0     0    0",
                        "Angle force constants - 0 total"};
// Bonds first, angles second: the screenshot and longest-value tests index their own tables by the
// same position.
const Editor* const kEditors[] = {&kBonds, &kAngles};

// The helpers append records straight to the force field before a dialog opens, so each editor
// starts on known data.
class AutoEditors : public EditorTest<Editor> {
protected:
    // Appends one automatic bond with force 1.5, Badger index 9 and d0 1.5 and the given type
    // pairs as its items; the returned reference lets a test change fields before the next append.
    AutoBondSpec& bond(std::initializer_list<std::initializer_list<int32_t>> pairs)
    {
        AutoBondSpec& s = addrecord(autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity);
        s.force = 1.5;
        s.badgerIndex = 9;
        s.d0 = 1.5;
        setitems(s.pairs, s.count, s.capacity, pairs);
        return s;
    }
    // Appends one automatic angle with force 0.5 and the given type triples as its items; tests
    // set other fields, such as the kind, through the returned reference.
    AutoAngleSpec& angle(std::initializer_list<std::initializer_list<int32_t>> triples)
    {
        AutoAngleSpec& s = addrecord(autoAngles, ModelData.autoAngleCount,
                                     ModelData.autoAngleCapacity);
        s.force = 0.5;
        setitems(s.triples, s.count, s.capacity, triples);
        return s;
    }
};

// On an empty data set the editor makes one specification as it opens; Cancel returns false and
// takes it away again, so the count is back at 0.
TEST_F(AutoEditors, OpenOnAFreshSpecificationThatCancelRemoves)
{
    for (const Editor* e : kEditors) {
        SCOPED_TRACE(e->name);
        EXPECT_FALSE(run(*e, [&](DialogDriver& d) {
            EXPECT_EQ(listline(d, kSpecList, 0), e->freshLine);
            EXPECT_EQ(listline(d, kGroupList, 0), e->freshItem);
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(*e->count, 0);
    }
}

// Angle Fcon numbers follow every bond force constant: three automatic bonds make the first
// angle's Fcon 4 and the New one 5, and two manual bonds more move them to 6 and 7.
TEST_F(AutoEditors, AngleFconCountsTheBondsBefore)
{
    for (int i = 0; i < 3; ++i)
        bond({{1, 2}});
    struct Row {
        int manualBonds;
        const char* first;
        const char* second;
    } rows[] = {{0, "  4", "  5"}, {2, "  6", "  7"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.manualBonds);
        // Manual bonds stay from one row to the next, and each Cancel leaves the angle count at 0,
        // so the second row again opens on one fresh angle after five bonds.
        for (int i = 0; i < row.manualBonds; ++i)
            addrecord(manBonds, ModelData.manBondCount, ModelData.manBondCapacity);
        EXPECT_FALSE(run(kAngles, [&](DialogDriver& d) {
            if (row.manualBonds == 0) {
                EXPECT_EQ(listline(d, kSpecList, 0),
                          "  1    4   1.0000  in plane       0    0    0      1   Y");
            }
            d.Press(kNewSpec);
            const char* fcon[] = {row.first, row.second};
            for (int k = 0; k < 2; ++k) {
                d.Select(kSpecList, k);
                // Columns 5 to 7 of a specification line hold its Fcon, and the static label must
                // show the same number for the selected line.
                EXPECT_EQ(listline(d, kSpecList, k).Mid(5, 3), fcon[k]);
                EXPECT_EQ(d.Control<wxStaticText>(kFcon)->GetLabel(), fcon[k]);
            }
            d.Press(wxID_CANCEL);
        }));
    }
}

// OK clamps what it stores, as the rows show: index 0 becomes 1 and 20 becomes 12, d0 0.2 becomes
// 0.5 and 7.0 becomes 5.0, while 5 with 2.5 stays; ticking the Badger box stores mode 3.
TEST_F(AutoEditors, BadgerLimitsHoldOnceStoredAndTheRuleStoresMode3)
{
    const struct {
        int32_t index;
        double d0;
        int32_t heldIndex;
        double heldD0;
    } rows[] = {{0, 0.2, 1, 0.5}, {20, 7.0, 12, 5.0}, {5, 2.5, 5, 2.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        // A fresh force field per row keeps the new bond at index 0.
        ForceFieldGuard fresh;
        AutoBondSpec& s = bond({{6, 8}});
        s.badgerIndex = row.index;
        s.d0 = row.d0;
        EXPECT_TRUE(run(kBonds, [](DialogDriver& d) {
            d.SetCheck(kBadger, true);
            d.Press(wxID_OK);
        }));
        EXPECT_EQ(autoBonds[0].badgerIndex, row.heldIndex);
        EXPECT_EQ(autoBonds[0].d0, row.heldD0);
        EXPECT_EQ(autoBonds[0].badgerMode, 3);
    }
}

TEST_F(AutoEditors, LeastSquaresBoxMoveAtTheEndsAndTheFirstPairInTheLine)
{
    // The stored lsq of 1 shows as an unticked box and N; ticking the box shows Y and OK stores 0.
    AutoBondSpec& a = bond({{6, 8}, {1, 1}});
    a.lsq = 1;
    bond({{7, 7}});
    EXPECT_TRUE(run(kBonds, [](DialogDriver& d) {
        EXPECT_FALSE(d.Checked(kLsq));
        EXPECT_TRUE(listline(d, kSpecList, 0).EndsWith("N    Y"));
        d.SetCheck(kLsq, true);
        EXPECT_TRUE(listline(d, kSpecList, 0).EndsWith("Y    Y"));
        // Selecting the second pair puts its first type, 1, in the atom field, while the
        // specification line keeps showing the first pair's types.
        d.Select(kGroupList, 1);
        EXPECT_EQ(d.Text(kAtom1), "1");
        EXPECT_EQ(listline(d, kSpecList, 0).Mid(24, 9), "   6    8"); // the first pair's types
        d.Press(kMoveUp);                                             // first: only stored
        EXPECT_EQ(d.Selection(kSpecList), 0);
        d.Select(kSpecList, 1);
        // Clearing Show turns the line's last column to N, and OK stores it as hide 1.
        d.SetCheck(kShow, false);
        d.Press(kMoveDown); // last: only stored
        EXPECT_EQ(d.Selection(kSpecList), 1);
        EXPECT_TRUE(listline(d, kSpecList, 1).EndsWith("Y    N"));
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(autoBonds[0].lsq, 0);
    EXPECT_EQ(autoBonds[1].hide, 1);
    // The second specification's first pair still starts with type 7, so Move Down on the last
    // line changed no order.
    EXPECT_EQ(autoBonds[1].pairs[0].t[0], 7);
}

TEST_F(AutoEditors, LastItemStaysAndDeletingEverySpecificationLeavesNothing)
{
    for (const Editor* e : kEditors) {
        SCOPED_TRACE(e->name);
        ForceFieldGuard fresh; // each editor on an empty force field
        // Delete asks this question for the sole specification; Ok lets it go, leaving both lists
        // empty.
        messages.AnswerTo(std::string("Do you want to delete ") + e->noun + " no. 1 ?",
                          MsgAnswer::Ok);
        EXPECT_TRUE(run(*e, [&](DialogDriver& d) {
            // Deleting the only item of a specification is refused with a message instead of a
            // question.
            d.Press(kDeleteGroup);
            EXPECT_TRUE(messages.Saw("Can't delete last specification"));
            d.Press(kDeleteSpec);
            EXPECT_EQ(d.Control<wxStaticText>(kTitle)->GetLabel(), e->emptyTitle);
            EXPECT_EQ(d.Control<wxListBox>(kSpecList)->GetCount(), 0u);
            EXPECT_EQ(d.Control<wxListBox>(kGroupList)->GetCount(), 0u);
            EXPECT_TRUE(d.Dialog()->FindWindow(8746)->GetLabel().EndsWith(" - 0 total"));
            // With no specification left, Delete, Delete item and New item change nothing; the
            // three presses are expected to give two beeps between them.
            d.Press(kDeleteSpec);
            d.Press(kDeleteGroup);
            d.Press(kNewGroup);
            EXPECT_EQ(messages.beeps, 2);
            // New then makes the same fresh line as on opening, and OK stores that one
            // specification.
            d.Press(kNewSpec);
            EXPECT_EQ(listline(d, kSpecList, 0), e->freshLine);
            d.Press(wxID_OK);
        }));
        EXPECT_EQ(*e->count, 1);
        // The recorder keeps its log and beep count across iterations, so both are cleared before
        // the second editor.
        messages.beeps = 0;
        messages.log.clear();
    }
}

// The line shown at the top of a list. GTK counts a line of which the list's border leaves a
// pixel as visible, so the line is looked up a few pixels down.
int topline(wxListBox* list)
{
    // HitTest returns wxNOT_FOUND when no line lies under the point, which fails every comparison
    // with a line index.
    return list->HitTest(wxPoint(5, 4));
}

TEST_F(AutoEditors, SpecificationListScrollsToTheSelectionTheTripleListIsOnlySelected)
{
    // Thirty angles of ten triples each make both lists longer than they show; the first triple's
    // type i tells the lines apart.
    for (int i = 0; i < 30; ++i)
        angle({{i, 1, 1},
               {2, 2, 2},
               {3, 3, 3},
               {4, 4, 4},
               {5, 5, 5},
               {6, 6, 6},
               {7, 7, 7},
               {8, 8, 8},
               {9, 9, 9},
               {10, 10, 10}});
    const struct {
        int line;
        int top;
    } rows[] = {{10, 8}, {0, 0}, {1, 0}, {20, 18}, {3, 1}};
    EXPECT_FALSE(run(kAngles, [&](DialogDriver& d) {
        auto* specs = d.Control<wxListBox>(kSpecList);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.line);
            d.Select(kSpecList, row.line);
            // The pending events are processed before the top line is read, so the scroll the
            // selection caused is in place.
            settleevents();
            EXPECT_EQ(topline(specs), row.top);
            EXPECT_EQ(d.Selection(kSpecList), row.line);
        }
        // Items: the new line is selected (the toolkit shows a selected line by itself).
        d.Press(kNewGroup);
        // New item adds an eleventh triple to the selected specification's ten, at index 10 and
        // with zero types.
        EXPECT_EQ(d.Selection(kGroupList), 10);
        EXPECT_EQ(listline(d, kGroupList, 10), "  11     0     0    0");
        d.Press(wxID_CANCEL);
    }));
}

// The units choice is stored only on OK: Cancel leaves 0 and OK stores the picked 1.
TEST_F(AutoEditors, UnitsAreKeptOnCancelAndStoredOnOkUntouched)
{
    angle({{6, 1, 1}});
    ModelData.angleForceUnits = 0;
    EXPECT_FALSE(run(kAngles, [](DialogDriver& d) {
        d.Select(kUnits, 1);
        d.Press(wxID_CANCEL);
    }));
    EXPECT_EQ(ModelData.angleForceUnits, 0);
    EXPECT_TRUE(run(kAngles, [](DialogDriver& d) {
        d.Select(kUnits, 1);
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(ModelData.angleForceUnits, 1);
}

TEST_F(AutoEditors, AKindOutsideTheChoiceIsKeptUntilPicked)
{
    // Kind 5 has no entry of its own: the line shows both and the choice Both, and since the
    // choice is never picked, OK keeps 5 while storing the edited force.
    angle({{6, 1, 1}}).kind = 5;
    EXPECT_TRUE(run(kAngles, [](DialogDriver& d) {
        EXPECT_EQ(listline(d, kSpecList, 0).Mid(19, 8), "both    ");
        EXPECT_EQ(d.Control<wxChoice>(kKind)->GetStringSelection(), "Both");
        d.SetText(kForce, "0.6");
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(autoAngles[0].kind, 5);
    EXPECT_EQ(autoAngles[0].force, 0.6);
}

TEST_F(AutoEditors, ForceSectionUnchangedAfterCancelOrUneditedOk)
{
    loadeverykind();
    // Opening must not round values: the nine-digit force and the extra pair capacity from
    // growrecords must both survive a cancelled edit and an OK without edits.
    autoBonds[0].force = 5.123456789; // nine digits, not shortened by opening
    ASSERT_TRUE(growrecords(autoBonds[0].pairs, autoBonds[0].capacity, 8)); // room to spare
    const std::string before = writtensection();
    const int32_t room = autoBonds[0].capacity;
    for (const Editor* e : kEditors) {
        SCOPED_TRACE(e->name);
        // The script deletes specification 2, which asks this question; Ok lets the deletion go
        // ahead before Cancel.
        messages.AnswerTo(std::string("Do you want to delete ") + e->noun + " no. 2 ?",
                          MsgAnswer::Ok);
        EXPECT_FALSE(run(*e, [&](DialogDriver& d) {
            d.SetText(kForce, "9");
            d.Press(kNewGroup);
            d.SetText(e->firstItemField, "17");
            d.Press(kNewSpec);
            d.SetText(kForce, "8.5");
            d.SetCheck(kLsq, false);
            d.Press(kMoveUp);
            d.Select(kSpecList, 1);
            d.Press(kDeleteSpec);
            // Edits reach the written section while the dialog is open, so equality after Cancel
            // shows a real restore and not untouched data.
            EXPECT_NE(writtensection(), before);
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(writtensection(), before);
        // Selecting lines without editing and pressing OK must write back the same text.
        EXPECT_TRUE(run(*e, [&](DialogDriver& d) {
            d.Select(kSpecList, 1);
            d.Select(kSpecList, 0);
            d.Press(wxID_OK);
        }));
        EXPECT_EQ(writtensection(), before);
    }
    EXPECT_EQ(autoBonds[0].force, 5.123456789);
    // A restored list has its room back: a new pair goes into it without growing it.
    EXPECT_EQ(autoBonds[0].capacity, room);
    // New item in the first bond must neither move nor regrow the restored pair array, so its
    // pointer and capacity are compared.
    const TypeTuple2* list = autoBonds[0].pairs;
    EXPECT_FALSE(run(kBonds, [&](DialogDriver& d) {
        d.Press(kNewGroup);
        EXPECT_EQ(autoBonds[0].pairs, list);
        EXPECT_EQ(autoBonds[0].capacity, room);
        d.Press(wxID_CANCEL);
    }));
}

// What the screenshots of the help pages show (saved where KELNARO_SCREENSHOT_DIR names a
// folder): each editor on the records of the every-kind force field, one list line per record
// with the file's force constant first, every control whole within the dialog.
TEST_F(AutoEditors, ScreenshotsOfBothEditors)
{
    // loadeverykind gives two bond and three angle records; each dialog must show one line per
    // record, the first with its force 5.0000 or 0.5000.
    loadeverykind();
    const struct {
        const char* shot;
        int records;
        const char* firstForce;
    } shots[] = {{"hidd_vfbond", 2, "5.0000"}, {"hidd_vfangle", 3, "0.5000"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kEditors[i]->name);
        ASSERT_EQ(*kEditors[i]->count, shots[i].records);
        run(*kEditors[i], [&](DialogDriver& d) {
            d.Screenshot(shots[i].shot); // lets the dialog settle first
            EXPECT_EQ(d.Control<wxListBox>(kSpecList)->GetCount(),
                      static_cast<unsigned>(*kEditors[i]->count));
            EXPECT_TRUE(listline(d, kSpecList, 0).Contains(shots[i].firstForce))
                << listline(d, kSpecList, 0);
            const wxRect client(d.Dialog()->GetClientSize());
            // Each visible control's rectangle must lie inside the dialog's client area, so no
            // control is clipped in the shot.
            for (wxWindow* child : d.Dialog()->GetChildren()) {
                if (!child->IsShown())
                    continue;
                SCOPED_TRACE("control " + std::to_string(child->GetId()) + " \"" +
                             std::string(child->GetLabel().utf8_str()) + "\"");
                EXPECT_TRUE(client.Contains(child->GetRect()))
                    << "at " << child->GetRect().x << "," << child->GetRect().y << " size "
                    << child->GetSize().x << "x" << child->GetSize().y << " in " << client.width
                    << "x" << client.height;
            }
            d.Press(wxID_CANCEL);
        });
        EXPECT_EQ(*kEditors[i]->count, shots[i].records) << "Cancel keeps the file's records";
    }
}

// The reals show whole as the fields show them (signed, six significant digits), the atom
// types up to the number fields' bound of 65535 with their sign (a negative type stands for
// every type of an element).
TEST_F(AutoEditors, NumberFieldsHoldTheirLongestValues)
{
    // Bond editor fields: the force and three other real fields take the longest signed six-digit
    // real, the two pair type fields the longest signed type.
    const std::vector<LongestValue> bondFields{{kForce, "-0.123456"}, {8750, "-0.123456"},
                                               {8751, "-0.123456"},   {8752, "-0.123456"},
                                               {kAtom1, "-65535"},    {kAtom1 + 1, "-65535"}};
    const std::vector<LongestValue> angleFields{{kForce, "-0.123456"},   {8913, "-0.123456"},
                                                {8914, "-0.123456"},     {8915, "-0.123456"},
                                                {8916, "-0.123456"},     {kCentre, "-65535"},
                                                {kCentre + 1, "-65535"}, {kCentre + 2, "-65535"}};
    // Indexed like kEditors, so bondFields goes with the bond editor.
    const std::vector<LongestValue>* fields[] = {&bondFields, &angleFields};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kEditors[i]->name);
        run(*kEditors[i], [&](DialogDriver& d) {
            expectfieldsholdlongest(d, *fields[i], std::string(kEditors[i]->name) + "_longest");
            d.Press(wxID_CANCEL);
        });
    }
}

// OK refuses a value the calculation cannot use, names the field and its allowed range, and
// leaves the dialog open; the record is stored only once the value is mended.
TEST_F(AutoEditors, OkRefusesImpossibleValuesNamingTheFieldAndItsRange)
{
    struct Case {
        const Editor* editor;
        std::vector<std::pair<int, const char*>> typed;
        const char* message;
    };
    // Each case types values OK cannot accept and gives text the refusal must contain: a force out
    // of range, a non-number, bond and angle windows whose minimum exceeds the maximum, and an
    // angle maximum over 180.
    const Case cases[] = {
        {&kBonds, {{kForce, "1e300"}}, "bond no. 1 - Force: 1e+300 is outside the allowed range"},
        {&kBonds, {{kForce, "abc"}}, "abc"},
        {&kBonds,
         {{8751, "1.5"}, {8752, "1.4"}},
         "bond no. 1 - DMin 1.5 is above DMax 1.4"},
        {&kAngles,
         {{8915, "120"}, {8916, "100"}},
         "angle no. 1 - AngMin 120 is above AngMax 100"},
        {&kAngles, {{8916, "200"}}, "AngMax: 200 is outside the allowed range 0 to 180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.log.clear();
        EXPECT_TRUE(run(*c.editor, [&](DialogDriver& d) {
            for (const auto& [id, text] : c.typed)
                d.SetText(id, text);
            // Press returns false because the dialog stays open after the refusal.
            EXPECT_FALSE(d.Press(wxID_OK));
            EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
            // Force back to 1.5 and every other typed field to 0 removes the inverted windows and
            // the angle over 180, so OK then closes and stores one record with force 1.5.
            d.SetText(kForce, "1.5");
            for (const auto& [id, text] : c.typed)
                if (id != kForce)
                    d.SetText(id, "0");
            EXPECT_TRUE(d.Press(wxID_OK));
        }));
        ASSERT_EQ(*c.editor->count, 1);
        EXPECT_EQ(c.editor == &kBonds ? autoBonds[0].force : autoAngles[0].force, 1.5);
        // Both counts are reset so the next case again opens on one fresh specification.
        ModelData.autoBondCount = ModelData.autoAngleCount = 0;
    }
}

} // namespace
