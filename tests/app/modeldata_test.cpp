// The data-set block and the growth rule of its record arrays.
#include "app/modeldata.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Folds std::is_trivially_copyable over every type in the pack with a C++17 fold expression, so
// the result is true only when each listed record type is trivially copyable.
template <class... T>
constexpr bool allTriviallyCopyable()
{
    return (std::is_trivially_copyable<T>::value && ...);
}

// The build fails if any listed record type stops being trivially copyable, for example by gaining
// a std::string or a user-written copy constructor, because the message says these records are
// moved by realloc and memcpy.
static_assert(allTriviallyCopyable<InputAtom, AtomType, GeneratedAtom, InternalCoord,
                                   InteractionPair, UbCentre, AtomVector, FconEntry, FconInfo,
                                   AutoBondSpec, ManBondSpec, AutoAngleSpec, ManAngleSpec,
                                   AutoTauSpec, ManTauSpec, AutoPsiSpec, ManPsiSpec,
                                   InteractionItem, AutoInteractionSpec, ManInteractionSpec,
                                   UbPolyhedronSpec, UbBondSpec, ObservedFreq, SpeciesRecord,
                                   NrvsParams, NrvsOrientation, MeanSquareParams>(),
              "records move by realloc and memcpy");

// One row of the growth table: the capacity before the call, the count requested, and the capacity
// expected afterwards.
struct GrowCase {
    const char* name;
    int32_t oldCapacity;
    int32_t request;
    int32_t expected;
};

} // namespace

TEST(RecordArrays, GrowthRuleGivesRequestOrTwentyMore)
{
    // The table follows one rule: a request above the current capacity becomes the new capacity,
    // and any other request adds 20. For example, (30, 30) gives 50, while (40, 50) gives 50
    // because 50 exceeds 40.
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
        // When oldCapacity is 0 the pointer stays null, so those rows test growth starting from no
        // block at all.
        if (c.oldCapacity > 0) {
            ASSERT_TRUE(growrecords(atoms, cap, c.oldCapacity));
        }
        ASSERT_EQ(cap, c.oldCapacity);
        // Each old record is stamped with i + 1 so the loop after the grow can tell whether every
        // old record was kept.
        for (int32_t i = 0; i < cap; ++i)
            atoms[i].type = i + 1;
        ASSERT_TRUE(growrecords(atoms, cap, c.request));
        EXPECT_EQ(cap, c.expected);
        for (int32_t i = 0; i < c.oldCapacity; ++i)
            EXPECT_EQ(atoms[i].type, i + 1) << "old record " << i << " kept";
        const InputAtom zero{};
        // Each added record must match a value-initialised InputAtom byte for byte, so growth has
        // to zero the new tail.
        for (int32_t i = c.oldCapacity; i < cap; ++i)
            EXPECT_EQ(std::memcmp(&atoms[i], &zero, sizeof zero), 0) << "new record " << i;
        freerecords(atoms);
        // freerecords also sets the caller's pointer to null.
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
    // A request of INT32_MAX cannot be met, so growrecords returns false and must leave the
    // pointer, the capacity and the stored contents as they were.
    EXPECT_FALSE(growrecords(centres, cap, INT32_MAX));
    EXPECT_EQ(centres, before);
    EXPECT_EQ(cap, 3);
    EXPECT_EQ(centres[2].polyhedron, 7);
    freerecords(centres);
}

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
