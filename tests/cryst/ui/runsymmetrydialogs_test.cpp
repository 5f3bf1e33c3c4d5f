// The symmetry set-up loop driven through real modal runs: the dialog of the option set, the
// chooser with its preselection, the questions of "no symmetry", and the ways out.
#include "app/datafile.h"
#include "cryst/ui/csymdlg.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "symfixture.h"

#include <sstream>

namespace {

// Ids of the chooser's radio box and of each option dialog's change-option button.
constexpr int kOptions = 8803;
constexpr int kRunSpaceChangeOption = 8049;
constexpr int kRunPointChangeOption = 8805;
constexpr int kCustomChangeOption = 8866;

// The question asked after the chooser is cancelled on a new data set.
const char* const kMustSelect =
    "A symmetry option must be selected - do you want to select 'Use no symmetry' ?";
const char* const kCurrentlyNone =
    "Current option is to use no symmetry - do you want to change ?";

using Script = std::function<void(DialogDriver&)>;

// An expected dialog, checked by its title, then driven.
wxExpectModal<Validialog> dialog(const char* title, Script script)
{
    // Checks the title first, so a dialog that opens out of turn fails before the script drives
    // it.
    return wxExpectModal<Validialog>([title, script](Validialog&, DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), title);
        script(d);
    });
}

// The chooser: checks the preselected item, then chooses item (0-based) with OK, or cancels
// when item is -1.
wxExpectModal<Validialog> chooser(int preselected, int item)
{
    // Pass -1 as item to make the chooser cancel after the preselection has been checked.
    return dialog("Symmetry Option", [=](DialogDriver& d) {
        EXPECT_EQ(d.Selection(kOptions), preselected);
        if (item < 0) {
            EXPECT_TRUE(d.Press(kCancelId));
            return;
        }
        d.Select(kOptions, item);
        EXPECT_TRUE(d.Press(kOkId));
    });
}

wxExpectModal<Validialog> pressing(const char* title, int button)
{
    return dialog(title, [=](DialogDriver& d) { EXPECT_TRUE(d.Press(button)); });
}

// Checks everything the no-symmetry choice writes: option and jsymop 5, a single operator
// "X,Y,Z;", P1, C1 and acentric.
bool nosymmetry()
{
    return ModelData.symOption == 5 && jsymop == 5 && ModelData.symOpCount == 1 &&
           std::string(ModelData.symOpText[0]) == "X,Y,Z;" &&
           std::string(ModelData.spaceGroupHM) == "P1" &&
           std::string(ModelData.pointGroupSchoenflies) == "C1" && ModelData.acentric == 1;
}

using SymmetrySetUpLoop = SymmetryDialogTest;

} // namespace

TEST_F(SymmetrySetUpLoop, ChooserListsTheOptionsAndShowsItsHelpPage)
{
    Csymdlg dlg;
    int item = -1;
    wxTEST_DIALOG(item = dlg.Run(nullptr),
                  dialog("Symmetry Option", [&](DialogDriver& d) {
                      auto* box = d.Control<wxRadioBox>(kOptions);
                      ASSERT_EQ(box->GetCount(), 4u);
                      EXPECT_EQ(box->GetString(0), "Space group");
                      EXPECT_EQ(box->GetString(1), "Point group");
                      EXPECT_EQ(box->GetString(2), "Custom point or space group");
                      EXPECT_EQ(box->GetString(3), "Use no symmetry");
                      EXPECT_EQ(box->GetLabel(), "Symmetry options");
                      EXPECT_FALSE(d.Press(kHelpId));
                      d.Screenshot("csymdlg");
                      d.Select(kOptions, 2);
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    // Run returns the chosen item plus one: item 2 gives 3.
    EXPECT_EQ(item, 3);
    EXPECT_TRUE(messages.Saw("hidd_input1_symmetry.htm")) << messages.Texts();
    EXPECT_EQ(ModelData.symOption, 0); // only "Use no symmetry" is applied by the chooser
}

TEST_F(SymmetrySetUpLoop, ChooserPreselectsTheItemOfTheOption)
{
    // Each pair is an option and the item it preselects. Options 0 and 1 preselect item 0, 2 and 3
    // item 1, 4 item 2, and 5 item 3. The out-of-range values 11 and -4 fall back to item 0.
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {11, 0}, {-4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        ModelData.symOption = c[0];
        Csymdlg dlg;
        wxTEST_DIALOG(dlg.Run(nullptr), chooser(c[1], -1));
    }
}

TEST_F(SymmetrySetUpLoop, NewDataSetCancelledTakesNoSymmetryOnYes)
{
    // The answer is queued for the question that follows the cancelled chooser.
    messages.answers = {MsgAnswer::Yes};
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr), chooser(0, -1));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, kMustSelect);
    EXPECT_EQ(messages.log[0].caption, "");
    EXPECT_EQ(messages.log[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(nosymmetry());
    EXPECT_EQ(ModelData.pointGroupNumber, 1);
    EXPECT_EQ(ModelData.symMatricesSet, 0);
}

TEST_F(SymmetrySetUpLoop, NewDataSetCancelledAndNoOpensTheChooserAgain)
{
    messages.answers = {MsgAnswer::No};
    // "No" opens the chooser again. Choosing item 3 there applies no symmetry without asking a
    // second time, which is why only one message is logged.
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr), chooser(0, -1), chooser(0, 3));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, kMustSelect);
    EXPECT_TRUE(nosymmetry());
}

