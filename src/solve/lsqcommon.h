// Shared pieces of the three least-squares refinements: the cycle cap, the row values of the
// force-constant table, the deviation measure of a solution pass, the state a run starts from
// (kept so that a failed run leaves the data set as it found it) and the one way a run stops
// on a failure, with its message and listing line.
//
// Rows are the 1-based force-constant rows: valence, Urey-Bradley f, f' and kappa
// (FconEntry.value of the row), then the automatic and the manual interactions (their force).
#pragma once

#include "solve/fconlist.h"

#include <cstdint>
#include <vector>

// Bound on the analytical cycles, the step-by-step cycles, each silent re-refinement of the
// correlation run and the trials of the scale-factor search: a refinement that has not met
// its end criterion after this many is not going to.
constexpr int kLsqCycleCap = 100;

// Replaces the value of row r (rows outside 1..fconTotal are ignored); fconrowvalue reads it.
void setlsqrow(int32_t r, double value);

// One solution pass of a refinement through the installed species loop: NRVS argument 1 in
// refine mode 3, else 0. 1 when complete, 0 when cancelled or failed.
int lsqsolutionpass();
// The average squared frequency deviation of the last pass (0 when nothing was matched).
double lsqfreqavsqdev();
// The quantity a step-by-step refinement minimises: the frequency average in refine mode 2;
// in refine mode 3 the NRVS average plus the weighted frequency average when asked for.
double lsqdeviation();

// Why a run stopped without a result.
enum class LsqStop { Singular, NoObservation, NotFinite, CycleCap };

// Every force-constant value a refinement can change, with the least-squares flags, taken at
// the start of a run.
struct LsqStartState {
    std::vector<double> values, value2s, kappas, autoForces, manForces;
    std::vector<int32_t> flags;
    bool taken = false;
};

// Takes the state of the current data set; puts it back (values and flags).
void takelsqstart(LsqStartState& s);
void restorelsqstart(const LsqStartState& s);
// Puts back only the flags.
void restorelsqflags(const LsqStartState& s);

// The message and the listing line of a stop, after which the caller restores the start.
void lsqstopmessage(LsqStop why);
