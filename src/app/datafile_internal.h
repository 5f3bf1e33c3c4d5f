// Pieces shared by the data-file reader files: the state of one read, the line handlers of
// each family of tags, and the snapshot that keeps the previous data set during a read.
#pragma once

#include "base/modeldata.h"
#include "base/strutil.h"

#include <cstdio>
#include <memory>
#include <string>

namespace datafile_detail {

// A line is read with readtextline(line, kLineChars, ...). Lines of the writer's own are far
// shorter, but a number written with "%f" can take 316 characters and a line holds up to
// nine of them: the buffer takes every line the writer can produce.
constexpr int kLineChars = 4095;
constexpr int kLineSize = kLineChars + 1;
constexpr int kWordSize = kLineSize; // a word buffer that holds any word of a line
constexpr int kNrvsKind = 2;      // spectrum kind index of NRVS (0 infrared, 1 Raman)

// Largest point count a spectrum line may announce: far above any measured spectrum, low
// enough that a damaged count cannot exhaust memory.
constexpr int32_t kMaxSpectrumPoints = 1000000;

// State of one read of a data file.
struct DataFileReader {
    FILE* stream = nullptr;
    char line[kLineSize] = {};
    int lineNumber = 0;         // file line of `line`, from 1
    bool versionSeen = false;   // a VERS line was read
    bool lastLineSeen = false;  // the THRM line, the writer's last, was read
    bool groupNumberSeen = false; // FLG2 gave the point-group number
    bool cartSymSeen = false;   // a CFTT block was read (or reported unreadable)
    bool sstrSeen = false;      // SSTR gave a Schoenflies symbol, kept in sstrSchoenflies
    char sstrSchoenflies[sizeof(ModelDataBlock::pointGroupSchoenflies)] = {};
    std::string problem;        // why the line in hand was refused (for the message)
    int32_t oldNrvsLength[kIsoConfigs] = {600, 600, 600}; // allocation of old NRVS spectra
    int32_t pendingPoints[2] = {};                        // announced IR and Raman points
    int32_t nrvoCount[kIsoConfigs] = {};                  // NRVO lines per configuration
    bool nrvsAllocated[kIsoConfigs] = {};                 // NRVD allocated the abscissa

    // Refuses the line in hand with a reason; the read then fails.
    bool refuse(const std::string& why)
    {
        problem = why;
        return false;
    }
};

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

// A Cartesian group that could not be read: reported, symbols of P1, no matrices or species.
void cartsymfallback();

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

// Keeps the current data set aside while a file is read into the emptied block, and puts it
// back when the read fails or releases it when the read succeeds.
class DataSetSnapshot {
public:
    DataSetSnapshot();
    ~DataSetSnapshot();
    DataSetSnapshot(const DataSetSnapshot&) = delete;
    DataSetSnapshot& operator=(const DataSetSnapshot&) = delete;

    // Moves the record arrays the file carries out of the data set, leaving it as
    // cleardataset would (counts and arrays empty, every other field kept). False when no
    // room could be had for the atom types (then nothing was changed).
    bool take();
    // Frees what the read built and puts the kept data set back.
    void restore();
    // Frees the kept arrays and the calculation arrays: the read data set stays.
    void discard();

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

} // namespace datafile_detail
