// The CCDC FDAT reader (.fdt): one entry of a file of fixed-column records, each entry
// beginning with a "#" record; the entries are listed by their reference codes.
#pragma once

// Import code 1. True when a structure was imported.
bool readfdat(bool fileOpen);

// The crystal system of a cell record from the entry's system code and the group symbol;
// rhombohedral becomes 2 for rhombohedral axes, else 1.
int fdatcrystalsystem(int code, const char* symbol, int& rhombohedral);
// The unique axis of a monoclinic symbol (0 b, 1 a, 2 c).
int fdatuniqueaxis(const char* symbol);
