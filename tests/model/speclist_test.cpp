// Specification arrays with item lists: append, delete, swap, item edits, the Cancel copy,
// and force-constant numbers from the counts.
#include "model/speclist.h"

#include "base/modeldata.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests the generic specification-array routines on the global bond records. appendspec adds a
// record that gets its own item list, deletespec and swapspecs move records together with their
// lists, and appenditem and deleteitem edit the list of one record. SpecListBackup takes a copy
// with Take, and then either Restore writes it back or Discard drops it. Each test runs inside the
// fixture's ScopedDataSet, and its helpers read the records through manBonds and ModelData's count
// and capacity. Bonds only binds those three globals by reference, so each routine can be handed
// the trio in one place. specfcon is checked on bare counts.
struct Bonds {
    ManBondSpec*& array = manBonds;
    int32_t& count = ModelData.manBondCount;
    int32_t& capacity = ModelData.manBondCapacity;
};

// The record that every appended bond copies. Force is the only field that differs between
// appends, so tests tell records apart by it, and the other fields are checked after the append.
ManBondSpec bonddefaults(double force)
{
    ManBondSpec d{};
    d.force = force;
    d.polar = 1.0;
    d.badgerIndex = 9;
    d.d0 = 1.5;
    return d;
}

// Appends a bond whose force and first pair tell it apart.
void addbond(double force, int32_t a1, int32_t a2)
{
    Bonds b;
    // A fatal assertion inside a void helper returns from the helper only, so the calling test
    // goes on after a failed append.
    ASSERT_TRUE(appendspec(b.array, b.count, b.capacity, &ManBondSpec::pairs,
                           bonddefaults(force), AtomTuple2{{a1, a2}}));
}

// Forces in array order, which is how the tests check the order of records after a delete or a
// swap.
std::vector<double> forces()
{
    std::vector<double> f;
    for (int32_t i = 0; i < ModelData.manBondCount; ++i)
        f.push_back(manBonds[i].force);
    return f;
}

// What a written force section depends on: every saved field and the items in use.
struct BondImage {
    double force, polar, d0;
    int32_t lsq, hide, badgerMode, badgerIndex, fcon;
    // Only the first count items, flattened pair by pair, so the room of a list is left out of the
    // comparison.
    std::vector<int32_t> atoms;
    bool operator==(const BondImage& o) const
    {
        // Exact equality, doubles included: a restored value must come back unchanged, not merely
        // close.
        return force == o.force && polar == o.polar && d0 == o.d0 && lsq == o.lsq &&
               hide == o.hide && badgerMode == o.badgerMode && badgerIndex == o.badgerIndex &&
               fcon == o.fcon && atoms == o.atoms;
    }
};

// A snapshot of every record in use, taken before edits and compared after a Restore.
std::vector<BondImage> image()
{
    std::vector<BondImage> all;
    for (int32_t i = 0; i < ModelData.manBondCount; ++i) {
        const ManBondSpec& s = manBonds[i];
        BondImage b{s.force, s.polar, s.d0, s.lsq, s.hide, s.badgerMode, s.badgerIndex, s.fcon, {}};
        for (int32_t k = 0; k < s.count; ++k) {
            b.atoms.push_back(s.pairs[k].a[0]);
            b.atoms.push_back(s.pairs[k].a[1]);
        }
        all.push_back(b);
    }
    return all;
}

class SpecListTest : public ::testing::Test {
protected:
    // Lives as long as each test, so every test runs inside its scope.
    ScopedDataSet kept_;
};

TEST_F(SpecListTest, AppendGivesDefaultsAndAFreshListOfRoomSix)
{
    // Twenty-one records, one more than the first room of 20, so the array has to grow once.
    for (int i = 0; i < 21; ++i)
        addbond(1.0 + i, i + 1, i + 2);
    ASSERT_EQ(ModelData.manBondCount, 21);
    EXPECT_EQ(ModelData.manBondCapacity, 40); // 20, then grown by 20
    for (int32_t i = 0; i < 21; ++i) {
        const ManBondSpec& s = manBonds[i];
        EXPECT_EQ(s.force, 1.0 + i);
        EXPECT_EQ(s.polar, 1.0);
        EXPECT_EQ(s.badgerIndex, 9);
        EXPECT_EQ(s.d0, 1.5);
        EXPECT_EQ(s.lsq, 0);
        EXPECT_EQ(s.count, 1);
        EXPECT_EQ(s.capacity, 6);
        EXPECT_EQ(s.pairs[0].a[0], i + 1);
        EXPECT_EQ(s.pairs[0].a[1], i + 2);
        // No two records share an item list.
        for (int32_t j = 0; j < i; ++j)
            EXPECT_NE(s.pairs, manBonds[j].pairs);
    }
}

