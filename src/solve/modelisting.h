// The per-mode listing of the final pass: the block of each analysed mode (frequency and
// intensities, NRVS factors, grouped coordinate changes, energy fractions of every force-
// constant row, polarisability tensor and dipole components, individual coordinate changes and
// atomic displacements), the species' average energy contributions, and the PED-curve values.
//
// Rows are the 1-based force-constant rows: valence, Urey-Bradley, then the automatic and the
// manual interactions. Energies are the rows' sums of force constant x change squared; a
// fraction is a row's energy over the mode's total E2 (0 when the mode carries no energy).
#pragma once

#include <cstdint>
#include <cstdio>

// Energy of row r (1-based) in the mode being analysed.
double rowenergy(int32_t r);
// Fraction of row r in a mode of total energy E2; 0 when E2 is not positive.
double energyfraction(int32_t r, double E2);

// Writes the block of mode K (position m in the species, total energy E2) to the listing when
// the final pass lists modes ("Basic data for each mode" on), entering each listed fraction
// into ModelData.fconEnergySum and the ranked-contribution table, and writes the mode's
// modes-file lines.
void writemodeblock(int32_t K, int32_t m, double E2);

// The species' average energy contributions after its last mode.
void writespeciessummary();

// The four PED-curve values of mode K, when the curves are on.
void storepedfractions(int32_t K, double E2);

// Row writers shared by the listing sections (exposed for their tests): a group row of 14-
// character label and 6 values a line (changes "%11.2E", fractions "%11.4f"), an individual
// row of 8 values a line under its label.
enum class GroupValues { kChanges, kFractions };
void writegrouprow(FILE* f, const char* label, const double* values, int32_t count,
                   GroupValues kind);
void writeindividualrow(FILE* f, const char* label, const double* values, int32_t count);
