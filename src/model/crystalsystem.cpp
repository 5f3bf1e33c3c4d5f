// Crystal system from the cell: equal angles first (rhombohedral, cubic, tetragonal,
// orthorhombic or a molecule's Cartesian axes), then hexagonal, then the three monoclinic
// settings; anything else is triclinic.
#include "model/crystalsystem.h"

#include "base/modeldata.h"

#include <cmath>

namespace {

// In the unit the cell angles are held in; an angle within this of a reference angle
// counts as equal to it.
constexpr double kAngleTolerance = 0.0001;
constexpr double kRightAngle = 90.0;      // degrees
constexpr double kHexagonalAngle = 120.0; // degrees
// Cell angles all below this are radians (no real cell has an angle below 7 degrees).
constexpr double kRadianLimit = 7.0;

enum CrystalSystem {
    kTriclinic = 1,
    kMonoclinic = 2,
    kOrthorhombic = 3,
    kRhombohedral = 4,
    kTetragonal = 5,
    kHexagonal = 6,
    kCubic = 7,
    kCartesianAxes = 8,
};

enum UniqueAxis { kUniqueB = 0, kUniqueA = 1, kUniqueC = 2 };

bool near(double angle, double reference)
{
    return std::fabs(angle - reference) < kAngleTolerance;
}

} // namespace

void setcrystalsystem()
{
    ModelDataBlock& m = ModelData;
    const double a = m.cell[0], b = m.cell[1], c = m.cell[2];
    const double alpha = m.cell[3], beta = m.cell[4], gamma = m.cell[5];
    double right = kRightAngle, hexagonal = kHexagonalAngle;
    if (alpha < kRadianLimit && beta < kRadianLimit && gamma < kRadianLimit) {
        right *= m.degToRad;
        hexagonal *= m.degToRad;
    }
    m.crystalSystem = kTriclinic;
    m.rhombohedralAxes = 0;
    if (alpha == beta && beta == gamma) {
        if (!near(alpha, right)) {
            m.crystalSystem = kRhombohedral;
            m.rhombohedralAxes = 1;
        } else if (a == b && b == c) {
            m.crystalSystem = a == 1.0 ? kCartesianAxes : kCubic;
        } else {
            m.crystalSystem = a == b ? kTetragonal : kOrthorhombic;
        }
        return;
    }
    if (near(alpha, right) && near(beta, right) && near(gamma, hexagonal) && a == b) {
        m.crystalSystem = kHexagonal;
        return;
    }
    if (near(alpha, right) && near(gamma, right)) {
        m.crystalSystem = kMonoclinic;
        m.uniqueAxis = kUniqueB;
    } else if (near(beta, right) && near(gamma, right)) {
        m.crystalSystem = kMonoclinic;
        m.uniqueAxis = kUniqueA;
    } else if (near(alpha, right) && near(beta, right)) {
        m.crystalSystem = kMonoclinic;
        m.uniqueAxis = kUniqueC;
    }
}
