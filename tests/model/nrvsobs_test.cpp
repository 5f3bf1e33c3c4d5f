// NRVS orientation set-up and observed areas, against hand-derived values.
#include "base/modeldata.h"
#include "model/nrvsobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Pi to ten decimals, the factor ModelData.degToRad holds in the running program; SetUp installs
// it so the squared sines and cosines below come from that factor.
constexpr double kNrvsDegToRad = 3.1415926536 / 180.0;

class NrvsObsTest : public ::testing::Test {
protected:
    // A heap copy of the whole global block made when the fixture is built; TearDown assigns it
    // back, so the counts, pointers and configuration numbers a test sets don't carry into later
    // tests.
    std::unique_ptr<ModelDataBlock> saved = std::make_unique<ModelDataBlock>(ModelData);
    NrvsParams savedParams = nrvsParams;
    // A plain array can't be copied in an initializer, so SetUp fills it with memcpy and TearDown
    // copies it back the same way.
    NrvsOrientation savedOrient[kIsoConfigs][kSpecComponents];
    // Unequal steps of 10, 10 and 20, so the area test shows that each interval is weighted by its
    // own width.
    double x[4] = {0.0, 10.0, 20.0, 40.0};
    // Only the first row is used; attach points the first Y component at it.
    double y[4][4] = {{5.0, 1.0, 3.0, 2.0}, {}, {}, {}};

    void SetUp() override
    {
        std::memcpy(savedOrient, nrvsOrientations, sizeof savedOrient);
        ModelData.degToRad = kNrvsDegToRad;
    }
    void TearDown() override
    {
        ModelData = *saved;
        nrvsParams = savedParams;
        std::memcpy(nrvsOrientations, savedOrient, sizeof savedOrient);
    }
    // Points the NRVS average of configuration c at the local arrays (not owned).
    void attach(int c, int n)
    {
        ModelData.obsSpecX[c][2] = x;
        ModelData.obsSpecY[c][2][0] = y[0];
        ModelData.obsSpecXCount[c][2] = n;
        ModelData.obsSpecYCount[c][2][0] = n;
        ModelData.obsSpecXCapacity[c][2] = 4;
        ModelData.obsSpecYCapacity[c][2][0] = 4;
    }
};

} // namespace

TEST_F(NrvsObsTest, StandardAxesGiveUnitSquares)
{
    ModelData.currentIsoConfig = 1;
    const double dirs[3][2] = {{90, 0}, {90, 90}, {0, 90}};
    // Record 0 is the average, so the loop fills records 1 to 3 with the theta and phi of the x, y
    // and z axes: (90, 0), (90, 90) and (0, 90).
    for (int j = 1; j < 4; ++j) {
        nrvsOrientations[1][j].theta = dirs[j - 1][0];
        nrvsOrientations[1][j].phi = dirs[j - 1][1];
    }
    // Set beforehand so the 0 expected afterwards shows the call clears the flag for axis-aligned
    // directions, rather than just leaving it alone.
    nrvsParams.nonStandardOrientation = 1;
    prepnrvsorientations();
    EXPECT_EQ(nrvsParams.nonStandardOrientation, 0);
    EXPECT_NEAR(nrvsOrientations[1][1].sin2Theta, 1.0, 1e-12);
    EXPECT_NEAR(nrvsOrientations[1][1].cos2Phi, 1.0, 1e-12);
    EXPECT_NEAR(nrvsOrientations[1][2].sin2Phi, 1.0, 1e-12);
    EXPECT_NEAR(nrvsOrientations[1][3].cos2Theta, 1.0, 1e-12);
    EXPECT_NEAR(nrvsOrientations[1][3].sin2Theta, 0.0, 1e-12);

    // 0.003 degrees off is non-standard, 0.001 is not.
    nrvsOrientations[1][2].phi = 90.001;
    prepnrvsorientations();
    EXPECT_EQ(nrvsParams.nonStandardOrientation, 0);
    nrvsOrientations[1][2].phi = 90.003;
    prepnrvsorientations();
    EXPECT_EQ(nrvsParams.nonStandardOrientation, 1);
}

TEST_F(NrvsObsTest, ThirtyDegreesGivesQuarterAndThreeQuarters)
{
    ModelData.currentIsoConfig = 0;
    // For theta 30, sin squared is 0.25 and cos squared is 0.75; for phi 60 the two swap, giving
    // 0.75 and 0.25.
    nrvsOrientations[0][1].theta = 30.0;
    nrvsOrientations[0][1].phi = 60.0;
    nrvsOrientations[0][0].sin2Theta = 42.0; // the average record is not touched
    prepnrvsorientations();
    EXPECT_NEAR(nrvsOrientations[0][1].sin2Theta, 0.25, 1e-9);
    EXPECT_NEAR(nrvsOrientations[0][1].cos2Theta, 0.75, 1e-9);
    EXPECT_NEAR(nrvsOrientations[0][1].sin2Phi, 0.75, 1e-9);
    EXPECT_NEAR(nrvsOrientations[0][1].cos2Phi, 0.25, 1e-9);
    EXPECT_EQ(nrvsOrientations[0][0].sin2Theta, 42.0);
    EXPECT_EQ(nrvsParams.nonStandardOrientation, 1);
}

TEST_F(NrvsObsTest, AreaIsTheTrapezoidSumAndPeakSkipsTheFirstPoint)
{
    ModelData.isoConfigCount = 1;
    attach(0, 4);
    nrvsobsarea();
    // (10 * (5 + 1) + 10 * (1 + 3) + 20 * (3 + 2)) / 2 = (60 + 40 + 100) / 2
    EXPECT_DOUBLE_EQ(nrvsParams.obsArea[0][0], 100.0);
    // The peak is the largest Y after the first point: of 1, 3 and 2 it is 3.
    EXPECT_DOUBLE_EQ(ModelData.obsSpecArea[0][2][0], 3.0); // 5.0 is the first point
    EXPECT_EQ(nrvsParams.obsArea[0][1], 0.0);              // no x component
    // The fixture's arrays die with it, so the pointers to them are cleared first.
    ModelData.obsSpecX[0][2] = nullptr;
    ModelData.obsSpecY[0][2][0] = nullptr;
}

TEST_F(NrvsObsTest, CountsBeyondTheArraysAreNotFollowed)
{
    ModelData.isoConfigCount = 1;
    attach(0, 4);
    ModelData.obsSpecYCount[0][2][0] = 1000; // more than the four points held
    double area = -1, peak = -1;
    nrvsspectrumarea(0, 0, &area, &peak);
    // Reading stops at the four points held, so the area is still 100.
    EXPECT_DOUBLE_EQ(area, 100.0);
    // With an X capacity of 2 only the first interval counts: 10 * (5 + 1) / 2 = 30.
    ModelData.obsSpecXCapacity[0][2] = 2;
    nrvsspectrumarea(0, 0, &area, &peak);
    EXPECT_DOUBLE_EQ(area, 30.0);
    // A configuration other than the attached one gives zero, not configuration 0's area.
    nrvsspectrumarea(5, 0, &area, &peak);
    EXPECT_EQ(area, 0.0);
    ModelData.obsSpecX[0][2] = nullptr;
    ModelData.obsSpecY[0][2][0] = nullptr;
}
