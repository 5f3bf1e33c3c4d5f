// The sampled spectra curves against numpy (tools/check_spectra_samples.py): the script writes
// a mode list, the program samples it (IR, Raman, depolarised, NRVS in three shapes, four PED
// curves) and the script sums the same lines with numpy.
#include "solve/spectralayout.h"

#include "solve/spectrumfuncs.h"
#include "spectrum_fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

// Describes one sampling run: a name for the test suffix, the NRVS line shape (0 Gaussian, 1
// Lorentzian, 2 Voigt, as the instantiation names them) and the plotted range in cm-1.
struct SampleCase {
    const char* name;
    int shape;
    double low, high;
};

class SpectraSamplesNumpy : public SpectrumDataSet,
                            public ::testing::WithParamInterface<SampleCase> {};

// Runs the checking script with the given arguments. It returns the script's exit code, or -1 when
// the script did not exit normally.
int runpython(const std::string& args)
{
    const std::string command =
        std::string("/usr/bin/python3 ") + KELNARO_SOURCE_DIR + "/tools/check_spectra_samples.py " + args;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(SpectraSamplesNumpy, SamplesAgreeWithNumpy)
{
    const SampleCase& c = GetParam();
    char dir[] = "/tmp/spectrasamplesXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string modesPath = std::string(dir) + "/modes.txt";
    const std::string samplesPath = std::string(dir) + "/samples.txt";
    const int wrote = runpython("write " + modesPath);
    // Exit code 77 from the write step means numpy is missing, so the test is skipped rather than
    // failed.
    if (wrote == 77)
        GTEST_SKIP() << "python3-numpy is not installed";
    ASSERT_EQ(wrote, 0);

    std::ifstream in(modesPath);
    size_t n = 0;
    in >> n;
    // The mode file holds a count, then for each mode its frequency, IR, Raman, depolarisation
    // ratio, NRVS factor and four PED values.
    std::vector<SpectrumDataSet::Mode> list(n);
    std::vector<double> irv(n), ramanv(n), depolv(n), pedv(4 * n);
    for (size_t m = 0; m < n; ++m) {
        double f = 0, nrvsFactor = 0;
        in >> f >> irv[m] >> ramanv[m] >> depolv[m] >> nrvsFactor;
        for (int k = 0; k < 4; ++k)
            in >> pedv[4 * m + k];
        // The NRVS factor goes in the first of the mode's four factor slots; the other three stay
        // 0.
        list[m] = {f, {nrvsFactor, 0, 0, 0}};
    }
    ASSERT_TRUE(static_cast<bool>(in));
    setmodes(list);
    ir = irv;
    raman = ramanv;
    ped = pedv;
    // Points at this test's own vector, which lives until sampling is done.
    ModelData.modeDepolRatio[0] = depolv.data();
    ModelData.specLowLimit = c.low;
    ModelData.specHighLimit = c.high;
    // Turns on the IR, Raman and NRVS bands together with four PED curves of one force constant
    // each.
    ModelData.specChoices[4] = ModelData.specChoices[5] = ModelData.specChoices[8] = 1;
    ModelData.specLineWidthIr = 17.0;
    ModelData.specLineWidthRaman = 11.5;
    ModelData.pedCurvesOn = 1;
    ModelData.specKind = 0;
    ModelData.pedLineWidth = 23;
    for (int k = 0; k < 4; ++k)
        ModelData.pedCurveCount[k] = 1;
    nrvsParams.lineShape = c.shape;
    nrvsParams.lineWidth = 9.0;
    nrvsParams.voigtFraction = 0.35;

    const SpectraSetup setup = spectrasetup(300.0);
    const SpectraLayout l = spectralayout(setup, 3000, 2000, 300.0, 0);
    const SpectraSamples s = spectrasamples(setup, l);
    // Samples run from low to high inclusive, so there are nPoints + 1 of them.
    ASSERT_EQ(s.ir.size(), static_cast<size_t>(l.nPoints) + 1);
    FILE* f = std::fopen(samplesPath.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The first line gives the grid and every width, written with %.17g so the script reads back
    // the exact doubles. Each later line is one sample of all eight curves.
    std::fprintf(f, "%.17g %d %d %d %.17g %.17g %.17g %.17g %.17g %.17g\n", l.low, l.step,
                 l.nPoints, c.shape, setup.widthIr, setup.widthRaman, setup.widthNrvs,
                 nrvsParams.voigtFraction, nrvsParams.lineNorm, ModelData.pedLineWidth * 1.0);
    for (size_t i = 0; i < s.ir.size(); ++i)
        std::fprintf(f, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", s.ir[i], s.raman[i],
                     s.depol[i], s.nrvs[i], s.ped[i][0], s.ped[i][1], s.ped[i][2], s.ped[i][3]);
    std::fclose(f);
    // The script rebuilds the same sums with numpy and exits 0 when they agree.
    EXPECT_EQ(runpython("check " + modesPath + " " + samplesPath), 0);
    std::remove(modesPath.c_str());
    std::remove(samplesPath.c_str());
    rmdir(dir);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpectraSamplesNumpy,
                         ::testing::Values(SampleCase{"Gaussian", 0, 0.0, 900.0},
                                           SampleCase{"Lorentzian", 1, 150.0, 1500.0},
                                           SampleCase{"Voigt", 2, 40.0, 2600.0}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
