// Reading the observed data of the data file: observed frequencies (FOBS of old files, OBSc,
// IOBS), the infrared and Raman spectra of the main configuration, the NRVS spectra of the
// current layout (NRVD, NRVO) and of old files (NRNO, NRNM, NRVS, NROc, NRMc, NRSc), and the
// energy and area conversion of old NRVS spectra. No count from the file is taken beyond
// the arrays it describes; an IRNO, RANO or NRVD count must match the point lines after it.
#include "app/datafile_internal.h"

#include "base/services.h"
#include "base/textio.h"
#include "model/nrvsobs.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace datafile_detail {

namespace {

constexpr int kInfrared = 0;
constexpr int kRaman = 1;
constexpr int32_t kFobsSlack = 6;   // room added to an old single-list FOBS list
constexpr int32_t kObsSlack = 50;   // room added to an OBSc or IOBS list
constexpr int32_t kNrnoSlack = 100; // NRNO: points announced + this
constexpr int32_t kNroSlack = 400;  // NROc: points announced + this
constexpr int32_t kNrvdSlack = 20;  // NRVD: points announced + this
// Wavenumbers per energy unit that old files converted their NRVS energies with; the
// reader corrects them to ModelData.cmPerEv.
constexpr double kOldCmPerEv = 8040.0;
// Old average NRVS spectra are normalised to this area unless theirs lies within the band.
constexpr double kOldNrvsArea = 3.0;
constexpr double kOldNrvsAreaLow = 2.7;
constexpr double kOldNrvsAreaHigh = 3.3;

bool validcount(int32_t n)
{
    return n >= 0 && n <= kMaxSpectrumPoints;
}

// Grows one point array so that index i fits; keeps its points. False after the message.
bool growpoints(double*& points, int32_t& capacity, int32_t i)
{
    if (capacity > i)
        return true;
    const int32_t request = std::max(i + 1, capacity + capacity / 2);
    void* grown = growarray(points, sizeof(double), &capacity, request);
    if (grown == nullptr) {
        errormessage("New allocation for observed spectrum failed");
        return false;
    }
    points = static_cast<double*>(grown);
    return true;
}

// Room for point i of component j of spectrum (c, k) and of its abscissa.
bool roomforpoint(int c, int k, int j, int32_t i)
{
    ModelDataBlock& m = ModelData;
    return growpoints(m.obsSpecX[c][k], m.obsSpecXCapacity[c][k], i) &&
           growpoints(m.obsSpecY[c][k][j], m.obsSpecYCapacity[c][k][j], i);
}

// Appends an observed frequency to the list of species s (0-based), configuration c; the
// list grows to the new count + slack when the new count reaches its capacity. False after
// the allocation message (the value is dropped).
bool appendobserved(int s, int c, double value, int32_t flag, int32_t slack)
{
    SpeciesRecord& sp = ModelData.species[s];
    const int32_t newCount = sp.obsCount[c] + 1;
    if (newCount >= sp.obsCapacity[c] &&
        !growrecords(sp.fobs[c], sp.obsCapacity[c], newCount + slack)) {
        errormessage("New allocation for fobs(pmode) failed");
        return false;
    }
    ObservedFreq& f = sp.fobs[c][sp.obsCount[c]];
    f = ObservedFreq{};
    f.observed = value;
    f.lsq = flag;
    sp.obsCount[c] = newCount;
    return true;
}

// OBSc and IOBS: species (1..16, else skipped), wavenumber, flag (1 when absent).
bool readobsline(DataFileReader& r, int c)
{
    int32_t species = 0, flag = 1;
    double value = 0.0;
    if (scanline(r, 3, "%s %d %lf %d", &species, &value, &flag) < 0)
        return false;
    if (species < 1 || species > kSpeciesSlots)
        return true;
    if (appendobserved(species - 1, c, value, flag, kObsSlack))
        ++ModelData.obsFreqCount;
    return true;
}

bool readcount(DataFileReader& r, int32_t& count)
{
    if (scanline(r, 2, "%s %d", &count) < 0)
        return false;
    if (!validcount(count))
        return r.refuse("point count out of range");
    return true;
}

// IROB and RAOB: one point of the infrared or Raman spectrum of the main configuration.
bool readirpoint(DataFileReader& r, int k)
{
    ModelDataBlock& m = ModelData;
    double x = 0.0, y = 0.0;
    if (scanline(r, 3, "%s %lf %lf", &x, &y) < 0)
        return false;
    ++r.pointLines[k];
    int32_t& pending = r.pendingPoints[k];
    if (m.obsSpecYCapacity[0][k][0] < pending) {
        const int32_t n = pending;
        pending = 0;
        if (!allocobsspectrum(0, k, 0, n, 1))
            return true; // the point is dropped, reading goes on
    }
    const int32_t i = m.obsSpecYCount[0][k][0];
    if (!roomforpoint(0, k, 0, i))
        return true;
    m.obsSpecX[0][k][i] = x;
    m.obsSpecY[0][k][0][i] = y;
    m.obsSpecArea[0][k][0] = i == 0 ? y : std::max(m.obsSpecArea[0][k][0], y);
    m.obsSpecYCount[0][k][0] = i + 1;
    m.obsSpecXCount[0][k] = i + 1;
    return true;
}

// NRVS and NRSc: one point of the old average NRVS spectrum of configuration c.
bool readoldnrvspoint(DataFileReader& r, int c)
{
    ModelDataBlock& m = ModelData;
    double x = 0.0, y = 0.0;
    if (scanline(r, 3, "%s %lf %lf", &x, &y) < 0)
        return false;
    if (m.obsSpecYCapacity[c][kNrvsKind][0] < r.oldNrvsLength[c] &&
        !allocobsspectrum(c, kNrvsKind, 0, r.oldNrvsLength[c], 1))
        return true;
    const int32_t i = m.obsSpecYCount[c][kNrvsKind][0];
    if (!roomforpoint(c, kNrvsKind, 0, i))
        return true;
    if (m.nrvsNewFormat == 0)
        x *= m.cmPerEv / kOldCmPerEv;
    m.obsSpecX[c][kNrvsKind][i] = x;
    m.obsSpecY[c][kNrvsKind][0][i] = y;
    m.obsSpecYCount[c][kNrvsKind][0] = i + 1;
    m.obsSpecXCount[c][kNrvsKind] = i + 1;
    return true;
}

// Source name: the text from the sixth character, trailing blanks and line end removed.
void readsourcename(const DataFileReader& r, int c, int k)
{
    std::string text(r.line + std::min<size_t>(5, std::strlen(r.line)));
    text.erase(std::find_if(text.rbegin(), text.rend(),
                            [](char ch) {
                                return ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t';
                            })
                   .base(),
               text.end());
    ModelData.obsSpecSource[c][k][0] = text;
}

} // namespace

