// The secular equation of one species: the symmetric-definite path (LAPACK dsygvd with the
// problem type A B x = lambda x), the general path (feigen on F G) and the vector convention.
#include "solve/symeigen.h"

#include "platform/blasthreads.h"
#include "solve/blas.h"
#include "solve/feigen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <numeric>
#include <vector>

extern "C" {
// LAPACK: generalized symmetric-definite eigenproblem by divide and conquer. Fortran
// character arguments carry hidden lengths after the others.
void dsygvd_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a,
             const int* lda, double* b, const int* ldb, double* w, double* work, const int* lwork,
             int* iwork, const int* liwork, int* info, std::size_t, std::size_t);
}

SecularPath secularPath = SecularPath::Symmetric;

namespace {

constexpr int kProblemABx = 2; // dsygvd problem type 2: A B x = lambda x

std::size_t at(int32_t row, int32_t col, int32_t n)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(n) +
           static_cast<std::size_t>(col);
}

// dsygvd's work-space query for order n: the doubles and integers it asks for; false when
// LAPACK cannot say. The pointers of the matrices are not touched by a query.
bool secularquery(int32_t n, int& lwork, int& liwork)
{
    const int itype = kProblemABx, order = n, ask = -1;
    int info = 0, iquery = 0;
    double size = 0.0, unused = 0.0;
    dsygvd_(&itype, "V", "L", &order, &unused, &order, &unused, &order, &unused, &size, &ask,
            &iquery, &ask, &info, 1, 1);
    if (info != 0 || !(size >= 0.0) || size >= static_cast<double>(INT32_MAX))
        return false;
    lwork = static_cast<int>(size) + 1;
    liwork = iquery;
    return true;
}

// LAPACK's vectors (vector i ascending, column-major: contiguous at a[i n]) turned in place
// into the result's layout (vector i of the descending order as column i, row-major):
// result(r, c) = LAPACK's a[(n - 1 - c) n + r], a quarter turn of the square, done in cycles of
// four elements tile by tile so that the four tiles of a cycle stay in the cache.
void quarterturn(int32_t n, double* a)
{
    constexpr int32_t kTile = 32;
    const int32_t rows = n / 2, cols = (n + 1) / 2;
    for (int32_t r0 = 0; r0 < rows; r0 += kTile)
        for (int32_t c0 = 0; c0 < cols; c0 += kTile)
            for (int32_t r = r0; r < std::min(rows, r0 + kTile); ++r)
                for (int32_t c = c0; c < std::min(cols, c0 + kTile); ++c) {
                    double& p = a[at(r, c, n)];
                    double& q = a[at(n - 1 - c, r, n)];
                    double& s = a[at(n - 1 - r, n - 1 - c, n)];
                    double& t = a[at(c, n - 1 - r, n)];
                    const double kept = p;
                    p = q;
                    q = s;
                    s = t;
                    t = kept;
                }
}

} // namespace

std::size_t secularworkcount(int32_t n)
{
    int lwork = 0, liwork = 0;
    if (n < 1 || !secularquery(n, lwork, liwork))
        return 0;
    return static_cast<std::size_t>(lwork);
}

int32_t symdefinitesolve(int32_t n, const double* f, double* g, double* values, double* vectors)
{
    if (n < 1 || f == nullptr || g == nullptr || values == nullptr || vectors == nullptr)
        return kFeigenBadArguments;
    int lwork = 0, liwork = 0;
    if (!secularquery(n, lwork, liwork))
        return kSymeigenLapackFailed;
    // The work space is kept from one species and one calculation to the next (solve/blas.h).
    double* work = workarray(WorkSlot::SecularWork, static_cast<size_t>(lwork));
    std::vector<double> w, diagonal;
    std::vector<int> iwork;
    try {
        w.assign(static_cast<std::size_t>(n), 0.0);
        diagonal.assign(static_cast<std::size_t>(n), 0.0);
        iwork.assign(static_cast<std::size_t>(liwork), 0);
    } catch (const std::bad_alloc&) {
        return kSymeigenNoMemory;
    }
    if (work == nullptr)
        return kSymeigenNoMemory;
    // LAPACK turns F into the vectors in the result's own array, so that F stays as it was and
    // no copy of it needs memory of its own. G's Cholesky factor takes G's own array: both
    // blocks are symmetric, so their row-major storage is also the column-major one, and
    // LAPACK's lower triangle (with the diagonal) is the row-major upper one; the row-major
    // lower triangle is never referenced and keeps G's elements, the diagonal is put back.
    std::copy(f, f + at(n, 0, n), vectors);
    for (int32_t i = 0; i < n; ++i)
        diagonal[static_cast<std::size_t>(i)] = g[at(i, i, n)];
    useblasthreads();
    const int itype = kProblemABx, order = n;
    int info = 0;
    dsygvd_(&itype, "V", "L", &order, vectors, &order, g, &order, w.data(), work, &lwork,
            iwork.data(), &liwork, &info, 1, 1);
    for (int32_t i = 0; i < n; ++i)
        g[at(i, i, n)] = diagonal[static_cast<std::size_t>(i)];
    if (info != 0)
        mirrorlower(static_cast<std::size_t>(n), g); // G whole again for the general path
    if (info > n)
        return kSymeigenNotDefinite;
    if (info != 0)
        return kSymeigenLapackFailed;
    for (int32_t i = 0; i < n; ++i)
        values[i] = w[static_cast<std::size_t>(n - 1 - i)];
    quarterturn(n, vectors);
    return 0;
}

