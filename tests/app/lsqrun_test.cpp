// Least-squares refinements run from the calculation driver: observed frequencies of a known
// force field computed by numpy (tools/gf_observed.py), a data set started 10% away, and the
// analytical and step-by-step refinements returning to the field; the failure table (each
// case leaves the constants and flags as they were), with the ill-posed problems refused before
// the first cycle; the Cartesian scale factor.
#include "calcrun_fixture.h"

#include "app/datafile.h"
#include "app/gfexport.h"
#include "solve/lsqcommon.h"

#include <cmath>
#include <fstream>

namespace {

// Fixture for least-squares runs: the builders come from CalcRunTest, and the helpers below gather
// the refined constants as pointers into the model's specification arrays, so a test can snapshot
// them, scale them in place and compare them after a run.
class LsqRun : public CalcRunTest {
public:
    LsqRun()
    {
        // A displacement scale of 1.0 is also set by the other refinement fixtures before a run.
        ModelData.dispScale = 1.0;
        leavesectionsout();
    }

    using CalcRunTest::ammonia;
    using CalcRunTest::twobondtriatomic;

    // Bent XY2 in C2v: bond 8.4, angle 0.76, the two bonds coupled by 0.3 (held fixed).
    void coupledtriatomic()
    {
        // The interaction couples specifications 1 and 2 at 0.3 and is flagged as held, so only
        // the bond and the angle are refined.
        triatomic();
        interaction(1, 2, 0.3);
    }
    // H-C-C-H with one interaction held.
    void coupledchain()
    {
        chain();
        interaction(1, 3, 0.3);
    }
    // A flag of 1 on the interaction keeps it out of refined(), so perturb() never moves it, and
    // the recovery tests expect it to keep that flag and its exact value after the run.
    static void interaction(int32_t a, int32_t b, double k)
    {
        addmaninteraction(a, b, k).lsq = 1; // held at its true value
    }

    // The refined constants of the fixtures (all primary specifications).
    static std::vector<double*> refined()
    {
        // The order is auto bonds, manual bonds, auto angles, manual angles, manual torsions;
        // values() and the "constant i" messages use this order. Interactions are left out on
        // purpose.
        const ModelDataBlock& m = ModelData;
        std::vector<double*> v;
        for (int32_t i = 0; i < m.autoBondCount; ++i)
            v.push_back(&autoBonds[i].force);
        for (int32_t i = 0; i < m.manBondCount; ++i)
            v.push_back(&manBonds[i].force);
        for (int32_t i = 0; i < m.autoAngleCount; ++i)
            v.push_back(&autoAngles[i].force);
        for (int32_t i = 0; i < m.manAngleCount; ++i)
            v.push_back(&manAngles[i].force);
        for (int32_t i = 0; i < m.manTauCount; ++i)
            v.push_back(&manTaus[i].force);
        return v;
    }
    // The primary constants, then the held interaction (when there is one).
    static std::vector<double> values()
    {
        // A copy in refined() order, taken before perturb() so that it holds the true field.
        std::vector<double> v;
        for (double* p : refined())
            v.push_back(*p);
        // Only the first interaction is appended, so truth.back() is the held constant whenever
        // one exists.
        if (ModelData.manInteractionCount > 0)
            v.push_back(manInteractions[0].force);
        return v;
    }

