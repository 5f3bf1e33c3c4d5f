// The detailed analysis of one mode, as the per-species solver calls it: displacements and
// their scaling, intensities and NRVS factors, energy distribution, mode record and per-mode
// listing, and the species' energy summary. This build has no detailed analysis yet:
// modeanalysisready() says so and the solver then counts every mode as not analysed.
#pragma once

#include <cstdint>

// True when the routines below carry out the analysis.
bool modeanalysisready();

// Before the mode is numbered: displacements of mode position m (1-based in the species) with
// energy quantum q (mdyn A), intensities, NRVS and bond terms, energy distribution; leaves
// the total in ModelData.modeEnergy. K is the number the mode will get.
void analysemode(int32_t m, int32_t K, double q);
// After the mode is numbered K: stores its intensities and NRVS factors.
void storemodeintensities(int32_t K);
// After the least-squares sums: mode record, per-mode listing and PED-curve values.
void writemodeoutputs(int32_t m, int32_t K);
// After the last mode of the species: its energy-contribution summary.
void writespeciessummary();
