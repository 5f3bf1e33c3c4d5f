// The species loop on a diatomic stretch (closed form 1302.8 sqrt(k (1/m1 + 1/m2))): isotope
// configurations with their masses put back on every exit, the species lines, the
// displacement-file header of a final pass, the mass check, and the F and G blocks against
// the direct triple sums.
#include "solve/calcmodes.h"

#include "base/keptblocks.h"
#include "solve/blas.h"
#include "solve/symeigen.h"
#include "support/recorder.h"

#include "solve/nrvsspectrum.h"
#include "solve/scratchstore.h"
#include "solve_fixture.h"

#include <random>

namespace {

class SpeciesLoop : public SolveFixture {
protected:
    static constexpr double kBond = 5.0; // mdyn/A
    static constexpr double kMassO = 15.995, kMassC = 12.0, kMassO18 = 17.999;

    SpeciesLoop()
    {
        ModelDataBlock& m = ModelData;
        m.primaryAtomCount = 2;
        m.cartCoordCount = 6;
        allocmodes(9);
        EXPECT_TRUE(growrecords(genat, m.genatCapacity, 2));
        EXPECT_TRUE(growrecords(atomTypes, m.atomTypeCapacity, 2));
        m.atomTypeCount = 2;
        atomTypes[0].type = 8;
        atomTypes[0].mass = kMassO;
        atomTypes[1].type = 6;
        atomTypes[1].mass = kMassC;
        genat[0].typeIndex = 1;
        genat[1].typeIndex = 2;
        std::strcpy(genat[0].label, "O1");
        std::strcpy(genat[1].label, "C1");
        // Bond along x: Fx = k on x1 x1 and x2 x2, -k on x2 x1 (packed lower triangle).
        block(m.cartFMatrix, 21);
        m.cartFMatrix[0] = kBond;              // (1,1)
        m.cartFMatrix[3 * 4 / 2 + 0] = -kBond; // (4,1)
        m.cartFMatrix[3 * 4 / 2 + 3] = kBond;  // (4,4)
        m.cartForceMode = 1;                   // the matrix is used as it stands
        block(m.symCoordRows, 9 * 6);
        m.maxSpeciesCoordCount = 2;
        m.cartSymSpeciesCount = 2;
        m.acentric = 1;
        m.isoConfigCount = 1;
        std::snprintf(m.species[0].name, sizeof m.species[0].name, "%s", " A1");
        m.species[0].degeneracy = m.species[0].representationDim = 1;
        std::snprintf(m.species[1].name, sizeof m.species[1].name, "%s", " B2");
        m.species[1].degeneracy = m.species[1].representationDim = 1;
        EXPECT_TRUE(scratchopen());
        const double r = std::sqrt(0.5);
        const double stretch[6] = {-r, 0, 0, r, 0, 0};
        EXPECT_TRUE(scratchwrite(1, stretch, 6));
        EXPECT_TRUE(scratchwrite(0, nullptr, 6)); // B2: no coordinate
    }
    ~SpeciesLoop() override { scratchclose(); }

    static double stretchfrequency(double m1, double m2)
    {
        return 1302.8 * std::sqrt(kBond * (1.0 / m1 + 1.0 / m2));
    }
    void secondconfiguration()
    {
        ModelDataBlock& m = ModelData;
        m.isoConfigCount = 2;
        m.isoCalc[0] = 1;
        m.isoPairCount[0] = 1;
        m.isoAtomType[0][0] = 8;
        m.isoMass[0][0] = kMassO18;
    }
};

TEST_F(SpeciesLoop, StretchFrequencyAndSpeciesLines)
{
    ASSERT_EQ(calcmodes(0), 1) << messages.Texts();
    const ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.modeCount, 1);
    EXPECT_NEAR(m.modeFreq[0][0], stretchfrequency(kMassO, kMassC), 1e-9);
    EXPECT_EQ(m.configModeCount[0], 1) << "one mode record";
    EXPECT_EQ(m.species[0].modeCount, 0) << "the loop does not count coordinates itself";
    const std::string t = listing();
    EXPECT_NE(
        t.find("\n ********************************************\n\n  *** Species  A1 -- 1 Modes. "
               "Activity Raman: "),
        std::string::npos)
        << t;
    EXPECT_NE(t.find("  *** Species  B2 -- 0 Modes. "), std::string::npos)
        << "a species without coordinates still gets its line";
    EXPECT_EQ(m.currentIsoConfig, 0);
    EXPECT_EQ(AppState.finalPass, 1);
}

