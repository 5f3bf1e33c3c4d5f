// Crystal-setting routines: the pre-calculation rotations proposed for a cell and its
// symmetry, the lattice code of a centring letter, and the hexagonal frame of trigonal and
// hexagonal symmetry matrices.
#pragma once

// Offers, one question at a time, the rotation that brings the unique or principal axis of
// the data set into the standard direction; OK replaces all three ModelData.preRotation
// values (degrees), Cancel keeps them.
void proposerotations();

// 1 "P", 2 "A", 3 "B", 4 "C", 5 "F", 6 "I", 7 "R" by the first character (upper case only);
// 1 for any other character or an empty text.
int latticecode(const char* centring);

// ModelData.symRotHex = M^-1 . R . M for each of the ModelData.symElementCount matrices R of
// ModelData.symRot, M the Cartesian axes of a hexagonal cell of edges a, b, c.
void cartsymops();
