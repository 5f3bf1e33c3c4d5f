// The per-species solver: the secular equation of the current species (F and G blocks in
// ModelData), frequencies, mode numbering across the pass, the listing order, observed
// frequencies matched by position, the deviation statistics and the sums of the analytical
// least squares; the detailed analysis of each mode goes through solve/modeanalysis.h.
//
// Units: eigenvalues of F G in mdyn/A per amu, frequencies in cm-1, energies in mdyn A.
#pragma once

#include <cstdint>

constexpr double kFreqPerRootEigenvalue = 1302.8;   // cm-1 per sqrt(mdyn/A/amu)
constexpr double kEnergyPerWavenumber = 1.98648e-5; // mdyn A per cm-1 (h c)
constexpr double kZeroModeFrequency = 0.1;          // cm-1: below, a mode counts as zero
constexpr double kMinObservedFrequency = 1.0;       // cm-1: smaller observed values take no part
constexpr double kEnergyRatioTolerance = 0.05;      // |ratio - 1| of the energy-ratio warning
constexpr double kAtomsOfNormalisation = 100.0;     // energy normalised to 100 atoms
constexpr double kNoMatchDistance = 9.999e22;       // start of the isotope-match search

// Solves the current species and adds its modes to the pass. False when the user aborted,
// the solver failed ("feigen failed - error no. %d") or the mode capacity ran out ("Too many
// total modes - fatal error"); the modes numbered so far stay stored.
bool solvespecies();

// The energy quantum (mdyn A) of a mode of frequency f (cm-1), per 100 atoms unless the energy
// is normalised to the molecule or cell.
double modequantum(double f);

// Adds one observation o (cm-1) of the analysed mode with quantum q to the sums of the
// analytical least squares, from ModelData.lsqDeriv and ModelData.modeEnergy.
void addlsqsums(double o, double q);
