// The free-memory query: the clamp to the int range, and an answer within the machine's memory.
#include "platform/freememory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

TEST(FreeMemory, ClampKeepsTheIntRange)
{
    const struct {
        int64_t bytes;
        int want;
    } cases[] = {
        {-5, 0}, {0, 0}, {4096, 4096}, {INT_MAX, INT_MAX}, {int64_t{INT_MAX} + 1, INT_MAX},
        {int64_t{1} << 40, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clamptoint(c.bytes), c.want) << c.bytes;
}

TEST(FreeMemory, AvailableMemoryLiesWithinThePhysicalMemory)
{
    const int64_t physical = static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    const int64_t available = availablememorybytes();
    EXPECT_GT(available, 0);
    EXPECT_LE(available, physical);
    EXPECT_GT(TempMaxMem(), 0);
}
