// The energy distribution on hand-made displacements: a torsion crossing 180 degrees, the sign
// of a bent linear angle, interactions in Angstrom and radians with and without md/A scaling,
// the least-squares derivatives, and degenerate geometries.
#include "solve/energydist.h"

#include "mode_fixture.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

class EnergyDistribution : public ModeTest {
protected:
    static constexpr double kDeg = 3.1415926536 / 180.0;

    void move(int atom, double dx, double dy, double dz)
    {
        double* d = ModelData.modeDisplacement + 3 * (atom - 1);
        d[0] = dx, d[1] = dy, d[2] = dz;
    }
    static void distribute()
    {
        ModelData.modeEnergy = 0.0;
        energydistribution();
    }
};

TEST_F(EnergyDistribution, TorsionCrossingHalfATurnChangesByTwoDegrees)
{
    const double t = 179.0 * kDeg;
    placeatoms({{1, 1, 0, 0}, {6, 0, 0, 0}, {6, 0, 0, 1.5}, {1, std::cos(t), std::sin(t), 1.5}});
    mantau({{1, 2, 3, 4}}).force = 0.1;
    prepare();
    const InternalCoord& tau = totco[ModelData.firstTauCoord - 1];
    ASSERT_NEAR(std::fabs(tau.value), 179.0, 1e-6);
    const double u = 181.0 * kDeg;
    move(4, std::cos(u) - std::cos(t), std::sin(u) - std::sin(t), 0);
    distribute();
    EXPECT_NEAR(tau.modeValue, tau.value > 0 ? 2.0 : -2.0, 1e-6);
    EXPECT_NEAR(fcons[0].work[2], 2.0, 1e-6);
    EXPECT_NEAR(fcons[0].work[0], 0.1 * std::pow(2.0 * kDeg, 2), 1e-12);
    EXPECT_NEAR(ModelData.modeEnergy, fcons[0].work[0], 1e-15);
}

TEST_F(EnergyDistribution, BentLinearAngleTakesTheSignOfItsSide)
{
    placeatoms({{6, 0, 0, 0}, {8, 1.2, 0, 0}, {8, -1.2, 0, 0}});
    manangle({{1, 2, 3}}).force = 0.5;
    prepare();
    const InternalCoord& a = totco[ModelData.firstAngleCoord - 1];
    ASSERT_EQ(a.value, 180.0);
    const double bent = 2.0 * std::atan(0.05 / 1.2) / kDeg;
    move(1, 0, 0, -0.05);
    distribute();
    const double down = a.modeValue;
    EXPECT_NEAR(std::fabs(down), bent, 1e-6);
    move(1, 0, 0, 0.05);
    distribute();
    EXPECT_NEAR(a.modeValue, -down, 1e-9) << "the other side, the other sign";
    EXPECT_NEAR(fcons[0].work[0], 0.5 * std::pow(bent * kDeg, 2), 1e-12);
}

TEST_F(EnergyDistribution, DegenerateTorsionChangesNothing)
{
    placeatoms({{1, -1.0, 1.0, 0}, {6, 0, 0, 0}, {6, 1.5, 0, 0}, {1, 2.0, 1.0, 0.5}});
    mantau({{1, 2, 3, 4}}).force = 0.1;
    prepare();
    ASSERT_EQ(ModelData.tauCoordCount, 1);
    move(1, 0, -1.0, 0); // the first arm falls onto the central bond's line
    distribute();
    const InternalCoord& tau = totco[ModelData.firstTauCoord - 1];
    EXPECT_EQ(tau.modeValue, 0.0);
    EXPECT_EQ(ModelData.modeEnergy, 0.0);
    EXPECT_FALSE(std::isnan(fcons[0].work[0]));
}

