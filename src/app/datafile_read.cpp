// Reading the data file: the line loop over the line reader that hands each line to the
// handler of its tag (the force-field section takes the lines no handler knows), the steps
// after the last line, and the failure path that puts the previous data set back and names
// the file, the line and the field that failed.
#include "app/datafile.h"

#include "base/appstate.h"
#include "app/crystalsetting.h"
#include "app/datafile_internal.h"
#include "base/fontrecord.h"
#include "app/forcefield.h"
#include "base/textio.h"
#include "cryst/pointgroups.h"
#include "model/crystalsystem.h"
#include "model/fcontable.h"
#include "model/species.h"
#include "app/startupdefaults.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace datafile_detail {

int configdigit(const char* line, int lowest, int highest)
{
    if (std::strlen(line) < 4)
        return -1;
    const int digit = line[3] - '0';
    return digit >= lowest && digit <= highest ? digit : -1;
}

std::string linetext(const char* line, size_t offset, size_t maxLength)
{
    const size_t length = std::strlen(line);
    std::string text(line + std::min(offset, length));
    text = text.substr(0, std::min(text.find_first_of("\r\n"), maxLength));
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace datafile_detail

using namespace datafile_detail;

namespace {

constexpr int kTitleChars = 80;           // ModelData.title holds at most this many
constexpr int32_t kActiveTypeStart = 26;  // NRVS-active type until NRPR says otherwise (iron)
constexpr int32_t kInfoSpare = 20;        // spare descriptor rows after a read
constexpr int32_t kValueSpare = 10;       // spare value rows after a read

struct TagHandler {
    const char* tag; // compared over its four characters
    LineHandler handler;
};

const TagHandler kTagHandlers[] = {
    {"VERS", readvers}, {"FLG1", readflg1}, {"FLG2", readflg2}, {"FLG3", readflg3},
    {"FLG4", readflg4}, {"PFLG", readpflg}, {"CON1", readcon1}, {"CON2", readcon2},
    {"CON3", readcon3}, {"ORIE", readorie}, {"SYM1", readsym1}, {"SSTR", readsstr},
    {"INTN", readintn}, {"HALL", readhall}, {"OPER", readoper}, {"CELL", readcell},
    {"LATT", readlatt}, {"ROTA", readrota}, {"ATOM", readatom}, {"ATTY", readatty},
    {"ATFT", readatft}, {"SPFT", readspft}, {"SPFL", readspfl}, {"FOBS", readfobs},
    {"IOBS", readiobs}, {"FCAR", readfcar}, {"FFAC", readffac}, {"LSQC", readlsqc},
    {"NRPR", readnrpr}, {"NRP2", readnrp2}, {"NRP3", readnrp3}, {"SPCV", readspcv},
    {"IRNO", readirno}, {"IRNM", readirnm}, {"IROB", readirob}, {"RANO", readrano},
    {"RANM", readranm}, {"RAOB", readraob}, {"NRNO", readnrno}, {"NRNM", readnrnm},
    {"NRVS", readnrvs}, {"CFTT", readcftt}, {"FCPM", readfcpm}, {"FCUR", readfcur},
    {"NRVD", readnrvd}, {"NRVO", readnrvo}, {"THRM", readthrm},
};

// Tags of three characters whose fourth is a configuration digit, checked by the handler.
const TagHandler kDigitTagHandlers[] = {
    {"OBS", readobs}, {"ISO", readiso}, {"NRO", readnro}, {"NRM", readnrm}, {"NRS", readnrs},
};

LineHandler handlerfor(const char* line)
{
    // Lines of one tag come in runs (ATOM, OBS, IROB, NRVO): the tag of the last line is tried
    // first.
    static thread_local const TagHandler* last = nullptr;
    if (last != nullptr && std::strncmp(line, last->tag, std::strlen(last->tag)) == 0)
        return last->handler;
    for (const TagHandler& t : kTagHandlers)
        if (std::strncmp(line, t.tag, 4) == 0) {
            last = &t;
            return t.handler;
        }
    for (const TagHandler& t : kDigitTagHandlers)
        if (std::strncmp(line, t.tag, 3) == 0) {
            last = &t;
            return t.handler;
        }
    return nullptr;
}

// The values a read starts from; everything else of the block keeps its value.
void initialvalues()
{
    ModelDataBlock& m = ModelData;
    beginforcesectionread();
    m.cartForceFactor = 1.0;
    for (int32_t& a : m.lastPickedAtoms)
        a = -1;
    m.symOpCount = 0;
    m.inputAtomCount = 0;
    m.inversionFlag = 0;
    m.atomTypeCount = 0;
    m.obsFreqCount = 0;
    m.ubPrintDerived = 0;
    m.isoConfigCount = 1;
    m.currentIsoConfig = 0;
    for (SpeciesRecord& s : m.species) {
        s.modeCount = 0;
        s.firstObserved = 0;
        for (int32_t& n : s.obsCount)
            n = 0;
    }
    std::memset(m.isoCalc, 0, sizeof m.isoCalc);
    std::memset(m.isoPairCount, 0, sizeof m.isoPairCount);
    std::memset(m.isoAtomType, 0, sizeof m.isoAtomType);
    std::memset(m.isoMass, 0, sizeof m.isoMass);
    m.specKind = 0;
    m.pedCurvesOn = 0;
    for (int curve = 0; curve < kPedCurves; ++curve) {
        m.pedCurveFcons[curve][0] = curve + 1;
        m.pedCurveCount[curve] = 1;
    }
    m.pedCurvesStale = 1;
    nrvsParams.activeType = kActiveTypeStart;
    m.forceFlag3 = 0;
    AppState.cartesianForceFile.clear();
    // Values of the data set that old files do not carry start as at start-up, not as the
    // previous file left them.
    nrvsParams.averageScale = 1.0;
    nrvsParams.orieValues[0] = 0.0;
    nrvsParams.orieValues[1] = 0.0;
    startorientations();
    startmeansquareparams();
    m.nrvsNewFormat = 0;
}

// Reads the title line: the whole line, at most 80 characters kept, blanks stripped.
bool readtitle(DataFileReader& r)
{
    if (!r.nextline())
        return false;
    copyfield(ModelData.title, sizeof ModelData.title, linetext(r.line, 0, kTitleChars));
    return true;
}

// The lines of the file after the title; false when a line was refused (r.problem says why,
// or is empty when the refusing reader has shown its own message).
bool readlines(DataFileReader& r)
{
    while (r.nextline()) {
        if (r.in.lineHoldsNul())
            return false; // the caller names the file as not a data file
        if (r.afterBlock) {
            // The block's writer ends it with a blank before the next tag.
            r.line += std::strspn(r.line, " \t");
            r.afterBlock = false;
        }
        if (LineHandler handler = handlerfor(r.line)) {
            if (!handler(r))
                return false;
        } else {
            // A line that is not a tag line goes to the force-field section, which refuses
            // through the same reader state.
            const int result = readforcesection(r.in, r.line, r);
            if (result < 0)
                return r.refuse("the file could not be read");
            if (result > 0)
                return false;
        }
    }
    if (r.in.failed())
        return r.refuse(r.in.readError());
    return true;
}

// Refuses the file for a count line whose points did not follow in that number.
bool countmismatch(const DataFileReader& r, int line, const char* countTag, int32_t announced,
                   const char* pointTag, int32_t found)
{
    errormessage("File read error: %s",
                 r.in.errorat(line, std::string(countTag) + " announces " +
                                        std::to_string(announced) + " points, but " +
                                        std::to_string(found) + " " + pointTag +
                                        " lines follow")
                     .c_str());
    return false;
}

// An announced count that the lines after it do not match refuses the file, naming the line
// that announced it.
bool announcedcountsmatch(const DataFileReader& r)
{
    for (int c = 0; c < kIsoConfigs; ++c)
        if (r.nrvdLine[c] != 0 && r.nrvoCount[c] != r.nrvoAnnounced[c])
            return countmismatch(r, r.nrvdLine[c], "NRVD", r.nrvoAnnounced[c], "NRVO",
                                 r.nrvoCount[c]);
    const char* const countTags[2] = {"IRNO", "RANO"};
    const char* const pointTags[2] = {"IROB", "RAOB"};
    for (int k = 0; k < 2; ++k)
        if (r.countLine[k] != 0 && r.pointLines[k] != r.announcedPoints[k])
            return countmismatch(r, r.countLine[k], countTags[k], r.announcedPoints[k],
                                 pointTags[k], r.pointLines[k]);
    return true;
}

// A text file that is not a data file, most often a structure file opened instead of
// imported: says so, why, and where such files go in.
void notadatafile(const DataFileReader& r, const std::string& why)
{
    errormessage("%s is not a KELNARO data file: %s.\nStructure files (CIF, PDB, SHELX and "
                 "the other formats) are read with File > Import File.",
                 r.in.fileName().c_str(), why.c_str());
}

// The steps after the last line; false when the data set cannot be completed.
bool finishread(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    finishpointgroupnames(r);
    finishnrvocounts(r);
    for (int c = 1; c < kIsoConfigs; ++c)
        std::memcpy(nrvsOrientations[c], nrvsOrientations[0], sizeof nrvsOrientations[0]);
    m.isoConfigCount = m.isoCalc[0] == 0 ? 1 : (m.isoCalc[1] ? 3 : 2);
    if (m.symOption == 2 && m.pointGroupNumber >= 1 && m.pointGroupNumber <= kPointGroupCount)
        m.pointGroupListIndex = pointgrouplistindex(m.pointGroupNumber);
    if (!r.versionSeen) {
        notadatafile(r, "it has no VERS line");
        return false;
    }
    // Files of the current layout end with THRM; one without it was cut short.
    if (fileVersion >= kForceFileVersion && !r.lastLineSeen) {
        errormessage("Incomplete .KNR file %s - it ends at line %d, before its last line (THRM)",
                     r.in.fileName().c_str(), r.lineNumber());
        return false;
    }
    if (!announcedcountsmatch(r))
        return false;
    // A Cartesian group whose block is missing would use the previous data set's matrices.
    if (m.symOption == 3 && !r.cartSymSeen)
        cartsymfallback();
    if (m.nrvsNewFormat == 0)
        rescaleoldnrvs();
    m.currentIsoConfig = 0;
    m.isoConfigDefined = 1 + (m.isoPairCount[0] > 0 ? 1 : 0) + (m.isoPairCount[1] > 0 ? 1 : 0);
    countfcons();
    FixFontRecord(m.specFont, false);
    FixFontRecord(m.atomFont, false);
    std::free(m.fconInfo);
    m.fconInfo = static_cast<FconInfo*>(
        std::calloc(static_cast<size_t>(m.fconTotal) + kInfoSpare, sizeof(FconInfo)));
    m.fconInfoCapacity = m.fconInfo != nullptr ? m.fconTotal + kInfoSpare : 0;
    std::free(fcons);
    fcons = static_cast<FconEntry*>(
        std::calloc(static_cast<size_t>(m.fconCount) + kValueSpare, sizeof(FconEntry)));
    m.fconCapacity = fcons != nullptr ? m.fconCount + kValueSpare : 0;
    setcrystalsystem();
    proposerotations();
    setupspecies();
    if (m.symOption != 3)
        m.symMatricesSet = 0;
    return buildfcontable();
}

} // namespace

int readdatafile(const char* path)
{
    DataFileReader r;
    if (!r.in.open(path != nullptr ? path : "")) {
        errormessage("%s", r.in.openError().c_str());
        return 0;
    }
    DataSetSnapshot snapshot;
    if (!beginread(snapshot))
        return 0;
    initialvalues();
    bool ok = readtitle(r);
    if (!ok) {
        if (r.in.failed())
            errormessage("File read error: %s", r.in.readError().c_str());
        else
            errormessage("File read error: %s: empty file", r.in.fileName().c_str());
    } else if (r.in.lineHoldsNul() || !readlines(r)) {
        ok = false;
        if (r.in.lineHoldsNul())
            errormessage("%s is not a KELNARO data file", r.in.fileName().c_str());
        else if (!r.versionSeen && !r.problem.empty() && std::strncmp(r.line, "VERS", 4) != 0)
            notadatafile(r, "line " + std::to_string(r.lineNumber()) +
                                " is not a data-file line (" + r.problem +
                                "), and no VERS line came before it");
        else
            reportrefusal(r.in, r);
    } else {
        ok = finishread(r);
    }
    r.in.close();
    if (!ok) {
        snapshot.Restore();
        return 0;
    }
    endread(snapshot);
    return 1;
}
