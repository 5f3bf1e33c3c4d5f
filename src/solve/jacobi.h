// Symmetric eigenproblem on a packed triangle by the threshold Jacobi method; used for the
// principal values of the bond-polarisability tensor of every mode.
#pragma once

#include <cstdint>

// Diagonalises the symmetric n x n matrix a, packed as the upper triangle column by column
// (element (i, j), 1 <= i <= j <= n, at 1-based position j(j-1)/2 + i). On return its diagonal
// holds the eigenvalues in descending order. Unless mode is 1, r (n x n) is set to the identity
// and receives the eigenvectors: vector k at r[k n .. k n + n - 1] (0-based k). Returns 1 when
// done, 0 when the user chose to abort at an abort poll (the matrix then partly rotated, unsorted).
int32_t jacobi(double* a, double* r, int32_t n, int32_t mode);
