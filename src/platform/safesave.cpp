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

namespace {

SaveResult failure(const std::string& path, SaveStage stage, int error)
{
    SaveResult result;
    result.path = path;
    result.stage = stage;
    result.error = systemerror(error);
    return result;
}

} // namespace

SaveTemporary::~SaveTemporary()
{
    drop();
}

SaveResult SaveTemporary::open(const std::string& path, const char* mode)
{
    drop();
    path_ = path;
    target_ = savedfile(path);
    std::string templ = temporarytemplate(target_);
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(path, SaveStage::Create, errno);
    const std::string temporary = name.data();

    // The replaced file's permissions and owner, or a new file's permissions.
    int error = 0;
    struct stat info;
    if (stat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // The owner first: a change of owner clears set-id bits that the mode then restores.
        // Only a privileged process can give a file away; otherwise the saver owns it.
        if (info.st_uid != geteuid() || info.st_gid != getegid())
            (void)fchown(fd, info.st_uid, info.st_gid);
        if (fchmod(fd, info.st_mode & 07777) != 0)
            error = errno;
    } else if (fchmod(fd, newfilemode()) != 0) {
        error = errno;
    }
    std::FILE* file = error == 0 ? fdopen(fd, mode) : nullptr;
    if (file == nullptr) {
        error = systemerror(error != 0 ? error : errno);
        close(fd);
        unlink(temporary.c_str());
        return failure(path, SaveStage::Write, error);
    }
    file_ = file;
    temporary_ = temporary;
    SaveResult result;
    result.path = path;
    return result;
}

SaveResult SaveTemporary::finish(bool keepOpen)
{
    int error = 0;
    if (file_ != nullptr) {
        // The stream's error flag keeps no reason: a failed write is an input/output error.
        if (std::ferror(file_) != 0)
            error = EIO;
        if (std::fflush(file_) != 0 && error == 0)
            error = systemerror(errno);
        if (error == 0 && fsync(fileno(file_)) != 0)
            error = systemerror(errno);
        if (error == 0 && !keepOpen) {
            const int closed = std::fclose(file_);
            file_ = nullptr;
            if (closed != 0)
                error = systemerror(errno);
        }
    }
    if (error != 0) {
        drop(keepOpen);
        return failure(path_, SaveStage::Write, error);
    }
    file_ = nullptr; // a stream kept open is the caller's
    SaveResult result;
    result.path = path_;
    return result;
}

SaveResult SaveTemporary::replace()
{
    if (temporary_.empty())
        return failure(path_, SaveStage::Replace, ENOENT);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        drop(true);
        return failure(path_, SaveStage::Replace, error);
    }
    temporary_.clear();
    SaveResult result;
    result.path = path_;
    return result;
}

void SaveTemporary::drop(bool keepOpen)
{
    if (file_ != nullptr && !keepOpen)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

SaveResult safesave(const std::string& path, const SaveWriter& write)
{
    SaveTemporary temporary;
    const SaveResult opened = temporary.open(path, "w");
    if (!opened.ok())
        return opened;
    // A writer that throws leaves through the temporary's destructor, which removes it.
    errno = 0;
    const bool written = write ? write(temporary.file()) : true;
    if (!written || std::ferror(temporary.file()) != 0) {
        const int error = errno;
        temporary.drop();
        return failure(path, SaveStage::Write, error);
    }
    const SaveResult finished = temporary.finish();
    if (!finished.ok())
        return finished;
    return temporary.replace();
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
