// Reading the header, symmetry, structure and parameter lines of the data file. Each handler
// scans its line with the field scanner, every number field whole; fields the line does not
// hold keep their values, and a line with fewer fields than its minimum (the tag counted) or
// with a field that is not a number of its kind is refused.
#include "app/datafile_internal.h"

#include "base/appstate.h"
#include "base/fontrecord.h"
#include "app/forcefield.h"
#include "app/symfile.h"
#include "base/textio.h"
#include "model/nrvsobs.h"
#include "model/species.h"
#include "platform/msgservice.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace datafile_detail {

namespace {

// Version limits of this file's own lines: the single-precision values of 0.90199 and 0.901
// held in a double, compared with fileVersion as the program always has.
constexpr double kVersionListIndex = static_cast<double>(0.90199f); // SYM1 index converted below
constexpr double kVersionAttyType = static_cast<double>(0.901f);    // ATTY type field from here

constexpr int kIntnChars = 40;      // INTN and HALL: characters looked at after the tag
constexpr int kOperChars = 76;      // OPER: characters looked at after the tag
constexpr int kFileNameChars = 80;  // CFTT file names (the field holds 80)
constexpr int kFaceChars = 63;      // a font face line

// SYM1 list positions of files below version 0.90199, by old position 1..32.
const int32_t kOldListIndex[32] = {1,  2,  4,  3,  6,  5,  7,  8,  10, 35, 13,
                                   11, 15, 16, 22, 18, 19, 17, 9,  20, 29, 12,
                                   31, 32, 30, 14, 33, 49, 50, 51, 52, 53};

// The absolute value that an int32 can hold.
int32_t nonnegative(int32_t v)
{
    if (v >= 0)
        return v;
    return v == INT32_MIN ? INT32_MAX : -v;
}

bool isseparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';' ||
           c == '\v' || c == '\f';
}

// Appends an input atom with its label, cut to the field (a cut that ends in blanks loses
// them, as the writer's padding would); the atom's other fields are zero. An allocation
// failure drops the atom after its message; reading goes on.
bool addinputatom(int32_t type, double x, double y, double z, std::string_view label)
{
    ModelDataBlock& m = ModelData;
    label = label.substr(0, sizeof InputAtom::label - 1);
    while (!label.empty() && label.back() == ' ')
        label.remove_suffix(1);
    if (m.inputAtomCount >= m.inputAtomCapacity &&
        !growrecords(inputAtoms, m.inputAtomCapacity, 0)) {
        errormessage("New allocation for input atoms failed");
        return true;
    }
    // The record is written where it lies: the data files of large structures hold 100,000
    // atoms of 832 bytes each.
    InputAtom& slot = inputAtoms[m.inputAtomCount++];
    std::memset(static_cast<void*>(&slot), 0, sizeof slot);
    slot.type = type;
    slot.x = x;
    slot.y = y;
    slot.z = z;
    copyfield(slot.label, sizeof slot.label, label);
    return true;
}

// Where each word of a line begins and ends, split as linewords splits. The spans go into
// a vector the caller keeps, so that the reading of many lines allocates nothing.
void wordspans(const char* line, std::vector<std::pair<size_t, size_t>>& spans)
{
    spans.clear();
    for (size_t i = 0; line[i] != '\0';) {
        while (line[i] != '\0' && isseparator(line[i]))
            ++i;
        const size_t begin = i;
        while (line[i] != '\0' && !isseparator(line[i]))
            ++i;
        if (i > begin)
            spans.emplace_back(begin, i);
    }
}

// A word of the line that must be a whole number: a plain one (digits, a minus sign, a
// decimal point or an exponent that std::from_chars takes whole) is converted here; every
// other word goes to wholenumber, which gives the same value or refuses it.
template <typename T>
bool quickwhole(const char* line, std::pair<size_t, size_t> span, T& value)
{
    const char* first = line + span.first;
    const char* last = line + span.second;
    T v{};
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc() && end == last && (std::is_integral<T>::value || std::isfinite(v))) {
        value = v;
        return true;
    }
    return wholenumber(std::string(first, last), value);
}

std::string spantext(const char* line, std::pair<size_t, size_t> span)
{
    return std::string(line + span.first, span.second - span.first);
}

