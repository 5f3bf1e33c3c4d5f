// The general real eigen solver: argument checks, work storage, balancing, reduction to
// Hessenberg form and its accumulation, and back-transformation of the vectors, after the
// EISPACK routines balanc, elmhes, eltran, orthes, ortran and balbak (Wilkinson and Reinsch,
// Handbook for Automatic Computation II, contributions II/11, II/13, II/15).
#include "solve/feigen.h"

#include "solve/feigenwork.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Radix of the balancing: powers of two scale without rounding errors.
constexpr double kBalanceRadix = 2.0;
// A row and column pair is rescaled only when that shrinks its norm below this fraction.
constexpr double kBalanceGain = 0.95;

// ---------------------------------------------------------------------------
// BALANCING (balanc)
// ---------------------------------------------------------------------------

void swapcolumns(double** a, int c1, int c2, int rowFirst, int rowLast)
{
    for (int i = rowFirst; i <= rowLast; ++i)
        std::swap(a[i][c1], a[i][c2]);
}

void swaprows(double** a, int r1, int r2, int colFirst, int colLast)
{
    double* __restrict p = a[r1];
    double* __restrict q = a[r2];
    for (int j = colFirst; j <= colLast; ++j)
        std::swap(p[j], q[j]);
}

// True when row j has no non-zero element off the diagonal in columns first..last.
bool rowisolated(double** a, int j, int first, int last)
{
    for (int i = first; i <= last; ++i)
        if (i != j && a[j][i] != 0.0)
            return false;
    return true;
}

bool columnisolated(double** a, int j, int first, int last)
{
    for (int i = first; i <= last; ++i)
        if (i != j && a[i][j] != 0.0)
            return false;
    return true;
}

// Pushes rows and columns that isolate an eigenvalue to the bottom and the left, then scales
// rows and columns low..high by powers of the radix until their norms are balanced.
void balancematrix(FeigenWork& w)
{
    double** a = w.a;
    const int n = w.n;
    double* scale = w.scale;
    int low = 0, high = n - 1;
    const double b2 = kBalanceRadix * kBalanceRadix;

    // Rows isolating an eigenvalue go to the bottom.
    bool found = true;
    while (found && high > 0) {
        found = false;
        for (int j = high; j >= 0; --j) {
            if (!rowisolated(a, j, 0, high))
                continue;
            scale[high] = j;
            if (j != high) {
                swapcolumns(a, j, high, 0, high);
                swaprows(a, j, high, low, n - 1);
            }
            --high;
            found = true;
            break;
        }
    }
    if (high == 0) {
        // Everything is isolated; the last row is its own record.
        w.low = 0;
        w.high = 0;
        scale[0] = 1.0;
        return;
    }

    // Columns isolating an eigenvalue go to the left.
    found = true;
    while (found && low <= high) {
        found = false;
        for (int j = low; j <= high; ++j) {
            if (!columnisolated(a, j, low, high))
                continue;
            scale[low] = j;
            if (j != low) {
                swapcolumns(a, j, low, 0, high);
                swaprows(a, j, low, low, n - 1);
            }
            ++low;
            found = true;
            break;
        }
    }

    for (int i = low; i <= high; ++i)
        scale[i] = 1.0;

    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = low; i <= high; ++i) {
            double c = 0.0, r = 0.0;
            const double* rowi = a[i];
            for (int j = low; j <= high; ++j) {
                if (j == i)
                    continue;
                c += std::fabs(a[j][i]);
                r += std::fabs(rowi[j]);
            }
            // A zero row or column norm (possible when the only coupling lies outside
            // low..high) would make the scaling loops below run for ever.
            if (c == 0.0 || r == 0.0)
                continue;
            double f = 1.0;
            const double s = c + r;
            while (r / kBalanceRadix > c) {
                f *= kBalanceRadix;
                c *= b2;
            }
            while (c >= r * kBalanceRadix) {
                f /= kBalanceRadix;
                c /= b2;
            }
            if ((c + r) / f < kBalanceGain * s) {
                const double g = 1.0 / f;
                scale[i] *= f;
                changed = true;
                double* __restrict row = a[i];
                for (int j = low; j < n; ++j)
                    row[j] *= g;
                for (int j = 0; j <= high; ++j)
                    a[j][i] *= f;
            }
        }
    }
    w.low = low;
    w.high = high;
}

// ---------------------------------------------------------------------------
// ELEMENTARY REDUCTION (elmhes, eltran)
// ---------------------------------------------------------------------------

// Rows taking the column operations of one reduction step together.
constexpr int kElimRows = 4;

