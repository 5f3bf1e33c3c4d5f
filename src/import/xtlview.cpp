// The XTLVIEW reader. A listing pass names the data sets (title lines), the user chooses one,
// and a reading pass walks to that data set by its position and reads it. Keywords are matched
// without regard to letter case.
#include "import/xtlview.h"

#include "base/strutil.h"
#include "cryst/sglookup.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kCode = 10;
constexpr int kLineChars = 127; // a longer line continues as the next one
constexpr int kNameChars = 32;  // characters of a title line offered as its data set's name
constexpr int kTitleChars = 80;
constexpr int kLabelColumns = 6;
constexpr int kFirstAtoms = 20;
constexpr int kMaxTranslations = 3;  // lattice translations stored; later ones only counted
constexpr double kNear = 0.01;       // matches of coefficients and translations
constexpr double kRightAngles = 180; // cell angles lie below this, degrees

// Axis transpositions of a standard setting: the matrix row by row, and the setting it gives.
struct Transposition {
    int m[9];
    const char* setting;
};
const Transposition kTranspositions[] = {
    {{0, 1, 0, 0, 0, 1, 1, 0, 0}, ":cab"},   {{0, 0, 1, 1, 0, 0, 0, 1, 0}, ":bca"},
    {{1, 0, 0, 0, 0, 1, 0, -1, 0}, ":a-cb"}, {{0, 1, 0, 1, 0, 0, 0, 0, -1}, ":ba-c"},
    {{0, 0, 1, 0, 1, 0, -1, 0, 0}, ":-cba"},
};

// Lattice translations: one translation gives the letter of the centring it describes.
struct Centring {
    double t[3];
    const char* letter;
    int index;
};
// The index belongs to the same numbering that Translations uses for the other letters: P 1, A 2,
// B 3, C 4, F 5, I 6, R 7.
const Centring kSingleTranslations[] = {
    {{0.5, 0.5, 0.5}, "I", 6},
    {{0, 0.5, 0.5}, "A", 2},
    {{0.5, 0, 0.5}, "B", 3},
    {{0.5, 0.5, 0}, "C", 4},
};

// Matches only when the absolute difference is strictly below kNear: 0.495 against 0.5 matches,
// 0.52 does not.
bool near(double a, double b)
{
    return std::fabs(a - b) < kNear;
}
// Measures the distance to the nearest integer, so 0.995 and -1.004 both count as whole numbers
// but 1.02 does not.
bool nearinteger(double a)
{
    return std::fabs(a - std::round(a)) < kNear;
}

// Choose must run before Read, because Read seeks back to the position Choose recorded and relies
// on the data-set count it found.
class XtlReader {
public:
    XtlReader(FILE* f, ImportHeader& h) : f_(f), h_(h) {}
    // Lists the data sets and lets the user choose; 0 on Cancel.
    int Choose();
    // Reads data set n (1-based; with one data set the file's first line is its title).
    bool Read(int n);

private:
    FILE* f_;
    ImportHeader& h_;
    // Stream position taken by Choose; Read returns here so the reading pass sees the same lines
    // as the listing pass.
    long start_ = 0;
    int count_ = 0; // data sets listed
    // Counts the lines read since the last rewind, so error messages give line numbers relative to
    // start_.
    int lineNumber_ = 0;
    // Holds one line, up to kLineChars characters plus two spare; Next strips the line ending in
    // place, and an empty line_ after a failed Next marks end of input.
    char line_[kLineChars + 2] = {};

    // At end of input line_ is emptied as well, so later Begins and Blank tests see an empty line
    // rather than the previous one.
    bool Next()
    {
        if (readtextline(line_, f_) == nullptr) {
            line_[0] = '\0';
            return false;
        }
        line_[std::strcspn(line_, "\r\n")] = '\0';
        ++lineNumber_;
        return true;
    }
    // Compares only the word's length, ignoring case, so Begins("END") also matches "ending" or
    // "ENDX".
    bool Begins(const char* word) const
    {
        return nocasencmp(line_, word, static_cast<int>(std::strlen(word))) == 0;
    }
    bool Blank() const { return line_[std::strspn(line_, " \t")] == '\0'; }
    // Walks the listing: true at the title line of data set n (0: every title is given to
    // adddatasetname and the count is returned in n).
    bool Walk(int& n);
    void Symbol();
    void Cell(int& mode);
    bool Operators();
    void Translations();
    void Transposed(double shift[3], bool& shifted);
    bool Atoms(const double shift[3], bool shifted);
};

