// Where the short text listings of the analysis commands (MNSQ.KND, BONDS.KND) are written:
// beside the data file, or for a data set without a file in the program's cache folder.
#pragma once

#include <string>

// The path of the listing called name: in the folder of AppState.dataFilePath when the data set
// has a file, else in $XDG_CACHE_HOME/kelnaro (default ~/.cache/kelnaro), made when missing.
std::string auxfilepath(const char* name);
