// The test the readers make of a cell they read before they hand it on: lengths, angles and a
// volume that a lattice can have, and the six values as a message shows them.
#pragma once

#include <string>

// True when the lengths (Angstrom) are above 0, the angles (degrees) lie strictly between 0
// and 180, and the cell has a volume: the three axes are not in one plane.
bool possiblecell(const double cell[6]);

// "a, b, c, alpha, beta, gamma = 5, 5, 5, 90, 90, 0" for a message.
std::string celltext(const double cell[6]);
