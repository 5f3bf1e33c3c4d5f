// Products of the symmetry-coordinate rows S of a species (m x n) taken through their factors
// (model/symrowfactors.h): O(t) work per element of the result where the dense products take
// O(n), t being the few translation and rotation directions of the species. Row-major.
#pragma once

#include "model/calcprogress.h"

#include <cstdint>

struct SymRowFactors;

// The progress points a product passes as its rows are formed: the step, where the product's
// share of it begins, how large that share is and how large the step (in the step's units).
struct ProductProgress {
    CalcStep step;
    int64_t done, span, total;
};

// Y (m x p) = S X for X n x p, passing the progress points given (none with null). False
// when the user halted the calculation at one of them.
bool applyrows(const SymRowFactors& f, int p, const double* x, double* y,
               const ProductProgress* progress = nullptr);

// D (p x n) = L' S for L m x p: row i of D is the sum of the rows of S weighted by column i of
// L. Uses the work array of the mode columns (solve/blas.h); false when it cannot be had.
bool combinerows(const SymRowFactors& f, int p, const double* l, double* d);
