// Step-by-step least squares: the run (set-up, cycles, errors and correlations, closing
// listings) and the cycles of one-dimensional searches along each refined constant.
#include "solve/lsqstepwise.h"
#include "base/coreservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "base/strutil.h"
#include "model/calcprogress.h"
#include "model/coordsearch.h"
#include "model/symcoords.h"
#include "platform/msgservice.h"
#include "solve/fconlist.h"
#include "solve/lsqcommon.h"
#include "solve/lsqerrors.h"
#include "solve/lsqnrvs.h"
#include "solve/scratchstore.h"
#include "solve/solvemodes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Runs a step-by-step least-squares refinement of force constants. steplsqrefine checks the input,
// allocates the non-convergence marks, saves the start state and works out the signed increment
// and the end criterion. refine then sets the refine flags, runs the symmetry set-up, checks the
// problem and calls lsqcycles. In each cycle searchrow moves each refined constant in one
// direction, then the other, as long as a full solution pass does not raise the deviation. The run
// ends when a cycle's fractional improvement is at most the end criterion, and errors,
// correlations and a closing pass may follow. lsqCycleDeviation holds the deviation at the end of
// the previous cycle and is the base of that fraction.
double lsqCycleDeviation = 0.0;

namespace {

constexpr double kSmallestIncrement = 0.001;  // replaces an increment of 0 or less
constexpr double kLargestIncrement = 0.5;     // above it the increment is ...
constexpr double kReplacedIncrement = 0.1;    // ... used as this
constexpr double kReplacedEndCriterion = 0.1; // replaces an end criterion of 0 or less
constexpr double kDefaultChangeLimit = 0.5;   // replaces a change limit of 0 or less
// Without this tolerance, rounding noise in a pass could refuse a step that leaves the deviation
// effectively unchanged.
constexpr double kRiseTolerance = 1e-7;       // a step may raise the deviation this much
// This value only appears in a cycle line when the user cancels during cycle 1, before any
// fraction has been computed.
constexpr double kNoFraction = -999.9;        // fractional change before any is known
constexpr double kDefaultPointSpacing = 2.0;  // NRVS point spacing outside refine mode 3

// Set when the user confirms a stop. lsqConverged is then also set, so the cycle loop ends, but
// lsqcycles still returns 0.
bool cancelled = false;

// The deviation of the pass just run; a stop when nothing was matched or it is not finite.
bool passdeviation(double& d)
{
    d = lsqdeviation();
    // In refine mode 2 a zero match count means no observed frequency was paired, so the deviation
    // means nothing.
    if (ModelData.refineMode == 2 && ModelData.devCount == 0) {
        lsqstopmessage(LsqStop::NoObservation);
        return false;
    }
    // A NaN has to be stopped here: now - best > tolerance is false for NaN, so searchrow would
    // accept the step as an improvement.
    if (!std::isfinite(d)) {
        lsqstopmessage(LsqStop::NotFinite);
        return false;
    }
    return true;
}

// Writes the cycle-0 lines in one of three layouts: frequencies only (mode 2), NRVS intensities
// with frequencies and a total, or NRVS intensities alone. The total is lsqCycleDeviation, which
// lsqcycles has just set from the first pass.
void startlines()
{
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    if (out == nullptr)
        return;
    if (m.refineMode == 2) {
        std::fprintf(out,
                     " --- Cycle %3d - Frequencies - Av Sq Dev: %g\n\n"
                     "---------------------------------------------\n\n",
                     0, lsqfreqavsqdev());
    } else if (nrvsParams.useFrequencies) {
        std::fprintf(out, " --- Cycle %3d - Frequencies - Av Sq Dev: %g\n\n", 0, lsqfreqavsqdev());
        std::fprintf(out,
                     " --- Cycle %3d - NRVS Intensities - Av Sq Dev: %g  Total - Av Sq Dev: %g\n\n"
                     "---------------------------------------------\n\n",
                     0, nrvsParams.avgSqDev, lsqCycleDeviation);
    } else {
        std::fprintf(out,
                     " --- Cycle %3d - NRVS Intensities - Av Sq Dev: %g\n\n"
                     "---------------------------------------------\n\n",
                     0, nrvsParams.avgSqDev);
    }
}

// now is the total deviation after the cycle, and f is its fractional change against the previous
// cycle.
void cyclelines(int cycle, double now, double f)
{
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    if (out == nullptr)
        return;
    if (m.refineMode == 2) {
        std::fprintf(out, " --- Cycle %3d - Frequencies - Av Sq Dev: %g  Fract. change: %g\n\n",
                     cycle, lsqfreqavsqdev(), f);
    } else if (nrvsParams.useFrequencies) {
        std::fprintf(out, " --- Cycle %3d - Frequencies - Av Sq Dev: %g\n\n", cycle,
                     lsqfreqavsqdev());
        std::fprintf(out,
                     " --- Cycle %3d - NRVS Intensities - Av Sq Dev: %g  Total - Av Sq Dev: %g  "
                     "Fract. change: %g\n\n",
                     cycle, nrvsParams.avgSqDev, now, f);
    } else {
        std::fprintf(out,
                     " --- Cycle %3d - NRVS Intensities - Av Sq Dev: %g  Fract. change: %g\n\n",
                     cycle, nrvsParams.avgSqDev, f);
    }
}

// The progress window's Cancel, reported at this point or (pending) at the cycle's refresh:
// true when the user confirms stopping the refinement.
bool progresscancel(int32_t r, bool& pending)
{
    char line2[sizeof ModelData.progressLine2];
    std::snprintf(line2, sizeof line2, "Refining FCON %d", r);
    // pending carries a Cancel seen at the cycle's own progress point to the first refined row.
    // Clearing it afterwards means one press is asked about only once.
    const bool pressed = !progresspoint(nullptr, line2, nullptr, CancelTo::Caller) || pending;
    pending = false;
    if (!pressed)
        return false;
    // Any answer other than Yes keeps refining.
    return showmessage("Cancel button pressed - stop least-squares now?", "", MsgButtons::YesNo) ==
           MsgAnswer::Yes;
}

// Failed means the whole run must stop: an abort, a pass that did not return 1, or a stop from
// passdeviation.
enum class Search { Done, Failed };

// The one-dimensional search of row r in both directions (step 4.3 of a cycle). best is the
// deviation so far and now the deviation of the last pass; both are updated.
Search searchrow(int cycle, int32_t r, double h, double& best, double& now)
{
    ModelDataBlock& m = ModelData;
    const double L = m.fconChangeLimit;
    const double start = best;
    const double initial = fconrowvalue(r);
    // dir 0 moves by +h and dir 1 by -h. Because h is already signed, the "Down-up" order
    // (negative h) tries downward first.
    for (int dir = 0; dir < 2; ++dir) {
        double last = fconrowvalue(r), a = 0.0;
        bool refused = false;
        // a only grows in magnitude, so this caps one direction's total move near h + L. For
        // example, with h 0.1 and L 0.5 the loop allows about six steps before |a| reaches 0.6.
        while (h + L > std::fabs(a)) {
            // An abort closes the scratch store here because the caller just returns 0.
            if (checkabort()) {
                scratchclose();
                return Search::Failed;
            }
            a += h;
            setlsqrow(r, fconrowvalue(r) + (dir == 0 ? h : -h));
            if (lsqsolutionpass() != 1 || !passdeviation(now))
                return Search::Failed;
            // A rise beyond tolerance refuses the step. The row goes back to its last accepted
            // value and the deviation to the best one, which ends this direction.
            if (now - best > kRiseTolerance) {
                setlsqrow(r, last);
                now = best;
                refused = true;
                break;
            }
            best = now;
            last = fconrowvalue(r);
        }
        // Reaching the limit without a refused step means the deviation kept falling. The constant
        // is reset to its value before the search, marked non-convergent and dropped from
        // refinement (lsq 0), and the deviation is taken back to the start value without a new
        // pass.
        if (!refused) {
            // The hint is "more" when the direction that ran away was upward: dir 0 in "Up-down"
            // order or dir 1 in "Down-up" order.
            const bool more = (dir == 0) == (m.lsqOrder == 0);
            if (m.listingFile != nullptr)
                std::fprintf(m.listingFile,
                             " *** Cycle %3d - No convergence for fcon %3d - last value: %10.5f  "
                             "Reset to %10.5f\n                 Try a value %s than the last "
                             "value. This fcon will not be refined further\n\n",
                             cycle, r, last, initial, more ? "more" : "less");
            setlsqrow(r, initial);
            if (m.notConvergent != nullptr)
                m.notConvergent[r - 1] = 1;
            m.fconInfo[r - 1].lsq = 0;
            now = best = start;
        }
        // If the first direction improved on the start, the opposite direction is not tried. A
        // first direction refused at its first step leaves now equal to start, so the second
        // direction is searched.
        if (dir == 0 && start > now)
            break;
    }
    return Search::Done;
}

// Step 2 of the run: the non-convergence marks, sized by the force-constant count.
bool allocmarks(int32_t*& marks)
{
    // Freeing first lets a second allocation replace the old array. The new array holds fconTotal
    // + 2 zeroed ints, for example 12 for 10 constants, or 2 when the count is not positive.
    std::free(marks);
    const size_t n = static_cast<size_t>(ModelData.fconTotal > 0 ? ModelData.fconTotal : 0) + 2;
    marks = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
    if (marks == nullptr)
        errormessage("New allocation for the least-squares marks failed");
    return marks != nullptr;
}

void freemarks(int32_t*& marks)
{
    // Nulling the pointer makes the repeated frees in steplsqrefine harmless, since freeing a null
    // pointer does nothing.
    std::free(marks);
    marks = nullptr;
}

// Step 7: the symmetry analysis into the scratch store and the species blocks.
bool solutionsetup()
{
    ModelDataBlock& m = ModelData;
    if (listingon(kListRepresentations) && m.listingFile != nullptr)
        std::fprintf(m.listingFile,
                     "\n------------------------------------\n\n Symmetry Analysis\n");
    if (!beginsymmetryanalysis())
        return false;
    // The scratch store is opened by the analysis, so a failed allocation closes it here.
    if (!allocsolvearrays()) {
        scratchclose();
        return false;
    }
    return true;
}

// The pass after the error and correlation runs: the NRVS refinement's runs as a plain
// calculation with the NRVS spectrum, so that every isotope configuration is solved.
int closingpass()
{
    ModelDataBlock& m = ModelData;
    if (m.refineMode != 3)
        return lsqsolutionpass();
    // refineMode is set to 0 only for the calcmodes call and restored to 3 after it. When no
    // calcmodes step is registered, the result 0 counts as a failure.
    m.refineMode = 0;
    const SolveSteps& steps = coreServices.solve;
    const int done = steps.calcmodes != nullptr ? steps.calcmodes(1) : 0;
    m.refineMode = 3;
    return done;
}

// Step 15: the error and correlation runs and the closing pass; false when one failed.
bool errorsandcorrelations(const double* increment, const double* e, double D)
{
    ModelDataBlock& m = ModelData;
    // Correlations need at least two refined constants.
    const bool correlations = m.lsqDoCorrelations && m.lsqFconCount > 1;
    if (!m.lsqDoErrors && !correlations)
        return true;
    if (!allocmarks(m.notConvergentCopy))
        return false;
    // Only the first fconTotal entries are copied. The two spare entries of the copy stay zero.
    for (int32_t r = 0; r < m.fconTotal; ++r)
        m.notConvergentCopy[r] = m.notConvergent[r];
    if (m.listingFile != nullptr)
        std::fprintf(m.listingFile,
                     "\n------------------------------------\n\n Doing errors/correlations\n\n");
    // finalPass is 0 throughout the error and correlation runs.
    AppState.finalPass = 0;
    bool ok = true;
    if (m.lsqDoErrors) {
        progresspoint(nullptr, nullptr, "Now doing errors");
        ok = lsqerrors(D) != 0;
    }
    if (ok && correlations) {
        progresspoint(nullptr, nullptr, "Now doing correlations");
        if (m.listingFile != nullptr)
            std::fprintf(m.listingFile,
                         "\n Correlations - outer variable steps are %5.2f times the increment\n\n",
                         m.corrStepFactor);
        ok = lsqcorrelations(increment, e) != 0;
    }
    if (ok) {
        // The closing pass runs only when every requested run succeeded. Its result must be
        // exactly 1.
        ok = closingpass() == 1;
        if (m.listingFile != nullptr)
            std::fprintf(m.listingFile, "\n");
    }
    // The copy is freed on every path after it was allocated.
    freemarks(m.notConvergentCopy);
    return ok;
}

// Steps 5 to 16 once the start is kept; false when the run did not complete.
bool refine(const double* increment, const double* e, double* D)
{
    ModelDataBlock& m = ModelData;
    const SolveSteps& steps = coreServices.solve;
    AppState.finalPass = 1;
    m.lsqFconCount = 0;
    for (int32_t r = 1; r <= m.fconTotal; ++r)
        m.fconInfo[r - 1].lsq = m.fconInfo[r - 1].lsq != 0 ? 0 : ++m.lsqFconCount;
    if (steps.writeoutputheaders != nullptr)
        steps.writeoutputheaders();
    if (checkabort() || !solutionsetup())
        return false;
    // finalPass is 1 only for the set-up and the headers, and 0 during the cycles.
    AppState.finalPass = 0;
    if (m.listingFile != nullptr)
        std::fprintf(m.listingFile,
                     "\n------------------------------------\n\n"
                     " Least Squares - fcon increment: %8.4f  Limit for fcon change:%7.3f\n\n"
                     " Factor for squared intensity deviations: %7.2f  Factor for squared "
                     "frequency deviations: %7.2f\n\n",
                     std::fabs(*increment), m.fconChangeLimit, nrvsParams.nrvsDeviationFactor,
                     nrvsParams.freqDeviationFactor);
    if (m.refineMode == 3)
        writenrvsrefinelimits(m.listingFile);
    if (steps.listfcons != nullptr)
        steps.listfcons(0, 0);
    if (m.refineMode == 3 && !nrvsrefinebuffer())
        return false;
    const double h = *increment;
    // The problem check gets the row getter, the row setter and the same signed step h for every
    // row. Any answer other than Yes ends the run.
    if (lsqcheckposed({fconrowvalue, setlsqrow, [h](int32_t) { return h; }}) != LsqPosed::Yes)
        return false;
    return lsqcycles(1, increment, e, D) == 1;
}

} // namespace

