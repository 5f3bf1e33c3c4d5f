// Pieces shared by the data-file reader files: the state of one read, the line handlers of
// each family of tags, and the start and end of a read around the data-set snapshot.
#pragma once

#include "base/modeldata.h"
#include "base/snapshot.h"
#include "app/linerefusal.h"
#include "base/textio.h"
#include "platform/linereader.h"
#include "base/strutil.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace datafile_detail {

// A word buffer for the fields of a line; a longer word is cut to it by the field scanner.
constexpr int kWordSize = 4096;
constexpr int kNrvsKind = 2; // spectrum kind index of NRVS (0 infrared, 1 Raman)

// Largest point count a spectrum line may announce: far above any measured spectrum, low
// enough that a damaged count cannot exhaust memory.
constexpr int32_t kMaxSpectrumPoints = 1000000;

// State of one read of a data file; refuse and refusefield (LineRefusal) say why the line in
// hand was refused.
struct DataFileReader : LineRefusal {
    LineReader in;
    // The line in hand, without its line end: a copy of in.line() that only nextline changes.
    // Handlers that read further lines through `in` (a force-field record's item lines, a
    // Cartesian block) change in.line() and may move its text, while `line` still names the
    // record line for the message that refuses it.
    std::string text;
    const char* line = "";      // within text (past leading blanks after a block)
    bool versionSeen = false;   // a VERS line was read
    bool lastLineSeen = false;  // the THRM line, the writer's last, was read
    bool groupNumberSeen = false; // FLG2 gave the point-group number
    bool cartSymSeen = false;   // a CFTT block was read (or reported unreadable)
    bool sstrSeen = false;      // SSTR gave a Schoenflies symbol, kept in sstrSchoenflies
    bool afterBlock = false;    // a CFTT block ended: the next line's leading blanks go
    char sstrSchoenflies[sizeof(ModelDataBlock::pointGroupSchoenflies)] = {};
    int32_t oldNrvsLength[kIsoConfigs] = {600, 600, 600}; // allocation of old NRVS spectra
    int32_t pendingPoints[2] = {};                        // announced IR and Raman points
    int32_t announcedPoints[2] = {};                      // IRNO, RANO: points announced
    int countLine[2] = {};                                // line of that announcement
    int32_t pointLines[2] = {};                           // IROB, RAOB lines read
    int32_t nrvoCount[kIsoConfigs] = {};                  // NRVO lines per configuration
    int32_t nrvoAnnounced[kIsoConfigs] = {};              // NRVO lines NRVD announced
    int nrvdLine[kIsoConfigs] = {};                       // line of that announcement
    bool nrvsAllocated[kIsoConfigs] = {};                 // NRVD allocated the abscissa

    // Takes the next line of the file into `line`; false at the end or on a read error.
    bool nextline()
    {
        const bool got = in.next();
        text = in.line();
        line = text.c_str();
        return got;
    }
    int lineNumber() const { return in.lineNumber(); }
};

// Scans the line with a format whose first conversion takes the tag, every number field
// whole. Fields the line does not hold keep their values; a field that is there but is not a
// number of its kind, or fewer than `minimum` fields (the tag counted), refuse the line.
// Returns the count read, -1 when refused.
template <typename... A>
int scanline(DataFileReader& r, int minimum, const char* format, A&&... args)
{
    char tag[kWordSize];
    return scanwholeline(r, r.line, minimum, std::string(), format, tag, std::forward<A>(args)...);
}

// A line handler takes the line in hand; false refuses it (the read fails).
using LineHandler = bool (*)(DataFileReader& r);

