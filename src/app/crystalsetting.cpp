// Proposed pre-calculation rotations (monoclinic second setting and unique axis a, the
// space groups whose symmetry elements sit at 45 or 30 degrees to the cell axes, and
// rhombohedral cells), the lattice code of a centring letter, and the carrying-over of
// symmetry matrices to the Cartesian frame of hexagonal axes.
#include "app/crystalsetting.h"

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstring>

namespace {

// Radians: a cell angle within this of a right angle is taken as right.
constexpr double kCellAngleTolerance = 0.0001;
// Degrees: a z rotation within this of the proposed one is taken as set.
constexpr double kZRotationTolerance = 0.001;
// Degrees: the x rotation of the monoclinic second setting counts as set within this.
constexpr double kXRotationTolerance = 0.0001;

// 1/sqrt(3) to seven places, as the rhombohedral rotation has always been computed with.
constexpr double kInverseRoot3 = 0.5773503;
// cos 30 degrees to seven places, kept as written (not the full-precision value).
constexpr double kCos30 = 0.8660254;
// Elements of a carried-over matrix below this magnitude are exactly 0.
constexpr double kHexResidue = 1e-5;

// Point-group numbers of the monoclinic classes (Cs, C2, C2h).
bool monoclinicclass(int32_t n)
{
    return n == 3 || n == 4 || n == 16;
}

// Space groups 115-120: the tetragonal groups whose symmetry elements lie at 45 degrees.
bool fortyfivegroup(int32_t n)
{
    return n >= 115 && n <= 120;
}

// Trigonal and hexagonal space groups whose two-fold axes and mirrors lie at 30 degrees.
bool thirtygroup(int32_t n)
{
    static const int32_t kGroups[] = {150, 152, 154, 155, 156, 158, 160,
                                      161, 164, 165, 166, 167, 189, 190};
    for (int32_t g : kGroups)
        if (g == n)
            return true;
    return false;
}

bool rightangle(double angle)
{
    return std::fabs(angle - AppState.halfPi) <= kCellAngleTolerance;
}

// Asks the question (no caption, OK and Cancel); OK sets the three rotations.
void offer(const char* question, double x, double y, double z)
{
    if (showmessage(question, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    ModelData.preRotation[0] = x;
    ModelData.preRotation[1] = y;
    ModelData.preRotation[2] = z;
}

void proposemonoclinic()
{
    const ModelDataBlock& m = ModelData;
    const double alpha = m.cell[3], beta = m.cell[4], gamma = m.cell[5];
    const double* rot = m.preRotation;
    if (!rightangle(beta) && rightangle(alpha) && rightangle(gamma)) {
        bool set = std::fabs(rot[0] + 90.0) <= kXRotationTolerance && rot[1] == 0.0 &&
                   rot[2] == 0.0;
        if (!set)
            offer("Monoclinic crystals in the second setting should be rotated -90 degrees on "
                  "x to bring the unique axis parallel to z - do you want to set this "
                  "rotation?",
                  -90.0, 0.0, 0.0);
    }
    if (!rightangle(alpha) && rightangle(beta) && rightangle(gamma)) {
        bool set = rot[0] == 0.0 && rot[1] == -90.0 && rot[2] == 0.0;
        if (!set)
            offer("Monoclinic crystals with unique axis a should be rotated -90 degrees on y "
                  "to bring the unique axis parallel to z - do you want to set this rotation?",
                  0.0, -90.0, 0.0);
    }
}

void proposespacegroup()
{
    const ModelDataBlock& m = ModelData;
    if (fortyfivegroup(m.spaceGroupNo) &&
        std::fabs(m.preRotation[2] - 45.0) > kZRotationTolerance)
        offer("Structures in this space group should be rotated 45 degrees on z for proper "
              "symmetry analysis - do you want to set this rotation?",
              0.0, 0.0, 45.0);
    if (thirtygroup(m.spaceGroupNo) && std::fabs(m.preRotation[2] - 30.0) > kZRotationTolerance)
        offer("Structures in this space group should be rotated 30 degrees on z for proper "
              "symmetry analysis - do you want to set this rotation?",
              0.0, 0.0, 30.0);
}

// Rotations that bring the three-fold axis of a primitive rhombohedral cell parallel to z:
// half the cell angle about x, then the tilt of the axis about y. A cell angle of 120
// degrees or more has no such axis (the cell is flat or impossible) and gets no proposal.
void proposerhombohedral()
{
    const ModelDataBlock& m = ModelData;
    const double alpha = m.cell[3];
    const double sine = kInverseRoot3 * std::tan(alpha / 2.0);
    if (!(std::fabs(sine) <= 1.0) || m.degToRad == 0.0)
        return;
    const double x = -(alpha / m.degToRad) / 2.0;
    const double y = std::asin(sine) / m.degToRad;
    const double eps = AppState.epsilon;
    const double* rot = m.preRotation;
    if (std::fabs(x - rot[0]) <= eps && std::fabs(y - rot[1]) <= eps && std::fabs(rot[2]) <= eps)
        return;
    offer("Rhombohedral structures using the primitive cell must be rotated to bring the "
          "3-fold axis parallel to c - do you want to set this rotation?",
          x, y, 0.0);
}

} // namespace

void proposerotations()
{
    if (monoclinicclass(ModelData.pointGroupNumber))
        proposemonoclinic();
    if (ModelData.symOption == 1)
        proposespacegroup();
    if (ModelData.rhombohedralAxes)
        proposerhombohedral();
}

int latticecode(const char* centring)
{
    static const char kLetters[] = "PABCFIR";
    if (centring == nullptr || centring[0] == '\0')
        return 1;
    const char* at = std::strchr(kLetters, centring[0]);
    return at != nullptr ? static_cast<int>(at - kLetters) + 1 : 1;
}

void cartsymops()
{
    ModelDataBlock& m = ModelData;
    const double a = m.cell[0], b = m.cell[1], c = m.cell[2];
    const double axes[3][3] = {{kCos30 * a, -0.5 * a, 0.0}, {0.0, b, 0.0}, {0.0, 0.0, c}};
    double inverse[3][3];
    std::memcpy(inverse, axes, sizeof inverse);
    invertmatrix(&inverse[0][0], 3);
    int32_t count = m.symElementCount;
    if (count < 0)
        count = 0;
    if (count > kSymOpSlots)
        count = kSymOpSlots;
    for (int32_t k = 0; k < count; ++k) {
        double product[3][3] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int l = 0; l < 3; ++l)
                    product[i][j] += inverse[i][l] * m.symRot[k][l][j];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double v = 0.0;
                for (int l = 0; l < 3; ++l)
                    v += product[i][l] * axes[l][j];
                m.symRotHex[k][i][j] = std::fabs(v) < kHexResidue ? 0.0 : v;
            }
    }
}
