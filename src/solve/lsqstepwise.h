// Step-by-step least-squares refinement of force constants: one constant at a time is moved by
// a fixed increment while the deviation of a full solution pass does not grow, until a cycle
// over all refined constants improves the deviation by no more than the end criterion.
// Refine mode 2 works on the observed frequencies; refine mode 3 on the observed NRVS
// intensities (with the frequencies when asked), its preparation in lsqnrvs.
#pragma once

// The deviation measure at the end of the previous cycle.
extern double lsqCycleDeviation;

// The run of the calculation driver: set-up, cycles, optional errors and correlations and the
// closing listings. True when complete; false when refused, cancelled, stopped or a pass
// failed, with the force constants and flags as they were at the start.
bool steplsqrefine();

// The refinement cycles. list 1: the main run with its listing lines and final pass; 0: the
// silent re-refinement of the correlation run. increment is signed (negative for "Down-up").
// deviationOut receives the deviation at the end. 1 when the cycles converged; 0 when
// cancelled, stopped or a pass failed.
int lsqcycles(int list, const double* increment, const double* endCriterion, double* deviationOut);

// Step and end-criterion replacements: an increment of 0 or less is used as 0.001 and one
// above 0.5 as 0.1; an end criterion of 0 or less as 0.1.
double lsqincrement(double h);
double lsqendcriterion(double e);
