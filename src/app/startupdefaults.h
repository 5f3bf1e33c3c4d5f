// The first values of the data-set block, its companion blocks and the program's output
// settings, the standard atom types, and the saved settings laid over them at start-up.
#pragma once

// Number of SHELX instruction keywords the importers know from the start.
constexpr int kStartShelxKeywordCount = 67;

// The SHELX instruction keywords in their start-up order (four characters at most each).
extern const char* const kStartShelxKeywords[kStartShelxKeywordCount];

// Page margins of text printing until the user sets others (inches, 12.7 mm): the text is
// drawn from the paper's corner, and common printers leave up to about 12 mm at its edges
// unprinted, which cut the first characters of every line at margins of 0.
constexpr double kStartPageMargin = 0.5;

// Runs once at start-up, after the program-wide strings and tables: the fixed defaults, the
// atom types from the built-in elements and ELEMENTS.DAT, then the "scrptr" group (or the
// SCRPTR file) and the "defaults" group (or the DEFAULTS file, then copied into a new group).
void startupdefaults();

// The start-up values of the data set's NRVS orientation records (scale 1, average, then the
// x, y and z directions) and of the mean-square displacement settings; a data-file read
// starts from them too, so that a file that does not carry them gets these, not the last
// file's.
void startorientations();
// The start-up species, observation counts and isotope substitutions, and the PED curves (curve
// i holding force constant i + 1), which a closed data set gives back too.
void startspeciesandisotopes();
void startpedcurves();
void startmeansquareparams();
