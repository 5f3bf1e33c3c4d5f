// The WIEN2K reader. Every number is read from exactly its columns; every read names its
// stage (1 title, 2 lattice line, 3 the line after it, 4 cell, 5 atom lines, 5.1 multiplicity
// and name lines, 6 symmetry), which the read-failure message shows. A cell no lattice can have
// and a symmetry row that names no coordinate are refused with the file and line.
#include "import/wien2k.h"

#include "base/appstate.h"
#include "base/roundtoint.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "import/readercell.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kWien2kCode = 21;
constexpr double kBohr = 0.529177208;
// Cells a translation may span; beyond, the number is no translation (and no operator text
// could hold it).
constexpr double kTranslationLimit = 100.0;

// Columns first..last (1-based) of a line without its line end; short lines give less.
std::string columns(const char* line, int first, int last)
{
    std::string out;
    const int n = static_cast<int>(std::strcspn(line, "\r\n"));
    for (int c = first; c <= last && c <= n; ++c)
        out += line[c - 1];
    return out;
}

std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

double real(const char* line, int first, int last)
{
    const double v = std::atof(columns(line, first, last).c_str());
    return std::isfinite(v) ? v : 0.0;
}

long integer(const char* line, int first, int last)
{
    return std::atol(columns(line, first, last).c_str());
}

// A translation as operator text: a fraction of denominator 2, 3, 4, 6, 8, 12 or 24 where the
// number is one to within a unit of its last printed digit (rounded or cut, as writers print
// thirds and sixths) but no more than kFractionNear, else the number as written; its sign
// kept, nothing for 0.
std::string translationtext(const std::string& written, double t)
{
    constexpr double kFractionNear = 1e-3; // below half the step of the 24ths
    static const int kDenominators[] = {1, 2, 3, 4, 6, 8, 12, 24};
    const size_t point = written.find('.');
    const size_t digits = point == std::string::npos
                              ? 0
                              : std::strspn(written.c_str() + point + 1, "0123456789");
    const double near = std::min(kFractionNear, std::pow(10.0, -static_cast<double>(digits)));
    const std::string sign = t < 0 ? "-" : "";
    const double size = std::fabs(t);
    char text[48];
    for (int d : kDenominators) {
        const double n = std::round(size * d);
        if (!(std::fabs(size - n / d) <= near))
            continue;
        if (n == 0)
            return "";
        if (d == 1)
            std::snprintf(text, sizeof text, "%s%.0f", sign.c_str(), n);
        else
            std::snprintf(text, sizeof text, "%s%.0f/%d", sign.c_str(), n, d);
        return text;
    }
    std::snprintf(text, sizeof text, "%.8g", t);
    return text;
}

int latticeindex(const std::string& code)
{
    const struct {
        const char* code;
        int index;
    } rows[] = {{"P", 1},   {"H", 1}, {"CYZ", 2}, {"CXZ", 3},
                {"CXY", 4}, {"F", 5}, {"B", 6},   {"R", 7}};
    for (const auto& r : rows)
        if (code == r.code)
            return r.index;
    return 1;
}

// The angles a lattice type fixes: the hexagonal lattice and the face- and body-centred ones,
// which the format keeps to orthogonal axes. The R lattice's angles come from its hexagonal
// axes. Null: the file's angles stand.
const double* fixedangles(const std::string& code)
{
    static const double kHexagonal[3] = {90, 90, 120};
    static const double kOrthogonal[3] = {90, 90, 90};
    if (code == "H")
        return kHexagonal;
    if (code == "F" || code == "B")
        return kOrthogonal;
    return nullptr;
}

class Wien2kReader {
public:
    explicit Wien2kReader(LineReader& in) : in_(in) {}
    // False after a message: the file ended early (the stage is named) or holds what no
    // structure can be.
    bool Read(ImportHeader& h);

private:
    LineReader& in_;
    const char* line_ = "";
    std::string text_;
    double failedAt_ = 0;
    int misnamedAtoms_ = 0, firstMisnamed_ = 0;