TEST_F(SpeciesLoop, PairOfComplexSpeciesShowsHalfTheCoordinates)
{
    ModelDataBlock& m = ModelData;
    scratchclose();
    ASSERT_TRUE(scratchopen());
    // Two stretch-like rows of the same frequency (the second along y with the same force).
    m.cartFMatrix[1 * 2 / 2 + 1] = kBond;  // (2,2)
    m.cartFMatrix[4 * 5 / 2 + 1] = -kBond; // (5,2)
    m.cartFMatrix[4 * 5 / 2 + 4] = kBond;  // (5,5)
    const double r = std::sqrt(0.5);
    const double rows[12] = {-r, 0, 0, r, 0, 0, 0, -r, 0, 0, r, 0};
    ASSERT_TRUE(scratchwrite(2, rows, 6));
    m.cartSymSpeciesCount = 1;
    std::snprintf(m.species[0].name, sizeof m.species[0].name, "%s", "  E");
    m.species[0].degeneracy = 1;
    m.species[0].representationDim = 2;
    ASSERT_EQ(calcmodes(0), 1) << messages.Texts();
    EXPECT_NE(listing().find("  *** Species   E -- 1(x2) Modes.  Activity Raman: "),
              std::string::npos)
        << listing();
    ASSERT_EQ(m.modeCount, 1) << "the partner of the pair gets no number";
    EXPECT_NEAR(m.modeFreq[0][0], stretchfrequency(kMassO, kMassC), 1e-9);
}

TEST_F(SpeciesLoop, SecondConfigurationSubstitutesAndPutsTheMassesBack)
{
    secondconfiguration();
    ASSERT_EQ(calcmodes(0), 1) << messages.Texts();
    const ModelDataBlock& m = ModelData;
    EXPECT_NEAR(m.modeFreq[0][0], stretchfrequency(kMassO, kMassC), 1e-9);
    EXPECT_NEAR(m.modeFreq[1][0], stretchfrequency(kMassO18, kMassC), 1e-9);
    EXPECT_EQ(atomTypes[0].mass, kMassO);
    EXPECT_EQ(atomTypes[1].mass, kMassC);
    // The second configuration writes no species lines.
    const std::string t = listing();
    EXPECT_EQ(t.find("Species  A1"), t.rfind("Species  A1"));
}

TEST_F(SpeciesLoop, CancelInsideTheSecondConfigurationPutsTheMassesBack)
{
    secondconfiguration();
    // Polls of configuration 1: species A1 (loop, before and after the eigenproblem, its
    // mode), species B2 (loop); the first poll of configuration 2 is answered Cancel.
    messages.escapes = {false, false, false, false, false, true};
    messages.AnswerTo("Calculation halted", MsgAnswer::Cancel);
    EXPECT_EQ(calcmodes(0), 0);
    EXPECT_EQ(atomTypes[0].mass, kMassO);
    EXPECT_FALSE(scratchisopen()) << "a cancelled pass closes the store";
    EXPECT_EQ(ModelData.currentIsoConfig, 0);
}

TEST_F(SpeciesLoop, AtomTypeWithoutMassStopsTheRunNamingIt)
{
    struct Case {
        const char* name;
        double mass;
    };
    for (const Case& c : {Case{"zero", 0.0}, Case{"negative", -1.0}}) {
        SCOPED_TRACE(c.name);
        atomTypes[1].mass = c.mass;
        scratchclose();
        ASSERT_TRUE(scratchopen());
        const double r = std::sqrt(0.5);
        const double stretch[6] = {-r, 0, 0, r, 0, 0};
        ASSERT_TRUE(scratchwrite(1, stretch, 6));
        messages.log.clear();
        EXPECT_EQ(calcmodes(0), 0);
        EXPECT_TRUE(messages.Saw("Atom type 6 has the mass")) << messages.Texts();
        EXPECT_FALSE(scratchisopen());
    }
}

