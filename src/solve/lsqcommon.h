// Shared pieces of the three least-squares refinements: the cycle cap, the row values of the
// force-constant table, the deviation measure of a solution pass, the state a run starts from
// (kept so that a failed run leaves the data set as it found it) and the one way a run stops
// on a failure, with its message and listing line.
//
// Rows are the 1-based force-constant rows: valence, Urey-Bradley f, f' and kappa, then the
// automatic and the manual interactions; fconrowvalue and setlsqrow (solve/fconlist.h) read
// and replace their values.
#pragma once

#include "solve/fconlist.h"

#include <cstdint>
#include <functional>
#include <vector>

// Bound on the analytical cycles, the step-by-step cycles, each silent re-refinement of the
// correlation run and the trials of the scale-factor search: a refinement that has not met
// its end criterion after this many is not going to.
constexpr int kLsqCycleCap = 100;

// One solution pass of a refinement through the installed species loop: NRVS argument 1 in
// refine mode 3, else 0. 1 when complete, 0 when cancelled or failed.
int lsqsolutionpass();
// The average squared frequency deviation of the last pass (0 when nothing was matched).
double lsqfreqavsqdev();
// The quantity a step-by-step refinement minimises: the frequency average in refine mode 2;
// in refine mode 3 the NRVS average plus the weighted frequency average when asked for.
double lsqdeviation();

// Why a run stopped without a result. NoImprovement: the analytical update made the deviation
// worse and was reverted to the start values.
enum class LsqStop { Singular, NoObservation, NotFinite, NoImprovement, CycleCap };

// ---------------------------------------------------------------------------
// ILL-POSED PROBLEMS
// ---------------------------------------------------------------------------

// The measure of a normal matrix: the reciprocal condition number of its correlation matrix
// (the matrix scaled to a unit diagonal, so that the units of the constants do not count),
// smallest over largest eigenvalue (LAPACK dsyev). A constant that changes no calculated value
// makes the matrix singular (0).
//
// Below kLsqSingularConditioning the matrix is singular to working precision: its smallest
// eigenvalue is within a few thousand roundings (double epsilon 2.2e-16) of the largest's, the
// sums of the passes are not that exact, and the solve would keep no digit of the weakest
// combination of the constants. The run is refused.
constexpr double kLsqSingularConditioning = 1e-12;
// Below kLsqCorrelatedConditioning the worst-determined combination of the constants has a
// thousand times the variance of the best (for two constants, a correlation beyond 0.998).
// Such constants are common in force fields and the solve is still exact to many digits: the
// run goes on and the listing names them.
constexpr double kLsqCorrelatedConditioning = 1e-3;
static_assert(kLsqSingularConditioning < kLsqCorrelatedConditioning,
              "a refused matrix is also a strongly correlated one");
// A constant whose share of the eigenvector of the smallest eigenvalue reaches this is one of
// the constants the observations hardly tell apart.
constexpr double kLsqInvolvedShare = 0.2;

struct LsqConditioning {
    double rcond = 1.0;            // smallest over largest eigenvalue of the correlation matrix
    std::vector<int32_t> involved; // refinement indices (1-based) of the weakest direction
    bool solvable() const { return rcond >= kLsqSingularConditioning; }
    bool correlated() const { return rcond < kLsqCorrelatedConditioning; }
};

// The conditioning of the normal matrix c of n refined constants (n x n, row-major, both
// triangles filled).
LsqConditioning lsqconditioning(int32_t n, const std::vector<double>& c);

// The signed deviations of the observations of a solution pass, in the order they enter its
// deviation measures: calculated minus observed frequency (cm-1), and the NRVS intensity
// deviations times the root of their weight factor. The check below forms its normal matrix
// from the changes the constants make in them.
struct LsqResiduals {
    std::vector<double> frequencies, nrvs;
};
// While set, every solution pass appends its deviations here.
extern LsqResiduals* lsqResiduals;

// The check of every refinement before its first cycle: the constants to refine do not
// outnumber the observations used, and the normal matrix J'J of the changes the constants make
// in the weighted deviations of a solution pass (J by one trial pass per refined row r, moved
// by its step) is not singular; strongly correlated constants get a warning line in the
// listing. The trial passes measure the frequencies themselves, so constants that only
// symmetry-equivalent coordinates tell apart give equal columns whatever the refinement's own
// sums hold. A trial pass that uses another number of observations than the first leaves
// the matrix unchecked, with a warning line in the listing. Refused after the message; Failed
// when a pass failed. The rows keep their values; the results of the passes are those of the
// last trial pass.
enum class LsqPosed { Yes, Refused, Failed };
// How a refinement reads, replaces and steps the value of row r.
struct LsqTrialRows {
    std::function<double(int32_t)> value;
    std::function<void(int32_t, double)> set;
    std::function<double(int32_t)> step;
};
LsqPosed lsqcheckposed(const LsqTrialRows& rows);

// The refusal before the first cycle when more constants are to be refined than observations
// are used, and the stop on a singular normal matrix naming its constants (by their
// force-constant numbers): message box and listing line, after which the caller restores the
// start.
void lsqrefusal(int32_t constants, int32_t observations);
void lsqillconditioned(const LsqConditioning& c);
// The warning line of the listing on strongly correlated constants (a run that goes on).
void lsqcorrelated(const LsqConditioning& c);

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
