// The Open command's core: the file chosen through the chooser hook is read and, when it was
// read, becomes the current data file. The toolkit's open dialog is installed by the GUI.
#include "app/datafile.h"

#include "base/appstate.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"

#include <cstdio>

namespace {

// The folder part of a path: everything before its last separator ("/" or "\"), "/" when
// that separator is the first character, empty when there is none.
std::string folderof(const std::string& path)
{
    const size_t at = path.find_last_of("/\\");
    if (at == std::string::npos)
        return std::string();
    return at == 0 ? path.substr(0, 1) : path.substr(0, at);
}

std::string nameof(const std::string& path)
{
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

template <size_t N>
void setfield(char (&field)[N], const std::string& text)
{
    std::snprintf(field, N, "%s", text.c_str());
}

} // namespace

int opendatafileat(const std::string& path)
{
    // The path is kept whole or not at all: a cut path would save somewhere else.
    if (path.size() >= sizeof AppState.dataFilePath) {
        errormessage("File name too long: %s", path.c_str());
        return 0;
    }
    if (readdatafile(path.c_str()) == 0)
        return 0;
    AppState.dataModified = 0;
    AppState.lastDirectory = folderof(path);
    setfield(AppState.dataDirectory, folderof(path));
    setfield(AppState.dataFileName, nameof(path));
    setfield(AppState.dataFilePath, path);
    AppState.resultsPresent = 0;
    return 1;
}

int opendatafile()
{
    std::string path;
    if (!choosefile(ChooseMode::Open, "Open a KELNARO Data File", "knr",
                    "KELNARO data files (*.knr)", path))
        return 0;
    return opendatafileat(path);
}