TEST_F(SymmetrySetUpLoop, SpaceGroupOptionOpensItsDialogAndEndsAfterIt)
{
    ModelData.symOption = 1;
    // Option 1 leads straight to the space-group dialog. Cancel ends the loop and applies nothing.
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr), pressing("Space-Group Symmetry", kCancelId));
    EXPECT_EQ(ModelData.symOption, 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SymmetrySetUpLoop, ChangeOptionGoesToTheChooserWithTheOptionPreselected)
{
    ModelData.symOption = 1;
    // OK on the option already set ends the set-up without its dialog.
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr), pressing("Space-Group Symmetry", kRunSpaceChangeOption),
                  chooser(0, 0));
    EXPECT_EQ(ModelData.symOption, 1);
    // Another option opens its dialog; the chooser cancelled with an option set comes back.
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr), pressing("Space-Group Symmetry", kRunSpaceChangeOption),
                  chooser(0, -1), chooser(0, 1),
                  pressing("Symmetry - Point Group from Table", kCancelId));
    EXPECT_EQ(ModelData.symOption, 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SymmetrySetUpLoop, NoSymmetryChosenWhileASpaceGroupIsSetEndsAtOnce)
{
    ModelData.symOption = 1;
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr), pressing("Space-Group Symmetry", kRunSpaceChangeOption),
                  chooser(0, 3));
    EXPECT_TRUE(nosymmetry());
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SymmetrySetUpLoop, NoSymmetryOptionAsksWhetherToChange)
{
    ModelData.symOption = 5;
    messages.answers = {MsgAnswer::No};
    // With option 5, only the question appears; "No" ends the loop, so no wxTEST_DIALOG is needed.
    RunSymmetryDialogs(nullptr); // no dialog: the question alone
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, kCurrentlyNone);
    EXPECT_EQ(messages.log[0].caption, "");
    EXPECT_EQ(ModelData.symOption, 5);

    messages.log.clear();
    messages.answers = {MsgAnswer::Yes};
    // "Yes" opens the chooser on item 3. Item 2 opens the custom dialog, and cancelling it keeps
    // option 5. The single message logged is the question.
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr), chooser(3, 2),
                  pressing("Symmetry - Custom", kCancelId));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(ModelData.symOption, 5);
}

TEST_F(SymmetrySetUpLoop, CustomChoiceFromAPointGroupOpensTheCustomDialog)
{
    // From a point-group option, the change button opens the chooser on item 1. Item 2 then opens
    // the custom dialog.
    ModelData.symOption = 3;
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr),
                  pressing("Symmetry - Point Group from Table", kRunPointChangeOption),
                  chooser(1, 2), pressing("Symmetry - Custom", kCancelId));
    // With option 4, the chooser opens on item 2. Choosing item 2 again ends the loop without
    // reopening the custom dialog.
    ModelData.symOption = 4;
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr),
                  pressing("Symmetry - Custom", kCustomChangeOption), chooser(2, 2));
    EXPECT_EQ(ModelData.symOption, 4);
}

// The no-symmetry answer as the data file records it.
TEST_F(SymmetrySetUpLoop, NoSymmetryIsWhatTheDataFileRecords)
{
    messages.answers = {MsgAnswer::Yes};
    wxTEST_DIALOG(RunSymmetryDialogs(nullptr), chooser(0, -1));
    TempDir dir;
    const std::string path = dir.file("nosym.knr");
    // writedatafile returns 1 on success. Its messages are printed if the write fails.
    ASSERT_EQ(writedatafile(path.c_str()), 1) << messages.Texts();
    std::istringstream text(readfile(path));
    std::string line;
    bool sym1 = false, oper = false, intn = false;
    int operators = 0;
    // Each flag keeps the result for the last line with its keyword. The OPER count catches any
    // operator line beyond the single "X,Y,Z;".
    while (std::getline(text, line)) {
        if (line.rfind("SYM1 ", 0) == 0)
            sym1 = line.rfind("SYM1 5 ", 0) == 0;
        if (line.rfind("OPER ", 0) == 0) {
            ++operators;
            oper = line == "OPER X,Y,Z;";
        }
        if (line.rfind("INTN ", 0) == 0)
            intn = line == "INTN P1";
    }
    EXPECT_TRUE(sym1);
    EXPECT_TRUE(oper);
    EXPECT_EQ(operators, 1);
    EXPECT_TRUE(intn);
}
