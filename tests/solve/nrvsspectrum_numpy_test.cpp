// The calculated NRVS spectrum at observed points against numpy (tools/check_nrvs_spectrum.py),
// which normalises its own line shapes by numerical integration: three shapes, several modes
// with negative factors, two active atoms.
#include "solve/nrvsspectrum.h"

#include "solve/spectrumfuncs.h"
#include "spectrum_fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Each instantiation supplies one line shape: its index, width and Voigt fraction, plus the name
// used as the test's suffix.
struct ShapeCase {
    const char* name;
    int shape;
    double width, fraction;
};

class NrvsSpectrumNumpy : public SpectrumDataSet,
                          public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(NrvsSpectrumNumpy, SpectrumAtObservedPointsAgrees)
{
    const ShapeCase& c = GetParam();
    nrvsParams.lineShape = c.shape;
    nrvsParams.lineWidth = c.width;
    nrvsParams.voigtFraction = c.fraction;
    nrvsParams.lowFreqLimit = 0.0;
    nrvsParams.highFreqLimit = 1000.0;
    ModelData.nrvsActiveAtomCount = 2;
    // Called after the shape, width, fraction and active atom count are set, and before the
    // spectrum is calculated.
    nrvslinenorm();
    // The mode at 95.5 has a negative factor, and the mode at 0.5 lies far below the first
    // observed point.
    setmodes({{0.5, {0.9, 0.3, 0.3, 0.3}},
              {83.0, {0.31, 0.05, 0.12, 0.14}},
              {95.5, {0.12, -0.01, 0.06, 0.07}},
              {140.0, {0.44, 0.4, 0.02, 0.02}},
              {212.3, {0.05, 0.0, 0.0, 0.05}},
              {330.0, {0.6, 0.2, 0.2, 0.2}}});
    std::vector<double> x;
    // In steps of 1.7 from 40, the last point is 40 + 211 × 1.7 = 398.7, giving 212 points; all of
    // them fall inside the limits 0 to 1000, so pointCount must equal x.size().
    for (double v = 40.0; v <= 400.0; v += 1.7)
        x.push_back(v);
    setobserved(x, {std::vector<double>(x.size(), 1.0)});
    calcnrvsspectrum();
    ASSERT_EQ(nrvsParams.pointCount, static_cast<int32_t>(x.size()));

    char dir[] = "/tmp/nrvsnumpyXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/spectrum.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The header line holds shape, width, fraction and the active atom count 2; then come each
    // mode's frequency with four factors, then each point's frequency with four calculated
    // components; %.17g keeps every double exact.
    std::fprintf(f, "%d %.17g %.17g %d\nmodes %zu\n", c.shape, c.width, c.fraction, 2, freq.size());
    for (size_t m = 0; m < freq.size(); ++m)
        std::fprintf(f, "%.17g %.17g %.17g %.17g %.17g\n", freq[m], nrvs[4 * m], nrvs[4 * m + 1],
                     nrvs[4 * m + 2], nrvs[4 * m + 3]);
    std::fprintf(f, "points %d\n", nrvsParams.pointCount);
    for (int32_t i = 0; i < nrvsParams.pointCount; ++i) {
        const NrvsPoint& p = nrvsPoints[i];
        std::fprintf(f, "%.17g %.17g %.17g %.17g %.17g\n", p.frequency, p.calc[0], p.calc[1],
                     p.calc[2], p.calc[3]);
    }
    std::fclose(f);
    const std::string command = std::string("/usr/bin/python3 ") + KELNARO_SOURCE_DIR +
                                "/tools/check_nrvs_spectrum.py " + path;
    const int status = std::system(command.c_str());
    std::remove(path.c_str());
    rmdir(dir);
    ASSERT_TRUE(WIFEXITED(status));
    // The test treats checker exit status 77 as missing numpy and skips instead of failing.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-numpy is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, NrvsSpectrumNumpy,
                         ::testing::Values(ShapeCase{"Gaussian", 0, 6.0, 0.0},
                                           ShapeCase{"Lorentzian", 1, 4.5, 0.0},
                                           ShapeCase{"Voigt", 2, 5.0, 0.4}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