// s[r] += y[i] a[j+r][i] for the taking part i = iFirst..iLast in ascending i, for the rows
// j..j+count-1: each row's sum in its own order, the rows side by side so that their chains
// overlap.
void columnsums(double** a, int j, int count, int iFirst, int iLast, const double* y,
                const double* active, double* s)
{
    if (count == kElimRows) {
        const double* r0 = a[j];
        const double* r1 = a[j + 1];
        const double* r2 = a[j + 2];
        const double* r3 = a[j + 3];
        double s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
        for (int i = iFirst; i <= iLast; ++i) {
            if (active[i] == 0.0)
                continue;
            const double yi = y[i];
            s0 += yi * r0[i];
            s1 += yi * r1[i];
            s2 += yi * r2[i];
            s3 += yi * r3[i];
        }
        s[0] = s0;
        s[1] = s1;
        s[2] = s2;
        s[3] = s3;
        return;
    }
    for (int r = 0; r < count; ++r) {
        const double* row = a[j + r];
        for (int i = iFirst; i <= iLast; ++i)
            if (active[i] != 0.0)
                s[r] += y[i] * row[i];
    }
}

// Eliminates column m-1 below the subdiagonal with the pivot x = a[m][m-1] in place. The
// textbook form alternates a row operation (row i less y_i times row m) with a column operation
// (column m plus y_i times column i) for i = m+1..high; here each row takes, in that same
// order, every operation that touches it, so every element sees the same arithmetic in the same
// order while the loops run along the rows.
void eliminatecolumn(FeigenWork& w, int m, double x)
{
    double** a = w.a;
    const int n = w.n, high = w.high;
    double* y = w.elim;            // multiplier of row i
    double* active = w.elim + n;   // 1 where row i takes part (its element was not zero)
    double* pivotBefore = w.elim + 2 * n; // a[m][m] as row i's operation sees it

    double diag = a[m][m];
    const double* rowm = a[m];
    for (int i = m + 1; i <= high; ++i) {
        const double e = a[i][m - 1];
        active[i] = e != 0.0 ? 1.0 : 0.0;
        pivotBefore[i] = diag;
        if (e != 0.0) {
            y[i] = e / x;
            a[i][m - 1] = y[i];
            diag += y[i] * rowm[i];
        }
    }

    double s[kElimRows];
    // Rows above the pivot take the column operations only.
    for (int j = 0; j < m; j += kElimRows) {
        const int count = std::min(kElimRows, m - j);
        for (int r = 0; r < count; ++r)
            s[r] = a[j + r][m];
        columnsums(a, j, count, m + 1, high, y, active, s);
        for (int r = 0; r < count; ++r)
            a[j + r][m] = s[r];
    }

    // Rows below: the column operations of earlier rows, the row's own operation, then the
    // column operations from its own on. Sums over the columns of the group's rows go row by
    // row, those before and after them for the group together.
    const double* __restrict pivotRow = a[m];
    for (int j0 = m + 1; j0 <= high; j0 += kElimRows) {
        const int count = std::min(kElimRows, high - j0 + 1);
        const int groupLast = j0 + count - 1;
        for (int r = 0; r < count; ++r)
            s[r] = a[j0 + r][m];
        columnsums(a, j0, count, m + 1, j0 - 1, y, active, s);
        for (int r = 0; r < count; ++r) {
            const int j = j0 + r;
            double* __restrict row = a[j];
            for (int i = j0; i < j; ++i)
                if (active[i] != 0.0)
                    s[r] += y[i] * row[i];
            if (active[j] != 0.0) {
                const double yj = y[j];
                s[r] -= yj * pivotBefore[j];
                for (int c = m + 1; c < n; ++c)
                    row[c] -= yj * pivotRow[c];
            }
            for (int i = j; i <= groupLast; ++i)
                if (active[i] != 0.0)
                    s[r] += y[i] * row[i];
        }
        columnsums(a, j0, count, groupLast + 1, high, y, active, s);
        for (int r = 0; r < count; ++r)
            a[j0 + r][m] = s[r];
    }
    a[m][m] = diag;
}

// Reduces rows and columns low..high to upper Hessenberg form by stabilised elementary
// similarity transformations; the multipliers stay below the subdiagonal and the pivot rows
// go into the interchange record (counts).
void hessenbergelim(FeigenWork& w)
{
    double** a = w.a;
    const int n = w.n;
    for (int m = w.low + 1; m <= w.high - 1; ++m) {
        double x = 0.0;
        int piv = m;
        for (int j = m; j <= w.high; ++j) {
            if (std::fabs(a[j][m - 1]) > std::fabs(x)) {
                x = a[j][m - 1];
                piv = j;
            }
        }
        w.counts[m] = piv;
        if (piv != m) {
            swaprows(a, piv, m, m - 1, n - 1);
            swapcolumns(a, piv, m, 0, w.high);
        }
        if (x != 0.0)
            eliminatecolumn(w, m, x);
    }
}

