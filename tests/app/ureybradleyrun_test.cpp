// Whole calculations with a Urey-Bradley field: a tetrahedral XY4 molecule in Td under the three
// models, its frequencies and Cartesian matrix against numpy's own expansion of the ligand
// potential (tools/check_ubmatrix.py), and the U-B rows of the listing: the ligand-ligand
// bonds, the converted valence constants, and the per-mode U-B changes and energy shares.
#include "calcrun_fixture.h"

#include "model/ub_fixture.h"

#include <cmath>

namespace {

struct RunCase {
    const char* name;
    int32_t model;
    int32_t units;
};

class UreyBradleyMolecule : public CalcRunTest {
protected:
    // The Urey-Bradley tetrahedron in each of the f' models and angle units.
    void tetrahedralmolecule(const RunCase& c)
    {
        ModelDataBlock& m = ModelData;
        m.dispScale = 1.0;
        m.ubFPrimeMode = c.model;
        m.angleForceUnits = c.units;
        m.ubPrintDerived = 1;
        ubtetrahedron();
    }
};

class UreyBradleyRun : public UreyBradleyMolecule, public ::testing::WithParamInterface<RunCase> {};

TEST_P(UreyBradleyRun, TetrahedronMatchesTheExpandedLigandPotential)
{
    tetrahedralmolecule(GetParam());
    run();
    const ModelDataBlock& m = ModelData;
    EXPECT_EQ(m.ubAtomCount, 1);
    EXPECT_EQ(m.ubBondCoordCount, 6);
    EXPECT_EQ(m.modeCount, 4) << "A1, E, 2 x T2: " << readfile(listing);
    const std::vector<double> freqs(m.modeFreq[0], m.modeFreq[0] + m.modeCount);
    const int code = checkubmatrix(dir.file("run.txt"), freqs);
    if (code == 77)
        GTEST_SKIP() << "python3-numpy is not installed";
    EXPECT_EQ(code, 0) << "see the differences above";
}

INSTANTIATE_TEST_SUITE_P(Models, UreyBradleyRun,
                         ::testing::Values(RunCase{"KappaMdA", 0, 0}, RunCase{"GivenMdPerA", 1, 1},
                                           RunCase{"TenthMdA", 2, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ListingCase {
    const char* name;
    int32_t model;
    const char* modelLine;
    const char* bondRow;   // the U-B bond specification: its f row 3, its f' row and value
    const char* kappaRow;  // the polyhedron: its kappa row
    const char* energyRow; // the per-mode energy row of the U-B f (or f and f') rows
    const char* fRows;     // the contribution section of the f (and f') rows with their values
    const char* kappaRows; // the kappa contribution section
};

class UreyBradleyListing : public UreyBradleyMolecule,
                           public ::testing::WithParamInterface<ListingCase> {};

TEST_P(UreyBradleyListing, ListingCarriesTheUreyBradleySectionsAndRows)
{
    const ListingCase& c = GetParam();
    tetrahedralmolecule({c.name, c.model, 0});
    AppState.finalPass = 1;
    run();
    const std::string text = readfile(listing);
    for (const char* row :
         {c.modelLine, c.bondRow, c.kappaRow, c.energyRow, c.fRows, c.kappaRows,
          "\n U-B X-X Bonds\n", "\n Urey-Bradley Forces Converted to Valence Forces\n",
          "\n Central Atom Number 1\n",
          " Av UB Bd/Gp: ", " UB Kappa En: ", " Individual Urey-Bradley X-X Bonds: "})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\nin\n" << text;
    EXPECT_EQ(text.find("UB Calculation aborted"), std::string::npos);
    EXPECT_EQ(text.find("Bad U-B polyhedron"), std::string::npos);
    // Model 2 keeps one section over its f and f' rows.
    EXPECT_EQ(text.find(" UB f\n") == std::string::npos, c.model == 1);
}

// Two valence rows (bond, angle) come first: the U-B f row is 3; model 2 puts its f' row at 4
// and the kappa row after it.
INSTANTIATE_TEST_SUITE_P(
    Models, UreyBradleyListing,
    ::testing::Values(
        ListingCase{
            "Kappa", 0, "\n  Urey-Bradley model 1 - f's derived from kappa\n",
            "    9      9       1.000      3.000        3     1.20          0     0.00  none"
            "           9\n",
            "      4       6       4        9   0   0   0   0   0   0   0    0.0500\n",
            " UB f En/Gp:  ", "\n UB f\n  3  1.200", "\n UB Kappa\n  4  0.050"},
        ListingCase{
            "Given", 1, "\n  Urey-Bradley model 2 - use given f's\n",
            "    9      9       1.000      3.000        3     1.20          4     0.08  none"
            "           9\n",
            "      5       6       4        9   0   0   0   0   0   0   0    0.0500\n",
            " UB f' En/Gp: ", "\n UB f'\n  3  1.200", "\n UB Kappa\n  5  0.050"},
        ListingCase{
            "Tenth", 2, "\n  Urey-Bradley model 3 - f' = -0.1f\n",
            "    9      9       1.000      3.000        3     1.20          0    -0.12  none"
            "           9\n",
            "      4       6       4        9   0   0   0   0   0   0   0    0.0500\n",
            " UB f En/Gp:  ", "\n UB f\n  3  1.200", "\n UB Kappa\n  4  0.050"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