double lsqincrement(double h)
{
    if (h <= 0.0)
        return kSmallestIncrement;
    // An h of exactly 0.5 is kept, because only values above the largest increment are replaced.
    return h > kLargestIncrement ? kReplacedIncrement : h;
}

double lsqendcriterion(double e)
{
    return e <= 0.0 ? kReplacedEndCriterion : e;
}

int lsqcycles(int list, const double* increment, const double* endCriterion, double* deviationOut)
{
    ModelDataBlock& m = ModelData;
    const double h = *increment, e = *endCriterion;
    // Both flags are reset so that a second call, as in the correlation run, starts clean.
    lsqConverged = 0;
    cancelled = false;
    double f = kNoFraction;
    if (lsqsolutionpass() != 1)
        return 0;
    double now = 0.0;
    if (!passdeviation(now))
        return 0;
    lsqCycleDeviation = now;
    double best = now;
    if (list == 1)
        startlines();
    if (now == 0.0) {
        // A perfect fit: nothing to improve, the run ends as converged.
        lsqConverged = 1;
        if (list == 1) {
            AppState.finalPass = 1;
            // In the main run a perfect start still gets one pass with finalPass 1.
            lsqsolutionpass();
        }
        *deviationOut = now;
        return 1;
    }
    for (int cycle = 1; !lsqConverged; ++cycle) {
        if (cycle > kLsqCycleCap) {
            lsqstopmessage(LsqStop::CycleCap);
            return 0;
        }
        char line1[sizeof m.progressLine1];
        std::snprintf(line1, sizeof line1, "Least squares cycle %d", cycle);
        // A Cancel pressed here is not asked about yet; progresscancel asks at the first refined
        // row.
        bool pending = !progresspoint(line1, nullptr, nullptr, CancelTo::Caller);
        // This snapshot lets revertfcons go back if the converging cycle ends worse than it
        // started.
        savefconvalues();
        for (int32_t r = 1; r <= m.fconTotal; ++r) {
            // Rows that are unrefined, or were dropped by searchrow in an earlier cycle, are
            // skipped.
            if (m.fconInfo[r - 1].lsq == 0)
                continue;
            if (progresscancel(r, pending)) {
                lsqConverged = 1;
                cancelled = true;
                break;
            }
            // best and now carry from row to row, so each search starts from the deviation the
            // previous row left.
            if (searchrow(cycle, r, h, best, now) == Search::Failed)
                return 0;
        }
        if (!cancelled) {
            // For example, a previous deviation of 2.0 and a current one of 1.9 give f 0.05, which
            // converges with an end criterion of 0.1. A worsening (negative f) also counts as
            // converged, and a previous deviation of 0 gives f 0.
            f = lsqCycleDeviation != 0.0 ? (lsqCycleDeviation - now) / lsqCycleDeviation : 0.0;
            lsqConverged = e >= f ? 1 : 0;
        }
        if (list == 1)
            cyclelines(cycle, now, f);
        // This branch also runs after a cancel. The constants are reverted if the cycle made
        // things worse, then listed, and a last pass makes the stored results match the constants
        // that are kept.
        if (lsqConverged) {
            if (list == 1)
                AppState.finalPass = 1;
            if (now > lsqCycleDeviation)
                revertfcons();
            if (list == 1 && coreServices.solve.listfcons != nullptr)
                coreServices.solve.listfcons(1, cycle);
            lsqsolutionpass();
        }
        lsqCycleDeviation = now;
        if (list == 1 && !lsqConverged && coreServices.solve.listfcons != nullptr)
            coreServices.solve.listfcons(1, cycle);
    }
    *deviationOut = now;
    // A cancelled run returns 0 although the loop ended normally.
    return cancelled ? 0 : 1;
}

