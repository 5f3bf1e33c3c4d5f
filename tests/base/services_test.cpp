// Record-array growth, observed-spectrum allocation, warnings and beeps, the abort poll,
// and the busy hooks.
#include "base/modeldata.h"
#include "base/services.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>

namespace {

// A record of mixed members used to check growarray byte for byte.
struct Record {
    double x[3];
    int32_t n;
    char label[12];
};

bool allzero(const void* p, size_t bytes)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; ++i)
        if (b[i])
            return false;
    return true;
}

} // namespace

TEST(GrowArray, GrowthRuleKeepsRecordsAndZeroesTheNewOnes)
{
    // Steps run on one array, each starting from the capacity the last one left: a request above
    // the capacity is taken (0 to 5, 25 to 40), anything else adds 20 (5 asked for 3 gives 25, 60
    // asked for 0 gives 80).
    const struct {
        int32_t capacity, requested, expected;
    } steps[] = {{0, 5, 5}, {5, 3, 25}, {25, 40, 40}, {40, 40, 60}, {60, 0, 80}};
    Record* block = nullptr;
    int32_t capacity = 0;
    int32_t filled = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.capacity) + " -> " + std::to_string(s.requested));
        ASSERT_EQ(capacity, s.capacity);
        // growarray takes the block, record size, capacity by pointer and request, and returns the
        // new block or nullptr; the block pointer is only replaced after the check.
        void* grown = growarray(block, sizeof(Record), &capacity, s.requested);
        ASSERT_NE(grown, nullptr);
        block = static_cast<Record*>(grown);
        EXPECT_EQ(capacity, s.expected);
        for (int32_t i = 0; i < filled; ++i)
            EXPECT_EQ(block[i].n, 1000 + i) << "record " << i << " lost";
        for (int32_t i = filled; i < capacity; ++i)
            EXPECT_TRUE(allzero(&block[i], sizeof(Record))) << "record " << i << " not zero";
        // Each new record gets a marker so the next step can tell whether it survived the move.
        for (int32_t i = filled; i < capacity; ++i) {
            block[i].n = 1000 + i;
            block[i].x[2] = i;
        }
        filled = capacity;
    }
    std::free(block);
}

// A reader that appends records one at a time grows its array by 20 again and again, and the
// block moves now and then into a larger one: every record written stays, every new one is
// zero. Input-atom sized records, 20,000 of them (16 MB), across the size from which large
// blocks are moved into blocks with room to spare.
TEST(GrowArray, ManySmallGrowthsKeepEveryRecordAcrossLargeBlocks)
{
    // 832-byte records; 20,000 of them take 16,640,000 bytes, reached in 1000 growths of 20.
    struct Atom {
        char bytes[832];
    };
    Atom* block = nullptr;
    int32_t capacity = 0;
    while (capacity < 20000) {
        const int32_t old = capacity;
        Atom* grown = static_cast<Atom*>(growarray(block, sizeof(Atom), &capacity, 0));
        ASSERT_NE(grown, nullptr);
        ASSERT_EQ(capacity, old + 20);
        block = grown;
        for (int32_t i = old; i < capacity; ++i) {
            ASSERT_TRUE(allzero(&block[i], sizeof(Atom))) << "record " << i << " not zero";
            // Marking the first and last byte of each record catches a move that loses or shifts a
            // record's tail.
            block[i].bytes[0] = static_cast<char>(1 + i % 100);
            block[i].bytes[831] = static_cast<char>(2 + i % 100);
        }
    }
    for (int32_t i = 0; i < capacity; ++i)
        ASSERT_TRUE(block[i].bytes[0] == 1 + i % 100 && block[i].bytes[831] == 2 + i % 100)
            << "record " << i << " lost";
    std::free(block);
}

// Records that the block already has room for join the array zeroed, whatever the room held:
// here records written before the array's capacity was taken back.
TEST(GrowArray, RecordsFromTheBlocksRoomJoinZeroed)
{
    Record* block = nullptr;
    int32_t capacity = 0;
    // A request of 100 on an empty array gives capacity 100, all filled with markers.
    block = static_cast<Record*>(growarray(block, sizeof(Record), &capacity, 100));
    ASSERT_NE(block, nullptr);
    for (int32_t i = 0; i < capacity; ++i)
        block[i].n = 1000 + i;
    // Taking the capacity back to 50 leaves the block large enough for 100, with markers in places
    // 50 to 99.
    capacity = 50;
    // Request 0 adds 20 to give 70, which fits in the block, yet places 50 to 69, which held
    // markers 1050 to 1069, must come back zero.
    Record* grown = static_cast<Record*>(growarray(block, sizeof(Record), &capacity, 0));
    ASSERT_NE(grown, nullptr);
    block = grown;
    EXPECT_EQ(capacity, 70);
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_EQ(block[i].n, 1000 + i) << "record " << i << " lost";
    for (int32_t i = 50; i < 70; ++i)
        EXPECT_TRUE(allzero(&block[i], sizeof(Record))) << "record " << i << " not zero";
    std::free(block);
}

