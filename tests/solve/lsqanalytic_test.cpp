// The analytical least squares on real data sets, run as the Calculate command runs it:
// ammonia on its experimental wavenumbers converges to the least-squares optimum of the
// frequency deviations (found independently by tools/lsq_reference.py), and hydrogen peroxide
// with four refined constants is refined back to its field, analytically and step by step,
// instead of being refused.
#include "app/calcrun_fixture.h"
#include "app/lsq_reference.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class LsqObserved : public CalcRunTest {
protected:
    LsqObserved() { leavesectionsout(); }

    // H-O-O-H in P1 (O-O 1.475, O-H 0.95 Angstrom, O-O-H 94.8 degrees, torsion 111.5 degrees):
    // constant 1 the O-H bonds 7.1, 2 the O-O bond 4.6, 3 the O-O-H angles 0.85, 4 the
    // torsion 0.07.
    void peroxide()
    {
        const struct {
            const char* label;
            int32_t type;
            double x, y, z;
        } atoms[] = {{"H1", 1, -0.0795, 0.9467, 0},
                     {"O1", 8, 0, 0, 0},
                     {"O2", 8, 1.475, 0, 0},
                     {"H2", 1, 1.5545, -0.347, 0.8808}};
        pointmolecule("P 1");
        addtype(8, 15.995);
        addtype(1, 1.008);
        for (const auto& a : atoms)
            addatom(a.label, a.type, a.x, a.y, a.z);
        addmanbonds({{1, 2}, {3, 4}}, 7.1);
        addmanbonds({{2, 3}}, 4.6);
        addmanangles({{2, 1, 3}, {3, 2, 4}}, 0.85);
        addmantaus({{1, 2, 3, 4}}, 0.07);
    }
    static std::vector<double*> peroxideconstants()
    {
        return {&manBonds[0].force, &manBonds[1].force, &manAngles[0].force, &manTaus[0].force};
    }
    std::string text() const { return readfile(listing); }

    // A plain run of ammonia, then the experimental wavenumbers as its observations: 3337 and
    // 950 (A1), 3444 and 1627 cm-1 (E).
    void observeammonia()
    {
        run();
        ModelDataBlock& m = ModelData;
        m.obsFreqCount = 0;
        for (SpeciesRecord& s : m.species) {
            if (s.modeCount != 2)
                continue;
            const std::string name = s.name;
            const double a1[2] = {3337.0, 950.0}, e[2] = {3444.0, 1627.0};
            s.obsCount[0] = 2;
            for (int k = 0; k < 2; ++k) {
                s.fobs[0][k].observed = name.find('E') != std::string::npos ? e[k] : a1[k];
                s.fobs[0][k].lsq = 1;
                ++m.obsFreqCount;
            }
        }
        ASSERT_EQ(m.obsFreqCount, 4);
    }
};

// Ammonia (N-H and H-N-H refined) on the experimental wavenumbers 3337 and 950 (A1), 3444 and
// 1627 cm-1 (E), started 10 % high. The model cannot reproduce them, and the refinement must
// still converge: to the least-squares optimum of the frequency deviations, which
// tools/lsq_reference.py finds by Gauss-Newton on its own G F model of this geometry (H 0.94 A
// from the axis, N 0.38 A above their plane): 6.426672553857407 and 0.5413103808975845,
// average deviation 72.6645 cm-1. The derivative sums come from the displacements of a mode at
// the displacement factor 0.1 (the program's start-up value); the fixed point, about 6.42676 and
// 0.54133, agrees with the optimum to a few parts in 1e5.
TEST_F(LsqObserved, AmmoniaOnExperimentalWavenumbersReachesTheLeastSquaresOptimum)
{
    AmmoniaOptimum optimum;
    if (!ammoniaoptimum("fixture", dir.file("optimum.txt"), optimum))
        GTEST_SKIP() << "python3-numpy is missing";
    ammonia();
    observeammonia();
    ModelDataBlock& m = ModelData;
    autoBonds[0].force = 7.084;
    autoAngles[0].force = 0.594;
    m.refineMode = 1;
    m.lsqStepFactor = 0.0; // used as 1.0
    m.lsqEndCriterion = 1e-6;
    m.dispScale = 0.1;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    EXPECT_NEAR(autoBonds[0].force, optimum.bond, 1e-4 * optimum.bond) << text();
    EXPECT_NEAR(autoAngles[0].force, optimum.angle, 1e-4 * optimum.angle) << text();
    ASSERT_EQ(m.devCount, 4);
    EXPECT_NEAR(m.devSum / m.devCount, optimum.meanDeviation, 0.01);
    EXPECT_NEAR(optimum.meanDeviation, 72.6645, 1e-4) << "the optimum of this geometry";
    const std::string t = text();
    EXPECT_NE(t.find("\n -- Cycle   1 -  Av Dev:  151.13"), std::string::npos) << t;
    EXPECT_EQ(t.find(" ** Least squares stopped"), std::string::npos) << t;
}

