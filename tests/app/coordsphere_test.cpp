// Cell metric, the coordination-sphere list and the hexagonal-frame test.
#include "app/coordsphere.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Restores the data-set fields these tests set.
class KeepCellAndSymmetry {
public:
    // Copies the whole coordination-sphere block and the cell, lattice flags, symmetry option and
    // point group on construction, and writes them back on destruction. A test or table case that
    // stops early therefore still leaves these globals as it found them.
    KeepCellAndSymmetry() : sphere_(coordSphere)
    {
        std::copy(ModelData.cell, ModelData.cell + 6, cell_);
        std::copy(ModelData.useLattice, ModelData.useLattice + 3, lattice_);
        symOption_ = ModelData.symOption;
        pointGroup_ = ModelData.pointGroupNumber;
    }
    ~KeepCellAndSymmetry()
    {
        coordSphere = sphere_;
        std::copy(cell_, cell_ + 6, ModelData.cell);
        std::copy(lattice_, lattice_ + 3, ModelData.useLattice);
        ModelData.symOption = symOption_;
        ModelData.pointGroupNumber = pointGroup_;
    }

private:
    CoordSphereArea sphere_;
    double cell_[6];
    int32_t lattice_[3];
    int32_t symOption_, pointGroup_;
};

// Degrees to radians for the cell angles set below.
constexpr double kDeg = 3.14159265358979323846 / 180;

} // namespace

TEST(CellMetric, DotProductsOfTheCellAxes)
{
    KeepCellAndSymmetry keep;
    const double a = 3, b = 4.5, c = 5.25;
    // Oblique angles, none of them 90 degrees, so every off-diagonal element of the metric is
    // non-zero and really checked.
    const double alpha = 80 * kDeg, beta = 95 * kDeg, gamma = 110 * kDeg;
    const double cell[6] = {a, b, c, alpha, beta, gamma};
    std::copy(cell, cell + 6, ModelData.cell);
    cellmetric();
    // Independent: the axes as Cartesian vectors (a along x, b in the xy plane).
    double cx = c * std::cos(beta);
    // cy follows from b·c = b c cos(alpha) with b in the xy plane. The z component then gives c
    // its full length.
    double cy = c * (std::cos(alpha) - std::cos(beta) * std::cos(gamma)) / std::sin(gamma);
    double axes[3][3] = {{a, 0, 0},
                         {b * std::cos(gamma), b * std::sin(gamma), 0},
                         {cx, cy, std::sqrt(c * c - cx * cx - cy * cy)}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double dot = axes[i][0] * axes[j][0] + axes[i][1] * axes[j][1] +
                         axes[i][2] * axes[j][2];
            EXPECT_NEAR(coordSphere.metric[i][j], dot, 1e-12) << i << ", " << j;
        }
    // Its solution against the identity is the reciprocal metric: G G* = I.
    identity3(coordSphere.unitMatrix);
    // The identity is the right-hand side with three columns, so the solution is the inverse of
    // the metric.
    solve3x3(coordSphere.metric, coordSphere.reciprocal, coordSphere.unitMatrix, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double p = 0;
            for (int k = 0; k < 3; ++k)
                p += coordSphere.metric[i][k] * coordSphere.reciprocal[k][j];
            EXPECT_NEAR(p, i == j ? 1 : 0, 1e-12);
        }
}

