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

// The pieces of a save for a file written over a longer span than one call (the output files of
// a calculation): the temporary file beside the target is made and opened, its owner writes
// it, and then it is either finished and renamed over the target, or dropped, which removes it
// and leaves the target as it was. A temporary still pending when the object goes is dropped.
class SaveTemporary {
public:
    SaveTemporary() = default;
    ~SaveTemporary();
    SaveTemporary(const SaveTemporary&) = delete;
    SaveTemporary& operator=(const SaveTemporary&) = delete;

    // Makes the temporary beside the path, with the permissions the saved file is to have (those
    // of an existing target, else the usual ones), and opens it with the stdio mode ("w",
    // "w+b"). A temporary still pending is dropped first. Create or Write stage on failure.
    SaveResult open(const std::string& path, const char* mode);
    // The open stream, or null.
    std::FILE* file() const { return file_; }
    // True between open and replace or drop.
    bool pending() const { return !temporary_.empty(); }
    // Checks the stream's error flag, flushes the stream and syncs the file, then closes the
    // stream; with keepOpen the stream stays open and is the caller's to close from then on,
    // whatever the outcome. A failure drops the temporary and is a Write stage.
    SaveResult finish(bool keepOpen = false);
    // Renames the finished temporary over the target; a failure removes it (Replace stage).
    SaveResult replace();
    // Removes the temporary and closes its stream; with keepOpen a stream still open stays open,
    // nameless, and is the caller's to close.
    void drop(bool keepOpen = false);

private:
    std::FILE* file_ = nullptr;
    std::string path_;      // as asked for
    std::string target_;    // the file replaced (a symbolic link followed)
    std::string temporary_; // empty when nothing is pending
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
