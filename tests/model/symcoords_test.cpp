// Pieces of the symmetry-coordinate construction: Gram-Schmidt (dropped fixed rows, vanishing
// and dependent rows, a vanishing first row, tiny elements), the rotation rows kept by the
// lattice flags, the column writer and the species table's function sets.
#include "model/symcoords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// Tests four pieces of the symmetry-coordinate construction. gramschmidt orthonormalises rows and
// drops fixed and vanishing ones. latticerotationflags clears rotation flags by the lattice flags.
// writecoldouble writes values in columns. functionset and speciescolumns describe the function
// sets and the species table. orthonormalise packs its rows into one row-major buffer, passes a
// work row as long as one row, and passes columns and count by pointer. It then rebuilds the
// result from the count that gramschmidt leaves, so the rows it drops, including the leading fixed
// ones, are absent from the output.
Rows orthonormalise(const Rows& in, int fixed)
{
    int columns = static_cast<int>(in[0].size());
    int count = static_cast<int>(in.size());
    std::vector<double> rows;
    for (const auto& r : in)
        rows.insert(rows.end(), r.begin(), r.end());
    std::vector<double> work(static_cast<size_t>(columns));
    gramschmidt(work.data(), rows.data(), &columns, &count, fixed);
    Rows out;
    for (int k = 0; k < count; ++k)
        out.emplace_back(rows.begin() + k * columns, rows.begin() + (k + 1) * columns);
    return out;
}

TEST(GramSchmidt, DropsTheFixedRowsAndWhatTheySpan)
{
    // The fixed row becomes (h, h, 0, 0) and is dropped. Taking out its projection turns (1,0,0,0)
    // into (1/2, -1/2) and then (h, -h) once normalised. (2,2,0,0) lies in the fixed span and
    // vanishes, and (0,0,3,4) over 5 gives (0.6, 0.8).
    const Rows out = orthonormalise({{1, 1, 0, 0}, {1, 0, 0, 0}, {2, 2, 0, 0}, {0, 0, 3, 4}}, 1);
    ASSERT_EQ(out.size(), 2u);
    const double h = std::sqrt(0.5);
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(out[0][c], (std::vector<double>{h, -h, 0, 0})[c], 1e-15);
        EXPECT_NEAR(out[1][c], (std::vector<double>{0, 0, 0.6, 0.8})[c], 1e-15);
    }
}

TEST(GramSchmidt, VanishingFirstRowIsDroppedLikeAnyOther)
{
    // A linear molecule along z: its rotation about z is a zero row.
    const Rows out = orthonormalise({{0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, -1}}, 1);
    // The zero row is the fixed one. Only (0,0,1,0,0,-1) divided by its length √2 remains, and
    // dividing the zero row must leave no NaN behind.
    ASSERT_EQ(out.size(), 1u);
    for (double v : out[0])
        EXPECT_FALSE(std::isnan(v));
    EXPECT_NEAR(out[0][2], std::sqrt(0.5), 1e-15);
}

TEST(GramSchmidt, TinyElementsOfAKeptRowBecomeZero)
{
    const Rows out = orthonormalise({{1, 1e-10, 0, 0}}, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][1], 0.0) << "below 1e-9 / sqrt(4)";
    EXPECT_EQ(out[0][0], 1.0);
}

TEST(GramSchmidt, NoRowsLeftWhenAllAreFixedOrVanish)
{
    // The two fixed rows span the whole plane, so (1, 1) vanishes and no row is left.
    EXPECT_TRUE(orthonormalise({{1, 0}, {0, 1}, {1, 1}}, 2).empty());
}

struct LatticeCase {
    const char* name;
    int32_t flags[3]; // 1: no translation along that axis
    // The rotation flags expected after the call, starting from all three set.
    int32_t rotations[3];
};

class LatticeRotations : public ::testing::TestWithParam<LatticeCase> {};

TEST_P(LatticeRotations, KeepOnlyTheRotationsTheStructureHas)
{
    const LatticeCase& c = GetParam();
    int32_t rot[3] = {1, 1, 1};
    latticerotationflags(c.flags, rot);
    EXPECT_EQ(std::vector<int32_t>(rot, rot + 3),
              std::vector<int32_t>(c.rotations, c.rotations + 3));
    // A species row without a rotation never gains one.
    int32_t none[3] = {0, 0, 0};
    latticerotationflags(c.flags, none);
    EXPECT_EQ(none[0] + none[1] + none[2], 0);
}

// A molecule keeps every rotation, a chain keeps only the rotation about its own axis, and layers
// and crystals keep none.
INSTANTIATE_TEST_SUITE_P(Structures, LatticeRotations,
                         ::testing::Values(LatticeCase{"Molecule", {1, 1, 1}, {1, 1, 1}},
                                           LatticeCase{"ChainAlongZ", {1, 1, 0}, {0, 0, 1}},
                                           LatticeCase{"ChainAlongX", {0, 1, 1}, {1, 0, 0}},
                                           LatticeCase{"LayerInXY", {0, 0, 1}, {0, 0, 0}},
                                           LatticeCase{"Crystal", {0, 0, 0}, {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<LatticeCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(WriteColDouble, EndsLinesAtTheWidthAndAtTheLastValue)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    ASSERT_NE(f, nullptr);
    // The writer carries its column across calls in this global, so it starts at 0 here and is
    // reset after the test.
    listColumn = 0;
    for (int i = 1; i <= 5; ++i)
        writecoldouble(f, "%4.1f", i, i, 5, 2, 1);
    for (int i = 1; i <= 3; ++i)
        writecoldouble(f, "%4.1f", i, i, 3, 10, 0);
    std::fclose(f);
    // The first run writes two values a line and ends the line after the fifth value. The second
    // run puts all three values on one unended line and leaves the column at 3.
    EXPECT_EQ(std::string(text), " 1.0 2.0\n 3.0 4.0\n 5.0\n 1.0 2.0 3.0");
    EXPECT_EQ(listColumn, 3);
    std::free(text);
    listColumn = 0;
}

TEST(FunctionSets, DimensionsAndMonomialCountsFollowTheSetNumbers)
{
    for (int k = 1; k <= kFunctionSetCount; ++k) {
        SCOPED_TRACE(k);
        FunctionSet s{};
        ASSERT_TRUE(functionset(k, s));
        // Dimension 1 for sets 1–14 and 22, 2 for 15–18, and 3 for 19–21. For example, set 19 has
        // dimension 3 and, lying in 17..20, three monomials.
        const int d = k <= 14 || k == 22 ? 1 : k <= 18 ? 2 : 3;
        const int nf = k <= 6                                       ? 1
                       : k <= 12 || k == 15 || k == 16              ? 2
                       : k == 13 || (k >= 17 && k <= 20) || k == 22 ? 3
                                                                    : 6;
        EXPECT_EQ(s.dimension, d);
        EXPECT_EQ(s.monomials, nf);
    }
    FunctionSet s{};
    EXPECT_FALSE(functionset(0, s));
    EXPECT_FALSE(functionset(23, s));
    int set = 0, t = 0, r = 0;
    // Row 82 lies outside the species table.
    EXPECT_FALSE(speciescolumns(82, set, t, r));
    // Td T2 (row 76): the vector (x, y, z), with the translations.
    ASSERT_TRUE(speciescolumns(76, set, t, r));
    EXPECT_EQ(set, 19);
    EXPECT_EQ(t, 5);
    EXPECT_EQ(r, 0);
}

} // namespace
