// Symmetry species of the 32 crystallographic point groups (and of the factor group of a
// crystal, which is one of them): species records, centre of symmetry and group symbols.
#pragma once

#include <cstdint>

constexpr int kPointGroupCount = 32; // the program's point-group numbers are 1..32

// Fills ModelData.species, speciesCount, cartSymSpeciesCount, acentric, speciesGroupNumber and
// the parity fields from the tables for ModelData.pointGroupNumber; does nothing for a
// Cartesian symmetry group (symOption 3) or a number outside 1..32.
void setupspecies();

// Copies the Schoenflies and Hermann-Mauguin symbols of ModelData.pointGroupNumber into
// ModelData.pointGroupSchoenflies and pointGroupHM; a number outside 1..32 changes nothing.
void setpointgroupnames();

// The largest degeneracy of the group's representations (1..3); 0 outside 1..32.
int32_t pointgroupmaxdegeneracy(int32_t pointGroupNumber);
