// Products of the symmetry-coordinate rows S of a species (m x n) taken through their factors
// (model/symrowfactors.h): O(t) work per element of the result where the dense products take
// O(n), t being the few translation and rotation directions of the species. Row-major.
#pragma once

struct SymRowFactors;

// Y (m x p) = S X for X n x p.
void applyrows(const SymRowFactors& f, int p, const double* x, double* y);

// D (p x n) = L' S for L m x p: row i of D is the sum of the rows of S weighted by column i of
// L. Uses the work array of the mode columns (solve/blas.h).
bool combinerows(const SymRowFactors& f, int p, const double* l, double* d);
