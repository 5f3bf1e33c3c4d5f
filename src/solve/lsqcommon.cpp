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

// This points to the local sink of a running residualpass and is null at all other times.
LsqResiduals* lsqResiduals = nullptr;

namespace {

// to is cleared first, so a count of 0 or less leaves it empty.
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
// Entry i serves the LsqStop whose value is i. lsqstopmessage indexes this table directly, so the
// entries must follow the enumerators' order.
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
    {"Least squares stopped: the update of the force constants made the average squared "
     "deviation worse, and no cycle improved on the starting values. The force constants keep "
     "their starting values.",
     " ** Least squares stopped - no cycle lowered the average squared deviation; the starting "
     "values are kept\n"},
};

} // namespace

int lsqsolutionpass()
{
    // Without a calcmodes service the pass reports 0, which residualpass takes as a failed pass.
    if (coreServices.solve.calcmodes == nullptr)
        return 0;
    // The mode argument is 1 only in refine mode 3.
    return coreServices.solve.calcmodes(ModelData.refineMode == 3 ? 1 : 0);
}

double lsqfreqavsqdev()
{
    const ModelDataBlock& m = ModelData;
    // Without counted deviations the result is 0.0. A devSqSum of 50 over 5 deviations gives 10.
    return m.devCount > 0 ? m.devSqSum / m.devCount : 0.0;
}

double lsqdeviation()
{
    if (ModelData.refineMode != 3)
        return lsqfreqavsqdev();
    // In refine mode 3 the NRVS deviation comes first. With useFrequencies it adds the weighted
    // frequency part: 0.02 + 0.001 * 100 gives 0.12.
    double d = nrvsParams.avgSqDev;
    if (nrvsParams.useFrequencies)
        d += nrvsParams.freqDeviationFactor * lsqfreqavsqdev();
    return d;
}

void takelsqstart(LsqStartState& s)
{
    const ModelDataBlock& m = ModelData;
    // value and value2 are copied over the same count, so restorelsqstart can index both by one
    // counter.
    copyout(s.values, m.fconCount, [](int32_t i) { return fcons[i].value; });
    copyout(s.value2s, m.fconCount, [](int32_t i) { return fcons[i].value2; });
    copyout(s.kappas, m.ubPolyhedronCount, [](int32_t i) { return ubPolyhedra[i].kappa; });
    copyout(s.autoForces, m.autoInteractionCount,
            [](int32_t i) { return autoInteractions[i].force; });
    copyout(s.manForces, m.manInteractionCount, [](int32_t i) { return manInteractions[i].force; });
    // Without fconInfo no flags are saved, and restorelsqflags then restores none.
    copyout(s.flags, m.fconInfo != nullptr ? m.fconTotal : 0,
            [](int32_t i) { return ModelData.fconInfo[i].lsq; });
    // taken is set only after every copy, and restorelsqstart does nothing without it.
    s.taken = true;
}

void restorelsqflags(const LsqStartState& s)
{
    const ModelDataBlock& m = ModelData;
    // Only as many flags are written back as both the snapshot and the current fconTotal allow.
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
    // The flags come back last, after the values they belong to.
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
    // Any zero, negative or non-finite diagonal is reported at once with rcond 0, naming exactly
    // those constants.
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
    // With lwork -1, dsyev_ only stores the optimal workspace size in query. The two trailing 1s
    // are the hidden lengths of "V" and "L".
    dsyev_("V", "L", &order, r.data(), &order, w.data(), &query, &lwork, &info, 1, 1);
    // The workspace always gets at least one element, even if the query returned 0.
    std::vector<double> work(static_cast<size_t>(std::max(1.0, query)));
    lwork = static_cast<int>(work.size());
    if (info == 0)
        dsyev_("V", "L", &order, r.data(), &order, w.data(), work.data(), &lwork, &info, 1, 1);
    // A failed decomposition, or a largest eigenvalue that is not positive, names every constant
    // with rcond 0.
    if (info != 0 || !(w[N - 1] > 0.0)) {
        result.rcond = 0.0;
        for (int32_t i = 1; i <= n; ++i)
            result.involved.push_back(i);
        return result;
    }
    // Ascending eigenvalues; the vector of the smallest is column 0 (contiguous).
    result.rcond = std::max(w[0], 0.0) / w[N - 1];
    // Every component of that eigenvector with magnitude reaching kLsqInvolvedShare names its
    // constant, by refinement index from 1.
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
    // This is a linear search of the renumbered flags. If no flag matches, the index itself is
    // returned.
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

// "force constants 1 and 2": the force-constant numbers of the weakest direction.
std::string involvedrows(const LsqConditioning& c)
{
    std::vector<int32_t> rows;
    for (int32_t l : c.involved)
        rows.push_back(rowofindex(l));
    return (rows.size() == 1 ? "force constant " : "force constants ") + numberlist(rows);
}

std::string conditionnumber(const LsqConditioning& c)
{
    char measure[64];
    // One significant decimal, for example "reciprocal condition number 3.2e-17".
    std::snprintf(measure, sizeof measure, "reciprocal condition number %.1e", c.rcond);
    return measure;
}

void stopwith(const std::string& message, const std::string& line)
{
    // The message box comes first, then the listing line after an empty line when a listing file
    // is open.
    showmessage(message, kCaptionMessage);
    if (ModelData.listingFile != nullptr)
        std::fprintf(ModelData.listingFile, "\n%s", line.c_str());
}

// The deviations of one solution pass, weighted so that their squares sum to the deviation
// measure the refinement minimises (the frequencies alone in refine modes 1 and 2). False when
// the pass failed or was halted.
bool residualpass(std::vector<double>& r)
{
    const ModelDataBlock& m = ModelData;
    LsqResiduals sink;
    // The pointer is cleared right after the pass, before the sink goes out of scope.
    lsqResiduals = &sink;
    const bool ok = lsqsolutionpass() == 1;
    lsqResiduals = nullptr;
    r.clear();
    if (!ok)
        return false;
    const bool frequencies = m.refineMode != 3 || nrvsParams.useFrequencies;
    // The frequency weight is sqrt(factor / count). Four residuals of 2 in mode 1 get weight 0.5,
    // and their squares sum to 4, which is their mean square.
    const double wf = frequencies && !sink.frequencies.empty()
                          ? std::sqrt((m.refineMode != 3 ? 1.0 : nrvsParams.freqDeviationFactor) /
                                      static_cast<double>(sink.frequencies.size()))
                          : 0.0;
    // The NRVS residuals come before the frequencies. lsqcheckposed compares trial passes entry by
    // entry, so this order must be the same in every pass.
    if (m.refineMode == 3 && !sink.nrvs.empty()) {
        const double wn = 1.0 / std::sqrt(static_cast<double>(sink.nrvs.size()));
        for (double x : sink.nrvs)
            r.push_back(wn * x);
    }
    if (wf > 0.0)
        for (double x : sink.frequencies)
            r.push_back(wf * x);
    return true;
}

} // namespace

