// The per-species solver on species given by their frequencies: numbering, labels, listing
// order, observed matching, deviation statistics, the edge cases of the mode loop, and the
// analytical least-squares sums against hand-derived values.
#include "solve/solvespecies.h"

#include "solve_fixture.h"

#include <functional>

namespace {

// Adds nothing to SolveFixture. Each test gets fresh per-mode arrays for 15 modes, an open listing
// file, and four atoms with twelve Cartesian coordinates.
class SpeciesSolve : public SolveFixture {};

TEST_F(SpeciesSolve, NumbersLabelsAndMatchesModes)
{
    ModelDataBlock& m = ModelData;
    // A diagonal F of (f / kCmPerRoot)^2 with a unit G gives back the frequencies 500 and 1000.
    // The solver lists them highest first, so mode 0 is 1000.
    speciesblock(1, " A1", {500.0, 1000.0});
    // Observations pair by position with the descending modes: 990 goes with 1000 and 520 with
    // 500.
    observe(1, {{990.0, 1}, {520.0, 1}});
    ASSERT_TRUE(solvespecies());
    ASSERT_EQ(m.modeCount, 2);
    EXPECT_NEAR(m.modeFreq[0][0], 1000.0, 1e-9);
    EXPECT_NEAR(m.modeFreq[0][1], 500.0, 1e-9);
    // The label is the species name followed by a g from the parity suffix. With its terminator it
    // fits in five bytes.
    EXPECT_STREQ(m.modeSpeciesLabel[0], " A1g");
    EXPECT_EQ(m.modeSpeciesLabel[1][4], '\0');
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(m.modeSpecies[0], 1);
    EXPECT_DOUBLE_EQ(m.modeObsFreq[0][0], 990.0);
    EXPECT_DOUBLE_EQ(m.modeObsFreq[0][1], 520.0);
    const ObservedFreq* obs = m.species[0].fobs[0];
    EXPECT_EQ(obs[0].modeIndex, 0);
    EXPECT_EQ(obs[1].modeIndex, 1);
    EXPECT_NEAR(obs[0].calculated, 1000.0, 1e-9);
    // Hand sums: deviations 10 and 20.
    EXPECT_EQ(m.devCount, 2);
    // The deviations are |1000-990| = 10 and |520-500| = 20, so the sum is 30 and the squares give
    // 100 + 400 = 500. The relative sum divides each deviation by its observed value, and the
    // ratio sum adds observed over calculated: 0.99 + 1.04.
    EXPECT_EQ(m.devCountByConfig[0], 2);
    EXPECT_NEAR(m.devSum, 30.0, 1e-8);
    EXPECT_NEAR(m.devRelSum, 10.0 / 990.0 + 20.0 / 520.0, 1e-12);
    EXPECT_NEAR(m.devSqSum, 500.0, 1e-7);
    EXPECT_NEAR(m.devSqSumByConfig[0], 500.0, 1e-7);
    EXPECT_NEAR(m.freqRatioSum, 0.99 + 1.04, 1e-12);
    // Without the detailed analysis every mode has no intensities.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(m.modeIrIntensity[0][k], 0.0);
        EXPECT_EQ(m.modeRamanIntensity[0][k], 0.0);
        // With no intensities computed, the depolarisation ratio is set to 0.75 for each mode.
        EXPECT_EQ(m.modeDepolRatio[0][k], 0.75);
    }
}

// The edge cases of the mode loop, each a small pass with its own check.
struct EdgeCase {
    // Each case holds a name for SCOPED_TRACE, the set-up of the pass, the expected return of
    // solvespecies, and a check that also receives the text of the listing.
    const char* name;
    std::function<void()> setup;
    bool result;
    std::function<void(const std::string& listing)> check;
};

class SpeciesEdgeCases : public SpeciesSolve {
protected:
    void run(const EdgeCase& e)
    {
        SCOPED_TRACE(e.name);
        e.setup();
        EXPECT_EQ(solvespecies(), e.result);
        e.check(listing());
    }
};

