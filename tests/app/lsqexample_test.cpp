// The analytical least squares on the shipped ammonia example (data/examples/ammonia.knr) and
// the experimental wavenumbers 3337 and 950 (A1), 3444 and 1627 cm-1 (E), as a user runs it,
// at the example's displacement factor and at smaller ones: the refinement converges to the
// least-squares optimum of the frequency deviations for the example's own geometry, which
// tools/lsq_reference.py finds by Gauss-Newton on its G F model and checks by a second route (the
// Cartesian Hessian of the valence potential).
#include "app/calcdriver.h"
#include "app/datafile.h"
#include "app/lsq_reference.h"
#include "app/settingsfixture.h"
#include "base/teardown.h"

#include <filesystem>
#include <string>

namespace {

class LsqExample : public StartedProgramTest {};

// The example's H atoms stand 0.937348 A from the threefold axis and 0.381475 A below its N
// (N-H 1.012 A, H-N-H 106.67 degrees): the optimum there is 6.4261594287846915 and
// 0.5383156345967355, average deviation 74.4823 cm-1 (the test data set of 0.94 and 0.38 has
// 6.42667 and 0.54131 with 72.66, tests/solve/lsqanalytic_test.cpp).
//
// The refinement's derivatives are the squared coordinate changes of each mode's displacement,
// recomputed exactly from the moved atoms, so they carry a share of the displacement itself:
// its fixed point lies off the optimum by up to 8e-4 x the displacement factor, relative (the
// angle constant 3.4e-5 off at the example's 0.1, 7.6e-7 at 0.001, 5e-8 at 0.0001), and each
// row's tolerance allows for that. The angle changes were measured from the located angle, whose
// quarter turn is 1.5707963: its 2.7e-8 rad shortfall weighed 5e-8 / |change| in the squared
// changes and put the angle constant 7e-5 off at 0.001 and 7e-4 off at 0.0001.
struct ExampleCase {
    const char* name;
    double dispScale;
    double tolerance; // relative, on each refined constant
};

class LsqExampleFactor : public LsqExample, public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(LsqExampleFactor, AmmoniaOnExperimentalWavenumbersReachesTheOptimumOfItsGeometry)
{
    const ExampleCase& c = GetParam();
    AmmoniaOptimum optimum;
    if (!ammoniaoptimum("example", folder.file("optimum.txt"), optimum))
        GTEST_SKIP() << "python3-numpy is missing";
    opencalculate("ammonia.knr");
    ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.autoBondCount, 1);
    ASSERT_EQ(m.autoAngleCount, 1);
    EXPECT_EQ(m.dispScale, 0.1) << "the example's own displacement factor";
    m.obsFreqCount = 0;
    for (int32_t k = 0; k < m.speciesCount; ++k) {
        SpeciesRecord& s = m.species[k];
        if (s.modeCount != 2)
            continue;
        const std::string name = s.name;
        const double a1[2] = {3337.0, 950.0}, e[2] = {3444.0, 1627.0};
        s.obsCount[0] = 2;
        for (int i = 0; i < 2; ++i) {
            s.fobs[0][i].observed = name.find('E') != std::string::npos ? e[i] : a1[i];
            s.fobs[0][i].lsq = 1;
            ++m.obsFreqCount;
        }
    }
    ASSERT_EQ(m.obsFreqCount, 4);
    autoBonds[0].force = 7.084;
    autoAngles[0].force = 0.594;
    autoBonds[0].lsq = autoAngles[0].lsq = 0;
    m.refineMode = 1;
    m.lsqStepFactor = 0.0; // used as 1.0
    m.lsqEndCriterion = 1e-6;
    m.dispScale = c.dispScale;
    ASSERT_TRUE(runcalculation(listing)) << rec.Texts();
    EXPECT_NEAR(autoBonds[0].force, optimum.bond, c.tolerance * optimum.bond);
    EXPECT_NEAR(autoAngles[0].force, optimum.angle, c.tolerance * optimum.angle);
    ASSERT_EQ(m.devCount, 4);
    EXPECT_NEAR(m.devSum / m.devCount, optimum.meanDeviation, 0.01);
    EXPECT_NEAR(optimum.meanDeviation, 74.4823, 1e-4) << "the optimum of the example's geometry";
}

INSTANTIATE_TEST_SUITE_P(Factors, LsqExampleFactor,
                         ::testing::Values(ExampleCase{"TheExamples", 0.1, 1e-4},
                                           ExampleCase{"Small", 0.001, 2e-6},
                                           ExampleCase{"Smaller", 0.0001, 2e-7}),
                         [](const ::testing::TestParamInfo<ExampleCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
