// The scratch store of symmetry-coordinate records: bytes in memory, moved to an unlinked
// temporary file (std::tmpfile) once they pass a size that memory should not carry.
#include "solve/scratchstore.h"

#include "base/keptblocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Bytes kept in memory before the store moves to a temporary file (64 MiB: some thousand
// atoms with few species; larger problems go to disk as the records always did).
constexpr size_t kMemoryLimit = size_t{64} << 20;

// The records in memory lie in a block that a later run of the same data set takes up again
// (base/keptblocks.h), so that a recalculation does not write them into fresh pages.
struct Store {
    bool open = false;
    unsigned char* bytes = nullptr; // the records while in memory
    size_t size = 0;                // bytes of records in it
    size_t room = 0;                // bytes it can hold
    FILE* file = nullptr;           // the records once moved to disk
    size_t readAt = 0;              // read position in memory
};

Store store;

bool moveToFile()
{
    store.file = std::tmpfile();
    if (store.file == nullptr)
        return false;
    if (store.size > 0 && std::fwrite(store.bytes, 1, store.size, store.file) != store.size)
        return false;
    keepblock(store.bytes);
    store.size = store.room = 0;
    return true;
}

bool put(const void* data, size_t size)
{
    if (store.file == nullptr && store.size + size > kMemoryLimit && !moveToFile())
        return false;
    if (store.file == nullptr && store.size + size > store.room) {
        // Growth by doubling, as a vector grows.
        const size_t room = std::max(store.size + size, 2 * store.room);
        auto* grown = static_cast<unsigned char*>(keptcalloc(room, 1));
        if (grown == nullptr)
            return moveToFile() && std::fwrite(data, 1, size, store.file) == size;
        if (store.size > 0)
            std::memcpy(grown, store.bytes, store.size);
        keepblock(store.bytes);
        store.bytes = grown;
        store.room = room;
    }
    if (store.file != nullptr)
        return std::fseek(store.file, 0, SEEK_END) == 0 &&
               std::fwrite(data, 1, size, store.file) == size;
    std::memcpy(store.bytes + store.size, data, size);
    store.size += size;
    return true;
}

bool get(void* data, size_t size)
{
    if (store.file != nullptr)
        return std::fread(data, 1, size, store.file) == size;
    if (store.size - store.readAt < size)
        return false;
    std::memcpy(data, store.bytes + store.readAt, size);
    store.readAt += size;
    return true;
}

} // namespace

bool scratchopen()
{
    scratchclose();
    store.open = true;
    return true;
}

bool scratchisopen()
{
    return store.open;
}

void scratchclose()
{
    if (store.file != nullptr)
        std::fclose(store.file);
    keepblock(store.bytes);
    store = Store{};
}

bool scratchwrite(int32_t n, const double* rows, int32_t columns)
{
    if (!store.open || n < 0 || columns < 0 || (n > 0 && rows == nullptr))
        return false;
    const size_t count = static_cast<size_t>(n) * static_cast<size_t>(columns);
    return put(&n, sizeof n) && (count == 0 || put(rows, count * sizeof(double)));
}

void scratchrewind()
{
    store.readAt = 0;
    if (store.file != nullptr)
        std::rewind(store.file);
}

bool scratchread(int32_t& n, double* rows, int64_t capacity, int32_t columns)
{
    if (!store.open || columns < 0 || !get(&n, sizeof n) || n < 0)
        return false;
    const int64_t count = static_cast<int64_t>(n) * columns;
    if (count > capacity || (count > 0 && rows == nullptr))
        return false;
    return count == 0 || get(rows, static_cast<size_t>(count) * sizeof(double));
}