LsqPosed lsqcheckposed(const LsqTrialRows& rows)
{
    const ModelDataBlock& m = ModelData;
    std::vector<double> base;
    if (!residualpass(base))
        return LsqPosed::Failed;
    const int32_t n = m.lsqFconCount, N = static_cast<int32_t>(base.size());
    // With nothing matched the check passes, and the first cycle then reports the missing
    // observations.
    if (N == 0)
        return LsqPosed::Yes; // the first cycle says that nothing was matched
    if (n > N) {
        lsqrefusal(n, N);
        return LsqPosed::Refused;
    }
    std::vector<std::vector<double>> columns;
    for (int32_t r = 1; r <= m.fconTotal; ++r) {
        if (m.fconInfo[r - 1].lsq == 0)
            continue;
        const double value = rows.value(r), h = rows.step(r);
        std::vector<double> moved;
        // Each refined row is moved by its step alone and put back before the next row, so the
        // columns are one-sided differences from the same base.
        rows.set(r, value + h);
        const bool ok = residualpass(moved);
        // The value is put back before the pass result is checked, so a failed trial still leaves
        // the constant as it was.
        rows.set(r, value);
        if (!ok)
            return LsqPosed::Failed;
        // A trial that changes which observations are matched has no comparable column: the
        // listing says that the check was not made.
        if (moved.size() != base.size()) {
            if (m.listingFile != nullptr)
                std::fprintf(m.listingFile,
                             "\n ** Warning - the conditioning of the normal equations was not "
                             "checked: moving force constant %d changed the observations used "
                             "from %d to %d\n",
                             r, N, static_cast<int32_t>(moved.size()));
            return LsqPosed::Yes;
        }
        for (size_t i = 0; i < moved.size(); ++i)
            moved[i] = (moved[i] - base[i]) / h;
        columns.push_back(std::move(moved));
    }
    const size_t k = columns.size();
    std::vector<double> c(k * k, 0.0);
    for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b <= a; ++b) {
            double s = 0.0;
            for (size_t i = 0; i < base.size(); ++i)
                s += columns[a][i] * columns[b][i];
            // c holds the products of the difference columns, with both triangles filled, in the
            // layout lsqconditioning reads.
            c[a * k + b] = c[b * k + a] = s;
        }
    const LsqConditioning conditioning = lsqconditioning(static_cast<int32_t>(k), c);
    if (!conditioning.solvable()) {
        lsqillconditioned(conditioning);
        return LsqPosed::Refused;
    }
    // A correlated but solvable fit only adds a warning line, and the check still passes.
    if (conditioning.correlated())
        lsqcorrelated(conditioning);
    return LsqPosed::Yes;
}

void lsqrefusal(int32_t constants, int32_t observations)
{
    // With 3 constants and 1 observation this reads "3 force constants are to be refined but only
    // 1 observation is used".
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
    const std::string which = involvedrows(c);
    const std::string measure = conditionnumber(c);
    // A single named constant has no effect on any calculated value. Several named constants are
    // ones the observations cannot separate.
    const std::string why = c.involved.size() == 1
                                ? which + " changes no calculated value"
                                : "the observations do not tell " + which + " apart";
    stopwith("Least squares stopped: the normal equations are too ill-conditioned to solve (" +
                 measure + "): " + why + ". The force constants keep their starting values.",
             " ** Least squares stopped - ill-conditioned normal equations (" + measure +
                 "): " + which + "\n");
}

void lsqcorrelated(const LsqConditioning& c)
{
    if (ModelData.listingFile != nullptr)
        std::fprintf(ModelData.listingFile,
                     "\n ** Warning - strongly correlated %s (%s): the observations hardly tell "
                     "them apart\n",
                     involvedrows(c).c_str(), conditionnumber(c).c_str());
}

void lsqstopmessage(LsqStop why)
{
    char text[256], line[128];
    // The cycle cap is the only stop whose text takes a number, so it is formatted here instead of
    // coming from kStopTexts.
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
        // snprintf cuts a table text to the size of its buffer, 256 for the message and 128 for
        // the listing line.
        std::snprintf(line, sizeof line, "%s", t.line);
    }
    stopwith(text, line);
}
