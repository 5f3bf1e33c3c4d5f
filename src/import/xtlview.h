// The XTLVIEW structure-file reader (.xtl): data sets that end at "END", each with title,
// space-group line, cell line, symmetry (symbol only, operators with lattice translations,
// or an origin shift or axis transposition of a standard setting) and atoms.
#pragma once

#include <cstdio>

struct ImportHeader;

// Lists the data sets of the stream, lets the user choose one when there are several and reads
// it into the header and the input atoms. False on Cancel (no message) or after a message.
bool parsextlview(FILE* stream, ImportHeader& header);

// Import code 10. True when a structure was imported.
bool readxtlview(bool fileOpen);
