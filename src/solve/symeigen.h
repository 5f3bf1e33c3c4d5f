// The secular equation of one symmetry species, F G x = lambda x with F and G symmetric and G
// positive definite: the symmetric-definite path through LAPACK (G = L L', eigenproblem of
// L' F L, back-transformation x = L'^-1 z), the general path through feigen on the product
// F G, the descending order of the eigenvalues and the one convention for the eigenvectors.
//
// Matrices are row-major n x n. Eigenvectors are returned as columns: element j n + i is
// component j of the vector of eigenvalue i (the layout of ModelData.eigenWork).
//
// Eigenvector convention (both paths, so that listings and files do not depend on the solver):
// every vector has unit Euclidean length, and its component of largest magnitude is positive;
// where several components come within kSignTieTolerance of that magnitude, the first of them
// (lowest index) is the one made positive.
#pragma once

#include <cstddef>
#include <cstdint>

// Which solver solvesecular uses. Symmetric falls back to General when G is not positive
// definite (the Cholesky factorisation fails) or LAPACK reports a failure.
enum class SecularPath { Symmetric, General };
extern SecularPath secularPath; // Symmetric unless a caller (a comparison, a test) chooses

// Relative closeness of two component magnitudes that the sign rule treats as equal.
constexpr double kSignTieTolerance = 1e-6;

// Results of the symmetric path besides 0 (feigen's codes are kept as they are).
constexpr int32_t kSymeigenNoMemory = 2;       // same code as feigen's
constexpr int32_t kSymeigenNotDefinite = 600;  // G has no Cholesky factor: use feigen
constexpr int32_t kSymeigenLapackFailed = 601; // LAPACK's iteration did not converge

// Eigenvalues (descending; equal values in the order the solver gave them) and eigenvectors
// (convention above) of F G, both exactly symmetric. f is not changed; g keeps its diagonal and
// lower triangle, and its upper triangle too unless the symmetric path succeeded (it then holds
// part of G's Cholesky factor: G is the lower triangle mirrored). Returns 0, or the non-zero
// code of the general path (feigen's codes) when that path ran and failed.
int32_t solvesecular(int32_t n, const double* f, double* g, double* values, double* vectors);

// The symmetric-definite path alone: 0, kSymeigenNotDefinite, kSymeigenLapackFailed or
// kSymeigenNoMemory. Values descending; vectors unnormalised columns. f and g as for
// solvesecular: on a failure g is as given.
int32_t symdefinitesolve(int32_t n, const double* f, double* g, double* values, double* vectors);

// The doubles of the work space the symmetric path asks LAPACK for at order n (0 when LAPACK
// cannot say): the species blocks size their first work array by it, so that the secular
// equation finds its work space already touched (solve/blas.h).
std::size_t secularworkcount(int32_t n);

// The general path alone: feigen on F G, then the stable descending sort by real part (the
// imaginary parts are not used). Returns feigen's code. Vectors unnormalised columns.
int32_t generalsolve(int32_t n, const double* f, const double* g, double* values, double* vectors);

// Applies the convention to the n column vectors of the row-major n x n array.
void eigenvectorconvention(int32_t n, double* vectors);
