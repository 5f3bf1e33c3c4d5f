// The MERIX input-file reader (.str): the numeric generation walked by its counts and
// switches, and the keyword generation ("ATUNIV2") read line by line.
#pragma once

#include <cstdio>

struct ImportHeader;

// Import code 16. True when a structure was imported.
bool readmerix(bool fileOpen);

// Reads a MERIX file of either generation from its first line into the header and the input
// atoms. False after a message (the stream stays open).
bool parsemerix(FILE* stream, ImportHeader& header);

// Reads the keyword generation from the line after "ATUNIV2" to the end of the stream into
// the header and the input atoms. False after "File read error: ..." (the stream stays open).
bool readmerixkeywords(FILE* stream, ImportHeader& header);

// A name a file gives for another file, reduced to its base name (no folder is ever taken
// from a file).
void merixbasename(char* name);
