// The WIEN2K structure-file reader: title, lattice line with the space group, the cell in bohr
// (hexagonal axes of an R lattice turned rhombohedral), one block per atom and the list of
// symmetry operations as integer rows with a translation.
#pragma once

// Import code 21. True when a structure was imported; a file that ends early says at which
// stage and keeps the previous data set.
bool readwien2k(bool fileOpen);

// The operator text of one row of a symmetry operation line ("1/2-y", "+x"); false (and an
// empty text) when a coefficient (columns 1-2, 3-4, 5-6) is not -1, 0 or 1, or the translation
// from column 7 on is not a number of at most 100 cells.
bool wien2krowtext(const char* line, char* out, int size);
