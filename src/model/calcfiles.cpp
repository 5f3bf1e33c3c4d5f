// Output files of a calculation: names, opening and heading, the closing stamp, the rename of
// a complete run's files over their targets (or the removal of an incomplete run's), and the
// displacement-file header and read-back.
#include "model/calcfiles.h"
#include "model/mdsfile.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The output files of the running calculation, each written into a temporary beside its target
// (the displacement file only with the motion-file option; otherwise it is a private file).
SaveTemporary listingPending, spectrumPending, modesPending, displacementPending;

// Opens the temporary of a file; null after the message (heading, the file, the reason).
FILE* opentemporary(SaveTemporary& pending, const std::string& target, const char* mode,
                    const char* heading)
{
    const SaveResult opened = pending.open(target, mode);
    if (!opened.ok()) {
        errormessage("%s\n%s: %s", heading, target.c_str(), opened.reason().c_str());
        return nullptr;
    }
    return pending.file();
}

// Reports a file of the run that could not be written or put in place; false.
bool reportunwritten(const SaveResult& result)
{
    errormessage("Output file could not be written\n%s: %s", result.path.c_str(),
                 result.reason().c_str());
    return false;
}

// Finishes a text file of the run (the stream in field is closed and forgotten); false after
// the message when it could not be written whole.
bool finishtext(SaveTemporary& pending, FILE*& field)
{
    field = nullptr;
    if (!pending.pending())
        return true;
    const SaveResult finished = pending.finish();
    return finished.ok() || reportunwritten(finished);
}

// Renames a finished file over its target; false after the message.
bool replacetarget(SaveTemporary& pending)
{
    if (!pending.pending())
        return true;
    const SaveResult replaced = pending.replace();
    if (!replaced.ok())
        return reportunwritten(replaced);
    setfiletype(kTypeText, kCreatorOwn, replaced.path.c_str());
    return true;
}

// Drops a text file of the run: its target stays as it was.
void droptext(SaveTemporary& pending, FILE*& field)
{
    field = nullptr;
    pending.drop();
}

// Ends the displacement file of a run that did not complete: its temporary goes; the stream
// stays open for the readers when the run's results are shown, else it is closed.
void dropdisplacements(bool keepOpen)
{
    ModelDataBlock& m = ModelData;
    if (keepOpen) {
        displacementPending.drop(true);
        return;
    }
    // The stream is the temporary's until it is finished, then the run's (as a private one is).
    const bool heldByTemporary = displacementPending.file() != nullptr;
    displacementPending.drop();
    if (!heldByTemporary && m.modesLoaded && AppState.scratchFile != nullptr)
        std::fclose(AppState.scratchFile);
    if (heldByTemporary || m.modesLoaded)
        AppState.scratchFile = nullptr;
    m.modesLoaded = 0;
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
    FILE* file = nullptr;
    if (ModelData.motionFileOn) {
        file = opentemporary(displacementPending, calcoutputpath(".mds"), "w+b",
                             "File for displacements (.mds) - open failed");
    } else {
        file = std::tmpfile();
        if (file == nullptr)
            errormessage("File for displacements (.mds) - open failed\n(temporary file): %s",
                         std::strerror(errno));
    }
    if (file == nullptr)
        return false;
    AppState.scratchFile = file;
    return true;
}

bool openlisting(const std::string& path)
{
    FILE* file = opentemporary(listingPending, path, "w", "Output file open failed");
    if (file == nullptr)
        return false;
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
    FILE* file = opentemporary(spectrumPending, path, "w", "Spectrum plot output file open failed");
    if (file == nullptr)
        return false;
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
    FILE* file = opentemporary(modesPending, path, "w", "Modes output file open failed");
    if (file == nullptr)
        return false;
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

bool endcalcfiles(bool complete, bool resultsShown)
{
    ModelDataBlock& m = ModelData;
    if (m.listingFile != nullptr) {
        char timeText[kTimeDateTextSize], dateText[kTimeDateTextSize];
        stamp(timeText, dateText);
        std::fprintf(m.listingFile, "\n%s %s  Date: %9s  Time: %9s", AppState.versionTitle.c_str(),
                     AppState.buildDate.c_str(), dateText, timeText);
    }
    bool ok = true;
    if (complete) {
        // Every file whole on disk first; only then does any replace its target.
        ok = finishtext(spectrumPending, m.specPlotFile);
        ok = finishtext(listingPending, m.listingFile) && ok;
        ok = finishtext(modesPending, m.modesFile) && ok;
        if (displacementPending.pending()) {
            // Kept open, under whatever name, for the mode display and the other readers.
            const SaveResult finished = displacementPending.finish(true);
            ok = (finished.ok() || reportunwritten(finished)) && ok;
        }
        complete = ok;
    }
    if (complete) {
        ok = replacetarget(spectrumPending);
        ok = replacetarget(listingPending) && ok;
        ok = replacetarget(modesPending) && ok;
        if (displacementPending.pending()) {
            const SaveResult replaced = displacementPending.replace();
            ok = (replaced.ok() || reportunwritten(replaced)) && ok;
        }
        return ok;
    }
    droptext(spectrumPending, m.specPlotFile);
    droptext(modesPending, m.modesFile);
    dropdisplacements(resultsShown);
    if (listingPending.pending()) {
        ok = finishtext(listingPending, m.listingFile) && ok;
        ok = replacetarget(listingPending) && ok;
    }
    return ok;
}

void dropcalcfiles()
{
    ModelDataBlock& m = ModelData;
    if (listingPending.pending())
        droptext(listingPending, m.listingFile);
    if (spectrumPending.pending())
        droptext(spectrumPending, m.specPlotFile);
    if (modesPending.pending())
        droptext(modesPending, m.modesFile);
    if (displacementPending.pending())
        dropdisplacements(false);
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
