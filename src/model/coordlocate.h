// Location of the internal coordinates of a calculation: bonds, angles, torsions (tau) and
// bond-plane angles (psi) with their Wilson s-vectors, the secondary atoms they reach, the
// centre of mass and the final atom list. Positions are Cartesian Angstrom, angles in the
// records are degrees; atom and coordinate numbers are 1-based.
#pragma once

#include <cstdint>

// Fills totco from the specifications and lists it; false when an allocation failed (the
// calculation then stops; the message has been shown).
bool locatecoords();

// 1 when atom type atomType fits specification type specType: a negative specType matches
// every type with the same value modulo 100, any other only the equal type.
int typematches(int32_t atomType, int32_t specType);

// Sets number to the generated atom at position (Cartesian Angstrom): an existing secondary
// atom within 0.0002 Angstrom in every coordinate, else a new copy of primaryAtom there.
// False after the allocation message.
bool addsecondaryatom(const double position[3], int32_t& number, int32_t primaryAtom);