bool readfont(DataFileReader& r, FontRecord& font)
{
    int32_t v[6];
    char tag[kWordSize];
    const char* const format = "%s %d %d %d %d %d %d";
    const int got = sscanwholefields(r.line, format, tag, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    if (!wholefieldsread(r, r.line, format, got))
        return false;
    if (got != 7)
        return r.refuse("a font line needs six numbers");
    if (!r.nextline())
        return r.refuse(r.in.failed() ? r.in.readError() : "the font face line is missing");
    copyfield(font.faceName, sizeof font.faceName, linetext(r.line, 0, kFaceChars));
    font.size = nonnegative(v[0]);
    font.labelHalfHeight = nonnegative(v[1]);
    font.weight = v[2];
    font.italic = v[3];
    font.extra1 = v[4];
    font.extra2 = v[5];
    return true;
}

} // namespace

// The symbols of a Cartesian block that could not be read, and a group without matrices or
// species, so that nothing half read stays in use.
void cartsymfallback(const std::string& where)
{
    ModelDataBlock& m = ModelData;
    if (where.empty())
        errormessage("Error reading Cartesian symmetry matrices");
    else
        errormessage("Error reading Cartesian symmetry matrices: %s", where.c_str());
    copyfield(m.spaceGroupHall, sizeof m.spaceGroupHall, "P1");
    copyfield(m.spaceGroupNumber, sizeof m.spaceGroupNumber, "1");
    m.spaceGroupNo = 1;
    m.pointGroupListIndex = 0;
    m.symMatCount = 0;
    m.symElementCount = 0;
    m.cartSymSpeciesCount = 0;
    m.speciesCount = 0;
    std::memset(m.irComponentTable, 0, sizeof m.irComponentTable);
    std::memset(m.ramanComponentTable, 0, sizeof m.ramanComponentTable);
    m.symMatricesSet = 0;
}

bool readvers(DataFileReader& r)
{
    double version = 0.0;
    const int got = scanline(r, 1, "%s %lf", &version);
    if (got < 0)
        return false;
    if (got == 2)
        fileVersion = version;
    r.versionSeen = true;
    return true;
}

bool readflg1(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 2, "%s %d %d %d %d %d %d %d %d %d %d %d", &m.symmetryOnly,
                &m.listingDestination, &m.spectrumFileOn, &m.motionFileOn, &m.spectraPlotOn,
                &m.refineMode, &m.cartForceMode, &m.energyNormalization, &m.displacementKind,
                &m.showUnitCell, &nrvsParams.carriedFlag) > 0;
}

bool readflg2(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    int32_t typeCount = 0, speciesCount = 0, obsCount = 0;
    int32_t group = m.pointGroupNumber, lattice = m.latticeIndex;
    const int got = scanline(r, 2, "%s %d %d %d %d %d %d %d %s", &typeCount, &m.carriedFlag2,
                         &m.ubFPrimeMode, &speciesCount, &obsCount, &group, &lattice,
                         m.centringLetter);
    if (got < 0)
        return false;
    // 0 is the value of a data set whose group was never set; it indexes nothing.
    if (got >= 7 && (group < 0 || group > kPointGroupCount))
        return r.refuse("point-group number outside 1..32");
    m.pointGroupNumber = group;
    m.latticeIndex = lattice <= 0 ? 1 : lattice;
    r.groupNumberSeen = true; // the symbols follow once the file's symmetry option is known
    m.obsFreqCount = 0; // counted again from the observed-frequency lines
    m.speciesCount = 0; // counted again from the SPFL lines
    return true;
}

bool readflg3(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 2, "%s %d %d %d %d %d %d %d %d %d %d", &m.atomPlotTitle, &m.atomLabelMode,
                &m.specPrintTitle, &m.specPrintSpecies, &m.secondaryAtomMode,
                &m.backgroundColour[0], &m.backgroundColour[1], &m.backgroundColour[2],
                &m.ubPrintDerived, &m.forceFlag3) > 0;
}

bool readflg4(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 2, "%s %d %d %d %d %d %d %d %d %d %d", &m.angleForceUnits, &m.unitCellShade,
                &m.unitCellColour[0], &m.unitCellColour[1], &m.unitCellColour[2],
                &m.atomsPlotOn, &m.frequenciesOnly, &m.vectorColour[0], &m.vectorColour[1],
                &m.vectorColour[2]) > 0;
}

bool readpflg(DataFileReader& r)
{
    int32_t* f = ModelData.listingFlags;
    return scanline(r, 2, "%s %d %d %d %d %d %d %d %d %d %d %d", &f[0], &f[1], &f[2], &f[3], &f[4],
                &f[5], &f[6], &f[7], &f[8], &f[9], &f[10]) > 0;
}

bool readcon1(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 2, "%s %lf %lf %lf %lf %lf %lf %lf %lf", &m.specLineWidthIr,
                &m.specLineWidthRaman, &m.specMinTransIr, &m.dispScale, &m.ramanFactorA,
                &m.ramanFactorB, &m.specMaxIntIr, &m.specMaxIntRaman) > 0;
}

