// How much memory the system can still hand out: the default budget of the banded bitmap
// writers is a share of it.
#pragma once

#include <cstdint>

// Bytes of memory available to new allocations without swapping: the kernel's estimate
// (MemAvailable of /proc/meminfo), else the free physical pages; 0 when neither is known.
int64_t availablememorybytes();

// The largest block the bitmap writers may ask for, in bytes: the available memory clamped
// to the int range (0 to INT_MAX).
int TempMaxMem();

// The clamp TempMaxMem applies, for any byte count.
int clamptoint(int64_t bytes);
