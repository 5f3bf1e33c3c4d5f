// Depth order of the atoms plot and the fitted scale: a table of orders on hand-made
// depths, the strictness of the comparison, and scales derived by hand.
#include "model/plotorder.h"

#include "plotmodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using PlotOrder = PlotModelTest;

// Items in an order are atom numbers from 1, and bond number b is written as 1000000 + b.
constexpr int32_t kBond1 = 1000001;
constexpr int32_t kBond2 = 1000002;

// primary is the count of primary atoms (-1 for all), secondaryMode goes to secondaryAtomMode, and
// bonds are pairs of atom numbers from 1.
struct OrderCase {
    const char* name;
    std::vector<PlotAtom> atoms;
    int primary;
    int secondaryMode;
    std::vector<std::array<int, 2>> bonds;
    std::vector<int32_t> want;
};

TEST_F(PlotOrder, ItemsComeFarthestFirstWithAtomsBeforeBondsOnEqualKeys)
{
    // Bond keys are the mean depth of their atoms + 2e-7 + 1e-5.
    const double onKey = (0.0 + 1.0) / 2.0 + 2e-7 + 1e-5;
    // Depth is x and the smallest x comes first. In the first case the bond key is 0.5 + 1.02e-5,
    // equal to C's x, so atom 3 goes before the bond. In the fifth case C is secondary and
    // omitted, yet bond 1-3, with key -1.5 + 1.02e-5, still leads.
    const OrderCase cases[] = {
        {"atom and bond on one key",
         {{0, 0, 0, 1, "A"}, {1, 1, 0, 1, "B"}, {onKey, 0, 1, 1, "C"}},
         -1,
         0,
         {{1, 2}},
         {1, 3, kBond1, 2}},
        {"bond 1e-5 nearer than an atom at its midpoint",
         {{0, 0, 0, 1, "A"}, {1, 1, 0, 1, "B"}, {0.5, 0, 1, 1, "C"}},
         -1,
         0,
         {{1, 2}},
         {1, 3, kBond1, 2}},
        {"atom just nearer than the bond key",
         {{0, 0, 0, 1, "A"}, {1, 1, 0, 1, "B"}, {onKey + 1e-9, 0, 1, 1, "C"}},
         -1,
         0,
         {{1, 2}},
         {1, kBond1, 3, 2}},
        {"equal atoms by number, nearest last",
         {{2, 0, 0, 1, "A"}, {-1, 1, 0, 1, "B"}, {-1, 0, 1, 1, "C"}},
         -1,
         0,
         {},
         {2, 3, 1}},
        {"omit secondary atoms keeps their bonds",
         {{0, 0, 0, 1, "A"}, {3, 1, 0, 1, "B"}, {-3, 0, 1, 1, "C"}},
         2,
         2,
         {{1, 3}, {1, 2}},
         {kBond1, 1, kBond2, 2}},
        {"secondary atoms sorted when shown",
         {{0, 0, 0, 1, "A"}, {3, 1, 0, 1, "B"}, {-3, 0, 1, 1, "C"}},
         2,
         1,
         {{1, 3}},
         {3, kBond1, 1, 2}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        atoms(c.atoms, c.primary);
        ModelData.secondaryAtomMode = c.secondaryMode;
        // The bond lists are emptied per case; atoms() has already replaced the atoms.
        ModelData.totcoCount = ModelData.bondCoordCount = 0;
        for (const auto& b : c.bonds)
            bond(b[0], b[1]);
        std::vector<int32_t> order;
        ASSERT_TRUE(sortplotitems(order));
        EXPECT_EQ(order, c.want);
    }
}

TEST_F(PlotOrder, ComparisonIsAStrictOrderOnKeysCloserThanTheTolerance)
{
    // Depths in steps of a tenth of the tolerance: a comparison with the tolerance would not
    // be transitive on them; the exact one must be.
    std::vector<PlotAtom> list;
    // Depths take the five values 0 to 8e-8 in steps of 2e-8, and bonds join 1-2, 3-4, up to
    // 11-12, which gives six bonds.
    for (int i = 0; i < 12; ++i)
        list.push_back({(i % 5) * 2e-8, 0.1 * i, 0, 1, "X"});
    atoms(list);
    for (int i = 1; i < 12; i += 2)
        bond(i, i + 1);
    std::vector<int32_t> items;
    for (int i = 1; i <= 12; ++i)
        items.push_back(i);
    for (int k = 1; k <= 6; ++k)
        items.push_back(1000000 + k);
    for (int32_t a : items)
        for (int32_t b : items) {
            SCOPED_TRACE(testing::Message() << a << " vs " << b);
            // compareplotitems takes pointers to item numbers. The loops check antisymmetry, a
            // zero result only for the same item, and transitivity over all 18 x 18 x 18 triples.
            const int ab = compareplotitems(&a, &b), ba = compareplotitems(&b, &a);
            EXPECT_EQ(ab > 0, ba < 0);
            EXPECT_EQ(ab == 0, a == b);
            for (int32_t c : items) {
                if (ab < 0 && compareplotitems(&b, &c) < 0) {
                    EXPECT_LT(compareplotitems(&a, &c), 0) << "not transitive through " << c;
                }
            }
        }
    std::vector<int32_t> order;
    // The sort must return all 18 items in strictly rising order under the same comparison.
    ASSERT_TRUE(sortplotitems(order));
    ASSERT_EQ(order.size(), items.size());
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(compareplotitems(&order[i - 1], &order[i]), 0);
}

TEST_F(PlotOrder, BondsWithAtomsOutsideTheStructureAreLeftOut)
{
    atoms({{0, 0, 0, 1, "A"}, {1, 1, 0, 1, "B"}});
    bond(1, 2);
    // The bonds to atom 7, 0 and -3 are given length 1.0 because bond() only measures lengths
    // between atoms that exist. Only the first bond is drawn.
    bond(1, 7, 1, 1.0);
    bond(0, 2, 1, 1.0);
    bond(-3, 2, 1, 1.0);
    std::vector<int32_t> order;
    ASSERT_TRUE(sortplotitems(order));
    EXPECT_EQ(order, (std::vector<int32_t>{1, kBond1, 2}));
}

TEST_F(PlotOrder, OneAtomAtTheOriginFillsNineTenthsOfTheSmallerHalf)
{
    atoms({{0, 0, 0, 1, "A"}});
    // A lone atom at the origin gives 0.2, a margin added to the farthest distance.
    EXPECT_DOUBLE_EQ(maxatomdistance(), 0.2);
    double scale = 0;
    // The arguments act as half width and half height, and the scale is 0.9 times the smaller over
    // 0.2: min(200, 150) gives 675, min(100, 150) gives 450.
    fitplotscale(200.0, 150.0, &scale);
    EXPECT_DOUBLE_EQ(scale, 675.0); // 0.9 x 150 / 0.2
    fitplotscale(100.0, 150.0, &scale);
    EXPECT_DOUBLE_EQ(scale, 450.0); // 0.9 x 100 / 0.2
}

TEST_F(PlotOrder, RotatingTheStructureLeavesTheScale)
{
    const std::vector<PlotAtom> start = {{0.3, -1.2, 0.4, 1, "A"},
                                         {-0.7, 0.9, 1.1, 1, "B"},
                                         {1.5, 0.2, -0.8, 1, "C"}};
    atoms(start);
    double before = 0;
    fitplotscale(400.0, 300.0, &before);
    // A turn of 37 degrees about (1, 2, 2)/3, applied to every atom as the view rotation does.
    const double t = 37.0 * M_PI / 180.0, c = std::cos(t), s = std::sin(t);
    // r is the turn by t about the unit axis n: c I + (1 - c) n nT + s [n]x.
    const double n[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3};
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double cross[3][3] = {{0, -n[2], n[1]}, {n[2], 0, -n[0]}, {-n[1], n[0], 0}};
            r[i][j] = (i == j ? c : 0.0) + (1 - c) * n[i] * n[j] + s * cross[i][j];
        }
    for (int a = 0; a < 3; ++a) {
        // Each position is copied first, so the rows read the old coordinates while the new ones
        // are written.
        const double p[3] = {genat[a].pos[0], genat[a].pos[1], genat[a].pos[2]};
        for (int i = 0; i < 3; ++i)
            genat[a].pos[i] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2];
    }
    double after = 0;
    fitplotscale(400.0, 300.0, &after);
    // A turn keeps every distance from the origin, so the scale is unchanged. Before the turn, A
    // lies at 1.3, B at 1.58 and C at 1.71, so C is the farthest.
    EXPECT_NEAR(after, before, 1e-9 * before);
    // R = |(1.5, 0.2, -0.8)| + 0.2 (the farthest atom), the half height 300 the smaller.
    EXPECT_NEAR(before, 0.9 * 300.0 / (std::sqrt(2.25 + 0.04 + 0.64) + 0.2), 1e-9);
}