TEST_F(SpecListTest, DeleteMovesTheFollowingRecordsDownAndClearsTheVacatedSlot)
{
    struct Case {
        int32_t index;
        bool done;
        std::vector<double> left;
    };
    // Indices 3 (equal to the count) and -1 lie outside the three records: the delete reports
    // false and leaves all three in place.
    const Case cases[] = {
        {0, true, {2, 3}}, {1, true, {1, 3}}, {2, true, {1, 2}},
        {3, false, {1, 2, 3}}, {-1, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        ScopedDataSet inner;
        addbond(1, 1, 2);
        addbond(2, 3, 4);
        addbond(3, 5, 6);
        EXPECT_EQ(deletespec(manBonds, ModelData.manBondCount, &ManBondSpec::pairs, c.index),
                  c.done)
            << c.index;
        EXPECT_EQ(forces(), c.left) << c.index;
        for (int32_t i = 0; i < ModelData.manBondCount; ++i) // each list moved with its record
            EXPECT_EQ(manBonds[i].pairs[0].a[0], 2 * static_cast<int32_t>(manBonds[i].force) - 1);
        if (c.done) {
            // After any successful delete the count is 2, and the vacated slot 2 holds no list, so
            // no list is reachable from two slots.
            EXPECT_EQ(manBonds[2].pairs, nullptr);
        }
    }
}

// Record 1 gets a second item and then moves to slot 0. The next append lands in the freed slot 1
// and must get a new list, not the one that moved away.
TEST_F(SpecListTest, AppendAfterDeleteReusesTheSlotWithANewList)
{
    addbond(1, 1, 2);
    addbond(2, 3, 4);
    ASSERT_TRUE(appenditem(manBonds[1], &ManBondSpec::pairs, AtomTuple2{{7, 8}}));
    ASSERT_TRUE(deletespec(manBonds, ModelData.manBondCount, &ManBondSpec::pairs, 0));
    addbond(5, 9, 10);
    ASSERT_EQ(forces(), (std::vector<double>{2, 5}));
    EXPECT_EQ(manBonds[0].count, 2);
    EXPECT_EQ(manBonds[0].pairs[1].a[1], 8);
    EXPECT_EQ(manBonds[1].count, 1);
    EXPECT_EQ(manBonds[1].pairs[0].a[0], 9);
    EXPECT_NE(manBonds[0].pairs, manBonds[1].pairs);
}

TEST_F(SpecListTest, SwapCarriesListsAndFlags)
{
    addbond(1, 1, 2);
    addbond(2, 3, 4);
    manBonds[0].lsq = 1;
    manBonds[1].hide = 1;
    AtomTuple2* first = manBonds[0].pairs;
    EXPECT_TRUE(swapspecs(manBonds, ModelData.manBondCount, 0, 1));
    EXPECT_EQ(forces(), (std::vector<double>{2, 1}));
    EXPECT_EQ(manBonds[1].pairs, first);
    EXPECT_EQ(manBonds[1].lsq, 1);
    EXPECT_EQ(manBonds[0].hide, 1);
    // Index 2 equals the count, so the swap is refused, as is the negative index.
    EXPECT_FALSE(swapspecs(manBonds, ModelData.manBondCount, 1, 2));
    EXPECT_FALSE(swapspecs(manBonds, ModelData.manBondCount, -1, 0));
}

TEST_F(SpecListTest, ItemsGrowByCountPlusSixAndDeleteMovesDown)
{
    addbond(1, 1, 2);
    ManBondSpec& s = manBonds[0];
    for (int32_t k = 2; k <= 7; ++k)
        ASSERT_TRUE(appenditem(s, &ManBondSpec::pairs, AtomTuple2{{k, 10 * k}}));
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.capacity, 12); // full at 6, grown with the request 6 + 6
    struct Case {
        int32_t index;
        bool done;
        int32_t firstAtomAtIndex; // what sits at index afterwards
    };
    // The first atoms start as 1..7. Deleting index 2 leaves 1,2,4,5,6,7, so 4 sits at index 2.
    // Deleting 0 leaves 2,4,5,6,7. Deleting 4 leaves 2,4,5,6, and index 4 is then past the end, so
    // nothing is read there. Indices 5 and -1 are out of range.
    const Case cases[] = {{2, true, 4}, {0, true, 2}, {4, true, 7}, {5, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        const int32_t before = s.count;
        EXPECT_EQ(deleteitem(s, &ManBondSpec::pairs, c.index), c.done) << c.index;
        EXPECT_EQ(s.count, before - (c.done ? 1 : 0));
        if (c.done && c.index < s.count) {
            EXPECT_EQ(s.pairs[c.index].a[0], c.firstAtomAtIndex) << c.index;
        }
    }
    EXPECT_EQ(s.count, 4);
    // Deleting items never shrinks the room of a list.
    EXPECT_EQ(s.capacity, 12);
}

TEST_F(SpecListTest, CancelCopyRestoresExactlyAfterAnyEdits)
{
    // A force with many digits, so the exact comparison after Restore would show any change the
    // copy made.
    addbond(1.23456789, 1, 2);
    addbond(2, 3, 4);
    addbond(3, 5, 6);
    ASSERT_TRUE(appenditem(manBonds[1], &ManBondSpec::pairs, AtomTuple2{{11, 12}}));
    manBonds[2].badgerIndex = 0;
    manBonds[2].d0 = 7.2;
    const std::vector<BondImage> before = image();
    const int32_t capacityBefore = ModelData.manBondCapacity;

    Bonds b;
    SpecListBackup<ManBondSpec, AtomTuple2> backup(b.array, b.count, b.capacity,
                                                   &ManBondSpec::pairs);
    ASSERT_TRUE(backup.Take());
    EXPECT_EQ(backup.SavedCount(), 3);
    // Edits of every kind, including growth of the array beyond its room at Take.
    manBonds[0].force = 9;
    ASSERT_TRUE(swapspecs(manBonds, ModelData.manBondCount, 1, 2));
    ASSERT_TRUE(deletespec(manBonds, ModelData.manBondCount, &ManBondSpec::pairs, 0));
    // The two records left plus 25 make 27, past the room of 20 the array had at Take.
    for (int i = 0; i < 25; ++i)
        addbond(40 + i, i, i);
    ASSERT_TRUE(appenditem(manBonds[0], &ManBondSpec::pairs, AtomTuple2{{99, 98}}));
    ASSERT_TRUE(deleteitem(manBonds[1], &ManBondSpec::pairs, 0));

    ASSERT_TRUE(backup.Restore());
    EXPECT_FALSE(backup.Held());
    EXPECT_EQ(image(), before);
    // Restore may leave the array larger than it was but never smaller.
    EXPECT_GE(ModelData.manBondCapacity, capacityBefore);
    for (int32_t i = 0; i < 3; ++i) // each restored list holds exactly its items
        EXPECT_EQ(manBonds[i].capacity, manBonds[i].count);
    // Slots past the three restored records hold no list.
    for (int32_t i = 3; i < ModelData.manBondCapacity; ++i)
        EXPECT_EQ(manBonds[i].pairs, nullptr) << i;
}

// A copy of an empty array: Restore removes what was appended after Take and leaves slot 0 without
// a list.
TEST_F(SpecListTest, CancelCopyOfNothingRemovesWhatWasAdded)
{
    Bonds b;
    SpecListBackup<ManBondSpec, AtomTuple2> backup(b.array, b.count, b.capacity,
                                                   &ManBondSpec::pairs);
    ASSERT_TRUE(backup.Take());
    addbond(1, 0, 0);
    ASSERT_TRUE(backup.Restore());
    EXPECT_EQ(ModelData.manBondCount, 0);
    EXPECT_EQ(manBonds[0].pairs, nullptr);
    EXPECT_FALSE(backup.Restore()); // nothing held any more
}

TEST_F(SpecListTest, DiscardKeepsTheEditsAndFreesTheCopy)
{
    addbond(1, 1, 2);
    Bonds b;
    {
        SpecListBackup<ManBondSpec, AtomTuple2> backup(b.array, b.count, b.capacity,
                                                       &ManBondSpec::pairs);
        ASSERT_TRUE(backup.Take());
        manBonds[0].force = 4;
        // Discard drops the copy without touching the records, so the edited force stays.
        backup.Discard();
        EXPECT_FALSE(backup.Held());
    }
    EXPECT_EQ(forces(), (std::vector<double>{4}));
}

TEST_F(SpecListTest, WorksOnQuadrupletRecordsToo)
{
    // The same templates on four-atom records with the list member quads.
    ManPsiSpec d{};
    d.force = 1.0;
    d.oneOnly = 1;
    ASSERT_TRUE(appendspec(manPsis, ModelData.manPsiCount, ModelData.manPsiCapacity,
                           &ManPsiSpec::quads, d, AtomTuple4{{1, 2, 3, 4}}));
    SpecListBackup<ManPsiSpec, AtomTuple4> backup(manPsis, ModelData.manPsiCount,
                                                  ModelData.manPsiCapacity, &ManPsiSpec::quads);
    ASSERT_TRUE(backup.Take());
    ASSERT_TRUE(appenditem(manPsis[0], &ManPsiSpec::quads, AtomTuple4{{5, 6, 7, 8}}));
    manPsis[0].oneOnly = 0;
    ASSERT_TRUE(backup.Restore());
    ASSERT_EQ(ModelData.manPsiCount, 1);
    EXPECT_EQ(manPsis[0].oneOnly, 1);
    EXPECT_EQ(manPsis[0].count, 1);
    EXPECT_EQ(manPsis[0].quads[0].a[3], 4);
}

TEST_F(SpecListTest, FconNumbersFollowTheTableOrder)
{
    struct Case {
        int32_t counts[8]; // auto bond, man bond, auto angle, man angle, auto tau, man tau, ...
        FconKind kind;
        int32_t position;
        int32_t fcon;
    };
    // The number is the sum of the counts of every kind before the asked kind, plus the position.
    // For example, ManAngle at 1 gives 3 + 2 + 4 + 1 = 10, and ManPsi at 1 with the fifth row
    // gives 1+1+1+2+2+1+2 + 1 = 11.
    const Case cases[] = {
        {{3, 2, 4, 0, 0, 0, 0, 0}, FconKind::ManAngle, 1, 10},
        {{3, 1, 4, 0, 0, 0, 0, 0}, FconKind::ManAngle, 1, 9},
        {{3, 2, 4, 0, 0, 0, 0, 0}, FconKind::ManBond, 2, 5},
        {{1, 1, 1, 2, 2, 0, 0, 0}, FconKind::ManTau, 1, 8},
        {{1, 1, 1, 2, 2, 1, 2, 0}, FconKind::ManPsi, 1, 11},
        {{5, 5, 5, 5, 5, 5, 5, 5}, FconKind::AutoBond, 3, 3},
    };
    for (const Case& c : cases) {
        ModelDataBlock& m = ModelData;
        int32_t* fields[8] = {&m.autoBondCount, &m.manBondCount, &m.autoAngleCount,
                              &m.manAngleCount, &m.autoTauCount, &m.manTauCount,
                              &m.autoPsiCount,  &m.manPsiCount};
        // The count pointers are taken before this scope opens, and the counts are zeroed again
        // before it closes.
        ScopedDataSet inner;
        for (int k = 0; k < 8; ++k)
            *fields[k] = c.counts[k];
        EXPECT_EQ(specfcon(c.kind, c.position), c.fcon);
        for (int k = 0; k < 8; ++k)
            *fields[k] = 0; // counts only, no records behind them
    }
}

} // namespace

