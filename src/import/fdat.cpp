// The CCDC FDAT reader. An entry is its header record, then, as its counts and flags say, the
// cell record, text records, symmetry records (always read past, used when the cell record
// named a group), element pairs and the atom records. The chosen entry is found by its
// position in the file; a single entry is read from its "#" line.
#include "import/fdat.h"

#include "base/strutil.h"
#include "base/textio.h"
#include "import/fortformat.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kUnit = 7;
constexpr int kFdatCode = 1;
constexpr int kLineSize = 255;
constexpr int kTextPerRecord = 80;
constexpr int kOperatorsPerRecord = 5;
constexpr int kPairsPerRecord = 16;
constexpr int kAtomsPerRecord = 3;
constexpr double kCoordinateUnit = 100000.0; // coordinates are written in 1/100000

// Counts of the header record, as the format numbers them.
enum Count { kTextFirst = 1, kTextLast = 4, kOperators = 5, kPairs = 6, kAtoms = 7, kMore = 8 };

struct EntryHeader {
    char hash[2] = {};
    char refcode[9] = {};
    int32_t system = 0, digit = 0, number = 0;
    int32_t counts[11] = {};
    int32_t flags[4] = {};
};

// Reports the failed read stage and closes the unit. The stages are 1 header, 2 cell, 3 text, 4
// symmetry, 5 element pairs and 6 atoms. It returns false so a caller can write return failed(n).
bool failed(int stage)
{
    errormessage("Read failed for FDAT file (%d)", stage);
    fortclose();
    return false;
}

// The whole next line (the rest of a long one passed over); false at end of file.
bool nextline(FILE* f, char (&line)[kLineSize + 1])
{
    if (readtextline(line, f) == nullptr)
        return false;
    // A line with no '\n' counts as cut short, so the pieces read after it are dropped until one
    // holds the line end. The next call then starts on a fresh line.
    if (std::strchr(line, '\n') == nullptr) {
        char rest[kLineSize + 1];
        while (readtextline(rest, f) != nullptr && std::strchr(rest, '\n') == nullptr) {
        }
    }
    return true;
}

// Lists the entries by their "#" lines; returns the file positions of the first 100.
std::vector<long> listentries(int& entries)
{
    std::vector<long> where;
    FILE* f = fortfile();
    char line[kLineSize + 1];
    entries = 0;
    // The position is taken before each line, so a stored position is the start of its "#" line.
    for (long at = std::ftell(f); nextline(f, line); at = std::ftell(f)) {
        if (line[0] != '#')
            continue;
        char name[10] = {};
        std::memcpy(name, line, std::min<size_t>(9, std::strcspn(line, "\r\n")));
        // The '#' is replaced by a blank, so the name is the rest of the line, up to nine
        // characters.
        name[0] = ' ';
        // entries counts every "#" line, but a position is kept only when adddatasetname accepts
        // the name. where can therefore be shorter than entries, which readfdat checks.
        if (adddatasetname(name, ++entries))
            where.push_back(at);
    }
    return where;
}

int records(int items, int perRecord)
{
    // Whole records rounded up: 170 text characters at 80 a record give 3 records, and 0 gives 0.
    return (items + perRecord - 1) / perRecord;
}

// Reads n records of a FORMAT without converting them.
bool passrecords(int n, const char* format)
{
    for (int i = 0; i < n; ++i)
        if (fortread(kUnit, format, "") == 0 || fortstatus() != kFortOk)
            return false;
    return true;
}

bool readcell(ImportHeader& h, int system)
{
    // Each cell value is an integer with its count of decimal places. For example, value 123456
    // with places 4 gives 12.3456.
    int32_t value[6] = {}, places[6] = {}, sd[6] = {}, unused[2] = {}, group = 0;
    char symbol[9] = {};
    fortread(kUnit, "(6i6,6i1,6i2,2i3,i3,a8)", "%Ald %Ald %Ald %Ald %ld %S", 6, value, 6, places, 6,
             sd, 2, unused, &group, symbol);
    if (fortstatus() != kFortOk)
        return false;
    for (int i = 0; i < 6; ++i) {
        // Negative places are refused. Lengths must be positive, and angles must lie between 0 and
        // 180.
        if (places[i] < 0)
            return false;
        h.cell[i] = value[i] / std::pow(10.0, places[i]);
        if (!(h.cell[i] > 0.0) || (i >= 3 && !(h.cell[i] < 180.0)))
            return false;
    }
    symbol[std::strcspn(symbol, "\r\n")] = '\0';
    trimblanks(symbol, 1, 1, 0, 16);
    copyimporttext(h.spaceGroupHM, symbol);
    h.spaceGroupNo = group;
    int rhombohedral = 1;
    h.crystalSystem = fdatcrystalsystem(system, h.spaceGroupHM, rhombohedral);
    h.rhombohedralSetting = rhombohedral;
    h.cellFound = 1;
    return true;
}

