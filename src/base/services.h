// Small services every subsystem calls: the growth of record arrays and observed spectra, the
// limit warning and the beeps, the Escape poll of long calculations and the busy hooks around long
// operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Grows a block of records of recordSize bytes: the new capacity is requested when that is
// larger than *capacity, else *capacity + 20; records beyond the old capacity are zero.
// Returns the block, or null (block and *capacity unchanged) when the memory cannot be had or
// the size would overflow. Blocks come from the C allocator (free() releases them).
void* growarray(void* block, size_t recordSize, int32_t* capacity, int32_t requested);

// Releases and reallocates observed spectrum component j of configuration c and kind k for n
// points, all 0 (count 0, capacity n); with withX the abscissa of c and k as well. Returns 1,
// or 0 after "New allocation for observed spectrum failed" (the array then null, capacity 0).
int allocobsspectrum(int c, int k, int j, int32_t n, int withX);

// The warning "Limit reached for <name>: <count>", after an error beep.
void warnlimit(int count, const char* name);

// The system beep on errors and on completion, when AppState.beepEnabled is set.
void errorbeep();
void donebeep();

// Between calculation steps: when Escape was pressed, asks whether to abort. 1 to abort.
// Inside a calculation run (startcalcrun .. endcalcrun) an abort halts the whole run: every
// later call returns 1 at once, without asking again.
int checkabort();
// The span of one calculation run; endcalcrun forgets a halt, so that nothing after the run
// sees it.
void startcalcrun();
void endcalcrun();
// True once the user halted the running calculation.
bool calchalted();
// An Escape that a window of the running calculation received before the next checkpoint
// could take it: that checkpoint asks as for one it took itself. forgetescape drops it.
void noteescape();
void forgetescape();

// Busy hooks of long operations (flag 1 start, 0 end); they show nothing.
void showbusy(int flag);
void beginbusy();
void endbusy();
