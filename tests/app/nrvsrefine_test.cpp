// Refinement on NRVS intensities: an observed spectrum made by numpy (tools/nrvs_observed.py)
// from a known force field, the constants started 10% away and refined back within one
// increment, on the average and by orientations, with and without the frequency term; the
// refusals without observed points or values, with more constants than observed points, and
// with two constants the spectrum cannot tell apart.
#include "nrvs_fixture.h"

#include "solve/fconlist.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

struct RefineCase {
    const char* name;
    int orientations;
    int useFrequencies;
};

class NrvsRefine : public NrvsCalcTest {
protected:
    static constexpr double kFirst = 100.0, kStep = 10.0;
    static constexpr int kCount = 550; // to 5590 cm-1: the stretches stay inside

    NrvsRefine()
    {
        refinementspectrum(1e-6);
        nrvsParams.activeType = 1; // both hydrogens
        ModelData.isoConfigCount = 1;
    }
    // A plain run at the true field, then the numpy spectrum of that field as observed, and
    // the numpy frequencies as the observed frequencies. False when numpy is missing.
    bool observe()
    {
        ModelDataBlock& m = ModelData;
        m.refineMode = 0;
        prepnrvsorientations();
        EXPECT_TRUE(runcalculation(listing)) << messages.Texts();
        NumpySpectrum spectrum;
        if (!numpynrvsspectrum(kFirst, kStep, kCount, spectrum))
            return false;
        setobservedspectrum(spectrum);
        observenearest(spectrum.freqs);
        return true;
    }
    static std::vector<double*> refined() { return {&autoBonds[0].force, &autoAngles[0].force}; }
    std::string text() const { return readfile(listing); }
};

class NrvsRecovery : public NrvsRefine, public ::testing::WithParamInterface<RefineCase> {};