// Torsions' arms and planes are formed four at a time, the last ones alone. Five torsions on
// five copies of one H-C-C-H chain, each moved by the same displacements: the copies sit at
// whole-binary offsets and move by whole-binary steps, so every copy's arms are the same
// vectors to the bit. The first torsion's three arms and two planes fall in the groups of
// four (arms 1 to 12 and planes 1 to 8 of 15 and 10), the last one's all in the tail: the two
// come out the same to the bit (with -ffp-contract=off on this file, as its build has it; the
// four-lane and the one-at-a-time forms fuse multiply-adds differently otherwise). A torsion
// that vanishes leaves the others as they were.
TEST_F(EnergyDistribution, TorsionsInTheLanesAndInTheTailAgreeToTheBit)
{
    // Whole multiples of 2^-16 Angstrom (positions) and 2^-24 Angstrom (displacements), so that
    // moved positions and their differences are exact in every copy.
    const auto binary = [](double v, int bits) {
        return std::ldexp(std::nearbyint(std::ldexp(v, bits)), -bits);
    };
    const double raw[4][3] = {{-0.98, 1.03, 0.07},
                              {0, 0, 0},
                              {1.52, 0.11, -0.04},
                              {2.23, 1.31, 0.83}};
    const double rawShift[4][3] = {{0.0131, -0.0217, 0.0083},
                                   {-0.0042, 0.0061, -0.0029},
                                   {0.0037, -0.0053, 0.0048},
                                   {-0.0171, 0.0043, 0.0109}};
    double chain[4][3], shift[4][3];
    for (int a = 0; a < 4; ++a)
        for (int i = 0; i < 3; ++i) {
            chain[a][i] = binary(raw[a][i], 16);
            shift[a][i] = binary(rawShift[a][i], 24);
        }
    std::vector<PlacedAtom> atoms;
    for (int copy = 0; copy < 5; ++copy)
        for (const auto& p : chain)
            atoms.push_back({copy == 0 || copy == 4 ? 1 : 6, p[0] + 4.0 * copy, p[1] + 0.5 * copy,
                             p[2] + 0.25 * copy});
    placeatoms(atoms);
    mantau({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, {17, 18, 19, 20}})
        .force = 0.1;
    prepare();
    ASSERT_EQ(ModelData.tauCoordCount, 5);
    const InternalCoord* tau = totco + ModelData.firstTauCoord - 1;
    for (int copy = 0; copy < 5; ++copy)
        for (int a = 0; a < 4; ++a)
            move(4 * copy + a + 1, shift[a][0], shift[a][1], shift[a][2]);
    distribute();
    EXPECT_NE(tau[0].modeValue, 0.0);
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(tau[k].modeValue, tau[0].modeValue) << "torsion " << k + 1;

    // Atom 1 onto the line of the bond 2-3 (its first arm the same vector as the second).
    const double kept = tau[4].modeValue;
    double onto[3];
    for (int i = 0; i < 3; ++i)
        onto[i] = 2.0 * (chain[1][i] + shift[1][i]) - (chain[2][i] + shift[2][i]) - chain[0][i];
    move(1, onto[0], onto[1], onto[2]);
    distribute();
    EXPECT_EQ(tau[0].modeValue, 0.0);
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(tau[k].modeValue, kept) << "torsion " << k + 1;
    EXPECT_FALSE(std::isnan(ModelData.modeEnergy));
}

