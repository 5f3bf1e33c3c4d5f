// Coordination work area: cell metric, sphere collection and the hexagonal-frame test.
#include "app/coordsphere.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <cmath>

CoordSphereArea coordSphere{};

namespace {

// Two sphere positions closer than this in every coordinate are the same atom.
constexpr double kSamePosition = 0.0002;

// gamma within this of a right angle (radians) counts as right-angled axes.
constexpr double kRightAngleTolerance = 0.0001;

// The trigonal and hexagonal point groups in the program's numbering (C3, C6, D3, D6, C3v,
// C6v, C3h, C6h, D3h, D6h, D3d, S6).
constexpr int kHexagonalGroups[] = {5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27};

} // namespace

void cellmetric()
{
    const double* cell = ModelData.cell;
    double ab = cell[0] * cell[1] * std::cos(cell[5]);
    double ac = cell[0] * cell[2] * std::cos(cell[4]);
    double bc = cell[1] * cell[2] * std::cos(cell[3]);
    double (&g)[3][3] = coordSphere.metric;
    g[0][0] = cell[0] * cell[0];
    g[1][1] = cell[1] * cell[1];
    g[2][2] = cell[2] * cell[2];
    g[0][1] = g[1][0] = ab;
    g[0][2] = g[2][0] = ac;
    g[1][2] = g[2][1] = bc;
}

int addsphereatom(double distance, const double position[3], int atomNumber)
{
    int count = coordSphere.count < 0 ? 0 : coordSphere.count;
    if (count > kSphereSlots)
        count = kSphereSlots;
    for (int i = 0; i < count; ++i) {
        const double* p = coordSphere.position[i];
        if (std::fabs(p[0] - position[0]) < kSamePosition &&
            std::fabs(p[1] - position[1]) < kSamePosition &&
            std::fabs(p[2] - position[2]) < kSamePosition)
            return 1;
    }
    // The arrays hold kSphereSlots entries whatever capacity a caller sets.
    if (count + 1 > coordSphere.capacity || count + 1 > kSphereSlots) {
        showmessage("Too many atoms in coordination sphere", kCaptionError, MsgButtons::Ok);
        return 0;
    }
    coordSphere.count = count + 1;
    for (int k = 0; k < 3; ++k)
        coordSphere.position[count][k] = position[k];
    coordSphere.distance[count] = distance;
    coordSphere.atomNumber[count] = atomNumber;
    return 1;
}

int usehexaxes()
{
    if (ModelData.symOption == 3)
        return 0;
    if (std::fabs(ModelData.cell[5] - AppState.halfPi) >= kRightAngleTolerance)
        return 0;
    bool hexagonal = false;
    for (int g : kHexagonalGroups)
        hexagonal = hexagonal || ModelData.pointGroupNumber == g;
    if (!hexagonal)
        return 0;
    // A lattice flag of 0 means translations along that axis are used (a molecule has 1, 1, 1).
    if (!ModelData.useLattice[0] || !ModelData.useLattice[1]) {
        showmessage("Error: cannot have trig/hex symmetry with x and/or y translation and "
                    "non-hexagonal axes",
                    kCaptionError, MsgButtons::Ok);
        return 0;
    }
    return 1;
}
