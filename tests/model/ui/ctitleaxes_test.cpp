// The title/cell dialog and the pre-calculation rotations dialog driven through real modal
// runs: the cell in degrees, the limits and the cell that cannot exist, the lattice boxes as
// the inverse of the stored flags, the one-line title, and the model routines OK runs.
#include "model/ui/crotations.h"
#include "model/ui/ctitleaxes.h"
#include "model/ui/structure_fixture.h"

#include <cmath>
#include <cstring>

namespace {

using TitleAxesTest = StructureDialogTest;
using RotationsTest = StructureDialogTest;

// The cell fields sit at consecutive ids in the order a, b, c, alpha, beta, gamma, which is what
// the loops over kA + i and kAlpha + i rely on.
constexpr int kA = kCellFieldId, kAlpha = kCellFieldId + 3;

// Lengths are stored as given; angles are converted from degrees, so cell[3..5] hold radians while
// the dialog shows degrees.
void setcell(double a, double b, double c, double alpha, double beta, double gamma)
{
    const double values[6] = {a, b, c, alpha * ModelData.degToRad, beta * ModelData.degToRad,
                              gamma * ModelData.degToRad};
    std::memcpy(ModelData.cell, values, sizeof values);
}

// Compared whole with the logged question in both the title/axes and the rotations tests.
const char* const kRhombohedralQuestion =
    "Rhombohedral structures using the primitive cell must be rotated to bring the 3-fold axis "
    "parallel to c - do you want to set this rotation?";

} // namespace

