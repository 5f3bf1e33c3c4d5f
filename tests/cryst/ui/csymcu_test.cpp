// The custom symmetry dialog driven through real modal runs: the operator lines edited,
// added and deleted in place, the 48-line and 31-character limits, the space group derived
// by "Get Symbol", what OK stores, and Cancel putting the data set back.
#include "cryst/ui/csymcu.h"
#include "symfixture.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

constexpr int kSymbol = 8136, kGetSymbol = 8138, kChangeOption = 8866, kCentric = 8206;
constexpr int kLattice = 8122, kAxis = 8175, kList = 8140, kEdit = 8052;
constexpr int kDelete = 8164, kAdd = 8142;
constexpr int kCentricItem = 0, kAcentricItem = 1;
constexpr int kAxisA = 0, kAxisB = 1, kAxisC = 2;

const char* const kTooMany =
    "No more than 48 symmetry operators may be entered - remove any lattice centerings";

using CustomDialog = SymmetryDialogTest;

void setlines(const std::vector<std::string>& lines)
{
    ModelData.symOpCount = static_cast<int>(lines.size());
    for (size_t n = 0; n < lines.size(); ++n)
        std::snprintf(ModelData.symOpText[n], kSymOpTextSize, "%s", lines[n].c_str());
}

std::vector<std::string> listed(DialogDriver& d)
{
    std::vector<std::string> out;
    auto* list = d.Control<wxListBox>(kList);
    for (unsigned n = 0; list && n < list->GetCount(); ++n)
        out.push_back(list->GetString(n).utf8_string());
    return out;
}

bool runcustom(std::function<void(DialogDriver&)> script)
{
    Csymcu dlg;
    bool result = false;
    wxTEST_DIALOG(result = dlg.Run(nullptr),
                  wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(d); }));
    return result;
}

} // namespace

