// The free-form (.INP) reader: optional keyword lines (FACTOR, TITL, CELL, SPGP, HALL, SYMM,
// LATT, FORM), then one line per atom whose fields a FIELDS line names, with an optional
// DEFAULT line and an optional second line of temperature factors or a vector per atom.
#pragma once

struct ImportHeader;

// Import code 0. True when a structure was imported.
bool readfreeform(bool fileOpen);
// Reads importStream into the header and the input atoms. False when the file gave nothing to
// read (a message said why); a Cancel keeps the atoms read so far and gives true.
bool parsefreeform(ImportHeader& header);
