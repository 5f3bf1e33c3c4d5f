// The Overall Forces List driven as the user would: paging and its headings, the question
// when a changed page is left, the least-squares boxes (ticked: stored flag 0), Set All and
// Clear All, Cancel putting everything back, and values kept to their full precision.
#include "manual/cbiglist.h"

#include "app/datafile.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "model/fcontable.h"
#include "model/forcefield_records.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/checkbox.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture for the list's tests: its members are built before the constructor body and destroyed in
// reverse order after each test, so the recorder goes first and the app state last; in between the
// tests change AppState, the force-constant records and the ModelData counts freely.
class ForceList : public testing::Test {
protected:
    ScopedAppState keepState;
    ForceFieldGuard keepForces;
    ScopedRecorder messages;

    ForceList()
    {
        // Fixed sizes set before any dialog is built, so every run lays the list out with 20-pixel
        // buttons and controls; the wide button's width of -1 is wx's default coordinate, which
        // leaves that width to the layout.
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.controlHeight = 20;
        AppState.sizerBorder = 2;
    }

    // n automatic bonds of force 1.0 + row / 100, every odd one refined.
    void bonds(int n)
    {
        // Row i gets force 1.0 + (i + 1) / 100, so row 0 is 1.01 and row 2 is 1.03, the value the
        // Cancel test expects back; even i store 0 (ticked), odd i store 1, so bonds(3) gives
        // flags {0, 1, 0}.
        for (int i = 0; i < n; ++i) {
            AutoBondSpec& b = addrecord(autoBonds, ModelData.autoBondCount,
                                        ModelData.autoBondCapacity);
            b.force = 1.0 + (i + 1) / 100.0;
            b.lsq = i % 2 == 0 ? 0 : 1;
            // Each bond joins the consecutive atoms i + 1 and i + 2.
            setitems(b.pairs, b.count, b.capacity, {{i + 1, i + 2}});
        }
        // Built after the loop, so the constant table holds all n bonds when the list opens.
        buildfcontable();
    }

    // Runs the list; the script drives it.
    bool run(const std::function<void(DialogDriver&)>& script)
    {
        // Stays false only if the list never returns; otherwise it holds the list's result, which
        // the tests find true after OK and false after Cancel.
        bool ok = false;
        // wxTEST_DIALOG runs the call and, when the modal Validialog appears, hands it to the
        // lambda instead of a user; every script here ends the dialog with OK or Cancel, and the
        // title and help page are checked on each run.
        wxTEST_DIALOG(ok = runforcelist(nullptr),
                      wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Overall Forces List");
                          EXPECT_EQ(dlg.HelpPage(), "hidd_biglist.htm");
                          script(d);
                      }));
        return ok;
    }
    static std::string heading(DialogDriver& d)
    {
        return std::string(d.Find(kBiglistHeadingId)->GetLabel().utf8_str());
    }
    // i is the line on the current page (0 to kBiglistLines - 1), not the constant's number.
    static std::string line(DialogDriver& d, int i)
    {
        return std::string(d.Find(kBiglistLabelIds[i])->GetLabel().utf8_str());
    }
    // Auto bonds, then auto interactions, then manual interactions, in that order, so one vector
    // comparison checks every stored flag; with bonds(15) alone it has 15 entries.
    std::vector<int32_t> flags() const
    {
        std::vector<int32_t> f;
        for (int32_t i = 0; i < ModelData.autoBondCount; ++i)
            f.push_back(autoBonds[i].lsq);
        for (int32_t i = 0; i < ModelData.autoInteractionCount; ++i)
            f.push_back(autoInteractions[i].lsq);
        for (int32_t i = 0; i < ModelData.manInteractionCount; ++i)
            f.push_back(manInteractions[i].lsq);
        return f;
    }
};

} // namespace

