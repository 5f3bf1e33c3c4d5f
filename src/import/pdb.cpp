// The PDB reader. Unlike the other readers it writes the molecule set-up and, after a Yes to
// the conversion, the cell and symmetry into the data set itself; atoms still go through the
// core's atom store, so the element look-up and the array growth are the common ones.
#include "import/pdb.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "cryst/sgsetup.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "model/crystalsystem.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kPdbCode = 15;
constexpr int kSymSpaceGroup = 1;
constexpr int kSymNone = 5;
constexpr int kLineChars = 89; // a longer line goes on as the next line

// Columns first..last (1-based) of a line as a text; missing columns are blanks.
std::string columns(const char* line, int first, int last)
{
    std::string out;
    const int n = static_cast<int>(std::strlen(line));
    for (int c = first; c <= last; ++c)
        out += c <= n ? line[c - 1] : ' ';
    return out;
}

std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool startsnocase(const char* line, const char* word)
{
    return nocasencmp(line, word, static_cast<int>(std::strlen(word))) == 0;
}

// The record name of a line: its first word, as "END" of an "END" line but not of "ENDMDL".
bool isrecord(const char* line, const char* name)
{
    const size_t n = std::strlen(name);
    return startsnocase(line, name) && (line[n] == '\0' || line[n] == ' ' || line[n] == '\r');
}

