// The cycle cap, row values, deviation measure, start state and stop messages shared by the
// least-squares refinements.
#include "solve/lsqcommon.h"
#include "base/coreservices.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

extern "C" {
// LAPACK: eigenvalues and eigenvectors of a symmetric matrix. Fortran character arguments
// carry hidden lengths after the others.
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
            double* work, const int* lwork, int* info, std::size_t, std::size_t);
}

LsqResiduals* lsqResiduals = nullptr;

namespace {

template <class T, class F>
void copyout(std::vector<T>& to, int32_t count, F get)
{
    to.clear();
    for (int32_t i = 0; i < count; ++i)
        to.push_back(get(i));
}

// Message box text and listing line of each stop, in LsqStop order (the cycle cap apart).
struct StopText {
    const char* message;
    const char* line;
};
constexpr StopText kStopTexts[] = {
    {"Least squares stopped: the normal equations are singular (determinant 0). The force "
     "constants keep their starting values.",
     " ** Least squares stopped - singular normal equations (determinant 0)\n"},
    {"Least squares stopped: no observed frequency of 1.0 cm-1 or more is matched to a mode. "
     "The force constants keep their starting values.",
     " ** Least squares stopped - no observed frequency matched to a mode\n"},
    {"Least squares stopped: the deviation is not a finite number. The force constants keep "
     "their starting values.",
     " ** Least squares stopped - the deviation is not a finite number\n"},
};

} // namespace

void setlsqrow(int32_t r, double value)
{
    const ModelDataBlock& m = ModelData;
    if (r >= 1 && r <= m.fconCount) {
        fcons[r - 1].value = value;
        return;
    }
    const int32_t a = r - m.fconCount;
    if (a >= 1 && a <= m.autoInteractionCount) {
        autoInteractions[a - 1].force = value;
        return;
    }
    const int32_t b = a - m.autoInteractionCount;
    if (b >= 1 && b <= m.manInteractionCount)
        manInteractions[b - 1].force = value;
}

int lsqsolutionpass()
{
    if (coreServices.solve.calcmodes == nullptr)
        return 0;
    return coreServices.solve.calcmodes(ModelData.refineMode == 3 ? 1 : 0);
}

double lsqfreqavsqdev()
{
    const ModelDataBlock& m = ModelData;
    return m.devCount > 0 ? m.devSqSum / m.devCount : 0.0;
}

double lsqdeviation()
{
    if (ModelData.refineMode != 3)
        return lsqfreqavsqdev();
    double d = nrvsParams.avgSqDev;
    if (nrvsParams.useFrequencies)
        d += nrvsParams.freqDeviationFactor * lsqfreqavsqdev();
    return d;
}

void takelsqstart(LsqStartState& s)
{
    const ModelDataBlock& m = ModelData;
    copyout(s.values, m.fconCount, [](int32_t i) { return fcons[i].value; });
    copyout(s.value2s, m.fconCount, [](int32_t i) { return fcons[i].value2; });
    copyout(s.kappas, m.ubPolyhedronCount, [](int32_t i) { return ubPolyhedra[i].kappa; });
    copyout(s.autoForces, m.autoInteractionCount,
            [](int32_t i) { return autoInteractions[i].force; });
    copyout(s.manForces, m.manInteractionCount, [](int32_t i) { return manInteractions[i].force; });
    copyout(s.flags, m.fconInfo != nullptr ? m.fconTotal : 0,
            [](int32_t i) { return ModelData.fconInfo[i].lsq; });
    s.taken = true;
}

void restorelsqflags(const LsqStartState& s)
{
    const ModelDataBlock& m = ModelData;
    for (size_t i = 0; i < s.flags.size() && static_cast<int32_t>(i) < m.fconTotal; ++i)
        m.fconInfo[i].lsq = s.flags[i];
}

void restorelsqstart(const LsqStartState& s)
{
    const ModelDataBlock& m = ModelData;
    if (!s.taken)
        return;
    for (size_t i = 0; i < s.values.size() && static_cast<int32_t>(i) < m.fconCount; ++i) {
        fcons[i].value = s.values[i];
        fcons[i].value2 = s.value2s[i];
    }
    for (size_t i = 0; i < s.kappas.size() && static_cast<int32_t>(i) < m.ubPolyhedronCount; ++i)
        ubPolyhedra[i].kappa = s.kappas[i];
    for (size_t i = 0; i < s.autoForces.size() && static_cast<int32_t>(i) < m.autoInteractionCount;
         ++i)
        autoInteractions[i].force = s.autoForces[i];
    for (size_t i = 0; i < s.manForces.size() && static_cast<int32_t>(i) < m.manInteractionCount;
         ++i)
        manInteractions[i].force = s.manForces[i];
    restorelsqflags(s);
}

