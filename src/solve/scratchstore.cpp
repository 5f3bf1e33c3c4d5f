// The scratch store of symmetry-coordinate records: bytes in memory, moved to an unlinked
// temporary file (std::tmpfile) once they pass a size that memory should not carry, and after
// them at most one lent record whose rows are still in the caller's block.
#include "solve/scratchstore.h"

#include "base/keptblocks.h"

#include <algorithm>
#include <cstdint>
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
    int64_t records = 0;            // records copied in (in memory or on disk)
    int64_t recordsRead = 0;        // of them, read since the last rewind
    // The last record, when it was lent: its rows are in the caller's block.
    bool lent = false;
    bool lentRead = false; // read since the last rewind
    const double* lentRows = nullptr;
    int32_t lentN = 0;
    int32_t lentColumns = 0;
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

bool putrecord(int32_t n, const double* rows, int32_t columns)
{
    const size_t count = static_cast<size_t>(n) * static_cast<size_t>(columns);
    if (!put(&n, sizeof n) || (count != 0 && !put(rows, count * sizeof(double))))
        return false;
    ++store.records;
    return true;
}

bool validrecord(int32_t n, const double* rows, int32_t columns)
{
    return store.open && n >= 0 && columns >= 0 && (n == 0 || rows != nullptr);
}

// True when the room [rows, rows + capacity) shares memory with the lent rows.
bool overlapslent(const double* rows, int64_t capacity)
{
    const int64_t lentCount = static_cast<int64_t>(store.lentN) * store.lentColumns;
    if (!store.lent || rows == nullptr || capacity <= 0 || lentCount <= 0)
        return false;
    const auto begin = reinterpret_cast<uintptr_t>(rows);
    const auto lentBegin = reinterpret_cast<uintptr_t>(store.lentRows);
    return begin < lentBegin + static_cast<uintptr_t>(lentCount) * sizeof(double) &&
           lentBegin < begin + static_cast<uintptr_t>(capacity) * sizeof(double);
}

// Gives the lent record, when it is the next one, as scratchread does.
bool readlent(int32_t& n, double* rows, int64_t capacity, int32_t columns)
{
    if (!store.lent || store.lentRead)
        return false;
    n = store.lentN;
    const int64_t count = static_cast<int64_t>(n) * columns;
    if (count > capacity || count > static_cast<int64_t>(n) * store.lentColumns ||
        (count > 0 && rows == nullptr))
        return false;
    if (count > 0 && rows != store.lentRows)
        std::memmove(rows, store.lentRows, static_cast<size_t>(count) * sizeof(double));
    store.lentRead = true;
    return true;
}

} // namespace

bool scratchsettle()
{
    if (!store.lent)
        return true;
    // The copy goes after the stored records; reading goes on where it was (or after the copy
    // when the lent record has been read already).
    const int64_t at = store.file != nullptr ? static_cast<int64_t>(ftello(store.file))
                                             : static_cast<int64_t>(store.readAt);
    store.lent = false;
    if (!putrecord(store.lentN, store.lentRows, store.lentColumns))
        return false;
    if (store.lentRead) {
        ++store.recordsRead;
        store.lentRead = false;
        if (store.file != nullptr)
            return std::fseek(store.file, 0, SEEK_END) == 0;
        store.readAt = store.size;
        return true;
    }
    if (store.file != nullptr)
        return at >= 0 && fseeko(store.file, static_cast<off_t>(at), SEEK_SET) == 0;
    store.readAt = static_cast<size_t>(at);
    return true;
}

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
    return validrecord(n, rows, columns) && scratchsettle() && putrecord(n, rows, columns);
}

bool scratchlend(int32_t n, const double* rows, int32_t columns)
{
    if (!validrecord(n, rows, columns) || !scratchsettle())
        return false;
    store.lent = true;
    store.lentRead = false;
    store.lentRows = rows;
    store.lentN = n;
    store.lentColumns = columns;
    return true;
}

void scratchrewind()
{
    store.readAt = 0;
    store.recordsRead = 0;
    store.lentRead = false;
    if (store.file != nullptr)
        std::rewind(store.file);
}

bool scratchread(int32_t& n, double* rows, int64_t capacity, int32_t columns)
{
    if (!store.open || columns < 0)
        return false;
    if (store.recordsRead == store.records)
        return readlent(n, rows, capacity, columns);
    // A stored record about to land on the lent rows: they move into the store first.
    if (overlapslent(rows, capacity) && !scratchsettle())
        return false;
    if (!get(&n, sizeof n) || n < 0)
        return false;
    ++store.recordsRead;
    const int64_t count = static_cast<int64_t>(n) * columns;
    if (count > capacity || (count > 0 && rows == nullptr))
        return false;
    return count == 0 || get(rows, static_cast<size_t>(count) * sizeof(double));
}
