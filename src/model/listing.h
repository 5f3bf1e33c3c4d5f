// The input sections of the calculation listing: the Cartesian-force note, the lattice flags,
// the cell, rotations, group and operators, the list of all atoms, the Cartesian primitive
// vectors and the table of every force-field specification ("Internal Coordinate Types").
// Each writes to the open listing ModelData.listingFile and honours ModelData.listingFlags.
#pragma once

// The Cartesian-force note (when Cartesian forces are used) and the lattice-flag line.
void listcartesianandlattice();
// Cell, pre-calculation rotations, point group, space group and operator texts.
void listcellandsymmetry();
// Every generated atom with its fractional position, and the NRVS-active count.
void listallatoms();
// The primitive vectors in Cartesian coordinates after the rotations (crystals only).
void listlatticevectors();
// The specification tables under "Internal Coordinate Types".
void listcoordinatetypes();
// The kappa force-constant number of U-B polyhedron p (0-based), 0 when it owns no kappa row.
int kappafconnumber(int p);