TEST_F(CustomDialog, OpensWithTheDataSetAndCancelLeavesItAlone)
{
    setlines({"X,Y,Z;", "-X,Y,-Z;"});
    std::snprintf(ModelData.spaceGroupHM, sizeof ModelData.spaceGroupHM, "P 1 2 1");
    ModelData.latticeIndex = 0;
    ModelData.uniqueAxis = 0; // b
    ModelData.acentric = 1;
    ModelData.symOption = 4;
    EXPECT_FALSE(runcustom([&](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "Symmetry - Custom");
        EXPECT_EQ(d.Text(kSymbol), "P 1 2 1");
        EXPECT_EQ(d.Selection(kLattice), 0); // P for a lattice index below 1
        EXPECT_EQ(ModelData.latticeIndex, 1);
        EXPECT_EQ(d.Selection(kAxis), kAxisB);
        EXPECT_EQ(d.Selection(kCentric), kAcentricItem);
        EXPECT_EQ(listed(d), (std::vector<std::string>{"  1  X,Y,Z;", "  2  -X,Y,-Z;"}));
        EXPECT_EQ(d.Selection(kList), 0);
        EXPECT_EQ(d.Text(kEdit), "X,Y,Z;");
        EXPECT_FALSE(d.Press(kHelpId));
        d.Screenshot("csymcu");
        // Typing changes the line in the data set at once ...
        d.Select(kList, 1);
        EXPECT_EQ(d.Text(kEdit), "-X,Y,-Z;");
        d.SetText(kEdit, "-X,-Y,Z;");
        EXPECT_STREQ(ModelData.symOpText[1], "-X,-Y,Z;");
        EXPECT_EQ(listed(d)[1], "  2  -X,-Y,Z;");
        EXPECT_EQ(d.Selection(kList), 1);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // ... and Cancel puts everything back.
    EXPECT_EQ(operators(), (std::vector<std::string>{"X,Y,Z;", "-X,Y,-Z;"}));
    EXPECT_EQ(ModelData.latticeIndex, 0);
    EXPECT_EQ(ModelData.symOption, 4);
    EXPECT_TRUE(messages.Saw("hidd_input1_symcustom.htm")) << messages.Texts();
}

TEST_F(CustomDialog, LinesAreAddedEditedAndDeleted)
{
    setlines({"X,Y,Z;", "-X,-Y,Z;", "-X,Y,-Z;", "X,-Y,-Z;", "-X,-Y,-Z;"});
    EXPECT_TRUE(runcustom([&](DialogDriver& d) {
        // Delete line 3 of 5: asked by number, the later lines move up.
        messages.answers = {MsgAnswer::No, MsgAnswer::Yes};
        d.Select(kList, 2);
        EXPECT_FALSE(d.Press(kDelete));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "Delete symmetry line number 3 ?");
        EXPECT_EQ(messages.log[0].caption, "");
        EXPECT_EQ(messages.log[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(ModelData.symOpCount, 5); // No
        EXPECT_FALSE(d.Press(kDelete));
        EXPECT_EQ(operators(),
                  (std::vector<std::string>{"X,Y,Z;", "-X,-Y,Z;", "X,-Y,-Z;", "-X,-Y,-Z;"}));
        EXPECT_EQ(d.Text(kEdit), "X,-Y,-Z;");
        // Deleting the last line selects the first.
        messages.answers = {MsgAnswer::Yes};
        d.Select(kList, 3);
        EXPECT_FALSE(d.Press(kDelete));
        EXPECT_EQ(ModelData.symOpCount, 3);
        EXPECT_EQ(d.Selection(kList), 0);
        EXPECT_EQ(d.Text(kEdit), "X,Y,Z;");
        // A new line is empty and selected; typing fills it.
        EXPECT_FALSE(d.Press(kAdd));
        EXPECT_EQ(ModelData.symOpCount, 4);
        EXPECT_EQ(d.Selection(kList), 3);
        EXPECT_EQ(d.Text(kEdit), "");
        d.SetText(kEdit, "-X,Y,-Z;");
        EXPECT_EQ(listed(d).back(), "  4  -X,Y,-Z;");
        d.Select(kAxis, kAxisA);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // The parser has read the lines (and ended each at its semicolon).
    std::vector<std::string> lines = operators();
    for (std::string& line : lines)
        line = line.substr(0, line.find_first_of("; "));
    EXPECT_EQ(lines, (std::vector<std::string>{"X,Y,Z", "-X,-Y,Z", "X,-Y,-Z", "-X,Y,-Z"}));
    EXPECT_EQ(ModelData.symOption, 4);
    EXPECT_EQ(jsymop, 4);
    EXPECT_EQ(ModelData.uniqueAxis, 1); // a
    EXPECT_EQ(ModelData.symMatricesSet, 1);
    EXPECT_EQ(ModelData.symElementCount, 4);
}

TEST_F(CustomDialog, NoMoreThan48Lines)
{
    std::vector<std::string> lines(47, "X,Y,Z;");
    setlines(lines);
    runcustom([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kAdd));
        EXPECT_EQ(ModelData.symOpCount, 48);
        EXPECT_TRUE(messages.log.empty());
        EXPECT_FALSE(d.Press(kAdd));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, kTooMany);
        EXPECT_EQ(messages.log[0].caption, "Error");
        EXPECT_EQ(ModelData.symOpCount, 48);
        EXPECT_EQ(listed(d).size(), 48u);
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_EQ(ModelData.symOpCount, 47);
}

// A data file may bring more lines, and lines without their terminator: the dialog keeps 48
// lines of at most 31 characters, and says so.
TEST_F(CustomDialog, LinesFromAFileAreCutToTheLimits)
{
    std::vector<std::string> lines(60, "X,Y,Z;");
    setlines(lines);
    std::memset(ModelData.symOpText[0], 'X', kSymOpTextSize); // no terminator
    EXPECT_TRUE(runcustom([&](DialogDriver& d) {
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, kTooMany);
        EXPECT_EQ(listed(d).size(), 48u);
        EXPECT_EQ(d.Text(kEdit), std::string(31, 'X'));
        // The edit field takes no more than a slot holds.
        d.SetText(kEdit, "1/2+X,1/2+Y,1/2+Z;1/2+X,1/2+Y,1/2+Z;");
        EXPECT_LE(std::strlen(ModelData.symOpText[0]), 31u);
        d.SetText(kEdit, "X,Y,Z;");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.symOpCount, 48);
}

TEST_F(CustomDialog, GetSymbolFindsTheSpaceGroupOfTheLines)
{
    setlines({"X,Y,Z;", "-X,1/2+Y,-Z;"});
    ModelData.acentric = 1;
    EXPECT_TRUE(runcustom([&](DialogDriver& d) {
        d.SetText(kSymbol, "typed");
        EXPECT_FALSE(d.Press(kGetSymbol));
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        EXPECT_EQ(d.Text(kSymbol), "P_1_21_1"); // the derivation's form of the symbol
        EXPECT_EQ(ModelData.spaceGroupNo, 4);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_STREQ(ModelData.spaceGroupHM, "P_1_21_1");
    EXPECT_EQ(ModelData.symOption, 4);

    // Acentric lines with the inversion among them: the derivation reports the mismatch and
    // the radio box then shows Centric.
    messages.log.clear();
    setlines({"X,Y,Z;", "-X,-Y,-Z;"});
    ModelData.acentric = 1;
    // The derivation offers to replace the lines with its own; they stay.
    messages.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Cancel);
    runcustom([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kGetSymbol));
        EXPECT_TRUE(messages.Saw("Incorrect centric/non-centric detected - will be changed"))
            << messages.Texts();
        EXPECT_EQ(d.Selection(kCentric), kCentricItem);
        EXPECT_EQ(ModelData.spaceGroupNo, 2);
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_EQ(ModelData.acentric, 1);
}

TEST_F(CustomDialog, LinesThatFormNoGroupAreReportedAndOkStaysOpen)
{
    setlines({"X,Y,Z;", "Q,Y,Z;"});
    ModelData.acentric = 0;
    ModelData.inversionFlag = 1; // a centric list with its inverted lines: OK derives the group
    ModelData.symOption = 1;
    EXPECT_FALSE(runcustom([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kOkId));
        EXPECT_FALSE(messages.log.empty());
        EXPECT_EQ(ModelData.symOption, 1);
        EXPECT_EQ(jsymop, 0);
        // Get Symbol with them: reported, nothing changed.
        messages.log.clear();
        EXPECT_FALSE(d.Press(kGetSymbol));
        EXPECT_FALSE(messages.log.empty());
        EXPECT_EQ(ModelData.symOption, 1);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}

TEST_F(CustomDialog, OkStoresTheChoicesAndTheCentringLetter)
{
    setlines({"X,Y,Z;", "-X,-Y,Z;"});
    ModelData.acentric = 1;
    ModelData.latticeIndex = 1;
    ModelData.uniqueAxis = 0;
    EXPECT_TRUE(runcustom([&](DialogDriver& d) {
        d.SetText(kSymbol, "C 1 1 2");
        d.Select(kLattice, 3);
        d.Select(kAxis, kAxisC);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_STREQ(ModelData.spaceGroupHM, "C 1 1 2");
    EXPECT_EQ(ModelData.latticeIndex, 4);
    EXPECT_STREQ(ModelData.centringLetter, "C");
    EXPECT_EQ(ModelData.uniqueAxis, 2);
    EXPECT_EQ(ModelData.acentric, 1);
    EXPECT_EQ(ModelData.inversionFlag, 0);
    EXPECT_EQ(ModelData.symOption, 4);
}

TEST_F(CustomDialog, OkWithAnEmptyListStoresTheOption)
{
    setlines({});
    EXPECT_TRUE(runcustom([&](DialogDriver& d) {
        EXPECT_EQ(listed(d).size(), 0u);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.symOpCount, 0);
    EXPECT_EQ(ModelData.symOption, 4);
}

TEST_F(CustomDialog, TypingIntoAnEmptyListStartsItsFirstLine)
{
    setlines({});
    EXPECT_TRUE(runcustom([&](DialogDriver& d) {
        d.SetText(kEdit, "X,Y,Z;");
        EXPECT_EQ(listed(d), (std::vector<std::string>{"  1  X,Y,Z;"}));
        EXPECT_EQ(d.Selection(kList), 0);
        d.SetText(kEdit, "X,Y,Z");
        EXPECT_EQ(listed(d), (std::vector<std::string>{"  1  X,Y,Z"}));
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(operators(), (std::vector<std::string>{"X,Y,Z"}));
    EXPECT_EQ(ModelData.symOption, 4);
    EXPECT_EQ(ModelData.symMatCount, 1);
}

// A line that is no operator: OK reports it by number and keeps the dialog open with nothing
// stored; once corrected, OK closes.
TEST_F(CustomDialog, OkAfterAnUnreadableLineKeepsTheDialogOpen)
{
    setlines({"X,Y,Z", "-X,-Y,Z"});
    std::snprintf(ModelData.spaceGroupHM, sizeof ModelData.spaceGroupHM, "P 1");
    ModelData.symOption = 0;
    jsymop = 0;
    EXPECT_TRUE(runcustom([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kAdd));
        d.SetText(kEdit, "Q,R,S");
        d.SetText(kSymbol, "P 2");
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_EQ(messages.log[0].text, "Failed to parse symmetry operator number 3");
        EXPECT_EQ(ModelData.symOption, 0);
        EXPECT_EQ(jsymop, 0);
        EXPECT_STREQ(ModelData.spaceGroupHM, "P 1");
        EXPECT_EQ(listed(d)[2], "  3  Q,R,S");
        d.SetText(kEdit, "X,-Y,Z");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(operators(), (std::vector<std::string>{"X,Y,Z", "-X,-Y,Z", "X,-Y,Z"}));
    EXPECT_EQ(ModelData.symOption, 4);
    EXPECT_STREQ(ModelData.spaceGroupHM, "P 2");
    EXPECT_EQ(messages.log.size(), 1u) << messages.Texts();
}

// The list shows eight lines at once in the listing font, under a header in that font whose
// title stands over the operators; the symbol field shows a long symbol whole.
TEST_F(CustomDialog, ListAndFieldsShowTheirContentsWhole)
{
    setlines({"X,Y,Z", "-X,1/2+Y,1/2-Z", "-X,-Y,-Z", "X,1/2-Y,1/2+Z"});
    std::snprintf(ModelData.spaceGroupHM, sizeof ModelData.spaceGroupHM, "P 1 21/c 1");
    EXPECT_FALSE(runcustom([&](DialogDriver& d) {
        auto* list = d.Control<wxListBox>(kList);
        EXPECT_GE(list->GetCountPerPage(), 8);
        EXPECT_TRUE(list->GetFont().IsFixedWidth());
        auto* symbol = d.Control<wxTextCtrl>(kSymbol);
        EXPECT_GE(symbol->GetClientSize().x, symbol->GetTextExtent("P 1 21/c 1").x);
        wxStaticText* header = nullptr;
        for (wxWindow* w : d.Dialog()->GetChildren())
            if (auto* t = wxDynamicCast(w, wxStaticText); t && t->GetLabel().Contains("Operations"))
                header = t;
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->GetFont().IsFixedWidth());
        // Same characters before the title as before an operator in a line.
        const std::string first = listed(d)[0];
        EXPECT_EQ(std::string(header->GetLabel().utf8_string()).find("Operations"),
                  first.find("X,Y,Z"));
        d.Screenshot("csymcu_long");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}

TEST_F(CustomDialog, ChangeOptionKeepsTheLinesAndSendsTheLoopToTheChooser)
{
    setlines({"X,Y,Z;"});
    ModelData.symOption = 4;
    jsymop = 4;
    // The lines are checked on the way out, and the offer to replace them is declined.
    messages.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Cancel);
    EXPECT_FALSE(runcustom([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kAdd));
        d.SetText(kEdit, "-X,-Y,-Z;");
        EXPECT_TRUE(d.Press(kChangeOption));
    }));
    EXPECT_EQ(jsymop, 0);
    EXPECT_EQ(ModelData.symOpCount, 2);
    EXPECT_EQ(ModelData.symOption, 4);
}

// Cancel puts back record arrays that were reallocated while the dialog was open: their
// contents, counts and capacities, not only the block that names them.
TEST_F(CustomDialog, CancelPutsBackArraysReallocatedMeanwhile)
{
    setlines({"X,Y,Z;"});
    ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, 2));
    ModelData.inputAtomCount = 2;
    inputAtoms[0].x = 0.125;
    inputAtoms[1].x = 0.25;
    SpeciesRecord& s = ModelData.species[1];
    ASSERT_TRUE(growrecords(s.fobs[2], s.obsCapacity[2], 1));
    s.fobs[2][0].observed = 1234;
    s.obsCount[2] = 1;
    EXPECT_FALSE(runcustom([&](DialogDriver& d) {
        ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, 4000));
        inputAtoms[0].x = 0.9;
        ModelData.inputAtomCount = 3;
        std::free(s.fobs[2]);
        s.fobs[2] = nullptr;
        s.obsCapacity[2] = s.obsCount[2] = 0;
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_EQ(ModelData.inputAtomCapacity, 2);
    EXPECT_EQ(inputAtoms[0].x, 0.125);
    EXPECT_EQ(inputAtoms[1].x, 0.25);
    ASSERT_EQ(s.obsCount[2], 1);
    ASSERT_NE(s.fobs[2], nullptr);
    EXPECT_EQ(s.fobs[2][0].observed, 1234);
    EXPECT_EQ(operators(), std::vector<std::string>{"X,Y,Z;"});
}
