// Output files of a calculation: names, opening and heading, the closing stamp, the rename of
// the finished text files over their targets, and the displacement-file header and read-back.
#include "model/calcfiles.h"
#include "model/mdsfile.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A text output being written into a temporary beside its target.
struct PendingFile {
    std::string target;
    std::string temporary;
    int error = 0; // first system error seen while writing
};

PendingFile listingPending, spectrumPending, modesPending;

// Opens a temporary beside the target for writing; null (errno set) on failure.
FILE* opentemporary(const std::string& target, PendingFile& pending)
{
    pending = PendingFile{};
    pending.target = target;
    std::string name = target + ".XXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd < 0)
        return nullptr;
    // mkstemp makes the file private; the finished listing gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE* file = fdopen(fd, "w");
    if (file == nullptr) {
        const int saved = errno;
        close(fd);
        std::remove(name.c_str());
        errno = saved;
        return nullptr;
    }
    pending.temporary = name;
    return file;
}

// Closes a temporary and renames it over its target; the system's error number or 0.
int finishtemporary(FILE*& file, PendingFile& pending)
{
    if (file == nullptr)
        return 0;
    int error = 0;
    if (std::ferror(file))
        error = EIO;
    if (std::fflush(file) != 0 && error == 0)
        error = errno;
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    file = nullptr;
    if (error == 0 && std::rename(pending.temporary.c_str(), pending.target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        std::remove(pending.temporary.c_str());
        errormessage("Output file could not be written\n%s: %s", pending.target.c_str(),
                     std::strerror(error));
        return error;
    }
    setfiletype(kTypeText, kCreatorOwn, pending.target.c_str());
    return 0;
}

void stamp(char* timeText, char* dateText)
{
    timeanddate(timeText, dateText);
}

} // namespace

std::string calcoutputpath(const char* extension)
{
    return setextension(AppState.dataFilePath, extension);
}

bool checkoutputpaths()
{
    static const char* const kExtensions[] = {".knd", ".mds", ".spc", ".mot"};
    for (const char* ext : kExtensions) {
        if (calcoutputpath(ext) == AppState.dataFilePath) {
            errormessage("The data file %s has the extension of a calculation output file (%s) "
                         "and would be overwritten - save the data set under a name ending in "
                         ".knr first",
                         AppState.dataFilePath.c_str(), ext);
            return false;
        }
    }
    return true;
}