// Torsions share their arms and planes, run either way: a chain's torsions forwards and
// backwards, with shared arms in both directions (and one whose arms run against each other),
// each come out as the dihedral angle of the moved atoms (independently, from atan2 of the
// chain's bond vectors), a repeated torsion the same to the bit, and a plan held over two modes
// gives each mode its own geometry.
TEST_F(EnergyDistribution, SharedArmsAndPlanesGiveEachTorsionItsOwnAngle)
{
    placeatoms({{6, 0, 0, 0}, {6, 1.5, 0.1, 0}, {6, 2.1, 1.4, 0.3}, {6, 3.6, 1.6, 0.2},
                {6, 4.2, 2.8, 1.1}, {6, 5.7, 2.9, 0.8}});
    const std::vector<std::array<int, 4>> quads = {{1, 2, 3, 4}, {2, 3, 4, 5}, {4, 3, 2, 1},
                                                   {3, 4, 5, 6}, {6, 5, 4, 3}, {5, 4, 3, 2},
                                                   {1, 3, 2, 4}, {1, 2, 3, 4}};
    ManTauSpec& spec = mantau({{1, 2, 3, 4}, {2, 3, 4, 5}, {4, 3, 2, 1}, {3, 4, 5, 6},
                               {6, 5, 4, 3}, {5, 4, 3, 2}, {1, 3, 2, 4}, {1, 2, 3, 4}});
    spec.force = 0.1;
    prepare();
    ASSERT_EQ(ModelData.tauCoordCount, static_cast<int32_t>(quads.size()));
    const InternalCoord* tau = totco + ModelData.firstTauCoord - 1;
    // The dihedral angle of four moved atoms, degrees.
    const auto dihedral = [](const std::array<int, 4>& q, const double (*moved)[3]) {
        double b[3][3];
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i)
                b[k][i] = moved[q[k + 1] - 1][i] - moved[q[k] - 1][i];
        const auto cross = [](const double* u, const double* v, double* w) {
            w[0] = u[1] * v[2] - u[2] * v[1];
            w[1] = u[2] * v[0] - u[0] * v[2];
            w[2] = u[0] * v[1] - u[1] * v[0];
        };
        double m[3], n[3], mn[3];
        cross(b[0], b[1], m);
        cross(b[1], b[2], n);
        cross(m, n, mn);
        const double lb = std::sqrt(b[1][0] * b[1][0] + b[1][1] * b[1][1] + b[1][2] * b[1][2]);
        const double y = (mn[0] * b[1][0] + mn[1] * b[1][1] + mn[2] * b[1][2]) / lb;
        const double x = m[0] * n[0] + m[1] * n[1] + m[2] * n[2];
        return std::atan2(y, x) / kDeg;
    };
    const double shifts[2][6][3] = {
        {{0.011, -0.02, 0.007}, {0, 0.012, -0.01}, {-0.015, 0.003, 0.02},
         {0.006, 0.009, -0.004}, {0.018, -0.011, 0.002}, {-0.007, 0.016, 0.013}},
        {{-0.03, 0.01, 0.02}, {0.02, -0.004, 0.006}, {0.001, 0.025, -0.012},
         {-0.016, 0.005, 0.019}, {0.003, -0.021, -0.008}, {0.012, 0.007, -0.022}}};
    const EnergyDistributionPlan held; // both modes through one plan, as the species loop does
    for (const auto& shift : shifts) {
        double moved[6][3];
        for (int a = 0; a < 6; ++a) {
            move(a + 1, shift[a][0], shift[a][1], shift[a][2]);
            for (int i = 0; i < 3; ++i)
                moved[a][i] = genat[a].pos[i] + shift[a][i];
        }
        distribute();
        for (std::size_t k = 0; k < quads.size(); ++k) {
            SCOPED_TRACE(k);
            double change = dihedral(quads[k], moved) - tau[k].value;
            change -= 360.0 * std::round(change / 360.0);
            EXPECT_NEAR(tau[k].modeValue, change, 1e-9);
            EXPECT_GT(std::fabs(change), 0.05);
        }
        EXPECT_EQ(tau[7].modeValue, tau[0].modeValue);
    }
}

// Angles too are measured four at a time: a straight angle bent to either side takes the same
// sign in a lane as alone, and every copy of an angle comes out the same to the last bit.
TEST_F(EnergyDistribution, AnglesInLanesAndAloneAgreeToTheBit)
{
    placeatoms({{6, 0, 0, 0}, {8, 1.2, 0, 0}, {8, -1.2, 0, 0}, {1, 0.3, 1.0, 0.2}});
    // Lanes 1-2-3, 1-2-4, 1-2-3, 1-2-4 of one group of four, then 1-2-3 alone.
    manangle({{1, 2, 3}, {1, 2, 4}, {1, 2, 3}, {1, 2, 4}, {1, 2, 3}}).force = 0.5;
    prepare();
    ASSERT_EQ(ModelData.angleCoordCount, 5);
    const InternalCoord* angle = totco + ModelData.firstAngleCoord - 1;
    ASSERT_EQ(angle[0].value, 180.0);
    for (const double side : {-0.05, 0.05}) {
        SCOPED_TRACE(side);
        move(1, 0.004, 0.007, side);
        distribute();
        EXPECT_GT(std::fabs(angle[0].modeValue), 1.0);
        EXPECT_NE(angle[1].modeValue, 0.0);
        EXPECT_EQ(angle[2].modeValue, angle[0].modeValue);
        EXPECT_EQ(angle[4].modeValue, angle[0].modeValue);
        EXPECT_EQ(angle[3].modeValue, angle[1].modeValue);
    }
    const double up = angle[0].modeValue;
    move(1, 0.004, 0.007, -0.05);
    distribute();
    EXPECT_LT(angle[0].modeValue * up, 0.0) << "the other side, the other sign";
}

