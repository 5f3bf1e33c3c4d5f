// Analytical least squares on frequencies: the normal equations of the observed energies
// solved in one step per cycle, moved towards by the step factor, until the average squared
// deviation stops improving by more than the end criterion.
#include "solve/lsqanalytic.h"

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "solve/fconlist.h"
#include "solve/lsqcommon.h"
#include "solve/solvemodes.h"
#include "solve/solvespecies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Listing-flag entry of the correlation coefficients.
constexpr int kListCorrelations = 8;
// The trial step of a refined constant in the check before the first cycle, relative to its
// value (absolute for a constant at 0): the frequencies still change linearly, and by some
// 1e9 roundings.
constexpr double kTrialStep = 1e-4;
// The rounding of a calculated frequency relative to its size, with room to spare: the secular
// equation is solved to some 1e-13, and no measurement comes near 1e-9.
constexpr double kRoundingShare = 1e-9;
// Replacements of a zero end criterion (cm-2) and step factor.
constexpr double kDefaultEndCriterion = 10.0;
constexpr double kDefaultStepFactor = 1.0;

LsqStartState startState;
double previousAvSqDev = 0.0;
double determinant = 0.0;
bool stopped = false;

void writecorrelations(int32_t n, const std::vector<double>& c)
{
    FILE* out = ModelData.listingFile;
    if (out == nullptr || ModelData.listingFlags[kListCorrelations] != 0)
        return;
    std::fprintf(out, "\n Correlation Coefficients\n");
    size_t k = 0;
    for (int32_t l = 2; l <= n; ++l) {
        for (int32_t m = 1; m < l; ++m)
            std::fprintf(out, " %6.3f", c[k++]);
        std::fprintf(out, "\n");
    }
}

// The normal matrix of this cycle's sums.
std::vector<double> normalsums()
{
    const ModelDataBlock& m = ModelData;
    const int32_t n = m.lsqFconCount;
    return lsqnormalmatrix(n, std::vector<double>(m.lsqNormalMatrix,
                                                  m.lsqNormalMatrix + static_cast<size_t>(n) * n));
}

// The fit of this cycle's sums, by force-constant row (0 for a row not refined).
std::vector<double> fitrows()
{
    const ModelDataBlock& m = ModelData;
    const int32_t n = m.lsqFconCount;
    std::vector<double> b(m.lsqSumProduct, m.lsqSumProduct + n),
        C(m.lsqNormalMatrix, m.lsqNormalMatrix + static_cast<size_t>(n) * n), fitted, corr;
    determinant = lsqnormalfit(n, m.lsqObsCount, m.lsqSumObs, b, C, fitted, &corr);
    if (n > 1 || m.lsqObsCount != 1)
        writecorrelations(n, corr);
    std::vector<double> rows(static_cast<size_t>(m.fconTotal), 0.0);
    for (int32_t r = 1; r <= m.fconTotal && !fitted.empty(); ++r) {
        const int32_t l = m.fconInfo[r - 1].lsq;
        if (l >= 1 && l <= n)
            rows[r - 1] = fitted[l - 1];
    }
    return rows;
}

// Whether the average squared deviation grew from before to now by more than the rounding of
// the calculated frequencies: their root (the rms deviation, cm-1) by more than
// kRoundingShare of the rms observed frequency of the pass.
bool grewbeyondrounding(double before, double now)
{
    const ModelDataBlock& m = ModelData;
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t K = 1; K <= m.modeCount && m.modeObsFreq[0] != nullptr; ++K)
        if (m.modeObsFreq[0][K - 1] >= kMinObservedFrequency) {
            sum += m.modeObsFreq[0][K - 1] * m.modeObsFreq[0][K - 1];
            ++count;
        }
    const double rounding = count > 0 ? kRoundingShare * std::sqrt(sum / count) : 0.0;
    return std::sqrt(std::max(now, 0.0)) - std::sqrt(std::max(before, 0.0)) > rounding;
}

// After a failure has been told: the start values come back and the next pass lists the
// results as the last.
void endwithstart()
{
    LsqStartState values = startState;
    values.flags.clear(); // the renumbered flags serve the listings until the run ends
    restorelsqstart(values);
    stopped = true;
    lsqConverged = 1;
    AppState.finalPass = 1;
}

