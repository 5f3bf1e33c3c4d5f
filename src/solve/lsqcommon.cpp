// The cycle cap, row values, deviation measure, start state and stop messages shared by the
// least-squares refinements.
#include "solve/lsqcommon.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"
#include "solve/solvesteps.h"

#include <cstdio>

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
    if (solveSteps.calcmodes == nullptr)
        return 0;
    return solveSteps.calcmodes(ModelData.refineMode == 3 ? 1 : 0);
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
            [&m](int32_t i) { return m.fconInfo[i].lsq; });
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
    showmessage(text, kCaptionMessage);
    if (ModelData.listingFile != nullptr)
        std::fprintf(ModelData.listingFile, "\n%s", line);
}
