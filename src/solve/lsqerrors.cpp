// Error estimates by linear interpolation of the crossing of the target deviation, and
// correlations by silent single-constant re-refinements about the refined values.
#include "solve/lsqerrors.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "platform/msgservice.h"
#include "solve/lsqcommon.h"
#include "solve/lsqstepwise.h"
#include "solve/scratchstore.h"

#include <cstdio>
#include <vector>

namespace {

// Written back into ModelData, so a fraction of 0 or less stays replaced for later runs.
constexpr double kDefaultRelChange = 0.001; // replaces a fraction of 0 or less
constexpr int kErrorSteps = 200;            // steps searched per direction
// The outer row takes the values initial - 2t, initial - t, initial, initial + t and initial + 2t,
// and the listing prints exactly five columns, so it relies on kPoints being 5.
constexpr int kHalfPoints = 2;              // the correlation run's outer points: 2 N + 1
constexpr int kPoints = 2 * kHalfPoints + 1;

bool marked(int32_t r)
{
    // A null copy means no row is marked; r is 1-based.
    return ModelData.notConvergentCopy != nullptr && ModelData.notConvergentCopy[r - 1] != 0;
}

std::vector<int32_t> currentflags()
{
    const ModelDataBlock& m = ModelData;
    std::vector<int32_t> flags;
    for (int32_t r = 0; r < m.fconTotal; ++r)
        flags.push_back(m.fconInfo[r].lsq);
    return flags;
}

void putflags(const std::vector<int32_t>& flags)
{
    for (size_t r = 0; r < flags.size(); ++r)
        ModelData.fconInfo[r].lsq = flags[r];
}

// One direction of the error search of row r: the error (0 when T is not crossed) and the
// step count (kErrorSteps when not crossed). False on a cancel or a failed pass.
bool errordirection(int32_t r, int dir, double initial, double s, double deviation, double T,
                    double& error, int& steps)
{
    const ModelDataBlock& m = ModelData;
    double a = 0.0, previous = deviation;
    // Walks a = s, 2s, 3s and so on away from the refined value, downwards for dir 0 and upwards
    // for dir 1, with every other row kept at its current value.
    for (int k = 0; k < kErrorSteps; ++k) {
        a += s;
        // Past the change limit the search ends as a success, so error stays 0 and steps stays
        // kErrorSteps; lsqerrors puts the row back afterwards.
        if (a > m.fconChangeLimit) {
            char text[96];
            std::snprintf(text, sizeof text, " ** Exceeded limit of %6.3f in the force constant\n",
                          m.fconChangeLimit);
            showmessage(text, kCaptionWarning);
            if (m.listingFile != nullptr)
                std::fprintf(m.listingFile, "%s\n", text);
            return true;
        }
        if (checkabort()) {
            scratchclose();
            return false;
        }
        setlsqrow(r, dir == 0 ? initial - a : initial + a);
        if (lsqsolutionpass() != 1) {
            setlsqrow(r, initial);
            return false;
        }
        const double dev = lsqdeviation();
        if (dev >= T) {
            // Linear interpolation between the last two steps, with previous starting at the
            // refined deviation at a = 0. For example, with s = 0.01, previous 1.0 at a = 0.02,
            // dev 1.2 at a = 0.03 and T = 1.1, the error is 0.02 + 0.1 * 0.01 / 0.2 = 0.025.
            error = (a - s) + (T - previous) * s / (dev - previous);
            // k is 0-based; the listing adds 1.
            steps = k;
            return true;
        }
        previous = dev;
    }
    return true;
}

} // namespace

