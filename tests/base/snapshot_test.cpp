// The data-set snapshot: every block and every array of its table comes back byte for byte
// after the data set was changed, grown and reallocated; Discard keeps the changes; an array
// added to the table is covered without any change to the snapshot's users.
#include "base/snapshot.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

unsigned char* recordof(const SnapshotArray& a, int32_t i)
{
    return static_cast<unsigned char*>(snapshotpointer(a.pointer)) +
           static_cast<size_t>(i) * a.recordSize;
}

void pattern(void* to, size_t bytes, unsigned seed)
{
    auto* b = static_cast<unsigned char*>(to);
    for (size_t i = 0; i < bytes; ++i)
        b[i] = static_cast<unsigned char>(seed * 131 + i * 7 + 1);
}

// Frees the item lists of every record up to the capacity (the lists become null).
void freelists(const SnapshotArray& a)
{
    for (const SnapshotList& l : a.lists)
        for (int32_t i = 0; snapshotpointer(a.pointer) && i < *a.capacity; ++i) {
            std::free(snapshotpointer(recordof(a, i) + l.pointerOffset));
            setsnapshotpointer(recordof(a, i) + l.pointerOffset, nullptr);
        }
}

// Grows the array by the data-set rule to at least request records (a realloc when it
// exists), writes a pattern over every record and gives each record new item lists.
void fill(const SnapshotArray& a, int32_t request, unsigned seed)
{
    freelists(a);
    void* grown = growarray(snapshotpointer(a.pointer), a.recordSize, a.capacity, request);
    ASSERT_NE(grown, nullptr) << a.name;
    setsnapshotpointer(a.pointer, grown);
    pattern(grown, static_cast<size_t>(*a.capacity) * a.recordSize, seed);
    for (const SnapshotList& l : a.lists)
        for (int32_t i = 0; i < *a.capacity; ++i) {
            const int32_t items = 1 + static_cast<int32_t>((i + seed) % 3);
            void* list = std::malloc(static_cast<size_t>(items) * l.itemSize);
            pattern(list, static_cast<size_t>(items) * l.itemSize, seed + i);
            setsnapshotpointer(recordof(a, i) + l.pointerOffset, list);
            std::memcpy(recordof(a, i) + l.capacityOffset, &items, sizeof items);
        }
    if (a.count)
        *a.count = *a.capacity - 1;
}

// The contents of an array: count, capacity, records with their list pointers blanked, and
// each list's items.
Bytes arrayimage(const SnapshotArray& a)
{
    Bytes out;
    auto put = [&out](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
    };
    const int32_t count = a.count ? *a.count : -1;
    put(&count, sizeof count);
    put(a.capacity, sizeof *a.capacity);
    const bool present = snapshotpointer(a.pointer) != nullptr;
    put(&present, sizeof present);
    for (int32_t i = 0; present && i < *a.capacity; ++i) {
        Bytes record(recordof(a, i), recordof(a, i) + a.recordSize);
        for (const SnapshotList& l : a.lists)
            std::memset(record.data() + l.pointerOffset, 0, sizeof(void*));
        out.insert(out.end(), record.begin(), record.end());
        for (const SnapshotList& l : a.lists) {
            int32_t items;
            std::memcpy(&items, recordof(a, i) + l.capacityOffset, sizeof items);
            const void* list = snapshotpointer(recordof(a, i) + l.pointerOffset);
            if (list && items > 0)
                put(list, static_cast<size_t>(items) * l.itemSize);
        }
    }
    return out;
}

template <class T>
Bytes rawimage(const T& object)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&object);
    return Bytes(b, b + sizeof object);
}

// The data set as bytes: the blocks (with the array pointers inside ModelData and its text
// objects blanked, the texts added by value) and the contents of every array of the table.
struct Image {
    Bytes model;
    std::vector<std::string> sources;
    Bytes companions;
    Bytes program;
    std::vector<std::string> paths; // the data file's path and name, the Cartesian force file
    std::vector<Bytes> arrays;
};

