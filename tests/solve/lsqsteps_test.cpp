// The least-squares routines on a scripted deviation: the fit of the normal equations against
// a linear model, the measure of their conditioning, the error search of a constant (interpolated
// crossing, the change limit), the step-by-step search (trial counts per direction, the
// no-convergence lines, the replacements of the settings, Cancel from the progress window) and the
// correlation run.
#include "model/calc_fixture.h"
#include "base/coreservices.h"
#include "solve/listing_capture.h"
#include "solve/lsqanalytic.h"
#include "solve/lsqcommon.h"
#include "solve/lsqerrors.h"
#include "solve/lsqstepwise.h"
#include "solve/solvemodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The deviation of a pass as a function of the row values, and the passes counted.
struct Script {
    std::function<double(const std::vector<double>&)> deviation;
    // When set, the signed frequency deviations of a pass.
    std::function<std::vector<double>(const std::vector<double>&)> residuals;
    std::vector<std::vector<double>> passes; // row values of every pass
};
Script script;

int scriptedpass(int)
{
    const ModelDataBlock& m = ModelData;
    std::vector<double> v;
    for (int32_t r = 1; r <= m.fconTotal; ++r)
        v.push_back(fconrowvalue(r));
    script.passes.push_back(v);
    ModelData.devCount = 1;
    ModelData.devSqSum = script.deviation ? script.deviation(v) : 0.0;
    if (script.residuals && lsqResiduals != nullptr)
        lsqResiduals->frequencies = script.residuals(v);
    return 1;
}

class ProgressCancel : public CalcProgress {
public:
    int cancelAt = -1; // UpdateProgress call that reports a Cancel
    int calls = 0;
    bool UpdateProgress() override { return calls++ != cancelAt; }
    void Yield() override {}
};

class LsqSteps : public CalcDataSetTest {
protected:
    SolveSteps kept = coreServices.solve;
    ListingCapture out;

    LsqSteps()
    {
        script = Script{};
        coreServices.solve = SolveSteps{};
        coreServices.solve.calcmodes = scriptedpass;
        ModelData.refineMode = 2;
        ModelData.fconChangeLimit = 0.5;
    }
    ~LsqSteps() override
    {
        coreServices.solve = kept;
        ModelDataBlock& m = ModelData;
        std::free(fcons);
        fcons = nullptr;
        std::free(m.fconInfo);
        m.fconInfo = nullptr;
        std::free(m.notConvergent);
        m.notConvergent = nullptr;
        std::free(m.notConvergentCopy);
        m.notConvergentCopy = nullptr;
        m.fconTotal = m.fconCount = m.valenceFconCount = 0;
    }
    // n valence rows with these values; flags as given (0 refined).
    static void rows(const std::vector<double>& values, const std::vector<int32_t>& flags)
    {
        ModelDataBlock& m = ModelData;
        const int32_t n = static_cast<int32_t>(values.size());
        fcons = static_cast<FconEntry*>(std::calloc(n, sizeof(FconEntry)));
        m.fconInfo = static_cast<FconInfo*>(std::calloc(n, sizeof(FconInfo)));
        m.notConvergent = static_cast<int32_t*>(std::calloc(n + 2, sizeof(int32_t)));
        m.fconTotal = m.fconCount = m.valenceFconCount = n;
        m.fconCapacity = m.fconInfoCapacity = n;
        for (int32_t r = 0; r < n; ++r) {
            fcons[r].value = values[r];
            m.fconInfo[r].lsq = flags[r];
        }
    }
    // The first cycle of an analytical run of rows 1.0 and 2.0, both refined, at this step
    // factor and end criterion, on the sums the caller holds and the average squared deviation
    // 5.0 in every pass. Returns the next cycle.
    static int firstanalyticcycle(double stepFactor, double endCriterion)
    {
        rows({1.0, 2.0}, {0, 0});
        ModelDataBlock& m = ModelData;
        m.refineMode = 1;
        m.lsqStepFactor = stepFactor;
        m.lsqEndCriterion = endCriterion;
        script.deviation = [](const std::vector<double>&) { return 5.0; };
        lsqprepare();
        lsqAvSqDev = 5.0;
        lsqConverged = 0;
        AppState.finalPass = 0;
        int cycle = 1;
        lsqstep(cycle);
        return cycle;
    }
    // The passes that moved row r away from the value it started the cycle with.
    static int trialsof(size_t r, double start, double sign)
    {
        int n = 0;
        for (const auto& v : script.passes)
            if (sign * (v[r] - start) > 1e-12)
                ++n;
        return n;
    }
};

