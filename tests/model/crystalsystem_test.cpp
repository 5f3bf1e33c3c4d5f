// Crystal system from the cell: every branch, radians and degrees, exact and toleranced
// comparisons.
#include "base/modeldata.h"
#include "model/crystalsystem.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

namespace {

// SetUp stores this same factor in ModelData.degToRad, so the angles converted here match the
// factor setcrystalsystem is given.
constexpr double kDegToRad = 3.1415926536 / 180.0; // the data set's degree factor

struct SystemCase {
    const char* name;
    double cell[6]; // a, b, c in Angstrom; angles in degrees
    int expectedSystem;
    int expectedRhombohedral;
    // -1 means the test's sentinel 7 must survive; the listed axes appear only in rows whose
    // expected system is 2.
    int expectedUniqueAxis; // -1: must stay as it was
};

const SystemCase kCases[] = {
    {"unit lengths, right angles: a molecule", {1, 1, 1, 90, 90, 90}, 8, 0, -1},
    {"cubic", {5, 5, 5, 90, 90, 90}, 7, 0, -1},
    {"tetragonal", {4, 4, 6, 90, 90, 90}, 5, 0, -1},
    {"tetragonal with unique a is orthorhombic", {4, 6, 6, 90, 90, 90}, 3, 0, -1},
    {"orthorhombic", {4, 5, 6, 90, 90, 90}, 3, 0, -1},
    {"rhombohedral 60 degrees", {3, 4, 5, 60, 60, 60}, 4, 1, -1},
    {"hexagonal", {3, 3, 5, 90, 90, 120}, 6, 0, -1},
    {"hexagonal angles with a != b", {3, 4, 5, 90, 90, 120}, 2, 0, 2},
    {"gamma 100 with a = b", {3, 3, 5, 90, 90, 100}, 2, 0, 2},
    {"monoclinic b", {3, 4, 5, 90, 100, 90}, 2, 0, 0},
    {"monoclinic a", {3, 4, 5, 100, 90, 90}, 2, 0, 1},
    {"triclinic", {3, 4, 5, 80, 100, 110}, 1, 0, -1},
};

class CrystalSystemTest : public ::testing::TestWithParam<SystemCase> {
protected:
    void SetUp() override { ModelData.degToRad = kDegToRad; }
    // Puts the data set back after each test, so the cell and sentinels do not leak into other
    // tests.
    ScopedDataSet keep_;
};

void setcell(const double cell[6], bool radians)
{
    for (int i = 0; i < 3; ++i)
        ModelData.cell[i] = cell[i];
    for (int i = 3; i < 6; ++i)
        ModelData.cell[i] = radians ? cell[i] * kDegToRad : cell[i];
}

} // namespace

TEST_P(CrystalSystemTest, GivesTheSystemInRadiansAndInDegrees)
{
    const SystemCase& c = GetParam();
    // Each cell is tried with angles in radians and in degrees, and one result is expected for
    // both.
    for (bool radians : {true, false}) {
        SCOPED_TRACE(radians ? "radians" : "degrees");
        setcell(c.cell, radians);
        // Sentinels: rhombohedralAxes is expected to be 0 or 1 in every row, so it must always be
        // written, while uniqueAxis must stay 7 unless the case names an axis.
        ModelData.uniqueAxis = 7;
        ModelData.rhombohedralAxes = 5;
        setcrystalsystem();
        EXPECT_EQ(ModelData.crystalSystem, c.expectedSystem);
        EXPECT_EQ(ModelData.rhombohedralAxes, c.expectedRhombohedral);
        EXPECT_EQ(ModelData.uniqueAxis, c.expectedUniqueAxis < 0 ? 7 : c.expectedUniqueAxis);
    }
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_';
// for example "a != b" gives "a____b".
INSTANTIATE_TEST_SUITE_P(Cells, CrystalSystemTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SystemCase>& row) {
                             std::string n = row.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(CrystalSystemTest, RightAnglesDifferingInTheLastBitsAreMonoclinicB)
{
    // Not caught by the exact equality of the first test but by the tolerance of the later.
    ModelData.cell[0] = 4;
    ModelData.cell[1] = 5;
    ModelData.cell[2] = 6;
    ModelData.cell[3] = 90 * kDegToRad;
    // Both beta and gamma are off by 1e-9, and the expected outcome is that of the monoclinic b
    // row, unique axis 0.
    ModelData.cell[4] = 90 * kDegToRad + 1e-9;
    ModelData.cell[5] = 90 * kDegToRad - 1e-9;
    setcrystalsystem();
    EXPECT_EQ(ModelData.crystalSystem, 2);
    EXPECT_EQ(ModelData.uniqueAxis, 0);
}
