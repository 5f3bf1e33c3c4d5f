// Whole calculations that list frequencies, checked independently: Wilson's G F built by numpy
// from the same located coordinates and force constants (tools/check_frequencies.py), and two
// closed forms, the antisymmetric stretch of a bent XY2 and the u mode of a caesium-chloride
// crystal. The symmetric path of the secular equation gives feigen's frequencies on each.
#include "calcrun_fixture.h"

#include "app/gfexport.h"
#include "solve/symeigen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRunCmPerRoot = 1302.8;

class FrequencyRun : public CalcRunTest {
protected:
    FrequencyRun()
    {
        ModelData.frequenciesOnly = 1;
        leavesectionsout();
    }
    ~FrequencyRun() override { secularPath = SecularPath::Symmetric; }


    void numpycheck(const char* name)
    {
        const std::string path = dir.file(std::string(name) + ".gf");
        writegfinput(path, frequencies());
        const int code = runtool("check_frequencies.py", {path});
        if (code == kToolSkipped)
            GTEST_SKIP() << "python3-numpy is missing";
        EXPECT_EQ(code, 0) << name << ": see the differences above";
    }
    // The last species' eigenvectors (columns) and their frequencies.
    static std::vector<double> lastvectors()
    {
        const int32_t n = ModelData.speciesCoordCount;
        return std::vector<double>(ModelData.eigenWork, ModelData.eigenWork + n * n);
    }
    // The same run with feigen: the same frequencies to 1e-9 relative, and the same vectors of
    // the last species where its frequency is not repeated.
    void samewithfeigen()
    {
        const std::vector<double> symmetric = frequencies(), symVectors = lastvectors();
        const int32_t n = ModelData.speciesCoordCount;
        const std::vector<double> lastFreqs(ModelData.speciesEigenValues,
                                            ModelData.speciesEigenValues + n);
        secularPath = SecularPath::General;
        run();
        secularPath = SecularPath::Symmetric;
        const std::vector<double> general = frequencies(), genVectors = lastvectors();
        ASSERT_EQ(general.size(), symmetric.size());
        for (size_t k = 0; k < general.size(); ++k)
            EXPECT_NEAR(symmetric[k], general[k], 1e-9 * std::max(1.0, general[k]))
                << "mode " << k + 1;
        ASSERT_EQ(genVectors.size(), symVectors.size());
        for (int32_t i = 0; i < n; ++i) {
            bool repeated = false;
            for (int32_t k = 0; k < n; ++k)
                repeated = repeated ||
                           (k != i && std::fabs(lastFreqs[k] - lastFreqs[i]) < 1e-6 * lastFreqs[i]);
            if (repeated)
                continue;
            for (int32_t j = 0; j < n; ++j)
                EXPECT_NEAR(symVectors[j * n + i], genVectors[j * n + i], 1e-7)
                    << "vector " << i << " component " << j;
        }
    }
};

TEST_F(FrequencyRun, BentTriatomicMatchesWilsonGFAndTheStretchClosedForm)
{
    triatomic();
    run();
    numpycheck("triatomic");
    // Antisymmetric stretch: lambda = k (1/mH + (1 - cos a)/mO), a the H-O-H angle.
    const double dz = 0.1173 + 0.4692, dx = 0.7572;
    const double cosA = (dz * dz - dx * dx) / (dz * dz + dx * dx);
    const double expected = kRunCmPerRoot * std::sqrt(8.4 * (1 / 1.008 + (1 - cosA) / 15.995));
    const std::vector<double> f = frequencies();
    ASSERT_EQ(f.size(), 3u) << readfile(listing);
    const double nearest = *std::min_element(f.begin(), f.end(), [&](double a, double b) {
        return std::fabs(a - expected) < std::fabs(b - expected);
    });
    EXPECT_NEAR(nearest, expected, 1e-9 * expected);
    samewithfeigen();
}

TEST_F(FrequencyRun, MethaneInTdMatchesWilsonGF)
{
    pointmolecule("P -4 3 m");
    addtype(6, 12.011);
    addtype(1, 1.008);
    addatom("C", 6, 0, 0, 0);
    addatom("H", 1, 0.629, 0.629, 0.629);
    addautobond(6, 1, 1.2, 5.0);
    addautoangle(6, 1, 1, 1.2, 0.45);
    run();
    EXPECT_EQ(frequencies().size(), 4u) << "A1, E, 2 x T2: " << readfile(listing);
    numpycheck("methane");
    samewithfeigen();
}

