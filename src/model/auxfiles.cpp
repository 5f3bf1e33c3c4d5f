// The folder of the analysis listings.
#include "model/auxfiles.h"

#include "base/appstate.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {

// Makes the folder and its parents; an existing folder is fine.
void makefolders(const std::string& path)
{
    // Each prefix ending before a slash, and then the whole path, is made in turn; starting at 1
    // skips the empty prefix of a leading slash. The result of mkdir is not checked.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/')
            ::mkdir(path.substr(0, at).c_str(), 0755);
    }
}

std::string cachefolder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string base;
    // Only an absolute XDG_CACHE_HOME is taken; an unset, empty or relative one falls back to
    // HOME, or to /tmp when HOME is unset or empty.
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/.cache";
    }
    const std::string folder = base + "/kelnaro";
    makefolders(folder);
    return folder;
}

} // namespace

std::string auxfilepath(const char* name)
{
    const std::string data = AppState.dataFilePath;
    const size_t slash = data.rfind('/');
    // For "/data/x.knr" the listing goes to "/data/" + name.
    if (!data.empty() && slash != std::string::npos)
        return data.substr(0, slash + 1) + name;
    return cachefolder() + "/" + name;
}