// The symmetry records: five operators to a record, each three rows of three digits (d
// stands for d - 1) and a translation in twelfths.
bool readoperators(ImportHeader& h, int count, bool use)
{
    // Records are read even when use is false, so the file stays in step for the element pairs and
    // atoms after them.
    for (int done = 0; done < count;) {
        int32_t v[60] = {};
        fortread(kUnit, "(5(3i1,i2,3i1,i2,3i1,i2),5x)", "%Ad", 60, v);
        if (fortstatus() != kFortOk)
            return false;
        for (int k = 0; k < kOperatorsPerRecord && done < count; ++k, ++done) {
            if (!use)
                continue;
            double rows[3][4];
            for (int r = 0; r < 3; ++r) {
                // Operator k, row r starts at 12k + 4r. For example, digits 2,1,1 with translation
                // 6 give the row (1, 0, 0) and 0.5.
                const int32_t* row = v + 12 * k + 4 * r;
                for (int c = 0; c < 3; ++c)
                    rows[r][c] = row[c] - 1;
                rows[r][3] = row[3] / 12.0;
            }
            addsymmatrix(rows);
            h.hasSymOps = 1;
        }
    }
    return true;
}

bool readatoms(int total, int imported, bool molecule)
{
    int n = 0;
    while (n < total) {
        char label[kAtomsPerRecord][6] = {};
        int32_t p[kAtomsPerRecord][3] = {};
        fortread(kUnit, "(a5,3i7,1x,a5,3i7,1x,a5,3i7)", "%S %Ad %S %Ad %S %Ad", label[0], 3, p[0],
                 label[1], 3, p[1], label[2], 3, p[2]);
        if (fortstatus() != kFortOk)
            return failed(6);
        // total includes the extra atoms (kMore). Only the first imported of them are stored, but
        // every record is read.
        for (int k = 0; k < kAtomsPerRecord && n < total; ++k, ++n) {
            if (n >= imported)
                continue; // the atoms completing the molecule, for a crystal
            ImportAtom atom{};
            double* xyz[3] = {&atom.x, &atom.y, &atom.z};
            for (int i = 0; i < 3; ++i) {
                // A stored 112345 becomes 1.12345. In a crystal it is moved back by one to
                // 0.12345; a molecule keeps it as read.
                double v = p[k][i] / kCoordinateUnit;
                if (!molecule && v > 1.0)
                    v -= 1.0;
                else if (!molecule && v < -1.0)
                    v += 1.0;
                *xyz[i] = v;
            }
            label[k][std::strcspn(label[k], "\r\n")] = '\0';
            trimblanks(label[k], 0, 0, 1, 7);
            copyimporttext(atom.label, label[k]);
            atom.presentFlag = 1;
            atom.occupancy = 1.0;
            atom.displacementKind = -1;
            if (!addimportatom(atom, atom.label, "")) {
                fortclose();
                return false;
            }
        }
    }
    return true;
}