TEST_F(FrequencyRun, FourAtomChainWithTorsionAndInteractionsMatchesWilsonGF)
{
    chain();
    addmaninteraction(1, 3, 0.3);  // bond C1-H1 with bond C1-C2
    addmaninteraction(3, 4, 0.15); // bond C1-C2 with angle H1-C1-C2
    addmaninteraction(4, 6, 0.05); // angle with the torsion
    run();
    EXPECT_EQ(ModelData.kintCount, 3);
    EXPECT_EQ(frequencies().size(), 6u) << readfile(listing);
    numpycheck("chain");
    samewithfeigen();
}

class PsiRun : public FrequencyRun, public ::testing::WithParamInterface<int> {};

TEST_P(PsiRun, PlanarMoleculeWithBondPlaneAnglesMatchesWilsonGF)
{
    ModelData.angleForceUnits = GetParam();
    pointmolecule("P 1");
    addtype(5, 10.81);
    addtype(9, 18.998);
    addatom("B", 5, 0, 0, 0);
    const double r = 1.31;
    for (int k = 0; k < 3; ++k) {
        const double a = k * 2.0943951023931957 + 0.1;
        addatom(("F" + std::to_string(k + 1)).c_str(), 9, r * std::cos(a), r * std::sin(a), 0);
    }
    addmanbonds({{1, 2}, {1, 3}, {1, 4}}, 4.9);
    addmanangles({{1, 2, 3}, {1, 3, 4}}, 0.55);
    addmanpsis({{2, 1, 3, 4}, {3, 1, 4, 2}, {4, 1, 2, 3}}, 0.35);
    run();
    EXPECT_EQ(frequencies().size(), 6u) << readfile(listing);
    numpycheck(GetParam() ? "psi_mdA_per" : "psi_mdA");
    samewithfeigen();
}

INSTANTIATE_TEST_SUITE_P(Units, PsiRun, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param ? "MdPerA" : "MdA");
                         });

// Caesium chloride: each atom bonded to 8 neighbours along the cube diagonals, all across cell
// faces. The one u mode: lambda = (8 k / 3) (1/mCs + 1/mCl), triply degenerate.
TEST_F(FrequencyRun, CaesiumChlorideCrystalHasItsClosedFormUMode)
{
    caesiumchloride();
    run();
    const std::vector<double> f = frequencies();
    ASSERT_EQ(f.size(), 1u) << readfile(listing);
    const double expected = kRunCmPerRoot * std::sqrt(8.0 * 0.55 / 3.0 * (1 / 132.905 + 1 / 35.453));
    EXPECT_NEAR(f[0], expected, 1e-9 * expected);
    EXPECT_EQ(ModelData.modeSpeciesLabel[0][3], 'u');
    numpycheck("cscl");
    samewithfeigen();
}

TEST_F(FrequencyRun, ListingShowsFrequenciesOnlyColumnsAndTheSpeciesLines)
{
    triatomic();
    run();
    const std::string t = readfile(listing);
    EXPECT_NE(
        t.find(
            "\n  Atomic Displacement Parameters\n\n  Normalize energy to molecule or unit cell \n"
            "  Atomic displacement factor:    1.00 \n"),
        std::string::npos)
        << t;
    EXPECT_NE(
        t.find("     List of Frequencies\n\n Freq:  Calc.    Obs.   Delta   Spc. Deg.  IR-Int.   "
               "R-Int.    Depol\n\n"),
        std::string::npos);
    EXPECT_NE(t.find("  *** Species  A1  -- 2 Modes. Activity Raman: "), std::string::npos) << t;
    char row[128];
    std::snprintf(row, sizeof row, " %4d %7.1f %7.1f  %7.1f  %4s %1d  %10.1e%10.1e%10.1e\n", 1,
                  ModelData.modeFreq[0][ModelData.modeOrder[0][0] - 1], 0.0, 0.0,
                  ModelData.modeSpeciesLabel[ModelData.modeOrder[0][0] - 1], 1, 0.0, 0.0, 0.75);
    EXPECT_NE(t.find(row), std::string::npos) << row << t;
    EXPECT_NE(t.find("0.0e+00   0.0e+00   7.5e-01\n"), std::string::npos);
}

} // namespace
