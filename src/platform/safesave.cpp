// The one way the program saves a file: a temporary file beside the target, every write and
// the close checked, then a rename over the target.
#include "platform/safesave.h"

#include "platform/msgservice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Longest name of one folder entry; the temporary name is cut to fit.
constexpr size_t kNameMax = 255;
// Ending of the temporary file's name; mkstemp fills in the X's.
const std::string kTemporaryEnding = ".XXXXXX";

// The file a save replaces: a symbolic link is followed, so the link itself stays.
std::string savedfile(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

// A hidden name in the target's folder: "." + target's name + ".XXXXXX".
std::string temporarytemplate(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const size_t room = kNameMax - 1 - kTemporaryEnding.size();
    if (name.size() > room)
        name.resize(room);
    return folder + "." + name + kTemporaryEnding;
}

// Permissions of a newly made file: read and write for all, less the process's umask.
mode_t newfilemode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The system's error number, or a general input/output error where none was given.
int systemerror(int error)
{
    return error != 0 ? error : EIO;
}

} // namespace

std::string SaveResult::reason() const
{
    return std::strerror(error);
}

SaveResult safesave(const std::string& path, const SaveWriter& write)
{
    SaveResult result;
    result.path = path;
    auto fail = [&result](SaveStage stage, int error) {
        result.stage = stage;
        result.error = systemerror(error);
        return result;
    };

    const std::string target = savedfile(path);
    std::string templ = temporarytemplate(target);
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(SaveStage::Create, errno);
    const std::string temporary = name.data();

    // The replaced file's permissions and owner, or a new file's permissions.
    int error = 0;
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // The owner first: a change of owner clears set-id bits that the mode then restores.
        // Only a privileged process can give a file away; otherwise the saver owns it.
        if (info.st_uid != geteuid() || info.st_gid != getegid())
            (void)fchown(fd, info.st_uid, info.st_gid);
        if (fchmod(fd, info.st_mode & 07777) != 0)
            error = errno;
    } else if (fchmod(fd, newfilemode()) != 0) {
        error = errno;
    }
    std::FILE* file = error == 0 ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        error = systemerror(error != 0 ? error : errno);
        close(fd);
        unlink(temporary.c_str());
        return fail(SaveStage::Write, error);
    }

    errno = 0;
    bool written = false;
    try {
        written = write ? write(file) : true;
    } catch (...) {
        std::fclose(file);
        unlink(temporary.c_str());
        throw;
    }
    if (!written || std::ferror(file) != 0)
        error = systemerror(errno);
    if (std::fflush(file) != 0 && error == 0)
        error = systemerror(errno);
    if (error == 0 && fsync(fileno(file)) != 0)
        error = systemerror(errno);
    if (std::fclose(file) != 0 && error == 0)
        error = systemerror(errno);
    if (error != 0) {
        unlink(temporary.c_str());
        return fail(SaveStage::Write, error);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(temporary.c_str());
        return fail(SaveStage::Replace, error);
    }
    return result;
}

void reportsavefailure(const SaveResult& result, const char* createFailed,
                       const char* writeFailed)
{
    if (result.ok())
        return;
    const char* heading = result.stage == SaveStage::Create ? createFailed : writeFailed;
    errormessage("%s\n%s: %s", heading, result.path.c_str(), result.reason().c_str());
}

bool savefile(const std::string& path, const SaveWriter& write, const char* createFailed,
              const char* writeFailed)
{
    const SaveResult result = safesave(path, write);
    reportsavefailure(result, createFailed, writeFailed);
    return result.ok();
}

bool savefile(const std::string& path, const std::string& bytes, const char* createFailed,
              const char* writeFailed)
{
    return savefile(
        path,
        [&bytes](std::FILE* file) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        },
        createFailed, writeFailed);
}
