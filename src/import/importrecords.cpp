// The services through which readers hand atoms and operators to the data set: reset, atom
// growth and append, the count of atoms passed over, operators as text or as matrix rows,
// cell constraints, the SHELX keyword list and the sinks of data the import does not keep.
#include "import/importrecords.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "cryst/elements.h"
#include "cryst/symops.h"
#include "import/importservices.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

bool elementTableLoaded = false;
namespace
{

constexpr int kGrowStep = 20;
constexpr double kRightAngle = 90.0;
constexpr double kHexagonalGamma = 120.0;
constexpr int kKeywordChars = 4;
constexpr int kTypeFromTypeText = 0; // AppState.importTypeSource "Type"; 1 is "Label"

enum CrystalSystemCode {
    kMonoclinic = 2,
    kTrigonal = 4,
    kTetragonal = 5,
    kHexagonal = 6,
    kCubic = 7,
};

// Labels whose characters the data file could not keep, since the last reset.
struct LabelRepairs {
    int count = 0;
    std::string first;      // the first such label as the file gave it, shown readable
    std::string characters; // each character met once, in the order met
} repaired;

// The characters that end a label's word in the data file (blanks, tabs, commas,
// semicolons, line ends) and the other control characters, which a line cannot show.
bool unkeptinlabel(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u < ' ' || u == 0x7f || c == ' ' || c == ',' || c == ';';
}

// A character as a message shows it.
std::string readablechar(char c)
{
    if (c == ' ')
        return "blank";
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < ' ' || u == 0x7f) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", u);
        return text;
    }
    return std::string("'") + c + "'";
}

// The label in the form the data file keeps: blanks and tabs at either end dropped, the
// other unkept characters replaced by "_", an empty label "_".
std::string keptlabel(const char* label)
{
    std::string text = label != nullptr ? label : "";
    const std::string given = text;
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    text = text.substr(b, e - b);
    bool changed = text.empty();
    for (char& c : text)
        if (unkeptinlabel(c)) {
            if (repaired.characters.find(c) == std::string::npos)
                repaired.characters += c;
            c = '_';
            changed = true;
        }
    if (text.empty())
        text = "_";
    if (changed) {
        if (repaired.count++ == 0) {
            for (char c : given)
                repaired.first += unkeptinlabel(c) && c != ' ' ? "<" + readablechar(c) + ">"
                                                              : std::string(1, c);
        }
    }
    return text;
}

// The file line of each stored operator (0: not known).
int symLines[kSymOpSlots] = {};

// Atoms passed over since the last reset.
struct SkippedAtoms {
    int count = 0;
    std::string why;
    int line = 0;
} skipped;

// Whether a type text begins with an element symbol of the table (two letters first, as the
// look-up takes them): "O2-", "Fe3+" and "C" do, "?", "." and "1" do not.
bool namesanelement(const char* text)
{
    if (!std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    const char second = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    for (int i = 0; i < elementCount && i < kElementTableCapacity; ++i)
        if ((elementSymbol[i][0] == first && elementSymbol[i][1] == second) ||
            (elementSymbol[i][0] == ' ' && elementSymbol[i][1] == first))
            return true;
    return false;
}

bool atomallocationfailed()
{
    errormessage("New allocation for input atoms failed");
    return false;
}

int symlinelimit()
{
    const int max = ModelData.symMatMax;
    return max > 0 && max < kSymOpSlots ? max : kSymOpSlots;
}

// A translation as the operator text writes it: "" for none, a fraction, else a decimal.
std::string translationtext(double t)
{
    struct Fraction {
        double value;
        const char* text;
    };
    static const Fraction kFractions[] = {
        {0.5, "1/2"},  {0.3333333333, "1/3"}, {0.6666666667, "2/3"}, {0.25, "1/4"},
        {0.75, "3/4"}, {0.1666666667, "1/6"}, {0.83333, "5/6"},
    };
    constexpr double kNear = 0.01;
    t -= std::floor(t);
    if (t < kNear || t > 1.0 - kNear)
        return std::string();
    for (const Fraction& f : kFractions)
        if (std::fabs(t - f.value) < kNear)
            return f.text;
    char text[24];
    std::snprintf(text, sizeof text, "%.6g", t);
    return text;
}

} // namespace

void copyimporttext(char* field, int fieldSize, const char* text)
{
    if (fieldSize <= 0)
        return;
    const size_t n = text != nullptr ? strnlen(text, static_cast<size_t>(fieldSize - 1)) : 0;
    if (n > 0)
        std::memcpy(field, text, n);
    field[n] = '\0';
}

