// Record-array growth, observed-spectrum allocation, warnings, beeps, the abort poll, the
// activity texts of the point-group species and the busy hooks.
#include "base/services.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "platform/blockroom.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kGrowthStep = 20; // records added when the request is not larger

// Blocks from this size on are moved by hand into a block advised for large pages, rather
// than by realloc, whose copy into fresh small pages costs a trap per page.
constexpr size_t kLargeBlock = size_t{4} << 20;

// The block resized to bytes, its first kept bytes kept; null (the block untouched) when the
// memory cannot be had.
void* movedblock(void* block, size_t kept, size_t bytes)
{
    if (bytes < kLargeBlock)
        return std::realloc(block, bytes);
    void* moved = std::malloc(bytes);
    if (!moved)
        return nullptr;
    adviselargepages(moved, bytes);
    std::memcpy(moved, block, kept);
    std::free(block);
    return moved;
}

// No observed spectrum comes near this many points; a larger count is bad input, not a
// reason to claim gigabytes.
constexpr int32_t kMaxSpectrumPoints = 10000000;

} // namespace

void* growarray(void* block, size_t recordSize, int32_t* capacity, int32_t requested)
{
    if (!capacity || recordSize == 0)
        return nullptr;
    const int64_t oldCapacity = *capacity < 0 ? 0 : *capacity;
    const int64_t newCapacity = requested > oldCapacity ? requested : oldCapacity + kGrowthStep;
    if (newCapacity > std::numeric_limits<int32_t>::max() ||
        static_cast<uint64_t>(newCapacity) > std::numeric_limits<size_t>::max() / recordSize)
        return nullptr;
    const size_t newBytes = static_cast<size_t>(newCapacity) * recordSize;
    // A block without capacity keeps nothing; it is reused rather than leaked.
    const size_t keptBytes = block ? static_cast<size_t>(oldCapacity) * recordSize : 0;
    void* grown = block;
    if (!block) {
        // calloc hands over fresh pages of a large block without writing them.
        grown = std::calloc(static_cast<size_t>(newCapacity), recordSize);
        if (!grown)
            return nullptr;
        adviselargepages(grown, newBytes);
        *capacity = static_cast<int32_t>(newCapacity);
        return grown;
    }
    if (blockroom(block) < newBytes) {
        // Room beyond the new capacity, so that an array that grows 20 records at a time moves
        // (and is copied) only now and then and its growth stays linear in its size: half as
        // much again for small blocks, four times the records kept for large ones, whose room
        // costs nothing until the array grows into it (the system backs a large block's pages
        // only when they are first written). The records beyond the capacity are not part of
        // the array until then.
        const size_t wanted = keptBytes >= kLargeBlock ? 4 * keptBytes : keptBytes + keptBytes / 2;
        const size_t reserve = std::max(wanted, newBytes);
        grown = movedblock(block, keptBytes, reserve);
        if (!grown && reserve > newBytes)
            grown = movedblock(block, keptBytes, newBytes);
        if (!grown)
            return nullptr;
    }
    std::memset(static_cast<char*>(grown) + keptBytes, 0, newBytes - keptBytes);
    *capacity = static_cast<int32_t>(newCapacity);
    return grown;
}

namespace {

// Frees a spectrum array and allocates n zeroed points; false when they cannot be had.
bool reallocpoints(double*& points, int32_t& count, int32_t& capacity, int32_t n)
{
    std::free(points);
    points = nullptr;
    count = 0;
    capacity = 0;
    if (n < 0 || n > kMaxSpectrumPoints)
        return false;
    if (n == 0)
        return true;
    points = static_cast<double*>(std::calloc(static_cast<size_t>(n), sizeof(double)));
    if (!points)
        return false;
    capacity = n;
    return true;
}

} // namespace

int allocobsspectrum(int c, int k, int j, int32_t n, int withX)
{
    if (c < 0 || c >= kIsoConfigs || k < 0 || k >= kSpecKinds || j < 0 || j >= kSpecComponents) {
        errormessage("Internal error: no observed spectrum %d, %d, %d", c, k, j);
        return 0;
    }
    bool ok = reallocpoints(ModelData.obsSpecY[c][k][j], ModelData.obsSpecYCount[c][k][j],
                            ModelData.obsSpecYCapacity[c][k][j], n);
    if (ok && withX)
        ok = reallocpoints(ModelData.obsSpecX[c][k], ModelData.obsSpecXCount[c][k],
                           ModelData.obsSpecXCapacity[c][k], n);
    if (!ok) {
        errormessage("New allocation for observed spectrum failed");
        return 0;
    }
    return 1;
}

void warnlimit(int count, const char* name)
{
    errorbeep();
    warningmessage("Limit reached for %s: %d", name ? name : "", count);
}

void errorbeep()
{
    if (AppState.beepEnabled)
        Messages().Beep();
}

void donebeep()
{
    if (AppState.beepEnabled)
        Messages().Beep();
}

namespace {
bool escapeNoted = false;
bool runActive = false; // a calculation run is in progress
bool runHalted = false; // ... and the user halted it
} // namespace

void startcalcrun()
{
    runActive = true;
    runHalted = false;
}

void endcalcrun()
{
    runActive = false;
    runHalted = false;
}

bool calchalted()
{
    return runHalted;
}

void noteescape()
{
    escapeNoted = true;
}

void forgetescape()
{
    escapeNoted = false;
}

int checkabort()
{
    if (runHalted)
        return 1;
    const bool noted = escapeNoted;
    escapeNoted = false;
    if (!noted && !Messages().PollEscape())
        return 0;
    MsgAnswer a = showmessage("Calculation halted - OK to continue, CANCEL to abort", "",
                              MsgButtons::OkCancel);
    if (a != MsgAnswer::Cancel)
        return 0;
    runHalted = runActive;
    return 1;
}

void showbusy(int flag) {}

void beginbusy()
{
    showbusy(1);
}

void endbusy()
{
    showbusy(0);
}