bool steplsqrefine()
{
    ModelDataBlock& m = ModelData;
    // The NRVS preparation comes before the force-constant check.
    if (m.refineMode == 3 && !nrvsrefineprepare())
        return false;
    if (m.fconInfo == nullptr || m.fconTotal < 1) {
        infomessage("Least squares: there are no force constants to refine.");
        return false;
    }
    if (m.fconChangeLimit <= 0.0)
        m.fconChangeLimit = kDefaultChangeLimit;
    if (!allocmarks(m.notConvergent))
        return false;
    // The start state is taken before any change, so that any failure can restore the constants
    // and flags.
    LsqStartState start;
    takelsqstart(start);
    if (m.refineMode != 3)
        nrvsParams.pointSpacing = kDefaultPointSpacing;
    const double h = lsqincrement(m.fconIncrement);
    // "Down-up" order (lsqOrder 1) negates the step: for example, an increment of 0.02 becomes
    // -0.02.
    const double increment = m.lsqOrder == 1 ? -h : h;
    const double e =
        lsqendcriterion(m.refineMode == 3 ? nrvsParams.endCriterion : m.stepEndCriterion);
    double D = 0.0;
    bool ok = refine(&increment, &e, &D);
    if (ok) {
        // The flags inverted by refine are restored before the error and correlation runs.
        restorelsqflags(start);
        ok = errorsandcorrelations(&increment, &e, D);
    }
    // Both mark arrays and the NRVS buffers are released whether or not the run succeeded.
    freemarks(m.notConvergentCopy);
    freemarks(m.notConvergent);
    nrvsrefinerelease();
    if (!ok) {
        scratchclose();
        restorelsqstart(start);
        return false;
    }
    // On success the contributions are listed while the scratch store is still open, and the
    // frequencies only after it is closed.
    if (coreServices.solve.listcontributions != nullptr)
        coreServices.solve.listcontributions();
    scratchclose();
    if (coreServices.solve.listfrequencies != nullptr)
        coreServices.solve.listfrequencies();
    return true;
}