    // The next line that does not start with "!" and holds more than blanks.
    bool Next(double stage)
    {
        while (in_.next()) {
            text_ = in_.line();
            if (text_.empty() || text_[0] == '!' || text_.find_first_not_of(' ') == std::string::npos)
                continue;
            line_ = text_.c_str();
            return true;
        }
        failedAt_ = stage;
        return false;
    }
    bool Fail()
    {
        if (in_.failed())
            errormessage("%s", in_.readError().c_str());
        else
            readfailure(failedAt_);
        return false;
    }
    bool Refuse(const std::string& reason)
    {
        errormessage("%s", in_.error(reason).c_str());
        return false;
    }
    void SpaceGroup(ImportHeader& h);
    bool Cell(ImportHeader& h, const std::string& code, bool angstrom);
    bool Atom();
    // firstLine: the line of its first row, which a refusal of the operation names.
    bool Operation(std::string& text, bool& inversion, int& firstLine);
};

// From column 31: the number, "_" or a blank, the Hermann-Mauguin symbol.
void Wien2kReader::SpaceGroup(ImportHeader& h)
{
    const std::string rest = columns(line_, 31, 80);
    std::string number;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '_' || (c == ' ' && !number.empty())) {
            copyimporttext(h.spaceGroupHM, trimmed(rest.substr(i + 1, 24)).c_str());
            if (!number.empty()) {
                h.spaceGroupNo = std::atoi(number.c_str());
                copyimporttext(h.spaceGroupNumberText, number.c_str());
            }
            return;
        }
        if (c != ' ')
            number += c;
    }
}

// The cell line: lengths in bohr (in angstrom where the calculation mode line says so), the
// angles those of the lattice where it fixes them.
bool Wien2kReader::Cell(ImportHeader& h, const std::string& code, bool angstrom)
{
    double cell[6];
    for (int i = 0; i < 6; ++i)
        cell[i] = real(line_, 1 + 10 * i, 10 + 10 * i);
    if (code == "R") {
        const double a = cell[0], c = cell[2];
        if (!(a > 0.0 && c > 0.0))
            return Refuse("no hexagonal axes a and c for the R lattice: " + celltext(cell));
        const double ar = std::sqrt(3 * a * a + c * c) / 3;
        const double alpha = 2 * std::asin(3 / (2 * std::sqrt(3 + c * c / (a * a)))) /
                             AppState.degToRad;
        cell[0] = cell[1] = cell[2] = ar;
        cell[3] = cell[4] = cell[5] = alpha;
    } else if (const double* angles = fixedangles(code)) {
        for (int i = 0; i < 3; ++i)
            cell[3 + i] = angles[i];
    }
    if (!angstrom)
        for (int i = 0; i < 3; ++i)
            cell[i] *= kBohr;
    if (!possiblecell(cell))
        return Refuse("no cell of the " + code + " lattice: " + celltext(cell));
    for (int i = 0; i < 6; ++i)
        h.cell[i] = cell[i];
    h.cellFound = 1;
    return true;
}

// One atom block: the ATOM line, the multiplicity, the further positions, the name line and
// the three lines of the local rotation.
bool Wien2kReader::Atom()
{
    if (!Next(5))
        return Fail();
    if (nocasencmp(line_, "ATOM", 4) != 0 && misnamedAtoms_++ == 0)
        firstMisnamed_ = in_.lineNumber();
    ImportAtom atom{};
    atom.x = real(line_, 13, 22);
    atom.y = real(line_, 26, 35);
    atom.z = real(line_, 39, 48);
    if (!Next(5.1))
        return Fail();
    const long multiplicity = integer(line_, 16, 21);
    for (long k = 1; k < multiplicity; ++k)
        if (!Next(5.1))
            return Fail();
    if (!Next(5.1))
        return Fail();
    std::string label;
    for (char c : columns(line_, 1, 6))
        if (c != ' ' && c != '\t')
            label += c;
    copyimporttext(atom.label, label.c_str());
    const double z = real(line_, 56, 65);
    atom.type = std::fabs(z) < 1e6 ? roundtoint(z) : 0;
    atom.presentFlag = 1;
    atom.displacementKind = -1;
    atom.occupancy = 1.0;
    copyimporttext(atom.labelCopy, atom.label);
    addimportatom(atom, atom.label, atom.label);
    for (int k = 0; k < 3; ++k)
        if (!Next(5))
            return Fail();
    return true;
}

