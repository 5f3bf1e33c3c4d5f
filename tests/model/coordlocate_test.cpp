// Coordinate location: type matching, secondary atoms, bonds with Badger's rule, angles,
// torsions and bond-plane angles on hand-derived geometries, the windows and limits of the
// searches, the rejected degenerate cases and the listing sections.
#include "coord_fixture.h"

#include <cmath>

namespace {

// (-0.5, ±kS3) are unit vectors at 120 degrees to (1, 0, 0), giving a planar group with unit
// bonds.
constexpr double kS3 = 0.86602540378443865; // sqrt(3)/2

// From the table: the spec -8 accepts atoms 8, 108 and 208, while -6 rejects 108; the spec 8
// rejects 108, and 0 accepts nothing.
TEST(TypeMatches, WildcardMatchesTheElementOnly)
{
    struct Case {
        int32_t atom, spec, want;
    } cases[] = {
        {108, -8, 1}, {108, 8, 0},  {8, 8, 1},     {8, -8, 1},
        {208, -8, 1}, {108, -6, 0}, {108, 108, 1}, {6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.atom << " vs " << c.spec);
        EXPECT_EQ(typematches(c.atom, c.spec), c.want);
    }
}

using CoordLocation = CoordTest;

// (10, 0, 0) is atom 1 moved by one lattice vector. Offsets up to 0.0002 reuse secondary atom 2,
// while 0.00021 makes atom 3, and a later exact position again finds 2.
TEST_F(CoordLocation, SecondaryAtomIsReusedWithinItsTolerance)
{
    placeatoms({{6, 0, 0, 0}});
    struct Step {
        double dx;
        int32_t want;
    } steps[] = {
        {0.0, 2}, {0.0002, 2}, {-0.0002, 2}, {0.00021, 3}, {0.0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dx);
        const double p[3] = {10.0, 0.0 + s.dx, 0.0};
        int32_t number = 0;
        // The last argument is the primary atom recorded in iprim, which the checks below read
        // back as 1 for the first secondary atom.
        ASSERT_TRUE(addsecondaryatom(p, number, 1));
        EXPECT_EQ(number, s.want);
    }
    EXPECT_EQ(ModelData.secondaryAtomCount, 2);
    EXPECT_EQ(ModelData.iprim[0], 1);
    EXPECT_EQ(genat[1].type, 6);
    EXPECT_DOUBLE_EQ(genat[2].pos[1], 0.00021);
}

// A chain of carbon atoms 1.5 A apart along x, repeated along a with a = 3 A.
TEST_F(CoordLocation, BondsToTheNextCellAreFoundOnceWithSecondaryAtoms)
{
    // With a at 3 A, atom 2 at x = 1.5 lies 1.5 A from atom 1 of the next cell at x = 3. The bond
    // from atom 1 back to the previous cell's atom 2 is the same bond and must not be counted
    // again.
    ModelData.useLattice[0] = 0;
    ModelData.latticeVectors[0][0] = 3.0;
    placeatoms({{6, 0, 0, 0}, {6, 1.5, 0, 0}});
    autobond({{6, 6}}, 1.6);
    ASSERT_TRUE(locate());
    ASSERT_EQ(ModelData.totcoCount, 2);
    EXPECT_EQ(autoBonds[0].found, 2);
    // 1-2 in the cell, then 2 to atom 1 of the next cell (a secondary atom).
    EXPECT_EQ(coord(1).atoms[0], 1);
    EXPECT_EQ(coord(1).atoms[2], 2);
    EXPECT_EQ(coord(2).atoms[0], 2);
    EXPECT_EQ(coord(2).atoms[1], 1);
    EXPECT_EQ(coord(2).atoms[2], 3);
    EXPECT_EQ(ModelData.secondaryAtomCount, 1);
    // The s-vectors of a bond are unit vectors along it: the far end (atom 3) moves +x and atom 2
    // moves -x.
    expectvec(coord(2).svec[1], {1, 0, 0});
    expectvec(coord(2).svec[0], {-1, 0, 0});
    EXPECT_NEAR(coord(2).value, 1.5, 1e-12);
}

TEST_F(CoordLocation, AtomBondedToItsOwnImageGivesOneBond)
{
    // A c axis of 1.4 puts atom 1 within 1.6 of its own image; the images on both sides give one
    // bond, to secondary atom 2.
    ModelData.useLattice[2] = 0;
    ModelData.latticeVectors[2][2] = 1.4;
    placeatoms({{6, 0, 0, 0}});
    autobond({{6, 6}}, 1.6);
    ASSERT_TRUE(locate());
    ASSERT_EQ(ModelData.totcoCount, 1);
    EXPECT_EQ(coord(1).atoms[2], 2);
    EXPECT_EQ(ModelData.iprim[0], 1);
}

TEST_F(CoordLocation, DistanceLimitsAndDefaults)
{
    // The oxygens lie 1.2, 1.5 and 2.0 A from the carbon. The spec written (8, 6) still matches
    // the C-O pairs, and the wildcard spec with a 2.5 limit takes all three, summing 1.2 + 1.5 +
    // 2.0 = 4.7.
    placeatoms({{6, 0, 0, 0}, {8, 1.2, 0, 0}, {8, 0, 1.5, 0}, {8, 0, 0, 2.0}});
    AutoBondSpec& window = autobond({{6, 8}}, 1.6, 1.3);
    AutoBondSpec& defaulted = autobond({{8, 6}}, 0.0);
    AutoBondSpec& wide = autobond({{-6, -8}}, 2.5);
    ASSERT_TRUE(locate());
    EXPECT_EQ(window.found, 1);            // only the 1.5 A bond
    EXPECT_EQ(defaulted.found, 2);         // 1.2 and 1.5 within the default 1.6
    EXPECT_DOUBLE_EQ(defaulted.dMax, 1.6); // the default is written back
    EXPECT_EQ(wide.found, 3);
    EXPECT_NEAR(window.meanLength, 1.5, 1e-12); // rule off: the sum of the lengths
    EXPECT_NEAR(wide.meanLength, 4.7, 1e-12);
}

TEST_F(CoordLocation, BadgerMultiplierIsOneAtTheMeanLength)
{
    // The mean of 1.2, 1.4 and 1.3 is 1.3, so d0 = 1.3 - (1.86/4)^0.333333. The factor 1.86 / (r -
    // d0)^3 / 4 is then near 1 at r = 1.3, but not exactly, because the exponent is not exactly
    // 1/3 (hence the 1e-5 tolerance).
    placeatoms({{6, 0, 0, 0}, {8, 1.2, 0, 0}, {8, 0, 1.4, 0}, {8, 0, 0, 1.3}});
    AutoBondSpec& s = autobond({{6, 8}}, 1.6, 0, 4.0);
    s.badgerMode = 3;
    ASSERT_TRUE(locate());
    EXPECT_NEAR(s.meanLength, 1.3, 1e-12);
    const double d0 = 1.3 - std::pow(1.86 / 4.0, 0.333333);
    EXPECT_NEAR(s.d0, d0, 1e-12);
    for (int k = 1; k <= 3; ++k) {
        const double want = 1.86 / std::pow(coord(k).value - d0, 3) / 4.0;
        EXPECT_NEAR(coord(k).forceScale, want, 1e-12);
    }
    EXPECT_NEAR(coord(3).forceScale, 1.0, 1e-5); // the 1.3 A bond
    EXPECT_GT(coord(1).forceScale, coord(3).forceScale);
}

TEST_F(CoordLocation, BadgerRuleNeverStoresANonNumber)
{
    // The fcons are 1 for none, 2 for weak and 3 for man, so the listing line about fcon number 2
    // concerns the force-0 spec, whose bond is coord(1) because none locates nothing.
    placeatoms({{6, 0, 0, 0}, {8, 1.2, 0, 0}});
    AutoBondSpec& none = autobond({{6, 7}}, 1.6, 0, 4.0); // finds nothing
    none.badgerMode = 3;
    AutoBondSpec& weak = autobond({{6, 8}}, 1.6, 0, 0.0); // force 0
    weak.badgerMode = 3;
    ManBondSpec& man = manbond({{1, 2}}, 4.0); // d0 above the length
    man.badgerMode = 3;
    man.d0 = 0; // recomputed from the mean; then made too long below
    ASSERT_TRUE(locate());
    EXPECT_EQ(none.meanLength, 0.0);
    EXPECT_EQ(none.d0, 1.5);
    EXPECT_EQ(weak.d0, 1.5);
    for (int k = 1; k <= ModelData.totcoCount; ++k)
        EXPECT_TRUE(std::isfinite(coord(k).forceScale));
    EXPECT_EQ(coord(1).forceScale, 1.0); // the force-0 bond
    EXPECT_NE(listing().find("Badger's rule not applied to bond 1 of fcon number 2"),
              std::string::npos);
    EXPECT_TRUE(std::isfinite(man.d0));
}

TEST_F(CoordLocation, ManualBondHasNoWindowAndUnknownAtomsAreLeftOut)
{
    // A manual bond has no distance window, so a 10 A pair is kept; pairs naming an atom beyond
    // the two placed, or the same atom twice, are left out with a listing line each.
    placeatoms({{6, 0, 0, 0}, {6, 10, 0, 0}});
    ManBondSpec& s = manbond({{1, 2}, {1, 7}, {2, 2}});
    ASSERT_TRUE(locate());
    EXPECT_EQ(s.found, 1);
    EXPECT_NEAR(coord(1).value, 10.0, 1e-12);
    const std::string text = listing();
    EXPECT_NE(text.find("Manual bond 1 - 7 of fcon number 1 left out"), std::string::npos);
    EXPECT_NE(text.find("Manual bond 2 - 2 of fcon number 1 left out"), std::string::npos);
}

// Tau worked example: chain (1,0,0), (0,0,0), (0,0,1), (0,1,1) and its mirror image.
TEST_F(CoordLocation, TorsionWorkedExamples)
{
    // Atom 4 at y = +1 gives +90 degrees, and its mirror at y = -1 gives -90. Only the x-pointing
    // s-vectors of atoms 3 and 4 change sign between the two cases.
    struct Case {
        double y4, tau;
        std::array<double, 3> s1, s2, s3, s4;
    } cases[] = {
        {1, 90, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}},
        {-1, -90, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tau);
        // The coordinate, tau and atom arrays are reset so that the second case locates exactly
        // one tau again; the listing is not reset, so it holds both runs.
        freecalcarrays();
        ModelData.totcoCount = 0;
        placeatoms({{1, 1, 0, 0}, {6, 0, 0, 0}, {6, 0, 0, 1}, {1, 0, c.y4, 1}});
        ModelData.manTauCount = 0;
        mantau({{1, 2, 3, 4}});
        ASSERT_TRUE(locate());
        ASSERT_EQ(ModelData.tauCoordCount, 1);
        const InternalCoord& k = coord(ModelData.firstTauCoord);
        EXPECT_NEAR(k.value, c.tau, 1e-9);
        expectvec(k.svec[0], c.s1);
        expectvec(k.svec[1], c.s2);
        expectvec(k.svec[2], c.s3);
        expectvec(k.svec[3], c.s4);
        EXPECT_EQ(k.scale, 1.0);
    }
    // From the second run: both bond angles are 90 and the tau is -90.
    EXPECT_NE(listing().find("   90.00   90.00  -90.00"), std::string::npos);
}

