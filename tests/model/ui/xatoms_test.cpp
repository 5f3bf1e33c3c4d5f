// The input-atom list editor driven through real modal runs: the first atom of an empty list,
// Delete and Delete Range with their questions and bounds, Rotate about each axis, the typed
// edits and their list lines, Cancel after the Z-matrix builder, and the later dialogs'
// slots.
#include "dialogs/windowservices.h"
#include "model/ui/czzmatrix.h"
#include "model/ui/structure_fixture.h"
#include "model/ui/xatoms.h"
#include "support/ui/fieldwidth.h"
#include "dialogs/pressenter.h"
#include "cryst/elements.h"
#include "support/recorder.h"

#include <wx/listbox.h>

#include <cmath>

namespace {

using XAtomsTest = StructureDialogTest;

// Looks the atom list box up by its id on each call, so every step of a script reaches the control
// of the dialog that is running at that moment.
wxListBox* atomlist(DialogDriver& d) { return d.Control<wxListBox>(kAtomsListId); }

} // namespace

TEST_F(XAtomsTest, EmptyListOpensWithOneCarbonAndCancelLeavesNone)
{
    // Cancel makes Run return false, which EXPECT_FALSE checks; the script's own checks run inside
    // the modal loop.
    EXPECT_FALSE(run<XAtoms>([](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "Input Atoms");
        EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_vfatoms.htm");
        wxListBox* list = atomlist(d);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 1u);
        // A list line holds the one-based number, the label, the type number, then x, y and z with
        // five decimals; an empty data set shows one carbon of type 6 at the origin.
        EXPECT_EQ(list->GetString(0), "   1  C         6   0.00000  0.00000  0.00000");
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_EQ(d.Find(kAtomsTotalId)->GetLabel(), "Input atoms - 1 total");
        EXPECT_EQ(d.Find(kAtomsNumberId)->GetLabel(), "  1");
        EXPECT_EQ(d.Text(kAtomsLabelId), "C");
        EXPECT_EQ(d.Text(kAtomsTypeId), "6");
        // Selection 2 is the z-axis, as the rotation question in the Rotate test names it.
        EXPECT_EQ(d.Selection(kAtomsAxisId), 2);
        EXPECT_EQ(d.Text(kAtomsAngleId), "0");
        // Typing starts in the atom being edited, not in the range fields above it.
        EXPECT_EQ(focusedcontrol(d), d.Find(kAtomsLabelId));
        d.Screenshot("xatoms");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // The carbon shown for the empty list is not kept once the dialog is cancelled.
    EXPECT_EQ(ModelData.inputAtomCount, 0);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    // The help page named by the dialog must exist under the data folder, so a renamed page fails
    // here.
    EXPECT_FALSE(readfile(std::string(KELNARO_DATA_DIR) + "/html/hidd_vfatoms.htm").empty());
}

TEST_F(XAtomsTest, DeleteAsksForTheSelectedRowAndMakesTheLastAtomCurrent)
{
    // The five atoms are A1 to A5 with types 1 to 5, and A1 lies at the origin.
    makeatoms(5);
    // Answers are used in order: the first Delete question gets Cancel, the second gets OK.
    answer({MsgAnswer::Cancel, MsgAnswer::Ok});
    EXPECT_TRUE(run<XAtoms>([&](DialogDriver& d) {
        d.Select(kAtomsListId, 1);
        EXPECT_EQ(d.Text(kAtomsLabelId), "A2");
        d.Press(kAtomsDeleteId); // Cancel
        EXPECT_EQ(atomlabels(), "A1|A2|A3|A4|A5|");
        d.Press(kAtomsDeleteId); // OK
        EXPECT_EQ(atomlabels(), "A1|A3|A4|A5|");
        // After A2 goes, four atoms remain and the last row, index 3, becomes current; its number
        // shows one-based as 4.
        EXPECT_EQ(atomlist(d)->GetSelection(), 3);
        EXPECT_EQ(d.Text(kAtomsLabelId), "A5");
        EXPECT_EQ(d.Find(kAtomsNumberId)->GetLabel(), "  4");
        EXPECT_EQ(d.Find(kAtomsTotalId)->GetLabel(), "Input atoms - 4 total");
        // No row selected: a beep and nothing else.
        atomlist(d)->SetSelection(wxNOT_FOUND);
        // With no row selected, Delete beeps and asks nothing, so the log below still holds only
        // the two questions.
        d.Press(kAtomsDeleteId);
        EXPECT_EQ(messages.beeps, 1);
        EXPECT_EQ(ModelData.inputAtomCount, 4);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].text, "Do you want to delete atom no. 2 ?");
    // The delete question has an empty caption, unlike the range error, which has "Error".
    EXPECT_EQ(messages.log[0].caption, "");
    EXPECT_EQ(messages.log[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(atomlabels(), "A1|A3|A4|A5|");
}

TEST_F(XAtomsTest, DeleteRangeClampsItsUpperBoundAndIgnoresEmptyRanges)
{
    // Each case gives the two range fields, the answer to any question, the expected message and
    // the labels left, where nullptr means all ten.
    const struct {
        const char* first;
        const char* last;
        MsgAnswer answer;    // to the range question; Ok where none comes
        const char* message; // "" for none
        const char* left;
    } cases[] = {
        {"3", "100", MsgAnswer::Yes, "Delete input atoms numbers 3 through 10 ?", "A1|A2|"},
        {"3", "5", MsgAnswer::No, "Delete input atoms numbers 3 through 5 ?", nullptr},
        {"2", "9", MsgAnswer::Yes, "Delete input atoms numbers 2 through 9 ?", "A1|A10|"},
        {"0", "5", MsgAnswer::Ok, "", nullptr},
        {"6", "5", MsgAnswer::Ok, "", nullptr},
        {"11", "12", MsgAnswer::Ok, "Low limit greater than number of input atoms", nullptr},
    };
    // The ten labels of a fresh set, expected whenever a case deletes nothing.
    const std::string all = "A1|A2|A3|A4|A5|A6|A7|A8|A9|A10|";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " to " + c.last);
        // Every case starts again from ten atoms, so one case's deletions do not reach the next.
        makeatoms(10);
        messages.log.clear();
        // Only a Yes/No question takes a queued answer; an error box and a case that shows no
        // message need none.
        if (*c.message && c.answer != MsgAnswer::Ok)
            answer({c.answer});
        EXPECT_TRUE(run<XAtoms>([&](DialogDriver& d) {
            d.SetText(kAtomsRangeFirstId, c.first);
            d.SetText(kAtomsRangeLastId, c.last);
            d.Press(kAtomsDeleteRangeId);
            // After Delete Range the list box must match the data, whether the range deleted atoms
            // or not.
            EXPECT_EQ(atomlist(d)->GetCount(), static_cast<unsigned>(ModelData.inputAtomCount));
            EXPECT_TRUE(d.Press(kOkId));
        }));
        // For example, 3 to 100 is clamped to 3 to 10 and leaves A1|A2, while 2 to 9 leaves
        // A1|A10.
        EXPECT_EQ(atomlabels(), c.left ? c.left : all);
        if (*c.message) {
            ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
            EXPECT_EQ(messages.log[0].text, c.message);
            // The table marks an error box by the answer Ok; it must have the caption "Error" and
            // a single OK button.
            const bool error = c.answer == MsgAnswer::Ok;
            EXPECT_EQ(messages.log[0].caption, error ? "Error" : "");
            EXPECT_EQ(messages.log[0].buttons, error ? MsgButtons::Ok : MsgButtons::YesNo);
        } else {
            EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        }
    }
}

TEST_F(XAtomsTest, RotateTurnsAllAtomsAboutTheChosenAxis)
{
    // Counter-clockwise seen from the positive axis: the right-hand rule.
    const struct {
        // The axis index is the choice position: 0 is x, 1 is y and 2 is z.
        int axis;
        const char* angle;
        double from[3];
        double to[3];
        const char* question;
    } cases[] = {
        {2, "90", {1, 0, 0}, {0, 1, 0},
         "Do you want to permanently rotate all input atoms by 90.000000 degrees around the "
         "z-axis?"},
        {2, "-90", {1, 0, 0}, {0, -1, 0}, nullptr},
        {0, "90", {0, 1, 0}, {0, 0, 1}, nullptr},
        {1, "90", {0, 0, 1}, {1, 0, 0}, nullptr},
        {2, "30", {2, 0, 5}, {2 * std::sqrt(3.0) / 2, 1, 5}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.angle) + " about axis " + std::to_string(c.axis));
        // Atom 0 stays at the origin; atom 1 is moved to the case's start point.
        makeatoms(2);
        inputAtoms[1].x = c.from[0];
        inputAtoms[1].y = c.from[1];
        inputAtoms[1].z = c.from[2];
        messages.log.clear();
        // The single OK answers the rotation question; symOption keeps its value from the fixture.
        answer({MsgAnswer::Ok});
        EXPECT_TRUE(run<XAtoms>([&](DialogDriver& d) {
            d.Select(kAtomsAxisId, c.axis);
            d.SetText(kAtomsAngleId, c.angle);
            d.Press(kAtomsRotateId);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        // Reads x, y and z as three doubles that follow each other from x.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR((&inputAtoms[1].x)[k], c.to[k], 1e-9) << k;
        // In the 30-degree case about z, (2, 0, 5) goes to (2 cos 30, 2 sin 30, 5), that is (√3,
        // 1, 5), while the atom at the origin stays put.
        EXPECT_NEAR(inputAtoms[0].x, 0, 1e-12); // the origin stays
        ASSERT_EQ(messages.log.size(), 1u);
        if (c.question) {
            EXPECT_EQ(messages.log[0].text, c.question);
        }
        EXPECT_EQ(messages.log[0].buttons, MsgButtons::OkCancel);
    }

    // Cancel of the question turns nothing; Cancel of the dialog turns the atoms back.
    makeatoms(2);
    // The first Rotate is answered Cancel and the second OK, and the dialog itself is cancelled at
    // the end.
    answer({MsgAnswer::Cancel, MsgAnswer::Ok});
    EXPECT_FALSE(run<XAtoms>([&](DialogDriver& d) {
        d.SetText(kAtomsAngleId, "90");
        d.Press(kAtomsRotateId);
        EXPECT_EQ(inputAtoms[1].x, 1.0);
        d.Press(kAtomsRotateId);
        // The OK'd 90 degrees about the default z-axis takes (1, 0, 0) to (0, 1, 0).
        EXPECT_NEAR(inputAtoms[1].y, 1.0, 1e-9);
        // x shows the rounding of cos 90 degrees with its sign.
        const wxString line = atomlist(d)->GetString(1);
        // The wildcard in Matches accepts either sign in front of 0.00000, because cos 90° in
        // floating point is not exactly zero.
        EXPECT_TRUE(line.Matches("   2  A2        2  *0.00000  1.00000  0.00000")) << line;
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancelling the dialog puts back the coordinates that were there before the rotation.
    EXPECT_EQ(inputAtoms[1].x, 1.0);
    EXPECT_EQ(inputAtoms[1].y, 0.0);
}

TEST_F(XAtomsTest, OnlyASpaceGroupAsksWhetherToRotateAtAll)
{
    const char* const spaceGroupQuestion =
        "Rotation of atoms is not normally needed for space groups - do you want to rotate "
        "anyway?";
    // Of these options only 1 draws the space-group question; 11 and the others go straight to the
    // rotation question.
    for (int option : {1, 11, 2, 3, 4, 5}) {
        SCOPED_TRACE(option);
        makeatoms(2);
        ModelData.symOption = option;
        messages.log.clear();
        // A space group is answered No: nothing more is asked and nothing turns.
        answer({option == 1 ? MsgAnswer::No : MsgAnswer::Ok});
        EXPECT_TRUE(run<XAtoms>([&](DialogDriver& d) {
            d.SetText(kAtomsAngleId, "90");
            d.Press(kAtomsRotateId);
            EXPECT_TRUE(d.Press(kOkId));
        }));
        ASSERT_EQ(messages.log.size(), 1u);
        // Exactly one message appears in each run, and it is the space-group question only when
        // the option is 1.
        EXPECT_EQ(messages.log[0].text == spaceGroupQuestion, option == 1);
        EXPECT_NEAR(inputAtoms[1].x, option == 1 ? 1.0 : 0.0, 1e-9);
    }
}

TEST_F(XAtomsTest, TypingGoesIntoTheAtomAtOnceAndCancelPutsItBack)
{
    makeatoms(3);
    EXPECT_FALSE(run<XAtoms>([&](DialogDriver& d) {
        d.Select(kAtomsListId, 1);
        // The label field keeps six characters, so "ABCDEFGH" is stored as "ABCDEF".
        d.SetText(kAtomsLabelId, "ABCDEFGH");
        EXPECT_STREQ(inputAtoms[1].label, "ABCDEF");
        // The x, y and z field ids follow each other, so kAtomsXId + 2 is the z field.
        d.SetText(kAtomsXId + 2, "2.5");
        d.SetText(kAtomsTypeId, "17");
        EXPECT_EQ(inputAtoms[1].z, 2.5);
        // The list line is rewritten from the edited atom as soon as a field changes.
        EXPECT_EQ(atomlist(d)->GetString(1), "   2  ABCDEF   17   1.00000  0.00000  2.50000");
        // A field elsewhere that does not read stops no edit.
        d.SetText(kAtomsRangeFirstId, "abc");
        d.SetText(kAtomsXId + 1, "");
        d.SetText(kAtomsXId, "0.75");
        EXPECT_EQ(inputAtoms[1].x, 0.75);
        EXPECT_EQ(inputAtoms[1].y, 0.0);
        // Another row: the edits stay with the atom they were typed for.
        d.Select(kAtomsListId, 2);
        EXPECT_EQ(d.Text(kAtomsLabelId), "A3");
        EXPECT_STREQ(inputAtoms[1].label, "ABCDEF");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // Cancel restores the label, z and type of A2 as they were before the dialog opened.
    EXPECT_EQ(atomlabels(), "A1|A2|A3|");
    EXPECT_EQ(inputAtoms[1].z, 0.0);
    EXPECT_EQ(inputAtoms[1].type, 2);
}

TEST_F(XAtomsTest, CancelAfterTheZMatrixBuilderRestoresAtomsAndCell)
{
    makeatoms(2);
    // A hexagonal cell, a=5, b=6, c=7 with angles 90, 90 and 120 converted to radians, under
    // symmetry option 5.
    ModelData.symOption = 5;
    const double cell[6] = {5, 6, 7, 90 * ModelData.degToRad, 90 * ModelData.degToRad,
                            120 * ModelData.degToRad};
    for (int i = 0; i < 6; ++i)
        ModelData.cell[i] = cell[i];
    ModelData.crystalSystem = 6;
    ModelData.acentric = 0;
    ModelData.useLattice[0] = ModelData.useLattice[1] = ModelData.useLattice[2] = 0;
    // Three Z-matrix rows, O1, H1 and H2, are placed in the builder's store for the builder dialog
    // to read.
    const ZmatRow rows[] = {zrow("O1", 8), zrow("H1", 1, 1, 0.96),
                            zrow("H2", 1, 1, 0.96, 2, 104.5)};
    setrows(rows);
    // The OK answers the question about replacing the two input atoms.
    answer({MsgAnswer::Ok}); // replace the two atoms
    EXPECT_FALSE(run<XAtoms>(
        [&](DialogDriver& d) {
            d.Press(kAtomsZMatrixId);
            EXPECT_EQ(atomlabels(), "O1|H1|H2|");
            // Building from the Z-matrix changes the crystal system to 8 while the dialog is still
            // open.
            EXPECT_EQ(ModelData.crystalSystem, 8);
            EXPECT_EQ(atomlist(d)->GetCount(), 3u);
            EXPECT_EQ(d.Find(kAtomsTotalId)->GetLabel(), "Input atoms - 3 total");
            EXPECT_TRUE(d.Press(kCancelId));
        },
        wxExpectModal<Validialog>(
            [](Validialog&, DialogDriver& b) { EXPECT_TRUE(b.Press(kZmatReplaceId)); })));
    // Cancel after the builder restores the atoms, the cell, the crystal system, the acentric
    // flag, the lattice flags and the symmetry option.
    EXPECT_EQ(atomlabels(), "A1|A2|");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ModelData.cell[i], cell[i]) << i;
    EXPECT_EQ(ModelData.crystalSystem, 6);
    EXPECT_EQ(ModelData.acentric, 0);
    EXPECT_EQ(ModelData.useLattice[2], 0);
    EXPECT_EQ(ModelData.symOption, 5);
    // The builder's rows are no part of the data set: they stay for its next opening.
    EXPECT_EQ(zmatCount, 3);
}

TEST_F(XAtomsTest, LaterDialogsRunThroughTheirSlots)
{
    makeatoms(3);
    // Empty slots say so and change nothing.
    EXPECT_TRUE(run<XAtoms>([&](DialogDriver& d) {
        // With an empty slot, Press returns false because the dialog stays open.
        EXPECT_FALSE(d.Press(kAtomsReadFileId));
        EXPECT_FALSE(d.Press(kAtomsCoordinationId));
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // Each empty slot logs its own "not available" message, one for each press.
    ASSERT_EQ(messages.log.size(), 2u);
    EXPECT_EQ(messages.log[0].text, "Read File: this function is not available yet.");
    EXPECT_EQ(messages.log[1].text, "Coordination: this function is not available yet.");

    // A reader that replaces the atoms: the list shows them, the last one current.
    static int coordinationAtom;
    // The reader replaces the atoms with two and renames the second one R2; the list then shows
    // both, with A1 in the label field.
    windowServices.structureInput.readAtomsFile = [](wxWindow*) {
        makeatoms(2);
        std::snprintf(inputAtoms[1].label, sizeof inputAtoms[1].label, "R2");
        return true;
    };
    // A coordination listing that was shown ends the dialog as OK.
    windowServices.structureInput.coordination = [](int32_t atom, wxWindow*) {
        coordinationAtom = atom;
        return true;
    };
    coordinationAtom = 0;
    EXPECT_TRUE(run<XAtoms>([&](DialogDriver& d) {
        EXPECT_FALSE(d.Press(kAtomsReadFileId));
        EXPECT_EQ(atomlist(d)->GetCount(), 2u);
        EXPECT_EQ(d.Text(kAtomsLabelId), "A1");
        d.Select(kAtomsListId, 1);
        // No row selected: nothing.
        atomlist(d)->SetSelection(wxNOT_FOUND);
        EXPECT_FALSE(d.Press(kAtomsCoordinationId));
        EXPECT_EQ(coordinationAtom, 0);
        atomlist(d)->SetSelection(1);
        // The shown listing ends the dialog, so Press returns true and Run returns OK.
        EXPECT_TRUE(d.Press(kAtomsCoordinationId));
    }));
    // List row 1 is passed as atom number 2: the slot gets the one-based number.
    EXPECT_EQ(coordinationAtom, 2);
    EXPECT_EQ(atomlabels(), "A1|R2|");
}

// Coordinates, types and range numbers show whole at their longest: a real as the fields show
// it (signed, six significant digits) and a number up to 65535.
TEST_F(XAtomsTest, NumberFieldsHoldTheirLongestValues)
{
    EXPECT_FALSE(run<XAtoms>([](DialogDriver& d) {
        // Each field is given its longest text, such as a five-digit type or a signed six-digit
        // real, and must show it in full.
        expectfieldsholdlongest(d,
                                {{kAtomsTypeId, "65535"},
                                 {kAtomsXId, "-0.123456"},
                                 {kAtomsXId + 1, "-0.123456"},
                                 {kAtomsXId + 2, "-0.123456"},
                                 {kAtomsRangeFirstId, "65535"},
                                 {kAtomsRangeLastId, "65535"},
                                 {kAtomsAngleId, "-0.123456"}},
                                "xatoms_longest");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}
