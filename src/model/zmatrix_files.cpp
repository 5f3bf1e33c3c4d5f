// The zmt file of a Z-matrix (row lines, an empty line, "ORIENTATION DATA" and three lines of
// position, vector and normal), the ZMAT.ATD listing of rows and converted atoms, and the
// hand-over of the converted atoms into the input atoms.
#include "model/zmatrix.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "base/textio.h"
#include "cryst/elements.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kLineBuffer = 255;       // a line and its "\n": lines of up to 254 characters
constexpr int kMinReadCapacity = 10;   // the builder's table lines
constexpr int32_t kMaxFileRows = 100000; // more rows than any molecule the program can use
constexpr char kOrientationMarker[] = "ORIENTATION DATA";
constexpr int kRowFields = 8; // label, three partners, distance, angle, dihedral, type

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// A label of at most 6 characters, terminated, from any text.
void setlabel(char (&label)[kZmatLabelSize], const char* text)
{
    std::memset(label, 0, sizeof label);
    std::memcpy(label, text, strnlen(text, kZmatLabelChars));
}

// Writes the file safely (platform/safesave.h); openFailure heads the message when the file
// cannot be made.
bool savetext(const std::string& path, const char* openFailure,
              const std::function<void(FILE*)>& write)
{
    return savefile(
        path,
        [&](FILE* f) {
            write(f);
            return true;
        },
        openFailure, "Error writing file");
}

// A row line in the zmt format (three blanks before the type) or the listing's (two). The
// label is the line's first word: an empty one is written as the placeholder "XX" of new rows
// and separators inside it as "_", so that the line reads back field by field.
void writerow(FILE* f, const ZmatRow& r, const char* typeGap)
{
    char label[kZmatLabelSize];
    setlabel(label, r.label[0] ? r.label : "XX");
    for (char* c = label; *c; ++c)
        if (std::strchr(" \t,;", *c))
            *c = '_';
    std::fprintf(f, " %-6s %d %10.5f %d %10.5f %d %10.5f%s%d\n", label, r.bondPartner,
                 r.distance, r.anglePartner, r.angle, r.dihedralPartner, r.dihedral, typeGap,
                 r.type);
}

// True when the line holds only printable characters, blanks and tabs (and its line end).
bool readabletext(const char* line)
{
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(line); *c; ++c)
        if ((*c < 0x20 && *c != '\t' && *c != '\n' && *c != '\r') || *c >= 0x7f)
            return false;
    return true;
}

// The fields of a line: words between blanks, tabs, commas and semicolons.
int countfields(const char* line)
{
    int count = 0;
    bool inField = false;
    for (const char* c = line; *c; ++c) {
        const bool separator = std::strchr(" \t,;\r\n", *c) != nullptr;
        if (!separator && !inField)
            ++count;
        inField = !separator;
    }
    return count;
}

// One row line; false after a message naming file and line. An empty line gives no row.
bool scanrow(const char* line, const std::string& path, int lineNumber, int rowNumber,
             ZmatRow& row, bool& isRow)
{
    if (!readabletext(line)) {
        errormessage("File %s, line %d: unreadable characters in a Z-matrix row", path.c_str(),
                     lineNumber);
        return false;
    }
    char label[kLineBuffer + 1] = {};
    row = ZmatRow{};
    const int fields = sscanfields(line, "%s %d %f %d %f %d %f %d", label, &row.bondPartner,
                                   &row.distance, &row.anglePartner, &row.angle,
                                   &row.dihedralPartner, &row.dihedral, &row.type);
    isRow = fields >= 1;
    if (!isRow)
        return true;
    const int present = countfields(line);
    if (fields < present && fields < kRowFields) {
        errormessage("File %s, line %d: field %d is not a number", path.c_str(), lineNumber,
                     fields + 1);
        return false;
    }
    setlabel(row.label, label);
    if (!std::isfinite(row.distance) || !std::isfinite(row.angle) ||
        !std::isfinite(row.dihedral)) {
        errormessage("File %s, line %d: a distance or angle is not a number", path.c_str(),
                     lineNumber);
        return false;
    }
    const std::string problem = zmatrowproblem(row);
    if (!problem.empty()) {
        errormessage("File %s, line %d: Z-matrix row %d: %s", path.c_str(), lineNumber, rowNumber,
                     problem.c_str());
        return false;
    }
    return true;
}

