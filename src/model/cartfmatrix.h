// The Cartesian force matrix of the valence force field: f s sᵀ for every located coordinate
// with force constant f and s-vectors s, f (s_a s_bᵀ + s_b s_aᵀ) for every interaction pair,
// packed as its lower triangle (element (r, c), r >= c, 1-based, at index r(r - 1)/2 + c - 1;
// Cartesian index of primary atom a and component k = 1..3 is 3(a - 1) + k). In derivative
// mode the same walk fills the derivative storage, one column per force constant.
#pragma once

#include <cstdint>

// Rebuilds ModelData.cartFMatrix from the force constants, or in derivative mode adds to
// ModelData.derivativeMatrix and derivativeCounts.
void buildcartfmatrix();

// Adds f s_i s_jᵀ, symmetrised, for coordinates i and j (1-based; equal for a diagonal term);
// fcon is the column that receives the term in derivative mode.
void addforceterm(int32_t i, int32_t j, double f, int32_t fcon);