// FOBS: an observed frequency of the old single list; its species is the first whose
// successor's first observed position is not below the running count, else the last.
bool readfobs(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    double value = 0.0;
    if (scanline(r, 2, "%s %lf", &value) < 0)
        return false;
    if (m.speciesCount < 1)
        return r.refuse("observed frequency before any species");
    ++m.obsFreqCount;
    int s = m.speciesCount - 1;
    for (int i = 0; i + 1 < m.speciesCount; ++i)
        if (m.obsFreqCount <= m.species[i + 1].firstObserved) {
            s = i;
            break;
        }
    appendobserved(s, 0, value, 1, kFobsSlack);
    return true;
}

bool readobs(DataFileReader& r)
{
    const int c = configdigit(r.line, 0, kIsoConfigs - 1);
    if (c < 0)
        return r.refuse("configuration other than 0, 1 or 2");
    return readobsline(r, c);
}

bool readiobs(DataFileReader& r)
{
    return readobsline(r, 0);
}

// IRNO and RANO: the point count of the spectrum whose IROB or RAOB lines follow; the read
// checks at its end that as many followed.
bool readspectrumcount(DataFileReader& r, int k)
{
    if (!readcount(r, r.pendingPoints[k]))
        return false;
    r.announcedPoints[k] = r.pendingPoints[k];
    r.countLine[k] = r.lineNumber();
    r.pointLines[k] = 0;
    return true;
}

