// The band plan without a display: budget, band height, the bands of an image, the band-count
// question, and the allocation retries with their messages.
#include "output/bands.h"

#include "support/recorder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<int, int>>;

// Walks every band of the plan and checks that the walk publishes each band's first and last row
// in AppState before it calls the visitor. It collects the rows as pairs, and the visitor always
// returns true so the walk reaches the last band.
Rows bandsof(const BandPlan& plan)
{
    Rows rows;
    walkbands(plan, [&](int first, int last) {
        EXPECT_EQ(AppState.bandFirstRow, first);
        EXPECT_EQ(AppState.bandLastRow, last);
        rows.emplace_back(first, last);
        return true;
    });
    return rows;
}

// Plans the bands, then allocates them with an allocator that accepts every height, so no retry
// happens and plan.rows stays equal to firstRows.
BandPlan allocated(double width, double height, int depth, int maxKB)
{
    BandPlan plan;
    EXPECT_TRUE(planbands(width, height, depth, maxKB, plan));
    EXPECT_TRUE(allocateband(plan, [](int, int) { return true; }));
    return plan;
}

// One planning case: the frame in dots, the bit depth, the budget in KB, the bytes a row is
// expected to take, the rows of the first band, and the first and last row of each expected band.
struct PlanCase {
    const char* name;
    double width, height;
    int depth, maxKB;
    int rowBytes, firstRows;
    Rows bands;
};

TEST(BandPlan, BudgetGivesTheBandsOfTheImage)
{
    // Worked case: 2500 rows in bands of 1024 give the bands 0-1023, 1024-2047 and 2048-2499. In
    // the rounded case, 999.5 dots become 1000 pixels (4000 bytes a row) and 2.49 dots become 2
    // rows.
    const PlanCase cases[] = {
        // 4000 KB = 4 096 000 bytes; 1000 pixels x 4 bytes = 4000 bytes a row: 1024 rows.
        {"three bands", 1000, 2500, 32, 4000, 4000, 1024, {{0, 1023}, {1024, 2047}, {2048, 2499}}},
        {"last band of one row", 1000, 2049, 32, 4000, 4000, 1024, {{0, 1023}, {1024, 2047}, {2048, 2048}}},
        {"exact multiple", 1000, 2048, 32, 4000, 4000, 1024, {{0, 1023}, {1024, 2047}}},
        {"image lower than a band", 1000, 500, 32, 4000, 4000, 500, {{0, 499}}},
        {"dots rounded to pixels", 999.5, 2.49, 32, 4000, 4000, 2, {{0, 1}}},
        // 1 KB over 16-bit rows of 300 pixels (600 bytes): one row a band.
        {"16-bit, one row a band", 300, 3, 16, 1, 600, 1, {{0, 0}, {1, 1}, {2, 2}}},
        // A budget below one row still draws a row at a time.
        {"budget below a row", 100000, 2, 32, 1, 400000, 1, {{0, 0}, {1, 1}}},
        // Five 1-bit pixels round up to one byte a row.
        {"1-bit row under a byte", 5, 4, 1, 1, 1, 4, {{0, 3}}},
        {"1-bit rows round up", 9, 4, 1, 1, 2, 4, {{0, 3}}},
    };
    // The walk writes bandFirstRow and bandLastRow into AppState, so the whole state is put back
    // after the test.
    ScopedAppState keep;
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BandPlan plan = allocated(c.width, c.height, c.depth, c.maxKB);
        EXPECT_EQ(plan.rowBytes, c.rowBytes);
        EXPECT_EQ(plan.firstRows, c.firstRows);
        EXPECT_EQ(plan.rows, c.firstRows);
        EXPECT_EQ(plan.bands(), static_cast<int>(c.bands.size()));
        EXPECT_EQ(bandsof(plan), c.bands);
    }
}

TEST(BandPlan, DefaultBudgetIsFourFifthsOfTheFreeMemory)
{
    // A maxKB of zero or below takes four fifths of the free memory passed in, so 1000 gives 800.
    // A positive maxKB is taken as KB of 1024 bytes, so 4000 gives 4096000.
    EXPECT_EQ(bandbudgetbytes(0, 1000), 800);
    EXPECT_EQ(bandbudgetbytes(-3, 1000), 800);
    EXPECT_EQ(bandbudgetbytes(0, 0), 0);
    EXPECT_EQ(bandbudgetbytes(4000, 1000), 4096000);
    // Large memory: no overflow, within the int range.
    EXPECT_EQ(bandbudgetbytes(0, 2147483647), static_cast<int64_t>(0.8f * 2147483647.0f));
    // The one-argument form asks the system for its free memory and must find some.
    EXPECT_GT(bandbudgetbytes(0), 0) << "the system reports no free memory";
}