// A failure: its message, then the start values.
void stop(LsqStop why)
{
    lsqstopmessage(why);
    endwithstart();
}

// The sums of a pass, kept over the trial passes of the check before the first cycle.
struct PassSums {
    int32_t N = 0;
    double S = 0.0;
    std::vector<double> x, b, C;

    PassSums()
    {
        const ModelDataBlock& m = ModelData;
        const size_t n = static_cast<size_t>(m.fconTotal);
        N = m.lsqObsCount;
        S = m.lsqSumObs;
        if (m.lsqSumDeriv != nullptr)
            x.assign(m.lsqSumDeriv, m.lsqSumDeriv + n);
        if (m.lsqSumProduct != nullptr)
            b.assign(m.lsqSumProduct, m.lsqSumProduct + n);
        if (m.lsqNormalMatrix != nullptr)
            C.assign(m.lsqNormalMatrix, m.lsqNormalMatrix + n * n);
    }
    void putback() const
    {
        ModelDataBlock& m = ModelData;
        m.lsqObsCount = N;
        m.lsqSumObs = S;
        std::copy(x.begin(), x.end(), m.lsqSumDeriv);
        std::copy(b.begin(), b.end(), m.lsqSumProduct);
        std::copy(C.begin(), C.end(), m.lsqNormalMatrix);
    }
};

// Before cycle 1 moves the constants, the check every refinement makes (its trial passes move
// each constant by kTrialStep of its value); before every cycle, no more constants than
// observations and a normal matrix of the sums that can be solved (the single-observation
// single-constant rule apart). False after the message, the start values back.
bool wellposed(int cycle)
{
    const ModelDataBlock& m = ModelData;
    const int32_t n = m.lsqFconCount, N = m.lsqObsCount;
    if (n > N) {
        lsqrefusal(n, N);
        endwithstart();
        return false;
    }
    if (n == 1 && N == 1)
        return true;
    if (cycle == 1) {
        const PassSums sums;
        const LsqPosed posed = lsqcheckposed({fconrowvalue, setlsqrow, [](int32_t r) {
                                                  const double v = std::fabs(fconrowvalue(r));
                                                  return kTrialStep * (v > 0.0 ? v : 1.0);
                                              }});
        sums.putback();
        if (posed != LsqPosed::Yes) {
            endwithstart();
            return false;
        }
    }
    const LsqConditioning c = lsqconditioning(n, normalsums());
    if (c.solvable())
        return true;
    lsqillconditioned(c);
    endwithstart();
    return false;
}

} // namespace

double lsqnormalfit(int32_t n, int32_t N, double S, std::vector<double> b, std::vector<double> C,
                    std::vector<double>& fitted, std::vector<double>* correlations)
{
    fitted.clear();
    if (correlations != nullptr)
        correlations->clear();
    if (n < 1)
        return 0.0;
    auto c = [&C, n](int32_t l, int32_t m) -> double& {
        return C[static_cast<size_t>(l - 1) * n + (m - 1)];
    };
    if (N == 1 && n == 1) {
        if (!(c(1, 1) > 0.0))
            return 0.0;
        fitted.push_back(S / std::sqrt(c(1, 1)));
        return 1.0;
    }
    C = lsqnormalmatrix(n, std::move(C));
    if (correlations != nullptr)
        for (int32_t l = 2; l <= n; ++l)
            for (int32_t m = 1; m < l; ++m) {
                const double d = std::sqrt(c(m, m) * c(l, l));
                correlations->push_back(d > 0.0 ? c(l, m) / d : 0.0);
            }
    const double scale = c(1, 1);
    if (!(std::fabs(scale) > 0.0) || !std::isfinite(scale))
        return 0.0;
    for (double& v : b)
        v /= scale;
    for (double& v : C)
        v /= scale;
    const double det = invertmatrix(C.data(), n);
    if (det == 0.0 || !std::isfinite(det))
        return 0.0;
    fitted.assign(static_cast<size_t>(n), 0.0);
    for (int32_t l = 1; l <= n; ++l)
        for (int32_t m = 1; m <= n; ++m)
            fitted[l - 1] += c(l, m) * b[m - 1];
    return det;
}

