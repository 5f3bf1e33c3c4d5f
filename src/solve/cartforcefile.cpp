// Reading the Cartesian force file into the packed Cartesian force matrix of the run.
#include "solve/cartforcefile.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/textio.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <sys/stat.h>

#include <string>

namespace {

// True only when stat succeeds and the path names a regular file, so a directory or a device is
// refused before opening.
bool regularfile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool readcartforcefile()
{
    ModelDataBlock& m = ModelData;
    // This is set before any check, so the count holds even when reading fails.
    m.cartCoordCount = 3 * m.primaryAtomCount;
    const std::string path = AppState.cartesianForceFile;
    LineReader in;
    if (!regularfile(path) || !in.open(path)) {
        // The second regularfile call picks the text: a path that is not a regular file gets its
        // own message, otherwise the reader's open error is shown.
        errormessage("File open failed\n%s", regularfile(path)
                                                 ? in.openError().c_str()
                                                 : ("Not a regular file: " + path).c_str());
        return false;
    }
    const int64_t n = m.cartCoordCount;
    // One atom gives n = 3 and 3 x 4 / 2 = 6 numbers; anything after the last needed number is not
    // read.
    const int64_t count = n * (n + 1) / 2;
    if (m.cartFMatrix == nullptr || count > m.cartFMatrixSize) {
        errormessage("Error reading Cartesian force file\n%s: the force matrix has no room for "
                     "%d atoms",
                     path.c_str(), m.primaryAtomCount);
        return false;
    }
    std::string word;
    for (int64_t i = 0; i < count; ++i) {
        double value = 0.0;
        // A read failure reports the reader's error; a clean end reports how many numbers were
        // found.
        if (!in.nextWord(word)) {
            const std::string why = in.failed()
                                        ? in.readError()
                                        : in.error("the file ends after " + std::to_string(i) +
                                                   " of " + std::to_string(count) + " numbers");
            errormessage("Error reading Cartesian force file\n%s", why.c_str());
            return false;
        }
        if (!wholenumber(word, value)) {
            errormessage("Error reading Cartesian force file\n%s",
                         in.error("\"" + word.substr(0, 40) + "\" is not a number").c_str());
            return false;
        }
        // Each value is scaled as it is stored, and on a later failure the entries already stored
        // stay overwritten.
        m.cartFMatrix[i] = value * m.cartForceFactor;
    }
    return true;
}
