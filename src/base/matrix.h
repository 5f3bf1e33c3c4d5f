// Small linear algebra of the calculation, the import and the plot windows: the general
// inverter with its determinant, the 3 x 3 solver and product helpers, and the view-rotation
// step. A 3 x 3 matrix is nine doubles row by row; a vector is three doubles.
//
// Rotation arrays (AppState.viewRotation, stepRotation, modelRotation, viewRotationCopy) act on
// row vectors: a vector p turns into p A, component i being the sum over j of p[j] A[j][i].
// The array is therefore the transpose of the rotation V that turns column vectors, V p; it is
// the same memory read column after column (V(i, j) at position 3 j + i). Composing "first A,
// then B" is A B (matmul3(B, A)); the inverse of a rotation is its transpose.
#pragma once

// Inverts the n x n matrix a in place by Gauss-Jordan elimination with full pivoting and
// stores its determinant in det; det is 0 (and a unusable) when a pivot's magnitude falls
// below 1e-20 or above 1e30. The storage order does not matter: the inverse comes back in the
// order the matrix was given. rowSwap and colSwap are work arrays of n entries.
void invertmatrix(double* a, int n, double* det, int* rowSwap, int* colSwap);
// The same with its own work arrays; returns the determinant.
double invertmatrix(double* a, int n);

// Solves M x = b for nrhs (1..3) right-hand sides, where a[j] holds column j of M (the same as
// the rows for the symmetric metric tensors passed in); x[j] solves b[j]. A zero pivot is
// replaced by a tiny value, so a singular M gives large but finite numbers.
void solve3x3(const double a[3][3], double x[][3], const double b[][3], int nrhs);

// m becomes the identity.
void identity3(double m[3][3]);
// b becomes b . a.
void matmul3(const double a[3][3], double b[3][3]);
// The sum over i and r of u[i] m[r][i] w[r]; with u = w and m a metric tensor, the squared
// length of a vector in cell coordinates.
double bilinear3(const double u[3], const double m[3][3], const double w[3]);

// Turns the accumulated view orientation (AppState.viewRotation) by *angle degrees about
// AppState.rotationAxis; keeps the previous orientation in AppState.viewRotationCopy and the
// step (the transpose of the right-handed rotation) in AppState.stepRotation. A zero axis
// changes nothing.
void rotateorient(const double* angle);
