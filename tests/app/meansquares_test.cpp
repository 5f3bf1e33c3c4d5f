// Mean-square amplitudes after a whole calculation: a diatomic molecule against the closed
// form (hc nu / f)(1/2 + n) with the program's constants, water against Cyvin's formula from
// an independent numpy solution, the thermal factor of a known mode, the grouping of
// neighbours and the listing MNSQ.KND.
#include "solve/meansquares.h"

#include "calcrun_fixture.h"
#include "field_export.h"
#include "solve/solvespecies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

class MeanSquares : public CalcRunTest {
protected:
    std::string mnsq;

    MeanSquares()
    {
        ModelData.dispScale = 1.0;
        ModelData.displacementKind = 0;
        AppState.twoPi = 2 * 3.1415927;
        meanSquareParams = MeanSquareParams{300.0, 5.0, 5.0, 1, 0.0};
    }
    ~MeanSquares() override { modeSettings = ModeSettings{}; }

    void diatomic(double force)
    {
        spacegroup("P 1");
        molecule();
        ModelData.symOption = 2;
        setpointgroupnames();
        addtype(17, 34.969);
        addtype(1, 1.008);
        addatom("Cl", 17, 0, 0, 0);
        addatom("H", 1, 0.3, 0.5, 1.2);
        ModelDataBlock& m = ModelData;
        ManBondSpec& s = addrecord(manBonds, m.manBondCount, m.manBondCapacity);
        setitems(s.pairs, s.count, s.capacity, {{1, 2}});
        s.force = force, s.d0 = 1.5;
    }
    // The one stretching frequency of the run.
    static double stretch()
    {
        double best = 0;
        for (int32_t i = 0; i < ModelData.configModeCount[0]; ++i)
            best = std::max(best, ModelData.modeFreq[0][i]);
        return best;
    }
};

TEST_F(MeanSquares, DiatomicChangeIsTheClosedFormAtTwoTemperatures)
{
    const double force = 5.16;
    diatomic(force);
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
    const double nu = stretch();
    ASSERT_GT(nu, 1000.0);
    for (double t : {300.0, 3000.0}) {
        SCOPED_TRACE(t);
        meanSquareParams.temperature = t;
        ASSERT_TRUE(writemeansquares(mnsq)) << messages.Texts();
        ASSERT_EQ(ampGroupCount, 1);
        const double n = 1.0 / (std::exp(0.228997 * AppState.twoPi * nu / t) - 1.0);
        const double expected = kEnergyPerWavenumber * nu / force * (0.5 + n);
        EXPECT_NEAR(ampGroups[0].totalMeanSquare / expected, 1.0, 1e-6);
    }
    const std::string text = readfile(mnsq);
    EXPECT_EQ(mnsq, dir.file("MNSQ.KND"));
    EXPECT_NE(text.find("\nFile: " + AppState.dataFilePath + "\n"), std::string::npos);
    EXPECT_NE(text.find(" Mean-square distance changes per atom by group at  3000.0 K\n\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" Group   1  Label: H  Type:   1  Input:   2   Distance:  1.33417  No. "
                        "Atoms:   1\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    Totals:                  "), std::string::npos);
    EXPECT_NE(text.find("      1.000\n\n"), std::string::npos) << "fractions add up to 1";
}