// Tau windows and the reading direction: H-C-C-H once, whatever the direction.
TEST_F(CoordLocation, TorsionWindowsAndSymmetricChains)
{
    // The window 30 to 150 is met by |tau|: 45 and -45 pass, 10 and -170 do not, and both ends
    // count as inside. The chain read from either end still yields one coordinate.
    struct Case {
        double tau;
        bool taken;
    } cases[] = {
        {45, true}, {-45, true}, {10, false}, {-170, false}, {150, true}, {30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tau);
        freecalcarrays();
        ModelData.autoTauCount = 0;
        // Atom 4 is turned about the C-C bond along z by tau from atom 1, which lies on the x
        // axis.
        const double a = c.tau * ModelData.degToRad;
        placeatoms(
            {{1, 1, 0, 0}, {6, 0, 0, 0}, {6, 0, 0, 1.5}, {1, std::cos(a), std::sin(a), 1.5}});
        AutoTauSpec& s = autotau({{1, 6, 6, 1}}, 1.6);
        s.tauMin = 30, s.tauMax = 150;
        ASSERT_TRUE(locate());
        EXPECT_EQ(s.found, c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_NEAR(coord(ModelData.firstTauCoord).value, c.tau, 1e-6);
        }
    }
}

TEST_F(CoordLocation, TorsionDefaultsAndStraightChains)
{
    // Atoms 1, 2 and 3 lie on the x axis, so the angle at 2 is 180 and every tau through 1-2-3 is
    // rejected, including the one ending at the off-axis atom 5. The manual tau names atom 9,
    // which does not exist.
    placeatoms({{1, -1, 0, 0}, {6, 0, 0, 0}, {6, 1.5, 0, 0}, {1, 2.5, 0, 0}, {1, 1.5, 1, 0}});
    AutoTauSpec& s = autotau({{1, 6, 6, 1}}, 0.0);
    mantau({{1, 2, 3, 4}, {1, 2, 9, 4}});
    ASSERT_TRUE(locate());
    EXPECT_DOUBLE_EQ(s.dMax12, 1.6);
    EXPECT_DOUBLE_EQ(s.dMax34, 1.6);
    EXPECT_EQ(s.found, 0); // 1-2-3 is straight for both chains
    EXPECT_EQ(ModelData.tauCoordCount, 0);
    const std::string text = listing();
    EXPECT_NE(text.find("Tau 1 - 2 - 3 - 4 of fcon number 1 left out"), std::string::npos);
    EXPECT_NE(text.find("Tau 1 - 2 - 3 - 5 of fcon number 1 left out"), std::string::npos);
    EXPECT_NE(text.find("Tau 1 - 2 - 9 - 4 of fcon number 2 left out"), std::string::npos);
    EXPECT_NE(text.find(" **** No tau (torsion) angles found for fcon number 1 "),
              std::string::npos);
}