TEST_F(SpeciesLoop, FinalPassWritesTheDisplacementHeader)
{
    AppState.scratchFile = std::tmpfile();
    ASSERT_NE(AppState.scratchFile, nullptr);
    block(ModelData.modePositions, 6);
    ASSERT_EQ(calcmodes(0), 1) << messages.Texts();
    FILE* f = AppState.scratchFile;
    std::rewind(f);
    char title[80];
    int32_t counts[3];
    ASSERT_EQ(std::fread(title, 1, 80, f), 80u);
    ASSERT_EQ(std::fread(counts, 4, 3, f), 3u);
    EXPECT_STREQ(title, "Test structure");
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 6) << "room for 3 x primary atoms positions";
    std::fclose(f);
    AppState.scratchFile = nullptr;
}

// A pass asked for NRVS: the spectrum of the stored NRVS factor at the observed points and
// the averaged weighted deviations; without observed values the run stops with its message and
// listing line.
TEST_F(SpeciesLoop, NrvsPassAveragesTheDeviationsAtTheObservedPoints)
{
    ModelDataBlock& m = ModelData;
    m.nrvsEnabled = 1;
    m.nrvsActiveAtomCount = 1;
    nrvsParams.activeType = 8;
    nrvsParams.lineShape = 1;
    nrvsParams.lineWidth = 20.0;
    nrvsParams.lineNorm = 0.01;
    nrvsParams.highFreqLimit = 5000.0;
    nrvsParams.pointSpacing = 2.0;
    nrvsParams.nrvsDeviationFactor = 3.0;
    nrvsParams.normalization = 2;
    nrvsOrientations[0][0].scale = 0.5;
    genat[0].type = 8;
    genat[1].type = 6;
    const double x[3] = {2000.0, 2100.0, 2200.0}, y[3] = {0.2, 0.4, 0.1};
    block(m.obsSpecX[0][2], 3); // the teardown frees the observed arrays
    block(m.obsSpecY[0][2][0], 3);
    std::copy(x, x + 3, m.obsSpecX[0][2]);
    std::copy(y, y + 3, m.obsSpecY[0][2][0]);
    m.obsSpecXCount[0][2] = 3;
    m.obsSpecYCount[0][2][0] = 3;
    ASSERT_EQ(calcmodes(1), 1) << messages.Texts();
    const double f = m.modeFreq[0][0];
    const double a = 0.01 * m.modeNrvsFactor[0][0];
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double calc = a / (1.0 + std::pow((x[i] - f) / 20.0, 2));
        sum += 3.0 * std::pow(2.0 * (calc - 0.5 * y[i]), 2);
    }
    EXPECT_EQ(nrvsParams.obsCount, 3);
    EXPECT_NEAR(nrvsParams.avgSqDev, sum / 3, 1e-12 * sum);
    EXPECT_NEAR(nrvsParams.avgSqDevBySpectrum[0][0], sum / 3, 1e-12 * sum);
    EXPECT_EQ(nrvsPoints, nullptr) << "the pass releases the buffer it made";

    m.obsSpecYCount[0][2][0] = 0;
    scratchclose();
    ASSERT_TRUE(scratchopen());
    const double r = std::sqrt(0.5);
    const double stretch[6] = {-r, 0, 0, r, 0, 0};
    ASSERT_TRUE(scratchwrite(1, stretch, 6));
    ASSERT_TRUE(scratchwrite(0, nullptr, 6));
    EXPECT_EQ(calcmodes(1), 0);
    EXPECT_TRUE(messages.Saw("No observed NRVS values found for the selected configuration - "
                             "aborting the calculation."))
        << messages.Texts();
    EXPECT_NE(listing().find("\n*** Calculation aborted - no observed NRVS values found for the "
                             "selected configuration\n\n"),
              std::string::npos);
}

