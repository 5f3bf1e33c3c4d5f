// The scratch store: records come back in the order and with the content written, rewinding
// starts again, a record larger than the room given is refused, and nothing is left on disk;
// a lent record comes back as it was lent wherever it is read into.
#include "solve/scratchstore.h"

#include "base/keptblocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct StoreGuard {
    // The store keeps its blocks for a later run; a test gives them back, so that none is left
    // at the end of the program.
    ~StoreGuard()
    {
        scratchclose();
        dropkeptblocks();
    }
};

TEST(ScratchStore, GivesRecordsBackInOrderAfterEveryRewind)
{
    StoreGuard guard;
    ASSERT_TRUE(scratchopen());
    const int32_t columns = 6;
    const std::vector<std::vector<double>> records = {{1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6},
                                                      {},
                                                      {0.5, 0, 0, 0, 0, 0.25}};
    for (const auto& r : records)
        ASSERT_TRUE(scratchwrite(static_cast<int32_t>(r.size() / columns), r.data(), columns));
    for (int pass = 0; pass < 2; ++pass) {
        scratchrewind();
        for (const auto& r : records) {
            std::vector<double> rows(12, 99.0);
            int32_t n = -1;
            ASSERT_TRUE(scratchread(n, rows.data(), 12, columns));
            EXPECT_EQ(n, static_cast<int32_t>(r.size() / columns));
            EXPECT_EQ(std::vector<double>(rows.begin(), rows.begin() + r.size()), r);
        }
        int32_t n = 0;
        EXPECT_FALSE(scratchread(n, nullptr, 0, columns)) << "no record after the last";
    }
}

TEST(ScratchStore, RecordLargerThanTheRoomIsRefused)
{
    StoreGuard guard;
    ASSERT_TRUE(scratchopen());
    const std::vector<double> rows(12, 1.0);
    ASSERT_TRUE(scratchwrite(2, rows.data(), 6));
    scratchrewind();
    std::vector<double> room(6);
    int32_t n = 0;
    EXPECT_FALSE(scratchread(n, room.data(), 6, 6));
}

TEST(ScratchStore, ClosedStoreTakesAndGivesNothing)
{
    scratchclose();
    EXPECT_FALSE(scratchisopen());
    const double row[3] = {1, 2, 3};
    EXPECT_FALSE(scratchwrite(1, row, 3));
    int32_t n = 0;
    double out[3];
    EXPECT_FALSE(scratchread(n, out, 3, 3));
}

TEST(ScratchStore, LargeStoreKeepsItsRecords)
{
    StoreGuard guard;
    ASSERT_TRUE(scratchopen());
    // 72 MiB in records of 1 MiB: past the memory limit the store moves to a temporary file.
    const int32_t columns = 1024;
    std::vector<double> rows(128 * columns);
    for (int r = 0; r < 72; ++r) {
        rows[0] = r;
        ASSERT_TRUE(scratchwrite(128, rows.data(), columns));
    }
    scratchrewind();
    for (int r = 0; r < 72; ++r) {
        int32_t n = 0;
        ASSERT_TRUE(scratchread(n, rows.data(), static_cast<int64_t>(rows.size()), columns));
        ASSERT_EQ(n, 128);
        ASSERT_EQ(rows[0], r);
    }
}

// The way the solution reads the species back: every record, pass after pass, into the one
// block the last species was formed in and lent from. Reading an earlier record into that
// block must not lose the lent rows, whether the store is in memory or has moved to disk (the
// rows of a record are its number spread over the row).
TEST(ScratchStore, LentRecordSurvivesReadsIntoItsBlock)
{
    const struct {
        const char* name;
        int stored;      // records copied in before the lent one
        int32_t columns; // 1024 x 128 rows = 1 MiB a record; 72 of them pass the memory limit
    } cases[] = {{"lent alone", 0, 6},
                 {"after two in memory", 2, 6},
                 {"after 72 on disk", 72, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreGuard guard;
        ASSERT_TRUE(scratchopen());
        const int32_t n = 128;
        const size_t size = static_cast<size_t>(n) * static_cast<size_t>(c.columns);
        std::vector<double> block(size);
        for (int r = 0; r < c.stored; ++r) {
            std::fill(block.begin(), block.end(), r);
            ASSERT_TRUE(scratchwrite(n - r % 2, block.data(), c.columns));
        }
        std::fill(block.begin(), block.end(), -1.0);
        ASSERT_TRUE(scratchlend(n, block.data(), c.columns));
        for (int pass = 0; pass < 3; ++pass) {
            scratchrewind();
            for (int r = 0; r <= c.stored; ++r) {
                const bool lent = r == c.stored;
                int32_t got = -1;
                ASSERT_TRUE(scratchread(got, block.data(), static_cast<int64_t>(size), c.columns))
                    << "pass " << pass << ", record " << r;
                ASSERT_EQ(got, lent ? n : n - r % 2);
                const double expected = lent ? -1.0 : r;
                const size_t count = static_cast<size_t>(got) * static_cast<size_t>(c.columns);
                ASSERT_EQ(std::count(block.begin(), block.begin() + static_cast<long>(count),
                                     expected),
                          static_cast<long>(count))
                    << "pass " << pass << ", record " << r;
            }
            int32_t got = 0;
            EXPECT_FALSE(scratchread(got, block.data(), static_cast<int64_t>(size), c.columns));
        }
        // Settled, the block is the caller's again: what is read back is what was lent.
        ASSERT_TRUE(scratchsettle());
        std::fill(block.begin(), block.end(), 7.0);
        scratchrewind();
        std::vector<double> other(size);
        int32_t got = 0;
        for (int r = 0; r <= c.stored; ++r)
            ASSERT_TRUE(scratchread(got, other.data(), static_cast<int64_t>(size), c.columns));
        EXPECT_EQ(got, n);
        EXPECT_EQ(std::count(other.begin(), other.end(), -1.0), static_cast<long>(size));
    }
}

} // namespace
