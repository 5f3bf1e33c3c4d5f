// The free-memory query: the kernel's estimate of available memory, read from /proc/meminfo,
// with the free physical page count as the fall-back.
#include "platform/freememory.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// MemAvailable in bytes, or -1 when the file or the line is missing.
int64_t meminfoavailable()
{
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f)
        return -1;
    char line[256];
    int64_t bytes = -1;
    while (std::fgets(line, sizeof line, f)) {
        long long kib = 0;
        if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1 && kib >= 0) {
            bytes = static_cast<int64_t>(kib) * 1024;
            break;
        }
    }
    std::fclose(f);
    return bytes;
}

} // namespace

int64_t availablememorybytes()
{
    const int64_t fromKernel = meminfoavailable();
    if (fromKernel >= 0)
        return fromKernel;
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<int64_t>(pages) * pageSize;
}

int clamptoint(int64_t bytes)
{
    if (bytes <= 0)
        return 0;
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

int TempMaxMem()
{
    return clamptoint(availablememorybytes());
}