bool opendisplacementfile()
{
    std::string path = "(temporary file)";
    FILE* file = nullptr;
    if (ModelData.motionFileOn) {
        path = calcoutputpath(".mds");
        file = std::fopen(path.c_str(), "w+b");
    } else {
        file = std::tmpfile();
    }
    if (file == nullptr) {
        errormessage("File for displacements (.mds) - open failed\n%s: %s", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    AppState.scratchFile = file;
    return true;
}

bool openlisting(const std::string& path)
{
    FILE* file = opentemporary(path, listingPending);
    if (file == nullptr) {
        errormessage("Output file open failed\n%s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    ModelData.listingFile = file;
    char timeText[kTimeDateTextSize], dateText[kTimeDateTextSize];
    stamp(timeText, dateText);
    std::fprintf(file, "%s %s  Date: %9s  Time: %9s", AppState.versionTitle.c_str(),
                 AppState.buildDate.c_str(), dateText, timeText);
    std::fprintf(file, "\nFile: %s\n", AppState.dataFilePath.c_str());
    std::fprintf(file, "\nTitle: %-s\n", ModelData.title);
    return true;
}

bool openspectrumfile()
{
    const std::string path = calcoutputpath(".spc");
    FILE* file = opentemporary(path, spectrumPending);
    if (file == nullptr) {
        errormessage("Spectrum plot output file open failed\n%s: %s", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    ModelData.specPlotFile = file;
    char timeText[kTimeDateTextSize], dateText[kTimeDateTextSize];
    stamp(timeText, dateText);
    std::fprintf(file, "%s %s  Date: %9s  Time: %9s  File: %s\n", AppState.versionTitle.c_str(),
                 AppState.buildDate.c_str(), dateText, timeText, AppState.dataFilePath.c_str());
    std::fprintf(file, "%-s\n", ModelData.title);
    return true;
}

bool openmodesfile()
{
    const std::string path = calcoutputpath(".mot");
    FILE* file = opentemporary(path, modesPending);
    if (file == nullptr) {
        errormessage("Modes output file open failed\n%s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    ModelData.modesFile = file;
    const ModelDataBlock& m = ModelData;
    char timeText[kTimeDateTextSize], dateText[kTimeDateTextSize];
    stamp(timeText, dateText);
    std::fprintf(file, "KELWIN1\n");
    std::fprintf(file, "%s %s  Date: %9s  Time: %9s\n", AppState.versionTitle.c_str(),
                 AppState.buildDate.c_str(), dateText, timeText);
    std::fprintf(file, "File: %s\n", AppState.dataFilePath.c_str());
    std::fprintf(file, "%-s\n", m.title);
    std::fprintf(file, " %s %f %f %f %f %f %f\n", m.centringLetter, m.cell[0], m.cell[1],
                 m.cell[2], m.cell[3] / m.degToRad, m.cell[4] / m.degToRad,
                 m.cell[5] / m.degToRad);
    return true;
}

bool closecalcfiles()
{
    ModelDataBlock& m = ModelData;
    if (m.listingFile != nullptr) {
        char timeText[kTimeDateTextSize], dateText[kTimeDateTextSize];
        stamp(timeText, dateText);
        std::fprintf(m.listingFile, "\n%s %s  Date: %9s  Time: %9s", AppState.versionTitle.c_str(),
                     AppState.buildDate.c_str(), dateText, timeText);
    }
    bool ok = finishtemporary(m.specPlotFile, spectrumPending) == 0;
    ok = finishtemporary(m.listingFile, listingPending) == 0 && ok;
    ok = finishtemporary(m.modesFile, modesPending) == 0 && ok;
    return ok;
}

int64_t moderecordbytes()
{
    return mdsrecordbytes(ModelData.primaryAtomCount);
}

bool writedisplacementheader(int32_t modeCount)
{
    const ModelDataBlock& m = ModelData;
    FILE* f = AppState.scratchFile;
    if (f == nullptr || std::fseek(f, static_cast<long>(m.mdsHeaderPos), SEEK_SET) != 0)
        return false;
    char title[kMdsTitleBytes] = {};
    std::memcpy(title, m.title, sizeof title);
    const int32_t counts[3] = {m.primaryAtomCount, m.secondaryAtomCount, modeCount};
    bool ok = std::fwrite(title, 1, sizeof title, f) == sizeof title &&
              std::fwrite(counts, sizeof(int32_t), 3, f) == 3;
    if (ok && m.secondaryAtomCount > 0)
        ok = m.iprim != nullptr &&
             std::fwrite(m.iprim, sizeof(int32_t), m.secondaryAtomCount, f) ==
                 static_cast<size_t>(m.secondaryAtomCount);
    if (ok && modeCount > 0)
        ok = m.modePositions != nullptr &&
             std::fwrite(m.modePositions, sizeof(int64_t), modeCount, f) ==
                 static_cast<size_t>(modeCount);
    return ok && std::fflush(f) == 0;
}

bool readfirstmode()
{
    ModelDataBlock& m = ModelData;
    FILE* f = AppState.scratchFile;
    const int32_t total = m.primaryAtomCount + m.secondaryAtomCount;
    freerecords(atomVectors);
    atomVectors = static_cast<AtomVector*>(std::calloc(total > 0 ? total : 1, sizeof(AtomVector)));
    unsigned char head[sizeof(MdsModeHead)];
    bool ok = atomVectors != nullptr && f != nullptr && m.modePositions != nullptr &&
              std::fseek(f, static_cast<long>(m.modePositions[0]), SEEK_SET) == 0 &&
              std::fread(head, 1, sizeof head, f) == sizeof head;
    for (int32_t i = 0; ok && i < m.primaryAtomCount; ++i) {
        double v[4];
        ok = std::fread(v, sizeof(double), 4, f) == 4;
        if (ok) {
            std::memcpy(atomVectors[i].d, v, 3 * sizeof(double));
            atomVectors[i].extra = v[3];
        }
    }
    if (!ok) {
        errormessage("The displacements of mode 1 could not be read back from the "
                     "displacement file");
        return false;
    }
    for (int32_t j = 0; j < m.secondaryAtomCount; ++j) {
        const int32_t p = m.iprim != nullptr ? m.iprim[j] : 0;
        if (p >= 1 && p <= m.primaryAtomCount)
            atomVectors[m.primaryAtomCount + j] = atomVectors[p - 1];
    }
    return true;
}