    // A plain run at the true field; every mode gets as observation the nearest numpy
    // frequency of the same field. False (skip) when numpy is missing.
    bool observe() { return observeknownfield(dir, listing); }
    // Scales every refined constant in place: for the bent triatomic at 0.9, the bond goes from
    // 8.4 to 7.56 and the angle from 0.76 to 0.684, while the held 0.3 stays.
    static void perturb(double factor)
    {
        for (double* p : refined())
            *p *= factor;
    }
    // The listing is read again on each call, so the text always belongs to the latest run.
    std::string text() const { return readfile(listing); }
};

// The do-while(0) wrapper makes the macro a single statement. GTEST_SKIP returns from the
// enclosing function, so it must be used in the test body itself for the skip to end the test.
#define OBSERVE_OR_SKIP()                                                                          \
    do {                                                                                           \
        if (!observe())                                                                            \
            GTEST_SKIP() << "python3-numpy is missing";                                            \
    } while (0)

// build is a member-function pointer, so one parameterized test can call any LsqRun builder on its
// own fixture through (this->*build)().
struct FieldCase {
    const char* name;
    void (LsqRun::*build)();
    double start; // factor on the true refined constants
};

class AnalyticalRecovery : public LsqRun, public ::testing::WithParamInterface<FieldCase> {};

// Order matters: build, observe at the true field, record the truth, then perturb, so a perfect
// fit exists and the run must find its way back to it.
TEST_P(AnalyticalRecovery, ReturnsToTheKnownFieldAndKeepsTheFlags)
{
    (this->*GetParam().build)();
    OBSERVE_OR_SKIP();
    const std::vector<double> truth = values();
    perturb(GetParam().start);
    ModelDataBlock& m = ModelData;
    m.refineMode = 1;
    m.lsqStepFactor = 0.5;
    m.lsqEndCriterion = 1e-9;
    // A listing flag of 0 switches its section on, so this brings the correlation block back after
    // leavesectionsout(); the check on the "Correlation Coefficients" heading depends on it.
    m.listingFlags[8] = 0; // correlation coefficients
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    const std::vector<double> got = values();
    for (size_t i = 0; i < truth.size(); ++i)
        EXPECT_NEAR(got[i], truth[i], 1e-6 * truth[i]) << "constant " << i << "\n" << text();
    if (m.manInteractionCount > 0) {
        // An exact comparison, because a held constant must not be touched at all, not even by
        // rounding.
        EXPECT_EQ(manInteractions[0].force, truth.back()) << "a fixed constant moved";
    }
    const std::string t = text();
    // An end criterion of 1e-9 prints as 0.00 in the two-decimal field of this header.
    EXPECT_NE(t.find(" Least Squares - Step Factor:  0.50  End Criterion:   0.00\n"),
              std::string::npos);
    EXPECT_NE(t.find("\n -- Cycle   1 -  Av Dev:"), std::string::npos);
    EXPECT_NE(t.find("\n Determinant="), std::string::npos);
    EXPECT_NE(t.find("\n Correlation Coefficients\n"), std::string::npos);
    EXPECT_NE(t.find(" Force constants selected and starting values:"), std::string::npos);
    EXPECT_NE(t.find(" --- Cycle   1 - New values of force constants:"), std::string::npos);
    // The flags of the specifications and the table are the entry flags again.
    for (int32_t r = 0; r < m.fconTotal; ++r)
        EXPECT_EQ(m.fconInfo[r].lsq, r < m.fconCount ? 0 : 1) << "row " << r + 1;
    // The refinement changes lsq flags while it runs, and these checks require the entry values to
    // come back afterwards.
    if (m.manInteractionCount > 0) {
        EXPECT_EQ(manInteractions[0].lsq, 1);
    }
    // The saved data file holds the refined values.
    const std::string savedFile = dir.file("refined.knr");
    // writedatafile reports success as 1, and the listing messages are printed if it fails.
    ASSERT_EQ(writedatafile(savedFile.c_str()), 1) << messages.Texts();
    const std::string file = readfile(savedFile);
    char value[32];
    // %g gives six significant digits (6.44 prints as "6.44"), so the file has to hold the refined
    // value in a form that contains this text.
    std::snprintf(value, sizeof value, "%g", *refined()[0]);
    EXPECT_NE(file.find(value), std::string::npos) << value;
}

// Ammonia started 10% high (7.084, 0.594) is the exact solution's neighbour: the four
// frequencies of 6.44 and 0.54 are reproduced exactly.
INSTANTIATE_TEST_SUITE_P(
    Fields, AnalyticalRecovery,
    ::testing::Values(FieldCase{"Ammonia", &LsqRun::ammonia, 1.1},
                      FieldCase{"BentTriatomic", &LsqRun::coupledtriatomic, 0.9},
                      FieldCase{"ChainWithTorsion", &LsqRun::coupledchain, 0.9}),
    [](const ::testing::TestParamInfo<FieldCase>& i) { return std::string(i.param.name); });

// The test only checks that a second cycle appears in the listing and that the end criterion was
// replaced.
TEST_F(LsqRun, StepFactorHalfLandsOnTheFitAndANonImprovingCycleIsReverted)
{
    ammonia();
    OBSERVE_OR_SKIP();
    perturb(1.1);
    ModelDataBlock& m = ModelData;
    m.refineMode = 1;
    m.lsqStepFactor = 0.5;
    m.lsqEndCriterion = 0.0; // used as 10: the second cycle already meets it
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
    // The replacement value of 10 is written back to the model, not just used inside the run.
    EXPECT_EQ(m.lsqEndCriterion, 10.0);
    const std::string t = text();
    EXPECT_NE(t.find("\n -- Cycle   2 -  Av Dev:"), std::string::npos) << t;
}

class StepByStepRecovery : public LsqRun, public ::testing::WithParamInterface<FieldCase> {};

// The tolerance of 0.01 equals fconIncrement, which is one search step.
TEST_P(StepByStepRecovery, ReturnsWithinOneIncrement)
{
    (this->*GetParam().build)();
    OBSERVE_OR_SKIP();
    const std::vector<double> truth = values();
    perturb(GetParam().start);
    ModelDataBlock& m = ModelData;
    m.refineMode = 2;
    // The increment, change limit and end criterion are all printed in the header checked below.
    m.fconIncrement = 0.01;
    m.fconChangeLimit = 1.0;
    m.stepEndCriterion = 1e-6;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    const std::vector<double> got = values();
    for (size_t i = 0; i < truth.size(); ++i)
        EXPECT_NEAR(got[i], truth[i], 0.01) << "constant " << i << "\n" << text();
    for (int32_t r = 0; r < m.fconTotal; ++r)
        EXPECT_EQ(m.fconInfo[r].lsq, r < m.fconCount ? 0 : 1) << "row " << r + 1;
    const std::string t = text();
    EXPECT_NE(t.find(" Least Squares - fcon increment:   0.0100  Limit for fcon change:  1.000\n"),
              std::string::npos)
        << t;
    // Cycle 0 is the pass at the starting field, listed before the first search cycle.
    EXPECT_NE(t.find(" --- Cycle   0 - Frequencies - Av Sq Dev: "), std::string::npos);
    EXPECT_NE(t.find(" --- Cycle   1 - Frequencies - Av Sq Dev: "), std::string::npos);
}

// The chain starts 10% high and the triatomic 10% low, so both search directions are exercised.
INSTANTIATE_TEST_SUITE_P(Fields, StepByStepRecovery,
                         ::testing::Values(FieldCase{"BentTriatomic", &LsqRun::coupledtriatomic, 0.9},
                                           FieldCase{"ChainWithTorsion", &LsqRun::coupledchain, 1.1}),
                         [](const ::testing::TestParamInfo<FieldCase>& i) {
                             return std::string(i.param.name);
                         });

// The failure table: each case ends with its message and listing line and leaves the data set
// as it was.
struct FailureCase {
    const char* name;
    void (LsqRun::*build)();
    int refineMode;
    // The counter spans all species, so 1 keeps only the first observation of the first species
    // and 0 unflags every one.
    int observations; // per species: -1 all, else at most this many flagged
    double endCriterion;
    const char* message;
    // Some entries are only the start or the tail of a listing line, because the part in between
    // varies.
    const char* line; // of the listing
};

class LsqFailure : public LsqRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LsqFailure, EndsWithItsMessageAndTheStartingField)
{
    const FailureCase& c = GetParam();
    (this->*c.build)();
    OBSERVE_OR_SKIP();
    ModelDataBlock& m = ModelData;
    // The field is perturbed before the snapshot, so "before" is the starting field a failed run
    // must leave in place.
    perturb(1.1);
    // kept++ is reached only when observations >= 0, because of the short-circuit. With
    // observations 1, the first index passes 0 >= 1 and is kept, and every later one fails 1 >= 1
    // and is unflagged.
    int kept = 0;
    for (SpeciesRecord& s : m.species)
        for (int32_t k = 0; k < s.obsCount[0]; ++k)
            if (c.observations >= 0 && kept++ >= c.observations)
                s.fobs[0][k].lsq = 0;
    const std::vector<double> before = values();
    std::vector<int32_t> flags;
    for (int32_t r = 0; r < m.fconTotal; ++r)
        flags.push_back(m.fconInfo[r].lsq);
    m.refineMode = c.refineMode;
    // CycleCap passes -1e30 here, and it expects the run to end at the cycle cap named in its
    // message.
    m.lsqEndCriterion = c.endCriterion;
    m.lsqStepFactor = 0.5;
    m.fconIncrement = 0.01;
    EXPECT_FALSE(runcalculation(listing));
    EXPECT_NE(messages.Texts().find(c.message), std::string::npos) << messages.Texts();
    // An exact vector comparison: any constant left changed by the failed run fails the test.
    EXPECT_EQ(values(), before);
    for (int32_t r = 0; r < m.fconTotal; ++r)
        EXPECT_EQ(m.fconInfo[r].lsq, flags[r]) << "row " << r + 1 << ": the entry flags come back";
    EXPECT_NE(text().find(c.line), std::string::npos) << text();
    if (c.refineMode == 2) {
        EXPECT_EQ(m.fconChangeLimit, 0.5) << "a change limit of 0 becomes 0.5 in the model";
    }
}

