// Threshold Jacobi diagonalisation of a packed symmetric matrix in the form of the EIGEN routine
// of the IBM System/360 Scientific Subroutine Package: serial sweeps under a threshold that
// shrinks by the factor n, rotations from the sine half-angle formula, descending sort.
#include "solve/jacobi.h"

#include "base/services.h"

#include <cmath>
#include <utility>

namespace {

// Mode that asks for eigenvalues only.
constexpr int32_t kValuesOnly = 1;
// The sweeps end when the threshold has fallen to this fraction of the off-diagonal norm / n.
constexpr double kFinalThreshold = 1.0e-6;

// 0-based position of element (i, j), 1-based, of the packed triangle; either order.
inline long packed(long i, long j)
{
    if (i > j)
        std::swap(i, j);
    return j * (j - 1) / 2 + i - 1;
}

// Rotates rows and columns l and m (1-based) so that element (l, m) vanishes.
void rotate(double* a, double* r, long n, long l, long m, bool vectors)
{
    const long ll = packed(l, l), mm = packed(m, m), lm = packed(l, m);
    double x = 0.5 * (a[ll] - a[mm]);
    double y = -a[lm] / std::sqrt(a[lm] * a[lm] + x * x);
    if (x < 0.0)
        y = -y;
    const double sinx = y / std::sqrt(2.0 * (1.0 + std::sqrt(1.0 - y * y)));
    const double sinx2 = sinx * sinx;
    const double cosx = std::sqrt(1.0 - sinx2);
    const double cosx2 = cosx * cosx;
    const double sincs = sinx * cosx;

    for (long i = 1; i <= n; ++i) {
        if (i != l && i != m) {
            const long il = packed(i, l), im = packed(i, m);
            x = a[il] * cosx - a[im] * sinx;
            a[im] = a[il] * sinx + a[im] * cosx;
            a[il] = x;
        }
        if (vectors) {
            const long ilr = (l - 1) * n + i - 1, imr = (m - 1) * n + i - 1;
            x = r[ilr] * cosx - r[imr] * sinx;
            r[imr] = r[ilr] * sinx + r[imr] * cosx;
            r[ilr] = x;
        }
    }
    x = 2.0 * a[lm] * sincs;
    y = a[ll] * cosx2 + a[mm] * sinx2 - x;
    x = a[ll] * sinx2 + a[mm] * cosx2 + x;
    a[lm] = (a[ll] - a[mm]) * sincs + a[lm] * (cosx2 - sinx2);
    a[ll] = y;
    a[mm] = x;
}

} // namespace

int32_t jacobi(double* a, double* r, int32_t n, int32_t mode)
{
    const bool vectors = mode != kValuesOnly;
    const long nn = n;
    if (vectors) {
        for (long k = 0; k < nn * nn; ++k)
            r[k] = 0.0;
        for (long k = 0; k < nn; ++k)
            r[k * nn + k] = 1.0;
    }

    double s = 0.0;
    for (long j = 2; j <= nn; ++j)
        for (long i = 1; i < j; ++i)
            s += a[packed(i, j)] * a[packed(i, j)];
    if (s > 0.0) {
        const double norm = std::sqrt(s) * std::sqrt(2.0);
        const double finalThreshold = norm * kFinalThreshold / nn;
        double threshold = norm;
        do {
            threshold /= nn;
            bool rotated;
            do {
                if (checkabort())
                    return 0;
                rotated = false;
                for (long l = 1; l < nn; ++l) {
                    for (long m = l + 1; m <= nn; ++m) {
                        if (std::fabs(a[packed(l, m)]) >= threshold) {
                            rotate(a, r, nn, l, m, vectors);
                            rotated = true;
                        }
                    }
                }
            } while (rotated);
        } while (threshold > finalThreshold);
    }

    for (long i = 1; i <= nn; ++i) {
        for (long j = i; j <= nn; ++j) {
            const long ii = packed(i, i), jj = packed(j, j);
            if (!(a[jj] > a[ii]))
                continue;
            std::swap(a[ii], a[jj]);
            if (vectors)
                for (long k = 0; k < nn; ++k)
                    std::swap(r[(i - 1) * nn + k], r[(j - 1) * nn + k]);
        }
    }
    return 1;
}
