// A copy of the whole data set (its blocks and every record array) that can be put back
// exactly or dropped, and the one table that says what the data set consists of.
//
// Everything a snapshot copies is named in the table (snapshottable()): the blocks, and each
// record array with its pointer, count, capacity, record size and the item lists its records
// hold. An array added to the data set is added to the table, and every snapshot user covers
// it from then on.
//
// The calculation work arrays whose sizes the data set does not record (the per-mode results,
// matrices and open files of a run) are not copied: their pointers are listed in the table as
// kept in place, so that Restore leaves the arrays the block holds at that time, and nothing
// is freed twice or lost. A user that frees them between Take and Restore must not rely on
// the old results afterwards; the data-file read and Import free them only after Discard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// A block copied and put back whole (ModelData, the companion blocks, the data-set fields of
// AppState). save makes a copy; load puts a copy back.
struct SnapshotBlock {
    std::string name;
    std::function<std::shared_ptr<void>()> save;
    std::function<void(const void*)> load;
};

// An item list held inside each record of a record array: offsets of its pointer and its
// capacity field in the record, and the size of one item.
struct SnapshotList {
    std::string name;
    size_t pointerOffset;
    size_t capacityOffset;
    size_t itemSize;
};

// A record array: where its pointer lives, its count (may be null) and capacity fields, the
// record size, and the item lists of its records. The block spans capacity records; slots
// beyond the count may own item lists too (the teardown frees them up to the capacity).
struct SnapshotArray {
    std::string name;
    void* pointer; // address of the array's pointer variable
    int32_t* count;
    int32_t* capacity;
    size_t recordSize;
    std::vector<SnapshotList> lists;
};

// A pointer field that a snapshot neither copies nor replaces (address and size in bytes).
struct SnapshotKept {
    std::string name;
    void* field;
    size_t size;
};

struct SnapshotTable {
    std::vector<SnapshotBlock> blocks;
    std::vector<SnapshotArray> arrays;
    std::vector<SnapshotKept> kept;
};

// The pointer held at a table address (an array's pointer variable, or the list pointer
// field of a record), read and written as bytes.
void* snapshotpointer(const void* field);
void setsnapshotpointer(void* field, void* pointer);

// The table of the data set, made on first use. Code outside base that owns data-set state
// (and tests) may add entries; an entry added later is covered by every later Take.
SnapshotTable& snapshottable();

// Table entries for a block of any copyable type, for an array of records of type T, and for
// a list of items of type I inside records of type R.
template <class T>
SnapshotBlock snapshotblock(const std::string& name, T& object)
{
    T* at = &object;
    if constexpr (std::is_trivially_copyable<T>::value) {
        // Byte copies: plain blocks and C arrays of them come back bit for bit.
        return {name,
                [at] {
                    auto copy = std::shared_ptr<unsigned char>(
                        new unsigned char[sizeof(T)], std::default_delete<unsigned char[]>());
                    std::memcpy(copy.get(), static_cast<const void*>(at), sizeof(T));
                    return std::shared_ptr<void>(copy);
                },
                [at](const void* copy) { std::memcpy(static_cast<void*>(at), copy, sizeof(T)); }};
    } else {
        return {name, [at] { return std::shared_ptr<void>(std::make_shared<T>(*at)); },
                [at](const void* copy) { *at = *static_cast<const T*>(copy); }};
    }
}
template <class T>
SnapshotArray snapshotarray(const std::string& name, T*& pointer, int32_t* count, int32_t* capacity,
                            std::vector<SnapshotList> lists = {})
{
    return {name, static_cast<void*>(&pointer), count, capacity, sizeof(T), std::move(lists)};
}
template <class R, class I>
SnapshotList snapshotlist(const std::string& name, I* R::*pointer, int32_t R::*capacity)
{
    static const R record{};
    const auto* base = reinterpret_cast<const unsigned char*>(&record);
    return {name,
            static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(record.*pointer)) - base),
            static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(record.*capacity)) - base),
            sizeof(I)};
}

// A copy of the data set. Take copies every block and array of the table; Restore frees what
// the data set holds now and puts the copy back (arrays, counts, capacities, item lists);
// Discard drops the copy. An array whose capacity is the one it had at Take keeps its block
// (code holding its address goes on working) and gets the copy's bytes; any other array gets
// the copy's block. A snapshot that is neither restored nor discarded restores itself when it
// goes out of scope, so every early return of a failed step leaves the data set as it was; a
// step that succeeds calls Discard.
class DataSetSnapshot {
public:
    DataSetSnapshot();
    ~DataSetSnapshot();
    DataSetSnapshot(const DataSetSnapshot&) = delete;
    DataSetSnapshot& operator=(const DataSetSnapshot&) = delete;

    // Copies the data set (a copy held already is dropped first). False after "New
    // allocation for <array> failed" when memory runs out; then nothing is held.
    bool Take();
    // Puts the copy back; nothing when none is held.
    void Restore();
    // Drops the copy; nothing when none is held.
    void Discard();
    // A copy is held (taken and neither restored nor discarded).
    bool Held() const;

private:
    struct Copy;
    std::unique_ptr<Copy> copy_;
};