bool readcon2(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 2, "%s %lf %lf %lf %lf %lf %lf", &m.specHScale, &m.specLowLimit,
                &m.specHighLimit, &m.lsqStepFactor, &m.lsqEndCriterion, &m.carriedValue2) > 0;
}

bool readcon3(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 2, "%s %lf %lf %lf %lf %lf %lf %lf", &m.specDrawLineWidth, &m.lineRim,
                &m.lineBond, &m.lineVector, &m.atomPlotScale, &m.atomRadius, &m.lineUnitCell) > 0;
}

bool readorie(DataFileReader& r)
{
    if (scanline(r, 3, "%s %f %f", &nrvsParams.orieValues[0], &nrvsParams.orieValues[1]) < 0)
        return false;
    prepnrvsorientations();
    return true;
}

bool readsym1(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    int32_t unused = 0;
    if (scanline(r, 2, "%s %d %d %d %d %d %d %d %d %d %d %d %d", &m.symOption, &unused,
             &m.rhombohedralAxes, &m.spaceGroupNo, &m.crystalSystem, &m.uniqueAxis,
             &m.carriedSymFlag, &m.pointGroupListIndex, &m.symbolKind, &m.itVolumeFlag,
             &m.acentric, &m.inversionFlag) < 0)
        return false;
    const int32_t old = m.pointGroupListIndex;
    if (fileVersion < kVersionListIndex && old >= 1 && old <= 32)
        m.pointGroupListIndex = kOldListIndex[old - 1];
    return true;
}

bool readsstr(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    char schoenflies[sizeof m.pointGroupSchoenflies] = {};
    char hm[kWordSize];
    if (scanline(r, 2, "%s %s %s %s", schoenflies, hm, m.spaceGroupNumber) < 0)
        return false;
    std::memcpy(r.sstrSchoenflies, schoenflies, sizeof schoenflies);
    r.sstrSeen = true;
    return true;
}

// The FLG2 step on the point-group symbols, taken with the file's symmetry option rather
// than the one the previous data set left: the symbols of the point-group number unless the
// group is Cartesian, then SSTR's Schoenflies symbol for a point group or a Cartesian group.
void finishpointgroupnames(const DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    if (r.groupNumberSeen && m.symOption != 3)
        setpointgroupnames();
    if (r.sstrSeen && (m.symOption == 2 || m.symOption == 3))
        std::memcpy(m.pointGroupSchoenflies, r.sstrSchoenflies, sizeof r.sstrSchoenflies);
}

bool readintn(DataFileReader& r)
{
    copyfield(ModelData.spaceGroupHM, sizeof ModelData.spaceGroupHM,
              linetext(r.line, 4, kIntnChars));
    return true;
}

bool readhall(DataFileReader& r)
{
    copyfield(ModelData.spaceGroupHall, sizeof ModelData.spaceGroupHall,
              linetext(r.line, 4, kIntnChars));
    return true;
}

bool readoper(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    if (m.symOpCount >= kSymOpSlots)
        return r.refuse("more than 192 symmetry operators");
    std::string text;
    for (char c : linetext(r.line, 4, kOperChars))
        if (!isseparator(c) || c == ',' || c == ';')
            text += c;
    if (text.size() >= static_cast<size_t>(kSymOpTextSize))
        return r.refuse("symmetry operator longer than 31 characters");
    copyfield(m.symOpText[m.symOpCount], kSymOpTextSize, text);
    ++m.symOpCount;
    return true;
}

bool readcell(DataFileReader& r)
{
    double* c = ModelData.cell;
    return scanline(r, 2, "%s %lf %lf %lf %lf %lf %lf", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]) > 0;
}

bool readlatt(DataFileReader& r)
{
    int32_t* l = ModelData.useLattice;
    return scanline(r, 2, "%s %d %d %d", &l[0], &l[1], &l[2]) > 0;
}

bool readrota(DataFileReader& r)
{
    double* p = ModelData.preRotation;
    return scanline(r, 2, "%s %lf %lf %lf", &p[0], &p[1], &p[2]) > 0;
}