// Water with a separate input atom for each hydrogen (no symmetry), centred on the oxygen, at
// 298 K: the two O-H distances are symmetry-equivalent and get equal totals, and every mode's
// mean square of each distance is Cyvin's linear formula, computed by numpy from an independent
// G F solution (tools/check_meansquares.py), the bend's small share included.
TEST_F(MeanSquares, EquivalentWaterDistancesAreEqualAndFollowCyvinsFormula)
{
    pointmolecule("P 1");
    addtype(8, 15.995);
    addtype(1, 1.008);
    addatom("O", 8, 0, 0, 0.1173);
    addatom("H1", 1, 0.7572, 0, -0.4692);
    addatom("H2", 1, -0.7572, 0, -0.4692);
    addautobond(8, 1, 1.2, 8.4);
    addautoangle(8, 1, 1, 1.2, 0.76);
    meanSquareParams.temperature = 298.0;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
    ASSERT_TRUE(writemeansquares(mnsq)) << messages.Texts();
    ASSERT_EQ(ampGroupCount, 2) << "one group for each hydrogen";
    const double a = ampGroups[0].totalMeanSquare, b = ampGroups[1].totalMeanSquare;
    EXPECT_NEAR(a, b, 1e-9 * a) << "equivalent distances";

    const std::string field = dir.file("water.field");
    exportfield(field, true);
    std::string printed;
    const int code = runtool("check_meansquares.py", {field, "0", "298"}, printed); // centre: O
    if (code == kToolSkipped)
        GTEST_SKIP() << "python3-numpy is missing";
    ASSERT_EQ(code, 0) << printed;
    std::vector<std::array<double, 3>> reference; // frequency, H1, H2
    std::istringstream lines(printed);
    for (double nu, h1, h2; lines >> nu >> h1 >> h2;)
        reference.push_back({nu, h1, h2});
    ASSERT_EQ(reference.size(), 3u) << printed;
    double cyvin[2] = {0, 0};
    for (const auto& r : reference)
        cyvin[0] += r[1], cyvin[1] += r[2];
    // The program's constants (hc/k, the energy of a wavenumber, the frequency of an
    // eigenvalue) agree with CODATA's to a few parts in 1e5.
    constexpr double kConstants = 1e-4;
    EXPECT_NEAR(a / cyvin[0], 1.0, kConstants);
    EXPECT_NEAR(b / cyvin[1], 1.0, kConstants);

    // Mode by mode, in the listing of each group (eight decimals).
    std::istringstream in(readfile(mnsq));
    std::string line;
    int group = -1, compared = 0;
    while (std::getline(in, line)) {
        int g = 0;
        if (std::sscanf(line.c_str(), " Group %d", &g) == 1)
            group = ampGroups[g - 1].inputAtom - 2; // H1 or H2
        int mode;
        double f, value, fraction;
        if (group < 0 ||
            std::sscanf(line.c_str(), " Mode %d %lf %lf %lf", &mode, &f, &value, &fraction) != 4)
            continue;
        const auto& r = *std::min_element(reference.begin(), reference.end(),
                                          [&](const auto& x, const auto& y) {
                                              return std::fabs(x[0] - f) < std::fabs(y[0] - f);
                                          });
        SCOPED_TRACE(line);
        EXPECT_NEAR(r[0], f, 0.06);
        const double expected = r[1 + group];
        EXPECT_NEAR(value, expected, kConstants * expected + 5e-9) << "numpy: " << expected;
        ++compared;
    }
    EXPECT_EQ(compared, 6) << readfile(mnsq);
}

TEST_F(MeanSquares, AModeBelowTheMinimumIsListedAndAddsNothing)
{
    diatomic(5.16);
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
    meanSquareParams.minFrequency = stretch() + 1.0;
    ASSERT_TRUE(writemeansquares(mnsq)) << messages.Texts();
    EXPECT_EQ(ampGroups[0].totalMeanSquare, 0.0);
    char line[96];
    std::snprintf(line, sizeof line, "\n    Mode %3d    %6.1f    ** Less than minimum frequency", 1,
                  stretch());
    EXPECT_NE(readfile(mnsq).find(line), std::string::npos) << readfile(mnsq);
}

TEST_F(MeanSquares, ThermalFactorOfTheWorkedModeAndZeroPoint)
{
    AppState.twoPi = 2 * 3.1415927;
    EXPECT_NEAR(thermalscale(208.5, 300.0), 0.736, 5e-4);
    EXPECT_DOUBLE_EQ(thermalscale(208.5, 0.0), 0.5);
    EXPECT_DOUBLE_EQ(thermalscale(208.5, -4.0), 0.5);
}

TEST_F(MeanSquares, RequestsGrowWithTheDistance)
{
    EXPECT_EQ(ampatomrequest(5.0), 124);
    EXPECT_EQ(ampgrouprequest(2.0, 7), 7);
}

TEST_F(MeanSquares, RefusesWithoutModesOrWithOtherSettings)
{
    ModelData.modesLoaded = 0;
    EXPECT_FALSE(writemeansquares(mnsq));
    EXPECT_TRUE(messages.Saw("No modes file - you must calculate"));
    diatomic(5.0);
    ModelData.dispScale = 2.0;
    ASSERT_TRUE(runcalculation(listing));
    ModelData.dispScale = 1.0;
    EXPECT_FALSE(writemeansquares(mnsq));
    EXPECT_TRUE(messages.Saw("run Calculate again"));
    EXPECT_TRUE(mnsq.empty());
}

TEST_F(MeanSquares, CentreMissingNamesTheInputAtom)
{
    diatomic(5.0);
    ASSERT_TRUE(runcalculation(listing));
    meanSquareParams.atom = 9;
    EXPECT_FALSE(writemeansquares(mnsq));
    EXPECT_TRUE(messages.Saw("input atom 9")) << messages.Texts();
}

} // namespace