std::vector<double> lsqnormalmatrix(int32_t n, std::vector<double> C)
{
    for (int32_t l = 0; l < n; ++l)
        for (int32_t m = 0; m < l; ++m)
            C[static_cast<size_t>(m) * n + l] = C[static_cast<size_t>(l) * n + m];
    return C;
}

void lsqprepare()
{
    ModelDataBlock& m = ModelData;
    if (m.lsqEndCriterion == 0.0)
        m.lsqEndCriterion = kDefaultEndCriterion;
    if (m.lsqStepFactor == 0.0)
        m.lsqStepFactor = kDefaultStepFactor;
    takelsqstart(startState);
    stopped = false;
    determinant = 0.0;
    previousAvSqDev = 0.0;
    m.lsqFconCount = 0;
    for (int32_t r = 1; r <= m.fconTotal && m.fconInfo != nullptr; ++r)
        m.fconInfo[r - 1].lsq = m.fconInfo[r - 1].lsq != 0 ? 0 : ++m.lsqFconCount;
}

void lsqcycleline(int cycle)
{
    const ModelDataBlock& m = ModelData;
    if (m.listingFile == nullptr)
        return;
    const double avDev = m.devCount > 0 ? m.devSum / m.devCount : 0.0;
    std::fprintf(m.listingFile, "\n -- Cycle %3d -  Av Dev:%8.2f  Av Sq Dev:%9.1f\n", cycle, avDev,
                 lsqAvSqDev);
}

void lsqstep(int& cycle)
{
    const ModelDataBlock& m = ModelData;
    if (m.devCount == 0 || m.lsqObsCount == 0) {
        stop(LsqStop::NoObservation);
        return;
    }
    if (!std::isfinite(lsqAvSqDev)) {
        stop(LsqStop::NotFinite);
        return;
    }
    if (!wellposed(cycle))
        return;
    if (cycle == 1)
        previousAvSqDev = lsqAvSqDev;
    const std::vector<double> fitted = fitrows();
    if (m.listingFile != nullptr)
        std::fprintf(m.listingFile, "\n Determinant=%12.4e\n", determinant);
    if (determinant == 0.0) {
        stop(LsqStop::Singular);
        return;
    }
    if (cycle >= 2 && m.lsqEndCriterion >= previousAvSqDev - lsqAvSqDev) {
        lsqConverged = 1;
        AppState.finalPass = 1;
        if (grewbeyondrounding(previousAvSqDev, lsqAvSqDev)) {
            revertfcons();
            // Cycle 2 reverts the only update made: no cycle improved on the start.
            if (cycle == 2)
                stop(LsqStop::NoImprovement);
            return;
        }
        if (lsqAvSqDev >= previousAvSqDev) {
            // Unchanged but for rounding: the constants stand at the fit, a run started from
            // its own result included; the last pass lists them.
            if (m.listingFile != nullptr)
                std::fprintf(m.listingFile, "\n Least squares converged: the last cycle left "
                                            "the average squared deviation unchanged\n");
            return;
        }
    } else if (cycle >= kLsqCycleCap) {
        stop(LsqStop::CycleCap);
        return;
    }
    savefconvalues();
    const double s = m.lsqStepFactor;
    for (int32_t r = 1; r <= m.fconTotal; ++r) {
        if (m.fconInfo[r - 1].lsq == 0 || static_cast<size_t>(r) > lastFconValues.size())
            continue;
        const double old = lastFconValues[r - 1];
        setlsqrow(r, old + 2.0 * s * (fitted[r - 1] - old));
    }
    previousAvSqDev = lsqAvSqDev;
    ++cycle;
}

bool lsqfinishanalytic(bool ok)
{
    if (startState.taken) {
        if (stopped || !ok)
            restorelsqstart(startState);
        else
            restorelsqflags(startState);
    }
    startState = LsqStartState{};
    const bool result = ok && !stopped;
    stopped = false;
    return result;
}
