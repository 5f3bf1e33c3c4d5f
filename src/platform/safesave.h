// Saving a file safely: the contents go to a temporary file in the target's folder, every
// write, the flush and the close are checked, and only a complete file is renamed over the
// target, so a failed save leaves the old file as it was and no temporary file behind.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes the whole contents into the open temporary file. Returns false when it could not
// write everything; a failed fprintf or fwrite is also caught by the stream's error flag.
using SaveWriter = std::function<bool(std::FILE* file)>;

// Where a save stopped.
enum class SaveStage {
    Saved,  // the target holds the new contents
    Create, // the temporary file could not be made: nothing was written
    Write,  // writing, flushing or closing the temporary file failed
    Replace // the temporary file could not be renamed over the target
};

// The outcome of a save.
struct SaveResult {
    SaveStage stage = SaveStage::Saved;
    int error = 0;    // the system's error number of the first failure
    std::string path; // the target
    bool ok() const { return stage == SaveStage::Saved; }
    // The system's reason for the failure (strerror of the error number).
    std::string reason() const;
};

// Saves through a temporary file beside the path and renames it over the path. An existing
// target's permissions are kept (a symbolic link is followed to the file it names); a new
// file gets the usual permissions of the process's umask. Shows nothing.
SaveResult safesave(const std::string& path, const SaveWriter& write);

// Shows a failed save as an error: the heading (createFailed when nothing could be written,
// else writeFailed), then the file and the system's reason on the next line.
void reportsavefailure(const SaveResult& result, const char* createFailed,
                       const char* writeFailed);

// safesave, then reportsavefailure on failure; true when the file was saved.
bool savefile(const std::string& path, const SaveWriter& write, const char* createFailed,
              const char* writeFailed);
// The same for contents already in memory.
bool savefile(const std::string& path, const std::string& bytes, const char* createFailed,
              const char* writeFailed);
