// The tau, psi and both interaction editors driven as the user would: the first record made
// on opening, Fcon numbers as the force-constant table gives them, One Only, the Type choice,
// the reference list, growing item lists, the pair limit, the edge cases of deleting and
// typing, and the force section unchanged after Cancel or an unedited OK.
#include "auto/xinteraut.h"
#include "auto/xinterman.h"
#include "auto/xpsi.h"
#include "auto/xtau.h"

#include "auto/autoeditor_row.h"
#include "manual/editor_testbase.h"
#include "model/fcontable.h"

#include <wx/choice.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// The four editors share these control ids, so one test body can drive any of them.
constexpr int kTauSpecList = 8725, kTauGroupList = 8757, kTauForce = 8749, kTauLsq = 8747;
constexpr int kTauNewSpec = 8728, kTauDeleteSpec = 8729, kTauNewGroup = 8759, kTauDeleteGroup = 8760;
constexpr int kTauFcon = 8755, kTauTitle = 8722, kGroupBox = 8746, kPicture = 8930, kOneOnly = 8931;
constexpr int kTauKind = 8921, kReference = 8939;

using Editor = AutoEditor;

// Each row gives, in order, the trace name, the runner, the title, a page name, the model count it
// edits, the id of the first item field, the noun in delete questions, the fresh record's list
// line, the fresh item line, the title with no records and the picture size.
const Editor kTau = {"tau",
                     runautotau,
                     "Tau Angle Specifications",
                     "hidd_vftau.htm",
                     &ModelData.autoTauCount,
                     8753,
                     "tau angle",
                     "  1    1   1.0000       0    0    0    0       1   Y",
                     "  1    0   0   0   0",
                     "Tau angle force constants - 0 total",
                     {65, 45}};
const Editor kPsi = {"psi",
                     runautopsi,
                     "Psi Angle Specifications",
                     "hidd_vfpsi.htm",
                     &ModelData.autoPsiCount,
                     8753,
                     "psi angle",
                     "  1    1   1.0000       0    0    0    0        N     1   Y",
                     "  1    0   0   0   0",
                     "Psi angle force constants - 0 total",
                     {52, 47}};
const Editor kInterAuto = {"automatic interactions",
                           runautointeractions,
                           "Automatic Interaction Specifications",
                           "hidd_vfint.htm",
                           &ModelData.autoInteractionCount,
                           8934,
                           "interaction",
                           "  1    1   1.0000    0      0    0     0    0       1   Y",
                           "  1    0   0   0   0",
                           "Automatic interactions - 0 total",
                           {447, 164}};
// Manual interactions show no picture, marked by size 0 by 0, and their first item field is Coor1,
// id 8940.
const Editor kInterManual = {"manual interactions",
                             runmanualinteractions,
                             "Manual Interaction Specifications",
                             "hidd_vfjnt.htm",
                             &ModelData.manInteractionCount,
                             8940,
                             "interaction",
                             "  1    1   1.0000       0    0      1   Y",
                             "  1    0   0",
                             " 0 total",
                             {0, 0}};
// Screenshot names are paired with editors by index, so this order must match the shots array
// below.
const Editor* const kTauEditors[] = {&kTau, &kPsi, &kInterAuto, &kInterManual};
constexpr int kCoor1 = 8940, kCoor2 = 8941;

// Makes the selected item one that OK takes: a manual interaction's fresh pair holds
// coordinates 0, which are none; the atom types and Fcon 0 of the automatic kinds match nothing
// and are taken as they are.
void typevaliditem(DialogDriver& d, const Editor* e)
{
    if (e != &kInterManual)
        return;
    d.SetText(kCoor1, "1");
    d.SetText(kCoor2, "2");
}

// The Fcon column of a list line.
long fconcolumn(const wxString& line)
{
    // n stays 0 when the three characters hold no number; "  1   10   1.0000" gives Mid(5, 3) "
    // 10", so 10.
    long n = 0;
    line.Mid(5, 3).Strip(wxString::both).ToLong(&n);
    return n;
}