// The number in columns first..last (1-based). The coordinate columns of an atom record are
// fixed and may touch ("1002.3891002.1441003.016"), so a field is read whole or not at all.
bool columnnumber(const char* line, int first, int last, double& value)
{
    const std::string text = trimmed(columns(line, first, last));
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The data set as a molecule: primitive, no symmetry, the unit cell of Cartesian axes.
void setupmolecule()
{
    ModelDataBlock& m = ModelData;
    copyimporttext(m.centringLetter, "P");
    m.latticeIndex = 1;
    m.acentric = 1;
    m.symOpCount = 0;
    addsymline("X,Y,Z;");
    m.symOption = kSymNone;
    m.pointGroupNumber = 1;
    m.rhombohedralAxes = 0;
    std::fill(m.useLattice, m.useLattice + 3, 1);
    for (int i = 0; i < 3; ++i) {
        m.cell[i] = 1.0;
        m.cell[3 + i] = 90.0 * m.degToRad;
    }
    copyimporttext(m.spaceGroupHM, "P1");
    copyimporttext(m.spaceGroupHall, "P 1");
    copyimporttext(m.spaceGroupNumber, "1");
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Fractional coordinates S r + U, the cell of the columns of S^-1 and the CRYST1 symbol.
// False when S is singular (the molecule stays).
bool tocrystal(const double s[3][3], const double u[3], const std::string& symbol, int symbolLine)
{
    double inverse[9]; // column by column: element (i, j) at 3 * j + i
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inverse[3 * j + i] = s[i][j];
    if (invertmatrix3(inverse) == 0.0) {
        errormessage("The SCALE matrix of this file is singular - the structure stays a "
                     "molecule in Cartesian coordinates");
        return false;
    }
    ModelDataBlock& m = ModelData;
    for (int n = 0; n < m.inputAtomCount; ++n) {
        InputAtom& a = inputAtoms[n];
        const double r[3] = {a.x, a.y, a.z};
        a.x = dot(s[0], r) + u[0];
        a.y = dot(s[1], r) + u[1];
        a.z = dot(s[2], r) + u[2];
    }
    const double* axis[3] = {inverse, inverse + 3, inverse + 6};
    double length[3];
    for (int j = 0; j < 3; ++j)
        length[j] = std::sqrt(dot(axis[j], axis[j]));
    auto angle = [&](int p, int q) {
        const double c = dot(axis[p], axis[q]) / (length[p] * length[q]);
        return std::acos(std::max(-1.0, std::min(1.0, c)));
    };
    m.cell[0] = length[0];
    m.cell[1] = length[1];
    m.cell[2] = length[2];
    m.cell[3] = angle(1, 2);
    m.cell[4] = angle(0, 2);
    m.cell[5] = angle(0, 1);
    std::fill(m.useLattice, m.useLattice + 3, 0);
    m.symbolKind = kSymbolHermannMauguin;
    m.symOption = kSymSpaceGroup;
    const std::string name = pdbspacegroupname(symbol);
    copyimporttext(m.spaceGroupHM, name.c_str());
    m.spaceGroupHall[0] = '\0';
    m.spaceGroupNumber[0] = '\0';
    setcrystalsystem();
    if (assignspacegroup(kSymbolHermannMauguin) == 0) {
        // The atoms alone, without the symmetry the file names, are not its structure.
        refuseimport("the space-group symbol \"" + symbol + "\" of the CRYST1 record" +
                     (symbolLine > 0 ? " in line " + std::to_string(symbolLine) : "") +
                     " cannot be assigned");
        return false;
    }
    return true;
}

bool readrecords(double scale[3][3], double shift[3], std::string& symbol, int& symbolLine)
{
    char line[kLineChars + 2];
    bool formatV2 = false, altSeen = false;
    char altChosen = ' ';
    int lineNo = 0;
    int models = 0;         // MODEL records met
    int frames = 0;         // runs of atoms closed by END or ENDMDL (trajectory frames)
    bool inFrame = false;   // atoms met since the last END or ENDMDL
    bool pastFirst = false; // the first model has ended: further atoms belong to other models
    ModelData.title[0] = '\0';
    while (readtextline(line, importStream) != nullptr) {
        ++lineNo;
        for (char* p = line; *p != '\0'; ++p)
            if (*p == '\n')
                *p = '\0';
        const bool atomRecord = startsnocase(line, "ATOM") || startsnocase(line, "HETATM");
        if (atomRecord && !inFrame) {
            inFrame = true;
            ++frames;
        }
        if (startsnocase(line, "MODEL ")) {
            ++models;
        } else if (startsnocase(line, "ENDMDL") || isrecord(line, "END")) {
            // Trajectory writers close each frame with END, or with ENDMDL without MODEL.
            pastFirst = pastFirst || frames > 0;
            inFrame = false;
        } else if (pastFirst && atomRecord) {
            continue; // an atom of a later model or frame is another structure
        } else if (startsnocase(line, "REMARK")) {
            formatV2 = formatV2 || std::strstr(line, "V. 2.0") != nullptr;
        } else if (startsnocase(line, "HEADER")) {
            const std::string id = trimmed(columns(line, 63, 66));
            std::string text = columns(line, 11, 62);
            text.erase(text.find_last_not_of(' ') + 1);
            storeimportedtext(ModelData.title, (id.empty() ? text : id + " " + text).c_str());
        } else if (startsnocase(line, "CRYST1")) {
            symbol = trimmed(columns(line, 56, 66));
            symbolLine = lineNo;
        } else if (startsnocase(line, "SCALE1") || startsnocase(line, "SCALE2") ||
                   startsnocase(line, "SCALE3")) {
            const int n = line[5] - '1';
            double v[4] = {scale[n][0], scale[n][1], scale[n][2], shift[n]};
            const int read = sscanfields(columns(line, 8, kLineChars).c_str(), "%f %f %f %f", &v[0],
                                         &v[1], &v[2], &v[3]);
            for (int j = 0; j < 3; ++j)
                scale[n][j] = v[j];
            shift[n] = v[3];
            if (read < 4)
                errormessage("Error reading SCALE%d line (line %d)", n + 1, lineNo);
        } else if (startsnocase(line, "TER")) {
        } else if (startsnocase(line, "ATOM") || startsnocase(line, "HETATM")) {
            const char alt = columns(line, 17, 17)[0];
            if (alt != ' ' && alt != '\0') {
                if (!altSeen) {
                    altSeen = true;
                    altChosen = alt;
                } else if (alt != altChosen) {
                    continue;
                }
            }
            const std::string name = columns(line, 13, 16);
            const std::string residue = columns(line, 18, 20);
            // The element columns 77-78, where the record has them, name the element; the
            // atom name is the guess of records without them (and of the option "Label").
            const std::string elementColumns = trimmed(columns(line, 77, 78));
            char element[5];
            const size_t first = name.find_first_not_of(' ');
            if (formatV2)
                copyimporttext(element, elementColumns.c_str());
            else if (startsnocase(line, "ATOM") && first != std::string::npos && name[first] == 'H')
                copyimporttext(element, "H"); // a standard residue holds no Hg, He, Hf or Ho
            else
                pdbelementtext(name.c_str(), residue.c_str(), element);
            ImportAtom atom{};
            std::string label;
            for (char c : name)
                if (c != ' ')
                    label += c;
            copyimporttext(atom.label, label.c_str());
            if (!columnnumber(line, 31, 38, atom.x) || !columnnumber(line, 39, 46, atom.y) ||
                !columnnumber(line, 47, 54, atom.z)) {
                errormessage("Error reading atom coordinate line (line %d)", lineNo);
                continue;
            }
            atom.presentFlag = 1;
            if (!columnnumber(line, 55, 60, atom.occupancy))
                atom.occupancy = 1.0;
            if (!addimportatom(atom, element, elementColumns.c_str()))
                return false;
        }
    }
    if (altSeen)
        warningmessage("Atoms in alternate locations found - accepted only those designated '%c'",
                       altChosen);
    if (models > 1)
        warningmessage("The file holds %d models - only the atoms of the first were imported",
                       models);
    else if (frames > 1)
        warningmessage("The file holds %d structures separated by END or ENDMDL - only the "
                       "atoms of the first were imported",
                       frames);
    return true;
}

} // namespace

void pdbelementtext(const char name[4], const char residue[3], char out[5])
{
    if (name[1] == 'H' && name[0] != 'R' && name[0] != 'T') {
        std::strcpy(out, "H");
    } else if (name[0] == ' ') {
        out[0] = name[1];
        out[1] = '\0';
    } else if (std::strncmp(residue, "NAD", 3) == 0) {
        std::memcpy(out, name + 1, 3);
        out[3] = '\0';
    } else {
        std::memcpy(out, name, 4);
        out[4] = '\0';
    }
}

bool readpdb(bool fileOpen)
{
    AppState.importFormat = kPdbCode;
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    resetstructure(0);
    std::fill(ModelData.preRotation, ModelData.preRotation + 3, 0.0);
    growinputatoms(200);
    double scale[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double shift[3] = {0, 0, 0};
    std::string symbol;
    int symbolLine = 0;
    const bool read = readrecords(scale, shift, symbol, symbolLine);
    std::fclose(importStream);
    importStream = nullptr;
    if (!read)
        return false;
    reportskippedatoms();
    reportlabelrepairs();
    setupmolecule();
    const double eps = AppState.epsilon;
    bool unit = false;
    for (int i = 0; i < 3; ++i)
        unit = unit || std::fabs(scale[i][i] - 1.0) <= eps;
    if (unit || showmessage("Convert back to crystal (fractional) coordinates?", "",
                            MsgButtons::YesNo) != MsgAnswer::Yes)
        return true;
    tocrystal(scale, shift, symbol, symbolLine);
    return !importrefused();
}

std::string pdbspacegroupname(const std::string& symbol)
{
    // The PDB names the rhombohedral groups on hexagonal axes with the letter H ("H 3",
    // "H 3 2"); elsewhere H is no lattice letter, so every such name is read this way.
    const size_t first = symbol.find_first_not_of(' ');
    if (first == std::string::npos || (symbol[first] != 'H' && symbol[first] != 'h'))
        return symbol;
    const std::string rest = symbol.substr(first + 1);
    if (rest.empty() || rest.find(':') != std::string::npos ||
        (rest[0] != ' ' && rest[0] != '-' && !std::isdigit(static_cast<unsigned char>(rest[0]))))
        return symbol;
    return "R" + rest + ":H";
}
