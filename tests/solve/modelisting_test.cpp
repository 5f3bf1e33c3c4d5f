// The per-mode listing block and the species summary: row layouts, the sections each setting
// shows, and the fractions entered into the species sums and the ranked table.
#include "solve/modelisting.h"

#include "base/appstate.h"
#include "listing_capture.h"
#include "solve/intensities.h"
#include "solve/rankedcontrib.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Six values fill a line in columns 11 characters wide after the 14-character label, and each
// continuation line starts with 14 blanks so its values stay under the first line's columns.
TEST(ModeListingRows, GroupRowBreaksAfterSixValues)
{
    const double v[7] = {1, 2, 3, 4, 5, 6, 7};
    ListingCapture capture;
    writegrouprow(ModelData.listingFile, " Net Bds/Gp:  ", v, 7, GroupValues::kChanges);
    EXPECT_EQ(capture.take(),
              " Net Bds/Gp:     1.00E+00   2.00E+00   3.00E+00   4.00E+00   5.00E+00   6.00E+00"
              "\n                 7.00E+00\n");
    // A row with no values still prints its label and a newline.
    writegrouprow(ModelData.listingFile, " Ang En/Gp:   ", v, 0, GroupValues::kFractions);
    EXPECT_EQ(capture.take(), " Ang En/Gp:   \n");
}

// The label sits alone on its line, and the values follow on lines of eight, each line indented by
// four blanks.
TEST(ModeListingRows, IndividualRowPutsEightValuesUnderItsLabel)
{
    std::vector<double> v(9, -0.5);
    ListingCapture capture;
    writeindividualrow(ModelData.listingFile, " Individual Bonds: ", v.data(), 9);
    std::string eight;
    for (int k = 0; k < 8; ++k)
        eight += "  -5.00E-01";
    EXPECT_EQ(capture.take(), " Individual Bonds: \n    " + eight + "\n      -5.00E-01\n");
    // With no values there is no empty value line, only the label.
    writeindividualrow(ModelData.listingFile, " Individual Angles: ", v.data(), 0);
    EXPECT_EQ(capture.take(), " Individual Angles: \n");
}

// One analysed mode of a three-atom structure with seven automatic bond rows, one manual angle
// row and one manual interaction, held in local arrays.
class ModeBlock : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    // The constructor clears ModelData and points its arrays into this fixture's vectors, so the
    // destructor must put the whole block back before those vectors go away.
    ModelDataBlock saved = ModelData;
    // The global tables are swapped to the local rows, coordinates and interaction in the same
    // way.
    FconEntry* savedFcons = fcons;
    InternalCoord* savedTotco = totco;
    ManInteractionSpec* savedManInteractions = manInteractions;
    ListingCapture listing;

    // Seven automatic bond rows followed by the one manual angle row; the manual interaction is
    // the ninth entry counted by fconTotal.
    std::vector<FconEntry> rows = std::vector<FconEntry>(8);
    std::vector<InternalCoord> coords = std::vector<InternalCoord>(8);
    std::vector<ManInteractionSpec> interactions = std::vector<ManInteractionSpec>(1);
    std::vector<double> freq{812.34}, obs{800.0}, ir{1.5e-3}, raman{2.25}, depol{0.5};
    std::vector<double> tensor{1, 2, 3, 4, 5, 6}, dipole{0.1, 0.2, 0.3}, nrvs{0.4, 0.1, 0.2, 0.3};
    // ped holds four curve fractions for the single mode; energySum holds one species sum per
    // entry of fconTotal.
    std::vector<double> ped = std::vector<double>(4), energySum = std::vector<double>(9);
    std::vector<double> displacement{0.1, 0.2, 0.3, -0.1, -0.2, -0.3, 0.01, 0.02, 0.03};
    std::vector<double> eigen{812.34};
    char labels[1][6] = {{' ', 'A', '1', 'g', 0, 0}};
    int32_t species[1] = {1};

    ModeBlock()
    {
        ModelDataBlock& m = ModelData;
        // The stream survives the reset so the capture member still receives what the block
        // writes.
        FILE* out = m.listingFile;
        m = ModelDataBlock{};
        m.listingFile = out;
        // Outside the final pass nothing is listed, as
        // NothingOutsideTheFinalPassOrWithBasicDataOff shows.
        AppState.finalPass = 1;
        m.primaryAtomCount = 3;
        m.autoBondCount = 7;
        m.manAngleCount = 1;
        m.manInteractionCount = 1;
        m.fconCount = m.valenceFconCount = 8;
        m.fconTotal = 9;
        // Coordinates 1 to 7 are the bonds and coordinate 8 is the only angle.
        m.bondCoordCount = 7;
        m.totcoCount = 8;
        m.firstAngleCoord = m.lastAngleCoord = 8;
        m.speciesCoordCount = 3;
        m.dispScale = 1.0;
        m.energyNormalization = 1;
        fcons = rows.data();
        totco = coords.data();
        manInteractions = interactions.data();
        // work[0] is the row's energy term, divided by the energy passed to writemodeblock, so row
        // 8 gives 0.8 / 3.3 = 0.2424. work[2] is the listed change, so the net bond row ends with
        // -0.07 and the angle row shows -0.08. modeValue feeds the Individual rows.
        for (int r = 0; r < 8; ++r) {
            rows[r].work[0] = 0.1 * (r + 1);
            rows[r].work[1] = 0.01 * (r + 1);
            rows[r].work[2] = -0.01 * (r + 1);
            coords[r].modeValue = 0.001 * (r + 1);
        }
        interactions[0].modeValue = -0.3; // the fractions add up to 3.6 - 0.3 = 3.3
        m.modeFreq[0] = freq.data();
        m.modeObsFreq[0] = obs.data();
        m.modeIrIntensity[0] = ir.data();
        m.modeRamanIntensity[0] = raman.data();
        m.modeDepolRatio[0] = depol.data();
        m.modePolTensor[0] = tensor.data();
        m.modeDipoleComps[0] = dipole.data();
        m.modeNrvsFactor[0] = nrvs.data();
        m.modePedFraction[0] = ped.data();
        m.fconEnergySum = energySum.data();
        m.modeDisplacement = displacement.data();
        m.speciesEigenValues = eigen.data();
        m.modeSpeciesLabel = labels;
        m.modeSpecies = species;
        // Clears NRVS values that another test left in the shared record.
        modeSpectroscopy = ModeSpectroscopy{};
    }
    ~ModeBlock() override
    {
        freerankedcontributions();
        fcons = savedFcons;
        totco = savedTotco;
        manInteractions = savedManInteractions;
        ModelData = saved;
    }
};