Image image()
{
    Image im;
    im.model = rawimage(ModelData);
    const auto* base = reinterpret_cast<const unsigned char*>(&ModelData);
    auto blank = [&im, base](const void* field, size_t size) {
        const auto* at = static_cast<const unsigned char*>(field);
        if (at >= base && at + size <= base + sizeof ModelData)
            std::memset(im.model.data() + (at - base), 0, size);
    };
    blank(&ModelData.obsSpecSource, sizeof ModelData.obsSpecSource);
    for (const SnapshotArray& a : snapshottable().arrays) {
        blank(a.pointer, sizeof(void*));
        im.arrays.push_back(arrayimage(a));
    }
    for (const auto& byKind : ModelData.obsSpecSource)
        for (const auto& byComponent : byKind)
            for (const std::string& s : byComponent)
                im.sources.push_back(s);
    for (const Bytes& b :
         {rawimage(nrvsParams), rawimage(nrvsOrientations), rawimage(meanSquareParams)})
        im.companions.insert(im.companions.end(), b.begin(), b.end());
    im.paths = {AppState.dataFilePath, AppState.dataFileName, AppState.cartesianForceFile};
    for (const Bytes& b : {rawimage(AppState.dataModified), rawimage(AppState.resultsPresent),
                           rawimage(AppState.dataState)})
        im.program.insert(im.program.end(), b.begin(), b.end());
    return im;
}

// The first byte where two images differ, for the failure message; -1 when equal.
long firstdifference(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return static_cast<long>(std::min(a.size(), b.size()));
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<long>(i);
    return -1;
}

void expectsame(const Image& before, const Image& after)
{
    EXPECT_EQ(firstdifference(before.model, after.model), -1) << "ModelData";
    EXPECT_EQ(before.sources, after.sources);
    EXPECT_EQ(firstdifference(before.companions, after.companions), -1) << "companion blocks";
    EXPECT_EQ(firstdifference(before.program, after.program), -1) << "AppState fields";
    EXPECT_EQ(before.paths, after.paths);
    const auto& arrays = snapshottable().arrays;
    ASSERT_EQ(before.arrays.size(), after.arrays.size());
    for (size_t i = 0; i < arrays.size(); ++i)
        EXPECT_EQ(firstdifference(before.arrays[i], after.arrays[i]), -1) << arrays[i].name;
}

// Every block of the data set set to a first state.
void firstblocks()
{
    std::snprintf(ModelData.title, sizeof ModelData.title, "Before");
    ModelData.cell[0] = 4.5;
    ModelData.symOpCount = 2;
    std::snprintf(ModelData.symOpText[1], kSymOpTextSize, "-X,-Y,Z;");
    ModelData.obsSpecSource[1][2][3] = "before.nrv";
    pattern(&nrvsParams, sizeof nrvsParams, 3);
    pattern(&nrvsOrientations, sizeof nrvsOrientations, 4);
    pattern(&meanSquareParams, sizeof meanSquareParams, 5);
    AppState.dataFilePath = "/d/before.knr";
    AppState.dataFileName = "before.knr";
    AppState.cartesianForceFile = "b.car";
    AppState.dataModified = 0;
    AppState.resultsPresent = 1;
    AppState.dataState = 2;
}

// Every block changed, a text made long enough to leave its object's own buffer.
void changeblocks()
{
    std::snprintf(ModelData.title, sizeof ModelData.title, "After");
    ModelData.cell[0] = 7.25;
    ModelData.symOpCount = 1;
    std::snprintf(ModelData.symOpText[1], kSymOpTextSize, "X,Y,Z;");
    ModelData.obsSpecSource[1][2][3] = std::string(300, 'x');
    ModelData.obsSpecSource[0][0][0] = "other";
    pattern(&nrvsParams, sizeof nrvsParams, 13);
    pattern(&nrvsOrientations, sizeof nrvsOrientations, 14);
    pattern(&meanSquareParams, sizeof meanSquareParams, 15);
    AppState.dataFilePath.clear();
    AppState.dataFileName = "dummy.knr";
    AppState.cartesianForceFile.clear();
    AppState.dataModified = 1;
    AppState.resultsPresent = 0;
    AppState.dataState = 1;
}

// Fills every array of the table: sizes differ from array to array, some stay empty.
void firstarrays()
{
    unsigned seed = 1;
    for (const SnapshotArray& a : snapshottable().arrays) {
        if (seed % 5 != 0)
            fill(a, 2 + static_cast<int32_t>(seed % 4), seed);
        ++seed;
    }
}

