// The point-group dialog driven through real modal runs: the table of 58 entries, the
// crystallographic groups through their representative space groups, the point-group files
// of data/SYM, a file typed or browsed, and failures that keep the dialog open and the data
// set as it was.
#include "cryst/ui/csympt.h"
#include "symfixture.h"
#include "dialogs/pressenter.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>
#include <sstream>

namespace {

// The radio button for entry n has the id kFirstEntry + n.
constexpr int kFirstEntry = 8806;
constexpr int kFileField = 8864, kBrowse = 8865, kPointChangeOption = 8805, kLinearLabel = 8710;
// Entry indices into the 58-entry table, which run from 0 to 57, with kReadFile the last.
constexpr int kC1 = 0, kC2 = 3, kD4d = 20, kS6 = 34, kPointCentric = 56, kReadFile = 57;

using PointGroupDialog = SymmetryDialogTest;

// Runs the dialog modally and executes the script while it is open. The test results show Run
// giving 1 after OK and 0 after Cancel or Change Option. result stays -1 only if Run never returns
// a value.
int runpoint(std::function<void(DialogDriver&)> script)
{
    Csympt dlg;
    int result = -1;
    wxTEST_DIALOG(result = dlg.Run(nullptr),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
    return result;
}

// Chooses the entry and presses OK; true when the dialog ended.
std::function<void(DialogDriver&)> choose(int entry, bool ends = true)
{
    // Captures by value, because the script runs later inside the modal run. When OK should leave
    // the dialog open, Cancel is pressed so the modal run can finish.
    return [=](DialogDriver& d) {
        click(d, kFirstEntry + entry);
        EXPECT_EQ(d.Press(kOkId), ends);
        if (!ends) {
            EXPECT_TRUE(d.Press(kCancelId));
        }
    };
}

std::string symfolder(const std::string& name)
{
    // Builds the path of a point-group file in the SYM folder under KELNARO_DATA_DIR.
    return std::string(KELNARO_DATA_DIR) + "/SYM/" + name;
}

} // namespace

// The stored list index picks the radio button that opens checked, and cartSymFileName fills the
// file field. Help does not close the dialog and records its page name among the messages. Cancel
// leaves symOption at 0.
TEST_F(PointGroupDialog, ShowsTheTableAndOpensOnTheLastEntry)
{
    ModelData.pointGroupListIndex = kD4d;
    std::snprintf(ModelData.cartSymFileName, sizeof ModelData.cartSymFileName, "D4d.sym");
    EXPECT_EQ(runpoint([&](DialogDriver& d) {
                  EXPECT_EQ(d.Dialog()->GetTitle(), "Symmetry - Point Group from Table");
                  for (int entry = 0; entry < kPointGroupEntries; ++entry) {
                      auto* radio = d.Control<wxRadioButton>(kFirstEntry + entry);
                      ASSERT_NE(radio, nullptr);
                      EXPECT_EQ(radio->GetLabel(), Csympt::EntryLabel(entry));
                      EXPECT_EQ(radio->GetValue(), entry == kD4d) << entry;
                  }
                  EXPECT_EQ(d.Find(kLinearLabel)->GetLabel(), "Linar groups -   ");
                  EXPECT_EQ(d.Text(kFileField), "D4d.sym");
                  EXPECT_FALSE(d.Press(kHelpId));
                  d.Screenshot("csympt");
                  EXPECT_TRUE(d.Press(kCancelId));
              }),
              0);
    EXPECT_TRUE(messages.Saw("hidd_input1_sympoints.htm")) << messages.Texts();
    EXPECT_EQ(ModelData.symOption, 0);
}

TEST_F(PointGroupDialog, AnEntryOutsideTheListOpensOnC1)
{
    // Both an index past the last entry and a negative index open with C1 checked, and Cancel
    // leaves the stored index as it was.
    for (int index : {58, -1}) {
        SCOPED_TRACE(index);
        ModelData.pointGroupListIndex = index;
        runpoint([&](DialogDriver& d) {
            EXPECT_TRUE(on(d, kFirstEntry + kC1));
            EXPECT_TRUE(d.Press(kCancelId));
        });
        EXPECT_EQ(ModelData.pointGroupListIndex, index);
    }
}

// Each code of the table: the 32 crystal classes by number, 25 files, the typed file.
TEST_F(PointGroupDialog, EntryCodesCoverTheClassesAndTheFiles)
{
    // Codes 1 to 32 are crystal classes. A code with a file name must have a non-empty .sym file
    // in the folder. The one remaining entry must be kReadFile, with code 200.
    std::set<int> classes, files;
    for (int entry = 0; entry < kPointGroupEntries; ++entry) {
        const int code = Csympt::EntryCode(entry);
        if (code >= 1 && code <= 32) {
            classes.insert(code);
        } else if (const char* name = Csympt::CodeFileName(code)) {
            files.insert(code);
            EXPECT_FALSE(readfile(symfolder(std::string(name) + ".sym")).empty()) << name;
        } else {
            EXPECT_EQ(entry, kReadFile);
            EXPECT_EQ(code, 200);
        }
    }
    EXPECT_EQ(classes.size(), 32u);
    EXPECT_EQ(files.size(), 25u);
    EXPECT_STREQ(Csympt::CodeFileName(Csympt::EntryCode(kPointCentric)), "Dih");
    EXPECT_STREQ(Csympt::CodeFileName(Csympt::EntryCode(kPointCentric - 1)), "Civ");
}

// OK on a crystallographic entry sets symOption and jsymop to 2. It fills the point-group number,
// the table row, the space-group number text, the Schoenflies symbol padded to five characters,
// and the space-group number. For example, C2 gives point group 4, row 3, "3:c" and group 3.
TEST_F(PointGroupDialog, CrystallographicGroupsTakeTheirRepresentativeSpaceGroup)
{
    const struct {
        int entry;
        int pointGroup;
        int row;
        const char* number;
        const char* schoenflies;
        int spaceGroup;
    } cases[] = {
        {kC1, 1, 1, "1", "C1   ", 1},
        {kC2, 4, 3, "3:c", "C2   ", 3},
        {kS6, 27, 10, "147", "C3I  ", 147},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schoenflies);
        jsymop = 0;
        EXPECT_EQ(runpoint(choose(c.entry)), 1);
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        EXPECT_EQ(ModelData.symOption, 2);
        EXPECT_EQ(jsymop, 2);
        EXPECT_EQ(ModelData.pointGroupListIndex, c.entry);
        EXPECT_EQ(ModelData.pointGroupNumber, c.pointGroup);
        EXPECT_EQ(ModelData.cryPointGroupIndex, c.row);
        EXPECT_STREQ(ModelData.spaceGroupNumber, c.number);
        EXPECT_STREQ(ModelData.pointGroupSchoenflies, c.schoenflies);
        EXPECT_EQ(ModelData.spaceGroupNo, c.spaceGroup);
    }
}

