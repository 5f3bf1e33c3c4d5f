// The data-set table and the snapshot that copies, restores or drops everything it lists.
#include "base/snapshot.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

namespace {

// Builds an entry name from name and each index in turn, each preceded by one space:
// numbered("observed spectrum", {2, 0, 1}) gives "observed spectrum 2 0 1", and an empty list
// gives the name alone.
std::string numbered(const char* name, std::initializer_list<int> indices)
{
    std::string text = name;
    for (int i : indices)
        text += " " + std::to_string(i);
    return text;
}

// Adds the blocks that are saved and loaded whole. Take and Restore pair copy->blocks with these
// entries by position, so the order here is the order of the copies.
void addblocks(SnapshotTable& t)
{
    // The whole data set is one block. That block holds the array pointers, counts and capacities
    // and the kept fields, which is why Restore loads blocks before it sets arrays and kept
    // fields.
    t.blocks.push_back(snapshotblock("data set", ModelData));
    t.blocks.push_back(snapshotblock("NRVS parameters", nrvsParams));
    t.blocks.push_back(snapshotblock("NRVS orientations", nrvsOrientations));
    t.blocks.push_back(snapshotblock("mean-square parameters", meanSquareParams));
    // What the program block keeps about the data set: its file, its Cartesian force
    // matrix, whether it has changes and results.
    t.blocks.push_back(snapshotblock("data file path", AppState.dataFilePath));
    t.blocks.push_back(snapshotblock("data file name", AppState.dataFileName));
    t.blocks.push_back(snapshotblock("Cartesian force file", AppState.cartesianForceFile));
    t.blocks.push_back(snapshotblock("modified flag", AppState.dataModified));
    t.blocks.push_back(snapshotblock("results flag", AppState.resultsPresent));
    t.blocks.push_back(snapshotblock("data state", AppState.dataState));
}

// Adds arrays reached through a pointer, each with its count and capacity fields. Some entries
// also list per-record item lists, each an owned pointer with a capacity field of its own, which
// are deep-copied. Take and Restore pair TakenArray entries with these entries by position.
void addarrays(SnapshotTable& t)
{
    ModelDataBlock& m = ModelData;
    auto& a = t.arrays;
    a.push_back(snapshotarray("input atoms", inputAtoms, &m.inputAtomCount, &m.inputAtomCapacity));
    a.push_back(snapshotarray("atom types", atomTypes, &m.atomTypeCount, &m.atomTypeCapacity));
    a.push_back(
        snapshotarray("automatic bonds", autoBonds, &m.autoBondCount, &m.autoBondCapacity,
                      {snapshotlist("pairs", &AutoBondSpec::pairs, &AutoBondSpec::capacity)}));
    a.push_back(
        snapshotarray("manual bonds", manBonds, &m.manBondCount, &m.manBondCapacity,
                      {snapshotlist("pairs", &ManBondSpec::pairs, &ManBondSpec::capacity)}));
    a.push_back(snapshotarray(
        "automatic angles", autoAngles, &m.autoAngleCount, &m.autoAngleCapacity,
        {snapshotlist("triples", &AutoAngleSpec::triples, &AutoAngleSpec::capacity)}));
    a.push_back(
        snapshotarray("manual angles", manAngles, &m.manAngleCount, &m.manAngleCapacity,
                      {snapshotlist("triples", &ManAngleSpec::triples, &ManAngleSpec::capacity)}));
    a.push_back(
        snapshotarray("automatic tau", autoTaus, &m.autoTauCount, &m.autoTauCapacity,
                      {snapshotlist("quads", &AutoTauSpec::quads, &AutoTauSpec::capacity)}));
    a.push_back(snapshotarray("manual tau", manTaus, &m.manTauCount, &m.manTauCapacity,
                              {snapshotlist("quads", &ManTauSpec::quads, &ManTauSpec::capacity)}));
    a.push_back(
        snapshotarray("automatic psi", autoPsis, &m.autoPsiCount, &m.autoPsiCapacity,
                      {snapshotlist("quads", &AutoPsiSpec::quads, &AutoPsiSpec::capacity)}));
    a.push_back(snapshotarray("manual psi", manPsis, &m.manPsiCount, &m.manPsiCapacity,
                              {snapshotlist("quads", &ManPsiSpec::quads, &ManPsiSpec::capacity)}));
    a.push_back(snapshotarray(
        "automatic interactions", autoInteractions, &m.autoInteractionCount,
        &m.autoInteractionCapacity,
        {snapshotlist("items", &AutoInteractionSpec::items, &AutoInteractionSpec::capacity)}));
    a.push_back(snapshotarray("manual interactions", manInteractions, &m.manInteractionCount,
                              &m.manInteractionCapacity));
    a.push_back(snapshotarray("Urey-Bradley polyhedra", ubPolyhedra, &m.ubPolyhedronCount,
                              &m.ubPolyhedronCapacity));
    a.push_back(snapshotarray("Urey-Bradley bonds", ubBonds, &m.ubBondCount, &m.ubBondCapacity));
    a.push_back(snapshotarray("force constants", fcons, &m.fconCount, &m.fconCapacity));
    a.push_back(
        snapshotarray("force-constant labels", m.fconInfo, &m.fconTotal, &m.fconInfoCapacity));
    // This entry has no count field, so Take records count 0 for it and Restore writes no count
    // back.
    a.push_back(snapshotarray("genat", genat, nullptr, &m.genatCapacity));
    a.push_back(snapshotarray("totco", totco, &m.totcoCount, &m.totcoCapacity));
    a.push_back(snapshotarray("kint", kint, &m.kintCount, &m.kintCapacity));
    a.push_back(snapshotarray("ubAtoms", ubAtoms, &m.ubAtomCount, &m.ubAtomCapacity));
    a.push_back(snapshotarray("iprim", m.iprim, nullptr, &m.iprimCapacity));
    // Adds one entry for each species slot and configuration, kSpeciesSlots times kIsoConfigs in
    // all, named for example "observed frequencies 3 1".
    for (int s = 0; s < kSpeciesSlots; ++s)
        for (int c = 0; c < kIsoConfigs; ++c) {
            SpeciesRecord& r = m.species[s];
            a.push_back(snapshotarray(numbered("observed frequencies", {s, c}), r.fobs[c],
                                      &r.obsCount[c], &r.obsCapacity[c]));
        }
    // Each configuration and kind adds its abscissa under two indices and then kSpecComponents
    // ordinates under three, so that no two entries share a name.
    for (int c = 0; c < kIsoConfigs; ++c)
        for (int k = 0; k < kSpecKinds; ++k) {
            a.push_back(snapshotarray(numbered("observed spectrum", {c, k}), m.obsSpecX[c][k],
                                      &m.obsSpecXCount[c][k], &m.obsSpecXCapacity[c][k]));
            for (int j = 0; j < kSpecComponents; ++j)
                a.push_back(snapshotarray(numbered("observed spectrum", {c, k, j}),
                                          m.obsSpecY[c][k][j], &m.obsSpecYCount[c][k][j],
                                          &m.obsSpecYCapacity[c][k][j]));
        }
}

// Describes a field only by its address and byte size. For an array member, sizeof covers every
// element, so the whole array is kept.
template <class P>
SnapshotKept keptfield(const std::string& name, P& field)
{
    return {name, static_cast<void*>(&field), sizeof field};
}

// Adds fields that Restore leaves at their current values. Take does not copy them. Restore saves
// their bytes before the blocks are loaded and writes them back afterwards, so these values
// survive a restore.
void addkept(SnapshotTable& t)
{
    ModelDataBlock& m = ModelData;
    auto& k = t.kept;
    k.push_back(keptfield("atomVectors", atomVectors));
    k.push_back(keptfield("cartFMatrix", m.cartFMatrix));
    k.push_back(keptfield("derivativeMatrix", m.derivativeMatrix));
    k.push_back(keptfield("derivativeCounts", m.derivativeCounts));
    k.push_back(keptfield("symCoordRows", m.symCoordRows));
    k.push_back(keptfield("symCoordWork", m.symCoordWork));
    k.push_back(keptfield("speciesFMatrix", m.speciesFMatrix));
    k.push_back(keptfield("speciesGMatrix", m.speciesGMatrix));
    k.push_back(keptfield("speciesEigenValues", m.speciesEigenValues));
    k.push_back(keptfield("eigenWork", m.eigenWork));
    k.push_back(keptfield("pivotRows", m.pivotRows));
    k.push_back(keptfield("pivotCols", m.pivotCols));
    k.push_back(keptfield("fconEnergySum", m.fconEnergySum));
    k.push_back(keptfield("lsqDeriv", m.lsqDeriv));
    k.push_back(keptfield("lsqSumDeriv", m.lsqSumDeriv));
    k.push_back(keptfield("lsqSumProduct", m.lsqSumProduct));
    k.push_back(keptfield("lsqNormalMatrix", m.lsqNormalMatrix));
    k.push_back(keptfield("notConvergent", m.notConvergent));
    k.push_back(keptfield("notConvergentCopy", m.notConvergentCopy));
    for (int c = 0; c < kIsoConfigs; ++c) {
        k.push_back(keptfield(numbered("modeFreq", {c}), m.modeFreq[c]));
        k.push_back(keptfield(numbered("modeObsFreq", {c}), m.modeObsFreq[c]));
        k.push_back(keptfield(numbered("modeIrIntensity", {c}), m.modeIrIntensity[c]));
        k.push_back(keptfield(numbered("modeRamanIntensity", {c}), m.modeRamanIntensity[c]));
        k.push_back(keptfield(numbered("modeDepolRatio", {c}), m.modeDepolRatio[c]));
        k.push_back(keptfield(numbered("modeOrder", {c}), m.modeOrder[c]));
        k.push_back(keptfield(numbered("modeNrvsFactor", {c}), m.modeNrvsFactor[c]));
        k.push_back(keptfield(numbered("modePedFraction", {c}), m.modePedFraction[c]));
        k.push_back(keptfield(numbered("modePolTensor", {c}), m.modePolTensor[c]));
        k.push_back(keptfield(numbered("modeDipoleComps", {c}), m.modeDipoleComps[c]));
    }
    k.push_back(keptfield("modeSpecies", m.modeSpecies));
    k.push_back(keptfield("modeSpeciesLabel", m.modeSpeciesLabel));
    k.push_back(keptfield("modeDisplacement", m.modeDisplacement));
    k.push_back(keptfield("refModeDisplacements", m.refModeDisplacements));
    k.push_back(keptfield("matchedRefMode", m.matchedRefMode));
    k.push_back(keptfield("modePositions", m.modePositions));
    k.push_back(keptfield("listingFile", m.listingFile));
    k.push_back(keptfield("modesFile", m.modesFile));
    k.push_back(keptfield("specPlotFile", m.specPlotFile));
}

// A missing capacity field, or a capacity of 0 or below, counts as 0, so no loop over the records
// runs a negative number of times.
int32_t capacityof(const SnapshotArray& a)
{
    return a.capacity && *a.capacity > 0 ? *a.capacity : 0;
}

// Frees the item lists of the first capacity records of block.
void freelists(const SnapshotArray& a, void* block, int32_t capacity)
{
    if (block == nullptr)
        return;
    auto* records = static_cast<unsigned char*>(block);
    // Each list pointer is freed and then set to null, so freeing the same records again frees
    // nothing twice.
    for (const SnapshotList& list : a.lists)
        for (int32_t i = 0; i < capacity; ++i) {
            // The record type is known here only by its size, so fields are found by byte offset.
            // The pointer is read and written with memcpy, which works at any alignment.
            unsigned char* field =
                records + static_cast<size_t>(i) * a.recordSize + list.pointerOffset;
            std::free(snapshotpointer(field));
            setsnapshotpointer(field, nullptr);
        }
}

// Frees the item lists of the first capacity records of block, then the block.
void freeblock(const SnapshotArray& a, void* block, int32_t capacity)
{
    // The lists must be freed first, because their pointers cannot be read once the block is gone.
    freelists(a, block, capacity);
    std::free(block);
}

// A C-allocator copy of bytes; null for none. ok turns false when memory ran out.
void* copybytes(const void* from, size_t bytes, bool& ok)
{
    // An empty source is not a failure: ok is left as it was, so the caller gets null with ok
    // still true.
    if (from == nullptr || bytes == 0)
        return nullptr;
    void* to = std::malloc(bytes);
    if (to == nullptr) {
        ok = false;
        return nullptr;
    }
    std::memcpy(to, from, bytes);
    return to;
}

// A deep copy of the array: its capacity records and the item lists they hold. Null (and
// nothing held) when the array is empty or memory ran out (ok false).
void* copyarray(const SnapshotArray& a, bool& ok)
{
    const int32_t capacity = capacityof(a);
    // This shallow copy also duplicates the source's list pointers, which still belong to the live
    // records.
    void* block =
        copybytes(snapshotpointer(a.pointer), static_cast<size_t>(capacity) * a.recordSize, ok);
    if (block == nullptr)
        return nullptr;
    auto* records = static_cast<unsigned char*>(block);
    // The copy's lists start empty, so that a failure half way frees only copies.
    for (const SnapshotList& list : a.lists)
        for (int32_t i = 0; i < capacity; ++i)
            setsnapshotpointer(records + static_cast<size_t>(i) * a.recordSize + list.pointerOffset,
                               nullptr);
    const auto* source = static_cast<const unsigned char*>(snapshotpointer(a.pointer));
    for (const SnapshotList& list : a.lists)
        for (int32_t i = 0; i < capacity && ok; ++i) {
            const size_t record = static_cast<size_t>(i) * a.recordSize;
            int32_t items;
            // The item count comes from the record's capacity field, so every allocated item is
            // copied. It is read with memcpy from raw record bytes.
            std::memcpy(&items, source + record + list.capacityOffset, sizeof items);
            // A record whose list capacity is 0 or below keeps a null list in the copy.
            if (items <= 0)
                continue;
            void* copy = copybytes(snapshotpointer(source + record + list.pointerOffset),
                                   static_cast<size_t>(items) * list.itemSize, ok);
            setsnapshotpointer(records + record + list.pointerOffset, copy);
        }
    // On failure, every list copied so far is freed together with the block, and nothing is kept.
    if (!ok) {
        freeblock(a, block, capacity);
        return nullptr;
    }
    return block;
}

} // namespace