namespace {

TEST_F(SpecListTest, CancelCopyKeepsTheRoomOfEveryListWhenAsked)
{
    // Rows: lists of 1 and 7 items in room 6 and 12; the copy that keeps the room gives the
    // lists their room back, the other one exactly their items.
    addbond(1, 1, 2);
    addbond(2, 3, 4);
    for (int k = 0; k < 6; ++k)
        ASSERT_TRUE(appenditem(manBonds[1], &ManBondSpec::pairs, AtomTuple2{{k, k}}));
    const struct {
        bool keepRoom;
        int32_t room0, room1;
    } rows[] = {{true, 6, 12}, {false, 1, 7}};
    for (const auto& row : rows) {
        // The flag labels any failure in this row.
        SCOPED_TRACE(row.keepRoom);
        Bonds b;
        SpecListBackup<ManBondSpec, AtomTuple2> backup(b.array, b.count, b.capacity,
                                                       &ManBondSpec::pairs, row.keepRoom);
        const std::vector<BondImage> before = image();
        ASSERT_TRUE(backup.Take());
        // Removing the first item of record 1 moves its last item down. After Restore, index 6
        // holds the pair (5, 5) again, as the last check expects.
        ASSERT_TRUE(deleteitem(manBonds[1], &ManBondSpec::pairs, 0));
        ASSERT_TRUE(backup.Restore());
        EXPECT_EQ(image(), before);
        EXPECT_EQ(manBonds[0].capacity, row.room0);
        EXPECT_EQ(manBonds[1].capacity, row.room1);
        EXPECT_EQ(manBonds[1].pairs[6].a[0], 5);
    }
}

} // namespace