TEST_F(ModeBlock, BasicBlockWithoutDetails)
{
    ModelData.listingFlags[6] = 1; // no detailed data
    writemodeblock(1, 1, 3.3);
    const std::string text = listing.take();
    // The frequency 812.34 is listed to one decimal, with the observed 800.0 in brackets.
    const std::string head =
        "\n####   1   812.3 ( 800.0)  IR-INT:  1.50E-03  R-INT:  2.25E+00  DP:  5.00E-01\n";
    ASSERT_EQ(text.substr(0, head.size()), head) << text;
    EXPECT_NE(text.find(" Net Bds/Gp:  "), std::string::npos);
    // Seven bond values leave the seventh, row 7's work[2] = -0.07, alone on a continuation line.
    EXPECT_NE(text.find("\n                -7.00E-02\n Av Bds/Gp:   "), std::string::npos) << text;
    // The one manual angle row, -0.01 x 8.
    EXPECT_NE(text.find(" Abs MAng/Gp:   -8.00E-02\n"), std::string::npos) << text;
    // 0.8 / 3.3, the angle row's work[0] over the energy passed.
    EXPECT_NE(text.find(" MAng En/Gp:       0.2424\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" M Int En/Gp:     -0.0909\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find(
            " Pol. Tensor:    1.00E+00   2.00E+00   3.00E+00   4.00E+00   5.00E+00   6.00E+00\n"
            " Dipole Comps:   1.00E-01   2.00E-01   3.00E-01\n"),
        std::string::npos)
        << text;
    // With the detail flag set, the NRVS, individual and displacement sections are all left out.
    EXPECT_EQ(text.find("NRVS"), std::string::npos);
    EXPECT_EQ(text.find("Individual"), std::string::npos);
    EXPECT_EQ(text.find("Atomic Displacements"), std::string::npos);
    EXPECT_EQ(text.find("Abs Ang/Gp"), std::string::npos); // no automatic angles
    // Every listed fraction went into the species sums.
    for (int r = 0; r < 8; ++r)
        EXPECT_NEAR(energySum[r], 0.1 * (r + 1) / 3.3, 1e-12) << r;
    // The interaction fills the slot after the force-constant rows.
    EXPECT_NEAR(energySum[8], -0.3 / 3.3, 1e-12);
}

TEST_F(ModeBlock, DetailsNrvsAndRecalculatedFrequency)
{
    ModelDataBlock& m = ModelData;
    m.nrvsEnabled = 1;
    m.refineMode = 1;
    // From this energy the block lists the recalculated frequency 400.0, half the 800 that went
    // into it.
    m.modeEnergy = 0.5 * 1.98648e-5 * 800.0;
    modeSpectroscopy.nrvsTotal = 2.0;
    // The listed axis values are these over nrvsTotal, 0.2 / 2 = 0.100.
    modeSpectroscopy.nrvsAxis[0] = 0.2, modeSpectroscopy.nrvsAxis[1] = 0.4,
    modeSpectroscopy.nrvsAxis[2] = 0.6;
    writemodeblock(1, 1, 3.3);
    const std::string text = listing.take();
    EXPECT_NE(
        text.find(
            "\n                          NRVS - average: 0.400   x: 0.100 y: 0.200  z: 0.300\n\n"
            " *** Freq Recalculated from Atomic Motions:    400.0\n\n"),
        std::string::npos)
        << text;
    // The first individual value is the first coordinate's modeValue, 0.001.
    EXPECT_NE(text.find(" Individual Bonds: \n       1.00E-03"), std::string::npos) << text;
    EXPECT_EQ(text.find("Individual Angles"), std::string::npos) << text; // manual angles only
    // Each atom's x, y, z triple is closed by "/ ", with two atoms to a line.
    EXPECT_NE(text.find(
                  " Atomic Displacements: \n       1.00E-01   2.00E-01   3.00E-01/ "
                  "  -1.00E-01  -2.00E-01  -3.00E-01/ \n       1.00E-02   2.00E-02   3.00E-02/ \n"),
              std::string::npos)
        << text;
}

TEST_F(ModeBlock, RankingFollowsItsListingOption)
{
    // The ranked table must exist before writemodeblock can enter anything in it.
    ASSERT_TRUE(allocrankedcontributions());
    writemodeblock(1, 1, 3.3);
    // Slot 7 belongs to the eighth row, the manual angle; its single entry carries the mode's
    // label and frequency.
    EXPECT_EQ(rankedContributions[7].count, 1);
    EXPECT_STREQ(rankedContributions[7].entries[0].label, " A1g");
    EXPECT_DOUBLE_EQ(rankedContributions[7].entries[0].frequency, 812.34);
    // With this option set a second block adds nothing, so the count stays at 1.
    ModelData.listingFlags[9] = 1;
    writemodeblock(1, 1, 3.3);
    EXPECT_EQ(rankedContributions[7].count, 1);
}

TEST_F(ModeBlock, NothingOutsideTheFinalPassOrWithBasicDataOff)
{
    // Both calls are suppressed, first by the pass and then by listingFlags[10]. Nothing is listed
    // and no fraction reaches the species sums.
    AppState.finalPass = 0;
    writemodeblock(1, 1, 3.3);
    writespeciessummary();
    ModelData.listingFlags[10] = 1;
    AppState.finalPass = 1;
    writemodeblock(1, 1, 3.3);
    writespeciessummary();
    EXPECT_EQ(listing.take(), "");
    EXPECT_EQ(energySum[0], 0.0);
}

TEST_F(ModeBlock, SummaryOfTwelveRowsTakesTwoLines)
{
    ModelData.fconTotal = 12;
    energySum.assign(12, 0.0);
    ModelData.fconEnergySum = energySum.data();
    // Each listed value is a third of its sum (0.3 gives 0.100, 3.6 gives 1.200), eight to a line.
    for (int r = 0; r < 12; ++r)
        energySum[r] = 0.3 * (r + 1);
    writespeciessummary();
    EXPECT_EQ(listing.take(),
              "\n Average Energy Contributions for Species from Each Force Constant\n    "
              "   0.100   0.200   0.300   0.400   0.500   0.600   0.700   0.800\n    "
              "   0.900   1.000   1.100   1.200\n");
}

TEST_F(ModeBlock, PedCurvesSkipRowsBeyondTheTable)
{
    ModelDataBlock& m = ModelData;
    m.pedCurvesOn = 1;
    m.pedCurvesStale = 1;
    // Curve 0 sums rows 1 and 2: (0.1 + 0.2) / 3.3. Curve 1 has no rows and stays 0.
    m.pedCurveCount[0] = 2;
    m.pedCurveFcons[0][0] = 1, m.pedCurveFcons[0][1] = 2;
    m.pedCurveCount[2] = 2;
    // Row 9 is the interaction, -0.3 / 3.3. Row 10 lies past fconTotal 9 and is skipped, not read.
    m.pedCurveFcons[2][0] = 9, m.pedCurveFcons[2][1] = 10; // 10 lies beyond the table
    storepedfractions(1, 3.3);
    EXPECT_NEAR(ped[0], 0.3 / 3.3, 1e-12);
    EXPECT_EQ(ped[1], 0.0);
    EXPECT_NEAR(ped[2], -0.3 / 3.3, 1e-12);
    EXPECT_EQ(m.pedCurvesStale, 0);
    // With zero energy every fraction is 0.
    storepedfractions(1, 0.0); // a still mode: fractions 0, never a division by zero
    EXPECT_EQ(ped[0], 0.0);
}

} // namespace