// Outside a data set the first non-blank line is a title; inside one, lines are skipped until END.
// A file "A, …, END, B, …, END" therefore lists 2 data sets, and with n = 2 the walk stops with
// "B" in line_.
bool XtlReader::Walk(int& n)
{
    int count = 0;
    bool inside = false;
    while (Next()) {
        // These lines are skipped both inside and outside a data set, so they never count as a
        // title and never close one.
        if (Begins("  ") || Begins("STOP"))
            continue;
        if (!inside) {
            if (Blank())
                continue; // blank lines between data sets name none
            ++count;
            if (n > 0 && count == n)
                return true;
            if (n == 0) {
                // Offers at most the first kNameChars characters of the title; strnlen keeps a
                // shorter title whole. A refused name is taken back out of the count and ends the
                // listing.
                if (!adddatasetname(std::string(line_, strnlen(line_, kNameChars)).c_str(),
                                    count)) {
                    --count;
                    break;
                }
            }
            inside = true;
        } else if (Begins("END")) {
            inside = false;
        }
    }
    if (n == 0)
        n = count;
    return false;
}

int XtlReader::Choose()
{
    // Remembers where the listing starts so that Read can rewind to the same place.
    start_ = std::ftell(f_);
    count_ = 0;
    Walk(count_);
    // With zero or one data set the user is not asked, and data set 1 is read.
    if (count_ <= 1)
        return 1;
    return choosedataset();
}

// Takes the text after "SPACE GROUP", in any case and upper-cased. It drops ':', '=', '(' and ')'
// and leading blanks, turns tabs into spaces and trims the end: "Space group: P 21/c" gives "P
// 21/C". Without the phrase, "not found" is stored.
void XtlReader::Symbol()
{
    std::string upper(line_);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t at = upper.find("SPACE GROUP");
    if (at == std::string::npos) {
        copyimporttext(h_.spaceGroupHM, "not found");
        return;
    }
    std::string symbol;
    for (size_t i = at + std::strlen("SPACE GROUP"); i < upper.size(); ++i) {
        const char c = upper[i];
        if (std::strchr(":=()", c) != nullptr || (symbol.empty() && (c == ' ' || c == '\t')))
            continue;
        symbol += c == '\t' ? ' ' : c;
    }
    symbol.erase(symbol.find_last_not_of(' ') + 1);
    copyimporttext(h_.spaceGroupHM, symbol.c_str());
}

// Needs six cell values and the mode; lengths must be positive and angles must lie between 0 and
// kRightAngles. A rejected cell is not stored and cellFound stays unset.
void XtlReader::Cell(int& mode)
{
    double c[6];
    int32_t m = 1;
    const int n = sscanfields(line_, " %f %f %f %f %f %f %d", &c[0], &c[1], &c[2], &c[3], &c[4],
                              &c[5], &m);
    bool good = n == 7;
    for (int i = 0; i < 6 && good; ++i)
        good = c[i] > 0 && (i < 3 || c[i] < kRightAngles);
    if (!good) {
        errormessage("Error reading cell line");
        // When all seven fields were read, only the ranges failed, so the given mode still steers
        // the rest; otherwise mode 1 goes straight to the atoms.
        mode = n == 7 ? m : 1;
        return;
    }
    std::memcpy(h_.cell, c, sizeof c);
    h_.cellFound = 1;
    mode = m;
}

