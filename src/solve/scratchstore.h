// The run's private store of symmetry-coordinate records: per species taking part, in the
// order of the species passes, the number n of its symmetry coordinates and its n rows over
// the Cartesian displacements (ModelData.cartCoordCount doubles each, row-major). It is
// written once after the symmetry analysis and read back, record by record, once per isotope
// configuration of every pass. The store lives in memory and moves to an unlinked temporary
// file when it grows large; no file is left in any folder.
#pragma once

#include <cstdint>

// Opens an empty store, dropping a previous one; false when no store could be made.
bool scratchopen();
// True between scratchopen and scratchclose.
bool scratchisopen();
// Releases the store (nothing happens when none is open).
void scratchclose();
// Appends one record: n, then n rows of columns doubles. False when the store is closed or
// cannot grow.
bool scratchwrite(int32_t n, const double* rows, int32_t columns);
// Appends one record whose rows stay where they are, in the caller's block: the store copies
// them only when it must (a later record, or a read of another record into that block), so a
// species that is read back into the block it was formed in costs no copy and no new memory.
// Until the next scratchwrite, scratchlend or scratchsettle, only the store's own reads may
// change the block. False as for scratchwrite.
bool scratchlend(int32_t n, const double* rows, int32_t columns);
// Copies the rows of a lent record into the store, so that the caller's block is free again
// (nothing happens when no record is lent). False when the store cannot grow.
bool scratchsettle();
// Starts reading at the first record again.
void scratchrewind();
// Reads the next record into n and rows (room for capacity doubles); columns is the row
// length it was written with. False at the end of the store, when the store is closed, or
// when the record does not fit (n and rows are then unspecified). A lent record read into
// the block that lent it leaves the block as it is.
bool scratchread(int32_t& n, double* rows, int64_t capacity, int32_t columns);