bool readirno(DataFileReader& r)
{
    return readspectrumcount(r, kInfrared);
}

bool readrano(DataFileReader& r)
{
    return readspectrumcount(r, kRaman);
}

bool readirnm(DataFileReader& r)
{
    readsourcename(r, 0, kInfrared);
    return true;
}

bool readranm(DataFileReader& r)
{
    readsourcename(r, 0, kRaman);
    return true;
}

bool readirob(DataFileReader& r)
{
    return readirpoint(r, kInfrared);
}

bool readraob(DataFileReader& r)
{
    return readirpoint(r, kRaman);
}

bool readnrno(DataFileReader& r)
{
    int32_t count = 0;
    if (!readcount(r, count))
        return false;
    r.oldNrvsLength[0] = count + kNrnoSlack;
    return true;
}

bool readnrnm(DataFileReader& r)
{
    readsourcename(r, 0, kNrvsKind);
    return true;
}

bool readnrvs(DataFileReader& r)
{
    return readoldnrvspoint(r, 0);
}

bool readnro(DataFileReader& r)
{
    const int c = configdigit(r.line, 0, kIsoConfigs - 1);
    if (c < 0)
        return r.refuse("configuration other than 0, 1 or 2");
    int32_t count = 0;
    if (!readcount(r, count))
        return false;
    r.oldNrvsLength[c] = count + kNroSlack;
    return true;
}

bool readnrm(DataFileReader& r)
{
    const int c = configdigit(r.line, 0, kIsoConfigs - 1);
    if (c < 0)
        return r.refuse("configuration other than 0, 1 or 2");
    readsourcename(r, c, kNrvsKind);
    return true;
}

bool readnrs(DataFileReader& r)
{
    const int c = configdigit(r.line, 0, kIsoConfigs - 1);
    if (c < 0)
        return r.refuse("configuration other than 0, 1 or 2");
    return readoldnrvspoint(r, c);
}

// NRVD configuration orientation scale theta phi flag points abscissa-points name.
bool readnrvd(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    char name[kWordSize] = {};
    int32_t config = 0, orientation = 0, flag = 0, points = 0, abscissa = -1;
    double scale = 0.0, theta = 0.0, phi = 0.0;
    const int got = scanline(r, 8, "%s %d %d %f %f %f %d %d %d %s", &config, &orientation,
                             &scale, &theta, &phi, &flag, &points, &abscissa, name);
    if (got < 0)
        return false;
    if (config < 1 || config > kIsoConfigs || orientation < 1 || orientation > kSpecComponents)
        return r.refuse("configuration or orientation out of range");
    if (got < 9)
        abscissa = points;
    if (!validcount(points) || !validcount(abscissa))
        return r.refuse("point count out of range");
    if (points > abscissa)
        return r.refuse("more points than wavenumbers");
    const int c = config - 1, j = orientation - 1;
    // The NRVO lines that follow must give the wavenumbers announced.
    if (r.nrvdLine[c] == 0 || abscissa > r.nrvoAnnounced[c]) {
        r.nrvoAnnounced[c] = abscissa;
        r.nrvdLine[c] = r.lineNumber();
    }
    NrvsOrientation& o = nrvsOrientations[c][j];
    o.scale = scale;
    o.theta = theta;
    o.phi = phi;
    o.lsq = flag;
    if (got >= 10)
        m.obsSpecSource[c][kNrvsKind][j] = name;
    if (points > 0) {
        const bool first = !r.nrvsAllocated[c];
        if (!allocobsspectrum(c, kNrvsKind, j, (first ? abscissa : points) + kNrvdSlack, first))
            return true;
        r.nrvsAllocated[c] = true;
        // A later line may announce more abscissa points than the first allocated.
        if (abscissa > 0 && !growpoints(m.obsSpecX[c][kNrvsKind], m.obsSpecXCapacity[c][kNrvsKind],
                                        abscissa - 1))
            return true;
    }
    m.obsSpecXCount[c][kNrvsKind] = std::min(abscissa, m.obsSpecXCapacity[c][kNrvsKind]);
    m.obsSpecYCount[c][kNrvsKind][j] = std::min(points, m.obsSpecYCapacity[c][kNrvsKind][j]);
    return true;
}