// The measure of a normal matrix: the reciprocal condition number of its correlation matrix,
// whatever the scale of the constants. A matrix singular to working precision is refused, a
// strongly correlated one (a thousand times the variance in its weakest direction) is solved
// with the constants of the weakest direction named. Expected values by hand: a 2 x 2
// correlation matrix with coefficient r has the eigenvalues 1 - |r| and 1 + |r|.
TEST(LsqConditioning, RefusesOnlyASingularMatrixAndNamesCorrelatedConstants)
{
    const struct {
        const char* name;
        int32_t n;
        std::vector<double> c;
        double rcond;
        bool solvable, correlated;
        std::vector<int32_t> involved; // checked when correlated
    } cases[] = {
        {"independent constants of any scale", 2, {4, 0, 0, 1e-6}, 1.0, true, false, {}},
        {"moderately correlated constants", 2, {1, 0.5, 0.5, 1}, 0.5 / 1.5, true, false, {}},
        {"a pair correlated by 0.999",
         2,
         {4, 0.999 * 6, 0.999 * 6, 9},
         0.001 / 1.999,
         true,
         true,
         {1, 2}},
        {"a pair correlated by -0.9999 beside a free constant",
         3,
         {1, -0.9999, 0, -0.9999, 1, 0, 0, 0, 1},
         0.0001 / 1.9999,
         true,
         true,
         {1, 2}},
        {"a pair correlated to within 1e-13",
         2,
         {1, 1 - 1e-13, 1 - 1e-13, 1},
         1e-13 / (2 - 1e-13),
         false,
         true,
         {1, 2}},
        {"a constant without effect", 3, {1, 0, 0, 0, 0, 0, 0, 0, 2}, 0.0, false, true, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LsqConditioning m = lsqconditioning(c.n, c.c);
        EXPECT_NEAR(m.rcond, c.rcond, 1e-9 * c.rcond + 1e-15);
        EXPECT_EQ(m.solvable(), c.solvable);
        EXPECT_EQ(m.correlated(), c.correlated);
        if (m.correlated()) {
            EXPECT_EQ(m.involved, c.involved);
        }
    }
}

// The fit of the observations as a linear model of the constants without a constant term: an
// exact model y = 2 d1 + 3 d2 comes back as 2 and 3; with 0.5 added to every observation the
// fit is numpy's least squares without an intercept,
//   d = [[1, .2], [.5, 1], [2, 1.5], [.3, .1]]; np.linalg.lstsq(d, d @ [2, 3] + .5)
//   -> [2.28254833, 3.10487719],
// not 2 and 3 (a fit with a free constant term would absorb the 0.5). The correlation
// coefficient is that of the same normal matrix, C12 / sqrt(C11 C22) = 0.8885486949734428.
TEST(LsqNormalFit, FitsWithoutAConstantTermAndCorrelatesTheSameMatrix)
{
    const std::vector<std::array<double, 2>> d = {{1, 0.2}, {0.5, 1}, {2, 1.5}, {0.3, 0.1}};
    for (const double offset : {0.0, 0.5}) {
        SCOPED_TRACE(offset);
        std::vector<double> b(2, 0.0), C(4, 0.0);
        double S = 0;
        for (const auto& row : d) {
            const double y = 2 * row[0] + 3 * row[1] + offset;
            S += y;
            for (int l = 0; l < 2; ++l) {
                b[l] += row[l] * y;
                for (int m = 0; m <= l; ++m)
                    C[l * 2 + m] += row[l] * row[m];
            }
        }
        std::vector<double> fitted, corr;
        EXPECT_NE(lsqnormalfit(2, 4, S, b, C, fitted, &corr), 0.0);
        ASSERT_EQ(fitted.size(), 2u);
        EXPECT_NEAR(fitted[0], offset == 0.0 ? 2.0 : 2.28254833, 1e-8);
        EXPECT_NEAR(fitted[1], offset == 0.0 ? 3.0 : 3.10487719, 1e-8);
        ASSERT_EQ(corr.size(), 1u);
        EXPECT_NEAR(corr[0], 0.8885486949734428, 1e-12);
    }
    // A singular normal matrix (derivatives (1, 0.5) twice over): no fit.
    std::vector<double> fitted;
    EXPECT_EQ(lsqnormalfit(2, 2, 4.0, {4.0, 2.0}, {2.0, 0, 1.0, 0.5}, fitted, nullptr), 0.0);
    EXPECT_TRUE(fitted.empty());
    // One observation, one constant: S / sqrt(C11), determinant 1.
    EXPECT_EQ(lsqnormalfit(1, 1, 6.0, {12.0}, {4.0}, fitted, nullptr), 1.0);
    EXPECT_DOUBLE_EQ(fitted[0], 3.0);
}

// The check every refinement makes before its first cycle, on three frequency deviations
// linear in two constants, r = J (v - v0) + 3: independent columns pass silently, nearly
// parallel ones pass with the warning line naming both constants (numpy: J'J scaled to a unit
// diagonal has the correlation 1 - 1.1e-7 and the reciprocal condition number 5.6e-8), exactly
// parallel ones are refused with the message. When the trial of the first constant loses the
// last observation, no column can be compared and the listing says that the check was not
// made (the run goes on).
struct PosedCase {
    const char* name;
    double j[3][2];
    LsqPosed posed;
    const char* line; // of the listing ("" none)
    bool firstTrialLosesOne = false;
};

class CheckPosed : public LsqSteps, public ::testing::WithParamInterface<PosedCase> {};

TEST_P(CheckPosed, RefusesOnlyParallelColumnsAndWarnsOnNearlyParallelOnes)
{
    const PosedCase& c = GetParam();
    rows({1.0, 2.0}, {1, 2});
    ModelData.lsqFconCount = 2;
    script.residuals = [&c](const std::vector<double>& v) {
        std::vector<double> r;
        for (const auto& row : c.j)
            r.push_back(row[0] * (v[0] - 1.0) + row[1] * (v[1] - 2.0) + 3.0);
        if (c.firstTrialLosesOne && v[0] != 1.0)
            r.pop_back();
        return r;
    };
    EXPECT_EQ(lsqcheckposed({fconrowvalue, setlsqrow, [](int32_t) { return 0.01; }}), c.posed);
    EXPECT_EQ(script.passes.size(), c.firstTrialLosesOne ? 2u : 3u)
        << "the base pass and a trial of each constant, up to the one that lost an observation";
    EXPECT_EQ(fcons[0].value, 1.0);
    EXPECT_EQ(fcons[1].value, 2.0);
    const std::string t = out.take();
    if (*c.line != '\0') {
        EXPECT_NE(t.find(c.line), std::string::npos) << t;
    } else {
        EXPECT_EQ(t, "");
    }
    EXPECT_EQ(messages.Texts().find("Least squares stopped") != std::string::npos,
              c.posed == LsqPosed::Refused)
        << messages.Texts();
}

INSTANTIATE_TEST_SUITE_P(
    Columns, CheckPosed,
    ::testing::Values(
        PosedCase{"Independent", {{1, 0}, {0, 1}, {1, 1}}, LsqPosed::Yes, ""},
        PosedCase{"NearlyParallel",
                  {{1, 1}, {1, 1}, {1, 1.001}},
                  LsqPosed::Yes,
                  "\n ** Warning - strongly correlated force constants 1 and 2 (reciprocal "
                  "condition number "},
        PosedCase{"Parallel",
                  {{1, 2}, {0.5, 1}, {0.25, 0.5}},
                  LsqPosed::Refused,
                  " ** Least squares stopped - ill-conditioned normal equations (reciprocal "
                  "condition number "},
        PosedCase{"TrialLosesAnObservation",
                  {{1, 2}, {0.5, 1}, {0.25, 0.5}},
                  LsqPosed::Yes,
                  "\n ** Warning - the conditioning of the normal equations was not checked: "
                  "moving force constant 1 changed the observations used from 3 to 2\n",
                  true}),
    [](const ::testing::TestParamInfo<PosedCase>& i) { return std::string(i.param.name); });

TEST(LsqSettings, IncrementAndEndCriterionReplacements)
{
    EXPECT_EQ(lsqincrement(0.7), 0.1);
    EXPECT_EQ(lsqincrement(0.0), 0.001);
    EXPECT_EQ(lsqincrement(-1.0), 0.001);
    EXPECT_EQ(lsqincrement(0.5), 0.5);
    EXPECT_EQ(lsqendcriterion(0.0), 0.1);
    EXPECT_EQ(lsqendcriterion(0.02), 0.02);
}

// D = 2.0, relative change 0.005, step 0.01: T = 2.01; down steps give 2.004 and 2.016, so the
// negative error is 0.01 + 0.006 x 0.01 / 0.012 = 0.015 after 2 steps; up, the first step
// gives 2.02 and the error 0.005 after 1 step.
TEST_F(LsqSteps, ErrorsInterpolateTheCrossingOfTheTarget)
{
    rows({1.0}, {0});
    ModelData.fconIncrement = 0.01;
    ModelData.errRelChange = 0.005;
    script.deviation = [](const std::vector<double>& v) {
        const double a = v[0] - 1.0;
        if (a < 0)
            return std::fabs(a + 0.01) < 1e-9 ? 2.004 : 2.016;
        return 2.02;
    };
    ASSERT_EQ(lsqerrors(2.0), 1);
    const std::string t = out.take();
    EXPECT_NE(t.find(" Finding changes in fcons to produce  0.005 relative change in average "
                     "squared deviation\n\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find(
                  " FCON   1 value:    1.00000  errors - neg:    0.01500  pos:    0.00500  avg:  "
                  "  0.01000  steps: 1 2\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(fcons[0].value, 1.0);
}

TEST_F(LsqSteps, ErrorOfAConstantThatRunsTheWholeLimit)
{
    rows({1.0, 2.0}, {0, 0});
    ModelData.fconIncrement = 0.01;
    ModelData.errRelChange = 0.0; // used as 0.001 and kept
    ModelData.notConvergentCopy = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
    ModelData.notConvergentCopy[1] = 1;
    script.deviation = [](const std::vector<double>&) { return 2.0; };
    ASSERT_EQ(lsqerrors(2.0), 1);
    EXPECT_EQ(ModelData.errRelChange, 0.001);
    EXPECT_NE(messages.Texts().find("[Warning]  ** Exceeded limit of  0.500"), std::string::npos)
        << messages.Texts();
    const std::string t = out.take();
    EXPECT_NE(t.find(" ** Exceeded limit of  0.500 in the force constant\n\n"), std::string::npos)
        << t;
    EXPECT_NE(t.find(
                  "errors - neg:    0.00000  pos:    0.00000  avg:    0.00000  steps: 201 201\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find(" FCON   2   is not convergent\n"), std::string::npos);
}

// A deviation that keeps falling along the first direction: the row runs the whole limit,
// gets the no-convergence lines and goes back to its start. Trial steps per direction with
// h = 0.1 and L = 0.5: 6 under "Up-down", 4 under "Down-up".
struct OrderCase {
    const char* name;
    int order;
    double falling;   // sign of the value change that lowers the deviation
    int trials;       // steps of the first direction
    const char* word; // "more" or "less"
};

class StepOrder : public LsqSteps, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(StepOrder, FirstDirectionRunsTheLimit)
{
    const OrderCase& c = GetParam();
    rows({1.0}, {1});
    ModelData.lsqOrder = c.order;
    const double falling = c.falling;
    script.deviation = [falling](const std::vector<double>& v) { return 10.0 - falling * v[0]; };
    const double h = c.order == 1 ? -0.1 : 0.1, e = 0.1;
    double D = 0;
    ASSERT_EQ(lsqcycles(1, &h, &e, &D), 1) << messages.Texts();
    EXPECT_EQ(trialsof(0, 1.0, falling), c.trials);
    EXPECT_EQ(fcons[0].value, 1.0);
    EXPECT_EQ(ModelData.notConvergent[0], 1);
    EXPECT_EQ(ModelData.fconInfo[0].lsq, 0);
    const std::string t = out.take();
    char line[200];
    std::snprintf(line, sizeof line,
                  " *** Cycle   1 - No convergence for fcon   1 - last value: %10.5f  Reset to "
                  "   1.00000\n                 Try a value %s than the last value. This fcon will "
                  "not be refined further\n\n",
                  1.0 + falling * 0.1 * c.trials, c.word);
    EXPECT_NE(t.find(line), std::string::npos) << line << t;
}

INSTANTIATE_TEST_SUITE_P(Orders, StepOrder,
                         ::testing::Values(OrderCase{"UpDown", 0, 1.0, 6, "more"},
                                           OrderCase{"DownUp", 1, -1.0, 4, "less"}),
                         [](const ::testing::TestParamInfo<OrderCase>& i) {
                             return std::string(i.param.name);
                         });

// A parabola with its minimum at 1.23: the search ends within one step of it.
TEST_F(LsqSteps, CyclesFindTheMinimumWithinOneStep)
{
    rows({1.0, 5.0}, {1, 0});
    script.deviation = [](const std::vector<double>& v) {
        return 1.0 + (v[0] - 1.23) * (v[0] - 1.23);
    };
    const double h = 0.01, e = 1e-6;
    double D = 0;
    ASSERT_EQ(lsqcycles(1, &h, &e, &D), 1);
    EXPECT_NEAR(fcons[0].value, 1.23, 0.01);
    EXPECT_EQ(fcons[1].value, 5.0) << "a fixed row moved";
    EXPECT_NEAR(D, 1.0, 1e-4);
    const std::string t = out.take();
    EXPECT_NE(t.find(" --- Cycle   0 - Frequencies - Av Sq Dev: 1.0529\n\n"), std::string::npos)
        << t;
    EXPECT_NE(t.find(" --- Cycle   1 - Frequencies - Av Sq Dev: "), std::string::npos);
}

struct CancelCase {
    const char* name;
    MsgAnswer answer;
    int result;
    int cancelAt; // 0: reported at the cycle's refresh, 1: at the row's
};

class ProgressCancelled : public LsqSteps, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ProgressCancelled, AsksAndStopsOnYesGoesOnOnNo)
{
    rows({1.0}, {1});
    script.deviation = [](const std::vector<double>& v) {
        return 1.0 + (v[0] - 1.05) * (v[0] - 1.05);
    };
    ProgressCancel progress;
    progress.cancelAt = GetParam().cancelAt;
    calcProgress = &progress;
    messages.AnswerTo("Cancel button pressed - stop least-squares now?", GetParam().answer);
    const double h = 0.01, e = 1e-6;
    double D = 0;
    EXPECT_EQ(lsqcycles(1, &h, &e, &D), GetParam().result);
    calcProgress = nullptr;
    if (GetParam().answer == MsgAnswer::No)
        EXPECT_NEAR(fcons[0].value, 1.05, 0.01) << "No goes on with the same constant";
    else
        EXPECT_EQ(fcons[0].value, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ProgressCancelled,
    ::testing::Values(CancelCase{"Yes", MsgAnswer::Yes, 0, 1},
                      CancelCase{"No", MsgAnswer::No, 1, 1},
                      CancelCase{"YesAtTheCycleRefresh", MsgAnswer::Yes, 0, 0}),
    [](const ::testing::TestParamInfo<CancelCase>& i) { return std::string(i.param.name); });

TEST_F(LsqSteps, PerfectFitAtTheStartEndsAtOnceAsConverged)
{
    rows({1.0}, {1});
    script.deviation = [](const std::vector<double>&) { return 0.0; };
    const double h = 0.01, e = 0.1;
    double D = 1;
    ASSERT_EQ(lsqcycles(1, &h, &e, &D), 1);
    EXPECT_EQ(D, 0.0);
    EXPECT_EQ(script.passes.size(), 2u) << "the start pass and the final pass";
}

// Outer row 1 at five values about 1.0 in steps of 0.1 (reversed under "Down-up"); the inner
// row 2 re-refined alone follows the valley v2 = 2 + 0.5 (v1 - 1), so the ratio is 0.5.
struct CorrelationCase {
    const char* name;
    double increment;
    double first; // outer value of the first point
};

class Correlations : public LsqSteps, public ::testing::WithParamInterface<CorrelationCase> {};

TEST_P(Correlations, FiveOuterPointsInnerReRefinedAndTheRatio)
{
    const CorrelationCase& c = GetParam();
    rows({1.0, 2.0}, {0, 0});
    ModelData.notConvergentCopy = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
    ModelData.corrStepFactor = 0.0; // used as 1.0 and kept
    script.deviation = [](const std::vector<double>& v) {
        const double valley = 2.0 + 0.5 * (v[0] - 1.0);
        return 1.0 + (v[1] - valley) * (v[1] - valley) + 0.1 * (v[0] - 1.0) * (v[0] - 1.0);
    };
    const double e = 1e-6;
    ASSERT_EQ(lsqcorrelations(&c.increment, &e), 1) << messages.Texts();
    EXPECT_EQ(ModelData.corrStepFactor, 1.0);
    EXPECT_EQ(fcons[0].value, 1.0);
    EXPECT_EQ(fcons[1].value, 2.0);
    EXPECT_EQ(ModelData.fconInfo[0].lsq, 0);
    EXPECT_EQ(ModelData.fconInfo[1].lsq, 0);
    const std::string t = out.take();
    const double s = c.first < 1.0 ? 0.1 : -0.1;
    char line[200];
    std::snprintf(line, sizeof line,
                  " Changing fcon   1:           %12.5f %12.5f %12.5f %12.5f %12.5f\n", c.first,
                  c.first + s, c.first + 2 * s, c.first + 3 * s, c.first + 4 * s);
    EXPECT_NE(t.find(line), std::string::npos) << line << t;
    EXPECT_NE(t.find("   Ratio of change in fcon   2 over change in fcon   1:    0.50000\n\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("   Ratio of change in fcon   1 over change in fcon   2:    "),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Orders, Correlations,
                         ::testing::Values(CorrelationCase{"UpDown", 0.1, 0.8},
                                           CorrelationCase{"DownUp", -0.1, 1.2}),
                         [](const ::testing::TestParamInfo<CorrelationCase>& i) {
                             return std::string(i.param.name);
                         });

// The sums of one pass of the exact linear model y = 3 d1 + 4 d2 over three observations, as
// the analytical step reads them.
struct LinearSums {
    std::vector<double> x = std::vector<double>(2, 0.0), b = std::vector<double>(2, 0.0),
                        C = std::vector<double>(4, 0.0);
    double S = 0;

    LinearSums()
    {
        const double d[3][2] = {{1, 0.2}, {0.5, 1}, {2, 1.5}};
        for (const auto& row : d) {
            const double y = 3 * row[0] + 4 * row[1];
            S += y;
            for (int l = 0; l < 2; ++l) {
                x[l] += row[l];
                b[l] += row[l] * y;
                for (int k = 0; k <= l; ++k)
                    C[l * 2 + k] += row[l] * row[k];
            }
        }
        ModelDataBlock& m = ModelData;
        m.lsqSumDeriv = x.data();
        m.lsqSumProduct = b.data();
        m.lsqNormalMatrix = C.data();
        m.lsqSumObs = S;
        m.lsqObsCount = 3;
        m.devCount = 3;
    }
    ~LinearSums()
    {
        ModelData.lsqSumDeriv = ModelData.lsqSumProduct = ModelData.lsqNormalMatrix = nullptr;
    }
};

// The analytical step on the sums of the exact model: step factor 0.5 lands on the fit, 1.0
// goes twice the distance; a second cycle that improves goes on, a third that does not lower
// the average squared deviation ends the run and is reverted to the second's values; the flags
// come back at the end and the run is complete.
TEST_F(LsqSteps, AnalyticalStepUpdatesByTheStepFactorAndRevertsAWorseCycle)
{
    for (const double s : {0.5, 1.0}) {
        SCOPED_TRACE(s);
        const LinearSums sums;
        int cycle = firstanalyticcycle(s, 0.1);
        ModelDataBlock& m = ModelData;
        EXPECT_EQ(m.lsqFconCount, 2);
        EXPECT_EQ(cycle, 2);
        const double first[2] = {1.0 + 2 * s * (3.0 - 1.0), 2.0 + 2 * s * (4.0 - 2.0)};
        EXPECT_NEAR(fcons[0].value, first[0], 1e-9);
        EXPECT_NEAR(fcons[1].value, first[1], 1e-9);
        // The sums of the next passes are those of the same model; the deviation improves, then
        // gets worse.
        lsqAvSqDev = 4.0;
        lsqstep(cycle);
        EXPECT_EQ(cycle, 3);
        EXPECT_EQ(lsqConverged, 0);
        EXPECT_NEAR(fcons[0].value, first[0] + 2 * s * (3.0 - first[0]), 1e-9);
        lsqAvSqDev = 4.5;
        lsqstep(cycle);
        EXPECT_EQ(cycle, 3);
        EXPECT_EQ(lsqConverged, 1);
        EXPECT_EQ(AppState.finalPass, 1);
        EXPECT_NEAR(fcons[0].value, first[0], 1e-9);
        EXPECT_NEAR(fcons[1].value, first[1], 1e-9);
        const std::string t = out.take();
        EXPECT_NE(t.find("\n Determinant="), std::string::npos) << t;
        EXPECT_NE(t.find("\n Revert to Values from Last Cycle\n"), std::string::npos) << t;
        EXPECT_EQ(t.find(" ** Least squares stopped"), std::string::npos) << t;
        EXPECT_TRUE(lsqfinishanalytic(true));
        EXPECT_EQ(m.fconInfo[0].lsq, 0);
        EXPECT_EQ(m.fconInfo[1].lsq, 0);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts();
        std::free(fcons);
        fcons = nullptr;
        std::free(m.fconInfo);
        m.fconInfo = nullptr;
        std::free(m.notConvergent);
        m.notConvergent = nullptr;
    }
}

// A run whose only update made the deviation worse: reverted to the start values, it stops
// with its message and listing line and is not a completed refinement.
TEST_F(LsqSteps, AnalyticalRunWhoseOnlyUpdateMadeItWorseStops)
{
    const LinearSums sums;
    int cycle = firstanalyticcycle(1.0, 0.1);
    const ModelDataBlock& m = ModelData;
    EXPECT_NE(fcons[0].value, 1.0);
    lsqAvSqDev = 6.0;
    lsqstep(cycle);
    EXPECT_EQ(lsqConverged, 1);
    EXPECT_EQ(AppState.finalPass, 1);
    EXPECT_EQ(fcons[0].value, 1.0);
    EXPECT_EQ(fcons[1].value, 2.0);
    EXPECT_NE(messages.Texts().find("Least squares stopped: the update of the force constants "
                                    "made the average squared deviation worse"),
              std::string::npos)
        << messages.Texts();
    EXPECT_NE(out.take().find(" ** Least squares stopped - no cycle lowered the average squared "
                              "deviation; the starting values are kept\n"),
              std::string::npos);
    EXPECT_FALSE(lsqfinishanalytic(true));
    EXPECT_EQ(m.fconInfo[0].lsq, 0);
    EXPECT_EQ(fcons[0].value, 1.0);
}

// The second cycle of a run whose first update hardly moved the constants (a run from its own
// result): a deviation that did not grow beyond the rounding of the frequencies (1e-9 of the rms
// observed frequency, 1000 cm-1 here, on the rms deviation sqrt 5) is convergence, and the
// updated values stay; a deviation that grew beyond it stops the run with the start values.
struct SecondCycleCase {
    const char* name;
    double deviation; // average squared deviation of cycle 2; cycle 1 had 5.0
    bool converged;
};

class AnalyticalSecondCycle : public LsqSteps,
                              public ::testing::WithParamInterface<SecondCycleCase> {};

TEST_P(AnalyticalSecondCycle, UnchangedButForRoundingIsConvergence)
{
    const SecondCycleCase& c = GetParam();
    ModelDataBlock& m = ModelData;
    std::vector<double> observed = {1000.0, 1000.0, 1000.0};
    m.modeCount = 3;
    m.modeObsFreq[0] = observed.data();
    const LinearSums sums;
    int cycle = firstanalyticcycle(1.0, 10.0);
    const double updated[2] = {fcons[0].value, fcons[1].value};
    lsqAvSqDev = c.deviation;
    lsqstep(cycle);
    m.modeObsFreq[0] = nullptr;
    m.modeCount = 0;
    EXPECT_EQ(lsqConverged, 1);
    EXPECT_EQ(AppState.finalPass, 1);
    const std::string t = out.take();
    EXPECT_EQ(lsqfinishanalytic(true), c.converged) << messages.Texts();
    if (c.converged) {
        EXPECT_EQ(fcons[0].value, updated[0]);
        EXPECT_EQ(fcons[1].value, updated[1]);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts();
        EXPECT_NE(t.find("\n Least squares converged: the last cycle left the average squared "
                         "deviation unchanged\n"),
                  std::string::npos)
            << t;
    } else {
        EXPECT_EQ(fcons[0].value, 1.0);
        EXPECT_EQ(fcons[1].value, 2.0);
        EXPECT_TRUE(messages.Saw("Least squares stopped: the update of the force constants made "
                                 "the average squared deviation worse"))
            << messages.Texts();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Deviations, AnalyticalSecondCycle,
    ::testing::Values(SecondCycleCase{"Equal", 5.0, true},
                      SecondCycleCase{"WithinRounding", 5.0 + 1e-7, true},
                      SecondCycleCase{"GrewBeyondRounding", 5.0 + 1e-4, false}),
    [](const ::testing::TestParamInfo<SecondCycleCase>& i) { return std::string(i.param.name); });

TEST_F(LsqSteps, AnalyticalCycleLineShowsZeroAverageWithoutDeviations)
{
    ModelData.devCount = 0;
    lsqAvSqDev = 0.0;
    lsqcycleline(3);
    EXPECT_EQ(out.take(), "\n -- Cycle   3 -  Av Dev:    0.00  Av Sq Dev:      0.0\n");
}

TEST_F(LsqSteps, DeviationThatIsNotANumberStopsTheCycles)
{
    rows({1.0}, {1});
    script.deviation = [](const std::vector<double>& v) { return v[0] > 1.0 ? std::nan("") : 1.0; };
    const double h = 0.01, e = 0.1;
    double D = 0;
    EXPECT_EQ(lsqcycles(1, &h, &e, &D), 0);
    EXPECT_NE(messages.Texts().find("the deviation is not a finite number"), std::string::npos)
        << messages.Texts();
    EXPECT_NE(out.take().find(" ** Least squares stopped - the deviation is not a finite number\n"),
              std::string::npos);
}

} // namespace
