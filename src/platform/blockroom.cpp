// Large C-allocator blocks: their room from the GNU C library's own record of them, and the
// large-page advice through madvise.
#include "platform/blockroom.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;   // bytes of a huge page on x86-64
constexpr std::size_t kAdviceFloor = std::size_t{4} << 20;       // smaller blocks are left alone

} // namespace

std::size_t blockroom(void* block)
{
    return malloc_usable_size(block);
}

void adviselargepages(void* block, std::size_t bytes)
{
    if (block == nullptr || bytes < kAdviceFloor)
        return;
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kLargePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