// Operators given as three rows each; false after a message.
bool XtlReader::Operators()
{
    // The identity is always added first, and the structure counts as acentric until a centre of
    // inversion at the origin is read.
    addsymline("X,Y,Z;");
    h_.acentric = 1;
    int32_t count = 0;
    // A negative count is an error; a count of zero leaves the identity as the only operator.
    if (!Next() || sscanwholefields(line_, " %d", &count) != 1 || count < 0) {
        errormessage("Error reading the operator count - line %d", lineNumber_);
        return false;
    }
    for (int32_t k = 0; k < count; ++k) {
        double rows[3][4];
        for (int r = 0; r < 3; ++r) {
            if (!Next() || sscanfields(line_, " %f %f %f %f", &rows[r][0], &rows[r][1], &rows[r][2],
                                       &rows[r][3]) != 4) {
                errormessage("Error reading symmetry operator %d - line %d", k + 1, lineNumber_);
                return false;
            }
        }
        // An operator with -1 on the diagonal and 0 elsewhere (within kNear) and whole-number
        // translations, e.g. (-1 0 0 0)(0 -1 0 1)(0 0 -1 0), marks the structure centric and is
        // not passed on as a matrix.
        bool inversion = true;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                inversion = inversion && near(rows[r][c], r == c ? -1.0 : 0.0);
        const bool atOrigin = nearinteger(rows[0][3]) && nearinteger(rows[1][3]) &&
                              nearinteger(rows[2][3]);
        if (inversion && atOrigin)
            h_.acentric = 0;
        else if (addsymmatrix(rows))
            h_.hasSymOps = 1;
    }
    return true;
}

// Reads translation lines up to a line without three numbers or an all-zero line; that ending line
// is consumed. One line "0 0.5 0.5" followed by "0 0 0" gives A with index 2.
void XtlReader::Translations()
{
    int k = 0;
    double kept[kMaxTranslations][3] = {};
    for (;;) {
        double t[3] = {};
        if (!Next() || sscanfields(line_, " %f %f %f", &t[0], &t[1], &t[2]) != 3)
            break;
        if (t[0] == 0 && t[1] == 0 && t[2] == 0)
            break;
        if (k < kMaxTranslations)
            std::memcpy(kept[k], t, sizeof t);
        ++k;
    }
    const char* letter = nullptr;
    int index = 0;
    // The number of translations decides the letter; with more than three, or one that is not in
    // kSingleTranslations, the centring letter and lattice index are left as they were.
    if (k == 0) {
        letter = "P";
        index = 1;
    } else if (k == 3) {
        letter = "F";
        index = 5;
    } else if (k == 2) {
        letter = "R";
        index = 7;
    } else if (k == 1) {
        for (const Centring& c : kSingleTranslations)
            if (near(kept[0][0], c.t[0]) && near(kept[0][1], c.t[1]) && near(kept[0][2], c.t[2])) {
                letter = c.letter;
                index = c.index;
            }
    }
    if (letter != nullptr) {
        copyimporttext(h_.centringLetter, letter);
        h_.latticeIndex = index;
    }
}

// Reads an origin-shift line and then three matrix rows. A nonzero shift leaves the symbol
// unchanged and is applied later in Atoms; only an unshifted file has its matrix matched against
// kTranspositions.
void XtlReader::Transposed(double shift[3], bool& shifted)
{
    Next();
    sscanfields(line_, " %f %f %f", &shift[0], &shift[1], &shift[2]);
    int32_t m[9] = {};
    for (int r = 0; r < 3; ++r) {
        Next();
        sscanfields(line_, " %d %d %d", &m[3 * r], &m[3 * r + 1], &m[3 * r + 2]);
    }
    shifted = shift[0] != 0 || shift[1] != 0 || shift[2] != 0;
    if (shifted)
        return;
    for (const Transposition& t : kTranspositions) {
        if (std::equal(t.m, t.m + 5, m)) {
            // The look-up finds a setting by the group's number with the setting code; a symbol
            // it does not know keeps its text and the look-up of the completion reports it.
            const TabSgName* standard = LookupTabSgName(h_.spaceGroupHM, 0);
            // A known symbol becomes its group number plus the setting, e.g. number 14 with ":cab"
            // gives "14:cab"; an unknown symbol keeps its text in front of the setting.
            const std::string symbol = (standard != nullptr ? std::to_string(standard->number)
                                                            : h_.spaceGroupHM) +
                                       t.setting;
            copyimporttext(h_.spaceGroupHM, symbol.c_str());
            return;
        }
    }
    // Reading continues after this message, with the symbol left as it was.
    errormessage("Unknown axis transposition - try using symbol");
}