// One operation: three rows and the line with its number. A row without a coefficient of x, y
// or z names no operation. inversion: the rotation part is -1 (a centre of symmetry).
bool Wien2kReader::Operation(std::string& text, bool& inversion, int& firstLine)
{
    text.clear();
    inversion = true;
    for (int row = 0; row < 3; ++row) {
        if (!Next(6))
            return Fail();
        if (row == 0)
            firstLine = in_.lineNumber();
        char part[32];
        if (!wien2krowtext(line_, part, sizeof part))
            return Refuse("symmetry row that cannot be read: \"" + text_ + "\"");
        if (std::strpbrk(part, "xyz") == nullptr)
            return Refuse("symmetry row without a coefficient of x, y or z: \"" + text_ + "\"");
        for (int column = 0; column < 3; ++column)
            inversion = inversion && columns(line_, 1 + 2 * column, 2 + 2 * column) ==
                                         (column == row ? "-1" : " 0");
        if (row > 0)
            text += ",";
        text += part;
    }
    return Next(6) || Fail();
}

bool Wien2kReader::Read(ImportHeader& h)
{
    h.acentric = 1;
    if (!in_.next()) {
        failedAt_ = 1;
        return Fail();
    }
    text_ = in_.line();
    line_ = text_.c_str();
    copyimporttext(h.title, columns(line_, 1, 69).c_str());
    if (!Next(2))
        return Fail();
    const std::string code = trimmed(columns(line_, 1, 3));
    h.latticeIndex = latticeindex(code);
    const long atoms = integer(line_, 28, 30);
    SpaceGroup(h);
    if (!Next(3))
        return Fail();
    // "unit=ang" on the calculation mode line gives the cell in angstrom instead of bohr.
    std::string mode;
    for (char c : text_)
        if (c != ' ')
            mode += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool angstrom = mode.find("unit=ang") != std::string::npos;
    if (!Next(4))
        return Fail();
    if (!Cell(h, code, angstrom))
        return false;
    for (long n = 0; n < atoms; ++n)
        if (!Atom())
            return false;
    if (misnamedAtoms_ > 0)
        showmessage(in_.errorat(firstMisnamed_, "ATOM line not found (" +
                                                    std::to_string(misnamedAtoms_) +
                                                    " atom blocks read without it)"),
                    kCaptionMessage);
    if (!Next(6))
        return Fail();
    const long operations = integer(line_, 1, 4);
    h.hasSymOps = operations > 0 ? 1 : 0;
    for (long n = 0; n < operations; ++n) {
        std::string text;
        bool inversion = false;
        int firstLine = 0;
        if (!Operation(text, inversion, firstLine))
            return false;
        addsymline(text.c_str(), firstLine);
        // The file lists every operation: with the inversion among them the group is centric.
        if (inversion)
            h.acentric = 0;
    }
    return true;
}

} // namespace

bool wien2krowtext(const char* line, char* out, int size)
{
    copyimporttext(out, size, "");
    // The translation from column 7 (its sign) on, however the writing program spelled the
    // number: "0.50000000", " .5000000", ".50", "-0.25".
    const std::string field = trimmed(columns(line, 7, 80));
    double t = 0.0;
    if (!field.empty()) {
        char* end = nullptr;
        t = std::strtod(field.c_str(), &end);
        if (end == field.c_str() || *end != '\0' || !(std::fabs(t) <= kTranslationLimit))
            return false;
    }
    std::string text = translationtext(field, t);
    // The coefficients, two columns each: -1, 0 or 1, however written (" 1", "01", "-1").
    static const char kAxes[3] = {'x', 'y', 'z'};
    for (int i = 0; i < 3; ++i) {
        const std::string c = trimmed(columns(line, 1 + 2 * i, 2 + 2 * i));
        char* end = nullptr;
        const long k = c.empty() ? 0 : std::strtol(c.c_str(), &end, 10);
        if ((!c.empty() && *end != '\0') || k < -1 || k > 1)
            return false;
        if (k != 0)
            text += std::string(k < 0 ? "-" : "+") + kAxes[i];
    }
    copyimporttext(out, size, text.c_str());
    return true;
}

bool readwien2k(bool fileOpen)
{
    setimportformat(kWien2kCode);
    LineReader in;
    if (!openimportlines(fileOpen, in))
        return false;
    resetstructure(0);
    ImportHeader h;
    Wien2kReader reader(in);
    const bool read = reader.Read(h);
    in.close();
    if (read)
        finishimport(false, h);
    return read;
}