// Psi worked example: a planar group with unit bonds, and its plane atoms in the other order.
TEST_F(CoordLocation, PlanarPsiGroupAndItsFlippedManualOrder)
{
    // With the centre at the origin, H on x and both O at 120 degrees, all four atoms share the
    // plane z = 0. The psi is 0, and the centre's z s-vector (-3) balances the three +1 entries.
    placeatoms({{1, 1, 0, 0}, {6, 0, 0, 0}, {8, -0.5, kS3, 0}, {8, -0.5, -kS3, 0}});
    manpsi({{1, 2, 3, 4}, {1, 2, 4, 3}});
    ASSERT_TRUE(locate());
    ASSERT_EQ(ModelData.psiCoordCount, 2);
    for (int32_t k = ModelData.firstPsiCoord; k <= ModelData.lastPsiCoord; ++k) {
        SCOPED_TRACE(k);
        const InternalCoord& c = coord(k);
        EXPECT_NEAR(c.value, 0.0, 1e-9);
        // Both manual orders yield plane atoms 3 then 4, so the two records are identical.
        EXPECT_EQ(c.atoms[2], 3);
        EXPECT_EQ(c.atoms[3], 4);
        expectvec(c.svec[0], {0, 0, 1});
        expectvec(c.svec[1], {0, 0, -3});
        expectvec(c.svec[2], {0, 0, 1});
        expectvec(c.svec[3], {0, 0, 1});
    }
    EXPECT_NE(listing().find("  120.00  120.00    0.00"), std::string::npos);
}