// The warning expected for the second eigenvalue, which is the negative one listed after 600.
const char* const kZeroLine = "EIGENVALUE 2 GIVES FREQUENCY LESS THAN 0.1";

TEST_F(SpeciesEdgeCases, Table)
{
    ModelDataBlock& m = ModelData;
    const EdgeCase cases[] = {
        {"negative eigenvalue with a flagged observation: 0.0, numbered, line, counted once",
         [] {
             // -200 gives a negative eigenvalue, so the second mode gets the frequency 0.0 rather
             // than a NaN root. The 0.0 observation is below 1.0 and matches nothing. The 180
             // observation against 0.0 gives a deviation of 180 and a relative deviation of 180 /
             // 180 = 1, while the ratio sum stays 0.
             speciesblock(1, "  A", {600.0, -200.0});
             observe(1, {{0.0, 0}, {180.0, 1}});
         },
         true,
         [&](const std::string& listing) {
             EXPECT_EQ(m.modeCount, 2);
             EXPECT_EQ(m.modeFreq[0][1], 0.0);
             EXPECT_FALSE(std::isnan(m.modeFreq[0][1]));
             EXPECT_NE(listing.find(kZeroLine), std::string::npos);
             EXPECT_EQ(m.devCount, 1);
             EXPECT_DOUBLE_EQ(m.devSum, 180.0);
             EXPECT_DOUBLE_EQ(m.devRelSum, 1.0);
             EXPECT_DOUBLE_EQ(m.devSqSum, 180.0 * 180.0);
             EXPECT_EQ(m.freqRatioSum, 0.0);
         }},
        {"negative eigenvalue without an observation: no line",
         [] {
             // With no observation, the same zero mode is stored without the eigenvalue warning in
             // the listing.
             speciesblock(1, "  A", {600.0, -200.0});
         },
         true,
         [&](const std::string& listing) {
             EXPECT_EQ(m.modeCount, 2);
             EXPECT_EQ(m.modeFreq[0][1], 0.0);
             EXPECT_EQ(listing.find("EIGENVALUE"), std::string::npos);
         }},
        {"complex pair with four coordinates: modes of positions 1 and 3",
         [] {
             // Degeneracy 2 on four coordinates: one mode is kept from each pair, at positions 1
             // and 3. Observations 2 and 4 therefore keep the fixture's 99, and only 890 and 410
             // count, each 10 away from its mode.
             speciesblock(1, "  E", {900.0, 900.0, 400.0, 400.0}, 2, 1);
             observe(1, {{890.0, 1}, {800.0, 1}, {410.0, 1}, {300.0, 1}});
         },
         true,
         [&](const std::string&) {
             ASSERT_EQ(m.modeCount, 2);
             EXPECT_NEAR(m.modeFreq[0][0], 900.0, 1e-9);
             EXPECT_NEAR(m.modeFreq[0][1], 400.0, 1e-9);
             EXPECT_DOUBLE_EQ(m.modeObsFreq[0][1], 410.0);
             const ObservedFreq* o = m.species[0].fobs[0];
             EXPECT_EQ(o[0].modeIndex, 0);
             EXPECT_EQ(o[1].modeIndex, 99);
             EXPECT_EQ(o[2].modeIndex, 1);
             EXPECT_EQ(o[3].modeIndex, 99);
             EXPECT_EQ(m.devCount, 2);
             EXPECT_NEAR(m.devSum, 20.0, 1e-8);
             EXPECT_EQ(m.modeSpeciesLabel[2][0], '\0');
         }},
        {"equal eigenvalues: the later mode lists in front",
         [] {
             // Of the two equal 700 modes, the second lists first in the order.
             speciesblock(1, "  A", {300.0, 700.0, 700.0});
         },
         true,
         [&](const std::string&) {
             ASSERT_EQ(m.modeCount, 3);
             EXPECT_EQ(m.modeFreq[0][0], m.modeFreq[0][1]);
             EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 3}));
         }},
        {"observation beyond the species' count and one below 1.0 match nothing",
         [&] {
             // 0.5 is stored as the observed value of mode 0, but since it is below 1.0 it adds no
             // deviation. With obsCount cut to 1, the 400 at position 2 is never read.
             speciesblock(1, "  A", {800.0, 400.0});
             observe(1, {{0.5, 1}, {400.0, 1}});
             m.species[0].obsCount[0] = 1; // position 2 lies beyond the count
         },
         true,
         [&](const std::string&) {
             EXPECT_DOUBLE_EQ(m.modeObsFreq[0][0], 0.5);
             EXPECT_EQ(m.modeObsFreq[0][1], 0.0);
             EXPECT_EQ(m.devCount, 0);
             EXPECT_EQ(m.devSum, 0.0);
         }},
        {"by species: a later species with higher frequencies still lists after the first",
         [&] {
             // With sortModes 0 the listing goes by species, so B1's 500 still comes after A1's
             // 300.
             m.sortModes = 0;
             speciesblock(1, " A1", {800.0, 300.0});
             ASSERT_TRUE(solvespecies());
             speciesblock(2, " B1", {500.0, 100.0});
         },
         true,
         [&](const std::string&) {
             EXPECT_EQ(order(), (std::vector<int32_t>{1, 2, 3, 4}));
             EXPECT_EQ(m.modeSpecies[2], 2);
             EXPECT_STREQ(m.modeSpeciesLabel[2], " B1g");
         }},
        {"capacity reached: the message, the modes so far kept",
         [&] {
             speciesblock(1, "  A", {800.0, 400.0});
             // There is room for one mode: the first is stored, then the fatal message appears and
             // the call returns false.
             m.nzxyz = 1;
         },
         false,
         [&](const std::string&) {
             EXPECT_EQ(m.modeCount, 1);
             EXPECT_TRUE(messages.Saw("Too many total modes - fatal error"));
         }},
        {"more modes than Cartesian coordinates (species that overlap): stopped at the "
         "displacement file's one position per coordinate",
         [&] {
             speciesblock(1, "  A", {800.0, 400.0, 200.0});
             // Two Cartesian coordinates allow only two of the three modes.
             m.cartCoordCount = 2;
         },
         false,
         [&](const std::string&) {
             EXPECT_EQ(m.modeCount, 2);
             EXPECT_TRUE(messages.Saw("Too many total modes - fatal error"));
         }},
    };
    for (const EdgeCase& e : cases) {
        // Each case starts from empty species records, fresh arrays, zeroed counters and a
        // truncated listing, so no case sees the modes or lines of an earlier one.
        for (SpeciesRecord& r : m.species) {
            for (int c = 0; c < kIsoConfigs; ++c)
                std::free(r.fobs[c]);
            r = SpeciesRecord{};
        }
        allocmodes(15);
        m.cartCoordCount = 12;
        m.modeCount = 0;
        m.obsFreqCount = 0;
        m.devCount = m.devCountByConfig[0] = 0;
        m.devSum = m.devRelSum = m.devSqSum = m.devSqSumByConfig[0] = m.freqRatioSum = 0;
        std::freopen(dir.file("test.knd").c_str(), "w+", m.listingFile);
        run(e);
    }
}

