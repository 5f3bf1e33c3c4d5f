// Editing a specification array whose records each own an item list (manual and automatic
// bonds, angles, tau and psi): append with defaults, delete, swap, append or delete an item,
// and the deep copy that an editor takes on opening and puts back on Cancel.
//
// Every record type used here has the fields count and capacity for its item list, and the
// list itself is named by a member pointer (pairs, triples, quads). Invariants kept:
// - the first count items of a list are in use, the capacity is the room allocated;
// - a record slot beyond the array's count owns its list or holds null, never a pointer that
//   another slot also holds (the teardown frees lists up to the array's capacity).
// Failures return false and change nothing; the caller gives the message.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "base/modeldata.h"

// Appends a record: grows the array (request 0, that is by 20) when it is full, then writes
// the defaults into the new last slot with a fresh list of room 6 holding the one item first
// (count 1). A list the reused slot still owns is freed first. The count goes up only after
// the list was made.
template <class Spec, class Item>
bool appendspec(Spec*& array, int32_t& count, int32_t& capacity, Item* Spec::*list,
                const Spec& defaults, const Item& first)
{
    if (count < 0 || count > capacity)
        return false;
    if (count == capacity && !growrecords(array, capacity, 0))
        return false;
    Item* items = nullptr;
    int32_t room = 0;
    if (!growrecords(items, room, 6))
        return false;
    items[0] = first;
    Spec& slot = array[count];
    freerecords(slot.*list);
    slot = defaults;
    slot.*list = items;
    slot.capacity = room;
    slot.count = 1;
    ++count;
    return true;
}

// Deletes the record at index (0-based): frees its list, moves the following records down by
// one and clears the vacated last slot.
template <class Spec, class Item>
bool deletespec(Spec* array, int32_t& count, Item* Spec::*list, int32_t index)
{
    if (array == nullptr || index < 0 || index >= count)
        return false;
    freerecords(array[index].*list);
    for (int32_t i = index; i + 1 < count; ++i)
        array[i] = array[i + 1];
    --count;
    array[count] = Spec{};
    return true;
}

// Swaps two records in use, lists included.
template <class Spec>
bool swapspecs(Spec* array, int32_t count, int32_t a, int32_t b)
{
    if (array == nullptr || a < 0 || b < 0 || a >= count || b >= count)
        return false;
    std::swap(array[a], array[b]);
    return true;
}

// Appends an item to a record's list, growing the list with the request count + 6 when full.
template <class Spec, class Item>
bool appenditem(Spec& spec, Item* Spec::*list, const Item& item)
{
    if (spec.count < 0 || spec.count > spec.capacity)
        return false;
    if (spec.count == spec.capacity && !growrecords(spec.*list, spec.capacity, spec.count + 6))
        return false;
    (spec.*list)[spec.count] = item;
    ++spec.count;
    return true;
}

// Deletes the item at index (0-based) of a record's list; the following items move down.
template <class Spec, class Item>
bool deleteitem(Spec& spec, Item* Spec::*list, int32_t index)
{
    Item* items = spec.*list;
    if (items == nullptr || index < 0 || index >= spec.count || spec.count > spec.capacity)
        return false;
    for (int32_t i = index; i + 1 < spec.count; ++i)
        items[i] = items[i + 1];
    --spec.count;
    items[spec.count] = Item{};
    return true;
}

// The Cancel copy of an editor: the records in use at Take, each with its own copy of its
// items in use, and the count. A copied list has the room of its items in use, or, when the
// copy keeps the room, the room the list had at Take (the automatic editors take new items
// after Cancel exactly as before). Restore frees the lists of the
// records in use now and of the slots up to the count at Take, copies the saved records back
// (the array must not have shrunk, which the editors never do) and sets the count back; the
// restored lists are the copies themselves, so every record comes back with the capacity it
// was copied with. A copy neither restored nor discarded is dropped by the destructor.
template <class Spec, class Item>
class SpecListBackup {
public:
    SpecListBackup(Spec*& array, int32_t& count, int32_t& capacity, Item* Spec::*list,
                   bool keepRoom = false)
        : array_(array), count_(count), capacity_(capacity), list_(list), keepRoom_(keepRoom)
    {
    }
    ~SpecListBackup() { Discard(); }
    SpecListBackup(const SpecListBackup&) = delete;
    SpecListBackup& operator=(const SpecListBackup&) = delete;

    // Copies the records in use; false (nothing held) when memory runs out.
    bool Take()
    {
        Discard();
        if (count_ < 0 || count_ > capacity_ || (count_ > 0 && array_ == nullptr))
            return false;
        std::vector<Spec> saved(static_cast<size_t>(count_));
        for (int32_t i = 0; i < count_; ++i) {
            Spec copy = array_[i];
            copy.*list_ = nullptr;
            int32_t used = copy.count < 0 ? 0 : copy.count;
            if (copy.capacity < used)
                used = copy.capacity; // never read beyond the room a list has
            int32_t room = 0;
            const int32_t want = keepRoom_ && copy.capacity > used ? copy.capacity : used;
            if (want > 0) {
                Item* items = nullptr;
                if (!growrecords(items, room, want)) {
                    freesaved(saved, i);
                    return false;
                }
                if (used > 0)
                    std::memcpy(static_cast<void*>(items), array_[i].*list_,
                                sizeof(Item) * used);
                copy.*list_ = items;
            }
            copy.capacity = room;
            saved[i] = copy;
        }
        saved_ = std::move(saved);
        held_ = true;
        return true;
    }

    // Puts the copy back; false when none is held or the array has less room than the copy.
    bool Restore()
    {
        if (!held_)
            return false;
        const int32_t n = static_cast<int32_t>(saved_.size());
        if (n > capacity_)
            return false;
        const int32_t used = count_ > n ? count_ : n;
        for (int32_t i = 0; i < used && i < capacity_; ++i)
            freerecords(array_[i].*list_);
        for (int32_t i = 0; i < n; ++i)
            array_[i] = saved_[i];
        for (int32_t i = n; i < used && i < capacity_; ++i)
            array_[i] = Spec{};
        count_ = n;
        saved_.clear();
        held_ = false;
        return true;
    }

    // Frees the copy; nothing when none is held.
    void Discard()
    {
        if (!held_)
            return;
        freesaved(saved_, static_cast<int32_t>(saved_.size()));
        saved_.clear();
        held_ = false;
    }

    bool Held() const { return held_; }
    int32_t SavedCount() const { return static_cast<int32_t>(saved_.size()); }

private:
    void freesaved(std::vector<Spec>& saved, int32_t upto)
    {
        for (int32_t i = 0; i < upto; ++i)
            freerecords(saved[i].*list_);
    }

    Spec*& array_;
    int32_t& count_;
    int32_t& capacity_;
    Item* Spec::*list_;
    bool keepRoom_;
    std::vector<Spec> saved_;
    bool held_ = false;
};

// Kinds of the force-constant table in its fixed order.
enum class FconKind { AutoBond, ManBond, AutoAngle, ManAngle, AutoTau, ManTau, AutoPsi, ManPsi };

// The force-constant number of the record at 1-based position of a kind: the position plus
// the current counts of every kind before it in the table's order.
int32_t specfcon(FconKind kind, int32_t position);
