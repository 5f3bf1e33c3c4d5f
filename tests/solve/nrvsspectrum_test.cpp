// The NRVS spectrum kernels on hand-made modes and observed points: mode intensities, the
// limits of the scan, the scales of the three normalisations and the weighted deviation sums.
#include "solve/nrvsspectrum.h"

#include "solve/spectrumfuncs.h"
#include "spectrum_fixture.h"

#include <cmath>

namespace {

using NrvsKernels = SpectrumDataSet;

// With lineNorm 2.5 and mode 1's factors {0.4, -0.2, 0.1, 0}, the value is 2.5 × factor clipped at
// zero: 1.0, then 0 for -0.2, then 0.25. Mode 2 at 0.5 still gives 2.5 but sets skip, and f
// returns the mode's frequency.
TEST_F(NrvsKernels, ModeFactorIsNormTimesFactorClippedAtZero)
{
    setmodes({{100.0, {0.4, -0.2, 0.1, 0.0}}, {0.5, {1, 1, 1, 1}}});
    nrvsParams.lineNorm = 2.5;
    const struct {
        int j, m;
        double value;
        int skip;
    } cases[] = {{0, 1, 1.0, 0}, {1, 1, 0.0, 0}, {2, 1, 0.25, 0}, {0, 2, 2.5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "component " << c.j << " mode " << c.m);
        double f = 0;
        int skip = -1;
        EXPECT_DOUBLE_EQ(nrvsmodefactor(c.j, c.m, &f, &skip), c.value);
        EXPECT_EQ(skip, c.skip);
        EXPECT_EQ(f, freq[c.m - 1]);
    }
    // When NRVS is disabled, the factor is zero and the mode is skipped.
    ModelData.nrvsEnabled = 0;
    double f = 0;
    int skip = 0;
    EXPECT_EQ(nrvsmodefactor(0, 1, &f, &skip), 0.0);
    EXPECT_EQ(skip, 1);
}

TEST_F(NrvsKernels, ScanSkipsBelowLowLimitAndStopsAtFirstPointAboveHighLimit)
{
    setmodes({{100.0, {1, 1, 1, 1}}});
    nrvsParams.lineNorm = 1.0;
    // The frequencies are out of order on purpose: 5 is below the low limit and skipped, 50 and
    // 100 are kept, and 300 above the high limit ends the scan, so the 150 after it is never
    // taken.
    setobserved({5, 50, 100, 300, 150}, {{1, 2, 3, 4, 5}});
    nrvsParams.lowFreqLimit = 10.0;
    nrvsParams.highFreqLimit = 200.0;
    calcnrvsspectrum();
    ASSERT_EQ(nrvsParams.pointCount, 2);
    EXPECT_EQ(nrvsPoints[0].frequency, 50.0);
    EXPECT_EQ(nrvsPoints[1].frequency, 100.0);
    EXPECT_EQ(nrvsPoints[1].obs[0], 3.0);
    // The mode lies on this point with factor 1 and lineNorm 1, so the peak is 1; obs[0] = 3 shows
    // the third observed value stays with its frequency.
    EXPECT_DOUBLE_EQ(nrvsPoints[1].calc[0], 1.0);
}

TEST_F(NrvsKernels, GaussianModeFiveSigmaAwayAddsNothingLorentzianAlways)
{
    nrvsParams.lineWidth = 1.1774; // sigma 1
    setmodes({{100.0, {1, 0, 0, 0}}});
    nrvsParams.lineNorm = 1.0;
    // 95 is five sigma below 100, giving exp(-25 / 2); 94.999 lies just past five sigma and gets
    // nothing.
    setobserved({95.0, 94.999}, {{0, 0}});
    calcnrvsspectrum();
    EXPECT_NEAR(nrvsPoints[0].calc[0], std::exp(-12.5), 1e-15);
    EXPECT_EQ(nrvsPoints[1].calc[0], 0.0);
    nrvsParams.lineShape = 1;
    calcnrvsspectrum();
    // The Lorentzian has no cut-off, so 94.999 still gets 1 / (1 + (5.001 / 1.1774)²).
    EXPECT_NEAR(nrvsPoints[1].calc[0], 1.0 / (1.0 + std::pow(5.001 / 1.1774, 2)), 1e-15);
}

TEST_F(NrvsKernels, ScalesOfTheThreeNormalisations)
{
    setmodes({{100.0, {1, 0, 0, 0}}});
    nrvsParams.lineNorm = 3.0;
    nrvsParams.lineShape = 1;
    nrvsParams.modeFactorSum[0] = 6.0;
    // lineNorm 3 with a Lorentzian gives a calculated peak of 3, so peak ratio is 3 / 2 = 1.5. An
    // observed peak of 0.001 counts as the floor and gives 1, while 0.0011 gives 3 / 0.0011. The
    // area case's 1.5 equals the factor sum 6 over the area 4, and normalization 2 leaves the
    // preset 7.
    const struct {
        const char* name;
        int normalization;
        double obsPeak, area, expected;
    } cases[] = {
        {"peak ratio", 0, 2.0, 0.0, 3.0 / 2.0},
        {"observed peak at the floor", 0, 0.001, 0.0, 1.0},
        {"observed peak just above the floor", 0, 0.0011, 0.0, 3.0 / 0.0011},
        {"area ratio", 1, 2.0, 4.0, 1.5},
        {"area at the floor", 1, 2.0, 0.001, 1.0},
        {"fixed factor: scale left alone", 2, 2.0, 4.0, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The observed peak is at the second point, 100, and the first point holds half of it.
        setobserved({90.0, 100.0}, {{c.obsPeak / 2, c.obsPeak}});
        nrvsParams.normalization = c.normalization;
        nrvsParams.obsArea[0][0] = c.area;
        // Reset to 7 in every case, so the fixed-factor case shows a scale left untouched.
        nrvsOrientations[0][0].computedScale = 7.0;
        calcnrvsspectrum();
        EXPECT_DOUBLE_EQ(nrvsOrientations[0][0].computedScale, c.expected);
    }
}

TEST_F(NrvsKernels, WeightedDeviationSums)
{
    setmodes({{100.0, {1, 1, 1, 1}}});
    nrvsParams.lineNorm = 1.0;
    nrvsParams.lineShape = 1;
    nrvsParams.pointSpacing = 2.0;
    nrvsParams.nrvsDeviationFactor = 10.0;
    // calc at 100 is 1 in every component, at 95 (w 5) 0.5.
    setobserved({95.0, 100.0}, {{1.0, 1.0}, {0.5, 2.0}, {1.0}, {3.0, 3.0}});
    for (int j = 0; j < 4; ++j) {
        nrvsOrientations[0][j].computedScale = 0.5;
        nrvsOrientations[0][j].scale = 1.0;
    }
    nrvsOrientations[0][3].lsq = 0; // z not used when refining by orientations
    nrvsOrientations[0][0].lsq = nrvsOrientations[0][1].lsq = nrvsOrientations[0][2].lsq = 1;
    // The deviation factor 10 times the point spacing squared, 4, times the squared deviation.
    auto sq = [](double d) { return 10.0 * 4.0 * d * d; };
    // Component 0, observed {1, 1} against calc {0.5, 1}, gives -0.5 and 0. Component 1, {0.5, 2},
    // gives 0 and -1. Component 2 has only its value at 95, -0.5, so it counts once. Component 3,
    // with lsq 0, counts nothing.
    const struct {
        const char* name;
        int orientations, normalization;
        double sum[4];
        int count[4];
    } cases[] = {
        {"average only", 0, 2, {sq(0.5 - 1.0) + sq(0.0), 0, 0, 0}, {2, 0, 0, 0}},
        {"orientations; y has one value, z unused",
         1,
         2,
         {sq(-0.5) + sq(0.0), sq(0.0) + sq(-1.0), sq(-0.5), 0},
         {2, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData.nrvsRefineOrientations = c.orientations;
        nrvsParams.normalization = c.normalization;
        // Every accumulator is zeroed so each case starts from nothing.
        nrvsParams.avgSqDev = 0.0;
        nrvsParams.obsCount = 0;
        std::memset(nrvsParams.avgSqDevBySpectrum, 0, sizeof nrvsParams.avgSqDevBySpectrum);
        std::memset(nrvsParams.obsCountBySpectrum, 0, sizeof nrvsParams.obsCountBySpectrum);
        calcnrvsspectrum();
        // The deviations come from the points that calcnrvsspectrum has just filled.
        nrvsdeviations();
        double total = 0;
        int n = 0;
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(nrvsParams.avgSqDevBySpectrum[0][j], c.sum[j], 1e-12) << "component " << j;
            EXPECT_EQ(nrvsParams.obsCountBySpectrum[0][j], c.count[j]) << "component " << j;
            total += c.sum[j];
            n += c.count[j];
        }
        EXPECT_NEAR(nrvsParams.avgSqDev, total, 1e-12);
        EXPECT_EQ(nrvsParams.obsCount, n);
    }
}

TEST_F(NrvsKernels, ShortObservedComponentGivesZerosBeyondItsEnd)
{
    setmodes({{100.0, {1, 1, 1, 1}}});
    nrvsParams.lineNorm = 1.0;
    // Component 1 has one value and component 2 has none: points past a component's end read 0.
    setobserved({90, 100, 110}, {{1, 2, 3}, {4}});
    calcnrvsspectrum();
    ASSERT_EQ(nrvsParams.pointCount, 3);
    EXPECT_EQ(nrvsPoints[0].obs[1], 4.0);
    EXPECT_EQ(nrvsPoints[1].obs[1], 0.0);
    EXPECT_EQ(nrvsPoints[2].obs[1], 0.0);
    EXPECT_EQ(nrvsPoints[2].obs[2], 0.0);
    // The point array keeps room for at least 20 more than the 3 points used.
    EXPECT_GE(nrvsPointCapacity, 3 + 20);
}

// The integral of one mode's calculated curve over all frequencies is its factor divided by
// the active atoms, for the three shapes: trapezoids over +-200 widths of the program's curve
// and the Lorentzian tails beyond them in closed form.
TEST_F(NrvsKernels, OneModeCurveIntegratesToFactorPerActiveAtom)
{
    const double pi = 3.14159265358979;
    const double factor = 0.6;
    // The expected integral is factor / atoms = 0.2.
    const int atoms = 3;
    const struct {
        const char* name;
        int shape;
        double f;
    } cases[] = {{"Gaussian", 0, 0.0}, {"Lorentzian", 1, 0.0}, {"Voigt", 2, 0.35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh defaults for each case, so nothing from the previous shape, such as lineNorm,
        // carries over.
        nrvsParams = NrvsParams{};
        nrvsParams.lineShape = c.shape;
        nrvsParams.voigtFraction = c.f;
        nrvsParams.lineWidth = 4.0;
        nrvsParams.highFreqLimit = 1e9;
        // Limits far outside the grid keep every grid point.
        nrvsParams.lowFreqLimit = -1e9;
        ModelData.nrvsActiveAtomCount = atoms;
        nrvslinenorm();
        setmodes({{500.0, {factor, 0, 0, 0}}});
        // The grid 500 ± 800 in steps of 0.01 has about 160001 points.
        const double w = 4.0, half = 200.0 * w, h = 0.01;
        std::vector<double> x;
        for (double v = 500.0 - half; v <= 500.0 + half + 1e-9; v += h)
            x.push_back(v);
        setobserved(x, {std::vector<double>(x.size(), 0.0)});
        calcnrvsspectrum();
        ASSERT_EQ(nrvsParams.pointCount, static_cast<int32_t>(x.size()));
        double integral = 0;
        for (int32_t i = 1; i < nrvsParams.pointCount; ++i)
            integral += 0.5 * (nrvsPoints[i].calc[0] + nrvsPoints[i - 1].calc[0]) *
                        (nrvsPoints[i].frequency - nrvsPoints[i - 1].frequency);
        // The test takes 1 - f as the Lorentzian share of the Voigt, 0.65 here, and counts the
        // Gaussian share as adding nothing beyond the grid.
        const double lorentzWeight = c.shape == 1 ? 1.0 : c.shape == 2 ? 1.0 - c.f : 0.0;
        // A tail beyond half, of height lineNorm × factor / (1 + ((x - 500) / w)²), integrates to
        // w (π/2 - atan(half / w)); the factor 2 covers both tails.
        integral += lorentzWeight * nrvsParams.lineNorm * factor * 2.0 * w *
                    (pi / 2.0 - std::atan(half / w));
        EXPECT_NEAR(integral / (factor / atoms), 1.0, 1e-4);
    }
}

} // namespace
