// Error estimates and correlations of the force constants after a step-by-step refinement,
// found by re-solving the model: how far each refined constant moves, the others held, before
// the deviation grows by a given fraction; and how a second constant follows when a first is
// set to five values about its refined one.
#pragma once

// Errors of every selected row from the final deviation of the refinement. 1 when all rows
// were treated; 0 on a confirmed Escape or a failed pass.
int lsqerrors(double deviation);

// Correlations of every ordered pair of selected rows, with the signed increment and the end
// criterion of the refinement. 1 when all pairs were treated; 0 on a cancel or a failed
// re-refinement.
int lsqcorrelations(const double* increment, const double* endCriterion);
