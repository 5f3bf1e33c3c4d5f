// The Holm ATOMS reader: the keyword input of an EXAFS crystallography program. Keywords stand
// anywhere in a line, several to a line or one a line, separated by blanks, tabs, "=" or ",";
// "!" starts a comment, and lines that begin with "!", "%" or "#" are comments. "title" and
// "space" take the rest of their line; the cell keywords a, b, c, alpha, beta, gamma take the
// number after them; "atoms" (or "atom") ends the keywords, and the atom list runs to the end
// of the file or to a line of dashes. Coordinates may be written as fractions such as 1/4.
#include "import/holmatoms.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kHolmCode = 20;
constexpr int kTitleChars = 75;
constexpr int kSymbolChars = 39;
constexpr double kLargestLength = 1e6; // Angstrom; no cell keyword takes a larger number

// One atom line as read.
struct HolmAtom {
    std::string element, tag;
    double xyz[3] = {};
};

// What the keywords of a file gave, before the lattice fills in what they left out.
struct HolmFile {
    std::string title;
    std::string symbol;
    int symbolLine = 0;
    std::optional<double> cell[6]; // a, b, c (Angstrom), alpha, beta, gamma (degrees)
    bool atomList = false;
    std::vector<HolmAtom> atoms;
};

const char* const kCellKeywords[6] = {"a", "b", "c", "alpha", "beta", "gamma"};

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// A comment line: its first character that is not blank is "!", "%" or "#" (the writing
// program's trailer, "%# Input-mode Time-stamp ...", is one).
bool commentline(const std::string& line)
{
    const size_t p = line.find_first_not_of(" \t");
    return p != std::string::npos && std::strchr("!%#", line[p]) != nullptr;
}

// A word of a line and the column after it.
struct Word {
    std::string text;
    size_t end = 0;
};

std::vector<Word> wordsof(const std::string& line, const char* separators)
{
    std::vector<Word> words;
    size_t p = 0;
    while ((p = line.find_first_not_of(separators, p)) != std::string::npos) {
        const size_t end = std::min(line.find_first_of(separators, p), line.size());
        words.push_back({line.substr(p, end - p), end});
        p = end;
    }
    return words;
}

// A plain number within the range of a cell value.
bool cellnumber(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(value) && std::fabs(value) < kLargestLength;
}

// A coordinate: a number or a fraction such as 1/4 or -3/4.
bool holmcoordinate(const std::string& word, double& value)
{
    const size_t slash = word.find('/');
    if (slash == std::string::npos)
        return cellnumber(word, value);
    double numerator = 0, denominator = 0;
    if (!cellnumber(word.substr(0, slash), numerator) ||
        !cellnumber(word.substr(slash + 1), denominator) || denominator == 0.0 ||
        word.find_first_of("+-", slash) != std::string::npos)
        return false;
    value = numerator / denominator;
    return true;
}

class HolmReader {
public:
    explicit HolmReader(LineReader& in) : in_(in) {}
    // False after a message naming the file and line: the file cannot be read as it stands.
    bool Read(HolmFile& file);

private:
    LineReader& in_;

    bool Keywords(HolmFile& file);
    void Atom(HolmFile& file);
    bool Fail(const std::string& reason)
    {
        errormessage("%s", in_.error(reason).c_str());
        return false;
    }
};

// The keywords of one line; false after a message.
bool HolmReader::Keywords(HolmFile& file)
{
    std::string line = in_.line();
    line = line.substr(0, line.find('!'));
    const std::vector<Word> words = wordsof(line, " \t=,");
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string key = lower(words[i].text);
        const std::string rest = line.substr(words[i].end);
        if (key == "title") {
            // The rest of the line; only the first title line counts.
            if (file.title.empty()) {
                const size_t start = rest.find_first_not_of(" \t=");
                if (start != std::string::npos)
                    file.title = trimmed(rest.substr(start)).substr(0, kTitleChars);
            }
            return true;
        }
        if (key == "space") {
            std::string symbol = rest;
            for (char& c : symbol)
                if (c == '=')
                    c = ' ';
            symbol = trimmed(symbol);
            if (symbol.empty())
                return Fail("\"space\" without a space-group symbol");
            if (symbol.size() > static_cast<size_t>(kSymbolChars))
                return Fail("space-group symbol longer than " + std::to_string(kSymbolChars) +
                            " characters: " + symbol);
            if (!file.symbol.empty() && lower(file.symbol) != lower(symbol))
                return Fail("a second space group \"" + symbol + "\" (line " +
                            std::to_string(file.symbolLine) + " gave \"" + file.symbol + "\")");
            file.symbol = symbol;
            file.symbolLine = in_.lineNumber();
            return true;
        }
        if (key == "atom" || key == "atoms") {
            file.atomList = true;
            return true;
        }
        for (int k = 0; k < 6; ++k) {
            double value = 0;
            if (key == kCellKeywords[k] && i + 1 < words.size() &&
                cellnumber(words[i + 1].text, value)) {
                if (value <= 0.0 || (k >= 3 && value >= 180.0))
                    return Fail(std::string("cell value ") + kCellKeywords[k] + " = " +
                                words[i + 1].text + " is not a length or an angle of a cell");
                file.cell[k] = value;
                ++i;
                break;
            }
        }
    }
    return true;
}

