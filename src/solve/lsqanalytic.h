// Analytical least-squares refinement of force constants on observed frequencies: the set-up,
// the fit of the centred normal equations (a linear model with a free constant term), the
// correlation coefficients, the update by the step factor, the convergence test with the
// revert of a cycle that did not improve, and the end of the run. Reached by the solution
// driver through its refinement steps (lsqprepare, lsqcycleline, lsqstep).
#pragma once

#include <cstdint>
#include <vector>

// The centred fit of n refined constants to N observations: S the sum of the observations,
// x[l] the sums of the derivatives, b[l] the sums of derivative times observation and C the
// n x n row-major sums of derivative products (lower triangle used). fitted[l] receives the
// fitted value of refinement index l + 1, correlations (when given) the coefficients of rows
// 2..n one after the other. Returns the determinant of the scaled normal matrix: 0 when it is
// singular (fitted is then left empty), 1.0 for the single-observation single-constant rule.
double lsqcentredfit(int32_t n, int32_t N, double S, std::vector<double> x, std::vector<double> b,
                     std::vector<double> C, std::vector<double>& fitted,
                     std::vector<double>* correlations);

// The normal matrix of the fit above, centred (N C - x x'), both triangles filled.
std::vector<double> lsqcentredmatrix(int32_t n, int32_t N, const std::vector<double>& x,
                                     std::vector<double> C);

// Refinement steps of the solution driver. Before it moves the constants, a step refuses more
// constants than observations and stops on a normal matrix too ill-conditioned to solve
// (lsqconditioning); either way the start values come back and the final pass lists them.
void lsqprepare();
void lsqcycleline(int cycle);
void lsqstep(int& cycle);

// Ends an analytical run after the driver returned ok: the least-squares flags go back to
// their entry values and, when the run stopped on a failure, so do the force constants.
// True when the refined values may be copied into the specifications.
bool lsqfinishanalytic(bool ok);
