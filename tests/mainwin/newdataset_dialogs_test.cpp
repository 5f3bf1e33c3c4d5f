// New through the real structure-input dialogs: Title/Axes, the symmetry set-up, Input Atoms
// and Atom Types, then the main window and the saved file; and Cancel in Input Atoms, which
// puts the previous data set back.
#include "mainwin/mainframe_fixture.h"

#include "app/datafile.h"
#include "model/ui/ctitleaxes.h"
#include "model/ui/xatoms.h"
#include "model/ui/xtypes.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSymmetryOptions = 8803; // the list of the symmetry option chooser
// The question asked after the symmetry chooser is cancelled. The first test expects it as the
// first logged message and answers Yes.
const char* const kMustSelect =
    "A symmetry option must be selected - do you want to select 'Use no symmetry' ?";

using Script = std::function<void(DialogDriver&)>;

// The title check runs before the script's presses, so a dialog that opens out of order fails on
// its title. The title and script are captured by value because the expectation runs inside
// wxTEST_DIALOG, after this function has returned.
wxExpectModal<Validialog> dialog(const char* title, Script script)
{
    return wxExpectModal<Validialog>([title, script](Validialog&, DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), title);
        script(d);
    });
}

// Title/Axes: a title over two lines and the cell 5, 6, 7, 90, 90, 120.
wxExpectModal<Validialog> titleaxes()
{
    return dialog("Title/Axes", [](DialogDriver& d) {
        // The final check looks for one saved line "Typed in", so the two typed lines come out
        // joined by a space.
        d.SetText(kTitleFieldId, "Typed\nin");
        const char* cell[6] = {"5", "6", "7", "90", "90", "120"};
        // Six consecutive field ids: three lengths and three angles in degrees. The file stores
        // the angles in radians: 90 gives 1.570796 and 120 gives 2.094395.
        for (int i = 0; i < 6; ++i)
            d.SetText(kCellFieldId + i, cell[i]);
        for (int i = 0; i < 3; ++i)
            d.SetCheck(kTranslationBoxId + i, true);
        EXPECT_TRUE(d.Press(kOkId));
    });
}

// The symmetry option chooser, cancelled: New then asks for no symmetry.
wxExpectModal<Validialog> nosymmetry()
{
    return dialog("Symmetry Option", [](DialogDriver& d) {
        // Cancel after the selection still leads New to ask the kMustSelect question rather than
        // take the selected entry.
        d.Select(kSymmetryOptions, 0);
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

using NewDataSetDialogs = MainWindowTest;

} // namespace

TEST_F(NewDataSetDialogs, NewWalksTheInputDialogsAndSavesWhatWasTyped)
{
    // The answers are used in order: Yes to the kMustSelect question, then No to the question that
    // follows it.
    messages.answers = {MsgAnswer::Yes, MsgAnswer::No}; // no symmetry; no force dialogs
    bool result = false;
    // wxTEST_DIALOG expects these four modal dialogs in exactly this order.
    wxTEST_DIALOG(result = DoNewDataSet(), titleaxes(), nosymmetry(),
                  dialog("Input Atoms",
                         [](DialogDriver& d) {
                             d.SetText(kAtomsLabelId, "Si1");
                             d.SetText(kAtomsTypeId, "14");
                             d.SetText(kAtomsXId, "0.25");
                             // New returns false, so the dialog stays open with a second atom. The
                             // edits that follow fill in O1.
                             EXPECT_FALSE(d.Press(kAtomsNewId));
                             d.SetText(kAtomsLabelId, "O1");
                             d.SetText(kAtomsTypeId, "8");
                             d.SetText(kAtomsXId + 2, "0.5");
                             EXPECT_TRUE(d.Press(kOkId));
                         }),
                  dialog("Atom Types", [](DialogDriver& d) {
                      d.SetText(kTypesTypeId, "14");
                      d.SetText(kTypesMassId, "28.0855");
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    EXPECT_TRUE(result);
    // Two messages are logged: the kMustSelect question and the second question answered No.
    ASSERT_EQ(messages.log.size(), 2u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, kMustSelect);
    ASSERT_NE(mainFrame, nullptr);
    EXPECT_TRUE(mainFrame->IsShown());
    // Until it is saved, the new data set carries the name dummy.knr.
    EXPECT_EQ(mainFrame->GetTitle(), "KELNARO [dummy.knr]");
    EXPECT_EQ(ModelData.symOption, 5);
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    ASSERT_EQ(ModelData.atomTypeCount, 1);

    const std::string path = dir.file("typed.knr");
    ASSERT_EQ(writedatafile(path.c_str()), 1) << messages.Texts();
    const std::string text = readfile(path);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> all;
    // The text is split into lines so that has() matches whole lines, not substrings.
    while (std::getline(lines, line))
        all.push_back(line);
    auto has = [&](const std::string& wanted) {
        for (const std::string& l : all)
            if (l == wanted)
                return true;
        return false;
    };
    EXPECT_TRUE(has("Typed in")) << text;
    // The cell with its angles in radians, six decimals.
    EXPECT_TRUE(has("CELL 5.000000 6.000000 7.000000 1.570796 1.570796 2.094395 ")) << text;
    EXPECT_NE(text.find("Si1"), std::string::npos);
    EXPECT_NE(text.find("O1"), std::string::npos);
}

TEST_F(NewDataSetDialogs, CancelInInputAtomsPutsThePreviousDataSetBack)
{
    // A recognisable old data set (title, one atom, first cell length) is compared after the
    // Cancel.
    std::snprintf(ModelData.title, sizeof ModelData.title, "Old");
    // Room for one record must exist before inputAtoms[0] is written.
    ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, 1));
    std::snprintf(inputAtoms[0].label, sizeof inputAtoms[0].label, "N1");
    inputAtoms[0].type = 7;
    ModelData.inputAtomCount = 1;
    ModelData.cell[0] = 5.25;
    // Only one answer is needed: Cancel in Input Atoms ends New before any later question.
    messages.answers = {MsgAnswer::Yes};
    // result starts as true, so the later EXPECT_FALSE proves that DoNewDataSet's return was
    // assigned.
    bool result = true;
    wxTEST_DIALOG(result = DoNewDataSet(), titleaxes(), nosymmetry(),
                  dialog("Input Atoms", [](DialogDriver& d) {
                      // The new data set starts without atoms: the dialog made one.
                      EXPECT_EQ(d.Text(kAtomsLabelId), "C");
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    EXPECT_FALSE(result);
    // No main window was created for the abandoned data set.
    EXPECT_EQ(mainFrame, nullptr);
    EXPECT_STREQ(ModelData.title, "Old");
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "N1");
    EXPECT_EQ(ModelData.cell[0], 5.25);
}
