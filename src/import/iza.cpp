// The IZA reader. Keyword lines may come in any order before "Atomic coordinates"; lines it
// does not know are passed over. The cell counts as found only when both cell lines were read;
// cell lines that describe no cell refuse the file.
#include "import/iza.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "import/readercell.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The import code handed to setimportformat, which readiza calls before anything else, even when
// the file is already open.
constexpr int kIzaCode = 22;
constexpr int kTitleChars = 75;
constexpr int kMaterialChars = 60;

// Case-insensitive prefix test over the length of word, so "CRYSTAL DATA: ..." matches "Crystal
// data:".
bool startsnocase(const char* line, const char* word)
{
    return nocasencmp(line, word, static_cast<int>(std::strlen(word))) == 0;
}

// True for an empty line or one of blanks, tabs and line ends only; only atom lines are tested
// with it.
bool blank(const char* line)
{
    for (const char* p = line; *p != '\0'; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
            return false;
    return true;
}

// The line without its line end.
std::string text(const char* line)
{
    return std::string(line, std::strcspn(line, "\r\n"));
}

// A cell line: word, word, number, three words, number, three words, number. False when not
// one item was read; the numbers the line does not hold are 0.
bool cellline(const char* line, double v[3])
{
    char w[8][40];
    v[0] = v[1] = v[2] = 0;
    // n counts every item read, words included, so a line of words alone still counts as read and
    // leaves all three numbers at 0; possiblecell then refuses such a cell.
    const int n = sscanfields(line, " %s %s %f %s %s %s %f %s %s %s %f", w[0], w[1], &v[0], w[2],
                              w[3], w[4], &v[1], w[5], w[6], w[7], &v[2]);
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i]))
            v[i] = 0;
    return n > 0;
}

// False after a message: the cell lines give no cell.
bool readfile(ImportHeader& h)
{
    ImportLine line;
    bool titleSeen = false, atoms = false, lengths = false, angles = false;
    int lineNo = 0, cellLine = 0;
    while (readtextline(line, importStream) != nullptr) {
        ++lineNo;
        // Only a bare "\n" is passed over here; a "\r\n" line goes on to the keyword tests, which
        // it cannot match.
        if (line[0] == '\n')
            continue;
        // After "Atomic coordinates" no keyword is looked for again: every non-blank line up to
        // the end is an atom line.
        if (atoms) {
            if (blank(line))
                continue;
            ImportAtom atom{};
            char type[40] = {};
            double v[5] = {};
            // Label, type, x, y, z, then occupancy and displacement; with n of 5, both of the last
            // two stay at 0 from the zero-filled v.
            const int n = sscanfields(line, " %s %s %f %f %f %f %f", atom.label, type, &v[0], &v[1],
                                      &v[2], &v[3], &v[4]);
            bool finite = true;
            for (double x : v)
                finite = finite && std::isfinite(x);
            if (n < 5 || !finite) {
                skipimportatom("atom line without label, type and three coordinates", lineNo);
                continue;
            }
            atom.x = v[0];
            atom.y = v[1];
            atom.z = v[2];
            atom.occupancy = v[3];
            atom.isoDisplacement = v[4];
            // The displacement goes into the first anisotropic slot as well; kind 6 marks it as B.
            atom.anisoDisplacement[0] = v[4];
            atom.displacementKind = 6;
            atom.hasDisplacement = 1;
            atom.presentFlag = 1;
            copyimporttext(atom.labelCopy, atom.label);
            // The four-byte field cuts the type to three characters before the element lookup.
            char typeText[4] = {};
            copyimporttext(typeText, type);
            addimportatom(atom, atom.label, typeText);
            continue;
        }
        // The first non-empty line is the title and is still tested for keywords below.
        if (!titleSeen) {
            titleSeen = true;
            copyimporttext(h.title, text(line).substr(0, kTitleChars).c_str());
        }
        if (startsnocase(line, "Material name:")) {
            const std::string whole = text(line);
            // Skips the 14-character keyword and one more character; for example "Material name:
            // MFI" gives "MFI", appended as "<title>-MFI" and cut to the title field.
            const std::string name = whole.size() > 15 ? whole.substr(15, kMaterialChars) : "";
            copyimporttext(h.title, (std::string(h.title) + "-" + name).c_str());
        } else if (startsnocase(line, "Crystal data:")) {
            char w[7][40] = {};
            const int n = sscanfields(line, " %s %s %s %s %s %s %s", w[0], w[1], w[2], w[3], w[4],
                                      w[5], w[6]);
            if (n < 1) {
                errormessage("Error reading Space Group line");
            } else {
                // Clears the "-P 1" preset of readiza, so the symbol read here takes over.
                h.spaceGroupHall[0] = '\0';
                if (n >= 5)
                    copyimporttext(h.spaceGroupHM, w[4]);
                if (n >= 7) {
                    std::string number = w[6];
                    // %s never stores an empty word, so the number's last character can be dropped
                    // safely.
                    number.pop_back();
                    copyimporttext(h.spaceGroupNumberText, number.c_str());
                }
            }
            double v[3];
            // The two lines after "Crystal data:" are taken as the cell lines whatever they hold.
            if (readtextline(line, importStream) == nullptr) {
                errormessage("a, b, c line not found");
            } else if (!cellline(line, v)) {
                errormessage("Error reading a, b, c line");
            } else {
                lengths = true;
                for (int i = 0; i < 3; ++i)
                    h.cell[i] = v[i];
            }
            if (readtextline(line, importStream) == nullptr) {
                errormessage("alpha, beta, gamma line not found");
            } else if (!cellline(line, v)) {
                errormessage("Error reading alpha, beta, gamma line");
            } else {
                angles = true;
                for (int i = 0; i < 3; ++i)
                    h.cell[3 + i] = v[i];
            }
            lineNo += 2;
            cellLine = lineNo - 1;
        } else if (startsnocase(line, "Atomic coordinates")) {
            atoms = true;
        }
    }
    // Replaces the preset 1 of readiza: one cell line missing means no cell.
    h.cellFound = lengths && angles ? 1 : 0;
    if (h.cellFound && !possiblecell(h.cell)) {
        errormessage("%s, lines %d-%d: no cell: %s", AppState.importFilePath.c_str(), cellLine,
                     cellLine + 1, celltext(h.cell).c_str());
        return false;
    }
    // No atom section is reported but not refused; the dispatcher refuses a structure without
    // atoms.
    if (!atoms)
        errormessage("End of file or read error");
    return true;
}

} // namespace

bool readiza(bool fileOpen)
{
    setimportformat(kIzaCode);
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    // Mode 2 stores the identity operator first, and finishimport(true) makes the stored operators
    // the symmetry source.
    resetstructure(2);
    // The first room only; the array grows as atoms come.
    if (!growinputatoms(20)) {
        std::fclose(importStream);
        importStream = nullptr;
        return false;
    }
    // Preset triclinic centric header; readfile may replace the symbol, number text and cell.
    ImportHeader h;
    h.cellFound = 1;
    copyimporttext(h.centringLetter, "P");
    h.spaceGroupNo = 2;
    copyimporttext(h.spaceGroupNumberText, "2");
    copyimporttext(h.spaceGroupHall, "-P 1");
    copyimporttext(h.pointGroupSchoenflies, "i");
    copyimporttext(h.pointGroupHM, "B1");
    h.latticeIndex = 1;
    h.uniqueAxis = 1;
    h.acentric = 0;
    const bool read = readfile(h);
    // The stream is closed and cleared whether or not the read succeeded.
    std::fclose(importStream);
    importStream = nullptr;
    if (read)
        finishimport(true, h);
    return read;
}
