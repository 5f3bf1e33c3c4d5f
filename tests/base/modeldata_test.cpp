// The data-set block and the growth rule of its record arrays.
#include "base/modeldata.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// True only when every listed type is trivially copyable.
template <class... T>
constexpr bool allTriviallyCopyable()
{
    return (std::is_trivially_copyable<T>::value && ...);
}

// Record arrays are grown and shifted as raw bytes, so a record type given a member with its own
// copy or destructor stops the build here.
static_assert(allTriviallyCopyable<InputAtom, AtomType, GeneratedAtom, InternalCoord,
                                   InteractionPair, UbCentre, AtomVector, FconEntry, FconInfo,
                                   AutoBondSpec, ManBondSpec, AutoAngleSpec, ManAngleSpec,
                                   AutoTauSpec, ManTauSpec, AutoPsiSpec, ManPsiSpec,
                                   InteractionItem, AutoInteractionSpec, ManInteractionSpec,
                                   UbPolyhedronSpec, UbBondSpec, ObservedFreq, SpeciesRecord,
                                   NrvsParams, NrvsOrientation, MeanSquareParams>(),
              "records move by realloc and memcpy");

// One growth step: from oldCapacity records, growrecords with request must give expected. A
// request above the capacity is taken as is, and anything else adds 20, so 30 asked for 5 gives
// 50.
struct GrowCase {
    const char* name;
    int32_t oldCapacity;
    int32_t request;
    int32_t expected;
};

} // namespace

TEST(RecordArrays, GrowthRuleGivesRequestOrTwentyMore)
{
    const GrowCase cases[] = {
        {"empty array, request 0 adds 20", 0, 0, 20},
        {"empty array, request 10", 0, 10, 10},
        {"request above capacity", 10, 31, 31},
        {"request equal to capacity adds 20", 30, 30, 50},
        {"request below capacity adds 20", 30, 5, 50},
        {"capacity + 10 adds 10", 40, 50, 50},
        {"capacity + 20 adds 20", 40, 60, 60},
    };
    for (const GrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputAtom* atoms = nullptr;
        int32_t cap = 0;
        // A positive request on an empty array gives exactly that capacity, which sets up the
        // case's old capacity.
        if (c.oldCapacity > 0) {
            ASSERT_TRUE(growrecords(atoms, cap, c.oldCapacity));
        }
        ASSERT_EQ(cap, c.oldCapacity);
        // Marks start at 1 so a kept record never looks like a zeroed new one.
        for (int32_t i = 0; i < cap; ++i)
            atoms[i].type = i + 1;
        ASSERT_TRUE(growrecords(atoms, cap, c.request));
        EXPECT_EQ(cap, c.expected);
        for (int32_t i = 0; i < c.oldCapacity; ++i)
            EXPECT_EQ(atoms[i].type, i + 1) << "old record " << i << " kept";
        // New records must equal a value-initialised record byte for byte.
        const InputAtom zero{};
        for (int32_t i = c.oldCapacity; i < cap; ++i)
            EXPECT_EQ(std::memcmp(&atoms[i], &zero, sizeof zero), 0) << "new record " << i;
        freerecords(atoms);
        // freerecords also resets the caller's pointer to null.
        EXPECT_EQ(atoms, nullptr);
    }
}

TEST(RecordArrays, ImpossibleGrowthKeepsTheOldBlock)
{
    UbCentre* centres = nullptr;
    int32_t cap = 0;
    ASSERT_TRUE(growrecords(centres, cap, 3));
    centres[2].polyhedron = 7;
    UbCentre* before = centres;
    // An unmeetable request returns false and leaves pointer, capacity and records as they were,
    // so the old array stays usable.
    EXPECT_FALSE(growrecords(centres, cap, INT32_MAX));
    EXPECT_EQ(centres, before);
    EXPECT_EQ(cap, 3);
    EXPECT_EQ(centres[2].polyhedron, 7);
    freerecords(centres);
}

// Removal closes the gap, zeroes the freed places and refuses ranges outside the records.
TEST(RecordArrays, RemovalMovesTheLaterRecordsUpAndZeroesTheEnd)
{
    // Each case removes n records from first on in records 1 to 5. The tail moves up and the freed
    // places at the end become 0, so {1, 3} leaves {1, 5, 0, 0, 0}. A negative first, a first at
    // the count or a range past the end (3 + 3 > 5) changes nothing.
    const struct {
        int32_t first, n;
        std::vector<int> left; // the five places afterwards
        int32_t count;
    } cases[] = {
        {0, 1, {2, 3, 4, 5, 0}, 4}, {2, 1, {1, 2, 4, 5, 0}, 4}, {4, 1, {1, 2, 3, 4, 0}, 4},
        {1, 3, {1, 5, 0, 0, 0}, 2}, {0, 5, {0, 0, 0, 0, 0}, 0}, {3, 3, {1, 2, 3, 4, 5}, 5},
        {-1, 1, {1, 2, 3, 4, 5}, 5}, {2, 0, {1, 2, 3, 4, 5}, 5}, {5, 1, {1, 2, 3, 4, 5}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.n));
        int records[5] = {1, 2, 3, 4, 5};
        int32_t count = 5;
        removerecords(records, count, c.first, c.n);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(std::vector<int>(records, records + 5), c.left);
    }
}

