// Analytical least-squares refinement of force constants on observed frequencies: the set-up,
// the fit of the normal equations (the observed energies as a linear model of the refined
// constants, without a constant term), the correlation coefficients, the update by the step
// factor, the convergence test with the revert of a cycle that did not improve, and the end of
// the run. Reached by the solution driver through its refinement steps (lsqprepare,
// lsqcycleline, lsqstep).
#pragma once

#include <cstdint>
#include <vector>

// The fit of n refined constants to N observations y = sum over l of F_l d_l: S the sum of
// the observations, b[l] the sums of derivative times observation and C the n x n row-major
// sums of derivative products (lower triangle used). No constant term is fitted: an energy
// added to every observed mode has no physical meaning, and without it the fixed point of the
// refinement is the least-squares optimum of the frequency deviations (the derivatives are
// proportional to those of the frequencies). fitted[l] receives the fitted value of refinement
// index l + 1, correlations (when given) the coefficients of rows 2..n one after the other.
// Returns the determinant of the scaled normal matrix: 0 when it is singular (fitted is then
// left empty), 1.0 for the single-observation single-constant rule.
double lsqnormalfit(int32_t n, int32_t N, double S, std::vector<double> b, std::vector<double> C,
                    std::vector<double>& fitted, std::vector<double>* correlations);

// The normal matrix of the fit above with both triangles filled from the lower one.
std::vector<double> lsqnormalmatrix(int32_t n, std::vector<double> C);

// Refinement steps of the solution driver. Before it moves the constants, a step refuses more
// constants than observations and stops on a normal matrix singular to working precision
// (lsqconditioning); either way the start values come back and the final pass lists them.
// Strongly correlated constants get a warning line in the listing, once a run. A run whose
// only update made the deviation worse stops with the start values.
void lsqprepare();
void lsqcycleline(int cycle);
void lsqstep(int& cycle);

// Ends an analytical run after the driver returned ok: the least-squares flags go back to
// their entry values and, when the run stopped on a failure, so do the force constants.
// True when the refined values may be copied into the specifications.
bool lsqfinishanalytic(bool ok);
