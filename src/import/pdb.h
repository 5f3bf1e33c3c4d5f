// The Protein Data Bank reader: fixed-column ATOM and HETATM records as a molecule in
// Cartesian coordinates, with the element guessed from the atom name (or taken from columns
// 77-78 after a "V. 2.0" remark), and the way back to fractional coordinates through the SCALE
// records, with the cell of the inverse matrix and the CRYST1 space-group symbol.
#pragma once

#include <string>

// Import code 15. True when a structure was read.
bool readpdb(bool fileOpen);

// The element text of an atom name (columns 13-16) in a residue (columns 18-20).
void pdbelementtext(const char name[4], const char residue[3], char out[5]);

// The space-group name of a PDB symbol: the PDB's hexagonal names of the rhombohedral groups
// ("H 3", "H 3 2") become the groups they mean on hexagonal axes ("R 3:H", "R 3 2:H"); any
// other symbol comes back as it is.
std::string pdbspacegroupname(const std::string& symbol);
