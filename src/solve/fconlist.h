// Listings of the force constants in the calculation listing: the constants selected for least
// squares (starting values and each cycle's new values), the return to the previous cycle's
// values, and the table of ranked contributions of each constant to the modes.
//
// Rows are the 1-based force-constant rows: valence, Urey-Bradley f, f' and kappa, then the
// automatic and the manual interactions (ModelData.fconTotal rows in all).
#pragma once

#include <cstdint>
#include <vector>

// Each row's value before the last refinement update (row r at index r - 1), sized by the
// force-constant count.
extern std::vector<double> lastFconValues;

// The value of row r (1-based) where the calculation reads it, and its replacement: every
// refinement, the held constants' share of the analytical sums, the save and the revert go
// through this one pair. Valence and Urey-Bradley f rows: FconEntry.value of the row; f' rows
// (f' given): FconEntry.value2 of the bond's f row, the f' row's own value kept equal; kappa
// rows: the kappa of the polyhedron owning the row, the row's own value kept equal;
// interactions: their force. The kinds are told apart by the rows the table holds, never by
// counters of an earlier table. Rows outside 1..fconTotal read 0 and are not written.
double fconrowvalue(int32_t r);
void setlsqrow(int32_t r, double value);

// Keeps every row's current value in lastFconValues (the mirror of revertfcons).
void savefconvalues();

// Lists the rows selected for least squares: kind 0 with their starting values, any other kind
// as the new values of cycle `cycle`.
void listfcons(int32_t kind, int32_t cycle);

// Puts every force constant back to its value in lastFconValues, saying so in a final pass.
void revertfcons();

// Writes the ranked-contribution table (when its listing option is on and no Cartesian force
// matrix is used) and releases it. The caller closes the symmetry-coordinate store first.
void listcontributions();

// Writes row (0-based) of the ranked table: number, value, then its entries four to a line.
void writecontribution(int32_t row, double value);
