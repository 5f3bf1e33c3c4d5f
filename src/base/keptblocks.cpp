// Kept work arrays between calculations: a short list of large blocks with the bytes each can
// hold, handed out best fit and zero-filled over what was asked.
#include "base/keptblocks.h"

#include "platform/blockroom.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Blocks below this are cheap to get anew (a few pages) and are freed at once (bytes).
constexpr std::size_t kKeptMinimum = std::size_t{1} << 20;

struct Kept {
    void* block;
    std::size_t room; // bytes the block can hold
};

std::vector<Kept>& kept()
{
    static std::vector<Kept> blocks;
    return blocks;
}

} // namespace

void* keptcalloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    const std::size_t bytes = count * size;
    std::vector<Kept>& k = kept();
    std::size_t best = k.size();
    // A small request, or one that would leave most of a block unused, takes fresh memory:
    // the kept blocks are for the large arrays of the same size again.
    if (bytes >= kKeptMinimum)
        for (std::size_t i = 0; i < k.size(); ++i)
            if (k[i].room >= bytes && k[i].room / 2 <= bytes &&
                (best == k.size() || k[i].room < k[best].room))
                best = i;
    if (best == k.size()) {
        void* block = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
        if (block != nullptr)
            adviselargepages(block, bytes);
        return block;
    }
    void* block = k[best].block;
    k.erase(k.begin() + static_cast<std::ptrdiff_t>(best));
    std::memset(block, 0, bytes);
    return block;
}

void keepblock(void*& block)
{
    if (block == nullptr)
        return;
    const std::size_t room = blockroom(block);
    bool keptIt = false;
    if (room >= kKeptMinimum) {
        try {
            kept().push_back({block, room});
            keptIt = true;
        } catch (...) {
        }
    }
    if (!keptIt)
        std::free(block);
    block = nullptr;
}

void dropkeptblocks()
{
    for (const Kept& k : kept())
        std::free(k.block);
    std::vector<Kept>().swap(kept());
}

std::size_t keptbytes()
{
    std::size_t total = 0;
    for (const Kept& k : kept())
        total += k.room;
    return total;
}

namespace {

struct Slot {
    void* block = nullptr;
    std::size_t bytes = 0;
};

Slot slots[kKeptSlots];

} // namespace

void* keptslot(int slot, std::size_t bytes)
{
    if (slot < 0 || slot >= kKeptSlots)
        return nullptr;
    Slot& k = slots[slot];
    if (bytes <= k.bytes && k.block != nullptr)
        return k.block;
    std::free(k.block);
    k.bytes = 0;
    k.block = std::malloc(bytes == 0 ? 1 : bytes);
    if (k.block == nullptr)
        return nullptr;
    adviselargepages(k.block, bytes);
    k.bytes = bytes;
    return k.block;
}

std::size_t keptslotbytes(int slot)
{
    return slot >= 0 && slot < kKeptSlots && slots[slot].block != nullptr ? slots[slot].bytes : 0;
}

void dropkeptslots()
{
    for (Slot& k : slots) {
        std::free(k.block);
        k = Slot{};
    }
}