TEST(GrowArray, OverflowAndBadArgumentsChangeNothing)
{
    Record keepme{};
    // A four-record block with a value in its last record that a failed call must not touch.
    Record* block = static_cast<Record*>(std::calloc(4, sizeof(Record)));
    block[3].n = 77;
    int32_t capacity = 4;
    const struct {
        size_t recordSize;
        int32_t requested;
    } cases[] = {{SIZE_MAX / 2, 8}, // capacity x record size overflows
                 {0, 8}};           // no record size
    for (const auto& c : cases) {
        // Both calls fail with nullptr before changing the capacity or the records.
        EXPECT_EQ(growarray(block, c.recordSize, &capacity, c.requested), nullptr);
        EXPECT_EQ(capacity, 4);
        EXPECT_EQ(block[3].n, 77);
    }
    int32_t nearMax = INT_MAX - 5; // + 20 would pass the largest capacity
    // keepme is not a heap block, so this passes only if the capacity check refuses before any
    // reallocation.
    EXPECT_EQ(growarray(&keepme, 1, &nearMax, 0), nullptr);
    EXPECT_EQ(nearMax, INT_MAX - 5);
    std::free(block);
}

namespace {

// Empty observed-spectrum slots for a test; the data set comes back when it ends.
class KeepSpectra {
public:
    KeepSpectra() { clear(); }

private:
    ScopedDataSet keep_;

    // Frees the abscissa and every component array for each configuration and kind and sets their
    // counts and capacities to 0, after keep_ has taken the data set.
    static void clear()
    {
        for (int c = 0; c < kIsoConfigs; ++c)
            for (int k = 0; k < kSpecKinds; ++k) {
                std::free(ModelData.obsSpecX[c][k]);
                ModelData.obsSpecX[c][k] = nullptr;
                ModelData.obsSpecXCount[c][k] = ModelData.obsSpecXCapacity[c][k] = 0;
                for (int j = 0; j < kSpecComponents; ++j) {
                    std::free(ModelData.obsSpecY[c][k][j]);
                    ModelData.obsSpecY[c][k][j] = nullptr;
                    ModelData.obsSpecYCount[c][k][j] = ModelData.obsSpecYCapacity[c][k][j] = 0;
                }
            }
    }
};

} // namespace

TEST(AllocObsSpectrum, ComponentAndAbscissa)
{
    KeepSpectra keep;
    ScopedRecorder rec;
    // Arguments by position: configuration, kind, component, point count and whether to allocate
    // the abscissa too; 1 means success. Both arrays get 50 zeroed points.
    ASSERT_EQ(allocobsspectrum(1, 2, 3, 50, 1), 1);
    ASSERT_NE(ModelData.obsSpecY[1][2][3], nullptr);
    ASSERT_NE(ModelData.obsSpecX[1][2], nullptr);
    EXPECT_EQ(ModelData.obsSpecYCapacity[1][2][3], 50);
    EXPECT_EQ(ModelData.obsSpecXCapacity[1][2], 50);
    EXPECT_TRUE(allzero(ModelData.obsSpecY[1][2][3], 50 * sizeof(double)));
    EXPECT_TRUE(allzero(ModelData.obsSpecX[1][2], 50 * sizeof(double)));

    // Again for the component alone: the abscissa stays as it was, with its points.
    ModelData.obsSpecX[1][2][49] = 7.5;
    ModelData.obsSpecXCount[1][2] = 50;
    ModelData.obsSpecY[1][2][3][0] = 3;
    ModelData.obsSpecYCount[1][2][3] = 10;
    double* abscissa = ModelData.obsSpecX[1][2];
    // Without the abscissa flag only the component is replaced: its count goes back to 0 and its
    // 120 points are zero, while the abscissa pointer, its 50 points and its count stay.
    ASSERT_EQ(allocobsspectrum(1, 2, 3, 120, 0), 1);
    EXPECT_EQ(ModelData.obsSpecX[1][2], abscissa);
    EXPECT_EQ(ModelData.obsSpecX[1][2][49], 7.5);
    EXPECT_EQ(ModelData.obsSpecXCount[1][2], 50);
    EXPECT_EQ(ModelData.obsSpecYCount[1][2][3], 0);
    EXPECT_EQ(ModelData.obsSpecYCapacity[1][2][3], 120);
    EXPECT_TRUE(allzero(ModelData.obsSpecY[1][2][3], 120 * sizeof(double)));
    EXPECT_TRUE(rec.log.empty());
}