// ATOM number label type x y z: the label is the text between the atom number and the last
// four fields, so that a label with a blank, or none, leaves the numbers in their places.
bool readatom(DataFileReader& r)
{
    // Data files of large structures are mostly ATOM lines: they are split once, without
    // allocating, and their numbers converted directly.
    static thread_local std::vector<std::pair<size_t, size_t>> spans;
    wordspans(r.line, spans);
    const size_t n = spans.size();
    if (n < 2)
        return r.refuse("too few fields");
    int32_t number = 0;
    if (!quickwhole(r.line, spans[1], number))
        return r.refusefield(2, "ATOM number", notanumber(spantext(r.line, spans[1]), true));
    struct {
        int32_t type = 0;
        double x = 0, y = 0, z = 0;
    } atom;
    if (n < 6) {
        // A short line is read field by field; the fields it does not hold stay 0.
        char label[kWordSize] = {};
        if (scanline(r, 2, "%s %d %s %d %lf %lf %lf", &number, label, &atom.type, &atom.x,
                     &atom.y, &atom.z) < 0)
            return false;
        return addinputatom(atom.type, atom.x, atom.y, atom.z, label);
    }
    const char* const names[4] = {"ATOM type", "ATOM x", "ATOM y", "ATOM z"};
    double* const coordinates[3] = {&atom.x, &atom.y, &atom.z};
    for (size_t k = 0; k < 4; ++k) {
        const std::pair<size_t, size_t> word = spans[n - 4 + k];
        const bool whole = k == 0 ? quickwhole(r.line, word, atom.type)
                                  : quickwhole(r.line, word, *coordinates[k - 1]);
        if (!whole)
            return r.refusefield(static_cast<int>(n - 3 + k), names[k],
                                 notanumber(spantext(r.line, word), k == 0));
    }
    // The label: the text between the atom number and the type, without the separators
    // next to the fields.
    size_t begin = spans[1].second, end = spans[n - 4].first;
    while (end > begin && isseparator(r.line[end - 1]))
        --end;
    while (begin < end && isseparator(r.line[begin]))
        ++begin;
    return addinputatom(atom.type, atom.x, atom.y, atom.z,
                        std::string_view(r.line + begin, end - begin));
}

bool readatty(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    AtomType t{};
    int32_t number = 0;
    const int got = scanline(r, 2, "%s %d %d %d %d %d %d %d %lf %lf %lf %d", &number, &t.useCharge,
                         &t.inUse, &t.shade, &t.red, &t.green, &t.blue, &t.mass, &t.charge,
                         &t.radius, &t.type);
    if (got < 0)
        return false;
    if (fileVersion < kVersionAttyType)
        t.type = m.atomTypeCount + 1;
    if (m.atomTypeCount >= m.atomTypeCapacity &&
        !growrecords(atomTypes, m.atomTypeCapacity, 0)) {
        errormessage("New allocation for atom types failed");
        return true;
    }
    atomTypes[m.atomTypeCount++] = t;
    return true;
}

bool readatft(DataFileReader& r)
{
    return readfont(r, ModelData.atomFont);
}

bool readspft(DataFileReader& r)
{
    return readfont(r, ModelData.specFont);
}

bool readspfl(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    if (m.speciesCount >= kSpeciesSlots)
        return r.refuse("more than 16 species");
    SpeciesRecord& s = m.species[m.speciesCount];
    if (scanline(r, 2, "%s %d %d %d ", &s.excluded, &s.firstObserved, &s.modeCount) < 0)
        return false;
    ++m.speciesCount;
    return true;
}

bool readfcar(DataFileReader& r)
{
    // The whole path as written: a cut one would name a file that is not there.
    AppState.cartesianForceFile = linetext(r.line, 4, std::string::npos);
    return true;
}

bool readffac(DataFileReader& r)
{
    return scanline(r, 1, "%s %lf", &ModelData.cartForceFactor) > 0;
}

bool readlsqc(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 3, "%s %d %lf %lf", &m.lsqOrder, &m.fconIncrement, &m.carriedValue4) > 0;
}

bool readnrpr(DataFileReader& r)
{
    NrvsParams& p = nrvsParams;
    return scanline(r, 5, "%s %d %d %lf %lf %lf %d %d", &p.lineShape, &p.inputUnits, &p.lineWidth,
                &p.carriedValues.nrprValue, &p.voigtFraction, &p.activeType,
                &ModelData.nrvsNewFormat) > 0;
}

bool readnrp2(DataFileReader& r)
{
    NrvsParams& p = nrvsParams;
    if (scanline(r, 9, "%s %d %d %d %lf %lf %lf %lf %lf %lf", &p.normalization,
             &p.carriedValues.nrp2Int, &p.useFrequencies, &p.carriedValues.nrp2Value, &p.lsqStep,
             &p.freqDeviationFactor, &p.lowFreqLimit, &p.highFreqLimit, &p.averageScale) < 0)
        return false;
    nrvsOrientations[0][0].scale = p.averageScale;
    if (p.normalization > 2)
        p.normalization = 2;
    return true;
}