TEST_F(CoordLocation, PsiSignOneOnlyAndRejections)
{
    // H is lifted 0.3 above the plane at a unit distance in it, so psi = atan2(0.3, 1), about 16.7
    // degrees. Atom 5 sits straight above the carbon.
    const double h = 0.3;
    placeatoms({{1, 1, 0, h}, {6, 0, 0, 0}, {8, -0.5, kS3, 0}, {8, -0.5, -kS3, 0}, {1, 0, 0, 1}});
    AutoPsiSpec& s = autopsi({{1, 6, 8, 8}}, 1.2);
    AutoPsiSpec& one = autopsi({{1, 6, 8, 8}}, 1.2);
    one.oneOnly = 1;
    ASSERT_TRUE(locate());
    // Atoms 1 and 5 each make a psi with the plane 3-2-4; atom 5 stands on the plane and is
    // left out.
    EXPECT_EQ(s.found, 1);
    EXPECT_EQ(one.found, 1);
    const double psi = std::atan2(h, 1.0) / ModelData.degToRad; // e3 x e4 points to +z
    EXPECT_NEAR(coord(ModelData.firstPsiCoord).value, psi, 1e-9);
    const std::string text = listing();
    EXPECT_NE(text.find("Psi 5 - 2 - 3 - 4 of fcon number 1 left out: the bond is perpendicular"),
              std::string::npos);
}