// Changes every array: reallocated to more records with new patterns and lists, or freed,
// or (when it was empty) made.
void changearrays()
{
    unsigned seed = 100;
    for (const SnapshotArray& a : snapshottable().arrays) {
        if (snapshotpointer(a.pointer) != nullptr && seed % 3 == 0) {
            freelists(a);
            std::free(snapshotpointer(a.pointer));
            setsnapshotpointer(a.pointer, nullptr);
            *a.capacity = 0;
            if (a.count)
                *a.count = 0;
        } else {
            fill(a, *a.capacity + 7, seed);
        }
        ++seed;
    }
}

// An array and a block the data set does not have: the test adds them to the table.
struct ExtraItem {
    int32_t a, b;
};
struct ExtraRecord {
    double value;
    ExtraItem* items;
    int32_t itemCapacity;
    char tag[4];
};
ExtraRecord* extras = nullptr;
int32_t extraCount = 0;
int32_t extraCapacity = 0;
double extraBlock[5] = {};

// Starts and ends each test with an empty data set; the blocks are put back by copy.
class Snapshot : public testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    std::unique_ptr<ModelDataBlock> saved;
    NrvsParams savedNrvs{};
    NrvsOrientation savedOrientations[kIsoConfigs][kSpecComponents]{};
    MeanSquareParams savedMeanSquare{};
    size_t tableArrays = snapshottable().arrays.size();
    size_t tableBlocks = snapshottable().blocks.size();

    Snapshot()
    {
        freetestdataset();
        saved = std::make_unique<ModelDataBlock>(ModelData);
        savedNrvs = nrvsParams;
        std::memcpy(savedOrientations, nrvsOrientations, sizeof savedOrientations);
        savedMeanSquare = meanSquareParams;
    }
    ~Snapshot() override
    {
        SnapshotTable& t = snapshottable();
        for (size_t i = tableArrays; i < t.arrays.size(); ++i)
            freelists(t.arrays[i]);
        std::free(extras);
        extras = nullptr;
        extraCount = extraCapacity = 0;
        t.arrays.resize(tableArrays);
        t.blocks.resize(tableBlocks);
        freetestdataset();
        ModelData = *saved;
        nrvsParams = savedNrvs;
        std::memcpy(nrvsOrientations, savedOrientations, sizeof savedOrientations);
        meanSquareParams = savedMeanSquare;
    }
};

} // namespace

TEST_F(Snapshot, RestoreBringsBackEveryBlockAndArrayByteForByte)
{
    firstblocks();
    firstarrays();
    const Image before = image();
    // A result array of a run made after the snapshot: kept in place, not freed.
    double* results = static_cast<double*>(std::calloc(4, sizeof(double)));

    DataSetSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take()) << messages.Texts();
    changeblocks();
    changearrays();
    ModelData.cartFMatrix = results;
    const Image changed = image();
    EXPECT_NE(firstdifference(before.model, changed.model), -1);
    EXPECT_NE(firstdifference(before.companions, changed.companions), -1);
    EXPECT_NE(firstdifference(before.program, changed.program), -1);
    for (size_t i = 0; i < before.arrays.size(); ++i)
        EXPECT_NE(firstdifference(before.arrays[i], changed.arrays[i]), -1)
            << snapshottable().arrays[i].name;

    snapshot.Restore();
    EXPECT_FALSE(snapshot.Held());
    EXPECT_EQ(ModelData.cartFMatrix, results);
    ModelData.cartFMatrix = nullptr; // compared as it was
    expectsame(before, image());
    std::free(results);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(Snapshot, ScopeEndRestoresAndDiscardKeepsTheChanges)
{
    firstblocks();
    firstarrays();
    const Image before = image();
    {
        DataSetSnapshot snapshot;
        ASSERT_TRUE(snapshot.Take());
        changeblocks();
        changearrays();
    }
    expectsame(before, image());

    {
        DataSetSnapshot snapshot;
        ASSERT_TRUE(snapshot.Take());
        changeblocks();
        changearrays();
        snapshot.Discard();
        EXPECT_FALSE(snapshot.Held());
        snapshot.Restore(); // nothing held: nothing happens
    }
    const Image changed = image();
    EXPECT_STREQ(ModelData.title, "After");
    EXPECT_EQ(ModelData.obsSpecSource[1][2][3], std::string(300, 'x'));
    EXPECT_NE(firstdifference(before.model, changed.model), -1);
}