// Forms the accumulated transformation of the elementary reduction in the vectors.
void accumelim(FeigenWork& w)
{
    double** a = w.a;
    double** z = w.z;
    const int n = w.n;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            z[i][j] = 0.0;
        z[i][i] = 1.0;
    }
    for (int m = w.high - 1; m >= w.low + 1; --m) {
        for (int i = m + 1; i <= w.high; ++i)
            z[i][m] = a[i][m - 1];
        const int k = w.counts[m];
        if (k == m)
            continue;
        for (int j = m; j <= w.high; ++j) {
            z[m][j] = z[k][j];
            z[k][j] = 0.0;
        }
        z[k][m] = 1.0;
    }
}

// ---------------------------------------------------------------------------
// ORTHOGONAL REDUCTION (orthes, ortran)
// ---------------------------------------------------------------------------

// Householder reduction of rows and columns low..high; the reflection vectors stay below the
// subdiagonal and in ort (w.elim).
void hessenbergorth(FeigenWork& w)
{
    double** a = w.a;
    const int n = w.n, low = w.low, high = w.high;
    double* ort = w.elim;
    for (int m = low + 1; m <= high - 1; ++m) {
        double h = 0.0, scale = 0.0;
        ort[m] = 0.0;
        for (int i = m; i <= high; ++i)
            scale += std::fabs(a[i][m - 1]);
        if (scale == 0.0)
            continue;
        for (int i = high; i >= m; --i) {
            ort[i] = a[i][m - 1] / scale;
            h += ort[i] * ort[i];
        }
        const double g = ort[m] >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
        h -= ort[m] * g;
        ort[m] -= g;
        // (I - u u'/h) A
        for (int j = m; j < n; ++j) {
            double f = 0.0;
            for (int i = high; i >= m; --i)
                f += ort[i] * a[i][j];
            f /= h;
            for (int i = m; i <= high; ++i)
                a[i][j] -= f * ort[i];
        }
        // (I - u u'/h) A (I - u u'/h)
        for (int i = 0; i <= high; ++i) {
            double* __restrict row = a[i];
            double f = 0.0;
            for (int j = high; j >= m; --j)
                f += ort[j] * row[j];
            f /= h;
            for (int j = m; j <= high; ++j)
                row[j] -= f * ort[j];
        }
        ort[m] *= scale;
        a[m][m - 1] = scale * g;
    }
}

void accumorth(FeigenWork& w)
{
    double** a = w.a;
    double** z = w.z;
    const int n = w.n, low = w.low, high = w.high;
    double* ort = w.elim;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            z[i][j] = 0.0;
        z[i][i] = 1.0;
    }
    for (int mp = high - 1; mp >= low + 1; --mp) {
        if (a[mp][mp - 1] == 0.0)
            continue;
        for (int i = mp + 1; i <= high; ++i)
            ort[i] = a[i][mp - 1];
        for (int j = mp; j <= high; ++j) {
            double g = 0.0;
            for (int i = mp; i <= high; ++i)
                g += ort[i] * z[i][j];
            // The divisor is the negative of h of the reduction; dividing twice avoids underflow.
            g = (g / ort[mp]) / a[mp][mp - 1];
            for (int i = mp; i <= high; ++i)
                z[i][j] += g * ort[i];
        }
    }
}

// ---------------------------------------------------------------------------
// BACK-TRANSFORMATION (balbak) AND NORMALISATION
// ---------------------------------------------------------------------------

void unbalancevectors(FeigenWork& w)
{
    double** z = w.z;
    const int n = w.n;
    for (int i = w.low; i <= w.high; ++i) {
        const double s = w.scale[i];
        double* __restrict row = z[i];
        for (int j = 0; j < n; ++j)
            row[j] *= s;
    }
    for (int i = w.low - 1; i >= 0; --i) {
        const int k = static_cast<int>(w.scale[i]);
        if (k != i)
            swaprows(z, i, k, 0, n - 1);
    }
    for (int i = w.high + 1; i < n; ++i) {
        const int k = static_cast<int>(w.scale[i]);
        if (k != i)
            swaprows(z, i, k, 0, n - 1);
    }
}