TEST_F(CoordLocation, ColinearPsiPlaneRaisesTheMessage)
{
    // Atoms 3 and 4 lie at (1, 0, 0) and (-1, 0.005, 0), so the angle 3-2-4 is within a fraction
    // of a degree of 180 and the psi is refused with a message.
    placeatoms({{1, 0, 1, 0}, {6, 0, 0, 0}, {8, 1, 0, 0}, {8, -1, 0.005, 0}});
    AutoPsiSpec& s = autopsi({{1, 6, 8, 8}}, 1.2);
    ASSERT_TRUE(locate());
    EXPECT_EQ(s.found, 0);
    EXPECT_TRUE(messages.Saw("In psi angle involving atoms 1 - 2 - 3 - 4 the atoms 3, 2 and 4 "
                             "are nearly colinear - invalid"))
        << messages.Texts();
}

// Angle kinds: the s-vectors of an angle with legs of 1 and 4 A, with and without "md/A".
TEST_F(CoordLocation, AngleScaleDoublesWithForceUnitsPerLength)
{
    // The legs are 1 A along x and 4 A along y; the s-vectors scale as 1 over the leg length,
    // giving 1 and 0.25.
    placeatoms({{6, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 4, 0}});
    manangle({{1, 2, 3}});
    ASSERT_TRUE(locate());
    // A copy, because freecalcarrays below releases the coordinate array that coord() refers to.
    const InternalCoord plain = coord(1);
    EXPECT_NEAR(plain.value, 90.0, 1e-5);
    // Opening the angle: leg 1 moves away from leg 2, leg 2 away from leg 1.
    expectvec(plain.svec[1], {0, -1, 0});
    expectvec(plain.svec[2], {-0.25, 0, 0});
    freecalcarrays();
    placeatoms({{6, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 4, 0}});
    // With angleForceUnits set, the scale becomes 2 and every s-vector doubles, as the loop
    // checks.
    ModelData.angleForceUnits = 1;
    ASSERT_TRUE(locate());
    EXPECT_DOUBLE_EQ(coord(1).scale, 2.0);
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(coord(1).svec[a][i], 2 * plain.svec[a][i], 1e-12);
}

TEST_F(CoordLocation, AngleKindsAndWindow)
{
    // Unit legs 2 radians apart, about 114.6 degrees. The kind-2 spec gives coords 1 and 2 and the
    // kind-1 spec gives coord 3; the window spec from 120 to 180 rejects the angle, leaving four
    // coordinates.
    placeatoms({{6, 0, 0, 0}, {1, 1, 0, 0}, {1, std::cos(2.0), std::sin(2.0), 0}});
    AutoAngleSpec& both = autoangle({{6, 1, 1}}, 1.2, 1.2, 2);
    AutoAngleSpec& perp = autoangle({{6, 1, 1}}, 0.0, 0.0, 1);
    AutoAngleSpec& windowOff = autoangle({{6, 1, 1}}, 1.2, 1.2, 0);
    windowOff.angMin = 150; // no effect while angMax is 0
    AutoAngleSpec& outside = autoangle({{6, 1, 1}}, 1.2, 1.2, 0);
    outside.angMin = 120, outside.angMax = 180;
    ASSERT_TRUE(locate());
    EXPECT_EQ(both.found, 1);
    EXPECT_EQ(perp.found, 1);
    EXPECT_EQ(windowOff.found, 1);
    EXPECT_EQ(outside.found, 0);
    EXPECT_DOUBLE_EQ(perp.dMax1, 1.6);
    ASSERT_EQ(ModelData.angleCoordCount, 4);
    const double deg = 2.0 / ModelData.degToRad;
    EXPECT_NEAR(coord(1).value, deg, 1e-5);
    EXPECT_EQ(coord(2).value, 180.0);
    EXPECT_EQ(coord(3).value, 180.0);
    // The out-of-plane bend: legs along +z together, the centre against them; each leg's
    // lever is its distance sin(1) from the foot of the perpendicular from the centre.
    const double lever = 1 / std::sin(1.0);
    expectvec(coord(2).svec[1], {0, 0, lever});
    expectvec(coord(2).svec[2], {0, 0, lever});
    expectvec(coord(2).svec[0], {0, 0, -2 * lever});
    // Equals the unit normal of the xy plane that holds the legs.
    expectvec(coord(1).svec[3], {0, 0, 1});
}

