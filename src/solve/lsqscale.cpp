// The Cartesian scale-factor search: the matrix and ModelData.cartForceDerivedScale are
// multiplied together, so the scale found is relative to the matrix as read.
#include "solve/lsqscale.h"
#include "base/coreservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "base/strutil.h"
#include "platform/msgservice.h"
#include "solve/cartforcefile.h"
#include "solve/lsqcommon.h"
#include "solve/scratchstore.h"
#include "solve/solvemodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kScaleStep = 0.01;        // trial factors 1 + step and 1 - step
constexpr double kScaleEndCriterion = 0.1; // cm-2: the least improvement worth another trial

// Scales the packed triangle, n(n + 1) / 2 entries capped at the stored size, together with the
// derived scale, so the derived scale always gives the total factor applied to the matrix as read.
void scalematrix(double g)
{
    ModelDataBlock& m = ModelData;
    const int64_t n = m.cartCoordCount;
    const int64_t count = n * (n + 1) / 2;
    for (int64_t i = 0; i < count && i < m.cartFMatrixSize; ++i)
        m.cartFMatrix[i] *= g;
    m.cartForceDerivedScale *= g;
}

double avdev()
{
    // 0 when no frequency was matched.
    return ModelData.devCount > 0 ? ModelData.devSum / ModelData.devCount : 0.0;
}

void statistics(const char* heading)
{
    const ModelDataBlock& m = ModelData;
    if (m.listingFile != nullptr)
        std::fprintf(m.listingFile,
                     "%s -  Frequencies - Av Dev: %8.2f  Av Sq Dev: %9.1f  Total Sq. Dev: %g\n",
                     heading, avdev(), lsqfreqavsqdev(), m.devSqSum);
}

bool setup()
{
    if (!beginsymmetryanalysis())
        return false;
    if (!allocsolvearrays()) {
        scratchclose();
        return false;
    }
    return true;
}

// A pass on the frequencies alone, whatever the refine mode.
int frequencypass()
{
    const SolveSteps& steps = coreServices.solve;
    // 0, taken as a failed pass, when no calcmodes step is installed.
    return steps.calcmodes != nullptr ? steps.calcmodes(0) : 0;
}

// A pass of the search; false (after the stop message) when its deviation is not finite.
bool trialpass(double& avSqDev)
{
    if (frequencypass() != 1)
        return false;
    avSqDev = lsqfreqavsqdev();
    if (!std::isfinite(avSqDev)) {
        lsqstopmessage(LsqStop::NotFinite);
        return false;
    }
    return true;
}

// Steps 8 to 10: the ratio correction and the trials; false when the run must stop.
bool search(int& trials)
{
    ModelDataBlock& m = ModelData;
    if (m.devCount == 0) {
        lsqstopmessage(LsqStop::NoObservation);
        return false;
    }
    // The mean ratio is squared because frequencies go as the root of the force constants. For
    // example, a mean of 1.02 scales the matrix, and sets the derived scale, to 1.0404.
    m.freqRatioSum /= m.devCount;
    m.cartForceDerivedScale = 1.0;
    scalematrix(m.freqRatioSum * m.freqRatioSum);
    double best = 0.0, now = 0.0;
    if (!trialpass(best))
        return false;
    statistics("\n ** Ratio correction");
    trials = 0;
    for (int dir = 0; dir < 2; ++dir) {
        const double g = dir == 0 ? 1.0 + kScaleStep : 1.0 - kScaleStep;
        const double start = best;
        for (;;) {
            if (checkabort())
                return false;
            // The count is shared by both directions.
            if (++trials > kLsqCycleCap) {
                lsqstopmessage(LsqStop::CycleCap);
                return false;
            }
            scalematrix(g);
            if (!trialpass(now))
                return false;
            // Stops when the improvement is below 0.1 cm-2, including when the deviation got
            // worse.
            if (kScaleEndCriterion > best - now)
                break;
            best = now;
        }
        // Only a step that made things worse is undone; a small gain is kept.
        if (now > best)
            scalematrix(1.0 / g);
        // If going up lowered the deviation at all, going down is not tried. For example: start
        // 50.0, then 49.0 (kept), then 49.5 (undone), and since 50.0 > 49.5 the search ends.
        if (dir == 0 && start > now)
            break;
    }
    return true;
}

} // namespace

bool lsqscalefactor()
{
    ModelDataBlock& m = ModelData;
    // Set during setup and cleared before the passes of the search.
    AppState.finalPass = 1;
    if (checkabort() || !setup())
        return false;
    lsqAvSqDev = 0.0;
    AppState.finalPass = 0;
    if (m.listingFile != nullptr) {
        std::fprintf(m.listingFile, "\n------------------------------------\n");
        std::fprintf(m.listingFile,
                     "\n Least Squares for Cartesian scale factor - Step: %8.4f  End "
                     "Criterion:%9.4f\n",
                     kScaleStep, kScaleEndCriterion);
    }
    if (!readcartforcefile()) {
        scratchclose();
        return false;
    }
    lsqConverged = 0;
    if (frequencypass() != 1) {
        showmessage("Bad calculation at start of least squares", "error");
        scratchclose();
        return false;
    }
    statistics("\n ** Start");
    const double keptScale = m.cartForceDerivedScale;
    // The copy lets a stopped search put back the matrix and scale from the file.
    const std::vector<double> matrix(m.cartFMatrix, m.cartFMatrix + m.cartFMatrixSize);
    int trials = 0;
    if (!search(trials)) {
        // The matrix and the derived scale go back to what the file gave.
        std::copy(matrix.begin(), matrix.end(), m.cartFMatrix);
        m.cartForceDerivedScale = keptScale;
        scratchclose();
        return false;
    }
    if (m.listingFile != nullptr) {
        char heading[48];
        std::snprintf(heading, sizeof heading, "\n ** Final - Cycle %3d", trials);
        statistics(heading);
        std::fprintf(m.listingFile, "\n");
        std::fprintf(m.listingFile, "\n ** Factor to multiply Cartesian forces:  %9.4f\n",
                     m.cartForceDerivedScale);
    }
    char question[96];
    std::snprintf(question, sizeof question, "Derived scale factor is %9.4f - keep this?",
                  m.cartForceDerivedScale);
    // Only the factor is kept or not; the scaled matrix stays either way.
    if (showmessage(question, "", MsgButtons::OkCancel) == MsgAnswer::Ok)
        m.cartForceFactor = m.cartForceDerivedScale;
    // Since finalPass was cleared above, this closing pass runs unless a pass set it again.
    if (!AppState.finalPass) {
        AppState.finalPass = 1;
        frequencypass();
    }
    scratchclose();
    if (coreServices.solve.listfrequencies != nullptr)
        coreServices.solve.listfrequencies();
    return true;
}
