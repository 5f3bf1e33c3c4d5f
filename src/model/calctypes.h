// The atom types present in the structure and the check of the type numbers of the automatic
// force-field specifications against them, before the coordinates are located.
#pragma once

#include <cstdint>
#include <vector>

// The distinct InputAtom.type values of the input atoms, in order of first occurrence.
extern std::vector<int32_t> selectedTypes;

// Rebuilds selectedTypes from the input atoms.
void buildselectedtypes();

// True when the type number is in selectedTypes; a negative number stands for every type of
// that element (type modulo 100 equal to its absolute value).
bool typeselected(int32_t type);

// Checks every automatic specification's types, the U-B types and the interactions' numbers;
// writes one "***" line per failure to ModelData.listingFile. Returns the number of failures.
int checkspecificationtypes();