TEST_F(CoordLocation, LinearAnglesUseTheirReferenceDirection)
{
    struct Case {
        std::array<double, 3> leg;
        std::array<double, 3> s2;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 1}}, // e1 x (0, 1, 0) = (0, 0, 1)
        {{0, 1, 0}, {1, 0, 0}}, // on the y axis: e1 x (0, 0, 1) = (1, 0, 0)
        {{0, 0, 1}, {1, 0, 0}}, // (0, 0, 1) x (0, 1, 0) = (-1, 0, 0), turned by the sign rule
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leg[0] << c.leg[1] << c.leg[2]);
        // Each direction is run both from an automatic and from a manual spec, and both must give
        // the same bends.
        for (int manual = 0; manual < 2; ++manual) {
            freecalcarrays();
            ModelData.autoAngleCount = ModelData.manAngleCount = 0;
            placeatoms({{6, 0, 0, 0},
                        {1, c.leg[0], c.leg[1], c.leg[2]},
                        {1, -c.leg[0], -c.leg[1], -c.leg[2]}});
            if (manual)
                manangle({{1, 2, 3}}, 2);
            else
                autoangle({{6, 1, 1}}, 1.2, 1.2, 2);
            ASSERT_TRUE(locate());
            ASSERT_EQ(ModelData.angleCoordCount, 2);
            EXPECT_EQ(coord(1).value, 180.0);
            expectvec(coord(1).svec[1], c.s2);
            expectvec(coord(1).svec[2], c.s2);
            // The second bend is perpendicular to the line and to the first.
            EXPECT_NEAR(dot3(coord(2).svec[1], c.s2.data()), 0.0, 1e-9);
            EXPECT_NEAR(dot3(coord(2).svec[1], c.leg.data()), 0.0, 1e-9);
            EXPECT_NEAR(norm3(coord(2).svec[1]), 1.0, 1e-9);
        }
    }
}

TEST_F(CoordLocation, LegsPointingTheSameWayAreNotALinearAngle)
{
    // Both legs point along +x (1 and 2 A), so the angle is 0 and is rejected. Manual triples list
    // the centre first: {1, 2, 3} appears as angle 2 - 1 - 3.
    placeatoms({{6, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0}});
    AutoAngleSpec& a = autoangle({{6, 1, 1}}, 2.5, 2.5);
    ManAngleSpec& m = manangle({{1, 2, 3}, {1, 1, 3}});
    ASSERT_TRUE(locate());
    EXPECT_EQ(a.found, 0);
    EXPECT_EQ(m.found, 0);
    const std::string text = listing();
    EXPECT_NE(text.find("Angle 2 - 1 - 3 of fcon number 1 left out: the legs point the same way"),
              std::string::npos);
    EXPECT_NE(text.find("Angle 2 - 1 - 3 of fcon number 2 left out: the legs point the same way"),
              std::string::npos);
    EXPECT_NE(text.find("Manual angle 1 - 1 - 3 of fcon number 2 left out"), std::string::npos);
}