TEST_F(PlotOrder, OmittedSecondaryAtomsDoNotCountForTheScale)
{
    // C at y = 4 is the only secondary atom. Omitting it (mode 2) gives 1 + 0.2; showing it (mode
    // 1) gives 4 + 0.2.
    atoms({{0, 1, 0, 1, "A"}, {0, -1, 0, 1, "B"}, {0, 4, 0, 1, "C"}}, 2);
    ModelData.secondaryAtomMode = 2;
    EXPECT_DOUBLE_EQ(maxatomdistance(), 1.2);
    ModelData.secondaryAtomMode = 1;
    EXPECT_DOUBLE_EQ(maxatomdistance(), 4.2);
}

TEST_F(PlotOrder, NoAtomGivesAFiniteScale)
{
    // The scale starts at -1, so a positive finite value proves it was written.
    double scale = -1;
    fitplotscale(200.0, 150.0, &scale);
    EXPECT_TRUE(std::isfinite(scale));
    EXPECT_GT(scale, 0.0);
    std::vector<int32_t> order;
    EXPECT_TRUE(sortplotitems(order));
    EXPECT_TRUE(order.empty());
}

TEST(PlotScale, SmallerOfTwoTakesTheNumberBesideANaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(dmin(3.0, 2.0), 2.0);
    // A NaN on either side yields the other number, whichever side it is on.
    EXPECT_EQ(dmin(nan, 2.0), 2.0);
    EXPECT_EQ(dmin(2.0, nan), 2.0);
}

} // namespace
