// The large work arrays of a calculation kept for the next calculation of the same data set:
// fresh memory costs a trap into the system for every page on its first touch (tens of
// microseconds on a virtual machine), so a recalculation reuses the blocks of the last one
// instead of asking the system for new ones. Releasing the data set gives them back.
#pragma once

#include <cstddef>

// A zero-filled block of count elements of size bytes (as calloc), taken from the kept blocks
// when one is large enough; null when there is no memory.
void* keptcalloc(std::size_t count, std::size_t size);

// Keeps a large block (from keptcalloc, calloc, malloc or realloc) for the next keptcalloc, or
// frees it when it is small; the pointer becomes null.
void keepblock(void*& block);
template <class T>
void keepblock(T*& block)
{
    void* p = block;
    keepblock(p);
    block = nullptr;
}

// Frees every kept block.
void dropkeptblocks();

// Work arrays that a calculation asks for by slot number (0 .. kKeptSlots - 1) again and again,
// for each species and each calculation: the block of the slot, of at least bytes; null when
// there is no memory. What a slot keeps, the one rule for every user of it: a request that fits
// the block gets the same block with the contents its last user left; a larger request frees
// the block and gets a new one with undefined contents, and every pointer taken from the slot
// before dangles. Users that share a slot (solve/blas.h) see each other's contents, so a
// user's contents last until the next request of the slot, whoever makes it. The blocks live
// until dropkeptslots.
constexpr int kKeptSlots = 16;
void* keptslot(int slot, std::size_t bytes);
// The bytes the block of a slot holds now, without asking for one (0: no block).
std::size_t keptslotbytes(int slot);
// Frees the blocks of every slot (when the data set is released).
void dropkeptslots();

// The bytes held in kept blocks, not counting the slots (for tests).
std::size_t keptbytes();