TEST_F(Snapshot, TakeTwiceKeepsTheLaterState)
{
    firstblocks();
    firstarrays();
    DataSetSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take());
    changeblocks();
    changearrays();
    const Image later = image();
    ASSERT_TRUE(snapshot.Take());
    firstblocks();
    firstarrays();
    snapshot.Restore();
    expectsame(later, image());
}

TEST_F(Snapshot, AnArrayAddedToTheTableIsCoveredByEveryUser)
{
    SnapshotTable& t = snapshottable();
    t.arrays.push_back(
        snapshotarray("test extras", extras, &extraCount, &extraCapacity,
                      {snapshotlist("items", &ExtraRecord::items, &ExtraRecord::itemCapacity)}));
    t.blocks.push_back(snapshotblock("test block", extraBlock));

    ASSERT_TRUE(growrecords(extras, extraCapacity, 2));
    extraCount = 2;
    extras[0].value = 1.5;
    std::snprintf(extras[0].tag, sizeof extras[0].tag, "one");
    ASSERT_TRUE(growrecords(extras[1].items, extras[1].itemCapacity, 3));
    extras[1].items[2] = {7, 8};
    extraBlock[4] = 2.5;

    DataSetSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take());
    // Changed, grown, and the list of record 1 replaced by a larger one.
    extras[0].value = -1;
    ASSERT_TRUE(growrecords(extras, extraCapacity, 50));
    extraCount = 40;
    std::free(extras[1].items);
    extras[1].items = nullptr;
    extras[1].itemCapacity = 0;
    ASSERT_TRUE(growrecords(extras[1].items, extras[1].itemCapacity, 9));
    extras[1].items[2] = {0, 0};
    extraBlock[4] = -1;
    snapshot.Restore();

    ASSERT_EQ(extraCapacity, 2);
    EXPECT_EQ(extraCount, 2);
    EXPECT_EQ(extras[0].value, 1.5);
    EXPECT_STREQ(extras[0].tag, "one");
    ASSERT_EQ(extras[1].itemCapacity, 3);
    EXPECT_EQ(extras[1].items[2].a, 7);
    EXPECT_EQ(extras[1].items[2].b, 8);
    EXPECT_EQ(extraBlock[4], 2.5);

    // The generic round trip covers the new entry with all the others.
    firstarrays();
    const Image before = image();
    ASSERT_TRUE(snapshot.Take());
    changearrays();
    snapshot.Restore();
    expectsame(before, image());
}

TEST_F(Snapshot, AnArrayNotReallocatedKeepsItsBlock)
{
    firstblocks();
    firstarrays();
    const Image before = image();
    std::vector<void*> blocks;
    for (const SnapshotArray& a : snapshottable().arrays)
        blocks.push_back(snapshotpointer(a.pointer));

    DataSetSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take());
    // New bytes in place; the item lists stay where they are.
    unsigned seed = 50;
    for (const SnapshotArray& a : snapshottable().arrays) {
        for (int32_t i = 0; snapshotpointer(a.pointer) && i < *a.capacity; ++i) {
            Bytes record(recordof(a, i), recordof(a, i) + a.recordSize);
            pattern(recordof(a, i), a.recordSize, seed++);
            for (const SnapshotList& l : a.lists) {
                std::memcpy(recordof(a, i) + l.pointerOffset, record.data() + l.pointerOffset,
                            sizeof(void*));
                std::memcpy(recordof(a, i) + l.capacityOffset, record.data() + l.capacityOffset,
                            sizeof(int32_t));
            }
        }
    }
    snapshot.Restore();

    expectsame(before, image());
    const auto& arrays = snapshottable().arrays;
    for (size_t i = 0; i < arrays.size(); ++i)
        EXPECT_EQ(snapshotpointer(arrays[i].pointer), blocks[i]) << arrays[i].name;
}
