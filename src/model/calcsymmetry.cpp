// Pairing of the proper and improper symmetry elements of a centric group.
#include "model/calcsymmetry.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Rotation parts of operators are integer matrices; equal within this tolerance.
constexpr double kRotationTolerance = 1e-6;

// Proper rotations have a positive determinant and improper ones, which include the inverted
// partners, a negative one; for integer rotation matrices the value is ±1.
double determinant(const double r[3][3])
{
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
           r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

// True when b equals -a entry by entry within kRotationTolerance, that is, when b is a combined
// with the inversion.
bool isnegative(const double a[3][3], const double b[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(a[i][j] + b[i][j]) > kRotationTolerance)
                return false;
    return true;
}

bool refuse()
{
    errormessage("The symmetry operators of this centric group cannot be paired as rotations "
                 "and their inverted partners - check the symmetry operators");
    return false;
}

} // namespace

bool paircentricoperators()
{
    ModelDataBlock& m = ModelData;
    const int n = m.symElementCount;
    // An acentric group, symOption 3 or an empty list has nothing to pair, so the call succeeds
    // and leaves the list unchanged.
    if (m.acentric != 0 || m.symOption == 3 || n == 0)
        return true;
    if (m.symMatCount * 2 == n) // partners appended behind the proper list
        return true;
    if (n % 2 != 0)
        return refuse();
    std::vector<int> proper, improper;
    for (int s = 0; s < n; ++s)
        (determinant(m.symRot[s]) > 0 ? proper : improper).push_back(s);
    if (proper.size() != improper.size())
        return refuse();
    std::vector<int> order(proper);
    std::vector<bool> used(n, false);
    // Each proper element takes the first improper element that is still unused and is its
    // negative, so duplicates pair one to one. Example: E, -E, C2, -C2 at 0..3 give the order 0,
    // 2, 1, 3.
    for (int p : proper) {
        int partner = -1;
        for (int q : improper)
            if (!used[q] && isnegative(m.symRot[p], m.symRot[q])) {
                partner = q;
                break;
            }
        if (partner < 0)
            return refuse();
        used[partner] = true;
        order.push_back(partner);
    }
    double rot[kSymOpSlots][3][3];
    double trans[3][kSymOpSlots];
    // Copies are taken first because the loop below writes into the same arrays it reads.
    // Translations are stored component first, so each element's three values are copied one at a
    // time.
    std::memcpy(rot, m.symRot, sizeof rot);
    std::memcpy(trans, m.symTrans, sizeof trans);
    for (int s = 0; s < n; ++s) {
        std::memcpy(m.symRot[s], rot[order[s]], sizeof rot[0]);
        for (int c = 0; c < 3; ++c)
            m.symTrans[c][s] = trans[c][order[s]];
    }
    m.symMatCount = n / 2;
    return true;
}