TEST(AllocObsSpectrum, FailureIsReportedAndLeavesNoCapacityWithoutArray)
{
    KeepSpectra keep;
    ScopedRecorder rec;
    ASSERT_EQ(allocobsspectrum(0, 0, 0, 10, 1), 1);
    // A negative count or INT_MAX points fails with 0 and leaves the component with no array and a
    // capacity and count of 0, never a capacity without an array.
    for (int32_t bad : {-1, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(allocobsspectrum(0, 0, 0, bad, 1), 0);
        EXPECT_EQ(ModelData.obsSpecY[0][0][0], nullptr);
        EXPECT_EQ(ModelData.obsSpecYCapacity[0][0][0], 0);
        EXPECT_EQ(ModelData.obsSpecYCount[0][0][0], 0);
    }
    EXPECT_TRUE(rec.Saw("New allocation for observed spectrum failed")) << rec.Texts();
    // Configuration 3 is refused with 0, while a count of 0 succeeds and allocates nothing.
    EXPECT_EQ(allocobsspectrum(3, 0, 0, 10, 0), 0); // no such configuration
    EXPECT_EQ(allocobsspectrum(0, 0, 0, 0, 0), 1);  // an empty spectrum is no failure
    EXPECT_EQ(ModelData.obsSpecY[0][0][0], nullptr);
    EXPECT_EQ(ModelData.obsSpecYCapacity[0][0][0], 0);
}

TEST(WarnLimit, BeepThenWarning)
{
    ScopedAppState keepApp;
    const struct {
        int beepEnabled;
        int beeps;
    } cases[] = {{1, 1}, {0, 0}};
    for (const auto& c : cases) {
        ScopedRecorder rec;
        AppState.beepEnabled = c.beepEnabled;
        // The warning text is the subject followed by the limit; the beep comes only when beeping
        // is enabled, and errorbeep and donebeep each add one more under the same switch.
        warnlimit(192, "symmetry matrices");
        EXPECT_EQ(rec.beeps, c.beeps);
        ASSERT_EQ(rec.log.size(), 1u);
        EXPECT_EQ(rec.log[0].text, "Limit reached for symmetry matrices: 192");
        EXPECT_EQ(rec.log[0].caption, "Warning");
        EXPECT_EQ(rec.log[0].buttons, MsgButtons::Ok);
        errorbeep();
        donebeep();
        EXPECT_EQ(rec.beeps, 3 * c.beeps);
    }
}

TEST(CheckAbort, EscapeAsksAndCancelAborts)
{
    const struct {
        const char* name;
        // false stands for another key or a click, true for Escape; each call takes one event and
        // only Escape asks the question, with Cancel returning 1.
        std::deque<bool> escapes;
        std::deque<MsgAnswer> answers;
        int result;
        size_t questions;
    } cases[] = {
        {"nothing pending", {}, {}, 0, 0},
        {"another key or a click", {false}, {}, 0, 0},
        {"Escape, OK goes on", {true}, {MsgAnswer::Ok}, 0, 1},
        {"Escape, Cancel aborts", {true}, {MsgAnswer::Cancel}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedRecorder rec;
        rec.escapes = c.escapes;
        rec.answers = c.answers;
        EXPECT_EQ(checkabort(), c.result);
        EXPECT_TRUE(rec.escapes.empty()) << "the event taken is dropped";
        ASSERT_EQ(rec.log.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(rec.log[0].text, "Calculation halted - OK to continue, CANCEL to abort");
            EXPECT_EQ(rec.log[0].caption, "");
            EXPECT_EQ(rec.log[0].buttons, MsgButtons::OkCancel);
        }
    }
}

TEST(BusyHooks, ShowNothing)
{
    ScopedRecorder rec;
    beginbusy();
    showbusy(1);
    showbusy(0);
    endbusy();
    // The busy hooks leave the recorded depth at 0 and show no message.
    EXPECT_EQ(rec.busyDepth, 0);
    EXPECT_TRUE(rec.log.empty());
}
