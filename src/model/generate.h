// Atom generation: the full list of atoms (genat) of a molecule or of one unit cell from the
// input atoms, the cell, the lattice type and the symmetry elements, with the matrices that go
// between fractional and Cartesian coordinates.
//
// Conventions: positions are row vectors; a symmetry element maps a fractional position x to
// x S + t with S = ModelData.symRot[s] (component a: t[a] + sum over b of x[b] S[b][a]); the
// Cartesian position is x ModelData.cellMatrix (rows = the cell axes a, b, c after the
// pre-calculation rotations). Cell lengths in Angstrom, cell angles in radians.
#pragma once

#include <cstdint>

// Column k of primitiveVectors is primitive vector k in fractional coordinates ([i][k] =
// component i); primitiveInverse is the transpose of its inverse, so a fractional row vector
// times primitiveInverse gives the coordinates on the primitive vectors.
extern double primitiveVectors[3][3];
extern double primitiveInverse[3][3];

// Set by the calculation driver before generation: the trigonal or hexagonal group acts
// through hexagonal reference axes on a right-angled frame (ModelData.symRotHex).
extern int32_t hexAxesInUse;

// R = R_x R_y R_z of the non-zero ModelData.preRotation angles (the identity when all are 0):
// a row vector of the frame before the pre-calculation rotations times R is the same vector
// in the calculation's frame.
void prerotationmatrix(double r[3][3]);

// Fills primitiveVectors for ModelData.latticeIndex (1 P .. 7 R; anything else as P).
void setprimitivevectors();

// Generates genat from the input atoms. With listing set it writes its sections to
// ModelData.listingFile (when open) and the primitive vectors to ModelData.modesFile (when
// open). cellOut receives ModelData.cellMatrix. True when every image of every input atom
// was placed; false after its own message (cell without volume, missing atom type, an image
// not in the cell, an allocation failure): the calculation must then stop.
bool generateatoms(int listing, double cellOut[3][3]);
