// The analytical least squares on the shipped ammonia example (data/examples/ammonia.knr) and
// the experimental wavenumbers 3337 and 950 (A1), 3444 and 1627 cm-1 (E), as a user runs it:
// the refinement converges to the least-squares optimum of the frequency deviations for the
// example's own geometry, which tools/lsq_reference.py finds by Gauss-Newton on its G F model
// and checks by a second route (the Cartesian Hessian of the valence potential).
#include "app/calcdriver.h"
#include "app/datafile.h"
#include "app/lsq_reference.h"
#include "app/settingsfixture.h"
#include "base/teardown.h"

#include <filesystem>
#include <string>

namespace {

class LsqExample : public SettingsTest {
protected:
    std::string listing;

    LsqExample()
    {
        for (const char* file : {"ELEMENTS.DAT", "DEFAULTS", "SCRPTR", "HALL.DAT"})
            std::filesystem::copy_file(std::string(KELNARO_DATA_DIR) + "/" + file,
                                       folder.file(file));
        programstart();
        rec.log.clear(); // the start-up's own messages about the preferences
    }
    ~LsqExample() override { freecalcarrays(); }

    // Opens a copy of the example (the listing goes beside it) and calculates it.
    void opencalculate(const std::string& name)
    {
        const std::string copy = folder.file(name);
        std::filesystem::copy_file(std::string(KELNARO_DATA_DIR) + "/examples/" + name, copy);
        ASSERT_EQ(opendatafileat(copy), 1) << rec.Texts();
        ASSERT_TRUE(runcalculation(listing)) << rec.Texts();
    }
};

// The example's H atoms stand 0.937348 A from the threefold axis and its N 0.38148 A above
// their plane (N-H 1.012 A, H-N-H 106.67 degrees): the optimum there is 6.426158419798983 and
// 0.5383157491982062, average deviation 74.4859 cm-1 (the test data set of 0.94 and 0.38 has
// 6.42667 and 0.54131 with 72.66, tests/solve/lsqanalytic_test.cpp). The fixed point of the
// refinement agrees with it to a few parts in 1e5 (6.426255 and 0.538334).
TEST_F(LsqExample, AmmoniaOnExperimentalWavenumbersReachesTheOptimumOfItsGeometry)
{
    AmmoniaOptimum optimum;
    if (!ammoniaoptimum("example", folder.file("optimum.txt"), optimum))
        GTEST_SKIP() << "python3-numpy is missing";
    opencalculate("ammonia.knr");
    ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.autoBondCount, 1);
    ASSERT_EQ(m.autoAngleCount, 1);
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
    EXPECT_EQ(m.dispScale, 0.1);
    ASSERT_TRUE(runcalculation(listing)) << rec.Texts();
    EXPECT_NEAR(autoBonds[0].force, optimum.bond, 1e-4 * optimum.bond);
    EXPECT_NEAR(autoAngles[0].force, optimum.angle, 1e-4 * optimum.angle);
    ASSERT_EQ(m.devCount, 4);
    EXPECT_NEAR(m.devSum / m.devCount, optimum.meanDeviation, 0.01);
    EXPECT_NEAR(optimum.meanDeviation, 74.4859, 1e-4) << "the optimum of the example's geometry";
}

} // namespace