// Scales each real vector, and each complex pair as one vector, to unit Euclidean length.
void normalisevectors(FeigenWork& w)
{
    double** z = w.z;
    const int n = w.n;
    for (int k = 0; k < n; ++k) {
        const bool pair = w.wi[k] > 0.0 && k + 1 < n;
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            sum += z[j][k] * z[j][k];
            if (pair)
                sum += z[j][k + 1] * z[j][k + 1];
        }
        if (sum > 0.0) {
            const double f = 1.0 / std::sqrt(sum);
            for (int j = 0; j < n; ++j) {
                z[j][k] *= f;
                if (pair)
                    z[j][k + 1] *= f;
            }
        }
        if (pair)
            ++k;
    }
}

bool argumentsok(int32_t wantVectors, int32_t n, double** a, double** z, const double* wr,
                 const double* wi, const int32_t* counts)
{
    if (n < 1 || !a || !wr || !wi || !counts)
        return false;
    if (wantVectors && !z)
        return false;
    for (int i = 0; i < n; ++i) {
        if (!a[i] || (wantVectors && !z[i]))
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// ALLOCATION LIST
// ---------------------------------------------------------------------------

BlockList* blocklistnew()
{
    auto* head = static_cast<BlockList*>(std::calloc(1, sizeof(BlockList)));
    if (head)
        head->kind = kBlockListMarker;
    return head;
}

void* blocklistalloc(BlockList* list, int32_t kind, int64_t count)
{
    if (!list || list->kind != kBlockListMarker)
        return nullptr;
    auto* node = static_cast<BlockList*>(std::calloc(1, sizeof(BlockList)));
    if (!node) {
        list->failed = 1;
        return nullptr;
    }
    node->kind = kind;
    node->next = list->next;
    list->next = node;
    void* block = nullptr;
    constexpr int64_t kMaxDoubles = INT64_MAX / static_cast<int64_t>(sizeof(double));
    if (kind == kBlockDoubles && count >= 0 && count <= kMaxDoubles)
        block = std::calloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(double));
    node->element = block;
    if (!block)
        list->failed = 1;
    return block;
}

bool blocklistok(const BlockList* list)
{
    return list && list->kind == kBlockListMarker && list->failed == 0;
}

void blocklistfree(BlockList* list)
{
    if (!list || list->kind != kBlockListMarker)
        return;
    BlockList* node = list->next;
    while (node) {
        BlockList* next = node->next;
        std::free(node->element);
        std::free(node);
        node = next;
    }
    list->kind = 0;
    std::free(list);
}

// ---------------------------------------------------------------------------
// DRIVER
// ---------------------------------------------------------------------------

int32_t feigen(int32_t wantVectors, int32_t orthogonal, int32_t normalise, int32_t n,
               double** matrix, double** vectors, double* realParts, double* imagParts,
               int32_t* counts)
{
    if (!argumentsok(wantVectors, n, matrix, vectors, realParts, imagParts, counts))
        return kFeigenBadArguments;
    for (int i = 0; i < n; ++i)
        counts[i] = 0;
    if (n == 1) {
        realParts[0] = matrix[0][0];
        imagParts[0] = 0.0;
        if (wantVectors)
            vectors[0][0] = 1.0;
        return kFeigenOk;
    }

    FeigenWork w;
    w.n = n;
    w.wantVectors = wantVectors != 0;
    w.a = matrix;
    w.z = wantVectors ? vectors : nullptr;
    w.wr = realParts;
    w.wi = imagParts;
    w.counts = counts;

    BlockList* list = blocklistnew();
    const int64_t n64 = n;
    w.scale = static_cast<double*>(blocklistalloc(list, kBlockDoubles, n64));
    w.sweep = static_cast<double*>(blocklistalloc(list, kBlockDoubles, kSweepFields * n64));
    w.elim = static_cast<double*>(blocklistalloc(list, kBlockDoubles, 3 * n64));
    w.rows = static_cast<double*>(blocklistalloc(list, kBlockDoubles, kRowBufferRows * n64));
    if (wantVectors)
        w.columns = static_cast<double*>(blocklistalloc(list, kBlockDoubles, 2 * n64));
    if (!blocklistok(list)) {
        blocklistfree(list);
        return kFeigenNoMemory;
    }

    balancematrix(w);
    if (orthogonal) {
        hessenbergorth(w);
        if (wantVectors)
            accumorth(w);
    } else {
        hessenbergelim(w);
        if (wantVectors)
            accumelim(w);
    }
    const int qr = hqriterate(w);
    if (qr != 0) {
        blocklistfree(list);
        return kFeigenQrBase + qr;
    }
    if (wantVectors) {
        unbalancevectors(w);
        if (normalise)
            normalisevectors(w);
    }
    blocklistfree(list);
    return kFeigenOk;
}