TEST_F(TitleAxesTest, CellOpensInDegreesAndOkStoresItBack)
{
    setcell(5, 6, 7, 90, 90, 120);
    std::strcpy(ModelData.title, "Old title");
    EXPECT_TRUE(run<Ctitleaxes>([](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "Title/Axes");
        EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_titleaxes.htm");
        // The stored radians come back as degrees with no trailing zeros: 2π/3 shows as '120'.
        const char* shown[6] = {"5", "6", "7", "90", "90", "120"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(d.Text(kA + i), shown[i]) << i;
        EXPECT_EQ(d.Text(kTitleFieldId), "Old title");
        d.Screenshot("ctitleaxes");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // 120 degrees is stored as 2π/3 radians.
    const double expected[6] = {5, 6, 7, M_PI / 2, M_PI / 2, 2 * M_PI / 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(ModelData.cell[i], expected[i], 1e-9) << i;
    EXPECT_STREQ(ModelData.title, "Old title");
    // Derived from the cell just stored: a and b differ, so monoclinic with unique axis c.
    EXPECT_EQ(ModelData.crystalSystem, 2);
    EXPECT_EQ(ModelData.uniqueAxis, 2);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(TitleAxesTest, LimitsAndCellsThatCannotExistKeepTheDialogOpen)
{
    // One row per typed value: a null message means OK is expected to close the dialog.
    const struct {
        int field;
        const char* text;
        const char* message; // nullptr: accepted
        const char* caption;
    } cases[] = {
        // The refusal names the field.
        {kAlpha, "0.05", "alpha: Value of 0.05 is lower than limit of 0.1",
         "Error retrieving number from input box"},
        {kAlpha, "180.5", "alpha: Value of 180.5 is higher than limit of 180",
         "Error retrieving number from input box"},
        {kA, "0.01", "a: Value of 0.01 is lower than limit of 0.1",
         "Error retrieving number from input box"},
        {kA, "1000", nullptr, nullptr},
        {kAlpha, "0.1", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The cell and the log are reset for every case, so one case cannot leave the next its
        // cell or its messages.
        setcell(5, 5, 5, 90, 90, 90);
        messages.log.clear();
        // run returns whether OK closed the dialog; after a refused OK the dialog stays open, so
        // Cancel is pressed to end the modal run.
        EXPECT_EQ(run<Ctitleaxes>([&](DialogDriver& d) {
                      d.SetText(c.field, c.text);
                      const bool closed = d.Press(kOkId);
                      EXPECT_EQ(closed, c.message == nullptr);
                      if (!closed) {
                          EXPECT_TRUE(d.Press(kCancelId));
                      }
                  }),
                  c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
            EXPECT_EQ(messages.log[0].text, c.message);
            EXPECT_EQ(messages.log[0].caption, c.caption);
            // a is still 5, the value setcell gave it before the run.
            EXPECT_EQ(ModelData.cell[0], 5.0); // Cancel changed nothing
        }
    }

    // The angles must make a cell of positive volume: 1 - cos²a - cos²b - cos²g + 2 cos a cos
    // b cos g > 0. 150, 150, 150 gives 1 - 2.25 - 1.299 < 0; 120, 120, 120 gives 0 (flat);
    // 60, 60, 60 gives 0.5; 90, 90, 179 gives 1 - cos²(179) > 0.
    const struct {
        const char* angles[3];
        bool exists;
        // Only the 60, 60, 60 row is marked rhombohedral: equal lengths and equal angles.
        bool rhombohedral; // OK then offers the rhombohedral rotation
    } cells[] = {{{"150", "150", "150"}, false, false},
                 {{"120", "120", "120"}, false, false},
                 {{"10", "20", "50"}, false, false}, // gamma beyond alpha + beta
                 {{"60", "60", "60"}, true, true},
                 {{"90", "90", "179"}, true, false}};
    for (const auto& c : cells) {
        SCOPED_TRACE(std::string(c.angles[0]) + " " + c.angles[1] + " " + c.angles[2]);
        setcell(5, 5, 5, 90, 90, 90);
        messages.log.clear();
        if (c.rhombohedral)
            answer({MsgAnswer::Cancel});
        EXPECT_EQ(run<Ctitleaxes>([&](DialogDriver& d) {
                      for (int i = 0; i < 3; ++i)
                          d.SetText(kAlpha + i, c.angles[i]);
                      const bool closed = d.Press(kOkId);
                      EXPECT_EQ(closed, c.exists);
                      if (!closed) {
                          EXPECT_TRUE(d.Press(kCancelId));
                      }
                  }),
                  c.exists);
        // A refused cell logs a first message captioned 'Error'.
        EXPECT_EQ(!messages.log.empty() && messages.log[0].caption == "Error", !c.exists)
            << messages.Texts();
        // None of the accepted gammas is 90 (60 and 179), so gamma still equals the 90 degrees
        // from setcell only when the cell was refused.
        EXPECT_EQ(ModelData.cell[5] == 90 * ModelData.degToRad, !c.exists);
        // One message is expected for a refused cell (the error) and one for the rhombohedral cell
        // (the question); the other accepted cell logs none.
        EXPECT_EQ(messages.log.size(), c.exists && !c.rhombohedral ? 0u : 1u);
    }
}

TEST_F(TitleAxesTest, LatticeBoxesShowTheInverseOfTheStoredFlags)
{
    setcell(1, 1, 1, 90, 90, 90);
    // Every flag is set to 1, so every box opens unticked.
    for (int32_t& flag : ModelData.useLattice)
        flag = 1; // a molecule
    EXPECT_TRUE(run<Ctitleaxes>([](DialogDriver& d) {
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(d.Checked(kTranslationBoxId + i)) << i;
        // Ticking the third box stores 0 in useLattice[2] and leaves the other two flags at 1.
        d.SetCheck(kTranslationBoxId + 2, true);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.useLattice[0], 1);
    EXPECT_EQ(ModelData.useLattice[1], 1);
    EXPECT_EQ(ModelData.useLattice[2], 0);

    // A crystal opens with all three ticked.
    EXPECT_FALSE(run<Ctitleaxes>([](DialogDriver& d) {
        // The flags are now 1, 1, 0 from the run above, so only the third box opens ticked; Cancel
        // makes run return false.
        EXPECT_FALSE(d.Checked(kTranslationBoxId));
        EXPECT_TRUE(d.Checked(kTranslationBoxId + 2));
        EXPECT_TRUE(d.Press(kCancelId));
    }));
}

TEST_F(TitleAxesTest, OkAlwaysDerivesTheCrystalSystemAndProposesRotations)
{
    // A rhombohedral cell stored without its crystal system: OK with nothing changed derives
    // it and asks about the rotation that suits it.
    setcell(5, 5, 5, 70, 70, 70);
    // Both fields are zeroed so that only the OK path can set them again.
    ModelData.crystalSystem = 0;
    ModelData.rhombohedralAxes = 0;
    // Accepting the question lets OK apply the proposed rotation.
    answer({MsgAnswer::Ok});
    EXPECT_TRUE(run<Ctitleaxes>([](DialogDriver& d) { EXPECT_TRUE(d.Press(kOkId)); }));
    // Derived from the cell alone: equal lengths and equal angles of 70 degrees.
    EXPECT_EQ(ModelData.crystalSystem, 4);
    EXPECT_EQ(ModelData.rhombohedralAxes, 1);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, kRhombohedralQuestion);
    // The rotation is -35 degrees, half the 70-degree cell angle.
    EXPECT_NEAR(ModelData.preRotation[0], -35.0, 1e-9); // half the cell angle about x

    // Cancel runs neither.
    ModelData.crystalSystem = 0;
    EXPECT_FALSE(run<Ctitleaxes>([](DialogDriver& d) { EXPECT_TRUE(d.Press(kCancelId)); }));
    EXPECT_EQ(ModelData.crystalSystem, 0);
    // Still the one question from the OK run: Cancel asked nothing.
    EXPECT_EQ(messages.log.size(), 1u);
}

TEST_F(TitleAxesTest, TitleIsKeptAsOneLineOfAtMostEightyCharacters)
{
    setcell(5, 5, 5, 90, 90, 90);
    // One hundred bytes; only 80 are kept.
    const std::string hundred(100, 'x');
    const struct {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"first line\nsecond line", "first line second line"},
        {"tab\there\r\nend", "tab here  end"},
        {hundred, std::string(80, 'x')},
        {std::string(79, 'a') + "\u00e9z", std::string(79, 'a')}, // two bytes do not fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(run<Ctitleaxes>([&](DialogDriver& d) {
            d.SetText(kTitleFieldId, wxString::FromUTF8(c.typed));
            EXPECT_TRUE(d.Press(kOkId));
        }));
        EXPECT_EQ(std::string(ModelData.title), c.kept);
        // The byte length never passes 80 in any case.
        EXPECT_LE(std::strlen(ModelData.title), 80u);
    }
}

TEST_F(RotationsTest, AnglesAndThePolymerFlagAreStoredThenProposalsRun)
{
    // Shown as '10' in the first rotation field when the dialog opens.
    ModelData.preRotation[0] = 10;
    EXPECT_TRUE(run<Crotations>([](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetTitle(), "Pre-Calculation Rotations");
        EXPECT_EQ(static_cast<Validialog*>(d.Dialog())->HelpPage(), "hidd_rotations.htm");
        EXPECT_EQ(d.Text(kRotationFieldId), "10");
        EXPECT_FALSE(d.Checked(kRotateFlagsId));
        // 400 is stored as typed, not reduced to a value within 360, as the check after the run
        // shows.
        d.SetText(kRotationFieldId, "400");
        d.SetText(kRotationFieldId + 1, "-30");
        // Ticking the box sets every word of rotateLatticeFlags to 1.
        d.SetCheck(kRotateFlagsId, true);
        d.Screenshot("crotations");
        EXPECT_TRUE(d.Press(kOkId));
    }));
    EXPECT_EQ(ModelData.preRotation[0], 400.0);
    EXPECT_EQ(ModelData.preRotation[1], -30.0);
    // The third field is left as it opened.
    EXPECT_EQ(ModelData.preRotation[2], 0.0);
    for (int32_t word : ModelData.rotateLatticeFlags)
        EXPECT_EQ(word, 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    // A rhombohedral cell: after OK the proposal is offered and, accepted, replaces the
    // angles just typed.
    setcell(5, 5, 5, 70, 70, 70);
    // With rhombohedralAxes set, OK offers the rotation question; it is answered OK.
    ModelData.rhombohedralAxes = 1;
    answer({MsgAnswer::Ok});
    EXPECT_TRUE(run<Crotations>([](DialogDriver& d) {
        // Ticked because the first run set every flag.
        EXPECT_TRUE(d.Checked(kRotateFlagsId));
        d.SetCheck(kRotateFlagsId, false);
        EXPECT_TRUE(d.Press(kOkId));
    }));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, kRhombohedralQuestion);
    // The accepted proposal replaces the 400 typed in the first run with -35.
    EXPECT_NEAR(ModelData.preRotation[0], -35.0, 1e-9);
    // Unticking the box still clears the first flag even though the proposal was accepted.
    EXPECT_EQ(ModelData.rotateLatticeFlags[0], 0);

    // Cancel stores nothing and proposes nothing.
    EXPECT_FALSE(run<Crotations>([](DialogDriver& d) {
        d.SetText(kRotationFieldId + 2, "45");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    // The 45 typed before Cancel is not stored.
    EXPECT_EQ(ModelData.preRotation[2], 0.0);
    // Cancel asks nothing: the log still holds only the one question.
    EXPECT_EQ(messages.log.size(), 1u);
}