void resetstructure(int mode)
{
    ModelDataBlock& m = ModelData;
    m.symOption = 0;
    m.acentric = 1;
    copyimporttext(m.centringLetter, "P");
    m.latticeIndex = 1;
    m.rhombohedralAxes = 0;
    const double cell[6] = {1, 1, 1, kRightAngle, kRightAngle, kRightAngle};
    std::copy(cell, cell + 6, m.cell);
    m.crystalSystem = 0;
    m.uniqueAxis = 0;
    m.symbolKind = 0;
    m.inputAtomCount = 0;
    m.symOpCount = 0;
    std::fill(m.lastPickedAtoms, m.lastPickedAtoms + 3, -1);
    if (mode >= 1)
        m.symOption = 4;
    if (mode >= 2)
        addsymline("X,Y,Z; ");
    skipped = SkippedAtoms{};
    repaired = LabelRepairs{};
    elementTableLoaded = true;
    if (!loadelementtable()) {
        errormessage("Error in file ELEMENTS - standard defaults will be used");
        elementTableLoaded = false;
    }
}

bool growinputatoms(int n)
{
    const int request = std::min(std::max(n, 0), kFirstAtomAllocation);
    if (!growrecords(inputAtoms, ModelData.inputAtomCapacity, request))
        return atomallocationfailed();
    return true;
}

bool addimportatom(const ImportAtom& atom, const char* lookupText, const char* typeText)
{
    ModelDataBlock& m = ModelData;
    if (importServices.atomRead != nullptr)
        importServices.atomRead(atom);
    if (m.inputAtomCount >= m.inputAtomCapacity &&
        !growrecords(inputAtoms, m.inputAtomCapacity,
                     m.inputAtomCapacity + std::max(kGrowStep, m.inputAtomCapacity / 2)))
        return atomallocationfailed();
    int type = atom.type;
    if (type < 1) {
        type = 1;
        if (elementTableLoaded) {
            // "Type": the file's element column where it names an element; "Label", or a
            // file without one: the label.
            char symbol[sizeof atom.typeText];
            copyimporttext(symbol, typeText);
            char text[sizeof atom.label];
            copyimporttext(text, lookupText);
            const bool fromType = AppState.importTypeSource == kTypeFromTypeText &&
                                  namesanelement(symbol);
            type = elementfromlabel(fromType ? symbol : text);
        }
    }
    InputAtom& a = inputAtoms[m.inputAtomCount];
    a = InputAtom{};
    a.x = atom.x;
    a.y = atom.y;
    a.z = atom.z;
    a.type = type;
    char label[sizeof atom.label];
    copyimporttext(label, atom.label);
    copyimporttext(a.label, static_cast<int>(sizeof a.label), keptlabel(label).c_str());
    ++m.inputAtomCount;
    return true;
}

void skipimportatom(const char* why, int line)
{
    if (skipped.count++ == 0) {
        skipped.why = why != nullptr ? why : "";
        skipped.line = line;
    }
}

int skippedimportatoms()
{
    return skipped.count;
}

void reportskippedatoms()
{
    if (skipped.count == 0)
        return;
    if (skipped.line > 0)
        warningmessage("%d %s passed over (%s), the first in line %d", skipped.count,
                       skipped.count == 1 ? "atom was" : "atoms were", skipped.why.c_str(),
                       skipped.line);
    else
        warningmessage("%d %s passed over (%s)", skipped.count,
                       skipped.count == 1 ? "atom was" : "atoms were", skipped.why.c_str());
    skipped = SkippedAtoms{};
}

void reportlabelrepairs()
{
    if (repaired.count == 0)
        return;
    std::string names;
    for (char c : repaired.characters)
        names += (names.empty() ? "" : ", ") + readablechar(c);
    if (names.empty())
        names = "an empty label";
    warningmessage("%d atom %s characters a data file cannot keep in a label (%s), replaced by "
                   "'_'; the first: \"%s\"",
                   repaired.count, repaired.count == 1 ? "label held" : "labels held",
                   names.c_str(), repaired.first.c_str());
    repaired = LabelRepairs{};
}

void storeimportedtext(char* field, int fieldSize, const char* text, bool oneWord)
{
    std::string kept;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        const unsigned char u = static_cast<unsigned char>(*p);
        const bool blank = u < ' ' || u == 0x7f || *p == ' ';
        if (blank && oneWord)
            continue;
        kept += blank ? ' ' : *p;
    }
    const size_t first = kept.find_first_not_of(' ');
    kept = first == std::string::npos ? std::string() : kept.substr(first);
    // Cut to the field first, so that a cut does not leave a blank at the end.
    kept = kept.substr(0, fieldSize > 0 ? static_cast<size_t>(fieldSize - 1) : 0);
    kept.erase(kept.find_last_not_of(' ') + 1);
    copyimporttext(field, fieldSize, kept.c_str());
}

