// The element table read from ELEMENTS.DAT, the built-in element masses and charges, and
// the import services that give input atoms their elements and drop repeated positions.
#pragma once

#include <cstdint>

// Elements 1..102 of the built-in tables; entry i is atomic number i + 1.
constexpr int kStandardElementCount = 102;
extern const double standardMasses[kStandardElementCount];  // amu
extern const double standardCharges[kStandardElementCount]; // elementary charges

// Most entries a load of the element table keeps (lines of ELEMENTS.DAT).
constexpr int kElementTableCapacity = 150;

// The element table: entry i holds line i + 1 of ELEMENTS.DAT.
extern int32_t elementCount;    // valid entries; 0 until the first load
extern int32_t elementCapacity; // 150 after every load
extern int32_t elementNumber[kElementTableCapacity];    // atomic number of entry i
extern char elementSymbol[kElementTableCapacity][2];    // upper case, no terminator; a
                                                        // one-letter symbol is blank + letter

// Reads ELEMENTS.DAT from the start directory into the element table; 1 on success, 0 after
// an error message ("Failed to open ELEMENTS file", "Error in ELEMENTS, line %d").
int loadelementtable();

// The atomic number an atom label names: a two-letter symbol first (CL1 chlorine, CA
// calcium), then a one-letter one (C12 carbon); a leading blank forces the one-letter
// form. No match gives the first entry's number (0 for an empty table).
int elementfromlabel(const char* label);

// Sets the type of input atom n (1-based) to the element of its label, or to 1.
void setatomelement(int n, bool fromLabel);

// Deletes every input atom whose three coordinates each lie within 2e-7 of an earlier
// atom's; warns once per call with the number deleted, which it returns.
int removeduplicates();
