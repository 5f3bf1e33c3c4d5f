// The data file (extension "knr"): the whole data set as tagged text lines, written in one
// fixed order and read back by a reader that accepts the lines in any order, understands the
// tags of older files and leaves the previous data set in place when a file cannot be read.
#pragma once

#include <cstddef>
#include <string>

// Writes the whole data set to path, through a temporary file beside it that replaces the
// old file only when everything was written. May first ask whether to remove unused atom
// types. Returns 1 when the file was written; 0 after a message (the old file is untouched).
int writedatafile(const char* path);

// Reads the data file at path into the data set. The current data set stays in place until
// the file has been read whole: on success it is released as cleardataset would release it
// (so callers need not clear first), on failure (after a message naming the line) the data
// set, AppState's file names and the file version are as they were. Returns 1 or 0.
int readdatafile(const char* path);

// A data set that does not come from a data file (New, an import) has no file values of the
// fields that drawing the plots keeps in it: its first save writes them as they are. A read or
// a write remembers the file's values, and later saves keep those against the drawing's.
void forgetfiledrawnfields();

// The Open command's body: asks for a data file through the file chooser ("Open a KELNARO Data
// File") and opens it with opendatafileat. Returns 1 when a data set was read, 0 on Cancel or
// a failed read.
int opendatafile();

// Reads the data file at path and, on success, makes it the current file: dataModified 0,
// folder into lastDirectory and dataDirectory, name into dataFileName, path into
// dataFilePath, resultsPresent 0. On failure nothing of the program state changes.
int opendatafileat(const std::string& path);

// Copies source into destination (size bytes), or "*" when source is empty or holds only
// blanks and line feeds (the one-word SSTR fields).
void starifblank(char* destination, size_t size, const char* source);