TEST_P(NrvsRecovery, ReturnsToTheKnownFieldWithinOneIncrement)
{
    const RefineCase& c = GetParam();
    triatomic();
    if (!observe())
        GTEST_SKIP() << "python3-numpy is missing";
    std::vector<double> truth;
    for (double* p : refined()) {
        truth.push_back(*p);
        *p *= 1.1;
    }
    ModelDataBlock& m = ModelData;
    m.refineMode = 3;
    m.nrvsRefineOrientations = c.orientations;
    nrvsParams.useFrequencies = c.useFrequencies;
    m.fconIncrement = 0.01;
    m.fconChangeLimit = 1.5;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    for (size_t i = 0; i < truth.size(); ++i)
        EXPECT_NEAR(*refined()[i], truth[i], 0.01) << "constant " << i << "\n" << text();
    const std::string t = text();
    EXPECT_NE(t.find(" NRVS frequency limits (cm-1) - low:      0.0;   high:   6000.0;\n\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find(" Using orientations:   Average  x  y  z\n\n") != std::string::npos,
              c.orientations == 1);
    EXPECT_EQ(t.find(" --- Cycle   0 - NRVS Intensities - Av Sq Dev: ") != std::string::npos, true);
    EXPECT_EQ(t.find("  Total - Av Sq Dev: ") != std::string::npos, c.useFrequencies == 1);
    EXPECT_EQ(t.find(" --- Cycle   0 - Frequencies - Av Sq Dev: ") != std::string::npos,
              c.useFrequencies == 1);
    EXPECT_NEAR(nrvsParams.pointSpacing, (kCount - 2) * kStep / (kCount - 1), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Runs, NrvsRecovery,
                         ::testing::Values(RefineCase{"Average", 0, 0},
                                           RefineCase{"AverageWithFrequencies", 0, 1},
                                           RefineCase{"Orientations", 1, 0},
                                           RefineCase{"OrientationsWithFrequencies", 1, 1}),
                         [](const ::testing::TestParamInfo<RefineCase>& i) {
                             return std::string(i.param.name);
                         });

// At the known field the program's spectrum equals the numpy one at every observed point, in
// all four components, for the three line shapes: the first deviation of the run is nil.
class NrvsKnownField : public NrvsRefine, public ::testing::WithParamInterface<int> {};

TEST_P(NrvsKnownField, SpectrumEqualsNumpyAtEveryPoint)
{
    nrvsParams.lineShape = GetParam();
    triatomic();
    if (!observe())
        GTEST_SKIP() << "python3-numpy is missing";
    ModelDataBlock& m = ModelData;
    m.refineMode = 3;
    m.nrvsRefineOrientations = 1;
    m.fconIncrement = 0.01;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    const std::string t = text();
    const std::string head = " --- Cycle   0 - NRVS Intensities - Av Sq Dev: ";
    const size_t at = t.find(head);
    ASSERT_NE(at, std::string::npos) << t;
    EXPECT_LT(std::atof(t.c_str() + at + head.size()), 1e-12) << t.substr(at, 80);
    EXPECT_EQ(nrvsParams.obsCount, 4 * kCount);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, NrvsKnownField, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& i) {
        return std::string(i.param == 0 ? "Gaussian" : i.param == 1 ? "Lorentzian" : "Voigt");
    });

TEST_F(NrvsRefine, RefusedWithoutObservedPointsOrValues)
{
    triatomic();
    ModelDataBlock& m = ModelData;
    m.refineMode = 3;
    m.fconIncrement = 0.01;
    EXPECT_FALSE(runcalculation(listing));
    EXPECT_TRUE(messages.Saw("No observed frequencies for average or orientations"))
        << messages.Texts();
    EXPECT_EQ(autoBonds[0].force, 8.4);

    messages.log.clear();
    setpoints({100.0, 110.0, 120.0});
    EXPECT_FALSE(runcalculation(listing));
    EXPECT_TRUE(messages.Saw("No observed NRVS values found for the selected configuration - "
                             "aborting the calculation."))
        << messages.Texts();
    EXPECT_NE(text().find("\n*** Calculation aborted - no observed NRVS values found for the "
                          "selected configuration\n\n"),
              std::string::npos)
        << text();
    EXPECT_EQ(autoBonds[0].force, 8.4);
}

// The ill-posed refinements stop before the first cycle with the counts or the constants
// named, the constants and flags as they were.
struct IllPosedCase {
    const char* name;
    bool separateBonds; // a constant for each O-H bond (equivalent bonds: singular)
    int32_t points;     // observed points kept (0: all)
    const char* message;
};

class NrvsIllPosed : public NrvsRefine, public ::testing::WithParamInterface<IllPosedCase> {};

TEST_P(NrvsIllPosed, StopsBeforeTheFirstCycle)
{
    const IllPosedCase& c = GetParam();
    if (c.separateBonds) {
        twobondtriatomic();
    } else {
        triatomic();
        addmaninteraction(1, 2, 0.3); // a third refined constant
    }
    if (!observe())
        GTEST_SKIP() << "python3-numpy is missing";
    ModelDataBlock& m = ModelData;
    if (c.points > 0)
        for (int j = 0; j < kSpecComponents; ++j)
            m.obsSpecXCount[0][2] = m.obsSpecYCount[0][2][j] = c.points;
    std::vector<double> before;
    for (int32_t r = 1; r <= m.fconTotal; ++r)
        before.push_back(fconrowvalue(r));
    std::vector<int32_t> flags;
    for (int32_t r = 0; r < m.fconTotal; ++r)
        flags.push_back(m.fconInfo[r].lsq);
    m.refineMode = 3;
    m.nrvsRefineOrientations = 0;
    nrvsParams.useFrequencies = 0;
    m.fconIncrement = 0.01;
    EXPECT_FALSE(runcalculation(listing));
    EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
    for (int32_t r = 1; r <= m.fconTotal; ++r) {
        EXPECT_EQ(fconrowvalue(r), before[r - 1]) << "row " << r;
        EXPECT_EQ(m.fconInfo[r - 1].lsq, flags[r - 1]) << "row " << r;
    }
    EXPECT_EQ(text().find(" --- Cycle   1 - "), std::string::npos) << "no cycle ran";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NrvsIllPosed,
    ::testing::Values(IllPosedCase{"ThreeConstantsTwoPoints", false, 2,
                                   "Least squares refused: 3 force constants are to be refined "
                                   "but only 2 observations are used."},
                      IllPosedCase{"EquivalentBondsApart", true, 0,
                                   "the observations do not tell force constants 1 and 2 apart"}),
    [](const ::testing::TestParamInfo<IllPosedCase>& i) { return std::string(i.param.name); });

} // namespace
