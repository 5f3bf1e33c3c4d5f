// The Holm ATOMS reader. Keyword lines are recognised by their beginning (no leading blank);
// the two lines after "space" are the lengths and the angles, whatever they hold. A symbol that
// begins with R is taken on rhombohedral axes; a 3 or 6 as the first digit gives gamma 120.
#include "import/holmatoms.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kHolmCode = 20;
constexpr int kTitleChars = 75;
constexpr int kSymbolChars = 39;

bool startsnocase(const char* line, const char* word)
{
    return nocasencmp(line, word, static_cast<int>(std::strlen(word))) == 0;
}

std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The line without its line end.
std::string text(const char* line)
{
    return std::string(line, std::strcspn(line, "\r\n"));
}

bool number(const std::string& token, double& value)
{
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end != token.c_str() && *end == '\0' && std::isfinite(value) && std::fabs(value) < 1e6;
}

// The keyword-value pairs of a lengths or angles line: tokens split at blanks, tabs and "=",
// keywords compared in lower case, a value taken only when it is a number.
std::vector<std::pair<std::string, double>> pairs(const char* line)
{
    std::vector<std::string> tokens;
    std::string token;
    for (const char* p = line;; ++p) {
        const char c = *p;
        if (c == '\0' || c == ' ' || c == '\t' || c == '=' || c == '\n' || c == '\r') {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
            if (c == '\0')
                break;
        } else {
            token += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    std::vector<std::pair<std::string, double>> out;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        double v;
        if (number(tokens[i + 1], v)) {
            out.emplace_back(tokens[i], v);
            ++i;
        }
    }
    return out;
}

class HolmReader {
public:
    explicit HolmReader(ImportHeader& h) : h_(h) {}
    void Read();

private:
    ImportHeader& h_;
    ImportLine line_ = {};
    int lineNo_ = 0;
    bool rhombohedral_ = false;

    bool Next()
    {
        if (readtextline(line_, importStream) == nullptr)
            return false;
        ++lineNo_;
        return true;
    }
    void Symbol();
    void Atoms();
};

void HolmReader::Symbol()
{
    std::string symbol = text(line_).substr(5);
    for (char& c : symbol)
        if (c == '=')
            c = ' ';
    symbol = trimmed(symbol).substr(0, kSymbolChars);
    if (!symbol.empty() && (symbol[0] == 'R' || symbol[0] == 'r')) {
        symbol += ":R";
        rhombohedral_ = true;
    } else {
        for (size_t i = 1; i < symbol.size(); ++i) {
            const char c = symbol[i];
            if (c == ' ' || c == '-')
                continue;
            if (c == '3' || c == '6')
                h_.cell[5] = 120.0;
            break;
        }
    }
    copyimporttext(h_.spaceGroupHM, symbol.c_str());
}

void HolmReader::Atoms()
{
    while (Next()) {
        if (std::strncmp(line_, "-----", 5) == 0)
            return;
        const std::string whole = trimmed(text(line_));
        if (whole.empty() || whole[0] == '!')
            continue;
        ImportAtom atom{};
        char symbol[40] = {}, tag[40] = {}, extra[40] = {};
        const int n = sscanfields(line_, " %s %f %f %f %s %s", symbol, &atom.x, &atom.y, &atom.z,
                                  tag, extra);
        if (n < 4 || !std::isfinite(atom.x) || !std::isfinite(atom.y) || !std::isfinite(atom.z)) {
            skipimportatom("atom line without element symbol and three coordinates", lineNo_);
            continue;
        }
        // Without a tag the element symbol labels the atom.
        copyimporttext(atom.label, n >= 5 ? tag : symbol);
        atom.presentFlag = 1;
        atom.occupancy = 1.0;
        char typeText[sizeof atom.typeText];
        copyimporttext(typeText, symbol);
        addimportatom(atom, atom.label, typeText);
    }
}

void HolmReader::Read()
{
    bool titleSeen = false;
    while (Next()) {
        if (startsnocase(line_, "title")) {
            if (titleSeen)
                continue;
            titleSeen = true;
            std::string title = text(line_).substr(5);
            title = title.substr(0, title.find('!'));
            const size_t start = title.find_first_not_of(" \t=");
            title = start == std::string::npos ? "" : trimmed(title.substr(start));
            copyimporttext(h_.title, title.substr(0, kTitleChars).c_str());
        } else if (startsnocase(line_, "space")) {
            Symbol();
            if (!Next())
                break;
            for (const auto& [key, value] : pairs(line_)) {
                if (key == "a")
                    h_.cell[0] = h_.cell[1] = h_.cell[2] = value;
                else if (key == "b")
                    h_.cell[1] = h_.cell[2] = value;
                else if (key == "c")
                    h_.cell[2] = value;
            }
            if (!Next())
                break;
            for (const auto& [key, value] : pairs(line_)) {
                if (key == "alpha") {
                    h_.cell[3] = value;
                    if (rhombohedral_)
                        h_.cell[4] = h_.cell[5] = value;
                } else if (key == "beta") {
                    h_.cell[4] = value;
                } else if (key == "gamma") {
                    h_.cell[5] = value;
                }
            }
            if (startsnocase(line_, "atom")) {
                Atoms();
                return;
            }
        } else if (startsnocase(line_, "atom")) {
            Atoms();
            return;
        }
    }
    errormessage("End of file or read error");
}

} // namespace

bool readholmatoms(bool fileOpen)
{
    setimportformat(kHolmCode);
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    resetstructure(0);
    if (!growinputatoms(20)) {
        std::fclose(importStream);
        importStream = nullptr;
        return false;
    }
    ImportHeader h;
    h.acentric = 0;
    h.cellFound = 1;
    h.uniqueAxis = 1;
    copyimporttext(h.spaceGroupNumberText, "0");
    const double cell[6] = {1, 1, 1, 90, 90, 90};
    std::copy(cell, cell + 6, h.cell);
    HolmReader reader(h);
    reader.Read();
    std::fclose(importStream);
    importStream = nullptr;
    finishimport(true, h);
    return true;
}