// Bounds of the fixed arrays in the data block and its records, checked through sizeof.
TEST(ModelDataBlock, FixedSlotsHaveTheirSizes)
{
    EXPECT_EQ(sizeof ModelData.symOpText / sizeof ModelData.symOpText[0], 192u);
    EXPECT_EQ(sizeof ModelData.symOpText[0], 32u);
    EXPECT_EQ(sizeof ModelData.species / sizeof ModelData.species[0], 16u);
    EXPECT_EQ(sizeof ModelData.title, 81u);
    EXPECT_EQ(sizeof ManInteractionSpec{}.pairs / sizeof(int32_t[2]), 100u);
    EXPECT_EQ(sizeof UbPolyhedronSpec{}.ligandTypes / sizeof(int32_t), 12u);
    EXPECT_EQ(sizeof InputAtom{}.genBySym / sizeof(int32_t), 196u);
    EXPECT_EQ(sizeof FconInfo{}.label, 64u);
    EXPECT_EQ(sizeof nrvsOrientations / sizeof(NrvsOrientation), 12u);
}

// ---------------------------------------------------------------------------
// PRUNING UNUSED ATOM TYPES
// ---------------------------------------------------------------------------

#include "base/clearing.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <vector>

namespace {

// Puts its own atom types and input atoms in place for one test and restores the old ones.
class StructureSwap {
public:
    // Replaces the atom-type and input-atom arrays with ones built from the lists; atom types get
    // capacity 8, mass twice the type and a stale inUse of 7 that pruning must overwrite.
    StructureSwap(std::vector<int32_t> types, std::vector<int32_t> atomsOfType)
    {
        freerecords(atomTypes);
        ModelData.atomTypeCapacity = 0;
        freerecords(inputAtoms);
        ModelData.inputAtomCapacity = 0;
        EXPECT_TRUE(growrecords(atomTypes, ModelData.atomTypeCapacity, 8));
        ModelData.atomTypeCount = static_cast<int32_t>(types.size());
        for (size_t i = 0; i < types.size(); ++i) {
            atomTypes[i].type = types[i];
            atomTypes[i].mass = types[i] * 2.0;
            atomTypes[i].inUse = 7; // must be recomputed
        }
        ModelData.inputAtomCount = static_cast<int32_t>(atomsOfType.size());
        // Skipped for an empty list because growrecords with request 0 still adds 20 records; the
        // array stays null with capacity 0.
        if (!atomsOfType.empty()) {
            EXPECT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity,
                                    ModelData.inputAtomCount));
        }
        for (size_t i = 0; i < atomsOfType.size(); ++i)
            inputAtoms[i].type = atomsOfType[i];
    }
    std::vector<int32_t> types() const
    {
        std::vector<int32_t> t;
        for (int32_t i = 0; i < ModelData.atomTypeCount; ++i)
            t.push_back(atomTypes[i].type);
        return t;
    }

private:
    // Built before the constructor body runs, so it holds the data set from before the swap.
    ScopedDataSet keep_; // the data set as it was, back when the test ends
};

const char* const kPruneQuestion =
    "Not all atom types in the list are used - do you want to delete the unused ones?";

} // namespace

TEST(PruneAtomTypes, AllTypesUsedAsksNothing)
{
    // Every type has an input atom: no question, nothing removed, and the stale inUse becomes 1.
    StructureSwap swap({6, 1, 8}, {8, 6, 6, 1});
    ScopedRecorder rec;
    pruneatomtypes();
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(swap.types(), (std::vector<int32_t>{6, 1, 8}));
    EXPECT_EQ(atomTypes[1].inUse, 1);
}

TEST(PruneAtomTypes, OkRemovesTheUnusedKeepingOrder)
{
    // Types 6 and 7 are unused; on Ok they go and 26, 1, 8 keep their order. Mass 2.0 at place 1
    // is type 1's own, so whole records moved.
    StructureSwap swap({26, 6, 1, 8, 7}, {8, 26, 8, 1});
    ScopedRecorder rec;
    rec.answers = {MsgAnswer::Ok};
    pruneatomtypes();
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, kPruneQuestion);
    EXPECT_EQ(rec.log[0].caption, "");
    EXPECT_EQ(rec.log[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(swap.types(), (std::vector<int32_t>{26, 1, 8}));
    EXPECT_DOUBLE_EQ(atomTypes[1].mass, 2.0); // whole records moved
    EXPECT_EQ(atomTypes[3].type, 0);          // vacated slots are zero again
    EXPECT_EQ(atomTypes[4].type, 0);
}

TEST(PruneAtomTypes, CancelKeepsTheTypesWithFreshFlags)
{
    // Cancel keeps all types, but the inUse flags are still set afresh: only type 1 is used.
    StructureSwap swap({26, 6, 1}, {1});
    ScopedRecorder rec;
    rec.answers = {MsgAnswer::Cancel};
    pruneatomtypes();
    EXPECT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(swap.types(), (std::vector<int32_t>{26, 6, 1}));
    EXPECT_EQ(atomTypes[0].inUse, 0);
    EXPECT_EQ(atomTypes[1].inUse, 0);
    EXPECT_EQ(atomTypes[2].inUse, 1);
}

TEST(PruneAtomTypes, NoInputAtomsMeansEveryTypeGoesOnOk)
{
    // With no input atoms every type is unused, so Ok empties the list.
    StructureSwap swap({26, 6}, {});
    ScopedRecorder rec;
    rec.answers = {MsgAnswer::Ok};
    pruneatomtypes();
    EXPECT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(ModelData.atomTypeCount, 0);
}