// Header, symmetry, structure and parameter lines (datafile_tags.cpp).
bool readvers(DataFileReader& r);
bool readflg1(DataFileReader& r);
bool readflg2(DataFileReader& r);
bool readflg3(DataFileReader& r);
bool readflg4(DataFileReader& r);
bool readpflg(DataFileReader& r);
bool readcon1(DataFileReader& r);
bool readcon2(DataFileReader& r);
bool readcon3(DataFileReader& r);
bool readorie(DataFileReader& r);
bool readsym1(DataFileReader& r);
bool readsstr(DataFileReader& r);
bool readintn(DataFileReader& r);
bool readhall(DataFileReader& r);
bool readoper(DataFileReader& r);
bool readcell(DataFileReader& r);
bool readlatt(DataFileReader& r);
bool readrota(DataFileReader& r);
bool readatom(DataFileReader& r);
bool readatty(DataFileReader& r);
bool readatft(DataFileReader& r);
bool readspft(DataFileReader& r);
bool readspfl(DataFileReader& r);
bool readfcar(DataFileReader& r);
bool readffac(DataFileReader& r);
bool readlsqc(DataFileReader& r);
bool readnrpr(DataFileReader& r);
bool readnrp2(DataFileReader& r);
bool readnrp3(DataFileReader& r);
bool readspcv(DataFileReader& r);
bool readfcpm(DataFileReader& r);
bool readfcur(DataFileReader& r);
bool readiso(DataFileReader& r);
bool readthrm(DataFileReader& r);
bool readcftt(DataFileReader& r);

// Observed frequencies and spectra (datafile_spectra.cpp).
bool readfobs(DataFileReader& r);
bool readobs(DataFileReader& r);
bool readiobs(DataFileReader& r);
bool readirno(DataFileReader& r);
bool readrano(DataFileReader& r);
bool readirnm(DataFileReader& r);
bool readranm(DataFileReader& r);
bool readirob(DataFileReader& r);
bool readraob(DataFileReader& r);
bool readnrno(DataFileReader& r);
bool readnrnm(DataFileReader& r);
bool readnrvs(DataFileReader& r);
bool readnro(DataFileReader& r);
bool readnrm(DataFileReader& r);
bool readnrs(DataFileReader& r);
bool readnrvd(DataFileReader& r);
bool readnrvo(DataFileReader& r);

// A Cartesian group that could not be read: reported (where: the file, line and reason when
// known), symbols of P1, no matrices or species.
void cartsymfallback(const std::string& where = std::string());

// After the last line: the point-group symbols by the file's own symmetry option.
void finishpointgroupnames(const DataFileReader& r);

// After the last line: the NRVO counts and the rescaling of old NRVS average spectra.
void finishnrvocounts(const DataFileReader& r);
void rescaleoldnrvs();

// The configuration digit of OBSc, NROc, NRMc, NRSc (0..2) and ISOn (1..2); -1 when the
// fourth character is not one.
int configdigit(const char* line, int lowest, int highest);

// The text of a line from offset on (never past its end), without its line end, at most
// maxLength characters, blanks removed at both ends.
std::string linetext(const char* line, size_t offset, size_t maxLength);

// Text into a fixed field, cut to the field (base/strutil.h).
using ::copyfield;

// Values that drawing the plots keeps in the data set for its own use: the label half-heights
// of the atom and spectra fonts and the NRVS orientation index of the spectra choices, which
// follows the NRVS choice. A calculation draws its plots, so without care a save after it
// would write the drawing's values over the file's. The reader and the writer remember what
// the file holds; the writer puts those back, and the orientation index also only while the
// NRVS choice it follows is the one the file holds.
struct DrawnFields {
    bool known = false; // a file has been read or written since the program started
    int32_t atomLabelHalfHeight = 0;
    int32_t specLabelHalfHeight = 0;
    int32_t nrvsOrientation = 0; // specChoices[7]
    int32_t nrvsSelection = 0;   // specChoices[8], the choice it follows
};
DrawnFields& drawnfields();
// Remembers the current data set's values as the file's (after a read or a write).
void rememberdrawnfields();

// Before a read: takes the snapshot of the data set (the reader's own state included) and
// empties the block for the file, as cleardataset would but keeping the calculation results
// until the read has succeeded. False when no snapshot could be had (reported).
bool beginread(DataSetSnapshot& snapshot);
// After a successful read: drops the snapshot and the old data set's calculation results.
void endread(DataSetSnapshot& snapshot);

} // namespace datafile_detail
