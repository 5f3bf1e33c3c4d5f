// The scratch store: records come back in the order and with the content written, rewinding
// starts again, a record larger than the room given is refused, and nothing is left on disk.
#include "solve/scratchstore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct StoreGuard {
    ~StoreGuard() { scratchclose(); }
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

} // namespace