int lsqerrors(double deviation)
{
    ModelDataBlock& m = ModelData;
    if (m.errRelChange <= 0.0)
        m.errRelChange = kDefaultRelChange;
    // For example, deviation 2.0 and a fraction of 0.001 give the target T = 2.002.
    const double T = (1.0 + m.errRelChange) * deviation;
    const double s = lsqincrement(m.fconIncrement);
    FILE* out = m.listingFile;
    if (out != nullptr)
        std::fprintf(out,
                     " Finding changes in fcons to produce %6.3f relative change in average "
                     "squared deviation\n\n",
                     m.errRelChange);
    for (int32_t r = 1; r <= m.fconTotal; ++r) {
        // Only rows whose lsq flag is 0 are searched.
        if (m.fconInfo[r - 1].lsq != 0)
            continue;
        if (marked(r)) {
            if (out != nullptr)
                std::fprintf(out, " FCON %3d   is not convergent\n", r);
            continue;
        }
        const double initial = fconrowvalue(r);
        double errors[2] = {0.0, 0.0};
        int steps[2] = {kErrorSteps, kErrorSteps};
        for (int dir = 0; dir < 2; ++dir)
            if (!errordirection(r, dir, initial, s, deviation, T, errors[dir], steps[dir]))
                return 0;
        // Restored before the next row, so each row is searched about the refined values of all
        // the others.
        setlsqrow(r, initial);
        if (out != nullptr)
            std::fprintf(out,
                         " FCON %3d value: %10.5f  errors - neg: %10.5f  pos: %10.5f  avg: %10.5f  "
                         "steps: %d %d\n",
                         r, initial, errors[0], errors[1], (errors[0] + errors[1]) / 2.0,
                         steps[1] + 1, steps[0] + 1);
    }
    return 1;
}

int lsqcorrelations(const double* increment, const double* endCriterion)
{
    ModelDataBlock& m = ModelData;
    // The flags on entry decide which rows take part, and they are put back on every exit.
    const std::vector<int32_t> entry = currentflags();
    if (m.corrStepFactor == 0.0)
        m.corrStepFactor = 1.0;
    // The signed increment times the step factor, and a factor of 0 is replaced by 1 in ModelData.
    const double t = *increment * m.corrStepFactor;
    FILE* out = m.listingFile;
    for (int32_t p = 1; p <= m.fconTotal; ++p) {
        if (entry[p - 1] != 0)
            continue;
        const double outerInitial = fconrowvalue(p);
        for (int32_t q = 1; q <= m.fconTotal; ++q) {
            if (q == p || entry[q - 1] != 0 || marked(q))
                continue;
            const double innerInitial = fconrowvalue(q);
            // For each pair, every flag is cleared and only q's is set for the silent
            // re-refinements, and inner records q's value after each one.
            for (int32_t r = 0; r < m.fconTotal; ++r)
                m.fconInfo[r].lsq = 0;
            m.fconInfo[q - 1].lsq = 1;
            // For example, with outerInitial 5.0 and t = 0.01, p takes 4.98, 4.99, 5.00, 5.01 and
            // 5.02 across k.
            setlsqrow(p, outerInitial - kHalfPoints * t);
            double outer[kPoints], inner[kPoints], dev[kPoints];
            for (int k = 0; k < kPoints; ++k) {
                // On a cancel the step and the re-refinement are skipped (short-circuit), and the
                // pair ends through the failure path below.
                bool ok = !checkabort();
                if (!ok)
                    scratchclose();
                if (ok && k > 0)
                    setlsqrow(p, fconrowvalue(p) + t);
                outer[k] = fconrowvalue(p);
                ok = ok && lsqcycles(0, increment, endCriterion, &dev[k]) == 1;
                inner[k] = fconrowvalue(q);
                // q goes back to its start before the next point, so each re-refinement begins
                // from the same value; on failure it is already restored.
                setlsqrow(q, innerInitial);
                if (!ok) {
                    setlsqrow(p, outerInitial);
                    putflags(entry);
                    return 0;
                }
            }
            if (out != nullptr) {
                std::fprintf(out,
                             " Changing fcon %3d:           %12.5f %12.5f %12.5f %12.5f %12.5f\n",
                             p, outer[0], outer[1], outer[2], outer[3], outer[4]);
                std::fprintf(out,
                             " Causes changes in fcon %3d:  %12.5f %12.5f %12.5f %12.5f %12.5f\n",
                             q, inner[0], inner[1], inner[2], inner[3], inner[4]);
                std::fprintf(out,
                             "   and changes in deviation:  %12.5f %12.5f %12.5f %12.5f %12.5f\n",
                             dev[0], dev[1], dev[2], dev[3], dev[4]);
                std::fprintf(out,
                             "   Ratio of change in fcon %3d over change in fcon %3d: %10.5f\n\n",
                             q, p, (inner[4] - inner[0]) / (outer[4] - outer[0]));
            }
        }
        // p goes back only after every q has been paired with it.
        setlsqrow(p, outerInitial);
    }
    putflags(entry);
    return 1;
}
