// What the user selected for least squares survives a session of refinements: ammonia observed
// at the frequencies numpy computes for 6.44 and 0.54 (tools/gf_observed.py), with the bond,
// the angle or both selected, refined analytically, step by step with a constant the search
// drops ("This fcon will not be refined further"), also with the error and correlation runs,
// halted in its refinement, stopped without a matched observation, and asked for an NRVS
// refinement without observed points. After every run the specifications and the
// force-constant table hold the selection, and the data file saved at the end holds it too.
#include "nrvs_fixture.h"

#include "app/datafile.h"
#include "app/datafile_testing.h"

namespace {

// One run of the session.
struct SessionRun {
    const char* name;
    int refineMode;
    double bond, angle;  // starting constants
    double changeLimit;  // step by step: the farthest a search may move a constant
    int haltAfterPolls;  // > 0: Escape at that poll, the halt question answered Cancel
    int observed;        // observations kept for least squares (-1: all)
    bool errors;         // step by step: with the error and correlation runs
    bool ok;             // the run completes
    const char* message; // a fragment of a message box of the run, or ""
    const char* line;    // a fragment of its listing, or ""
};

// Started far from the field: the analytical run lands on it; the step-by-step searches with a
// limit of 0.05 run out of room along every selected constant.
const SessionRun kSession[] = {
    {"Analytical", 1, 6.985, 0.605, 0.5, 0, -1, false, true, "", " --- Cycle   1 - New values"},
    {"StepByStepDroppingAConstant", 2, 6.985, 0.605, 0.05, 0, -1, false, true, "",
     " will not be refined further"},
    {"StepByStepDroppingAConstantWithErrors", 2, 6.985, 0.605, 0.05, 0, -1, true, true, "",
     " is not convergent"},
    {"StepByStepHalted", 2, 6.985, 0.605, 0.5, 40, -1, false, false,
     "Calculation halted - OK to continue, CANCEL to abort", " Least Squares - fcon increment"},
    {"AnalyticalWithoutObservation", 1, 6.985, 0.605, 0.5, 0, 0, false, false,
     "no observed frequency", " ** Least squares stopped - no observed frequency"},
    {"StepByStepWithoutObservation", 2, 6.985, 0.605, 0.5, 0, 0, false, false,
     "no observed frequency", " ** Least squares stopped - no observed frequency"},
    {"NrvsWithoutObservedPoints", 3, 6.985, 0.605, 0.5, 0, -1, false, false,
     "No observed frequencies for average or orientations", ""},
    {"StepByStepAgain", 2, 6.5, 0.545, 0.5, 0, -1, false, true, "", " --- Cycle   1 - Frequencies"},
};

struct Selection {
    const char* name;
    int32_t bond, angle; // stored flags: 0 refined, 1 held
};

class LsqSelection : public NrvsCalcTest, public ::testing::WithParamInterface<Selection> {
protected:
    LsqSelection()
    {
        ModelData.dispScale = 1.0;
        ModelData.nrvsEnabled = 0; // on for the NRVS run only
        leavesectionsout();
    }

    // The observations of least squares: the first n kept (-1: all).
    static void keepobserved(int n)
    {
        int kept = 0;
        for (SpeciesRecord& s : ModelData.species)
            for (int32_t k = 0; k < s.obsCount[0]; ++k)
                s.fobs[0][k].lsq = n < 0 || kept++ < n ? 1 : 0;
    }

    void expectselection(const char* when) const
    {
        SCOPED_TRACE(when);
        const Selection& s = GetParam();
        EXPECT_EQ(autoBonds[0].lsq, s.bond) << "bond specification";
        EXPECT_EQ(autoAngles[0].lsq, s.angle) << "angle specification";
        const ModelDataBlock& m = ModelData;
        ASSERT_EQ(m.fconTotal, 2);
        EXPECT_EQ(m.fconInfo[0].lsq, s.bond) << "bond row of the table";
        EXPECT_EQ(m.fconInfo[1].lsq, s.angle) << "angle row of the table";
    }
};

TEST_P(LsqSelection, EveryRunOfASessionLeavesItAndTheFileHoldsIt)
{
    const Selection& sel = GetParam();
    ammonia();
    if (!observeknownfield(dir, listing))
        GTEST_SKIP() << "python3-numpy is missing";
    ModelDataBlock& m = ModelData;
    autoBonds[0].lsq = sel.bond;
    autoAngles[0].lsq = sel.angle;
    m.lsqStepFactor = 0.5;
    m.lsqEndCriterion = 1e-9;
    m.fconIncrement = 0.01;
    m.stepEndCriterion = 1e-6;
    for (const SessionRun& run : kSession) {
        SCOPED_TRACE(run.name);
        autoBonds[0].force = run.bond;
        autoAngles[0].force = run.angle;
        m.refineMode = run.refineMode;
        m.fconChangeLimit = run.changeLimit;
        m.lsqDoErrors = m.lsqDoCorrelations = run.errors ? 1 : 0;
        m.nrvsEnabled = run.refineMode == 3 ? 1 : 0;
        nrvsParams.activeType = 7; // nitrogen
        keepobserved(run.observed);
        if (run.haltAfterPolls > 0) {
            messages.escapes.assign(static_cast<size_t>(run.haltAfterPolls - 1), false);
            messages.escapes.push_back(true);
            messages.AnswerTo("Calculation halted", MsgAnswer::Cancel);
        }
        EXPECT_EQ(runcalculation(listing), run.ok) << messages.Texts();
        messages.escapes.clear();
        EXPECT_NE(messages.Texts().find(run.message), std::string::npos) << messages.Texts();
        const std::string t = readfile(listing);
        EXPECT_NE(t.find(run.line), std::string::npos) << t;
        messages.log.clear();
        expectselection("after the run");
    }
    keepobserved(-1);
    m.nrvsEnabled = 0;

    const std::string saved = dir.file("saved.knr");
    ASSERT_EQ(writedatafile(saved.c_str()), 1) << messages.Texts();
    const std::string file = readfile(saved);
    EXPECT_EQ(fileflag(file, "BOND"), sel.bond) << file;
    EXPECT_EQ(fileflag(file, "ANGL"), sel.angle) << file;
    freetestdataset();
    ASSERT_EQ(readdatafile(saved.c_str()), 1) << messages.Texts();
    expectselection("read back from the saved file");
}

INSTANTIATE_TEST_SUITE_P(Selections, LsqSelection,
                         ::testing::Values(Selection{"Both", 0, 0}, Selection{"BondOnly", 0, 1},
                                           Selection{"AngleOnly", 1, 0}),
                         [](const ::testing::TestParamInfo<Selection>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