int symlineat(int slot)
{
    return slot >= 0 && slot < kSymOpSlots ? symLines[slot] : 0;
}

bool addsymline(const char* text, int line)
{
    ModelDataBlock& m = ModelData;
    if (m.symOpCount >= symlinelimit()) {
        errormessage("More than 192 symmetry lines");
        return false;
    }
    if (text == nullptr)
        return false;
    // The data file keeps an operator without its blanks.
    std::string packed;
    for (const char* p = text; *p != '\0'; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            packed += *p;
    if (!storesymoptext(m.symOpCount, packed.c_str()))
        return false;
    symLines[m.symOpCount] = line;
    ++m.symOpCount;
    return true;
}

bool addsymmatrix(const double rows[3][4])
{
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    constexpr double kNear = 0.01;
    std::string text;
    for (int r = 0; r < 3; ++r) {
        text += translationtext(rows[r][3]);
        for (int c = 0; c < 3; ++c) {
            const double v = rows[r][c];
            if (std::fabs(v - 1.0) < kNear)
                text += std::string("+") + kAxes[c];
            else if (std::fabs(v + 1.0) < kNear)
                text += std::string("-") + kAxes[c];
            else if (!(std::fabs(v) < kNear)) {
                errormessage("Symmetry operator refused: coefficient %g of %s in row %d is "
                             "not -1, 0 or 1",
                             v, kAxes[c], r + 1);
                return false;
            }
        }
        text += r < 2 ? "," : "; ";
    }
    return addsymline(text.c_str());
}

void constraincell(ImportHeader& h)
{
    double* cell = h.cell;
    switch (h.crystalSystem) {
    case kMonoclinic:
        // The angles stay where they are: cells here keep alpha at a, and moving an angle
        // without permuting the coordinates would describe another structure.
        h.uniqueAxis = 0;
        if (cell[3] != kRightAngle)
            h.uniqueAxis = 1;
        else if (cell[5] != kRightAngle)
            h.uniqueAxis = 2;
        break;
    case kTrigonal:
        if (h.rhombohedralSetting == 0) {
            cell[1] = cell[0];
            cell[5] = kHexagonalGamma;
        } else {
            cell[1] = cell[2] = cell[0];
            cell[4] = cell[5] = cell[3];
        }
        break;
    case kTetragonal:
        cell[1] = cell[0];
        break;
    case kHexagonal:
        cell[1] = cell[0];
        cell[5] = kHexagonalGamma;
        break;
    case kCubic:
        cell[1] = cell[2] = cell[0];
        break;
    default:
        break;
    }
}

bool isignoredcommand(const char* command)
{
    if (command == nullptr)
        return false;
    const int count = std::min(std::max(ModelData.shelxKeywordCount, 0), kShelxKeywordSlots);
    for (int i = 0; i < count; ++i) {
        const char* word = ModelData.shelxKeywords[i];
        bool same = true;
        for (int k = 0; k < kKeywordChars && same; ++k) {
            const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(command[k])));
            const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(word[k])));
            same = a == b;
            if (a == '\0')
                break;
        }
        if (same)
            return true;
    }
    return false;
}

void addignoredcommand(const char* command)
{
    ModelDataBlock& m = ModelData;
    if (m.shelxKeywordCount >= kShelxKeywordSlots) {
        warnlimit(kShelxKeywordSlots, "SHELX keywords");
        return;
    }
    if (m.shelxKeywordCount < 0)
        m.shelxKeywordCount = 0;
    copyimporttext(m.shelxKeywords[m.shelxKeywordCount], command);
    ++m.shelxKeywordCount;
}

void setimportmolecule()
{
    AppState.importAsMolecule = 1;
}

int importasmolecule()
{
    return AppState.importAsMolecule;
}

void clearscanvalues()
{
    std::fill(std::begin(AppState.scanValues), std::end(AppState.scanValues), 0.0);
}

void addanisotropic(const void*, int, int, int) {}
void addcrystalface(double, double, double, double) {}
void addresidueinfo(const void*) {}
void addextrarecord(int, const int32_t*, int) {}
void notephasekind() {}
void addconnection(int, int, int) {}
bool reserveconnections(int)
{
    return false;
}