TEST(BandPlan, EmptyFramesAreRefused)
{
    // Zero and negative sizes, and a height of 0.4 dots that rounds to no row, must each be
    // refused.
    const std::pair<double, double> frames[] = {{0, 100}, {100, 0}, {-5, 100}, {100, 0.4}};
    for (const auto& [w, h] : frames) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        ScopedRecorder messages;
        BandPlan plan;
        EXPECT_FALSE(planbands(w, h, 32, 4000, plan));
        // Exactly one error message for each refused frame.
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].caption, "Error");
        EXPECT_TRUE(messages.Saw("holds no pixel")) << messages.Texts();
    }
}

TEST(BandPlan, ManyBandsAskFirstAndCancelStops)
{
    ScopedAppState keep;
    // This is the same 1000 x 2500 frame at 32 bits and 4000 KB as the first planning case, so it
    // gives three bands.
    const BandPlan three = allocated(1000, 2500, 32, 4000);
    {
        ScopedRecorder messages;
        messages.AnswerTo("will use", MsgAnswer::Cancel);
        // The draw origin is set before the question so the test can check that a cancel leaves it
        // untouched.
        AppState.drawOriginX = 500;
        AppState.drawOriginY = 1250;
        EXPECT_FALSE(confirmbands(three));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].text, "Writing raster file - will use 3 bands");
        EXPECT_EQ(messages.log[0].caption, "");
        EXPECT_EQ(messages.log[0].buttons, MsgButtons::OkCancel);
        EXPECT_EQ(AppState.drawOriginX, 500);
        EXPECT_EQ(AppState.drawOriginY, 1250);
    }
    {
        ScopedRecorder messages;
        messages.AnswerTo("will use 3 bands", MsgAnswer::Ok);
        EXPECT_TRUE(confirmbands(three));
    }
    // A 500-row image fits in one band, so confirmbands returns true without showing any message.
    ScopedRecorder silent;
    EXPECT_TRUE(confirmbands(allocated(1000, 500, 32, 4000)));
    EXPECT_TRUE(silent.log.empty()) << silent.Texts();
}

struct AllocationCase {
    const char* name;
    // For example, 3 makes every height of 3 rows or fewer succeed, and 0 makes every height fail.
    int fitsAt; // first band height that can be made; 0 for none
    std::vector<int> tried;
    int rows;   // 0: aborted
};

TEST(BandPlan, FailedAllocationsRetryWithSmallerBands)
{
    const AllocationCase cases[] = {
        {"fits at once", 9, {9}, 9},
        {"fits at a third", 3, {9, 4, 3}, 3},
        {"never fits", 0, {9, 4, 3, 2}, 0},
    };
    for (const AllocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecorder messages;
        BandPlan plan;
        // The 20-row frame fits in one band. firstRows is then forced to 9 so that the retry
        // heights 9, 4, 3 and 2 do not depend on the budget.
        ASSERT_TRUE(planbands(1000, 20, 32, 4000, plan));
        plan.firstRows = 9;
        std::vector<int> tried;
        const bool made = allocateband(plan, [&](int width, int rows) {
            EXPECT_EQ(width, 1000);
            tried.push_back(rows);
            // The allocator succeeds once the height asked for is at or below fitsAt, and never
            // succeeds when fitsAt is 0.
            return c.fitsAt != 0 && rows <= c.fitsAt;
        });
        EXPECT_EQ(made, c.rows != 0);
        EXPECT_EQ(plan.rows, c.rows);
        EXPECT_EQ(tried, c.tried);
        // One memory message for each failure, with (W x R x depth / 8) / 1028 KB.
        std::vector<std::string> want;
        // Every failed height gets a message; on success the last height tried is left out. For
        // "fits at a third", 9 gives 1000*9*32/8/1028 = 35 and 4 gives 15.
        for (size_t i = 0; i + (c.rows != 0 ? 1 : 0) < tried.size(); ++i)
            want.push_back("Memory allocation failed - try setting Maximum Memory to less than " +
                           std::to_string(1000 * tried[i] * 32 / 8 / 1028) + " KBytes");
        // After the height of 2 also fails, the band plan gives up with this final message.
        if (c.rows == 0)
            want.push_back("Less than two rows in band - process aborted");
        std::vector<std::string> seen;
        for (const RecordedMessage& m : messages.log) {
            seen.push_back(m.text);
            EXPECT_EQ(m.caption, "Error");
        }
        EXPECT_EQ(seen, want);
    }
}

TEST(BandPlan, VisitorCanStopTheWalk)
{
    ScopedAppState keep;
    const BandPlan plan = allocated(1000, 2500, 32, 4000);
    int visits = 0;
    // The visitor returns true on the first band (1 < 2) and false on the second (2 < 2), so the
    // walk stops, reports false and never visits the third band.
    EXPECT_FALSE(walkbands(plan, [&](int, int) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);
}

} // namespace
