// Work arrays kept from one calculation for the next: a block handed out again comes back
// zero-filled like a fresh one, only large blocks are kept and only for requests of about their
// size, and the release of the data set's calculation arrays gives every kept block back
// unless a recalculation of the same data set asked to keep them.
#include "base/keptblocks.h"

#include "base/modeldata.h"
#include "base/teardown.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kLarge = std::size_t{4} << 20; // bytes, above the kept minimum

// Leaves no kept block behind, whatever the test did.
class KeptBlocksTest : public ::testing::Test {
protected:
    void SetUp() override { dropkeptblocks(); }
    void TearDown() override { dropkeptblocks(); }
};

bool allzero(const unsigned char* p, std::size_t bytes)
{
    return std::all_of(p, p + bytes, [](unsigned char c) { return c == 0; });
}

} // namespace

TEST_F(KeptBlocksTest, BlockHandedOutAgainIsZeroFilledOverWhatWasAsked)
{
    auto* first = static_cast<unsigned char*>(keptcalloc(kLarge, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(allzero(first, kLarge));
    std::memset(first, 0xA5, kLarge);
    void* kept = first;
    keepblock(kept);
    EXPECT_EQ(kept, nullptr);
    EXPECT_GE(keptbytes(), kLarge);
    // A request a little smaller takes the same block, zero-filled as calloc would give it.
    const std::size_t count = kLarge / sizeof(double) - 100;
    auto* again = static_cast<double*>(keptcalloc(count, sizeof(double)));
    ASSERT_EQ(static_cast<void*>(again), static_cast<void*>(first));
    EXPECT_EQ(keptbytes(), 0u);
    EXPECT_TRUE(allzero(reinterpret_cast<unsigned char*>(again), count * sizeof(double)));
    keepblock(again);
    EXPECT_EQ(again, nullptr);
    dropkeptblocks();
    EXPECT_EQ(keptbytes(), 0u);
}

TEST_F(KeptBlocksTest, SmallBlocksAndRequestsFarBelowABlockGetFreshMemory)
{
    void* small = keptcalloc(1000, 1);
    ASSERT_NE(small, nullptr);
    keepblock(small);
    EXPECT_EQ(keptbytes(), 0u) << "a block of a few pages is freed, not kept";

    void* large = keptcalloc(kLarge, 1);
    ASSERT_NE(large, nullptr);
    void* keptLarge = large;
    keepblock(keptLarge);
    std::size_t held = keptbytes();
    ASSERT_GE(held, kLarge);
    for (std::size_t bytes : {std::size_t{16}, kLarge / 4}) {
        SCOPED_TRACE(bytes);
        void* other = keptcalloc(bytes, 1);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, large);
        EXPECT_EQ(keptbytes(), held);
        keepblock(other);
        dropkeptblocks();
        // Keep the large block alone again for the next request (its room as the C library
        // gives it this time: an mmapped block and one from the heap differ), and compare the
        // next request with it.
        keptLarge = keptcalloc(kLarge, 1);
        ASSERT_NE(keptLarge, nullptr);
        large = keptLarge;
        keepblock(keptLarge);
        held = keptbytes();
    }
}

TEST_F(KeptBlocksTest, RecalculationKeepsTheLargeArraysAndClearingGivesThemBack)
{
    ScopedDataSet dataSet;
    ModelDataBlock& m = ModelData;
    const std::size_t count = kLarge / sizeof(double);
    m.speciesFMatrix = static_cast<double*>(keptcalloc(count, sizeof(double)));
    m.speciesGMatrix = static_cast<double*>(keptcalloc(count, sizeof(double)));
    m.eigenWork = static_cast<double*>(keptcalloc(count, sizeof(double)));
    ASSERT_NE(m.speciesFMatrix, nullptr);
    ASSERT_NE(m.speciesGMatrix, nullptr);
    ASSERT_NE(m.eigenWork, nullptr);
    freecalcarrays(true);
    // The data set looks as after any release: the blocks are gone from it.
    EXPECT_EQ(m.speciesFMatrix, nullptr);
    EXPECT_EQ(m.speciesGMatrix, nullptr);
    EXPECT_EQ(m.eigenWork, nullptr);
    EXPECT_GE(keptbytes(), 3 * kLarge);
    freecalcarrays();
    EXPECT_EQ(keptbytes(), 0u);
}

TEST_F(KeptBlocksTest, SlotKeepsItsBlockAndContentsUntilItMustGrow)
{
    auto* first = static_cast<double*>(keptslot(0, 1000 * sizeof(double)));
    ASSERT_NE(first, nullptr);
    first[999] = 2.5;
    auto* same = static_cast<double*>(keptslot(0, 10 * sizeof(double)));
    EXPECT_EQ(same, first);
    EXPECT_EQ(same[999], 2.5);
    EXPECT_EQ(keptslot(kKeptSlots, 8), nullptr) << "no slot beyond the last";
    EXPECT_NE(keptslot(0, 4000 * sizeof(double)), nullptr);
    dropkeptslots();
}
