// The solution driver of a single calculation and of the analytical least squares: the
// symmetry analysis into the scratch store, then the passes of the species loop, the
// refinement steps between them and the result listings after the last.
#pragma once

// Runs the solution; true when it ran to its end (or stopped after the symmetry analysis in
// symmetry-only mode, or because this build has no solution pass), false when it was
// cancelled, a pass failed or the scratch store could not be opened.
bool solvemodes();

// The symmetry analysis: symmetrycoords for every species taking part, in pass order (the
// g pass, then the u pass of a centric group), each record appended to the open scratch
// store. Expects ModelData.parityPass 0 and ModelData.paritySuffix set. False when a record
// could not be stored (after the message).
bool writesymcoords();

// Starts the symmetry analysis of a series of passes: species counters and parity suffix
// reset, then, outside derivative mode, the scratch store opened and the symmetry coordinates
// written into it. False after the message, the store closed again.
bool beginsymmetryanalysis();

// The F and G blocks and eigenvalues of one species, sized by ModelData.maxSpeciesCoordCount,
// and the mode positions unless only symmetry or frequencies are asked for; false after the
// message when they cannot be had.
bool allocsolvearrays();

// Least-squares state shared with the refinement steps: set when the end criterion is met;
// the average squared frequency deviation of the last pass.
extern int lsqConverged;
extern double lsqAvSqDev;