bool readentry(ImportHeader& h, bool molecule)
{
    EntryHeader e;
    // The counts and flags of the entry decide which records follow and how many.
    fortread(kUnit, "(1a,a8,2i1,i6,6x,11i3,22i1,i2)", "%S %S %ld %ld %ld %Ald %Ald ", e.hash,
             e.refcode, &e.system, &e.digit, &e.number, 11, e.counts, 4, e.flags);
    bool ok = fortstatus() == kFortOk;
    // A negative count is refused here, so the record counts and the atom allocation below never
    // go below zero.
    for (int32_t c : e.counts)
        ok = ok && c >= 0;
    if (!ok)
        return failed(1);
    trimblanks(e.refcode, 1, 1, 0, 8);
    copyimporttext(h.title, e.refcode);
    const int32_t indicator = e.flags[3];
    // An indicator of 1 gives acentric 0 and 2 gives 1; any other value leaves 1.
    h.acentric = indicator == 1 || indicator == 2 ? indicator - 1 : 1;
    // A molecule also stores the atoms past kAtoms; a crystal stores only the first kAtoms.
    const int imported = e.counts[kAtoms] + (molecule ? e.counts[kMore] : 0);
    if (!growinputatoms(imported + 10)) {
        fortclose();
        return false;
    }
    if (e.flags[0] != 0 && !readcell(h, e.system))
        return failed(2);
    int text = 0;
    for (int i = kTextFirst; i <= kTextLast; ++i)
        text += e.counts[i];
    if (!passrecords(records(text, kTextPerRecord), "(80a1)"))
        return failed(3);
    // Operators are added only when the cell record named a group by number or symbol. Without a
    // cell record, h keeps its zeroed group, so they are read past.
    const bool useOperators = h.spaceGroupNo != 0 || h.spaceGroupHM[0] != '\0';
    if (!readoperators(h, e.counts[kOperators], useOperators))
        return failed(4);
    if (!passrecords(records(e.counts[kPairs], kPairsPerRecord), "(16(a2,i3))"))
        return failed(5);
    if (!readatoms(e.counts[kAtoms] + e.counts[kMore], imported, molecule))
        return false;
    fortclose();
    // fdatuniqueaxis runs only when the system set by readcell is 2; without a cell record the
    // system stays 0.
    if (h.crystalSystem == 2)
        h.uniqueAxis = fdatuniqueaxis(h.spaceGroupHM);
    return true;
}

} // namespace

int fdatcrystalsystem(int code, const char* symbol, int& rhombohedral)
{
    rhombohedral = 1;
    // Codes 4 and 6 become 5 and 7. Code 5 becomes 4 or 6 when the symbol's first character after
    // any leading '-' is '3' or '6', and 5 otherwise; "-3m" gives 4. Code 7 becomes 4.
    if (code == 4 || code == 6)
        return code + 1;
    if (code == 5) {
        const char c = symbol[0] == '-' ? symbol[1] : symbol[0];
        return c == '3' ? 4 : c == '6' ? 6 : 5;
    }
    if (code == 7) {
        const size_t n = std::strlen(symbol);
        // A symbol ending in R or r sets rhombohedral to 2; every other path leaves 1.
        if (n > 0 && (symbol[n - 1] == 'R' || symbol[n - 1] == 'r'))
            rhombohedral = 2;
        return 4;
    }
    return code;
}

// The unique axis of a monoclinic symbol: "11" first gives c, "1" first b, "11" later a.
int fdatuniqueaxis(const char* symbol)
{
    // "11" at the start gives 2, and '1' at the start gives 0. Otherwise "11" starting at any
    // position from 7 down to 1 gives 1: "P1121" finds it at 1. "P121" finds none and gives 0.
    if (std::strncmp(symbol, "11", 2) == 0)
        return 2;
    if (symbol[0] == '1')
        return 0;
    const int n = static_cast<int>(std::strlen(symbol));
    for (int p = 7; p >= 1; --p)
        if (p + 1 < n && symbol[p] == '1' && symbol[p + 1] == '1')
            return 1;
    return 0;
}

bool readfdat(bool fileOpen)
{
    ImportHeader h{};
    h.acentric = 1;
    setimportformat(kFdatCode);
    if (!fileOpen && (!askimportoptions() || openimportfile(false) == nullptr))
        return false;
    if (!fortopenimport(kUnit))
        return false;
    resetstructure(0);
    const bool molecule = importasmolecule() != 0;
    // With several entries the choice picks a stored position. With one, reading starts at its "#"
    // line, and with no "#" line it starts at the beginning of the file.
    int entries = 0;
    const std::vector<long> where = listentries(entries);
    long start = 0;
    if (entries > 1) {
        const int chosen = choosedataset();
        // A choice past the stored positions is refused like a cancelled one.
        if (chosen < 1 || chosen > static_cast<int>(where.size())) {
            fortclose();
            return false;
        }
        start = where[chosen - 1];
    } else if (!where.empty()) {
        start = where[0];
    }
    // The seek puts the chosen "#" line next, so readentry reads it as the header record.
    if (std::fseek(fortfile(), start, SEEK_SET) != 0) {
        errormessage("Error reading file - data set not found");
        fortclose();
        return false;
    }
    if (!readentry(h, molecule))
        return false;
    // The centring is always P with lattice index 1, whatever the cell record's symbol says.
    copyimporttext(h.centringLetter, "P");
    h.latticeIndex = 1;
    finishimport(false, h);
    return true;
}
