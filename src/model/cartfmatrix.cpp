// Assembly of the packed Cartesian force matrix from the located coordinates, their force
// constants and the interaction pairs, and of the derivative storage in derivative mode.
#include "model/cartfmatrix.h"

#include "base/modeldata.h"
#include "model/ubtovalence.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>

namespace {

// Derivative contributions of this size or less are left out (products of s-vector entries).
constexpr double kDerivativeFloor = 0.0001;
// Interaction numbers above this value name manual interactions, starting at 10001 for the first;
// lower numbers name automatic interactions.
constexpr int32_t kManualBase = 10000;

// totco holds the bonds first and then the angles, so a coordinate's atom count follows from its
// 1-based number: two up to bondCoordCount, three up to lastAngleCoord, and four for any later
// number.
int atomsof(int32_t k)
{
    const ModelDataBlock& m = ModelData;
    return k <= m.bondCoordCount ? 2 : k <= m.lastAngleCoord ? 3 : 4;
}

double interactionforce(int32_t number)
{
    const ModelDataBlock& m = ModelData;
    if (number > kManualBase)
        return manInteractions[number - kManualBase - 1].force;
    // A number outside both ranges gives a force of 0, and the caller skips a zero force.
    return number >= 1 && number <= m.autoInteractionCount ? autoInteractions[number - 1].force
                                                           : 0.0;
}

} // namespace

void addforceterm(int32_t i, int32_t j, double f, int32_t fcon)
{
    ModelDataBlock& m = ModelData;
    // A coordinate number outside 1..totcoCount adds nothing.
    if (i < 1 || j < 1 || i > m.totcoCount || j > m.totcoCount)
        return;
    const InternalCoord& ci = totco[i - 1];
    const InternalCoord& cj = totco[j - 1];
    const int na = atomsof(i), nb = atomsof(j);
    const bool derivative = m.derivativeMode != 0;
    const int64_t columns = m.fconTotal;
    for (int a = 0; a < na; ++a) {
        const int64_t baseA = 3 * static_cast<int64_t>(ci.atoms[a] - 1);
        for (int p = 0; p < 3; ++p) {
            const int64_t row = baseA + p + 1;
            for (int b = 0; b < nb; ++b) {
                const int64_t baseB = 3 * static_cast<int64_t>(cj.atoms[b] - 1);
                for (int q = 0; q < 3; ++q) {
                    const int64_t col = baseB + q + 1;
                    double w = 1.0;
                    // For a diagonal term only col >= row is visited, so each packed element gets
                    // f s_r s_c once. For two different coordinates, both orderings of an
                    // off-diagonal element fall into the same packed slot with weight 0.5 each,
                    // while a diagonal Cartesian element is reached once with weight 1.
                    if (i == j) {
                        if (col < row)
                            continue;
                    } else if (row != col) {
                        w = 0.5;
                    }
                    const int64_t hi = row > col ? row : col, lo = row > col ? col : row;
                    // Example: row 3 and col 2 give e = 3·2/2 + 2 = 5, which is stored at index 4.
                    const int64_t e = hi * (hi - 1) / 2 + lo;
                    if (lo < 1 || e >= m.cartFMatrixSize) {
                        errormessage("iim too large");
                        return;
                    }
                    const double product = ci.svec[a][p] * cj.svec[b][q];
                    if (!derivative) {
                        m.cartFMatrix[e - 1] += product * f * w;
                    } else if (std::fabs(product) > kDerivativeFloor && fcon >= 1 &&
                               fcon <= columns) {
                        ++m.derivativeCounts[e - 1];
                        m.derivativeMatrix[(e - 1) * columns + fcon - 1] += f * product * w;
                    }
                }
            }
        }
    }
}

void buildcartfmatrix()
{
    ModelDataBlock& m = ModelData;
    const bool derivative = m.derivativeMode != 0;
    if (!derivative) {
        const int64_t n = m.cartCoordCount;
        // Only the ordinary matrix is cleared here; in derivative mode the terms are added into
        // the storage as it was allocated.
        for (int64_t e = 0; e < n * (n + 1) / 2 && e < m.cartFMatrixSize; ++e)
            m.cartFMatrix[e] = 0.0;
    }
    if (m.ubPolyhedronCount > 0)
        ubtovalence(); // the Urey-Bradley field as valence terms, first
    // Diagonal terms come only from coordinates whose fcon lies in 1..valenceFconCount. A zero
    // force constant is skipped, and bond coordinates scale theirs by forceScale.
    for (int32_t i = 1; i <= m.totcoCount; ++i) {
        const InternalCoord& c = totco[i - 1];
        if (c.fcon > m.valenceFconCount || c.fcon < 1)
            continue;
        if (derivative) {
            addforceterm(i, i, 1.0, c.fcon);
            continue;
        }
        double f = fcons[c.fcon - 1].value;
        if (f == 0.0)
            continue;
        if (i <= m.bondCoordCount)
            f *= c.forceScale;
        addforceterm(i, i, f, c.fcon);
    }
    for (int32_t p = 0; p < m.kintCount; ++p) {
        const InteractionPair& pair = kint[p];
        int32_t column = pair.interaction;
        if (pair.interaction > kManualBase) {
            const int32_t n = pair.interaction - kManualBase;
            if (n > m.manInteractionCount || pair.coordA < 1 || pair.coordA > m.totcoCount ||
                pair.coordB < 1 || pair.coordB > m.totcoCount) {
                if (m.listingFile != nullptr)
                    std::fprintf(m.listingFile,
                                 "\n***Error - Invalid coordinate number for Manual Interaction "
                                 "no. %d\n",
                                 n);
                continue;
            }
            // Manual interaction n is placed in column autoInteractionCount + n, after the
            // automatic ones, and both kinds are then offset by fconCount.
            column = m.autoInteractionCount + n;
        }
        if (derivative) {
            addforceterm(pair.coordA, pair.coordB, 1.0, m.fconCount + column);
            continue;
        }
        // The doubling works with the 0.5 weight in addforceterm, so that each off-diagonal
        // element receives force · (s_a s_bᵀ + s_b s_aᵀ).
        const double f = 2.0 * interactionforce(pair.interaction);
        if (f != 0.0)
            addforceterm(pair.coordA, pair.coordB, f, m.fconCount + column);
    }
}