// NRVO configuration wavenumber average x y z: point n of the configuration, stored into the
// arrays that exist and have room for it.
bool readnrvo(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    int32_t config = 0;
    double v[5] = {};
    if (scanline(r, 7, "%s %d %f %f %f %f %f", &config, &v[0], &v[1], &v[2], &v[3], &v[4]) < 0)
        return false;
    if (config < 1 || config > kIsoConfigs)
        return r.refuse("configuration out of range");
    const int c = config - 1;
    const int32_t n = r.nrvoCount[c];
    if (m.obsSpecX[c][kNrvsKind] != nullptr && m.obsSpecXCapacity[c][kNrvsKind] > n)
        m.obsSpecX[c][kNrvsKind][n] = v[0];
    for (int j = 0; j < kSpecComponents; ++j)
        if (m.obsSpecY[c][kNrvsKind][j] != nullptr && m.obsSpecYCapacity[c][kNrvsKind][j] > n)
            m.obsSpecY[c][kNrvsKind][j][n] = v[j + 1];
    if (n < INT32_MAX)
        r.nrvoCount[c] = n + 1;
    return true;
}

// A configuration with more NRVO lines than its NRVD lines announced gets the larger
// abscissa count, as far as the abscissa array holds points; then no component keeps more
// points than its configuration's abscissa (a later NRVD line may have announced fewer).
void finishnrvocounts(const DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    for (int c = 0; c < kIsoConfigs; ++c) {
        int32_t& abscissa = m.obsSpecXCount[c][kNrvsKind];
        if (r.nrvoCount[c] > abscissa)
            abscissa = std::min(r.nrvoCount[c], m.obsSpecXCapacity[c][kNrvsKind]);
        for (int j = 0; j < kSpecComponents; ++j)
            m.obsSpecYCount[c][kNrvsKind][j] = std::min(m.obsSpecYCount[c][kNrvsKind][j], abscissa);
    }
}

// Old files (no seventh NRPR field): observed areas and maxima, then every average spectrum
// whose area lies outside 2.7..3.3 is scaled to an area of 3. A zero, negative or undefined
// area cannot be scaled and is left as it is.
void rescaleoldnrvs()
{
    ModelDataBlock& m = ModelData;
    nrvsobsarea();
    for (int c = 0; c < kIsoConfigs; ++c) {
        double* y = m.obsSpecY[c][kNrvsKind][0];
        const int32_t n = std::min(m.obsSpecYCount[c][kNrvsKind][0],
                                   m.obsSpecYCapacity[c][kNrvsKind][0]);
        if (y == nullptr || n <= 0)
            continue;
        double area = 0.0, peak = 0.0;
        nrvsspectrumarea(c, 0, &area, &peak);
        if (area >= kOldNrvsAreaLow && area <= kOldNrvsAreaHigh)
            continue;
        if (!(area > 0.0) || !std::isfinite(area))
            continue;
        const double factor = kOldNrvsArea / area;
        for (int32_t i = 0; i < n; ++i)
            y[i] *= factor;
    }
}

} // namespace datafile_detail
