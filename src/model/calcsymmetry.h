// Order of the symmetry elements of a centric group for the calculation: the proper rotations
// first, the inverted partner of element R at symMatCount + R.
#pragma once

// A centric list that holds its own inversion-related operators (inversion off the origin)
// is rearranged into that order and ModelData.symMatCount set to half the elements; a list
// whose partners were appended by the operator parser is already in that order. False after a
// message when the operators cannot be paired.
bool paircentricoperators();