// One line of the atom list: element, x, y, z, tag.
void HolmReader::Atom(HolmFile& file)
{
    std::string line = in_.line();
    line = line.substr(0, line.find('!'));
    const std::vector<Word> words = wordsof(line, " \t,");
    if (words.empty())
        return;
    HolmAtom atom;
    bool read = words.size() >= 4 && std::isalpha(static_cast<unsigned char>(words[0].text[0]));
    for (int k = 0; read && k < 3; ++k)
        read = holmcoordinate(words[1 + k].text, atom.xyz[k]);
    if (!read) {
        skipimportatom("atom line without element symbol and three coordinates",
                       in_.lineNumber());
        return;
    }
    atom.element = words[0].text;
    if (words.size() >= 5)
        atom.tag = words[4].text;
    file.atoms.push_back(atom);
}

bool HolmReader::Read(HolmFile& file)
{
    while (in_.next()) {
        const std::string& line = in_.line();
        if (commentline(line))
            continue;
        if (file.atomList) {
            if (trimmed(line).compare(0, 5, "-----") == 0)
                break;
            Atom(file);
        } else if (!Keywords(file)) {
            return false;
        }
    }
    if (in_.failed())
        return Fail(in_.readError());
    // A file without its atom list still gives its cell and symbol; the completion reports
    // that no atoms were found.
    if (!file.atomList)
        errormessage("End of file or read error");
    return true;
}

// The cell the lattice gives where the keywords leave values out; false after a message.
bool completecell(const LineReader& in, HolmFile& file, double cell[6], bool& rhombohedral)
{
    if (!file.cell[0]) {
        errormessage("%s", (in.fileName() + ": no cell length (keyword \"a\")").c_str());
        return false;
    }
    // b and c default to the length before them, the angles to 90 degrees.
    cell[0] = *file.cell[0];
    cell[1] = file.cell[1].value_or(cell[0]);
    cell[2] = file.cell[2].value_or(cell[1]);
    for (int k = 3; k < 6; ++k)
        cell[k] = file.cell[k].value_or(90.0);
    rhombohedral = false;
    const std::string symbol = trimmed(file.symbol);
    if (symbol.empty())
        return true;
    if (symbol[0] == 'R' || symbol[0] == 'r') {
        // Hexagonal axes where the file gives c apart from a or gamma; rhombohedral axes where
        // it gives alpha instead.
        const bool hexagonal = (file.cell[2] && std::fabs(*file.cell[2] - cell[0]) > 1e-9) ||
                               file.cell[5];
        if (hexagonal) {
            cell[1] = cell[0];
            cell[5] = file.cell[5].value_or(120.0);
        } else if (file.cell[3]) {
            rhombohedral = true;
            cell[1] = cell[2] = cell[0];
            cell[4] = file.cell[4].value_or(cell[3]);
            cell[5] = file.cell[5].value_or(cell[3]);
        } else {
            errormessage("%s", in.errorat(file.symbolLine,
                                          "rhombohedral space group " + symbol +
                                              " needs alpha (rhombohedral axes) or c "
                                              "(hexagonal axes)")
                                   .c_str());
            return false;
        }
        return true;
    }
    // A hexagonal or trigonal group (first digit after the lattice letter 3 or 6).
    for (size_t i = 1; i < symbol.size(); ++i) {
        const char c = symbol[i];
        if (c == ' ' || c == '-')
            continue;
        if ((c == '3' || c == '6') && !file.cell[5])
            cell[5] = 120.0;
        break;
    }
    return true;
}

} // namespace

bool readholmatoms(bool fileOpen)
{
    setimportformat(kHolmCode);
    LineReader in;
    if (!openimportlines(fileOpen, in))
        return false;
    resetstructure(0);
    HolmFile file;
    HolmReader reader(in);
    double cell[6];
    bool rhombohedral = false;
    if (!reader.Read(file) || !completecell(in, file, cell, rhombohedral))
        return false;
    if (!growinputatoms(static_cast<int>(file.atoms.size()) + 1))
        return false;
    for (const HolmAtom& a : file.atoms) {
        ImportAtom atom{};
        atom.x = a.xyz[0];
        atom.y = a.xyz[1];
        atom.z = a.xyz[2];
        // Without a tag the element symbol labels the atom.
        copyimporttext(atom.label, (a.tag.empty() ? a.element : a.tag).c_str());
        atom.presentFlag = 1;
        atom.occupancy = 1.0;
        char typeText[sizeof atom.typeText];
        copyimporttext(typeText, a.element.c_str());
        if (!addimportatom(atom, atom.label, typeText))
            return false;
    }
    ImportHeader h;
    h.acentric = 0;
    h.cellFound = 1;
    h.uniqueAxis = 1;
    copyimporttext(h.spaceGroupNumberText, "0");
    for (int k = 0; k < 6; ++k)
        h.cell[k] = cell[k];
    copyimporttext(h.title, file.title.c_str());
    const std::string symbol = trimmed(file.symbol) + (rhombohedral ? ":R" : "");
    copyimporttext(h.spaceGroupHM, symbol.c_str());
    in.close();
    finishimport(true, h);
    return true;
}