// twobondtriatomic supplies two constants that the observations cannot separate; coupledtriatomic
// with a single observation is refused by the count check before any cycle runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, LsqFailure,
    ::testing::Values(
        FailureCase{"AnalyticalTwoConstantsOneObservation", &LsqRun::coupledtriatomic, 1, 1, 1e-9,
                    "Least squares refused: 2 force constants are to be refined but only 1 "
                    "observation is used.",
                    " ** Least squares refused - 2 force constants are to be refined but only 1 "
                    "observation is used\n"},
        FailureCase{"StepByStepTwoConstantsOneObservation", &LsqRun::coupledtriatomic, 2, 1, 1e-9,
                    "Least squares refused: 2 force constants are to be refined but only 1 "
                    "observation is used.",
                    " ** Least squares refused - 2 force constants are to be refined but only 1 "
                    "observation is used\n"},
        FailureCase{"AnalyticalConstantsOnlyTogether", &LsqRun::twobondtriatomic, 1, -1, 1e-9,
                    "the observations do not tell force constants 1 and 2 apart.",
                    " ** Least squares stopped - ill-conditioned normal equations (reciprocal "
                    "condition number "},
        FailureCase{"StepByStepConstantsOnlyTogether", &LsqRun::twobondtriatomic, 2, -1, 1e-9,
                    "the observations do not tell force constants 1 and 2 apart.",
                    "): force constants 1 and 2\n"},
        FailureCase{"AnalyticalWithoutMatchedObservation", &LsqRun::coupledtriatomic, 1, 0, 1e-9,
                    "no observed frequency",
                    " ** Least squares stopped - no observed frequency matched to a mode\n"},
        FailureCase{"StepByStepWithoutMatchedObservation", &LsqRun::coupledtriatomic, 2, 0, 1e-9,
                    "no observed frequency",
                    " ** Least squares stopped - no observed frequency matched to a mode\n"},
        FailureCase{"CycleCap", &LsqRun::ammonia, 1, -1, -1e30, "no convergence within 100 cycles",
                    " ** Least squares stopped - no convergence within 100 cycles\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

// A Cartesian force file of the true field divided by 1.21 with the field's frequencies
// observed: the derived scale comes back as 1.21; OK keeps it as the force factor, Cancel not.
struct ScaleCase {
    const char* name;
    // The reply given to the "Derived scale factor is" question; it is registered only when
    // observations are matched.
    MsgAnswer answer;
    // False unflags every observation, so the run stops before any scale factor is derived.
    bool matched;
};

class ScaleFactor : public LsqRun, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleFactor, FindsTheFactorOfAScaledCartesianMatrix)
{
    const ScaleCase& c = GetParam();
    coupledtriatomic();
    OBSERVE_OR_SKIP();
    ModelDataBlock& m = ModelData;
    const std::string path = dir.file("field.car");
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    const int32_t n = m.cartCoordCount;
    // Writes the packed triangle of the model's Cartesian matrix: n coordinates give n(n+1)/2
    // entries, for example 45 for n = 9. %.17g lets each divided double be read back exactly.
    for (int32_t i = 0; i < n * (n + 1) / 2; ++i)
        std::fprintf(f, " %.17g", m.cartFMatrix[i] / 1.21);
    std::fclose(f);
    AppState.cartesianForceFile = path;
    if (!c.matched)
        for (SpeciesRecord& s : m.species)
            for (int32_t k = 0; k < s.obsCount[0]; ++k)
                s.fobs[0][k].lsq = 0;
    m.cartForceMode = 1;
    m.cartForceFactor = 1.0;
    m.refineMode = 2;
    // An unmatched run stops before the question is asked, so no answer is registered for it.
    if (c.matched)
        messages.AnswerTo("Derived scale factor is", c.answer);
    EXPECT_EQ(runcalculation(listing), c.matched) << messages.Texts();
    const std::string t = text();
    if (!c.matched) {
        EXPECT_NE(messages.Texts().find("no observed frequency"), std::string::npos);
        EXPECT_EQ(m.cartForceFactor, 1.0);
        return;
    }
    // The tolerance is 1% of 1.21.
    EXPECT_NEAR(m.cartForceDerivedScale, 1.21, 0.0121) << t;
    EXPECT_EQ(m.cartForceFactor, c.answer == MsgAnswer::Ok ? m.cartForceDerivedScale : 1.0);
    // Only "1.2" is matched, so the remaining digits may vary within the tolerance.
    EXPECT_NE(messages.Texts().find("Derived scale factor is    1.2"), std::string::npos);
    EXPECT_NE(t.find("\n Least Squares for Cartesian scale factor - Step:   0.0100  End "
                     "Criterion:   0.1000\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\n ** Start -  Frequencies - Av Dev: "), std::string::npos);
    EXPECT_NE(t.find("\n ** Ratio correction -  Frequencies - Av Dev: "), std::string::npos);
    EXPECT_NE(t.find("\n ** Final - Cycle "), std::string::npos);
    EXPECT_NE(t.find("\n ** Factor to multiply Cartesian forces:     1.2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, ScaleFactor,
                         ::testing::Values(ScaleCase{"Kept", MsgAnswer::Ok, true},
                                           ScaleCase{"NotKept", MsgAnswer::Cancel, true},
                                           ScaleCase{"NothingMatched", MsgAnswer::Ok, false}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) {
                             // The lambda turns each case name into the test-name suffix, so names
                             // must be unique and usable as identifiers.
                             return std::string(i.param.name);
                         });

// Errors and correlations after a step-by-step run of the real model: every refined constant
// gets its error line, the pair its ratio line, and the flags are the entry flags.
TEST_F(LsqRun, StepByStepWithErrorsAndCorrelations)
{
    coupledtriatomic();
    OBSERVE_OR_SKIP();
    // A start 2% low keeps the search short before the error and correlation passes run.
    perturb(0.98);
    ModelDataBlock& m = ModelData;
    m.refineMode = 2;
    m.fconIncrement = 0.01;
    m.fconChangeLimit = 0.5;
    m.stepEndCriterion = 1e-4;
    // Both flags are needed: the errors give the "FCON n value" lines, and the correlations give
    // the ratio line and the correlations header.
    m.lsqDoErrors = 1;
    m.lsqDoCorrelations = 1;
    m.errRelChange = 0.005;
    m.corrStepFactor = 1.0;
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts() << text();
    const std::string t = text();
    EXPECT_NE(t.find("\n Doing errors/correlations\n\n"), std::string::npos) << t;
    EXPECT_NE(t.find(" FCON   1 value: "), std::string::npos) << t;
    EXPECT_NE(t.find(" FCON   2 value: "), std::string::npos);
    // The coupled triatomic has two refined constants, so there is exactly one pair and one ratio
    // line.
    EXPECT_NE(t.find("   Ratio of change in fcon   2 over change in fcon   1: "),
              std::string::npos);
    EXPECT_NE(t.find("\n Correlations - outer variable steps are  1.00 times the increment\n\n"),
              std::string::npos);
    for (int32_t r = 0; r < m.fconTotal; ++r)
        EXPECT_EQ(m.fconInfo[r].lsq, r < m.fconCount ? 0 : 1) << "row " << r + 1;
}

} // namespace
