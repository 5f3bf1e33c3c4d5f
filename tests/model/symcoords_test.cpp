// Pieces of the symmetry-coordinate construction: Gram-Schmidt (dropped fixed rows, vanishing
// and dependent rows, a vanishing first row, tiny elements), the rotation rows kept by the
// lattice flags, the column writer and the species table's function sets.
#include "model/symcoords.h"

#include "base/matrix.h"
#include "model/calc_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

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
    EXPECT_TRUE(orthonormalise({{1, 0}, {0, 1}, {1, 1}}, 2).empty());
}

struct LatticeCase {
    const char* name;
    int32_t flags[3]; // 1: no translation along that axis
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
    listColumn = 0;
    for (int i = 1; i <= 5; ++i)
        writecoldouble(f, "%4.1f", i, i, 5, 2, 1);
    for (int i = 1; i <= 3; ++i)
        writecoldouble(f, "%4.1f", i, i, 3, 10, 0);
    std::fclose(f);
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
    EXPECT_FALSE(speciescolumns(82, set, t, r));
    // Td T2 (row 76): the vector (x, y, z), with the translations.
    ASSERT_TRUE(speciescolumns(76, set, t, r));
    EXPECT_EQ(set, 19);
    EXPECT_EQ(t, 5);
    EXPECT_EQ(r, 0);
}

} // namespace

namespace {

// One atom at the origin under a Cartesian symmetry of the identity and the two-fold rotation
// about z, with one species of four partners over six quadratic monomials.
class CartesianSpecies : public CalcDataSetTest {
protected:
    std::string path = dir.file("species.knd");

    CartesianSpecies()
    {
        ModelDataBlock& m = ModelData;
        m.symOption = 3;
        m.acentric = 1;
        m.symMatCount = 2;
        identity3(m.symRotCart[0]);
        identity3(m.symRotCart[1]);
        m.symRotCart[1][0][0] = m.symRotCart[1][1][1] = -1;
        addtype(6, 12.0);
        addatom("C", 6, 0, 0, 0);
        inputAtoms[0].genBySym[0] = inputAtoms[0].genBySym[1] = 1;
        EXPECT_TRUE(growrecords(genat, m.genatCapacity, 1));
        genat[0] = GeneratedAtom{};
        m.primaryAtomCount = 1;
        m.symCoordRows = static_cast<double*>(std::calloc(3 * 40, sizeof(double)));
        m.speciesDone = m.speciesInPass = 1;
        SpeciesRecord& s = m.species[0];
        s.functionCount = 4;
        s.termCount = 6;
        s.degeneracy = 4;
        // x2, y2, z2, xy, xz, yz; partners xy, xz, yz, x2 - y2.
        const int ex[6][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
        for (int f = 0; f < 6; ++f)
            s.exponentX[f] = ex[f][0], s.exponentY[f] = ex[f][1], s.exponentZ[f] = ex[f][2];
        s.coefficients[3][0] = s.coefficients[4][1] = s.coefficients[5][2] = 1;
        s.coefficients[0][3] = 1, s.coefficients[1][3] = -1;
        std::snprintf(m.speciesName, sizeof m.speciesName, "  G ");
        m.listingFile = std::fopen(path.c_str(), "w");
    }
    ~CartesianSpecies() override
    {
        if (ModelData.listingFile != nullptr)
            std::fclose(ModelData.listingFile);
        ModelData.listingFile = nullptr;
    }
    // The representation matrices as listed: per operation d rows of d values.
    std::vector<std::vector<double>> representations(int d)
    {
        std::fclose(ModelData.listingFile);
        ModelData.listingFile = nullptr;
        const std::string t = readfile(path);
        std::istringstream in(t.substr(t.find(" Representations \n") + 18));
        std::vector<std::vector<double>> rows;
        for (int r = 0; r < 2 * d; ++r) {
            int op = 0;
            std::vector<double> row(static_cast<size_t>(d));
            in >> op;
            for (double& v : row)
                in >> v;
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(CartesianSpecies, FourPartnersTakeTheFirstInvertibleMonomials)
{
    symmetrycoords();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(ModelData.species[0].representationDim, 4);
    const auto rows = representations(4);
    const std::vector<std::vector<double>> want = {{1, 0, 0, 0},  {0, 1, 0, 0}, {0, 0, 1, 0},
                                                   {0, 0, 0, 1},  {1, 0, 0, 0}, {0, -1, 0, 0},
                                                   {0, 0, -1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(rows, want);
    EXPECT_EQ(ModelData.speciesCoordCount, 1) << "z goes with xy under the two-fold axis";
}

TEST_F(CartesianSpecies, SingularCoefficientsAreReportedAndTheAnalysisGoesOn)
{
    SpeciesRecord& s = ModelData.species[0];
    s.functionCount = 2;
    s.termCount = 2;
    s.coefficients[0][0] = s.coefficients[0][1] = s.coefficients[1][0] = s.coefficients[1][1] = 1;
    symmetrycoords();
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Determinant = zero");
    EXPECT_EQ(messages.log[0].caption, "Error");
}

} // namespace