// Bent angles that the mode does not move change by nothing, however far their located value
// (whose quarter turn is the listings' constant 1.5707963) is from the arc cosine of their
// legs: no energy, no least-squares derivative. A shortfall of 2.7e-8 rad, added to every
// change, weighed 5e-8 / |change| in the squared changes, which moved a refinement at small
// displacement factors off its optimum. Five angles: four in the lanes and one alone, through
// the plan a species holds and through one made for the call.
TEST_F(EnergyDistribution, AnglesAtRestChangeByNothing)
{
    ModelDataBlock& m = ModelData;
    const auto leg = [](double degrees, double length, double tilt) {
        const double t = degrees * kDeg;
        return PlacedAtom{1, length * std::cos(t), length * std::sin(t) * std::cos(tilt),
                          length * std::sin(t) * std::sin(tilt)};
    };
    placeatoms({{7, 0, 0, 0},
                leg(0, 1.01, 0),
                leg(106.67, 1.02, 0.1),
                leg(60, 1.1, 1.2),
                leg(150, 0.97, -0.4),
                leg(177, 1.05, 0.7)});
    manangle({{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 2, 6}, {1, 3, 4}}).force = 0.54;
    m.refineMode = 1;
    prepare();
    ASSERT_EQ(m.angleCoordCount, 5);
    const InternalCoord* angle = totco + m.firstAngleCoord - 1;
    ASSERT_NEAR(angle[0].value, 106.67, 1e-5);
    ASSERT_NEAR(angle[3].value, 177.0, 1e-5);
    std::fill(m.modeDisplacement, m.modeDisplacement + m.cartCoordCount, 0.0);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held plan" : "plan of the call");
        const std::unique_ptr<EnergyDistributionPlan> plan(held ? new EnergyDistributionPlan
                                                                : nullptr);
        std::fill(m.lsqDeriv, m.lsqDeriv + m.fconTotal, 0.0);
        distribute();
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(angle[k].modeValue, 0.0) << "angle " << k + 1;
        EXPECT_EQ(m.modeEnergy, 0.0);
        EXPECT_EQ(m.lsqDeriv[angle[0].fcon - 1], 0.0);
    }
}

struct InteractionCase {
    const char* name;
    int angleUnits;
    int refine;
};

class InteractionTerms : public EnergyDistribution,
                         public ::testing::WithParamInterface<InteractionCase> {};

