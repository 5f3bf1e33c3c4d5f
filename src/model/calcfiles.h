// The output files of a calculation: names beside the data file, every file written into a
// temporary beside its target and renamed over it only when the run completes, the displacement
// file (binary, little-endian: header, then one record per mode) and its read-back.
#pragma once

#include <cstdint>
#include <string>

// The listing, spectrum, modes and displacement paths of the data file (extensions .knd,
// .spc, .mot, .mds).
std::string calcoutputpath(const char* extension);

// When one of the derived paths is the data file itself, says so and returns false.
bool checkoutputpaths();

// Opens the displacement file into AppState.scratchFile: with the motion-file option a temporary
// beside the .mds file that replaces it when the run completes, otherwise a private temporary
// file removed when it is closed. False after "File for displacements (.mds) - open failed"
// with the system's reason.
bool opendisplacementfile();

// Opens the listing (ModelData.listingFile) and writes its header; false after the message.
bool openlisting(const std::string& path);
// Opens and heads the spectrum and modes files when their options are on; false after the
// message of the first that failed.
bool openspectrumfile();
bool openmodesfile();

// Writes the closing stamp into the listing and ends the run's files. After a complete run
// every file is written out whole and then renamed over its target; the displacement file stays
// open in AppState.scratchFile for its readers. After any other run the temporaries of the
// displacement, spectrum and modes files are removed and their targets stay as they were; the
// listing, the report of how far the run came, still replaces its target. The displacement
// stream then stays open, nameless, when resultsShown; otherwise it is closed and
// ModelData.modesLoaded cleared. False after a message naming the file and the system's reason
// when a file could not be written or put in place: a complete run whose file failed then
// ends as an incomplete one.
bool endcalcfiles(bool complete, bool resultsShown);

// Removes every temporary of the run still pending (a run left by an exception): every target
// stays as it was.
void dropcalcfiles();

// Size of a whole mode record of the data set's primary atoms (layout in model/mdsfile.h).
int64_t moderecordbytes();

// Writes the displacement-file header at its start: title, atom counts, mode count, iprim and
// the mode positions. False when a write failed.
bool writedisplacementheader(int32_t modeCount);
// Reads the record of mode 1 into atomVectors (secondary atoms copy their primary atom's).
// False after a message when the record cannot be read.
bool readfirstmode();
