// Interaction pairs: the automatic matching of two located coordinates (shared atoms, kinds,
// angle window, lowest specification first, two bonds on the same atoms) as a table of cases,
// and the manual pairs with their invalid numbers.
#include "coord_fixture.h"

#include "model/interactionpairs.h"

#include <cmath>

namespace {

// A located coordinate built by hand: its atoms as the location stores them.
struct Coord {
    // The force-constant number; numbers up to the valence count are valence constants, and those
    // above it are not.
    int32_t fcon;
    std::vector<int32_t> atoms; // bond: a, b; angle: centre, leg 1, leg 2; tau/psi: four
};

class InteractionPairs : public CoordTest {
protected:
    // Atoms: 1 B (type 6) at the origin, 2 A and 3 C (type 1) at 1 A with A-B-C = 110 degrees,
    // 4 D (type 8) on z, 5 E (type 9) beside A.
    InteractionPairs()
    {
        // B is at the origin, A on x and C at (cos t, sin t, 0), so A-B-C is exactly 110 degrees
        // and B-D is 1.2 A along z.
        const double t = 110.0 * kPi / 180.0;
        placeatoms({{6, 0, 0, 0},
                    {1, 1, 0, 0},
                    {1, std::cos(t), std::sin(t), 0},
                    {8, 0, 0, 1.2},
                    {9, 1, -1, 0}});
    }
    // Bonds, then angles, then the rest; fcon numbers up to valence are valence constants.
    static void coords(const std::vector<Coord>& bonds, const std::vector<Coord>& angles,
                       const std::vector<Coord>& others, int32_t valence)
    {
        ModelDataBlock& m = ModelData;
        const int32_t total = static_cast<int32_t>(bonds.size() + angles.size() + others.size());
        // Reserves room for every coordinate before counting from zero. The counts set below are
        // cumulative, so coordinate numbers 1 to bondCoordCount are bonds, then angles up to
        // lastAngleCoord, then the rest up to lastPsiCoord.
        ASSERT_TRUE(growrecords(totco, m.totcoCapacity, total));
        m.totcoCount = 0;
        // The extra slots follow the location's layout: a bond repeats its second atom in slot 2.
        // An angle repeats leg 1 in slot 3 and puts leg 2 in images[0]. A four-atom coordinate
        // also copies all four atoms into images.
        auto add = [&](const Coord& c) {
            InternalCoord& k = totco[m.totcoCount++];
            k = InternalCoord{};
            k.fcon = c.fcon;
            for (size_t i = 0; i < c.atoms.size(); ++i)
                k.atoms[i] = c.atoms[i];
            if (c.atoms.size() == 2)
                k.atoms[2] = c.atoms[1];
            if (c.atoms.size() == 3)
                k.atoms[3] = c.atoms[1], k.images[0] = c.atoms[2];
            if (c.atoms.size() == 4)
                for (int i = 0; i < 4; ++i)
                    k.images[i] = c.atoms[i];
        };
        for (const Coord& c : bonds)
            add(c);
        m.bondCoordCount = m.totcoCount;
        for (const Coord& c : angles)
            add(c);
        m.lastAngleCoord = m.totcoCount;
        for (const Coord& c : others)
            add(c);
        m.lastPsiCoord = m.totcoCount;
        m.valenceFconCount = m.fconCount = valence;
        // Room for at least one pair record is reserved before any finder runs.
        ASSERT_TRUE(growrecords(kint, m.kintCapacity, 1));
    }
    static AutoInteractionSpec& autointeraction(std::initializer_list<InteractionItem> items,
                                                int kind, double angMin = 0, double angMax = 0)
    {
        ModelDataBlock& m = ModelData;
        AutoInteractionSpec& s = addrecord(autoInteractions, m.autoInteractionCount,
                                           m.autoInteractionCapacity);
        EXPECT_TRUE(growrecords(s.items, s.capacity, static_cast<int32_t>(items.size())));
        for (const InteractionItem& i : items)
            s.items[s.count++] = i;
        // The window is kept in degrees, with 0, 0 in most cases. The force is fixed at 0.1 and is
        // not checked.
        s.kind = kind, s.angMin = angMin, s.angMax = angMax, s.force = 0.1;
        return s;
    }
    static std::vector<std::array<int32_t, 3>> pairs()
    {
        std::vector<std::array<int32_t, 3>> out;
        // Each record becomes (interaction number, coordinate A, coordinate B) in the order found;
        // comparing vectors checks order as well as content.
        for (int32_t p = 0; p < ModelData.kintCount; ++p)
            out.push_back({kint[p].interaction, kint[p].coordA, kint[p].coordB});
        return out;
    }
};

using Pairs = std::vector<std::array<int32_t, 3>>;

struct AutoCase {
    const char* name;
    std::vector<InteractionItem> items; // {0, prim1, prim2, com1, com2}
    int kind;
    double angMin, angMax;
    Pairs expected;
};

// Coordinates: 1 B-A, 2 B-C (fcon 1), 3 B-D (fcon 2); 4 A-B-C (fcon 3), 5 A-B-D (fcon 4),
// 6 B-A-E (centre A, fcon 5); 7 a tau (fcon 6); 8 a Urey-Bradley bond A-C (fcon 7).
const AutoCase kAutoCases[] = {
    {"BondsSharingBPairOnce", {{0, 1, 1, 6, 0}}, 0, 0, 0, {{1, 2, 1}}},
    {"WindowAroundTheBondAngle", {{0, 1, 1, 6, 0}}, 0, 100, 120, {{1, 2, 1}}},
    {"WindowMissingTheBondAngle", {{0, 1, 1, 6, 0}}, 0, 120, 130, {}},
    {"WindowOffAtOneHundredth", {{0, 1, 1, 6, 0}}, 0, 50, 0.01, {{1, 2, 1}}},
    {"SharedTypeMustMatchExactly", {{0, 1, 1, -6, 0}}, 0, 0, 0, {}},
    {"BondAndAngleSharingTwoAtomsKind0", {{0, 1, 3, 6, 1}}, 0, 0, 0, {{1, 4, 1}, {1, 4, 2}}},
    {"BondAndAngleSharingTwoAtomsKind1", {{0, 3, 1, 1, 6}}, 1, 0, 0, {{1, 4, 1}, {1, 4, 2}}},
    {"BondAndAngleSharingTwoAtomsKind2", {{0, 1, 3, 6, 1}}, 2, 0, 0, {{1, 4, 1}, {1, 4, 2}}},
    {"BondOnTheAngleCentreKind0", {{0, 2, 3, 6, 0}}, 0, 0, 0, {{1, 4, 3}}},
    {"BondOnTheAngleCentreKind1", {{0, 2, 3, 6, 0}}, 1, 0, 0, {}},
    {"BondOnALegKind0", {{0, 2, 5, 6, 0}}, 0, 0, 0, {}},
    {"BondOnALegKind1", {{0, 2, 5, 6, 0}}, 1, 0, 0, {{1, 6, 3}}},
    {"BondOnALegKind2", {{0, 5, 2, 6, 0}}, 2, 0, 0, {{1, 6, 3}}},
    {"AnglesOnOneCentreKind0", {{0, 3, 4, 6, 1}}, 0, 0, 0, {{1, 5, 4}}},
    {"AnglesOnOneCentreWindowOnFreeLegs", {{0, 3, 4, 1, 6}}, 0, 80, 100, {{1, 5, 4}}},
    {"AnglesOnOneCentreWindowMissed", {{0, 3, 4, 6, 1}}, 0, 100, 120, {}},
    {"AnglesOnOneCentreKind1", {{0, 3, 4, 6, 1}}, 1, 0, 0, {}},
    {"AnglesOnOtherCentresKind1", {{0, 3, 5, 6, 1}}, 1, 0, 0, {{1, 6, 4}}},
    {"AnglesOnOtherCentresKind0", {{0, 3, 5, 6, 1}}, 0, 0, 0, {}},
    {"TauNeverPaired", {{0, 6, 1, 6, 0}, {0, 6, 1, 6, 1}}, 0, 0, 0, {}},
    {"UreyBradleyBondNeverPaired", {{0, 7, 1, 1, 6}, {0, 7, 1, 1, 0}}, 0, 0, 0, {}},
};

class AutoPairs : public InteractionPairs, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoPairs, FollowTheSpecification)
{
    const AutoCase& c = GetParam();
    // Builds the eight coordinates described above the table. The specification starts empty and
    // gets its items from the case.
    coords({{1, {1, 2}}, {1, {1, 3}}, {2, {1, 4}}},
           {{3, {1, 2, 3}}, {4, {1, 2, 4}}, {5, {2, 1, 5}}}, {{6, {5, 2, 1, 4}}, {7, {2, 3}}}, 6);
    AutoInteractionSpec& s = autointeraction({}, c.kind, c.angMin, c.angMax);
    ASSERT_TRUE(growrecords(s.items, s.capacity, static_cast<int32_t>(c.items.size())));
    for (const InteractionItem& i : c.items)
        s.items[s.count++] = i;
    ASSERT_TRUE(findautointeractions());
    EXPECT_EQ(pairs(), c.expected);
    // found counts the pairs credited to this specification and must equal the number of records.
    EXPECT_EQ(autoInteractions[0].found, static_cast<int32_t>(c.expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoPairs, ::testing::ValuesIn(kAutoCases),
                         [](const ::testing::TestParamInfo<AutoCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(InteractionPairs, LowerNumberedSpecificationWins)
{
    coords({{1, {1, 2}}, {1, {1, 3}}}, {}, {}, 1);
    autointeraction({{0, 1, 1, 6, 0}}, 0);
    autointeraction({{0, 1, 1, 6, 0}}, 0);
    ASSERT_TRUE(findautointeractions());
    EXPECT_EQ(pairs(), (Pairs{{1, 2, 1}}));
    // Identical specifications do not both take a pair: the first claims it and the second finds
    // nothing.
    EXPECT_EQ(autoInteractions[1].found, 0);
    // A window the first specification misses hands the pair to the second.
    autoInteractions[0].angMin = 150, autoInteractions[0].angMax = 160;
    // The count is reset before rerunning so the second run's records are not appended to the
    // first run's.
    ModelData.kintCount = 0;
    ASSERT_TRUE(findautointeractions());
    EXPECT_EQ(pairs(), (Pairs{{2, 2, 1}}));
}

TEST_F(InteractionPairs, BondsOnTheSameTwoAtomsAreListedAndPaired)
{
    // Both bonds join atoms 1 and 2 in opposite order. They still pair, but the listing reports
    // the shared atoms with coordinate numbers 2 and 1.
    coords({{1, {1, 2}}, {1, {2, 1}}}, {}, {}, 1);
    autointeraction({{0, 1, 1, 1, 6}}, 0);
    ASSERT_TRUE(findautointeractions());
    EXPECT_EQ(pairs(), (Pairs{{1, 2, 1}}));
    EXPECT_NE(listing().find(" **** ERROR - BOND-BOND WITH TWO COMMON ATOMS -    2   1\n"),
              std::string::npos);
}

TEST_F(InteractionPairs, AutomaticPairsAreListedWithTheirFconNumbers)
{
    coords({{1, {1, 2}}, {1, {1, 3}}}, {}, {}, 1);
    autointeraction({{0, 1, 1, 6, 0}}, 0);
    ASSERT_TRUE(findautointeractions());
    // The single pair is numbered 1 with fcon 2, one past the valence count of 1, and then lists
    // coordinates 2 and 1.
    EXPECT_NE(listing().find("\n Pairs of Coordinates in Interactions - Located Automatically\n\n"
                             "   No.    Fcon   Primary Coordinates\n\n    1      2      2    1\n"),
              std::string::npos);
}

TEST_F(InteractionPairs, ManualPairsOutsideTheValenceCoordinatesAreInvalid)
{
    // Bonds 1-2, angle 3, a Urey-Bradley bond 4 past the psi coordinates.
    coords({{1, {1, 2}}, {1, {1, 3}}}, {{2, {1, 2, 3}}}, {}, 2);
    ModelDataBlock& m = ModelData;
    ASSERT_TRUE(growrecords(totco, m.totcoCapacity, 4));
    // Coordinate 4 has fcon 3, above the valence count of 2, and lies past lastPsiCoord, which is
    // 3.
    totco[3] = InternalCoord{};
    totco[3].fcon = 3;
    m.totcoCount = 4;
    for (int n = 0; n < 2; ++n)
        addrecord(manInteractions, m.manInteractionCount, m.manInteractionCapacity);
    ManInteractionSpec& first = manInteractions[0];
    // Valid pairs are kept in the order given, and a coordinate may pair with itself, as in 3 3. A
    // 0, a number above the count, or coordinate 4 makes a pair invalid, and each invalid pair is
    // listed as an error.
    const int32_t given[][2] = {{1, 3}, {5, 0}, {2, 4}, {3, 3}, {0, 1}, {2, 1}};
    for (const auto& p : given) {
        first.pairs[first.count][0] = p[0];
        first.pairs[first.count++][1] = p[1];
    }
    manInteractions[1].count = 1;
    manInteractions[1].pairs[0][0] = 2, manInteractions[1].pairs[0][1] = 3;
    ASSERT_TRUE(findmaninteractions());
    // Manual interaction numbers are 10000 plus the 1-based specification number.
    EXPECT_EQ(pairs(), (Pairs{{10001, 1, 3}, {10001, 3, 3}, {10001, 2, 1}, {10002, 2, 3}}));
    const std::string t = listing();
    for (const char* line : {"***Error - Invalid coordinate number(s): 5 0\n",
                             "***Error - Invalid coordinate number(s): 2 4\n",
                             "***Error - Invalid coordinate number(s): 0 1\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line << t;
    // The fourth pair kept, from the second specification, is listed with coordinates 2 and 3.
    EXPECT_NE(t.find("    4       4      2   3\n"), std::string::npos) << t;
}

TEST_F(InteractionPairs, SymmetryOnlyMakesEveryManualPairInvalid)
{
    ModelDataBlock& m = ModelData;
    addrecord(manInteractions, m.manInteractionCount, m.manInteractionCapacity);
    manInteractions[0].count = 1;
    manInteractions[0].pairs[0][0] = 1, manInteractions[0].pairs[0][1] = 2;
    // No coordinates are set up here, so even 1 2 names nothing valid. The call still succeeds and
    // records no pair.
    ASSERT_TRUE(findmaninteractions());
    EXPECT_EQ(m.kintCount, 0);
    EXPECT_NE(listing().find("***Error - Invalid coordinate number(s): 1 2\n"), std::string::npos);
}

TEST_F(InteractionPairs, ManualCountAboveTheRecordIsClipped)
{
    ModelDataBlock& m = ModelData;
    coords({{1, {1, 2}}, {1, {1, 3}}}, {}, {}, 1);
    addrecord(manInteractions, m.manInteractionCount, m.manInteractionCapacity);
    for (auto& p : manInteractions[0].pairs)
        p[0] = 1, p[1] = 2;
    // A count far above the pairs array is clipped to kManInteractionPairs. Every slot holds the
    // valid pair 1 2, so each one is kept.
    manInteractions[0].count = 5000;
    ASSERT_TRUE(findmaninteractions());
    EXPECT_EQ(m.kintCount, kManInteractionPairs);
}

} // namespace
