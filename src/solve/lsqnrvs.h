// The NRVS side of the step-by-step refinement (refine mode 3): the preparation of the
// orientations, line norm and observed areas, the spacing of the observed points that weights
// every intensity deviation, the listing lines of the limits and orientations used, and the
// point buffer of the run. Frequencies in cm-1.
#pragma once

#include <cstdio>

// The preparation before the run: orientations, line norm and observed areas, then the point
// spacing. False after a message when the structure has no NRVS-active atom or the observed
// points cannot give a spacing.
bool nrvsrefineprepare();

// NrvsParams.pointSpacing from the observed NRVS points of the current configuration:
// with i the last point of 0.01 cm-1 or more, (x[i - 1] - x[0]) / i. False after a message
// when there are no points or fewer than two of 0.01 cm-1 or more.
bool nrvspointspacing();

// The frequency limits and, when refining by orientations, the orientations used.
void writenrvsrefinelimits(FILE* out);

// The point buffer of the run; false when it cannot be had.
bool nrvsrefinebuffer();
void nrvsrefinerelease();