class TauInteractionEditors : public EditorTest<Editor> {
protected:
    // Adds n automatic bonds of force 4.5 over types 6 and 8, plus `manual` empty manual bond
    // records; all of these count as constants before tau.
    static void bonds(int n, int32_t manual = 0)
    {
        for (int i = 0; i < n; ++i) {
            AutoBondSpec& s = addrecord(autoBonds, ModelData.autoBondCount,
                                        ModelData.autoBondCapacity);
            s.force = 4.5;
            setitems(s.pairs, s.count, s.capacity, {{6, 8}});
        }
        for (int i = 0; i < manual; ++i)
            addrecord(manBonds, ModelData.manBondCount, ModelData.manBondCapacity);
    }
    // Angles of force 0.75 over types 8, 6, 1, the values the reference list is expected to show.
    static void angles(int n)
    {
        for (int i = 0; i < n; ++i) {
            AutoAngleSpec& s = addrecord(autoAngles, ModelData.autoAngleCount,
                                         ModelData.autoAngleCapacity);
            s.force = 0.75;
            setitems(s.triples, s.count, s.capacity, {{8, 6, 1}});
        }
    }
};

// Each editor opens on one fresh record with one item; Cancel must leave its count at 0.
TEST_F(TauInteractionEditors, OpenOnAFreshRecordWithItsPictureThatCancelRemoves)
{
    for (const Editor* e : kTauEditors) {
        SCOPED_TRACE(e->name);
        EXPECT_FALSE(run(*e, [&](DialogDriver& d) {
            EXPECT_EQ(listline(d, kTauSpecList, 0), e->freshLine);
            EXPECT_EQ(listline(d, kTauGroupList, 0), e->freshItem);
            EXPECT_TRUE(d.Dialog()->FindWindow(kGroupBox)->GetLabel().EndsWith(" - 1 total"));
            auto* picture = wxDynamicCast(d.Dialog()->FindWindow(kPicture), wxStaticBitmap);
            // A zero picture width marks an editor that has no picture control at all.
            if (e->picture.x == 0) {
                EXPECT_EQ(picture, nullptr);
            } else {
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->GetBitmap().GetSize(), e->picture);
            }
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(*e->count, 0);
    }
}

// Fcon numbers count every kind before in the table's order, manual kinds included.
TEST_F(TauInteractionEditors, FconCountsEveryKindBefore)
{
    // 3 automatic and 2 manual bonds plus 4 angles give 9 constants before the first tau, so a
    // fresh tau takes Fcon 10.
    bonds(3, 2);
    angles(4);
    // Each row's more() runs just before its editor and is never undone, so counts accumulate: a
    // manual tau makes psi 11, two more bonds make 12 primaries so the automatic interaction is
    // 13, and three automatic interactions put the manual one at 16.
    const struct {
        const Editor* editor;
        std::function<void()> more;
        const char* line;
    } rows[] = {
        {&kTau, [] {}, "  1   10   1.0000       0    0    0    0       1   Y"},
        {&kPsi, [] { addrecord(manTaus, ModelData.manTauCount, ModelData.manTauCapacity); },
         "  1   11   1.0000       0    0    0    0        N     1   Y"},
        {&kInterAuto, [] { bonds(2); },
         "  1   13   1.0000    0      0    0     0    0       1   Y"},
        {&kInterManual,
         [] {
             for (int i = 0; i < 3; ++i) {
                 AutoInteractionSpec& s = addrecord(autoInteractions,
                                                    ModelData.autoInteractionCount,
                                                    ModelData.autoInteractionCapacity);
                 setitems(s.items, s.count, s.capacity, {{1, 2, 6, 0}});
             }
         },
         "  1   16   1.0000       0    0      1   Y"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.editor->name);
        row.more(); // 3 + 2 + 4 before tau; one manual tau more; one bond more: 12 primaries
        EXPECT_FALSE(run(*row.editor, [&](DialogDriver& d) {
            EXPECT_EQ(listline(d, kTauSpecList, 0), row.line);
            // The Fcon label shows the same three columns as the first line of the list.
            EXPECT_EQ(d.Control<wxStaticText>(kTauFcon)->GetLabel(),
                      listline(d, kTauSpecList, 0).Mid(5, 3));
            d.Press(wxID_CANCEL);
        }));
    }
}

// After a full load the table is built, and each line's Fcon must point at the table entry
// belonging to that line's own constant.
TEST_F(TauInteractionEditors, EveryLinesFconIsTheTableNumberOfItsConstant)
{
    loadeverykind();
    ASSERT_TRUE(buildfcontable());
    struct Row {
        const Editor* editor;
        std::function<std::string(int32_t)> label; // the table's label of line i's constant
        std::function<int32_t(int32_t)> stored;    // the number the table stored, 0 none
    };
    const Row rows[] = {
        {&kTau, nullptr, [](int32_t i) { return autoTaus[i].fcon; }},
        {&kPsi, nullptr, [](int32_t i) { return autoPsis[i].fcon; }},
        {&kInterAuto, [](int32_t) { return std::string("Interaction"); }, nullptr},
        {&kInterManual, [](int32_t) { return std::string("Inter- Man."); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.editor->name);
        const int32_t n = *row.editor->count;
        ASSERT_GT(n, 0);
        EXPECT_FALSE(run(*row.editor, [&](DialogDriver& d) {
            for (int32_t i = 0; i < n; ++i) {
                const long fcon = fconcolumn(listline(d, kTauSpecList, i));
                // Tau and psi records keep the number the table stored; interactions are checked
                // through the entry the column points at, whose label starts with the kind's
                // 11-character name.
                if (row.stored) {
                    EXPECT_EQ(fcon, row.stored(i)) << i;
                } else {
                    // Fcon is 1-based, so fconInfo is indexed at fcon - 1 and must lie within 1 to
                    // fconTotal.
                    ASSERT_GE(fcon, 1);
                    ASSERT_LE(fcon, ModelData.fconTotal);
                    EXPECT_EQ(std::string(ModelData.fconInfo[fcon - 1].label).substr(0, 11),
                              row.label(i))
                        << i;
                }
            }
            d.Press(wxID_CANCEL);
        }));
    }
    // The two interaction blocks follow each other with no gap and no overlap.
    EXPECT_EQ(ModelData.fconCount + ModelData.autoInteractionCount + ModelData.manInteractionCount,
              ModelData.fconTotal);
}

TEST_F(TauInteractionEditors, DeletingTheOnlyRecordLeavesAnEmptyEditorThatNewRestarts)
{
    for (const Editor* e : kTauEditors) {
        SCOPED_TRACE(e->name);
        ForceFieldGuard fresh;
        // Confirms the later deletion of record 1 ahead of time.
        messages.AnswerTo(std::string("Do you want to delete ") + e->noun + " no. 1 ?",
                          MsgAnswer::Ok);
        EXPECT_TRUE(run(*e, [&](DialogDriver& d) {
            // Deleting the only item is refused; tau reports it under Warning and the other three
            // under Error.
            d.Press(kTauDeleteGroup);
            EXPECT_TRUE(messages.Saw("Can't delete last specification"));
            EXPECT_EQ(messages.log.back().caption, e == &kTau ? "Warning" : "Error");
            // Deleting the only record leaves the editor empty, with both lists cleared and the
            // force shown as 0.
            d.Press(kTauDeleteSpec);
            EXPECT_EQ(d.Control<wxStaticText>(kTauTitle)->GetLabel(), e->emptyTitle);
            EXPECT_EQ(d.Control<wxListBox>(kTauSpecList)->GetCount(), 0u);
            EXPECT_EQ(d.Control<wxListBox>(kTauGroupList)->GetCount(), 0u);
            EXPECT_TRUE(d.Dialog()->FindWindow(kGroupBox)->GetLabel().EndsWith(" - 0 total"));
            EXPECT_EQ(d.Text(kTauForce), "0");
            d.SetText(kTauForce, "3.5"); // nothing to keep it
            // Typing into the item field with no record stores nothing, so the count stays 0.
            d.SetText(e->firstItemField, "7");
            EXPECT_EQ(*e->count, 0);
            // There is no record or item here to act on; of the three presses only two beep, and
            // no item appears.
            d.Press(kTauDeleteSpec);
            d.Press(kTauDeleteGroup);
            d.Press(kTauNewGroup);
            EXPECT_EQ(messages.beeps, 2);
            EXPECT_EQ(d.Control<wxListBox>(kTauGroupList)->GetCount(), 0u);
            // New record starts over with the same fresh lines the editor opened on.
            d.Press(kTauNewSpec);
            EXPECT_EQ(listline(d, kTauSpecList, 0), e->freshLine);
            EXPECT_EQ(listline(d, kTauGroupList, 0), e->freshItem);
            typevaliditem(d, e);
            d.Press(wxID_OK);
        }));
        EXPECT_EQ(*e->count, 1);
        // Message state carries across loop passes, so it is reset for the next editor.
        messages.beeps = 0;
        messages.log.clear();
    }
}

TEST_F(TauInteractionEditors, SelectionsDeletesAndFieldsThatHoldNoNumber)
{
    for (const Editor* e : kTauEditors) {
        SCOPED_TRACE(e->name);
        ForceFieldGuard fresh;
        messages.AnswerTo(std::string("Do you want to delete ") + e->noun + " no. 2 ?",
                          MsgAnswer::Ok);
        EXPECT_FALSE(run(*e, [&](DialogDriver& d) {
            // Adds records 2 to 4 with forces 2, 3 and 4 after the fresh record 1 of force 1.
            for (int k = 2; k <= 4; ++k) {
                d.Press(kTauNewSpec);
                d.SetText(kTauForce, wxString::Format("%d", k));
            }
            // Delete with no line selected beeps.
            d.Control<wxListBox>(kTauSpecList)->SetSelection(wxNOT_FOUND);
            d.Press(kTauDeleteSpec);
            EXPECT_EQ(messages.beeps, 1);
            // Deleting 2 of 4 keeps line 2 selected, now the former third.
            d.Select(kTauSpecList, 1);
            // Record 2 (force 2) goes; index 1 stays selected and now holds the former third,
            // force 3.
            d.Press(kTauDeleteSpec);
            EXPECT_EQ(*e->count, 3);
            EXPECT_EQ(d.Selection(kTauSpecList), 1);
            EXPECT_EQ(d.Text(kTauForce), "3");
            // Selecting the line already selected makes its first item current.
            d.Press(kTauNewGroup);
            d.SetText(e->firstItemField, "9");
            EXPECT_EQ(d.Selection(kTauGroupList), 1);
            // Reselecting the same line moves the item selection back to 0, showing the first
            // item's 0, while item 2 keeps its 9.
            d.Select(kTauSpecList, 1);
            EXPECT_EQ(d.Selection(kTauGroupList), 0);
            EXPECT_EQ(d.Text(e->firstItemField), "0");
            EXPECT_EQ(d.Control<wxListBox>(kTauGroupList)->GetString(1).Mid(5, 3), "  9");
            // Letters keep the force; OK reports them and stays open.
            d.SetText(kTauForce, "abc");
            EXPECT_TRUE(listline(d, kTauSpecList, 1).Contains("3.0000"));
            d.Press(wxID_OK);
            EXPECT_TRUE(messages.Saw("'abc' is invalid"));
            EXPECT_TRUE(d.Dialog()->IsShown());
            // Every record here was made in this run, so Cancel leaves the count at 0.
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(*e->count, 0);
        messages.beeps = 0;
        messages.log.clear();
    }
}

TEST_F(TauInteractionEditors, OneOnlyTypeChoiceAndGrowingItemLists)
{
    EXPECT_TRUE(run(kPsi, [](DialogDriver& d) {
        // One Only shows as the Y in the psi line's column before the count.
        d.SetCheck(kOneOnly, true);
        EXPECT_EQ(listline(d, kTauSpecList, 0),
                  "  1    1   1.0000       0    0    0    0        Y     1   Y");
        d.SetCheck(kTauLsq, false);
        EXPECT_TRUE(listline(d, kTauSpecList, 0).EndsWith("1   N"));
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(autoPsis[0].oneOnly, 1);
    EXPECT_EQ(autoPsis[0].lsq, 1);

    EXPECT_TRUE(run(kInterAuto, [](DialogDriver& d) {
        // Six presses after the fresh item give 7 items; the room afterwards is expected to be 12
        // rather than exactly 7.
        for (int k = 2; k <= 7; ++k)
            d.Press(kTauNewGroup);
        EXPECT_TRUE(d.Dialog()->FindWindow(kGroupBox)->GetLabel().EndsWith("- 7 total"));
        // Type index 2 is stored as kind 2 and shown in columns 19 to 21.
        d.Select(kTauKind, 2);
        EXPECT_EQ(listline(d, kTauSpecList, 0).Mid(19, 3), "  2");
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(autoInteractions[0].count, 7);
    EXPECT_EQ(autoInteractions[0].capacity, 12);
    EXPECT_EQ(autoInteractions[0].kind, 2);
}

TEST_F(TauInteractionEditors, ReferenceListNumbersBondsThenAnglesAndAnOutsideTypeIsKept)
{
    // Two bonds and one angle give a Bonds heading, two lines, an Angles heading and one line;
    // numbering runs 1, 2, 3 across the headings.
    bonds(2);
    angles(1);
    AutoInteractionSpec& s = addrecord(autoInteractions, ModelData.autoInteractionCount,
                                       ModelData.autoInteractionCapacity);
    // Kind 7 lies outside the Type choice, so the choice shows no selection, yet OK keeps 7.
    s.kind = 7;
    setitems(s.items, s.count, s.capacity, {{1, 3, 6, 0}});
    EXPECT_TRUE(run(kInterAuto, [](DialogDriver& d) {
        const char* want[] = {"Bonds", "   1      6     8     0     4.50",
                              "   2      6     8     0     4.50", "Angles",
                              "   3      8     6     1     0.75"};
        ASSERT_EQ(d.Control<wxListBox>(kReference)->GetCount(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(listline(d, kReference, i), want[i]);
        EXPECT_EQ(d.Selection(kReference), 0);
        EXPECT_EQ(d.Control<wxChoice>(kTauKind)->GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(listline(d, kTauSpecList, 0).Mid(19, 3), "  7");
        // Columns 25 to 33 show the first item's types 1 and 3.
        EXPECT_EQ(listline(d, kTauSpecList, 0).Mid(25, 9), "   1    3");
        d.SetText(kTauForce, "0.5");
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(autoInteractions[0].kind, 7);
    EXPECT_EQ(autoInteractions[0].force, 0.5);
}

// The frame around the reference list carries its whole sentence, and the frame is wide enough
// to show it: the text's extent in the frame's own font, with the frame's corners and the gaps
// the toolkit keeps beside a frame's label, within the frame's width.
TEST_F(TauInteractionEditors, ReferenceFrameShowsItsWholeLabel)
{
    constexpr int kFrameLabelInsets = 2 * 8; // pixels: a corner and a gap at each end
    // The program's fixed-pitch list font at its usual size: its narrow list made the frame
    // too narrow for the sentence.
    wxFont listFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
    // The swapped-in font must outlive run(); it is put back afterwards even if an ASSERT fails,
    // since an ASSERT only leaves the lambda.
    wxFont* const keptListFont = AppState.listFont;
    AppState.listFont = &listFont;
    bonds(1);
    EXPECT_FALSE(run(kInterAuto, [](DialogDriver& d) {
        // The reference list's parent must be its static box, whose label is measured.
        wxWindow* frame = d.Find(kReference)->GetParent();
        ASSERT_NE(wxDynamicCast(frame, wxStaticBox), nullptr);
        EXPECT_EQ(frame->GetLabel(), "Primary forces (bonds and angles) - for reference");
        const int extent = frame->GetTextExtent(frame->GetLabel()).x;
        EXPECT_LE(extent + kFrameLabelInsets, frame->GetSize().x)
            << "label " << extent << " px in a frame of " << frame->GetSize().x << " px";
        d.Screenshot("hidd_vfint_reference");
        d.Press(wxID_CANCEL);
    }));
    AppState.listFont = keptListFont;
}

// The pairs of the first INTM record of a written section.
int pairsinfirstmanual(const std::string& section)
{
    // Counts integers on the lines after the first INTM line; a second INTM line, or a line that
    // starts with a character other than a space, ends the record.
    std::istringstream in(section);
    std::string text;
    bool inside = false;
    int numbers = 0;
    while (std::getline(in, text)) {
        if (text.rfind("INTM", 0) == 0) {
            if (inside)
                break;
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        // Empty lines don't end the record; they just add no numbers.
        if (!text.empty() && text[0] != ' ')
            break;
        std::istringstream fields(text);
        int v = 0;
        while (fields >> v)
            ++numbers;
    }
    // Two coordinates per pair: lines " 1 2" and " 3 4" give 4 numbers, so 2 pairs.
    return numbers / 2;
}

TEST_F(TauInteractionEditors, TheHundredAndFirstPairIsRefused)
{
    EXPECT_TRUE(run(kInterManual, [&](DialogDriver& d) {
        // Pair k holds k and k+1; the first pair is the fresh one the editor opened on, so New
        // pair is pressed only from k = 2.
        for (int k = 1; k <= 100; ++k) {
            if (k > 1)
                d.Press(kTauNewGroup);
            d.SetText(kCoor1, std::to_string(k));
            d.SetText(kCoor2, std::to_string(k + 1));
        }
        // Retyping the 100th pair is still allowed; the limit is only reported when a 101st is
        // asked for.
        d.SetText(kCoor1, "7");
        d.SetText(kCoor2, "8");
        EXPECT_FALSE(messages.Saw("Limit reached for pairs of a manual interaction: 100"));
        // The 101st pair is refused and the list stays at 100, its last line holding the retyped 7
        // and 8.
        d.Press(kTauNewGroup);
        EXPECT_TRUE(messages.Saw("Limit reached for pairs of a manual interaction: 100"));
        EXPECT_EQ(messages.log.back().caption, "Error");
        EXPECT_EQ(d.Control<wxListBox>(kTauGroupList)->GetCount(), 100u);
        EXPECT_EQ(listline(d, kTauGroupList, 99), "100    7   8");
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(manInteractions[0].count, 100);
    // The written section carries all 100 pairs as well.
    EXPECT_EQ(pairsinfirstmanual(writtensection()), 100);
}

TEST_F(TauInteractionEditors, ARecordReadWithoutPairsKeepsNothingTypedUntilNewPair)
{
    loadeverykind();
    // The loaded record has no pairs, so typing a coordinate has no item to go into until New
    // pair.
    ASSERT_EQ(manInteractions[0].count, 0);
    EXPECT_TRUE(run(kInterManual, [](DialogDriver& d) {
        EXPECT_EQ(d.Control<wxListBox>(kTauGroupList)->GetCount(), 0u);
        d.SetText(kCoor1, "5");
        EXPECT_EQ(manInteractions[0].count, 0);
        d.Press(kTauNewGroup);
        d.SetText(kCoor1, "5");
        EXPECT_EQ(listline(d, kTauGroupList, 0), "  1    5   0");
        d.SetText(kCoor2, "6"); // coordinate 0 is none: OK takes the pair once both are given
        d.Press(wxID_OK);
    }));
    EXPECT_EQ(manInteractions[0].count, 1);
    EXPECT_EQ(manInteractions[0].pairs[0][0], 5);
    EXPECT_EQ(manInteractions[0].pairs[0][1], 6);
}

TEST_F(TauInteractionEditors, ForceSectionUnchangedAfterCancelOrUneditedOk)
{
    loadeverykind();
    autoTaus[0].force = 1.23456789; // nine digits, not shortened by opening
    autoPsis[0].force = 1.23456789;
    autoInteractions[0].force = 1.23456789;
    manInteractions[1].force = 1.23456789;
    // The section as written before any editor opens, which every later check compares against.
    const std::string before = writtensection();
    for (const Editor* e : kTauEditors) {
        SCOPED_TRACE(e->name);
        // The record delete asks about the noun's no. 2 and the item delete about "specification
        // no. 1"; both are confirmed.
        messages.AnswerTo(std::string("Do you want to delete ") + e->noun + " no. 2 ?",
                          MsgAnswer::Ok);
        messages.AnswerTo("Do you want to delete specification no. 1 ?", MsgAnswer::Ok);
        EXPECT_FALSE(run(*e, [&](DialogDriver& d) {
            // Edits the last record, adds and deletes items, adds a record and deletes record 2;
            // each edit shows at once in the written section.
            d.Select(kTauSpecList, *e->count - 1);
            d.SetText(kTauForce, "9");
            d.Press(kTauNewGroup);
            d.SetText(e->firstItemField, "17");
            d.Press(kTauNewGroup);
            d.Select(kTauGroupList, 0);
            d.Press(kTauDeleteGroup);
            d.Press(kTauNewSpec);
            d.SetText(kTauForce, "8.5");
            d.SetCheck(kTauLsq, false);
            d.Select(kTauSpecList, 1);
            d.Press(kTauDeleteSpec);
            EXPECT_NE(writtensection(), before);
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(writtensection(), before);
        // Only selections change before OK, which must write the section back unchanged, the
        // nine-digit forces included.
        EXPECT_TRUE(run(*e, [&](DialogDriver& d) {
            d.Select(kTauSpecList, *e->count - 1);
            d.Select(kTauSpecList, 0);
            d.Press(wxID_OK);
        }));
        EXPECT_EQ(writtensection(), before);
        // A restored record takes new items as before.
        const int32_t last = *e->count - 1;
        EXPECT_FALSE(run(*e, [&](DialogDriver& d) {
            d.Select(kTauSpecList, last);
            const unsigned items = d.Control<wxListBox>(kTauGroupList)->GetCount();
            for (int k = 0; k < 8; ++k)
                d.Press(kTauNewGroup);
            EXPECT_EQ(d.Control<wxListBox>(kTauGroupList)->GetCount(), items + 8);
            d.Press(wxID_CANCEL);
        }));
        EXPECT_EQ(writtensection(), before);
        messages.CheckAllAnswersTaken();
    }
    // The force keeps all nine digits after every editor has run.
    EXPECT_EQ(autoTaus[0].force, 1.23456789);
}

TEST_F(TauInteractionEditors, ScreenshotsOfTheFourEditors)
{
    loadeverykind();
    ASSERT_TRUE(buildfcontable());
    const char* shots[] = {"hidd_vftau", "hidd_vfpsi", "hidd_vfint", "hidd_vfjnt"};
    // Each editor is cancelled after its picture is taken, so the model is left as loaded.
    for (int i = 0; i < 4; ++i)
        run(*kTauEditors[i], [&](DialogDriver& d) {
            d.Screenshot(shots[i]);
            d.Press(wxID_CANCEL);
        });
}

// A manual interaction couples two coordinates the last calculation located: coordinate 99
// where it located 8, or 0, is refused at OK with the field and its range.
TEST_F(TauInteractionEditors, OkRefusesACoordinateOutsideTheLocatedOnes)
{
    // The last located coordinate is saved here and put back after the loop.
    const int32_t keptLast = ModelData.lastPsiCoord;
    AppState.resultsPresent = 1; // put back by the fixture's program-state snapshot
    ModelData.lastPsiCoord = 8;
    // 99 lies above the located 8 and 0 below 1; both are refused with the same range text.
    for (const char* coordinate : {"99", "0"}) {
        SCOPED_TRACE(coordinate);
        messages.log.clear();
        EXPECT_FALSE(run(kInterManual, [&](DialogDriver& d) {
            d.SetText(kCoor1, coordinate);
            d.SetText(kCoor2, "3");
            // OK is refused while Coor1 is out of range, and Cancel then closes the editor.
            EXPECT_FALSE(d.Press(wxID_OK));
            EXPECT_TRUE(messages.Saw(std::string("Coor1: ") + coordinate +
                                     " is outside the allowed range 1 to 8"))
                << messages.Texts();
            d.Press(wxID_CANCEL);
        }));
    }
    ModelData.lastPsiCoord = keptLast;
}

} // namespace