// The blocks against the sums as written out: F[j][k] = sum over c, c' of U[k][c] Fx[c][c']
// U[j][c'] and G[j][k] = sum over c of U[j][c] U[k][c] / m(c); random U, Fx with zeros.
TEST(SpeciesBlocks, EqualTheDirectSums)
{
    for (int n3 : {3, 12, 30}) {
        for (int n : {1, n3 / 3, n3 - 1}) {
            SCOPED_TRACE("n3 " + std::to_string(n3) + " n " + std::to_string(n));
            std::mt19937_64 rng(n3 * 100 + n);
            std::uniform_real_distribution<double> u01(-1.0, 1.0);
            std::vector<double> u(n * n3), fx(n3 * (n3 + 1) / 2), im(n3);
            for (double& x : u)
                x = u01(rng) > 0.5 ? 0.0 : u01(rng);
            for (double& x : fx)
                x = u01(rng) > 0.3 ? 0.0 : u01(rng);
            for (double& x : im)
                x = 1.0 / (1.0 + 20.0 * (u01(rng) + 1.0));
            auto full = [&](int r, int c) {
                return r >= c ? fx[r * (r + 1) / 2 + c] : fx[c * (c + 1) / 2 + r];
            };
            std::vector<double> f(n * n, -1.0), g(n * n, -1.0);
            ASSERT_TRUE(
                formspeciesblocks(n, n3, u.data(), fx.data(), im.data(), f.data(), g.data()));
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    double fs = 0, gs = 0;
                    for (int c = 0; c < n3; ++c) {
                        double inner = 0;
                        for (int c2 = 0; c2 < n3; ++c2)
                            inner += full(c, c2) * u[j * n3 + c2];
                        fs += u[k * n3 + c] * inner;
                        gs += u[j * n3 + c] * u[k * n3 + c] * im[c];
                    }
                    EXPECT_NEAR(f[j * n + k], fs, 1e-12 * n3) << j << " " << k;
                    EXPECT_NEAR(g[j * n + k], gs, 1e-13 * n3) << j << " " << k;
                }
        }
    }
}

// U' and LAPACK's work space share one kept slot (solve/blas.h). The species blocks take it at
// the size of both, so that the secular equation's request neither grows nor moves the block:
// with more rows than U' needs (n near n3) and with fewer. Without the species blocks the
// check before the secular equation refuses with an internal error.
TEST(SpeciesBlocks, KeepTheSecularWorkSpaceInTheSlotOfUPrime)
{
    struct Case {
        const char* name;
        int n3, n;
    };
    const Case cases[] = {{"work space larger than U'", 30, 29}, {"U' larger", 30, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n3 = c.n3, n = c.n;
        const size_t work = secularworkcount(n);
        ASSERT_GT(work, 0u);
        EXPECT_EQ(work > static_cast<size_t>(n) * n3, n == 29) << "the case's premise";
        std::mt19937_64 rng(n3 * 100 + n);
        std::uniform_real_distribution<double> u01(0.1, 1.0);
        std::vector<double> u(n * n3, 0.0), fx(n3 * (n3 + 1) / 2, 0.0), im(n3, 0.05);
        for (int r = 0; r < n; ++r) // rows of full rank: G is positive definite
            for (int k = 0; k < n3; ++k)
                u[r * n3 + k] = (k == r ? 2.0 : 0.0) + 0.1 * u01(rng);
        for (int r = 0; r < n3; ++r)
            fx[r * (r + 1) / 2 + r] = u01(rng);
        std::vector<double> f(n * n), g(n * n), values(n), vectors(n * n);
        dropkeptslots();
        ASSERT_TRUE(formspeciesblocks(n, n3, u.data(), fx.data(), im.data(), f.data(), g.data()));
        EXPECT_TRUE(secularworkkept(n));
        const size_t bytes = keptslotbytes(static_cast<int>(WorkSlot::SecularWork));
        const double* block = workarray(WorkSlot::Transposed, 0);
        EXPECT_EQ(symdefinitesolve(n, f.data(), g.data(), values.data(), vectors.data()), 0);
        EXPECT_EQ(keptslotbytes(static_cast<int>(WorkSlot::SecularWork)), bytes);
        EXPECT_EQ(workarray(WorkSlot::SecularWork, 0), block) << "the block moved";

        ScopedRecorder rec;
        dropkeptslots();
        EXPECT_FALSE(secularworkkept(n));
        ASSERT_EQ(rec.log.size(), 1u);
        EXPECT_EQ(rec.log[0].text.rfind("Internal error: ", 0), 0u) << rec.log[0].text;
    }
}

} // namespace
