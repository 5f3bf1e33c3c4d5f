// The routines of the system's BLAS that the solution calls (Fortran interface, column-major
// matrices; character arguments carry hidden lengths after the others), and the row-major
// products built on them. A row-major matrix is the column-major view of its transpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc, std::size_t, std::size_t);
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* beta, double* c, const int* ldc,
            std::size_t, std::size_t);
}

// Row-major C (rows x cols) = A B, A rows x inner and B inner x cols, each given row-major
// with its transpose flag: transA means A is stored as inner x rows (A' row-major), transB
// that B is stored as cols x inner.
void rowmajorproduct(bool transA, bool transB, int rows, int cols, int inner, const double* a,
                     const double* b, double* c);

// Row-major symmetric C (n x n) = A A' for A n x inner (row-major), both triangles filled.
void rowmajorgram(int n, int inner, const double* a, double* c);

// The non-zero elements of the symmetric Cartesian force matrix, row by row, both triangles.
struct SparseRows {
    std::vector<int64_t> start; // n3 + 1 offsets
    std::vector<int32_t> column;
    std::vector<double> value;
};

// The packed lower-triangle force matrix fx of n3 Cartesian coordinates as sparse rows.
void unpackforces(int32_t n3, const double* fx, SparseRows& s);

// Work arrays of the solution for one species at a time (transposes, products), kept from one
// species and one calculation to the next so that their memory is not fresh each time (fresh
// memory costs a trap into the system per page), and advised for large pages. The contents do
// not survive the next request of the same slot.
enum class WorkSlot {
    Transposed,    // the species blocks: U'
    Scaled,        // the species blocks: U diag(1/m)^1/2
    Product,       // the species blocks: Fx U'
    SecularF,      // the secular equation: LAPACK's copy of F
    SecularG,      // the secular equation: LAPACK's copy of G
    SecularWork,   // the secular equation: LAPACK's work space
    ModeColumns,   // the raw displacements of a species' modes, coordinate by coordinate
    Displacements, // the raw displacements of a species' modes
    Energies,      // their potential energies
    Slots
};
double* workarray(WorkSlot slot, std::size_t count);
