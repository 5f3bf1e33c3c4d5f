// Products of the symmetry-coordinate rows S of a species (m x n) taken through their factors
// (model/symrowfactors.h): O(t) work per element of the result where the dense products take
// O(n), t being the few translation and rotation directions of the species. Row-major.
#pragma once

#include "model/calcprogress.h"

#include <cstddef>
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
// The same over p columns of strided matrices: x (n rows, ld ldx) into y (m rows, ld ldy);
// each column depends only on the same column of x, so a range of columns can be formed apart.
bool applyrows(const SymRowFactors& f, const double* x, std::size_t ldx, double* y,
               std::size_t ldy, std::size_t p, const ProductProgress* progress = nullptr);

// D (p x n) = L' S for L m x p: row i of D is the sum of the rows of S weighted by column i of
// L. Uses the work array of the mode columns (solve/blas.h); false when it cannot be had.
bool combinerows(const SymRowFactors& f, int p, const double* l, double* d);

// y[e] = the sum of coef[k] rows[k][from + e] over k = 0 .. count - 1 for e < p, each element
// summed from 0 in that order, a product then an addition per term (so the same bits as the
// same terms added one row at a time), with y kept in registers across the terms.
void sumrows(std::size_t count, const double* coef, const double* const* rows, std::size_t p,
             double* y, std::size_t from = 0);

// dst (cols x rows) = src (rows x cols)', row-major, in tiles that stay in the cache.
void transposetiled(std::size_t rows, std::size_t cols, const double* src, double* dst);