// Reads atoms until END or end of input. ANISOB and ANISOU demand nine numbers on each atom's
// number line and ISO demands three, but only the first three, the position, are stored.
bool XtlReader::Atoms(const double shift[3], bool shifted)
{
    int thermal = 1;
    while (Next() && !Begins("END")) {
        if (Begins("ANIONS"))
            continue;
        if (Begins("ANISOB")) {
            thermal = 2;
            continue;
        }
        if (Begins("ANISOU")) {
            thermal = 3;
            continue;
        }
        if (Begins("ISO")) {
            thermal = 1;
            continue;
        }
        ImportAtom atom{};
        std::string label;
        // The label is the first kLabelColumns characters without blanks, so "Fe 1  …" gives
        // "Fe1"; a line with a blank label is skipped.
        for (int i = 0; i < kLabelColumns && line_[i] != '\0'; ++i)
            if (line_[i] != ' ' && line_[i] != '\t')
                label += line_[i];
        if (label.empty())
            continue;
        const int labelLine = lineNumber_;
        double v[9] = {};
        const int wanted = thermal == 1 ? 3 : 9;
        if (!Next() || sscanfields(line_, " %f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3],
                                   &v[4], &v[5], &v[6], &v[7], &v[8]) < wanted) {
            skipimportatom("its line of numbers is incomplete", labelLine);
            // When the number line was missing because input ended, reading stops and the atoms
            // read so far are kept.
            if (line_[0] == '\0' && std::feof(f_))
                break;
            continue;
        }
        double p[3] = {v[0], v[1], v[2]};
        // The shift is added and the result wrapped once into [0, 1): 0.8 + 0.5 gives 0.3, and 0.1
        // - 0.3 gives 0.8.
        if (shifted)
            for (int i = 0; i < 3; ++i) {
                p[i] += shift[i];
                if (p[i] < 0)
                    p[i] += 1;
                else if (p[i] >= 1)
                    p[i] -= 1;
            }
        atom.x = p[0];
        atom.y = p[1];
        atom.z = p[2];
        copyimporttext(atom.label, label.c_str());
        atom.presentFlag = 1;
        atom.occupancy = 1.0;
        // A refused atom ends the whole read with false.
        if (!addimportatom(atom, atom.label, ""))
            return false;
    }
    return true;
}

bool XtlReader::Read(int n)
{
    // Rewinds to where Choose began the listing and restarts the line count there.
    std::fseek(f_, start_, SEEK_SET);
    lineNumber_ = 0;
    if (count_ > 1) {
        if (!Walk(n)) {
            errormessage("Data set %d not found", n); // the file changed since the listing
            return false;
        }
    } else {
        // With a single data set the first line read is taken as the title, even if it is blank.
        Next();
    }
    // Clears whatever an earlier pass left in the header before filling it again.
    h_ = ImportHeader{};
    h_.acentric = 1;
    copyimporttext(h_.title, "XTLVIEW file");
    copyimporttext(h_.title, std::string(line_, strnlen(line_, kTitleChars)).c_str());
    // The layout is fixed, not searched: title, one line that is skipped, the space-group line,
    // then the cell line.
    Next();
    Next();
    Symbol();
    Next();
    int mode = 1;
    Cell(mode);
    double shift[3] = {};
    bool shifted = false;
    // Mode 0 means explicit operators followed by translations; a negative mode means a shift or a
    // transposition; a positive mode means the symbol alone.
    if (mode == 0) {
        if (!Operators())
            return false;
        Translations();
    } else if (mode < 0) {
        Transposed(shift, shifted);
    }
    return Atoms(shift, shifted);
}

void closeimport()
{
    if (importStream != nullptr)
        std::fclose(importStream);
    // Cleared after closing so that a second call does nothing.
    importStream = nullptr;
}

} // namespace

bool parsextlview(FILE* stream, ImportHeader& header)
{
    header = ImportHeader{};
    header.acentric = 1;
    XtlReader reader(stream, header);
    const int chosen = reader.Choose();
    // A Cancel in the chooser returns false without a message.
    if (chosen == 0)
        return false;
    return reader.Read(chosen);
}

bool readxtlview(bool fileOpen)
{
    // When fileOpen is true, importStream must already be open; otherwise the format is set, the
    // options are asked for and the file is opened here.
    if (!fileOpen) {
        setimportformat(kCode);
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    resetstructure(0);
    growinputatoms(kFirstAtoms);
    ImportHeader header;
    const bool read = parsextlview(importStream, header);
    // The stream is closed whether or not parsing succeeded; the import is finished only after a
    // successful read.
    closeimport();
    if (read)
        finishimport(false, header);
    return read;
}
