// Release of the current data set's memory in three groups (calculation results, structure
// and observed data, force field) and all of it at program end. Each routine may run again.
#pragma once

// Results and work arrays of the last calculation; closes a kept displacement file. With
// keepForNextRun (a recalculation of the same data set) the large work arrays are kept for it
// (base/keptblocks.h); otherwise the blocks kept before and the solution's work slots are freed
// as well.
void freecalcarrays(bool keepForNextRun = false);
// Input atoms, observed frequencies of every species and configuration, observed spectra.
void freestructure();
// The twelve specification arrays with their item lists and the force-constant table.
void freefcons();
// Everything above, then the GUI's own objects through coreServices.releaseGuiObjects
// (base/coreservices.h).
void freeall();
