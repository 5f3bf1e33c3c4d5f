// The ranked-contribution lists: order by magnitude, full lists, low modes, equal magnitudes.
#include "solve/rankedcontrib.h"

#include "base/modeldata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each test starts from two force constants and no interactions, so the table is built at its
// smallest size. The destructor frees the table before the saved globals come back, so a test may
// resize or free it without cleaning up.
class RankedTable : public ::testing::Test {
protected:
    // The copy is taken before the constructor body changes the counts, and it is written back
    // only after the table is freed.
    ModelDataBlock saved = ModelData;
    RankedTable()
    {
        ModelData.fconCount = 2;
        ModelData.autoInteractionCount = 0;
        ModelData.manInteractionCount = 0;
        EXPECT_TRUE(allocrankedcontributions());
    }
    ~RankedTable() override
    {
        freerankedcontributions();
        ModelData = saved;
    }
    // Reads only the first count entries of a row, in stored order, so one vector comparison
    // checks both which values are kept and how they are ranked.
    static std::vector<double> contributions(int row)
    {
        std::vector<double> v;
        const RankedContributionList& l = rankedContributions[row];
        for (int i = 0; i < l.count; ++i)
            v.push_back(l.entries[i].contribution);
        return v;
    }
};

TEST_F(RankedTable, SizedByTheForceConstantsPlusSpare)
{
    // The row count is the force constants plus the manual interactions plus ten spare rows. With
    // no automatic interactions that gives 2 + 0 + 10 = 12 here and 1500 + 3 + 10 = 1513 below.
    EXPECT_EQ(rankedContributionRows, 12);
    ModelData.fconCount = 1500; // no fixed limit on the rows
    ModelData.manInteractionCount = 3;
    ASSERT_TRUE(allocrankedcontributions());
    EXPECT_EQ(rankedContributionRows, 1513);
    rankcontribution(1502, 0.5, "A1g", 100.0);
    EXPECT_EQ(rankedContributions[1502].count, 1);
}

TEST_F(RankedTable, KeepsDecreasingMagnitudeWithSignsAndArrivalOrder)
{
    rankcontribution(0, 0.2, " A1g", 300.0);
    rankcontribution(0, -0.5, " B2u", 200.0);
    rankcontribution(0, 0.5, " E g", 100.0); // equal magnitude: stays behind the earlier mode
    rankcontribution(0, 0.1, " A2 ", 50.0);
    // Entries are ranked by absolute value and keep their signs. -0.5 and 0.5 tie, and the earlier
    // arrival stays first; then come 0.2 and 0.1.
    EXPECT_EQ(contributions(0), (std::vector<double>{-0.5, 0.5, 0.2, 0.1}));
    const RankedContribution& first = rankedContributions[0].entries[0];
    EXPECT_STREQ(first.label, " B2u");
    EXPECT_EQ(first.frequency, 200.0);
    EXPECT_TRUE(contributions(1).empty());
}

TEST_F(RankedTable, ModesBelowOneWavenumberNeverEnter)
{
    // The cut is at 1.0 itself: a mode at 0.99 is dropped and one at 1.0 enters.
    rankcontribution(0, 0.9, "A", 0.99);
    EXPECT_EQ(rankedContributions[0].count, 0);
    rankcontribution(0, 0.9, "A", 1.0);
    EXPECT_EQ(rankedContributions[0].count, 1);
}

TEST_F(RankedTable, FullListDropsItsSmallestOnlyForALargerOne)
{
    for (int k = 1; k <= kRankedModes; ++k)
        rankcontribution(0, 0.01 * k, "A", 100.0 + k); // arrive in increasing magnitude
    ASSERT_EQ(rankedContributions[0].count, kRankedModes);
    EXPECT_DOUBLE_EQ(contributions(0).front(), 0.12);
    EXPECT_DOUBLE_EQ(contributions(0).back(), 0.01);
    rankcontribution(0, 0.005, "B", 50.0); // below all twelve
    EXPECT_DOUBLE_EQ(contributions(0).back(), 0.01);
    // A magnitude of 0.015 beats only the smallest entry, 0.01, so it takes the last slot and 0.02
    // stays at index 10.
    rankcontribution(0, -0.015, "C", 50.0); // above the smallest only: replaces entry 11
    EXPECT_DOUBLE_EQ(contributions(0).back(), -0.015);
    EXPECT_DOUBLE_EQ(contributions(0)[10], 0.02);
    // 0.5 goes in front and every entry shifts down one. -0.015 falls off the end, which leaves
    // 0.02 last and the count unchanged.
    rankcontribution(0, 0.5, "D", 50.0); // new first: the smallest goes
    EXPECT_EQ(rankedContributions[0].count, kRankedModes);
    EXPECT_DOUBLE_EQ(contributions(0).front(), 0.5);
    EXPECT_DOUBLE_EQ(contributions(0).back(), 0.02);
}

TEST_F(RankedTable, LabelKeepsFourCharacters)
{
    rankcontribution(1, 0.3, "ABCDEF", 100.0);
    EXPECT_STREQ(rankedContributions[1].entries[0].label, "ABCD");
}

TEST_F(RankedTable, NoTableNoEntry)
{
    freerankedcontributions();
    rankcontribution(0, 0.3, "A", 100.0); // must not crash
    // Once the table is freed the pointer is null, and the call stores nothing.
    EXPECT_EQ(rankedContributions, nullptr);
}

} // namespace
