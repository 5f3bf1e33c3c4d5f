// The NRVS parameters dialog: what it opens on, the twin fixed-factor fields, what OK stores
// (configuration 0 only, with the orientation squares of the current configuration), what
// Cancel leaves, and the limits in force.
#include "params/cnrvs.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "nrvs_fixture.h"

#include <cmath>
#include <cstring>
#include <string>

// The average-scale field opens on nrvsParams.averageScale, not on the record's 9. The check boxes
// reflect configuration 0's records. Cancel leaves nrvsParams byte-identical and dataModified at
// 0. Even so, configurations 1 and 2 get scale 2.5 while configuration 0 keeps its 9.
TEST_F(NrvsDialogTest, EmptySetListsNoDataAndCancelKeepsTheBlockButCopiesTheFixedFactor)
{
    nrvsParams.averageScale = 2.5;
    nrvsParams.activeType = 26;
    nrvsOrientations[0][3].lsq = 1;
    for (int c = 0; c < kIsoConfigs; ++c)
        nrvsOrientations[c][0].scale = 9.0;
    const NrvsParams kept = nrvsParams;
    EXPECT_FALSE(run([](DialogDriver& d) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(label(d, kNrvsConfigSourceId + i), "No data");
            EXPECT_EQ(label(d, kNrvsConfigCountId + i), "   0");
        }
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(label(d, kNrvsOrientSourceId + j), "No data");
            EXPECT_EQ(label(d, kNrvsOrientCountId + j), "   0");
        }
        EXPECT_EQ(d.Text(kNrvsActiveTypeId), "26");
        EXPECT_EQ(d.Text(kNrvsFixedFactorId), "2.5");
        EXPECT_EQ(d.Text(kNrvsAvgScaleId), "2.5"); // not the record's 9
        EXPECT_FALSE(d.Checked(kNrvsFirstLsqId + 2));
        EXPECT_TRUE(d.Checked(kNrvsFirstLsqId + 3));
        d.Screenshot("cnrvs");
        d.SetText(kNrvsFixedFactorId, "4");
        d.SetText(kNrvsActiveTypeId, "8");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(std::memcmp(&kept, &nrvsParams, sizeof kept), 0);
    EXPECT_EQ(nrvsOrientations[0][0].scale, 9.0);
    EXPECT_EQ(nrvsOrientations[1][0].scale, 2.5);
    EXPECT_EQ(nrvsOrientations[2][0].scale, 2.5);
    EXPECT_EQ(AppState.dataModified, 0);
}

