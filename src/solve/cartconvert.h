// Cartesian-to-internal conversion: the linear least-squares fit of the specified force
// constants to a Cartesian force matrix read from a file, with its listing and the copy of
// the derived values into the specification records.
#pragma once

#include <cstdint>

// Fits the derivative matrix of the run (one column per force-constant row) to
// ModelData.cartFMatrix with a free constant, lists the derived values and, after the user
// agrees, stores them in the specifications (interaction values halved). Called by the species
// loop in derivative mode. A singular fit is reported and nothing is offered for copying.
// Returns true when derived values were listed.
bool convertcartforces();

// One row category of the derived-value listing.
struct ConvertCategory {
    const char* label; // 25 characters
    int32_t rows;
};

// The thirteen categories in force-constant row order with their row counts of the current
// force-constant table (ModelData counts after countfcons).
int convertcategories(ConvertCategory out[13]);
