// The 32 crystal classes with their symbols and representative space groups, the symmetry
// of a crystallographic point group set through that space group, and the no-symmetry state.
#pragma once

#include <cstdint>

constexpr int kCrystalClassCount = 32;

// One row of the crystal-class table. The symbols are five characters, left-aligned and
// filled with blanks; in the Hermann-Mauguin symbol "B" stands for the bar ("B1" is the
// inversion class).
struct CrystalClass {
    int32_t pointGroupNumber; // the program's point-group numbering (1..32)
    const char* schoenflies;  // e.g. "C3I  "
    const char* hermannMauguin;
    int32_t spaceGroup;       // representative space-group number
};

// Row r (1..32) of the table; null outside.
const CrystalClass* crystalclass(int32_t row);
// The row (1..32) of a point-group number (1..32); 0 outside.
int32_t pointGroupClassIndex(int32_t pointGroupNumber);
// The 0-based entry of the point-group dialog's list (ModelData.pointGroupListIndex) of a
// point-group number (1..32); 0 outside.
int32_t pointgrouplistindex(int32_t pointGroupNumber);

// Sets the symmetry of the data set to the representative space group of the crystal class
// in row ModelData.cryPointGroupIndex: the class symbols, then the look-up of the space-group
// number (":c" for the monoclinic ones) in the Vol. I convention. 1 on success; on failure
// "Point-group assignment failed" after the look-up's own message, every field as it was
// and 0. ModelData.symMatricesSet is 0 afterwards in either case.
int pointgroupspacegroup();

// The state of "Use no symmetry": P1 with the single operator "X,Y,Z;", symmetry option 5.
void setnosymmetry();