// Two species in one pass listed in one overall order: their modes interleave.
TEST_F(SpeciesSolve, ListingOrderOverall)
{
    // The overall order sorts both species together by descending frequency. 800, 500, 300 and 100
    // are modes 1, 3, 2 and 4.
    ModelData.sortModes = 1;
    speciesblock(1, " A1", {800.0, 300.0});
    ASSERT_TRUE(solvespecies());
    speciesblock(2, " B1", {500.0, 100.0});
    ASSERT_TRUE(solvespecies());
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 3, 2, 4}));
}

TEST_F(SpeciesSolve, AbortBeforeTheEigenproblemStops)
{
    speciesblock(1, "  A", {800.0});
    // The first escape poll reports a press and the halt question is answered Cancel. The pass
    // therefore ends before any mode is stored.
    messages.escapes = {true};
    messages.AnswerTo("Calculation halted", MsgAnswer::Cancel);
    EXPECT_FALSE(solvespecies());
    EXPECT_EQ(ModelData.modeCount, 0);
}

// Two force constants: row 1 refined (index 1), row 2 fixed with value 2.5; both valence rows,
// so both derivatives are halved. Hand-derived sums.
TEST_F(SpeciesSolve, LeastSquaresSumsFromDerivatives)
{
    ModelDataBlock& m = ModelData;
    // Both constants count as valence rows, which halves each derivative: 4 becomes 2 and 6
    // becomes 3.
    m.fconTotal = m.fconCount = m.valenceFconCount = m.ubFconEnd = 2;
    m.lsqFconCount = 1;
    ASSERT_TRUE(growrecords(fcons, m.fconCapacity, 2));
    ASSERT_TRUE(growrecords(m.fconInfo, m.fconInfoCapacity, 2));
    fcons[1].value = 2.5;
    m.fconInfo[0].lsq = 1;
    m.fconInfo[1].lsq = 0;
    block(m.lsqDeriv, 2);
    block(m.lsqSumDeriv, 2);
    block(m.lsqSumProduct, 2);
    block(m.lsqNormalMatrix, 4);
    m.lsqDeriv[0] = 4.0;
    m.lsqDeriv[1] = 6.0;
    // dispScale enters squared: the observed quantum is multiplied by 4. The fixed constant then
    // takes off 2.5 times its halved derivative of 3.0.
    m.dispScale = 2.0;
    const double f = 1000.0, o = 980.0;
    const double q = 1.98648e-5 * f;
    m.modeEnergy = q * 4.0; // ratio 1: no warning
    addlsqsums(o, q);
    // y = 4·q(980) − 2.5·3.0. The refined row then adds 2·y to its product sum and 2·2 = 4 to the
    // normal matrix.
    const double y = 4.0 * (1.98648e-5 * o - 2.5 * 3.0 / 4.0);
    EXPECT_DOUBLE_EQ(m.lsqDeriv[0], 2.0);
    EXPECT_DOUBLE_EQ(m.lsqDeriv[1], 3.0);
    EXPECT_NEAR(m.lsqSumObs, y, 1e-15);
    EXPECT_EQ(m.lsqObsCount, 1);
    EXPECT_DOUBLE_EQ(m.lsqSumDeriv[0], 2.0);
    EXPECT_NEAR(m.lsqSumProduct[0], 2.0 * y, 1e-15);
    EXPECT_DOUBLE_EQ(m.lsqNormalMatrix[0], 4.0);
    EXPECT_EQ(listing().find("ENERGY RATIO"), std::string::npos);

    // A ratio of 1.1 outside the final pass: the warning, and the observation scaled by it.
    m.lsqDeriv[0] = 4.0;
    // With the fixed derivative zeroed, the second call adds 4·q(980)·1.1 to the observed sum.
    // Outside the final pass, the observation is scaled by the ratio.
    m.lsqDeriv[1] = 0.0;
    m.modeEnergy = q * 4.0 * 1.1;
    AppState.finalPass = 0;
    addlsqsums(o, q);
    EXPECT_NE(listing().find("\n *** CALCULATED ENERGY RATIO =    1.100\n"), std::string::npos);
    EXPECT_NEAR(m.lsqSumObs - y, 4.0 * 1.98648e-5 * o * 1.1, 1e-15);
}

TEST_F(SpeciesSolve, EnergyQuantumPer100AtomsOrPerCell)
{
    ModelData.primaryAtomCount = 50;
    ModelData.energyNormalization = 0;
    // With normalization 0 the quantum is per 100 atoms, so 50 atoms scale it by 0.5. With
    // normalization 1 it is per cell and is not scaled.
    EXPECT_DOUBLE_EQ(modequantum(1000.0), 1.98648e-5 * 1000.0 * 0.5);
    ModelData.energyNormalization = 1;
    EXPECT_DOUBLE_EQ(modequantum(1000.0), 1.98648e-5 * 1000.0);
}

} // namespace