TEST_F(ForceList, TwentyFiveConstantsPageInThreeStepsAndTheLastLinesAreIgnored)
{
    bonds(23);
    AutoInteractionSpec& ai = addrecord(autoInteractions, ModelData.autoInteractionCount,
                                        ModelData.autoInteractionCapacity);
    ai.force = 0.25;
    ai.lsq = 1;
    ManInteractionSpec& mi = addrecord(manInteractions, ModelData.manInteractionCount,
                                       ModelData.manInteractionCapacity);
    mi.force = 0.5;
    mi.lsq = 1;
    const bool ok = run([&](DialogDriver& d) {
        EXPECT_EQ(heading(d), "Showing coordinates 1 through 10 of 25");
        EXPECT_EQ(line(d, 0).substr(0, 8), "  1 Bond");
        EXPECT_TRUE(d.Checked(kBiglistCheckIds[0]));  // stored 0: refined
        EXPECT_FALSE(d.Checked(kBiglistCheckIds[1])); // stored 1: fixed
        // Press returns false while the dialog stays open; Last 10 on the first page leaves the
        // heading as it was.
        EXPECT_FALSE(d.Press(kBiglistLast10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 1 through 10 of 25");
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 11 through 20 of 25");
        EXPECT_EQ(line(d, 0).substr(0, 4), " 11 ");
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 21 through 25 of 25");
        EXPECT_EQ(line(d, 3).substr(0, 15), " 24 Interaction");
        EXPECT_EQ(line(d, 4).substr(0, 15), " 25 Inter- Man.");
        for (int i = 5; i < kBiglistLines; ++i)
            EXPECT_EQ(line(d, i), "") << i;
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 21 through 25 of 25");
        // Edits of the two interactions, and of lines past the end.
        d.SetText(kBiglistValueIds[3], "0.75");
        d.SetCheck(kBiglistCheckIds[4], true);
        d.SetText(kBiglistValueIds[7], "9");
        d.SetCheck(kBiglistCheckIds[8], true);
        EXPECT_TRUE(d.Press(kOkId));
    });
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(autoInteractions[0].force, 0.75);
    // Constant 24's box was not touched, so its flag stays 1.
    EXPECT_EQ(autoInteractions[0].lsq, 1);
    EXPECT_DOUBLE_EQ(manInteractions[0].force, 0.5);
    EXPECT_EQ(manInteractions[0].lsq, 0);
    // The edits past the end added no constant and raised no message.
    EXPECT_EQ(ModelData.fconTotal, 25);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// With exactly 20 the second page is full and also the last, so a second Next 10 does not move to
// an empty page.
TEST_F(ForceList, TwentyConstantsMoveOnceAndNoneShowAnEmptyPage)
{
    bonds(20);
    run([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 11 through 20 of 20");
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 11 through 20 of 20");
        EXPECT_FALSE(d.Press(kBiglistLast10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 1 through 10 of 20");
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

// With no constants the heading reads 1 through 0, paging does nothing, and OK still ends the
// list.
TEST_F(ForceList, NoConstantsShowAnEmptyPageAndOkChangesNothing)
{
    const bool ok = run([&](DialogDriver& d) {
        EXPECT_EQ(heading(d), "Showing coordinates 1 through 0 of 0");
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_FALSE(d.Press(kBiglistLast10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 1 through 0 of 0");
        EXPECT_TRUE(d.Press(kOkId));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ModelData.fconTotal, 0);
}

// A page shows one row per force constant it holds: its label, value field and least-squares
// box; the lines past the last constant show no field or box to edit, and paging back to a
// full page shows every row again.
TEST_F(ForceList, EachPageShowsARowPerConstantAndNoneBelowThem)
{
    // For 25 constants the pages visited are 1-10, 11-20 and 21-25, then Last 10 goes back to
    // 11-20, so the final entry is a full page again.
    const struct {
        int constants;
        std::vector<int> rowsPerPage; // visited with Next 10, then once back with Last 10
    } cases[] = {{0, {0}}, {3, {3}}, {10, {10}}, {25, {10, 10, 5, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.constants);
        ForceFieldGuard fresh; // each case on its own force field
        bonds(c.constants);
        run([&](DialogDriver& d) {
            for (size_t page = 0; page < c.rowsPerPage.size(); ++page) {
                SCOPED_TRACE(heading(d));
                const int rows = c.rowsPerPage[page];
                for (int i = 0; i < kBiglistLines; ++i) {
                    // A used line has a label, a shown value field and a shown box; an unused one
                    // has none of them.
                    const bool used = i < rows;
                    EXPECT_EQ(!line(d, i).empty(), used) << "line " << i;
                    EXPECT_EQ(d.Find(kBiglistValueIds[i])->IsShown(), used) << "field " << i;
                    EXPECT_EQ(d.Find(kBiglistCheckIds[i])->IsShown(), used) << "box " << i;
                }
                // Next 10 while at least two entries remain, Last 10 before the final entry,
                // nothing after it; for {10, 10, 5, 10} that is Next, Next, Last, and for a single
                // entry no press at all.
                if (page + 2 < c.rowsPerPage.size())
                    d.Press(kBiglistNext10Id);
                else if (page + 2 == c.rowsPerPage.size())
                    d.Press(kBiglistLast10Id);
            }
            EXPECT_TRUE(d.Press(kCancelId));
        });
    }
}

// Each AnswerTo sets the reply to the next question with that text; the three questions asked are
// the whole log checked at the end.
TEST_F(ForceList, LeavingAChangedPageAsksYesNoOrCancel)
{
    bonds(25);
    run([&](DialogDriver& d) {
        // Cancel stays on the page with the edit on screen.
        d.SetText(kBiglistValueIds[0], "2.5");
        messages.AnswerTo("Save changes in current list?", MsgAnswer::Cancel);
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 1 through 10 of 25");
        EXPECT_EQ(d.Text(kBiglistValueIds[0]), "2.5");
        // Yes stores it.
        messages.AnswerTo("Save changes in current list?", MsgAnswer::Yes);
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_EQ(heading(d), "Showing coordinates 11 through 20 of 25");
        EXPECT_DOUBLE_EQ(autoBonds[0].force, 2.5);
        // No drops it.
        d.SetCheck(kBiglistCheckIds[1], true); // row 12 is fixed
        messages.AnswerTo("Save changes in current list?", MsgAnswer::No);
        EXPECT_FALSE(d.Press(kBiglistLast10Id));
        EXPECT_EQ(autoBonds[11].lsq, 1);
        EXPECT_EQ(heading(d), "Showing coordinates 1 through 10 of 25");
        // An unchanged page asks nothing.
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_TRUE(d.Press(kOkId));
    });
    EXPECT_EQ(messages.log.size(), 3u) << messages.Texts();
}

TEST_F(ForceList, ATickedBoxIsStoredAsRefinedOnOk)
{
    // bonds(3) stores flags {0, 1, 0}; ticking box 1 and unticking box 0 swap the first two, and
    // box 2 keeps its 0.
    bonds(3);
    wxFont listing(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
    AppState.listFont = &listing; // the fixture puts the program's font back
    run([&](DialogDriver& d) {
        d.SetCheck(kBiglistCheckIds[1], true);
        d.SetCheck(kBiglistCheckIds[0], false);
        d.Screenshot("biglist");
        EXPECT_TRUE(d.Press(kOkId));
    });
    EXPECT_EQ(autoBonds[0].lsq, 1);
    EXPECT_EQ(autoBonds[1].lsq, 0);
    EXPECT_EQ(autoBonds[2].lsq, 0);
    // The constant table's entry follows the record's flag after OK.
    EXPECT_EQ(ModelData.fconInfo[1].lsq, 0);
}

TEST_F(ForceList, CancelPutsBackSetAllClearAllAndStoredPages)
{
    // Before holds {0, 1, 0, 1, ...}; the edit stored with Yes, the Set All answered Ok and the
    // Clear All answered Cancel all happen while the list is open.
    bonds(15);
    const std::vector<int32_t> before = flags();
    const bool ok = run([&](DialogDriver& d) {
        d.SetText(kBiglistValueIds[2], "3.5");
        messages.AnswerTo("Save changes in current list?", MsgAnswer::Yes);
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        EXPECT_DOUBLE_EQ(autoBonds[2].force, 3.5);
        messages.AnswerTo("Set all least-squares flags?", MsgAnswer::Ok);
        EXPECT_FALSE(d.Press(kBiglistSetAllId));
        // Set All writes the records at once, and constant 12 (box 1 of page 2, stored 1 before)
        // now shows ticked.
        EXPECT_EQ(flags(), std::vector<int32_t>(15, 0));
        EXPECT_TRUE(d.Checked(kBiglistCheckIds[1]));
        messages.AnswerTo("Clear all least-squares flags?", MsgAnswer::Cancel);
        EXPECT_FALSE(d.Press(kBiglistClearAllId));
        EXPECT_EQ(flags(), std::vector<int32_t>(15, 0));
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_FALSE(ok);
    // Cancel restores the flags and the value of row 2 (1.03) even though both were stored while
    // the list was open.
    EXPECT_EQ(flags(), before);
    EXPECT_DOUBLE_EQ(autoBonds[2].force, 1.03);
}

TEST_F(ForceList, ClearAllClearsEveryFlagOnOk)
{
    bonds(12);
    run([&](DialogDriver& d) {
        messages.AnswerTo("Clear all least-squares flags?", MsgAnswer::Ok);
        EXPECT_FALSE(d.Press(kBiglistClearAllId));
        EXPECT_FALSE(d.Checked(kBiglistCheckIds[0]));
        EXPECT_TRUE(d.Press(kOkId));
    });
    // Clear All stores 1 (fixed) for all 12 constants.
    EXPECT_EQ(flags(), std::vector<int32_t>(12, 1));
}

TEST_F(ForceList, FullPrecisionValuesSurviveOkAndPaging)
{
    bonds(12);
    autoBonds[0].force = 1.23456789;
    autoBonds[11].force = 1.23456789e-7;
    run([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kBiglistNext10Id)); // nothing typed: no question
        EXPECT_FALSE(d.Press(kBiglistLast10Id));
        EXPECT_TRUE(d.Press(kOkId));
    });
    // Exact equality, not near: after paging and OK with nothing typed the stored doubles must be
    // unchanged, not values read back from the fields' text.
    EXPECT_EQ(autoBonds[0].force, 1.23456789);
    EXPECT_EQ(autoBonds[11].force, 1.23456789e-7);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// A data file with every kind of force constant (Urey-Bradley and interactions included):
// paging, Set All and Clear All, then Cancel leave the force field exactly as read; OK without
// an edit writes the same force field again.
TEST_F(ForceList, EveryKindOfConstantFromADataFileComesBackOnCancelAndOk)
{
    // opendatafileat returns 1 when the file is read.
    ASSERT_EQ(opendatafileat(std::string(KELNARO_TEST_DATA_DIR) + "/app/every_kind.knr"), 1)
        << messages.Texts();
    buildfcontable();
    const int total = ModelData.fconTotal;
    ASSERT_GT(total, 0);
    // The written text of the force field serves as the snapshot; Set All must change it, and
    // Cancel and an unedited OK must leave it equal.
    const std::string before = writtensection();
    // run returns false on Cancel, so cancelled is true only when the list ended through Cancel.
    const bool cancelled = !run([&](DialogDriver& d) {
        EXPECT_EQ(heading(d), "Showing coordinates 1 through " +
                                  std::to_string(std::min(total, 10)) + " of " +
                                  std::to_string(total));
        messages.AnswerTo("Set all least-squares flags?", MsgAnswer::Ok);
        EXPECT_FALSE(d.Press(kBiglistSetAllId));
        EXPECT_NE(writtensection(), before);
        EXPECT_FALSE(d.Press(kBiglistNext10Id));
        messages.AnswerTo("Clear all least-squares flags?", MsgAnswer::Ok);
        EXPECT_FALSE(d.Press(kBiglistClearAllId));
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(writtensection(), before);
    EXPECT_TRUE(run([&](DialogDriver& d) { EXPECT_TRUE(d.Press(kOkId)); }));
    EXPECT_EQ(writtensection(), before);
}