// Up to three triples after the marker; the first incomplete or unreadable triple ends them.
void readorientation(FILE* f, double orientation[9])
{
    for (int slot = 0; slot < 9; slot += 3) {
        double v[3];
        if (fscanfields(f, " %f %f %f", &v[0], &v[1], &v[2]) != 3 || !std::isfinite(v[0]) ||
            !std::isfinite(v[1]) || !std::isfinite(v[2]))
            return;
        std::memcpy(&orientation[slot], v, sizeof v);
    }
}

// Replaces the store's arrays by new ones of the capacity holding the rows; false, store
// unchanged, when they cannot be had.
bool replacestore(const std::vector<ZmatRow>& rows, int32_t capacity)
{
    int32_t rowsCapacity = 0, atomsCapacity = 0;
    void* newRows = growarray(nullptr, sizeof(ZmatRow), &rowsCapacity, capacity);
    void* newAtoms = growarray(nullptr, sizeof(ZmatAtom), &atomsCapacity, capacity);
    if (!newRows || !newAtoms) {
        std::free(newRows);
        std::free(newAtoms);
        errormessage("New allocation for Z-matrix failed");
        return false;
    }
    if (!rows.empty())
        std::memcpy(newRows, rows.data(), rows.size() * sizeof(ZmatRow));
    std::free(zmatRows);
    std::free(zmatAtoms);
    zmatRows = static_cast<ZmatRow*>(newRows);
    zmatAtoms = static_cast<ZmatAtom*>(newAtoms);
    zmatCapacity = capacity;
    zmatCount = static_cast<int32_t>(rows.size());
    return true;
}

} // namespace

bool writezmatfile(const std::string& path)
{
    // Rows outside the ranges would write lines the reader cannot take back.
    for (int k = 0; k < zmatCount; ++k) {
        const std::string problem = zmatrowproblem(zmatRows[k]);
        if (!problem.empty()) {
            errormessage("Z-matrix row %d: %s - the file is not written", k + 1, problem.c_str());
            return false;
        }
    }
    return savetext(path, "File open failed", [](FILE* f) {
        for (int k = 0; k < zmatCount; ++k)
            writerow(f, zmatRows[k], "   ");
        std::fprintf(f, "\n%s\n", kOrientationMarker);
        for (int slot = 0; slot < 9; slot += 3)
            std::fprintf(f, " %10.5f %10.5f %10.5f\n", zmatOrientation[slot],
                         zmatOrientation[slot + 1], zmatOrientation[slot + 2]);
    });
}

