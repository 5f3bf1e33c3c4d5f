// Row-major products over the system's BLAS, and the solution's kept work arrays.
#include "solve/blas.h"

#include "base/keptblocks.h"
#include "platform/blasthreads.h"

#include <algorithm>
#include <cstdint>

void unpackforces(int32_t n3, const double* fx, SparseRows& s)
{
    std::vector<int32_t> counts(static_cast<std::size_t>(n3), 0);
    for (int64_t r = 0; r < n3; ++r) {
        const double* row = fx + r * (r + 1) / 2; // 0-based row r: elements (r, 0..r)
        for (int64_t c = 0; c <= r; ++c)
            if (row[c] != 0.0) {
                ++counts[static_cast<std::size_t>(r)];
                if (c != r)
                    ++counts[static_cast<std::size_t>(c)];
            }
    }
    s.start.assign(static_cast<std::size_t>(n3) + 1, 0);
    for (int32_t r = 0; r < n3; ++r)
        s.start[static_cast<std::size_t>(r) + 1] = s.start[static_cast<std::size_t>(r)] +
                                                   counts[static_cast<std::size_t>(r)];
    s.column.assign(static_cast<std::size_t>(s.start.back()), 0);
    s.value.assign(static_cast<std::size_t>(s.start.back()), 0.0);
    std::vector<int64_t> fill(s.start.begin(), s.start.end() - 1);
    for (int64_t r = 0; r < n3; ++r) {
        const double* row = fx + r * (r + 1) / 2;
        for (int64_t c = 0; c <= r; ++c) {
            const double v = row[c];
            if (v == 0.0)
                continue;
            int64_t& a = fill[static_cast<std::size_t>(r)];
            s.column[static_cast<std::size_t>(a)] = static_cast<int32_t>(c);
            s.value[static_cast<std::size_t>(a++)] = v;
            if (c != r) {
                int64_t& b = fill[static_cast<std::size_t>(c)];
                s.column[static_cast<std::size_t>(b)] = static_cast<int32_t>(r);
                s.value[static_cast<std::size_t>(b++)] = v;
            }
        }
    }
}


void rowmajorproduct(bool transA, bool transB, int rows, int cols, int inner, const double* a,
                     const double* b, double* c)
{
    if (rows <= 0 || cols <= 0)
        return;
    useblasthreads();
    // Column-major, C' = B' A': the row-major B is B' column-major (ld cols), or B stored
    // transposed is B column-major (ld inner); likewise A.
    const double one = 1.0, zero = 0.0;
    const int ldb = transB ? inner : cols, lda = transA ? rows : inner;
    dgemm_(transB ? "T" : "N", transA ? "T" : "N", &cols, &rows, &inner, &one, b, &ldb, a, &lda,
           &zero, c, &cols, 1, 1);
}

void rowmajorlowerrows(bool transB, int n, int first, int count, int inner, const double* a,
                       const double* b, double* c)
{
    if (count <= 0 || inner <= 0)
        return;
    useblasthreads();
    // Column-major, the rows' C' (cols x count, ld n) = B' A': the row-major B is B'
    // column-major (ld n), B stored transposed is B column-major (ld inner); the rows of A
    // are their transpose column-major (ld inner).
    const double one = 1.0, zero = 0.0;
    const int cols = first + count, ldb = transB ? inner : n;
    const std::size_t row = static_cast<std::size_t>(first);
    dgemm_(transB ? "T" : "N", "N", &cols, &count, &inner, &one, b, &ldb,
           a + row * static_cast<std::size_t>(inner), &inner, &zero,
           c + row * static_cast<std::size_t>(n), &n, 1, 1);
}

void mirrorlower(std::size_t n, double* a)
{
    constexpr size_t kTile = 32;
    for (size_t j0 = 0; j0 < n; j0 += kTile) {
        const size_t j1 = std::min(n, j0 + kTile);
        for (size_t k0 = 0; k0 <= j0; k0 += kTile)
            for (size_t k = k0; k < std::min(j1, k0 + kTile); ++k)
                for (size_t j = std::max(j0, k + 1); j < j1; ++j)
                    a[k * n + j] = a[j * n + k];
    }
}

double* workarray(WorkSlot slot, std::size_t count)
{
    static_assert(static_cast<int>(WorkSlot::Slots) <= kKeptSlots, "a slot for each work array");
    if (count > SIZE_MAX / sizeof(double))
        return nullptr;
    return static_cast<double*>(keptslot(static_cast<int>(slot), count * sizeof(double)));
}

bool workslotholds(WorkSlot slot, std::size_t count)
{
    return count <= SIZE_MAX / sizeof(double) &&
           keptslotbytes(static_cast<int>(slot)) >= count * sizeof(double);
}