// Runs of the analytical refinement at the default settings (step factor and end criterion 0,
// used as 1.0 and 10), each started from the result of the run before: a run from a converged
// result finds the deviation unchanged but for rounding, which is convergence: it completes and
// keeps the constants; none may stop with the start values.
struct RerunCase {
    const char* name;
    bool experimental; // the experimental wavenumbers, else numpy's of the field (exact)
};

class AnalyticalRerun : public LsqObserved, public ::testing::WithParamInterface<RerunCase> {};

TEST_P(AnalyticalRerun, FromItsOwnResultConvergesAndKeepsTheConstants)
{
    ammonia();
    if (GetParam().experimental) {
        observeammonia();
    } else if (!observeknownfield(dir, listing)) {
        GTEST_SKIP() << "python3-numpy is missing";
    }
    autoBonds[0].force = 7.084;
    autoAngles[0].force = 0.594;
    ModelDataBlock& m = ModelData;
    m.refineMode = 1;
    m.dispScale = 0.1;
    m.lsqStepFactor = 0.0;
    m.lsqEndCriterion = 0.0;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    for (int rerun = 1; rerun <= 4; ++rerun) {
        SCOPED_TRACE(rerun);
        const double bond = autoBonds[0].force, angle = autoAngles[0].force;
        const bool ok = runcalculation(listing);
        const std::string t = text();
        EXPECT_TRUE(ok) << messages.Texts() << t;
        EXPECT_EQ(messages.Texts().find("Least squares stopped"), std::string::npos)
            << messages.Texts();
        EXPECT_EQ(t.find(" ** Least squares stopped"), std::string::npos) << t;
        // Within the end criterion of its own result; the deviation did not grow.
        EXPECT_NEAR(autoBonds[0].force, bond, 1e-3 * bond);
        EXPECT_NEAR(autoAngles[0].force, angle, 1e-3 * angle);
        messages.log.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Observations, AnalyticalRerun,
                         ::testing::Values(RerunCase{"Experimental", true},
                                           RerunCase{"ExactField", false}),
                         [](const ::testing::TestParamInfo<RerunCase>& i) {
                             return std::string(i.param.name);
                         });

// Hydrogen peroxide refined on its six frequencies (numpy's of the field, tools/gf_observed.py)
// from 10 % away: with four constants (O-H, O-O, the angle and the torsion) the analytical
// refinement returns to the field, and so does the step-by-step one (within its increment);
// neither is refused nor stopped.
struct PeroxideCase {
    const char* name;
    int refineMode;
    double tolerance; // relative, on the constants found
};

class PeroxideRefined : public LsqObserved, public ::testing::WithParamInterface<PeroxideCase> {};

TEST_P(PeroxideRefined, ReturnsToTheField)
{
    const PeroxideCase& c = GetParam();
    peroxide();
    if (!observeknownfield(dir, listing))
        GTEST_SKIP() << "python3-numpy is missing";
    std::vector<double> truth;
    for (double* p : peroxideconstants()) {
        truth.push_back(*p);
        *p *= 1.1;
    }
    refinetothefit(c.refineMode, 1e-12);
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    const std::vector<double*> got = peroxideconstants();
    for (size_t i = 0; i < truth.size(); ++i)
        EXPECT_NEAR(*got[i], truth[i], c.tolerance * truth[i]) << "constant " << i + 1;
    EXPECT_TRUE(messages.Texts().find("Least squares") == std::string::npos) << messages.Texts();
    EXPECT_EQ(text().find(" ** Least squares"), std::string::npos) << text();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PeroxideRefined,
                         ::testing::Values(PeroxideCase{"Analytical", 1, 1e-8},
                                           PeroxideCase{"StepByStep", 2, 1e-3}),
                         [](const ::testing::TestParamInfo<PeroxideCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