TEST_F(CoordLocation, EmptyDataSetListsHeadingsAndCentresTheAtoms)
{
    // With masses 12 and 16, the x of the centre of mass is (12 + 64) / 28 = 76/28, about 2.714.
    // The atoms are shifted so their weighted mean is 0, and centreOfMass keeps the old value.
    placeatoms({{6, 1, 2, 3}, {8, 4, 2, 3}});
    atomTypes[1].mass = 16.0;
    ASSERT_TRUE(locate());
    EXPECT_EQ(ModelData.totcoCount, 0);
    EXPECT_EQ(ModelData.totalAtomCount, 2);
    EXPECT_EQ(ModelData.cartCoordCount, 6);
    double com[3] = {0, 0, 0}, mass = 0;
    for (int n = 0; n < 2; ++n) {
        const double w = atomTypes[genat[n].typeIndex - 1].mass;
        for (int i = 0; i < 3; ++i)
            com[i] += w * genat[n].pos[i];
        mass += w;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(com[i] / mass, 0.0, 1e-10);
    EXPECT_NEAR(ModelData.centreOfMass[0], (12.0 * 1 + 16.0 * 4) / 28.0, 1e-12);
    const std::string text = listing();
    EXPECT_NE(text.find(" Internal Coordinates Located\n"), std::string::npos);
    EXPECT_NE(text.find(" S-vectors for bonds and angles\n"), std::string::npos);
    EXPECT_NE(text.find(" Final Atom List (Cartesian) - Rotated, Translated\n"), std::string::npos);
    EXPECT_EQ(text.find("****"), std::string::npos);
    EXPECT_EQ(text.find("Secondary Atoms"), std::string::npos);
}

TEST_F(CoordLocation, SharedChargeMakesTheStructureNeutral)
{
    // The charged atoms sum to 0.5 - 0.1 = 0.4; the two uncharged H share its negative, -0.2 each.
    placeatoms({{6, 0, 0, 0}, {8, 1, 0, 0}, {1, 2, 0, 0}, {1, 3, 0, 0}});
    atomTypes[0].useCharge = 1, atomTypes[0].charge = 0.5;
    atomTypes[1].useCharge = 1, atomTypes[1].charge = -0.1;
    ASSERT_TRUE(locate());
    EXPECT_NEAR(ModelData.sharedCharge, -0.2, 1e-12);
    EXPECT_NEAR(0.5 - 0.1 + 2 * ModelData.sharedCharge, 0.0, 1e-12);
}

TEST_F(CoordLocation, ListingRowsAndSecondaryAtoms)
{
    // Bond 2 ends at secondary atom 3, a copy of atom 1 with label A1 and type 6; the Badger
    // column reads 1.000 because the rule is off.
    ModelData.useLattice[0] = 0;
    ModelData.latticeVectors[0][0] = 3.0;
    placeatoms({{6, 0, 0, 0}, {6, 1.5, 0, 0}});
    autobond({{6, 6}}, 1.6);
    ASSERT_TRUE(locate());
    const std::string text = listing();
    EXPECT_NE(text.find(" Bonds\n No.   Fcon    At1p  At2p  At2s     Distance   Badger\n\n"
                        "    1    1       1     2     2       1.500      1.000\n"
                        "    2    1       2     1     3       1.500      1.000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  Bonds\n  No.  Fcon           Atom 1                     Atom 2\n\n"
                        "    1    1    -1.0000 -0.0000 -0.0000    1.0000  0.0000  0.0000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    Secondary Atoms:\n      3  A1        6"), std::string::npos) << text;
}

TEST_F(CoordLocation, SymmetryOnlyLocatesNothing)
{
    // Even a spec that would find a bond yields no coordinates, no atom vectors and no warnings in
    // this mode.
    placeatoms({{6, 0, 0, 0}, {6, 1.5, 0, 0}});
    autobond({{6, 6}}, 1.6);
    ModelData.symmetryOnly = 1;
    ASSERT_TRUE(locate());
    EXPECT_EQ(ModelData.totcoCount, 0);
    EXPECT_EQ(atomVectors, nullptr);
    EXPECT_EQ(listing().find("****"), std::string::npos);
}

TEST_F(CoordLocation, CartesianForceMatrixWithBondsSkipsTheBends)
{
    // Calls numberfcons and locatecoords directly in place of locate. In this mode the bends are
    // skipped and only the two C-H bonds are located; three atoms give 9 Cartesian coordinates.
    placeatoms({{6, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}});
    autobond({{6, 1}}, 1.2);
    autoangle({{6, 1, 1}}, 1.2, 1.2);
    ModelData.cartForceMode = 1;
    ModelData.derivativeMode = 1;
    numberfcons();
    ModelData.fconTotal = 2;
    ASSERT_TRUE(locatecoords());
    EXPECT_EQ(ModelData.bondCoordCount, 2);
    EXPECT_EQ(ModelData.angleCoordCount, 0);
    ASSERT_NE(ModelData.derivativeMatrix, nullptr);
    EXPECT_EQ(ModelData.derivativeCounts[44], 0); // T = 9 x 10 / 2 = 45
    EXPECT_NE(listing().find(" *** Using Cartesian force matrix ***"), std::string::npos);
}

} // namespace