TEST(AddSphereAtom, DuplicatesWithinTwoTenThousandthsAndAFullList)
{
    KeepCellAndSymmetry keep;
    ScopedRecorder rec;
    coordSphere.count = 0;
    coordSphere.capacity = kSphereSlots;
    const double p0[3] = {1, 2, 3};
    EXPECT_EQ(addsphereatom(1.5, p0, 7), 1);
    // Off by 1e-4 in each coordinate, so it is taken as the atom already listed: the call still
    // returns 1 but adds nothing.
    const double near[3] = {1.0001, 1.9999, 3.0001};
    EXPECT_EQ(addsphereatom(1.6, near, 8), 1);
    EXPECT_EQ(coordSphere.count, 1);
    // Off by 3e-4 in x alone, so it becomes a new entry with its own distance, position and atom
    // number.
    const double apart[3] = {1.0003, 2, 3};
    EXPECT_EQ(addsphereatom(1.7, apart, 9), 1);
    ASSERT_EQ(coordSphere.count, 2);
    EXPECT_EQ(coordSphere.atomNumber[1], 9);
    EXPECT_EQ(coordSphere.distance[1], 1.7);
    EXPECT_EQ(coordSphere.position[1][0], 1.0003);

    for (int k = 2; k < kSphereSlots; ++k) {
        // Points at 10 + k along x, far from each other and from the first two, fill the remaining
        // slots.
        const double p[3] = {10.0 + k, 0, 0};
        EXPECT_EQ(addsphereatom(2, p, k), 1);
    }
    EXPECT_EQ(coordSphere.count, kSphereSlots);
    EXPECT_TRUE(rec.log.empty());
    const double extra[3] = {-5, -5, -5};
    // One more distinct atom on a full list returns 0, gives a single error message and leaves the
    // count alone.
    EXPECT_EQ(addsphereatom(3, extra, 99), 0);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Too many atoms in coordination sphere");
    EXPECT_EQ(rec.log[0].caption, "Error");
    EXPECT_EQ(coordSphere.count, kSphereSlots);
    EXPECT_EQ(addsphereatom(1.5, p0, 7), 1); // a duplicate is still accepted when full
    EXPECT_EQ(rec.log.size(), 1u);

    coordSphere.count = 0;
    coordSphere.capacity = 1000; // the arrays still hold only kSphereSlots entries
    for (int k = 0; k < kSphereSlots; ++k) {
        const double p[3] = {0, 0, 1.0 * k};
        addsphereatom(1, p, k);
    }
    const double beyond[3] = {0, 0, -1};
    // Still refused once kSphereSlots entries exist, so a larger capacity does not let the list
    // grow past its arrays.
    EXPECT_EQ(addsphereatom(1, beyond, 0), 0);
}

TEST(UseHexAxes, TrigonalGroupsOnRightAngledAxes)
{
    // Only the first two rows return 1: option 1 or 2, a trigonal or hexagonal point group, gamma
    // of exactly 90 degrees and no translations along a or b. A crystal, or a layer translating
    // along b, in such a group gives the message instead. Gamma 120, an orthorhombic group, option
    // 3 or gamma 90.01 return 0 silently.
    const struct {
        const char* name;
        int symOption, pointGroup;
        double gammaDeg;
        int lattice[3]; // non-zero: no translations along that axis
        int result;
        bool message;
    } cases[] = {
        {"molecule D6", 2, 11, 90, {1, 1, 1}, 1, false},
        {"chain along c, C3", 1, 5, 90, {1, 1, 0}, 1, false},
        {"crystal, D6", 1, 11, 90, {0, 0, 0}, 0, true},
        {"layer with translation along b", 1, 27, 90, {1, 0, 1}, 0, true},
        {"hexagonal axes", 1, 11, 120, {0, 0, 0}, 0, false},
        {"orthorhombic group", 2, 8, 90, {1, 1, 1}, 0, false},
        {"Cartesian symmetry file", 3, 11, 90, {1, 1, 1}, 0, false},
        {"gamma just off a right angle", 2, 11, 90.01, {1, 1, 1}, 0, false},
    };
    // appdefaults supplies AppState.degToRad, used for gamma below; ScopedAppState puts the
    // application state back afterwards.
    ScopedAppState keepApp;
    appdefaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeepCellAndSymmetry keep;
        ScopedRecorder rec;
        ModelData.symOption = c.symOption;
        ModelData.pointGroupNumber = c.pointGroup;
        ModelData.cell[5] = c.gammaDeg * AppState.degToRad;
        for (int k = 0; k < 3; ++k)
            ModelData.useLattice[k] = c.lattice[k];
        EXPECT_EQ(usehexaxes(), c.result);
        EXPECT_EQ(rec.log.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_TRUE(rec.Saw("cannot have trig/hex symmetry")) << rec.Texts();
        }
    }
}
