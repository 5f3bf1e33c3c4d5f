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
}

// Row-major C (rows x cols) = A B, A rows x inner and B inner x cols, each given row-major
// with its transpose flag: transA means A is stored as inner x rows (A' row-major), transB
// that B is stored as cols x inner.
void rowmajorproduct(bool transA, bool transB, int rows, int cols, int inner, const double* a,
                     const double* b, double* c);

// Rows first .. first + count - 1 of the row-major n x n C = A B over the columns 0 ..
// first + count - 1 only (the lower triangle's share of those rows and their diagonal block):
// A is n x inner, B inner x n row-major, or with transB stored as B' (n x inner).
void rowmajorlowerrows(bool transB, int n, int first, int count, int inner, const double* a,
                       const double* b, double* c);

// The upper triangle of the row-major n x n a copied from its lower one, in tiles that stay in
// the cache (a column of a large matrix is a page per element).
void mirrorlower(std::size_t n, double* a);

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
// memory costs a trap into the system per page), and advised for large pages; released with
// the data set. Each is a slot of base/keptblocks.h and keeps what keptslot says: a request
// that fits gets the block as it was left, a larger one a new block with undefined contents
// (earlier pointers dangle). One slot is shared: the secular equation starts once F and G are
// formed and U' is no longer read, so LAPACK's work space takes the slot of U'. The species
// blocks ask for that slot at the size of both (formspeciesblocks), so the equation's request
// fits and a calculation touches that memory once instead of twice; secularworkkept
// (solve/calcmodes.h) checks it before every secular equation of a calculation.
enum class WorkSlot {
    Transposed,    // the species blocks: U'
    Scaled,        // the species blocks: U diag(1/m)^1/2
    Product,       // the species blocks: Fx U'
    ModeVectors,   // the eigenvectors of a block of a species' modes
    ModeColumns,   // the raw displacements of a block of modes, coordinate by coordinate
    Displacements, // the raw displacements of a block of modes
    Energies,      // their potential energies
    Slots,
    SecularWork = Transposed, // the secular equation: LAPACK's work space
};
double* workarray(WorkSlot slot, std::size_t count);
// The block of a slot holds count elements now (asks for nothing).
bool workslotholds(WorkSlot slot, std::size_t count);