bool readzmatfile(const std::string& path)
{
    FilePtr f(std::fopen(path.c_str(), "r"));
    if (!f) {
        errormessage("File open failed\n%s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<ZmatRow> rows;
    double orientation[9];
    std::memcpy(orientation, zmatOrientation, sizeof orientation);
    char line[kLineBuffer + 1];
    int lineNumber = 0;
    while (readtextline(line, f.get())) {
        ++lineNumber;
        if (std::strncmp(line, kOrientationMarker, sizeof kOrientationMarker - 1) == 0) {
            readorientation(f.get(), orientation);
            break;
        }
        if (std::strchr(line, '\n') == nullptr) {
            errormessage("File %s, line %d: longer than %d characters", path.c_str(), lineNumber,
                         kLineBuffer - 1);
            return false;
        }
        ZmatRow row;
        bool isRow = false;
        if (!scanrow(line, path, lineNumber, static_cast<int>(rows.size()) + 1, row, isRow))
            return false;
        if (!isRow)
            continue;
        if (static_cast<int32_t>(rows.size()) >= kMaxFileRows) {
            errormessage("File %s, line %d: more than %d Z-matrix rows", path.c_str(), lineNumber,
                         kMaxFileRows);
            return false;
        }
        rows.push_back(row);
    }
    if (std::ferror(f.get())) {
        errormessage("Error reading file %s, line %d", path.c_str(), lineNumber + 1);
        return false;
    }
    int32_t capacity = static_cast<int32_t>(rows.size()) + 2;
    if (capacity < kMinReadCapacity)
        capacity = kMinReadCapacity;
    if (!replacestore(rows, capacity))
        return false;
    std::memcpy(zmatOrientation, orientation, sizeof orientation);
    return true;
}

bool writezmatlisting(const std::string& path)
{
    if (!zmatrixtocart())
        return false;
    return savetext(path, "Error opening ZMAT.ATD file", [](FILE* f) {
        std::fprintf(f, "Z-matrix:\n\n");
        for (int k = 0; k < zmatCount; ++k)
            writerow(f, zmatRows[k], "  ");
        std::fprintf(f, "\nConverted Cartesian coordinates:\n\n");
        for (int k = 0; k < zmatCount; ++k) {
            const ZmatAtom& a = zmatAtoms[k];
            std::fprintf(f, " %-6s %10.5f %10.5f %10.5f  %d\n", a.label, a.position[0],
                         a.position[1], a.position[2], a.type);
        }
    });
}

// THE CONVERTED ATOMS INTO THE INPUT ATOMS

void checkinputatomtype(int i)
{
    if (!inputAtoms || i < 0 || i >= ModelData.inputAtomCount)
        return;
    InputAtom& atom = inputAtoms[i];
    if (atom.type == 0) {
        setatomelement(i + 1, true);
        return;
    }
    const int element = atom.type % 100;
    for (int e = 0; e < elementCount && e < kElementTableCapacity; ++e)
        if (elementNumber[e] == atom.type || (element != 0 && elementNumber[e] == element))
            return;
    atom.type = 1;
}

void resetmoleculecell()
{
    ModelData.crystalSystem = 8;
    ModelData.rhombohedralAxes = 0;
    for (int32_t& flag : ModelData.useLattice)
        flag = 1;
    for (int i = 0; i < 3; ++i) {
        ModelData.cell[i] = 1.0;
        ModelData.cell[3 + i] = 90.0 * ModelData.degToRad;
    }
    ModelData.acentric = 1;
}

bool zmatatomstoinput(bool replace)
{
    if (!zmatrixtocart())
        return false;
    const int32_t m = zmatCount;
    const int32_t n = replace ? 0 : ModelData.inputAtomCount;
    if (n + m >= ModelData.inputAtomCapacity || !inputAtoms) {
        int32_t capacity = ModelData.inputAtomCapacity;
        void* grown = growarray(inputAtoms, sizeof(InputAtom), &capacity, n + m + 20);
        if (!grown)
            return false;
        inputAtoms = static_cast<InputAtom*>(grown);
        ModelData.inputAtomCapacity = capacity;
    }
    if (replace && loadelementtable() != 1)
        errormessage("Error in file ELEMENTS - standard defaults will be used");
    ModelData.inputAtomCount = n + m;
    for (int32_t i = 0; i < m; ++i) {
        InputAtom& atom = inputAtoms[n + i];
        const ZmatAtom& z = zmatAtoms[i];
        atom = InputAtom{};
        atom.x = z.position[0];
        atom.y = z.position[1];
        atom.z = z.position[2];
        atom.type = z.type;
        static_assert(sizeof atom.label == sizeof z.label, "labels of one size");
        std::memcpy(atom.label, z.label, sizeof atom.label);
        checkinputatomtype(n + i);
    }
    resetmoleculecell();
    return true;
}
