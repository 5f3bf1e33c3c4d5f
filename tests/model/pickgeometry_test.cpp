// Measures between picked atoms: the chain of picks from distance to tau and psi, hand-derived
// right-angle cases, turns of the model between picks, and the read-outs of one atom.
#include "pick_fixture.h"

#include "model/applyrotation.h"

#include <cmath>
#include <cstring>

namespace {

using PickGeometry = PickTest;

struct ChainCase {
    const char* name;
    std::array<std::array<double, 3>, 4> picks; // in pick order
    double angle, tau, psi;                     // degrees, at the fourth pick
};

// Angles by hand: the last three picks make the angle at the third; tau turns the first pick
// about the bond from the second to the third; psi is the first pick against the plane of the
// second (the centre), third and fourth.
const ChainCase kChains[] = {
    {"cis", {{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}}, 90, 0, 0},
    {"trans", {{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, -1, 0}}}, 90, 180, 0},
    {"up", {{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}}}, 90, -90, 90},
    {"down", {{{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, -1}}}, 90, 90, 90},
    // tau: atan(2) = 63.43; psi: asin(1 / sqrt(1.5)) = 54.74
    {"skew", {{{0.5, 0.5, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, 45, -63.43, 54.74},
};

TEST_F(PickGeometry, FourthPickMeasuresAngleTauAndPsi)
{
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(c.name);
        pickHistory = PickHistory{};
        for (int32_t& a : ModelData.lastPickedAtoms)
            a = -1;
        points({c.picks[0], c.picks[1], c.picks[2], c.picks[3]});
        for (int32_t n = 0; n < 3; ++n)
            recordpick(n);
        const PickMeasures m = recordpick(3);
        ASSERT_TRUE(m.hasDistance && m.hasAngle && m.hasTau && m.hasPsi);
        EXPECT_NEAR(m.angle, c.angle, 0.005);
        EXPECT_NEAR(std::fabs(m.tau) == 180 ? 180 : m.tau, c.tau, 0.005);
        EXPECT_NEAR(m.psi, c.psi, 0.005);
        const int32_t chain[4] = {0, 1, 2, 3};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(m.chain[k], chain[k]);
    }
}

TEST_F(PickGeometry, ChainGrowsPickByPickAndRestartsAfterTheSameAtomTwice)
{
    points({{0, 0, 0}, {1.5, 0, 0}, {1.5, 1.5, 0}, {0, 1.5, 1}});
    struct Step {
        int32_t atom;
        bool distance, angle, tauPsi;
    };
    const Step steps[] = {
        {0, false, false, false}, {1, true, false, false}, {2, true, true, false},
        {3, true, true, true},    {3, false, false, false}, // the same atom twice
        {0, true, false, false},  {1, true, true, false},   {2, true, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.atom);
        const PickMeasures m = recordpick(s.atom);
        EXPECT_EQ(m.hasDistance, s.distance);
        EXPECT_EQ(m.hasAngle, s.angle);
        EXPECT_EQ(m.hasTau, s.tauPsi);
        EXPECT_EQ(m.hasPsi, s.tauPsi);
    }
    EXPECT_EQ(ModelData.lastPickedAtoms[0], 2);
    EXPECT_EQ(ModelData.lastPickedAtoms[1], 1);
    EXPECT_EQ(ModelData.lastPickedAtoms[2], 0);
    EXPECT_NEAR(pickHistory.distances[0], 1.5, 1e-12);
}

TEST_F(PickGeometry, CollinearPicksLeaveTauAndPsiUndefined)
{
    struct Case {
        const char* name;
        std::array<std::array<double, 3>, 4> picks;
        bool tau, psi;
    };
    // Tau needs both angles bent; psi needs its centre's two plane bonds not in line.
    const Case cases[] = {
        {"all in line", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, false, false},
        {"first three in line", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}}}, false, true},
        {"last three in line", {{{0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pickHistory = PickHistory{};
        for (int32_t& a : ModelData.lastPickedAtoms)
            a = -1;
        points({c.picks[0], c.picks[1], c.picks[2], c.picks[3]});
        for (int32_t n = 0; n < 3; ++n)
            recordpick(n);
        const PickMeasures m = recordpick(3);
        EXPECT_TRUE(m.hasAngle);
        EXPECT_EQ(m.hasTau, c.tau);
        EXPECT_EQ(m.hasPsi, c.psi);
    }
}

TEST_F(PickGeometry, TurnBetweenPicksLeavesTheMeasures)
{
    points({{0.5, 0.5, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    recordpick(0);
    recordpick(1);
    // A turn of the atoms window: 30 degrees about x, then 50 about z.
    const double a = 30 * ModelData.degToRad, b = 50 * ModelData.degToRad;
    const double turns[2][3][3] = {
        {{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}},
        {{std::cos(b), std::sin(b), 0}, {-std::sin(b), std::cos(b), 0}, {0, 0, 1}}};
    ModelData.totalAtomCount = ModelData.primaryAtomCount;
    for (const auto& t : turns) {
        std::memcpy(AppState.viewRotation, t, sizeof t);
        applyrotation();
    }
    EXPECT_GT(std::fabs(genat[3].pos[2]), 0.3); // the model has turned
    recordpick(2);
    const PickMeasures m = recordpick(3);
    EXPECT_NEAR(m.angle, 45, 0.005);
    EXPECT_NEAR(m.tau, -63.43, 0.005);
    EXPECT_NEAR(m.psi, 54.74, 0.005);
    EXPECT_NEAR(m.distance, std::sqrt(2.0), 1e-9);
}

TEST_F(PickGeometry, PreviousPickBeyondTheAtomsEndsTheChain)
{
    points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    recordpick(0);
    recordpick(1);
    ModelData.lastPickedAtoms[0] = 7; // from a larger structure
    EXPECT_FALSE(validpickatom(7));
    EXPECT_FALSE(validpickatom(-1));
    EXPECT_TRUE(validpickatom(2));
    const PickMeasures m = recordpick(2);
    EXPECT_FALSE(m.hasDistance);
    EXPECT_EQ(m.chain[2], -1);
    EXPECT_EQ(m.chain[1], -1);
    EXPECT_FALSE(recordpick(0).hasAngle); // the distance to the dropped pick was dropped too
}

TEST_F(PickGeometry, FractionalAddsTheCentreOfMassAndMotionTurnsToTheDrawnFrame)
{
    // A cell of 5 x 6 x 7 A with right angles; the generated positions are centred on (1, 2, 3).
    ModelData.reciprocalMatrix[0][0] = 1 / 5.0;
    ModelData.reciprocalMatrix[1][1] = 1 / 6.0;
    ModelData.reciprocalMatrix[2][2] = 1 / 7.0;
    ModelData.centreOfMass[0] = 1, ModelData.centreOfMass[1] = 2, ModelData.centreOfMass[2] = 3;
    const double pos[3] = {1.5, 1, 0.5};
    double f[3];
    pickfractional(pos, f);
    EXPECT_NEAR(f[0], 0.5, 1e-12);
    EXPECT_NEAR(f[1], 0.5, 1e-12);
    EXPECT_NEAR(f[2], 0.5, 1e-12);
    // The model turned by 90 degrees about z: drawn (x, y) = standard (-y, x).
    const double m[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    std::memcpy(AppState.modelRotation, m, sizeof m);
    const double drawn[3] = {-2, 1, 4};
    double standard[3], motion[3];
    standardposition(drawn, standard);
    EXPECT_EQ(standard[0], 1);
    EXPECT_EQ(standard[1], 2);
    EXPECT_EQ(standard[2], 4);
    const double d[3] = {1, 2, 4};
    currentmotion(d, motion);
    EXPECT_EQ(motion[0], -2);
    EXPECT_EQ(motion[1], 1);
    EXPECT_EQ(motion[2], 4);
}

TEST_F(PickGeometry, CrossProductOfTheAxes)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, v[3] = {2, 3, 4}, w[3] = {5, 6, 7};
    double c[3];
    crossproduct(x, y, c);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[2], 1);
    crossproduct(v, w, c); // (3*7-4*6, 4*5-2*7, 2*6-3*5)
    EXPECT_EQ(c[0], -3);
    EXPECT_EQ(c[1], 6);
    EXPECT_EQ(c[2], -3);
}

} // namespace