namespace {

// Tau and psi rows in a chain along a: in-cell numbers under At1p..At4p, secondary numbers
// under At1s..At4s.
TEST_F(CoordLocation, TorsionAndPsiRowsShowInCellAndSecondaryNumbers)
{
    // C2 lies about 1.53 A from both C1 and C1 of the next cell at x = 2.54, making a zigzag chain
    // whose torsions reach into neighbouring cells.
    ModelData.useLattice[0] = 0;
    ModelData.latticeVectors[0][0] = 2.54;
    placeatoms({{6, 0, 0, 0}, {6, 1.27, 0.85, 0}, {1, 0, -0.6, 0.9}, {1, 1.27, 1.45, 0.9}});
    autotau({{1, 6, 6, 1}}, 1.6);
    autopsi({{6, 6, 1, 6}}, 1.6).oneOnly = 1;
    ASSERT_TRUE(locate());
    const std::string text = listing();
    EXPECT_NE(text.find("\n Tau (Torsion) Angles\n No.  Fcon    At1p At2p At3p At4p At1s At2s "
                        "At3s At4s   Angle1  Angle2  Tau\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n Psi (Bond-Plane) Angles\n No.   Fcon   At1p At2p At3p At4p At1s "
                        "At2s At3s At4s   Angle1  Angle2  Psi\n"),
              std::string::npos);
    bool secondaryRow = false;
    for (int32_t k = ModelData.firstTauCoord; k <= ModelData.lastPsiCoord; ++k) {
        const InternalCoord& c = coord(k);
        char row[128];
        // Rebuilds each expected row from the located record; where an image differs from its
        // in-cell atom, iprim, indexed from after the primary atoms, must lead back to that atom.
        std::snprintf(row, sizeof row, " %4d %4d  %5d%5d%5d%5d%5d%5d%5d%5d  ", k, c.fcon,
                      c.atoms[0], c.atoms[1], c.atoms[2], c.atoms[3], c.images[0], c.images[1],
                      c.images[2], c.images[3]);
        EXPECT_NE(text.find(row), std::string::npos) << row;
        for (int a = 0; a < 4; ++a) {
            if (c.images[a] != c.atoms[a]) {
                secondaryRow = true;
                ASSERT_GT(c.images[a], ModelData.primaryAtomCount);
                EXPECT_EQ(ModelData.iprim[c.images[a] - ModelData.primaryAtomCount - 1],
                          c.atoms[a]);
            }
        }
    }
    EXPECT_TRUE(secondaryRow);
    EXPECT_EQ(autoPsis[0].found, 2); // "One Only": one psi for each of the two carbon centres
}

TEST_F(CoordLocation, SpecificationsThatFindNothingGetOneWarningEach)
{
    // The fcons are 1 for the auto bond, 2 for the manual bond, 3 for the angle, 4 for the tau and
    // 5 for the psi. Each of the four automatic specs finds nothing here.
    placeatoms({{6, 0, 0, 0}, {1, 1, 0, 0}});
    autobond({{6, 8}}, 1.6);
    autoangle({{6, 1, 1}}, 1.2, 1.2);
    autotau({{1, 6, 6, 1}}, 1.6);
    autopsi({{1, 6, 1, 1}}, 1.6);
    manbond({{1, 2}});
    ASSERT_TRUE(locate());
    const std::string text = listing();
    const char* lines[] = {
        "\n **** No bonds found for fcon number 1 \n",
        "\n **** No angles found for fcon number 3 \n",
        "\n **** No tau (torsion) angles found for fcon number 4 \n",
        "\n **** No psi (bond-plane) angles found for fcon number 5 \n",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos);
        // Searching again from just after the first hit checks that the warning appears only once.
        EXPECT_EQ(text.find(line, at + 1), std::string::npos);
    }
    EXPECT_EQ(text.find("fcon number 2 "), std::string::npos); // manual bonds get none
}

} // namespace
