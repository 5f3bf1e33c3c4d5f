// Reading the data file: the line loop that hands each line to the handler of its tag (the
// force-field section takes the lines no handler knows), the steps after the last line, and
// the failure path that puts the previous data set back and names the line that failed.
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
#include "platform/msgservice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

void copyfield(char* field, size_t size, const std::string& text)
{
    std::snprintf(field, size, "%s", text.c_str());
}

} // namespace datafile_detail

using namespace datafile_detail;

namespace {

constexpr int kTitleChars = 80;           // ModelData.title holds at most this many
constexpr int32_t kActiveTypeStart = 26;  // NRVS-active type until NRPR says otherwise (iron)
constexpr int32_t kInfoSpare = 20;        // spare descriptor rows after a read
constexpr int32_t kValueSpare = 10;       // spare value rows after a read
constexpr int kFailedTextChars = 20;      // characters of the failed line in its message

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
    for (const TagHandler& t : kTagHandlers)
        if (std::strncmp(line, t.tag, 4) == 0)
            return t.handler;
    for (const TagHandler& t : kDigitTagHandlers)
        if (std::strncmp(line, t.tag, 3) == 0)
            return t.handler;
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
    AppState.cartesianForceFile[0] = '\0';
    nrvsParams.averageScale = 1.0;
    m.nrvsNewFormat = 0;
}

// Reads the title line: the whole line, at most 80 characters kept, blanks stripped.
bool readtitle(DataFileReader& r)
{
    if (readtextline(r.line, kLineChars, r.stream) == nullptr || std::ferror(r.stream))
        return false;
    r.lineNumber = 1;
    if (std::strchr(r.line, '\n') == nullptr) {
        // A title longer than the line buffer: the rest of it is title too, not a tag line.
        char rest[kLineSize];
        while (readtextline(rest, kLineChars, r.stream) != nullptr &&
               std::strchr(rest, '\n') == nullptr) {
        }
    }
    copyfield(ModelData.title, sizeof ModelData.title, linetext(r.line, 0, kTitleChars));
    return true;
}

// True when the line holds a NUL character: not text, whatever else it holds.
bool holdsnul(const char* line)
{
    const void* end = std::memchr(line, '\n', kLineSize);
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - line)
                                         : static_cast<size_t>(kLineChars - 1);
    return std::strlen(line) < length;
}

// The lines of the file after the title; false when a line was refused (r.problem says why,
// or is empty when the refusing reader has shown its own message).
bool readlines(DataFileReader& r)
{
    for (;;) {
        if (readtextline(r.line, kLineChars, r.stream) == nullptr) {
            if (std::ferror(r.stream))
                return r.refuse("the file could not be read");
            return true;
        }
        ++r.lineNumber;
        if (holdsnul(r.line))
            return r.refuse("the line holds a NUL character");
        if (LineHandler handler = handlerfor(r.line)) {
            if (!handler(r))
                return false;
        } else {
            const int result = readforcesection(r.stream, r.line, &r.lineNumber);
            if (result < 0)
                return r.refuse("the file could not be read");
            if (result > 0) {
                r.problem.clear(); // the force-field reader has said what was wrong
                return false;
            }
        }
        if (std::feof(r.stream))
            return true;
    }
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
        errormessage("Not a valid .KNR file");
        return false;
    }
    // Files of the current layout end with THRM; one without it was cut short.
    if (fileVersion >= kForceFileVersion && !r.lastLineSeen) {
        errormessage("Incomplete .KNR file - it ends at line %d, before its last line (THRM)",
                     r.lineNumber);
        return false;
    }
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

// "File read error: " and the start of the line in hand, with its number and the reason.
void reportline(const DataFileReader& r)
{
    std::string text(r.line, std::min<size_t>(std::strlen(r.line), kFailedTextChars));
    text = text.substr(0, text.find_first_of("\r\n"));
    if (r.problem.empty())
        errormessage("File read error: %s (line %d)", text.c_str(), r.lineNumber);
    else
        errormessage("File read error: %s (line %d: %s)", text.c_str(), r.lineNumber,
                     r.problem.c_str());
}

} // namespace

int readdatafile(const char* path)
{
    FILE* stream = path != nullptr ? std::fopen(path, "r") : nullptr;
    if (stream == nullptr) {
        errormessage("File open failed");
        return 0;
    }
    DataSetSnapshot snapshot;
    if (!snapshot.take()) {
        std::fclose(stream);
        errormessage("New allocation for atom types failed");
        return 0;
    }
    initialvalues();
    DataFileReader r;
    r.stream = stream;
    bool ok = readtitle(r);
    if (!ok) {
        r.problem = "the file ends before its title";
        reportline(r);
    } else if (!readlines(r)) {
        ok = false;
        if (!r.problem.empty())
            reportline(r);
    } else {
        ok = finishread(r);
    }
    std::fclose(stream);
    if (!ok) {
        snapshot.restore();
        return 0;
    }
    snapshot.discard();
    return 1;
}
