// The rotation dialogs driven as the user would: the structure-vector steps (zero vector,
// counting, Done, Replot off, Cancel, the axis from the opening cell), the Cartesian steps with
// the angle limit tested only at Done, and the continuous-rotation settings stored on OK only.
#include "plots/crotdialogs.h"

#include "plots/orientation_fixture.h"

#include <wx/radiobox.h>

namespace {

using RotationDialogs = OrientationDialogTest;

// An oblique cell and two atoms.
void obliquetwoatoms()
{
    // An oblique cell with atoms at (1, 2, 3) and (-2.5, 0.5, 4); atom(0) and atom(1) read them
    // back.
    OrientationDialogTest::model({{{4.1, 0.3, -0.7}, {-1.2, 5.3, 0.4}, {0.9, 1.7, 6.2}}},
                                 {{1, 2, 3}, {-2.5, 0.5, 4}});
}

// Reads a static label, such as the rotation count, as UTF-8 text.
std::string rotationlabel(DialogDriver& d, int id)
{
    return std::string(d.Find(id)->GetLabel().utf8_str());
}

} // namespace

TEST_F(RotationDialogs, VectorDialogOpensAtZeroAnd15AndRefusesAZeroVector)
{
    obliquetwoatoms();
    const Vec3 before = atom(0);
    const bool ok = run<Cvecrot>([&](Cvecrot& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Rotate on Structure Vector");
        EXPECT_EQ(dlg.HelpPage(), "hidd_rotate_vecrot.htm");
        for (int id : {kVecrotUId, kVecrotVId, kVecrotWId})
            EXPECT_EQ(d.Text(id), "0") << id;
        EXPECT_EQ(d.Text(kVecrotAngleId), "15");
        EXPECT_TRUE(d.Checked(kRotReplotId));
        EXPECT_EQ(rotationlabel(d, kRotCountId), "No rotations done");
        d.Screenshot("cvecrot");
        // Rotate with the zero vector is refused, the count stays at none and one error is logged.
        EXPECT_FALSE(d.Press(kRotRotateId));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "All vector indices cannot be zero");
        EXPECT_EQ(messages.log[0].caption, "Error");
        EXPECT_EQ(rotationlabel(d, kRotCountId), "No rotations done");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    // Cancel makes run return false and leaves the atom exactly where it was.
    EXPECT_FALSE(ok);
    expectnear3(atom(0), before, 0.0);
}

TEST_F(RotationDialogs, ThreeVectorStepsThenDoneTurnTheModel)
{
    // Both passes turn the model; Replot only decides whether OK's return value is true.
    for (bool replot : {true, false}) {
        SCOPED_TRACE(replot ? "Replot ticked" : "Replot off");
        obliquetwoatoms();
        // The axis is the unit third cell row, taken before any turn.
        const Vec3 c = unitvector(cell()[2]);
        const Vec3 p = atom(1);
        const bool ok = run<Cvecrot>([&](Cvecrot&, DialogDriver& d) {
            d.SetText(kVecrotWId, "1");
            d.SetText(kVecrotAngleId, "10");
            d.SetCheck(kRotReplotId, replot);
            // Each of three presses of 10 degrees about [001] returns false, keeping the dialog
            // open.
            for (int press = 0; press < 3; ++press)
                EXPECT_FALSE(d.Press(kRotRotateId));
            EXPECT_EQ(rotationlabel(d, kRotCountId), "No. of rotations made: 3");
            expectnear3(atom(1), p, 0.0); // nothing applied before Done
            EXPECT_TRUE(d.Press(kOkId));
        });
        EXPECT_EQ(ok, replot);
        // Done applies the three steps together, 3 × 10 = 30 degrees about c, and the pending
        // rotation returns to identity.
        expectnear3(atom(1), turned(c, 30.0, p), 1e-12);
        EXPECT_TRUE(pendingisidentity());
        EXPECT_EQ(ModelData.rotateAngle, 10.0);
        EXPECT_EQ(vectorIndices[2], 1);
        // Resets modelRotation so the second pass starts from the same view.
        identity3(AppState.modelRotation);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(RotationDialogs, CancelLeavesTheModelAndTheIdentityButKeepsTheAngleAndVector)
{
    obliquetwoatoms();
    const Vec3 p = atom(0);
    const bool ok = run<Cvecrot>([&](Cvecrot&, DialogDriver& d) {
        d.SetText(kVecrotUId, "1");
        d.SetText(kVecrotVId, "-1");
        d.SetText(kVecrotAngleId, "25");
        EXPECT_FALSE(d.Press(kRotRotateId));
        EXPECT_FALSE(d.Press(kRotRotateId));
        // Two presses of 25 degrees about [1 -1 0] leave a pending rotation.
        EXPECT_FALSE(pendingisidentity());
        EXPECT_TRUE(d.Press(kCancelId));
    });
    EXPECT_FALSE(ok);
    expectnear3(atom(0), p, 0.0);
    // Cancel drops the pending turns and leaves the atom unmoved, yet the angle and indices stay
    // stored.
    EXPECT_TRUE(pendingisidentity());
    EXPECT_EQ(ModelData.rotateAngle, 25.0);
    EXPECT_EQ(vectorIndices[0], 1);
    EXPECT_EQ(vectorIndices[1], -1);
    // The next opening of either step dialog shows them.
    run<Ccartrot>([&](Ccartrot&, DialogDriver& d) {
        EXPECT_EQ(d.Text(kCartrotAngleId), "25");
        EXPECT_TRUE(d.Press(kCancelId));
    });
    run<Cvecrot>([&](Cvecrot&, DialogDriver& d) {
        EXPECT_EQ(d.Text(kVecrotUId), "1");
        EXPECT_EQ(d.Text(kVecrotVId), "-1");
        EXPECT_TRUE(d.Press(kCancelId));
    });
}

TEST_F(RotationDialogs, EveryVectorStepTakesItsAxisFromTheCellAtOpening)
{
    obliquetwoatoms();
    const Mat3 opened = cell();
    const Vec3 p = atom(0);
    EXPECT_TRUE(run<Cvecrot>([&](Cvecrot&, DialogDriver& d) {
        d.SetText(kVecrotWId, "1");
        d.SetText(kVecrotAngleId, "40");
        EXPECT_FALSE(d.Press(kRotRotateId)); // about c
        // W goes back to 0 so the second step is about [100].
        d.SetText(kVecrotUId, "1");
        d.SetText(kVecrotWId, "0");
        d.SetText(kVecrotAngleId, "-25");
        EXPECT_FALSE(d.Press(kRotRotateId)); // about a as it stood at opening
        EXPECT_TRUE(d.Press(kOkId));
    }));
    // p is turned 40 degrees about c and then -25 degrees about a, both axes taken from the cell
    // at opening.
    const Vec3 want = turned(unitvector(opened[0]), -25.0, turned(unitvector(opened[2]), 40.0, p));
    expectnear3(atom(0), want, 1e-12);
}

TEST_F(RotationDialogs, CartesianAngleBeyond360TurnsAtRotateAndIsRefusedAtDone)
{
    // A unit model with one atom at (0, 1, 0).
    unitmodel({{0, 1, 0}});
    const bool ok = run<Ccartrot>([&](Ccartrot& dlg, DialogDriver& d) {
        EXPECT_EQ(dlg.GetTitle(), "Rotate on Cartesian Axis");
        EXPECT_EQ(dlg.HelpPage(), "hidd_rotate_cartrot.htm");
        EXPECT_EQ(d.Selection(kRotAxisId), 0);
        EXPECT_EQ(rotationlabel(d, kRotCountId), "No rotations done");
        d.Screenshot("ccartrot");
        d.SetText(kCartrotAngleId, "400");
        // Rotate accepts 400 degrees, which as a turn equals 40: entries [1][1] and [1][2] of
        // viewRotation become cos 40° and sin 40°.
        EXPECT_FALSE(d.Press(kRotRotateId));
        EXPECT_EQ(rotationlabel(d, kRotCountId), "No. of rotations made: 1");
        // 400 degrees about x: +y turns 40 degrees towards +z.
        const double r = 40.0 * M_PI / 180.0;
        EXPECT_NEAR(AppState.viewRotation[1][1], std::cos(r), 1e-12);
        EXPECT_NEAR(AppState.viewRotation[1][2], std::sin(r), 1e-12);
        // Done checks the angle box against the 360 limit and refuses 400 with its message.
        EXPECT_FALSE(d.Press(kOkId));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_NE(messages.log[0].text.find("Value of 400 is higher than limit of 360"),
                  std::string::npos)
            << messages.log[0].text;
        EXPECT_EQ(messages.log[0].caption, "Error retrieving number from input box");
        d.SetText(kCartrotAngleId, "90");
        EXPECT_TRUE(d.Press(kOkId)); // Done adds no turn of its own
    });
    // The atom ends turned 40 degrees, and rotateAngle keeps the 400 from Rotate rather than the
    // 90 typed before Done.
    EXPECT_TRUE(ok);
    const double r = 40.0 * M_PI / 180.0;
    expectnear3(atom(0), {0, std::cos(r), std::sin(r)}, 1e-12);
    EXPECT_EQ(ModelData.rotateAngle, 400.0);
}

TEST_F(RotationDialogs, CartesianStepsTurnAboutTheChosenViewAxis)
{
    // About y (the senses of all three axes are checked with the arithmetic): the top comes
    // towards the viewer; two presses of 45 make the quarter turn.
    unitmodel({{0, 0, 1}});
    EXPECT_TRUE(run<Ccartrot>([&](Ccartrot&, DialogDriver& d) {
        // Selection 1 is the y axis; 45 + 45 = 90 degrees brings (0, 0, 1) to (1, 0, 0).
        d.Select(kRotAxisId, 1);
        d.SetText(kCartrotAngleId, "45");
        EXPECT_FALSE(d.Press(kRotRotateId));
        EXPECT_FALSE(d.Press(kRotRotateId));
        EXPECT_TRUE(d.Press(kOkId));
    }));
    expectnear3(atom(0), {1, 0, 0}, 1e-12);
    EXPECT_TRUE(pendingisidentity());
}

TEST_F(RotationDialogs, ContinuousRotationSettingsAreStoredOnOkOnly)
{
    ModelData.timeVisible = 0;
    ModelData.autoRotateIncrement = 1.0;
    ModelData.autoRotateAxis = 2;
    // Opens the dialog, checks the stored settings, changes all three and ends with the given
    // button; the screenshot is taken only in the OK pass.
    auto edit = [&](int button) {
        return run<Cautorot>([&](Cautorot& dlg, DialogDriver& d) {
            EXPECT_EQ(dlg.GetTitle(), "Continuous Rotation");
            EXPECT_EQ(dlg.HelpPage(), "hidd_rotate_auto.htm");
            EXPECT_EQ(d.Text(kAutorotTimeId), "0");
            EXPECT_EQ(d.Text(kAutorotIncrementId), "1");
            EXPECT_EQ(d.Selection(kRotAxisId), 2);
            if (button == kOkId)
                d.Screenshot("cautorot");
            d.SetText(kAutorotTimeId, "3");
            d.SetText(kAutorotIncrementId, "2.5");
            d.Select(kRotAxisId, 1);
            EXPECT_TRUE(d.Press(button));
        });
    };
    // Cancel leaves all three settings as they were.
    EXPECT_FALSE(edit(kCancelId));
    EXPECT_EQ(ModelData.timeVisible, 0);
    EXPECT_EQ(ModelData.autoRotateIncrement, 1.0);
    EXPECT_EQ(ModelData.autoRotateAxis, 2);
    // OK stores time 3, increment 2.5 and axis 1.
    EXPECT_TRUE(edit(kOkId));
    EXPECT_EQ(ModelData.timeVisible, 3);
    EXPECT_EQ(ModelData.autoRotateIncrement, 2.5);
    EXPECT_EQ(ModelData.autoRotateAxis, 1);
    // Storing these settings leaves no pending rotation.
    EXPECT_TRUE(pendingisidentity());
}