bool readnrp3(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 3, "%s %d %lf %d %lf %lf %lf", &m.lsqDoErrors, &m.corrStepFactor,
                &m.lsqDoCorrelations, &m.errRelChange, &m.fconChangeLimit,
                &nrvsParams.nrvsDeviationFactor) > 0;
}

bool readspcv(DataFileReader& r)
{
    int32_t* c = ModelData.specChoices;
    return scanline(r, 7, "%s %d %d %d %d %d %d %d %d %d %d", &c[0], &c[2], &c[4], &c[1], &c[3],
                &c[5], &c[6], &c[7], &c[8], &ModelData.nrvsEnabled) > 0;
}

bool readfcpm(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    return scanline(r, 4, "%s %d %d %d", &m.pedCurvesOn, &m.pedLineWidth, &m.specKind) > 0;
}

// FCUR n f1 f2 ...: the words after the sixth character are force-constant numbers; those
// that are not positive are passed over.
bool readfcur(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    int32_t curve = 0;
    if (scanline(r, 2, "%s %d", &curve) < 0)
        return false;
    if (curve < 1 || curve > kPedCurves)
        return r.refuse("curve number outside 1..4");
    const size_t start = std::min<size_t>(6, std::strlen(r.line));
    const size_t before = linewords(std::string(r.line, start).c_str()).size();
    int32_t count = 0;
    int field = static_cast<int>(before);
    for (const std::string& word : linewords(r.line + start)) {
        ++field;
        int32_t value = 0;
        if (!wholenumber(word, value))
            return r.refusefield(field, "FCUR", notanumber(word, true));
        if (value <= 0)
            continue;
        if (count >= kPedCurveFcons)
            return r.refuse("more than 20 force constants in a curve");
        m.pedCurveFcons[curve - 1][count++] = value;
    }
    m.pedCurveCount[curve - 1] = count;
    return true;
}

bool readiso(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    const int n = configdigit(r.line, 1, 2);
    if (n < 0)
        return r.refuse("isotope configuration other than 1 or 2");
    int32_t calc = 0, pairs = 0, type[kIsoPairs] = {};
    double mass[kIsoPairs] = {};
    if (scanline(r, 11, "%s %d %d %ld %lg %ld %lg %ld %lg %ld %lg", &calc, &pairs, &type[0],
             &mass[0], &type[1], &mass[1], &type[2], &mass[2], &type[3], &mass[3]) < 0)
        return false;
    if (pairs < 0 || pairs > kIsoPairs)
        return r.refuse("isotope pair count outside 0..4");
    m.isoCalc[n - 1] = calc;
    m.isoPairCount[n - 1] = pairs;
    for (int i = 0; i < kIsoPairs; ++i) {
        m.isoAtomType[n - 1][i] = type[i];
        m.isoMass[n - 1][i] = mass[i];
    }
    return true;
}

bool readthrm(DataFileReader& r)
{
    MeanSquareParams& q = meanSquareParams;
    if (scanline(r, 5, "%s %d %f %f %f", &q.atom, &q.temperature, &q.minFrequency,
             &q.maxDistance) < 0)
        return false;
    r.lastLineSeen = true;
    return true;
}

// CFTT name, then the two counts and the block, read as words across the lines that follow.
// A block that cannot be read is reported and the reading goes on with the next line.
bool readcftt(DataFileReader& r)
{
    ModelDataBlock& m = ModelData;
    copyfield(m.cartSymFileName, sizeof m.cartSymFileName, linetext(r.line, 4, kFileNameChars));
    m.symOption = 3;
    r.cartSymSeen = true;
    const int perParity = 2 - (m.acentric ? 1 : 0);
    CartSymInput block(r.in);
    int32_t matrices = 0, species = 0;
    if (!block.integer(matrices) || !block.integer(species)) {
        cartsymfallback(block.problem);
    } else if (matrices < 0 || matrices > cartsymmatrixlimit(m.acentric) || species < 0 ||
               species > kSpeciesSlots / perParity) {
        cartsymfallback(r.in.error("matrix or species count out of range"));
    } else {
        m.symMatCount = matrices;
        m.cartSymSpeciesCount = species;
        m.speciesCount = species * perParity;
        m.pointGroupHM[0] = '\0';
        if (readcartsymblock(block))
            m.symMatricesSet = 1;
        else
            cartsymfallback(block.problem);
    }
    if (r.in.failed())
        return r.refuse(r.in.readError());
    r.afterBlock = true;
    return true;
}

} // namespace datafile_detail
