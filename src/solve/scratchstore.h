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
// Starts reading at the first record again.
void scratchrewind();
// Reads the next record into n and rows (room for capacity doubles); columns is the row
// length it was written with. False at the end of the store, when the store is closed, or
// when the record does not fit (n and rows are then unspecified).
bool scratchread(int32_t& n, double* rows, int64_t capacity, int32_t columns);