int32_t generalsolve(int32_t n, const double* f, const double* g, double* values, double* vectors)
{
    if (n < 1 || f == nullptr || g == nullptr || values == nullptr || vectors == nullptr)
        return kFeigenBadArguments;
    std::vector<double> product, v, wr, wi;
    std::vector<double*> productRows, vRows;
    std::vector<int32_t> counts;
    try {
        product.assign(at(n, 0, n), 0.0);
        v.assign(at(n, 0, n), 0.0);
        wr.assign(static_cast<std::size_t>(n), 0.0);
        wi.assign(static_cast<std::size_t>(n), 0.0);
        counts.assign(static_cast<std::size_t>(n), 0);
        productRows.resize(static_cast<std::size_t>(n));
        vRows.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return kFeigenNoMemory;
    }
    // A = F G, row by row: A[i][.] = sum over k of F[i][k] G[k][.].
    for (int32_t i = 0; i < n; ++i) {
        double* row = &product[at(i, 0, n)];
        for (int32_t k = 0; k < n; ++k) {
            const double fik = f[at(i, k, n)];
            if (fik == 0.0)
                continue;
            const double* gk = &g[at(k, 0, n)];
            for (int32_t j = 0; j < n; ++j)
                row[j] += fik * gk[j];
        }
        productRows[static_cast<std::size_t>(i)] = row;
        vRows[static_cast<std::size_t>(i)] = &v[at(i, 0, n)];
    }
    const int32_t code = feigen(1, 0, 0, n, productRows.data(), vRows.data(), wr.data(), wi.data(),
                                counts.data());
    if (code != 0)
        return code;
    // Descending by real part; equal values keep the solver's order.
    std::vector<int32_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&wr](int32_t p, int32_t q) {
        return wr[static_cast<std::size_t>(p)] > wr[static_cast<std::size_t>(q)];
    });
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = order[static_cast<std::size_t>(i)];
        values[i] = wr[static_cast<std::size_t>(p)];
        for (int32_t j = 0; j < n; ++j)
            vectors[at(j, i, n)] = v[at(j, p, n)];
    }
    return 0;
}

void eigenvectorconvention(int32_t n, double* vectors)
{
    for (int32_t i = 0; i < n; ++i) {
        double sq = 0.0, largest = 0.0;
        for (int32_t j = 0; j < n; ++j) {
            const double x = vectors[at(j, i, n)];
            sq += x * x;
            largest = std::max(largest, std::fabs(x));
        }
        if (largest == 0.0)
            continue;
        double sign = 1.0;
        for (int32_t j = 0; j < n; ++j) {
            const double x = vectors[at(j, i, n)];
            if (std::fabs(x) >= largest * (1.0 - kSignTieTolerance)) {
                sign = x < 0.0 ? -1.0 : 1.0;
                break;
            }
        }
        const double scale = sign / std::sqrt(sq);
        for (int32_t j = 0; j < n; ++j)
            vectors[at(j, i, n)] *= scale;
    }
}

int32_t solvesecular(int32_t n, const double* f, double* g, double* values, double* vectors)
{
    int32_t code = kSymeigenNotDefinite;
    if (secularPath == SecularPath::Symmetric)
        code = symdefinitesolve(n, f, g, values, vectors);
    if (code == kSymeigenNotDefinite || code == kSymeigenLapackFailed)
        code = generalsolve(n, f, g, values, vectors);
    if (code == 0)
        eigenvectorconvention(n, vectors);
    return code;
}