// The dialog opens with the focus on its field, not on "Change Symmetry Option", so that
// Enter after choosing a group is OK.
TEST_F(PointGroupDialog, EnterAfterChoosingAGroupIsOk)
{
    // The focus starts on the file field and OK is the default item, so Enter in the field ends
    // the dialog with result 1. Cancel is pressed only if Enter failed to end it.
    jsymop = 0;
    EXPECT_EQ(runpoint([](DialogDriver& d) {
                  EXPECT_NE(focusedcontrol(d), d.Find(kPointChangeOption));
                  EXPECT_EQ(focusedcontrol(d), d.Find(kFileField));
                  EXPECT_EQ(d.Dialog()->GetDefaultItem(), d.Find(kOkId));
                  click(d, kFirstEntry + kC2);
                  d.Find(kFileField)->SetFocus();
                  pressenter(d, kFileField);
                  EXPECT_TRUE(d.Ended());
                  if (!d.Ended())
                      d.Press(kCancelId);
              }),
              1);
    EXPECT_EQ(ModelData.symOption, 2);
    EXPECT_EQ(ModelData.pointGroupNumber, 4);
}

// OK on a file entry reads the named file: symOption and jsymop become 3, and the element count is
// the file's, for example 120 for Ih. pointGroupNumber is 1 for each of these groups.
TEST_F(PointGroupDialog, FileGroupsAreReadFromTheProgramsFolder)
{
    const struct {
        int entry;
        const char* file;
        const char* name;
        int elements;
    } cases[] = {{kD4d, "D4d.sym", "D4d", 16}, {kPointCentric, "Dih.sym", "Dih", 32},
                 {54, "Ih.sym", "Ih", 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(runpoint(choose(c.entry)), 1);
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        EXPECT_STREQ(ModelData.cartSymFileName, c.file);
        EXPECT_EQ(ModelData.symOption, 3);
        EXPECT_EQ(jsymop, 3);
        EXPECT_STREQ(ModelData.pointGroupSchoenflies, c.name);
        EXPECT_EQ(ModelData.symElementCount, c.elements);
        EXPECT_EQ(ModelData.pointGroupNumber, 1);
    }
}

TEST_F(PointGroupDialog, ATypedFileIsReadAsItIsNamed)
{
    // A header of 200 matrices: the reader keeps 192 and says so.
    TempDir dir;
    // The header claims 200 matrices, and 200 identity matrices follow, one per line.
    std::ostringstream big;
    big << "Big 1 200 1\n";
    for (int k = 0; k < 200; ++k)
        big << "1 0 0 0 1 0 0 0 1\n";
    big << "1 1 1 2 1 3\n1 1 1 2 1 3 1 4 1 5 1 6\nA 1 1 1\n1 1 1 1 1 1\n0 0 2\n1\n";
    const std::string path = dir.write("big.sym", big.str());
    runpoint([&](DialogDriver& d) {
        click(d, kFirstEntry + kReadFile);
        d.SetText(kFileField, path);
        // Whether OK ends the dialog is not checked here; if it stays open, Cancel closes it.
        d.Press(kOkId);
        if (!d.Ended())
            d.Press(kCancelId);
    });
    ASSERT_FALSE(messages.log.empty());
    EXPECT_EQ(messages.log[0].text, "Too many symmetry matrices (200) - only 192 will be read");
    EXPECT_EQ(messages.log[0].caption, "Error");

    // A file of the folder given by its full path.
    messages.log.clear();
    // A typed full path is stored as it was typed in cartSymFileName, and the list index becomes
    // kReadFile.
    EXPECT_EQ(runpoint([&](DialogDriver& d) {
                  click(d, kFirstEntry + kReadFile);
                  d.SetText(kFileField, symfolder("C5v.sym"));
                  EXPECT_TRUE(d.Press(kOkId));
              }),
              1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(ModelData.pointGroupListIndex, kReadFile);
    EXPECT_EQ(std::string(ModelData.cartSymFileName), symfolder("C5v.sym"));
    EXPECT_STREQ(ModelData.pointGroupSchoenflies, "C5v");
    EXPECT_EQ(ModelData.symOption, 3);
}

// An empty file name brings the browse question, which is declined, and OK then leaves symOption,
// jsymop and the list index as they were.
TEST_F(PointGroupDialog, AFileThatCannotBeReadKeepsTheDialogOpenAndTheDataSet)
{
    ModelData.symOption = 2;
    ModelData.pointGroupListIndex = kC1;
    std::snprintf(ModelData.pointGroupSchoenflies, sizeof ModelData.pointGroupSchoenflies, "C1");
    // The browse question comes twice and is declined both times.
    messages.answers = {MsgAnswer::Cancel, MsgAnswer::Cancel};
    runpoint([&](DialogDriver& d) {
        click(d, kFirstEntry + kReadFile);
        d.SetText(kFileField, "");
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text,
                  "Error opening Cartesian symmetry file - browse to find file?");
        EXPECT_EQ(ModelData.symOption, 2);
        EXPECT_EQ(jsymop, 0);
        EXPECT_EQ(ModelData.pointGroupListIndex, kC1);
        // A group of the list whose folder is missing: the same question.
        TempDir elsewhere;
        // Pointing the start directory at an empty folder makes D4d's file unreachable, so the
        // same question comes a second time.
        AppState.startDirectory = elsewhere.path();
        click(d, kFirstEntry + kD4d);
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_EQ(messages.log.size(), 2u);
        EXPECT_STREQ(ModelData.cartSymFileName, saved().cartSymFileName);
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_STREQ(ModelData.pointGroupSchoenflies, "C1");
    EXPECT_EQ(ModelData.symOption, 2);
}

TEST_F(PointGroupDialog, AFailedAssignmentKeepsTheDialogOpen)
{
    // With rhombohedral axes set, choosing Oh fails. The failure message is the last one logged,
    // OK keeps the dialog open, and symOption and pointGroupNumber keep their earlier values.
    ModelData.rhombohedralAxes = 1; // no cubic group on rhombohedral axes
    runpoint([&](DialogDriver& d) {
        click(d, kFirstEntry + 52); // Oh
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_FALSE(messages.log.empty());
        EXPECT_EQ(messages.log.back().text, "Point-group assignment failed");
        EXPECT_EQ(ModelData.symOption, 0);
        EXPECT_EQ(ModelData.pointGroupNumber, saved().pointGroupNumber);
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

TEST_F(PointGroupDialog, BrowseReadsTheFileAtOnceAndCancelPutsTheDataSetBack)
{
    const std::string ih = symfolder("Ih.sym");
    // The file dialog is answered with the Ih path and OK. Browse reads the file at once and
    // checks the kReadFile entry, but symOption changes only on OK. Cancel then restores the
    // Schoenflies symbol and the element count that saved() reports.
    wxTEST_DIALOG(Csympt().Run(nullptr),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                      click(d, kFirstEntry + kD4d);
                      EXPECT_FALSE(d.Press(kBrowse));
                      EXPECT_TRUE(on(d, kFirstEntry + kReadFile));
                      EXPECT_EQ(d.Text(kFileField), ih);
                      EXPECT_STREQ(ModelData.pointGroupSchoenflies, "Ih");
                      EXPECT_EQ(ModelData.symElementCount, 120);
                      EXPECT_EQ(ModelData.symOption, 0); // set by OK only
                      EXPECT_TRUE(d.Press(kCancelId));
                  }),
                  ExpectFileDialog(ih, wxID_OK, [](wxFileDialog& f) {
                      EXPECT_EQ(f.GetMessage(), "Read a Symmetry File");
                  }));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_STRNE(ModelData.pointGroupSchoenflies, "Ih");
    EXPECT_EQ(ModelData.symElementCount, saved().symElementCount);

    // Browse and OK: the browsed group is the data set's.
    int result = 0;
    // Browse followed by OK gives result 1, with symOption 3 and the list index kReadFile.
    wxTEST_DIALOG(result = Csympt().Run(nullptr),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) {
                      EXPECT_FALSE(d.Press(kBrowse));
                      EXPECT_TRUE(d.Press(kOkId));
                  }),
                  ExpectFileDialog(ih, wxID_OK));
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(ModelData.pointGroupSchoenflies, "Ih");
    EXPECT_EQ(ModelData.symOption, 3);
    EXPECT_EQ(ModelData.pointGroupListIndex, kReadFile);
}

// Change Option returns 0 and resets jsymop to 0 so the caller goes back to the chooser; symOption
// and the list index stay as they were.
TEST_F(PointGroupDialog, ChangeOptionLeavesTheDataSetAndSendsTheLoopToTheChooser)
{
    ModelData.symOption = 3;
    jsymop = 3;
    EXPECT_EQ(runpoint([&](DialogDriver& d) {
                  click(d, kFirstEntry + kC2);
                  EXPECT_TRUE(d.Press(kPointChangeOption));
              }),
              0);
    EXPECT_EQ(jsymop, 0);
    EXPECT_EQ(ModelData.symOption, 3);
    EXPECT_EQ(ModelData.pointGroupListIndex, saved().pointGroupListIndex);
}
