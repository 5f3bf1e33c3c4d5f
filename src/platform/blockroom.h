// Large blocks from the C allocator: the bytes a block can hold where it lies (which may be
// more than were asked for), so that a growing array can use them without moving, and the
// advice that lets the system back a large block with large pages.
#pragma once

#include <cstddef>

// Bytes the block (from malloc, calloc or realloc; not null) can hold without being moved.
std::size_t blockroom(void* block);

// Asks the system to back the whole 2 MB stretches of a block of the given bytes with large
// (transparent huge) pages when they are first touched. Every 4 KB page of fresh memory costs a
// trap into the system when it is first written; on virtual machines that trap costs tens of
// microseconds, so that writing 80 MB of fresh memory in small pages took over a second where
// large pages took about 15 ms. Does nothing for blocks below 4 MB or where the system declines.
void adviselargepages(void* block, std::size_t bytes);
