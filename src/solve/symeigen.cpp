// The secular equation of one species: the symmetric-definite path (LAPACK dsygvd with the
// problem type A B x = lambda x), the general path (feigen on F G) and the vector convention.
#include "solve/symeigen.h"

#include "platform/blasthreads.h"
#include "solve/blas.h"
#include "solve/feigen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

} // namespace

int32_t symdefinitesolve(int32_t n, const double* f, const double* g, double* values,
                         double* vectors)
{
    if (n < 1 || f == nullptr || g == nullptr || values == nullptr || vectors == nullptr)
        return kFeigenBadArguments;
    const size_t size = at(n, 0, n);
    // The copies and the work space are kept from one species and one calculation to the next
    // (solve/blas.h); both blocks are symmetric, so their row-major storage is also the
    // column-major one.
    double* a = workarray(WorkSlot::SecularF, size);
    double* b = workarray(WorkSlot::SecularG, size);
    std::vector<double> w;
    std::vector<int> iwork;
    try {
        w.assign(static_cast<std::size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
        return kSymeigenNoMemory;
    }
    if (a == nullptr || b == nullptr)
        return kSymeigenNoMemory;
    std::copy(f, f + size, a);
    std::copy(g, g + size, b);
    useblasthreads();
    const int itype = kProblemABx, order = n;
    int info = 0, lwork = -1, liwork = -1, iquery = 0;
    double query = 0.0;
    dsygvd_(&itype, "V", "L", &order, a, &order, b, &order, w.data(), &query, &lwork, &iquery,
            &liwork, &info, 1, 1);
    if (info != 0)
        return kSymeigenLapackFailed;
    double* work = nullptr;
    try {
        lwork = static_cast<int>(query) + 1;
        liwork = iquery;
        work = workarray(WorkSlot::SecularWork, static_cast<size_t>(lwork));
        iwork.assign(static_cast<std::size_t>(liwork), 0);
    } catch (const std::bad_alloc&) {
        return kSymeigenNoMemory;
    }
    if (work == nullptr)
        return kSymeigenNoMemory;
    dsygvd_(&itype, "V", "L", &order, a, &order, b, &order, w.data(), work, &lwork, iwork.data(),
            &liwork, &info, 1, 1);
    if (info > n)
        return kSymeigenNotDefinite;
    if (info != 0)
        return kSymeigenLapackFailed;
    // LAPACK gives ascending values and column-major vectors (column i contiguous at a[i n]):
    // vector i of the result (column i, descending order) is LAPACK's column n - 1 - i. The
    // transpose goes in tiles, so that both sides are read and written a cache line at a time.
    constexpr int32_t kTile = 32;
    for (int32_t i = 0; i < n; ++i)
        values[i] = w[static_cast<std::size_t>(n - 1 - i)];
    for (int32_t i0 = 0; i0 < n; i0 += kTile)
        for (int32_t j0 = 0; j0 < n; j0 += kTile)
            for (int32_t i = i0; i < std::min(n, i0 + kTile); ++i) {
                const double* column = a + at(n - 1 - i, 0, n);
                for (int32_t j = j0; j < std::min(n, j0 + kTile); ++j)
                    vectors[at(j, i, n)] = column[j];
            }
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

int32_t solvesecular(int32_t n, const double* f, const double* g, double* values, double* vectors)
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
