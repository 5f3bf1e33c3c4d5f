// The ranked-contribution table closing a refinement's listing: ammonia observed at the
// frequencies numpy computes for 6.44 and 0.54 (tools/gf_observed.py) and started far from
// them, refined analytically and step by step. Each row of the table shows the constant the
// final pass solved with, which is the refined value the records hold after the run, beside
// the frequencies of that pass.
#include "calcrun_fixture.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr double kBond = 6.44, kAngle = 0.54; // buildammonia's field, the observations' source

struct RankedRow {
    int number = 0;
    double value = 0.0;
    double firstFrequency = 0.0; // of the largest contribution
};

// The rows of the ranked table (continuation lines skipped).
std::vector<RankedRow> rankedrows(const std::string& listing)
{
    std::vector<RankedRow> rows;
    const size_t at = listing.find(" Ranked contribution of force constants to modes");
    if (at == std::string::npos)
        return rows;
    std::istringstream in(listing.substr(at));
    std::string line;
    while (std::getline(in, line)) {
        RankedRow r;
        char slash = 0;
        const int n = std::sscanf(line.c_str(), "%3d %lf %c %lf", &r.number, &r.value, &slash,
                                  &r.firstFrequency);
        if (n >= 2 && line.size() > 3 && line[0] == ' ' && line.compare(0, 10, "          "))
            rows.push_back(r);
        if (line.compare(0, 4, "----") == 0)
            break;
    }
    return rows;
}

struct RankedCase {
    const char* name;
    int refineMode;
    double tolerance; // of the refined constants against the field observed
};

class RankedAfterRefinement : public CalcRunTest, public ::testing::WithParamInterface<RankedCase> {
protected:
    RankedAfterRefinement()
    {
        ModelData.dispScale = 1.0;
        // Every section on: the per-mode blocks fill the table.
        for (int k = 0; k < kListingFlagCount; ++k)
            ModelData.listingFlags[k] = 0;
    }
};

TEST_P(RankedAfterRefinement, ShowsTheRefinedConstants)
{
    const RankedCase& c = GetParam();
    ammonia();
    if (!observeknownfield(dir, listing))
        GTEST_SKIP() << "python3-numpy is missing";
    autoBonds[0].force = 6.985; // the start of the report
    autoAngles[0].force = 0.605;
    refinetothefit(c.refineMode, 1e-9);
    ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
    const double refined[2] = {autoBonds[0].force, autoAngles[0].force};
    EXPECT_NEAR(refined[0], kBond, c.tolerance);
    EXPECT_NEAR(refined[1], kAngle, c.tolerance);
    const std::string t = readfile(listing);
    const std::vector<RankedRow> rows = rankedrows(t);
    ASSERT_EQ(rows.size(), 2u) << t;
    const std::vector<double> freqs = frequencies();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "N-H bond" : "H-N-H angle");
        EXPECT_EQ(rows[i].number, i + 1);
        char shown[16];
        std::snprintf(shown, sizeof shown, "%6.3f", refined[i]);
        EXPECT_NEAR(rows[i].value, std::atof(shown), 1e-9) << "the records hold " << shown;
        EXPECT_NEAR(rows[i].value, i == 0 ? kBond : kAngle, c.tolerance + 5e-4);
        // The mode the constant contributes most to is one the final pass found.
        bool found = false;
        for (double f : freqs)
            found = found || std::fabs(f - rows[i].firstFrequency) <= 0.05;
        EXPECT_TRUE(found) << rows[i].firstFrequency;
    }
}

INSTANTIATE_TEST_SUITE_P(Refinements, RankedAfterRefinement,
                         ::testing::Values(RankedCase{"Analytical", 1, 1e-6},
                                           RankedCase{"StepByStep", 2, 0.002}),
                         [](const ::testing::TestParamInfo<RankedCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
