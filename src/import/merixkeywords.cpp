// The keyword generation of MERIX input files: every line starts with a six-character
// keyword (letter case counts) that says what it holds. An atom starts at its "ATBAS1" line
// and is added once, at the first line that completes it.
#include "import/merix.h"

#include "base/textio.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <cstring>
#include <string>

namespace {

constexpr int kLineChars = 255; // readtextline limit; 254 characters kept per line
constexpr int kTextColumn = 7;  // a text value starts after the keyword and one separator
constexpr int kShownChars = 20; // characters of a bad line shown in the message
constexpr int kTitleChars = 79;
constexpr int kSymbolChars = 39;
constexpr int kNumberChars = 31;
constexpr int kPointGroupChars = 5;
constexpr int kOperatorChars = 31;
constexpr int kFileNameChars = 127;

// Matches the whole of word, trailing blanks included, as a case-sensitive prefix of line. So
// "GNIN1 " needs a blank in the sixth column, and a line shorter than word never matches.
bool keyword(const char* line, const char* word)
{
    return std::strncmp(line, word, std::strlen(word)) == 0;
}

// The text value of a line: from its 8th character, blanks at both ends removed, cut to n.
std::string textvalue(const char* line, size_t n)
{
    // A line of seven characters or fewer, such as "TITL  ", has no value and gives an empty text.
    if (std::strlen(line) <= static_cast<size_t>(kTextColumn))
        return std::string();
    std::string text(line + kTextColumn);
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    // Example: for "TITL    Quartz  ", the text from index 7 is " Quartz  ". Skipping the leading
    // blank and cutting to n gives "Quartz  ", and the erase below leaves "Quartz".
    text = text.substr(first, n);
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

// Shows at most the first 20 characters of the line. It returns false so that callers can return
// its result directly.
bool readfailed(const char* line)
{
    errormessage("File read error: %.*s", kShownChars, line);
    return false;
}

} // namespace

// Keeps what follows the last '/', '\\' or ':'; for example, "C:\\data\\sym.cft" becomes
// "sym.cft". memmove is needed because base lies inside name, and the extra byte moves the
// terminator. A name ending in a separator becomes empty.
void merixbasename(char* name)
{
    const char* base = name;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            base = p + 1;
    std::memmove(name, base, std::strlen(base) + 1);
}

bool readmerixkeywords(FILE* stream, ImportHeader& h)
{
    // The header is reset on every call. Acentric stays 1 unless a SYMI line sets it.
    h = ImportHeader{};
    h.acentric = 1;
    // Fields 7, 8 and 10 of the GNIN1 line decide which line completes an atom. They stay 0 until
    // a GNIN1 line is read.
    int32_t g7 = 0, g8 = 0, g10 = 0;
    ImportAtom atom{};
    bool pending = false; // an atom begun by ATBAS1 and not yet added
    char line[kLineChars + 1];
    for (;;) {
        // Both the end of input and a read error end the loop; ferror tells them apart, and the
        // read error shows an empty line text.
        if (readtextline(line, stream) == nullptr) {
            if (std::ferror(stream))
                return readfailed("");
            return true;
        }
        // Drops the line ending, because textvalue trims only blanks and tabs and a '\r' would
        // otherwise stay in stored texts.
        line[std::strcspn(line, "\r\n")] = '\0';
        bool complete = false;
        if (keyword(line, "TITL  ")) {
            copyimporttext(h.title, textvalue(line, kTitleChars).c_str());
        } else if (keyword(line, "GNIN1 ")) {
            char word[16];
            int32_t v[10] = {};
            // Only the keyword and the first number are required; absent fields keep their zero
            // start values.
            if (sscanfields(line, "%s %d %d %d %d %d %d %d %d %d %d", word, &v[0], &v[1], &v[2],
                            &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]) < 2)
                return readfailed(line);
            h.drawKind = v[0];
            h.crystalSystem = v[2];
            for (int i = 0; i < 3; ++i)
                h.translationFlags[i] = v[3 + i];
            g7 = v[6];
            g8 = v[7];
            g10 = v[9];
        } else if (keyword(line, "GNFP1 ")) {
            char word[16];
            double c[6] = {};
            // The count of 7 includes the keyword itself, so all six cell values must be present.
            if (sscanfields(line, "%s %f %f %f %f %f %f ", word, &c[0], &c[1], &c[2], &c[3], &c[4],
                            &c[5]) < 7)
                return readfailed(line);
            std::memcpy(h.cell, c, sizeof c);
            h.cellFound = 1;
        } else if (keyword(line, "SYMI  ")) {
            char word[16];
            int32_t v[7] = {}, pointGroup = 0;
            char letter = '\0';
            // Absent fields stay zero, and an absent centring letter leaves the stored letter
            // empty.
            if (sscanfields(line, "%s %d %d %d %d %d %d %d %c %d", word, &v[0], &v[1], &v[2], &v[3],
                            &v[4], &v[5], &v[6], &letter, &pointGroup) < 2)
                return readfailed(line);
            h.rhombohedralSetting = v[0];
            h.cartPointSymmetry = v[2];
            h.acentric = v[3];
            h.latticeIndex = v[4];
            h.spaceGroupNo = v[5];
            h.uniqueAxis = v[6];
            h.centringLetter[0] = letter;
            h.centringLetter[1] = '\0';
            h.cryPointGroupIndex = pointGroup;
        } else if (keyword(line, "CSPGP ")) {
            copyimporttext(h.spaceGroupHM, textvalue(line, kSymbolChars).c_str());
        } else if (keyword(line, "CNSPG ")) {
            copyimporttext(h.spaceGroupNumberText, textvalue(line, kNumberChars).c_str());
        } else if (keyword(line, "HALL  ")) {
            copyimporttext(h.spaceGroupHall, textvalue(line, kSymbolChars).c_str());
        } else if (keyword(line, "CPTGPI")) {
            copyimporttext(h.pointGroupHM, textvalue(line, kPointGroupChars).c_str());
        } else if (keyword(line, "CPTGPS")) {
            copyimporttext(h.pointGroupSchoenflies, textvalue(line, kPointGroupChars).c_str());
        } else if (keyword(line, "SYMXYZ")) {
            const std::string op = textvalue(line, kOperatorChars);
            // hasSymOps is set only when addsymline accepts the operator; an empty value is
            // skipped.
            if (!op.empty() && addsymline(op.c_str()))
                h.hasSymOps = 1;
        } else if (keyword(line, "CFTIT ")) {
            copyimporttext(h.cartSymFileName, textvalue(line, kFileNameChars).c_str());
            merixbasename(h.cartSymFileName);
        } else if (keyword(line, "ATBAS1")) {
            char word[16], label[64] = {};
            int32_t type = 0;
            double p[5] = {};
            if (sscanfields(line, "%s %s %d %f %f %f %f %f", word, label, &type, &p[0], &p[1],
                            &p[2], &p[3], &p[4]) < 6)
                return readfailed(line);
            // A new ATBAS1 line replaces any atom still pending. A label of "*" leaves the label
            // empty.
            atom = ImportAtom{};
            if (std::strcmp(label, "*") != 0)
                copyimporttext(atom.label, label);
            atom.type = type;
            atom.x = p[0];
            atom.y = p[1];
            atom.z = p[2];
            atom.presentFlag = 1;
            atom.occupancy = 1.0;
            pending = true;
        } else if (keyword(line, "ATBAS2")) {
            // Example: with g8 = 0, ATBAS2 completes the atom. With g8 = 1 and g7 = g10 = 0, ATTFS
            // completes it. With g8 = 1, g7 = 0 and g10 = 1, only ATVEC does.
            complete = g8 == 0 || g7 != 0;
        } else if (keyword(line, "ATTFS ")) {
            complete = g8 != 0 && g7 == 0 && g10 == 0;
        } else if (keyword(line, "ATVEC ")) {
            complete = true;
        }
        // pending is cleared first, so that later completing lines of the same atom do not add it
        // again. A failed add ends the read with false.
        if (complete && pending) {
            pending = false;
            if (!addimportatom(atom, atom.label, ""))
                return false;
        }
        // Ends the read with true as soon as the stream reports its end, after handling the last
        // line read.
        if (std::feof(stream))
            return true;
    }
}