TEST_P(InteractionTerms, BondInAngstromAngleInRadians)
{
    const InteractionCase& c = GetParam();
    ModelDataBlock& m = ModelData;
    m.angleForceUnits = c.angleUnits;
    m.refineMode = c.refine;
    placeatoms({{8, 0, 0, 0}, {1, 1.0, 0, 0}, {1, 0, 2.0, 0}});
    manbond({{1, 2}}, 7.0);
    manangle({{1, 2, 3}}).force = 0.6;
    ManInteractionSpec& k = addrecord(manInteractions, m.manInteractionCount,
                                      m.manInteractionCapacity);
    k.force = 0.3;
    prepare();
    ASSERT_TRUE(growrecords(kint, m.kintCapacity, 1));
    m.kintCount = 1;
    kint[0] = InteractionPair{10001, 1, m.firstAngleCoord};
    std::fill(m.lsqDeriv, m.lsqDeriv + m.fconTotal, 7.0);
    // Leg 2 swings 0.02 A about the centre in the plane: the angle opens by atan(0.02 / 2).
    move(3, -0.02, 0, 0);
    totco[0].modeValue = 0.01; // the bond's change, from the bond terms
    distribute();
    const InternalCoord& a = totco[m.firstAngleCoord - 1];
    // The change of the angle itself, from the right angle at rest (the located value, whose
    // quarter turn is the listings' constant 1.5707963, is 1.5e-6 degrees short of it).
    const double dtheta = (std::atan2(2.0, -0.02) - std::atan2(2.0, 0.0)) / kDeg;
    EXPECT_NEAR(a.value, 90.0, 2e-6);
    ASSERT_NEAR(a.modeValue, dtheta, 1e-9);
    const double scale = c.angleUnits ? std::sqrt(1.0 * 2.0) : 1.0;
    ASSERT_NEAR(a.scale, scale, 1e-12);
    const double e = 2.0 * 0.01 * dtheta * kDeg * (c.angleUnits ? 1.0 * scale : 1.0);
    EXPECT_NEAR(k.modeValue, 0.3 * e, 1e-15);
    const double angleEnergy = 0.6 * std::pow(dtheta * kDeg * scale, 2);
    EXPECT_NEAR(m.modeEnergy, angleEnergy + 0.3 * e, 1e-15);
    const int32_t interactionRow = m.fconCount + 1;
    if (c.refine) {
        EXPECT_NEAR(m.lsqDeriv[interactionRow - 1], 7.0 + e, 1e-15);
        EXPECT_NEAR(m.lsqDeriv[1], 7.0 + std::pow(dtheta * kDeg * scale, 2), 1e-15);
    } else {
        for (int32_t r = 0; r < m.fconTotal; ++r)
            EXPECT_EQ(m.lsqDeriv[r], 7.0) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InteractionTerms,
                         ::testing::Values(InteractionCase{"MdA", 0, 0},
                                           InteractionCase{"MdPerA", 1, 0},
                                           InteractionCase{"Refining", 1, 1}),
                         [](const ::testing::TestParamInfo<InteractionCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace

namespace {

// The angle-angle kappa terms of a Urey-Bradley centre by its coordination number: none for 3,
// factor 1 for 6 and 2/sqrt 2 for 4 (the centre below has no ligand-ligand bonds, so the
// kappa row holds only these terms).
TEST_F(EnergyDistribution, AngleAngleKappaTermsFollowTheCoordinationNumber)
{
    ModelDataBlock& m = ModelData;
    placeatoms({{26, 0, 0, 0},
                {8, 1.9, 0.1, 0.05},
                {8, -0.2, 1.95, 0.1},
                {8, -0.1, -0.3, 2.0},
                {8, -1.2, -1.3, -1.1}});
    manangle({{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 3, 4}, {1, 3, 5}, {1, 4, 5}}).force = 0.2;
    prepare();
    // One kappa row after the valence rows, owned by the only polyhedron.
    ASSERT_TRUE(growrecords(fcons, m.fconCapacity, m.fconCount + 1));
    m.fconCount += 1;
    m.kappaCount = 1;
    UbPolyhedronSpec& poly = addrecord(ubPolyhedra, m.ubPolyhedronCount, m.ubPolyhedronCapacity);
    poly.kappa = 0.1;
    poly.kappaSlot = 1;
    ASSERT_TRUE(growrecords(ubAtoms, m.ubAtomCapacity, 1));
    m.ubAtomCount = 1;
    UbCentre& u = ubAtoms[0];
    u = UbCentre{};
    u.polyhedron = 1;
    int32_t k = m.firstAngleCoord;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            u.angleCoord[j][i] = u.angleCoord[i][j] = k++;
    move(2, 0.05, 0.03, -0.02);
    const int32_t kappaRow = m.fconCount;
    auto kappaenergy = [&](int n) {
        u.ligandCount = n;
        poly.coordNumber = n;
        distribute();
        return fcons[kappaRow - 1].work[0];
    };
    EXPECT_EQ(kappaenergy(3), 0.0);
    const double six = kappaenergy(6), four = kappaenergy(4);
    EXPECT_NE(six, 0.0);
    EXPECT_NEAR(four / six, std::sqrt(2.0), 1e-12);
}

} // namespace
