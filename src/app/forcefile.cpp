// Force-file writing and reading, with the choice between replacing the force field and
// appending to it, and the renumbering that an appended force field needs.
#include "app/forcefile.h"

#include "app/forcefield.h"
#include "app/linerefusal.h"
#include "base/modeldata.h"
#include "base/snapshot.h"
#include "base/textio.h"
#include "model/fcontable.h"
#include "base/teardown.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kValenceKinds = 8;         // bonds, angles, tau, psi; automatic and manual
constexpr int32_t kInfoSpare = 20;       // spare descriptor rows after a read
constexpr int32_t kValueSpare = 10;      // spare value rows after a read

// Record counts of the kinds whose numbers interaction items refer to.
struct KindCounts {
    int32_t valence[kValenceKinds]; // in table order
    int32_t ubBonds;
    int32_t autoInteractions;
    int32_t manInteractions;
};

KindCounts countkinds()
{
    const ModelDataBlock& m = ModelData;
    return KindCounts{{m.autoBondCount, m.manBondCount, m.autoAngleCount, m.manAngleCount,
                       m.autoTauCount, m.manTauCount, m.autoPsiCount, m.manPsiCount},
                      m.ubBondCount,
                      m.autoInteractionCount,
                      m.manInteractionCount};
}

// After an append the file's records of each kind follow the existing ones, so the force-
// constant numbers that the appended interaction items carry (the file's own numbering)
// are moved into the merged numbering. Manual interaction pairs name located coordinates,
// which cannot be mapped; the user is told once about anything left unmapped.
void renumberappended(const KindCounts& before)
{
    const KindCounts after = countkinds();
    bool existed = before.ubBonds > 0;
    for (int32_t c : before.valence)
        existed = existed || c > 0;
    if (!existed)
        return; // nothing stood in front: the file's numbering is the merged numbering

    int32_t fileStart[kValenceKinds];
    int32_t mergedStart[kValenceKinds];
    int32_t fileCount[kValenceKinds];
    int32_t fileValence = 0;
    int32_t mergedValence = 0;
    for (int k = 0; k < kValenceKinds; ++k) {
        fileCount[k] = after.valence[k] - before.valence[k];
        fileStart[k] = fileValence;
        mergedStart[k] = mergedValence;
        fileValence += fileCount[k];
        mergedValence += after.valence[k];
    }
    const int32_t fileUb = after.ubBonds - before.ubBonds;
    bool unmapped = false;
    auto map = [&](int32_t& fcon) {
        if (fcon == 0)
            return; // no reference
        if (fcon >= 1 && fcon <= fileValence) {
            for (int k = 0; k < kValenceKinds; ++k) {
                if (fcon <= fileStart[k] + fileCount[k]) {
                    fcon = mergedStart[k] + before.valence[k] + (fcon - fileStart[k]);
                    return;
                }
            }
        }
        if (fcon > fileValence && fcon <= fileValence + fileUb) {
            fcon = mergedValence + before.ubBonds + (fcon - fileValence);
            return;
        }
        unmapped = true;
    };
    for (int32_t r = before.autoInteractions; r < after.autoInteractions; ++r) {
        AutoInteractionSpec& s = autoInteractions[r];
        for (int32_t k = 0; s.items != nullptr && k < s.count; ++k) {
            map(s.items[k].prim1);
            map(s.items[k].prim2);
        }
    }
    for (int32_t r = before.manInteractions; r < after.manInteractions; ++r)
        unmapped = unmapped || manInteractions[r].count > 0;
    if (unmapped)
        warningmessage("Some interaction constants read from the force file refer to coordinates "
                       "that could not be renumbered - please check them");
}

// Fresh, zeroed table blocks sized for the force field just read.
void resettables()
{
    ModelDataBlock& m = ModelData;
    countfcons();
    std::free(m.fconInfo);
    m.fconInfo = static_cast<FconInfo*>(
        std::calloc(static_cast<size_t>(m.fconTotal + kInfoSpare), sizeof(FconInfo)));
    m.fconInfoCapacity = m.fconInfo != nullptr ? m.fconTotal + kInfoSpare : 0;
    std::free(fcons);
    fcons = static_cast<FconEntry*>(
        std::calloc(static_cast<size_t>(m.fconCount + kValueSpare), sizeof(FconEntry)));
    m.fconCapacity = fcons != nullptr ? m.fconCount + kValueSpare : 0;
    buildfcontable(); // defined flags and labels for the Calculate command and the force list
}

} // namespace

bool writeforcefileto(const std::string& path)
{
    return savefile(
        path,
        [](FILE* f) {
            fileVersion = kForceFileVersion;
            std::fprintf(f, "VERS %f \n", fileVersion);
            writeforcesection(f);
            return true;
        },
        "File open failed", "Writing the force file failed");
}

namespace {

// Reads the lines of an open force file into the force field; false when a line was refused
// (reported) or the file could not be read.
bool readforcelines(LineReader& in)
{
    LineRefusal why;
    while (in.next()) {
        // No pointer into in.line() outlives this step: the force-field section reads the
        // record's item lines through `in`, which may move the line's text.
        int result = 0;
        if (std::strncmp(in.line().c_str(), "VERS", 4) == 0) {
            char word[8];
            double version = 0.0;
            result = scanwholeline(why, in.line().c_str(), 2, "VERS", "%s %lf", word, &version) < 0
                         ? 1
                         : 0;
            if (result == 0)
                fileVersion = version;
        } else {
            result = readforcesection(in, in.line().c_str(), why);
        }
        if (result > 0) {
            reportrefusal(in, why);
            return false;
        }
        if (result < 0)
            break;
    }
    if (in.failed()) {
        errormessage("File read error: %s", in.readError().c_str());
        return false;
    }
    return true;
}

} // namespace

bool readforcefilefrom(const std::string& path)
{
    LineReader in;
    if (!in.open(path)) {
        errormessage("%s", in.openError().c_str());
        return false;
    }
    const MsgAnswer answer = showmessage("Delete old forces?", "", MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel)
        return false;
    // A file that cannot be read whole leaves the force field (and the rest of the data set,
    // the version of the last file read included) as it was.
    DataSetSnapshot snapshot;
    if (!snapshot.Take())
        return false;
    const double versionBefore = fileVersion;
    const int warnedBefore = badgerWarned;
    beginforcesectionread();
    if (answer == MsgAnswer::Yes)
        freefcons(); // the records themselves go, so nothing of them reaches a later read
    const KindCounts before = countkinds();
    if (!readforcelines(in)) {
        snapshot.Restore();
        fileVersion = versionBefore;
        badgerWarned = warnedBefore;
        return false;
    }
    snapshot.Discard();
    if (answer == MsgAnswer::No)
        renumberappended(before);
    resettables();
    return true;
}

void writeforcefile()
{
    std::string path;
    if (!choosefile(ChooseMode::Save, "Write a Force File", "frc", "Force Files", path))
        return;
    writeforcefileto(path);
}

void readforcefile()
{
    std::string path;
    if (!choosefile(ChooseMode::Open, "Read a Force File", "frc", "Force Files", path))
        return;
    readforcefilefrom(path);
}