// Typing into either twin field copies the text to the other as soon as it parses as a number, so
// "2." is copied as typed. Text that does not parse, "-" or empty, leaves the twin showing the
// stored 1. OK stores the value in averageScale and in configuration 0's first record.
TEST_F(NrvsDialogTest, TheTwinFieldsCopyAReadableNumberAsTyped)
{
    nrvsParams.averageScale = 1.0;
    const struct {
        int typedInto, twin;
        const char* text;
        const char* twinShows;
    } cases[] = {
        {kNrvsFixedFactorId, kNrvsAvgScaleId, "2.5", "2.5"},
        {kNrvsAvgScaleId, kNrvsFixedFactorId, "2.5", "2.5"},
        {kNrvsFixedFactorId, kNrvsAvgScaleId, "2.", "2."},
        {kNrvsAvgScaleId, kNrvsFixedFactorId, "-", "1"}, // not yet a number
        {kNrvsFixedFactorId, kNrvsAvgScaleId, "", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(run([&](DialogDriver& d) {
            d.SetText(c.typedInto, c.text);
            EXPECT_EQ(d.Text(c.typedInto), c.text);
            EXPECT_EQ(d.Text(c.twin), c.twinShows);
            EXPECT_TRUE(d.Press(kCancelId));
        }));
    }
    EXPECT_TRUE(run([&](DialogDriver& d) {
        d.SetText(kNrvsAvgScaleId, "2.5");
        EXPECT_TRUE(d.Press(kOkId)) << rec.Texts();
    }));
    EXPECT_EQ(nrvsParams.averageScale, 2.5);
    EXPECT_EQ(nrvsOrientations[0][0].scale, 2.5);
}

// OK writes the angle, scale and lsq fields into configuration 0's records 1 to 3 only; record 0
// keeps its theta 12 and phi 34. The other configurations keep their values, but their squares are
// recomputed from their own angles: theta 30 gives sin2Theta 0.25 in place of the planted 9, and
// phi 0 gives cos2Phi 1.
TEST_F(NrvsDialogTest, OkStoresConfigurationZeroAndPreparesTheCurrentOne)
{
    ModelDataBlock& m = ModelData;
    m.currentIsoConfig = 1;
    nrvsOrientations[0][0].theta = 12.0;
    nrvsOrientations[0][0].phi = 34.0;
    nrvsOrientations[1][1].theta = 30.0; // x of configuration 2, away from the x axis
    nrvsOrientations[1][1].phi = 0.0;
    nrvsOrientations[1][1].sin2Theta = 9.0;
    nrvsOrientations[1][2].lsq = 1;
    nrvsOrientations[1][2].theta = 7.0;
    nrvsParams.nonStandardOrientation = 0;
    EXPECT_TRUE(run([](DialogDriver& d) {
        d.SetText(kNrvsActiveTypeId, "57");
        d.Select(kNrvsNormalizationId, 1);
        d.Select(kNrvsLineShapeId, 2);
        d.SetText(kNrvsWidthId, "3.5");
        d.SetText(kNrvsVoigtId, "0.25");
        d.SetCheck(kNrvsDashesId, true);
        d.SetText(kNrvsDashLengthId, "0.2");
        d.SetText(kNrvsDashRatioId, "0.6");
        d.SetCheck(kNrvsBarsOnlyId, true);
        // A negative bar scale is accepted and stored.
        d.SetText(kNrvsBarScaleId, "-2");
        d.Select(kNrvsShowOrientationId, 4);
        d.Select(kNrvsUnitsId, 1);
        d.SetText(kNrvsColumnId, "5");
        d.SetText(kNrvsFixedFactorId, "0.75");
        d.SetText(kNrvsFirstAngleId, "80");      // x theta
        d.SetText(kNrvsFirstAngleId + 1, "-10"); // x phi
        d.SetText(kNrvsFirstAngleId + 2, "1.5"); // x scale
        d.SetCheck(kNrvsFirstLsqId + 2, true);   // y
        d.SetCheck(kNrvsFirstLsqId + 3, false);  // z
        EXPECT_TRUE(d.Press(kOkId));
    }));
    const NrvsParams& p = nrvsParams;
    EXPECT_EQ(p.activeType, 57);
    EXPECT_EQ(p.normalization, 1);
    EXPECT_EQ(p.lineShape, 2);
    EXPECT_EQ(p.lineWidth, 3.5);
    EXPECT_EQ(p.voigtFraction, 0.25);
    EXPECT_EQ(m.nrvsUseDashes, 1);
    EXPECT_EQ(AppState.dashLength, 0.2);
    EXPECT_EQ(AppState.dashRatio, 0.6);
    EXPECT_EQ(m.nrvsBarsOnly, 1);
    EXPECT_EQ(m.nrvsBarScale, -2.0);
    EXPECT_EQ(m.specChoices[8], 4);
    EXPECT_EQ(m.obsUnits, 1);
    EXPECT_EQ(m.obsColumn, 5);
    EXPECT_EQ(p.averageScale, 0.75);
    EXPECT_EQ(nrvsOrientations[0][0].scale, 0.75);
    EXPECT_EQ(nrvsOrientations[0][0].theta, 12.0);
    EXPECT_EQ(nrvsOrientations[0][0].phi, 34.0);
    EXPECT_EQ(nrvsOrientations[0][1].theta, 80.0);
    EXPECT_EQ(nrvsOrientations[0][1].phi, -10.0);
    EXPECT_EQ(nrvsOrientations[0][1].scale, 1.5);
    EXPECT_EQ(nrvsOrientations[0][2].lsq, 1);
    EXPECT_EQ(nrvsOrientations[0][3].lsq, 0);
    // Configuration 2's records keep their values; their squares follow their own angles.
    EXPECT_EQ(nrvsOrientations[1][2].lsq, 1);
    EXPECT_EQ(nrvsOrientations[1][2].theta, 7.0);
    EXPECT_NEAR(nrvsOrientations[1][1].sin2Theta, 0.25, 1e-9); // sin^2 30; the program's pi
    EXPECT_NEAR(nrvsOrientations[1][1].cos2Phi, 1.0, 1e-9);
    EXPECT_EQ(p.nonStandardOrientation, 1);
    EXPECT_EQ(m.currentIsoConfig, 1);
    EXPECT_EQ(AppState.dataModified, 1);
}

// Each bad value makes OK fail with exactly one message and leaves the dialog open. The good value
// then clears the field for the next case: Voigt fraction 0 to 1, width above 0, dash length above
// 0, dash ratio 0.5 accepted and 1.5 refused, column 2 to 6. The final Cancel means none of the
// good values are stored.
TEST_F(NrvsDialogTest, LimitsInForceRefuseAndKeepTheDialogOpen)
{
    const NrvsParams kept = nrvsParams;
    const struct {
        int id;
        const char* bad;
        const char* good;
    } cases[] = {
        {kNrvsVoigtId, "1.01", "1"},     {kNrvsVoigtId, "-0.5", "0"},
        {kNrvsWidthId, "0", "2"},        {kNrvsWidthId, "-3", "0.01"},
        {kNrvsDashLengthId, "0", "0.1"}, {kNrvsDashRatioId, "1.5", "0.5"},
        {kNrvsColumnId, "7", "6"},       {kNrvsColumnId, "1", "2"},
    };
    EXPECT_FALSE(run([&](DialogDriver& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.bad);
            rec.log.clear();
            d.SetText(c.id, c.bad);
            EXPECT_FALSE(d.Press(kOkId));
            EXPECT_EQ(rec.log.size(), 1u) << rec.Texts();
            d.SetText(c.id, c.good);
        }
        // Negative angles, scales and bar scales pass.
        d.SetText(kNrvsFirstAngleId + 3, "-45");
        d.SetText(kNrvsBarScaleId, "-1");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    EXPECT_EQ(std::memcmp(&kept, &nrvsParams, sizeof kept), 0);
}