// Reads a pointer stored at any address inside raw record bytes. memcpy avoids the alignment and
// aliasing limits of a pointer cast.
void* snapshotpointer(const void* field)
{
    void* p;
    std::memcpy(&p, field, sizeof p);
    return p;
}

void setsnapshotpointer(void* field, void* pointer)
{
    std::memcpy(field, &pointer, sizeof pointer);
}

// The table is built once, on the first call. Every snapshot indexes its copies by the positions
// in this table, so Take and Restore see the same order.
SnapshotTable& snapshottable()
{
    static SnapshotTable table = [] {
        SnapshotTable t;
        addblocks(t);
        addarrays(t);
        addkept(t);
        return t;
    }();
    return table;
}

// One array as taken: the copied block and the count and capacity that went with it.
struct TakenArray {
    void* block = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// Holds what Take copied. Block copies are shared_ptrs returned by each block's save. Array copies
// are C-allocator blocks, which this type frees with their item lists.
struct DataSetSnapshot::Copy {
    std::vector<std::shared_ptr<void>> blocks; // by table block
    std::vector<TakenArray> arrays;            // by table array

    // After Restore every block here is null, and freeblock on null frees nothing. After a failed
    // Take only the arrays taken so far are present, and their indices still match the table.
    ~Copy()
    {
        const SnapshotTable& t = snapshottable();
        for (size_t i = 0; i < arrays.size(); ++i)
            freeblock(t.arrays[i], arrays[i].block, arrays[i].capacity);
    }
};

DataSetSnapshot::DataSetSnapshot() = default;

// A snapshot still held when it is destroyed puts the data set back, so leaving a scope without
// Discard undoes the changes made since Take.
DataSetSnapshot::~DataSetSnapshot()
{
    Restore();
}

bool DataSetSnapshot::Held() const
{
    return copy_ != nullptr;
}

// Any earlier copy is dropped first, so a failed Take leaves nothing held. failed names the entry
// in progress for the message. When bad_alloc is thrown, the partial Copy is freed through its
// unique_ptr, and the data set itself is never changed.
bool DataSetSnapshot::Take()
{
    Discard();
    const SnapshotTable& t = snapshottable();
    auto copy = std::make_unique<Copy>();
    std::string failed;
    try {
        for (const SnapshotBlock& b : t.blocks) {
            failed = b.name;
            copy->blocks.push_back(b.save());
        }
        for (const SnapshotArray& a : t.arrays) {
            failed = a.name;
            bool ok = true;
            TakenArray taken;
            taken.count = a.count ? *a.count : 0;
            taken.capacity = a.capacity ? *a.capacity : 0;
            taken.block = copyarray(a, ok);
            // copyarray returns null with ok still true for an empty array, which is a valid copy.
            // Only ok false counts as a failure.
            if (!ok)
                throw std::bad_alloc();
            copy->arrays.push_back(taken);
        }
    } catch (const std::bad_alloc&) {
        errormessage("New allocation for %s failed", failed.c_str());
        return false;
    }
    copy_ = std::move(copy);
    return true;
}

// Order matters here. The live arrays are released first, the kept fields are saved, then the
// blocks are loaded, then the arrays are reinstated, and last the kept fields are written back.
void DataSetSnapshot::Restore()
{
    if (!copy_)
        return;
    const SnapshotTable& t = snapshottable();
    Copy& copy = *copy_;
    // What the data set holds now goes first, while its capacities are still in place. An
    // array of the same capacity as its copy keeps its block (code that holds its address
    // goes on working) and takes the copy's bytes and item lists.
    for (size_t i = 0; i < copy.arrays.size(); ++i) {
        const SnapshotArray& a = t.arrays[i];
        TakenArray& taken = copy.arrays[i];
        void* current = snapshotpointer(a.pointer);
        const int32_t capacity = capacityof(a);
        // The live block's lists are freed. The copy's bytes, including its own list pointers,
        // move into the live block, and the copy's block is freed. The live block then owns the
        // copied lists.
        if (current != nullptr && taken.block != nullptr && capacity == taken.capacity) {
            freelists(a, current, capacity);
            std::memcpy(current, taken.block, static_cast<size_t>(capacity) * a.recordSize);
            std::free(taken.block);
            taken.block = current;
        } else {
            // Otherwise the live block is freed with its lists, and the copy's block is later
            // installed as it is.
            freeblock(a, current, capacity);
        }
        // From here until the pointers are set again below, no array field points at a freed
        // block.
        setsnapshotpointer(a.pointer, nullptr);
    }
    // The kept fields are saved before the blocks are loaded, because loading the data set block
    // would overwrite those fields that lie inside it.
    std::vector<std::vector<unsigned char>> kept;
    for (const SnapshotKept& k : t.kept) {
        const auto* bytes = static_cast<const unsigned char*>(k.field);
        kept.emplace_back(bytes, bytes + k.size);
    }
    // The blocks are loaded before the arrays are reinstated. The data set block holds the array
    // pointers, counts and capacities, and loading it afterwards would put back their values from
    // the time of Take.
    for (size_t i = 0; i < copy.blocks.size(); ++i)
        t.blocks[i].load(copy.blocks[i].get());
    for (size_t i = 0; i < copy.arrays.size(); ++i) {
        const SnapshotArray& a = t.arrays[i];
        TakenArray& taken = copy.arrays[i];
        setsnapshotpointer(a.pointer, taken.block);
        if (a.count)
            *a.count = taken.count;
        if (a.capacity)
            *a.capacity = taken.capacity;
        taken.block = nullptr; // the data set owns it again
    }
    // Writes the kept bytes back over whatever the block loads left in those fields.
    for (size_t i = 0; i < t.kept.size(); ++i)
        std::memcpy(t.kept[i].field, kept[i].data(), t.kept[i].size);
    // Every array entry in the Copy is now null, so destroying the Copy frees no array.
    copy_.reset();
}

// Drops the copy and leaves the data set as it is. The Copy destructor frees the copied arrays and
// their lists, and the block copies are released through their shared_ptrs.
void DataSetSnapshot::Discard()
{
    copy_.reset();
}
