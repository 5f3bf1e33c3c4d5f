// The output files of a calculation: names beside the data file, the text files written into
// a temporary beside their target and renamed over it when the run ends, the displacement file
// (binary, little-endian: header, then one record per mode) and its read-back.
#pragma once

#include <cstdint>
#include <string>

// The listing, spectrum, modes and displacement paths of the data file (extensions .knd,
// .spc, .mot, .mds).
std::string calcoutputpath(const char* extension);

// When one of the derived paths is the data file itself, says so and returns false.
bool checkoutputpaths();

// Opens the displacement file into AppState.scratchFile: with the motion-file option the .mds
// file beside the data file, otherwise a private temporary file removed when it is closed.
// False after "File for displacements (.mds) - open failed" with the system's reason.
bool opendisplacementfile();

// Opens the listing (ModelData.listingFile) and writes its header; false after the message.
bool openlisting(const std::string& path);
// Opens and heads the spectrum and modes files when their options are on; false after the
// message of the first that failed.
bool openspectrumfile();
bool openmodesfile();

// Writes the closing stamp and closes the spectrum file, the listing and the modes file,
// renaming each over its target. False after a message naming the file and the system's reason
// when a write or close failed (that file's target is then left as it was).
bool closecalcfiles();

// Size of a whole mode record of the data set's primary atoms (layout in model/mdsfile.h).
int64_t moderecordbytes();

// Writes the displacement-file header at its start: title, atom counts, mode count, iprim and
// the mode positions. False when a write failed.
bool writedisplacementheader(int32_t modeCount);
// Reads the record of mode 1 into atomVectors (secondary atoms copy their primary atom's).
// False after a message when the record cannot be read.
bool readfirstmode();