LsqConditioning lsqconditioning(int32_t n, const std::vector<double>& c)
{
    LsqConditioning result;
    if (n < 1 || c.size() < static_cast<size_t>(n) * n)
        return result;
    const size_t N = static_cast<size_t>(n);
    // A constant without any effect is singular on its own.
    std::vector<double> scale(N);
    for (size_t i = 0; i < N; ++i) {
        const double d = c[i * N + i];
        scale[i] = d > 0.0 && std::isfinite(d) ? 1.0 / std::sqrt(d) : 0.0;
        if (scale[i] == 0.0)
            result.involved.push_back(static_cast<int32_t>(i) + 1);
    }
    if (!result.involved.empty()) {
        result.rcond = 0.0;
        return result;
    }
    std::vector<double> r(N * N), w(N);
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < N; ++j)
            r[i * N + j] = c[i * N + j] * scale[i] * scale[j];
    const int order = n;
    int lwork = -1, info = 0;
    double query = 0.0;
    dsyev_("V", "L", &order, r.data(), &order, w.data(), &query, &lwork, &info, 1, 1);
    std::vector<double> work(static_cast<size_t>(std::max(1.0, query)));
    lwork = static_cast<int>(work.size());
    if (info == 0)
        dsyev_("V", "L", &order, r.data(), &order, w.data(), work.data(), &lwork, &info, 1, 1);
    if (info != 0 || !(w[N - 1] > 0.0)) {
        result.rcond = 0.0;
        for (int32_t i = 1; i <= n; ++i)
            result.involved.push_back(i);
        return result;
    }
    // Ascending eigenvalues; the vector of the smallest is column 0 (contiguous).
    result.rcond = std::max(w[0], 0.0) / w[N - 1];
    for (size_t i = 0; i < N; ++i)
        if (std::fabs(r[i]) >= kLsqInvolvedShare)
            result.involved.push_back(static_cast<int32_t>(i) + 1);
    return result;
}

namespace {

// The force-constant number of refinement index l (the flags renumbered for the run).
int32_t rowofindex(int32_t l)
{
    const ModelDataBlock& m = ModelData;
    for (int32_t r = 1; r <= m.fconTotal && m.fconInfo != nullptr; ++r)
        if (m.fconInfo[r - 1].lsq == l)
            return r;
    return l;
}

// "1", "1 and 2", "1, 2 and 5".
std::string numberlist(const std::vector<int32_t>& numbers)
{
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

void stopwith(const std::string& message, const std::string& line)
{
    showmessage(message, kCaptionMessage);
    if (ModelData.listingFile != nullptr)
        std::fprintf(ModelData.listingFile, "\n%s", line.c_str());
}

} // namespace

void lsqrefusal(int32_t constants, int32_t observations)
{
    const std::string counts = std::to_string(constants) +
                               " force constants are to be refined but only " +
                               std::to_string(observations) + " observation" +
                               (observations == 1 ? " is" : "s are") + " used";
    stopwith("Least squares refused: " + counts +
                 ". Refine fewer force constants or observe more. The force constants keep their "
                 "starting values.",
             " ** Least squares refused - " + counts + "\n");
}

void lsqillconditioned(const LsqConditioning& c)
{
    std::vector<int32_t> rows;
    for (int32_t l : c.involved)
        rows.push_back(rowofindex(l));
    const std::string which = (rows.size() == 1 ? "force constant " : "force constants ") +
                              numberlist(rows);
    char measure[64];
    std::snprintf(measure, sizeof measure, "reciprocal condition number %.1e", c.rcond);
    const std::string why = rows.size() == 1 ? which + " changes no calculated value"
                                             : "the observations do not tell " + which + " apart";
    stopwith("Least squares stopped: the normal equations are too ill-conditioned to solve (" +
                 std::string(measure) + "): " + why +
                 ". The force constants keep their starting values.",
             " ** Least squares stopped - ill-conditioned normal equations (" +
                 std::string(measure) + "): " + which + "\n");
}

void lsqstopmessage(LsqStop why)
{
    char text[256], line[128];
    if (why == LsqStop::CycleCap) {
        std::snprintf(text, sizeof text,
                      "Least squares stopped: no convergence within %d cycles. The force "
                      "constants keep their starting values.",
                      kLsqCycleCap);
        std::snprintf(line, sizeof line,
                      " ** Least squares stopped - no convergence within %d cycles\n",
                      kLsqCycleCap);
    } else {
        const StopText& t = kStopTexts[static_cast<int>(why)];
        std::snprintf(text, sizeof text, "%s", t.message);
        std::snprintf(line, sizeof line, "%s", t.line);
    }
    stopwith(text, line);
}
