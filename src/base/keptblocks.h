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
// for each species and each calculation: the block of the slot, of at least bytes (its contents
// kept unless it had to grow), null when there is no memory. They live until dropkeptslots.
constexpr int kKeptSlots = 16;
void* keptslot(int slot, std::size_t bytes);
// Frees the blocks of every slot (when the data set is released).
void dropkeptslots();

// The bytes held in kept blocks, not counting the slots (for tests).
std::size_t keptbytes();
