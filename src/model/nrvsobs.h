// The set-up of the NRVS orientation records and the areas of the observed NRVS spectra,
// used by the data-file reader, the start-up defaults and the NRVS calculation.
#pragma once

// For the current isotope configuration: the sine and cosine squares of theta and phi of
// the x, y and z orientation records, and the flag of a non-standard orientation.
void prepnrvsorientations();

// For every configuration below ModelData.isoConfigCount and each NRVS component: the
// trapezoid area into NrvsParams.obsArea and the largest ordinate into ModelData.obsSpecArea.
void nrvsobsarea();

// Trapezoid area and largest ordinate (first point excluded) of observed NRVS component j of
// configuration c; both 0 when the component has fewer than two points or no arrays.
void nrvsspectrumarea(int c, int j, double* area, double* peak);
