// The layout of the displacement file (.mds): a header of counts and mode-record positions,
// then one record per mode with the atom motion vectors. Shared by the calculation, which
// writes its modes there, and the quantum-chemistry log import, which writes the log's modes.
//
// Every number is in the machine's native byte order: int32 counts, IEEE doubles and int64
// byte offsets from the start of the file. Displacements are Cartesian, in Angstrom.
#pragma once

#include <cstdint>
#include <string>

constexpr int kMdsTitleBytes = 80;     // the title (or the file's own path), NUL-terminated
constexpr int kMdsCountsBytes = 12;    // primary atoms, secondary atoms, mode records
constexpr int kMdsAtomEntryBytes = 32; // dx, dy, dz, length
// A mode at or below this frequency (cm-1) is a translation or rotation: its vectors are zero.
constexpr double kMdsStillFrequency = 0.1;

// The 48-byte head of a mode record.
struct MdsModeHead {
    char label[8] = {};        // species label, at most 4 characters and a NUL
    double frequency = 0;      // cm-1
    double irIntensity = 0;    // 0 in an imported file
    double ramanIntensity = 0; // 0 in an imported file
    double depolarisation = 0; // 0 in an imported file
    int64_t position = 0;      // byte offset of this record itself
};
static_assert(sizeof(MdsModeHead) == 48, "a mode record head is 48 bytes");

// Bytes of the header with secondary atoms and slots entries in the position table.
int64_t mdsheaderbytes(int32_t secondary, int64_t slots);
// Bytes of one mode record of atoms primary atoms.
int64_t mdsrecordbytes(int32_t atoms);

// Appends the header: title cut to 79 characters and NUL-padded to 80 bytes, the three
// counts, the primary atom of each secondary atom (iprim, secondary entries) and slots
// positions, of which the first modes come from positions and the rest are zero.
void appendmdsheader(std::string& out, const char* title, int32_t primary, int32_t secondary,
                     int32_t modes, const int32_t* iprim, const int64_t* positions, int64_t slots);

// Appends one mode record: its head, then per atom dx, dy, dz (vectors, 3 per atom) and
// the length; zeros when the frequency is at or below kMdsStillFrequency.
void appendmdsmode(std::string& out, const MdsModeHead& head, const double* vectors, int32_t atoms);

// Reads mode record `mode` (1-based, configuration 1's numbering) of the open displacement file
// into atomVectors: the primary atoms from the record, each secondary atom a copy of its primary
// atom. The whole record is read into a buffer first; a position outside the file, a failed seek
// or a short read returns false and leaves atomVectors as they were. Says nothing.
bool readmodevectors(int32_t mode);
// The same for the calculation's own users (mean squares, the Molekel file): after a failure
// every vector is zero and "Mode selection failed" is said.
void loadmodevectors(int32_t mode);
