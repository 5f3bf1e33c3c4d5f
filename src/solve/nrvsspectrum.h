// The NRVS spectrum at the observed points: one mode's NRVS intensity, the calculated and
// observed intensities at every observed frequency of the current isotope configuration, the
// scales of the observed spectra and the weighted squared deviations the NRVS fit minimises.
//
// Components j: 0 average, 1 x, 2 y, 3 z; frequencies in cm-1; modes counted from 1.
#pragma once

#include <cstdint>

// The calculated and observed intensities at one observed frequency.
struct NrvsPoint {
    double calc[4];   // average, x, y, z
    double obs[4];    // 0 where the component has no observed value at this point
    double frequency; // cm-1
};

// The point buffer and the records it can hold (NrvsParams.pointCount are in use).
extern NrvsPoint* nrvsPoints;
extern int32_t nrvsPointCapacity;

// NRVS intensity of mode m in component j (lineNorm x factor, 0 when negative), its frequency
// and skip (1 when NRVS is off or the mode sits at or below 1 cm-1).
double nrvsmodefactor(int j, int32_t m, double* freq, int* skip);

// Fills the point records of the current configuration and, in normalisations 0 and 1, the
// scales of its observed components.
void calcnrvsspectrum();

// Adds the current configuration's weighted squared deviations to the sums of nrvsParams.
void nrvsdeviations();

// Allocates the point buffer for the observed NRVS points of the current configuration plus
// 20; null when the memory cannot be had. freenrvspoints releases it.
NrvsPoint* allocnrvspoints();
void freenrvspoints();
