// The completion of every import: atoms, header fields, cell, the questions that depend on
// the file (mmCIF Cartesian coordinates, MERIX translation flags) and the symmetry, from the
// operators or from a symbol, of a crystal or of a molecule.
#include "import/importrecords.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "cryst/elements.h"
#include "cryst/pointgroups.h"
#include "cryst/sgsetup.h"
#include "cryst/sginfo.h"
#include "cryst/sgrotations.h"
#include "cryst/symops.h"
#include "import/importfile.h"
#include "model/crystalsystem.h"
#include "model/species.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <numeric>
#include <set>
#include <string>

namespace
{

bool refused = false; // the running import was refused as a structure that cannot be

// The cell's volume over abc below this is no cell: a flattened one (angles summing to 360
// degrees, or one that is the sum of the other two) has 0; a real cell of angles down to
// about 1 degree still has more.
constexpr double kLeastVolumeFactor = 1e-6;
// A cell edge this long (Angstrom) is a damaged number, not a crystal.
constexpr double kLongestEdge = 1e6;

constexpr int kCifCode = 3;
constexpr int kMerixPolymer = 6;
constexpr int kSymSpaceGroup = 1;
constexpr int kSymCustom = 4;
constexpr int kSymNone = 5;
constexpr int kHighestNumber = 232; // the table's numbers reach past 230
constexpr double kRightAngle = 90.0;

// Header texts may fill their field without a terminator: copy at most the field, in the
// form a data file keeps (oneWord: a text the data file writes as one word).
template <int N, int M> void copyfield(char (&to)[N], const char (&from)[M], bool oneWord = false)
{
    char text[M + 1];
    std::memcpy(text, from, M);
    text[M] = '\0';
    storeimportedtext(to, text, oneWord);
}

int latticeindexof(char letter)
{
    static const char kLetters[] = "PABCFIR";
    const char* at = letter != '\0' ? std::strchr(kLetters, letter) : nullptr;
    return at != nullptr ? static_cast<int>(at - kLetters) + 1 : 1;
}

void toradians()
{
    for (int i = 3; i < 6; ++i)
        ModelData.cell[i] *= ModelData.degToRad;
}

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The mmCIF conversion from Cartesian back to fractional coordinates. False when the matrix
// is singular: the structure stays as it was read.
bool mmcifbacktofractional(const ImportHeader& h)
{
    double m[9];
    std::memcpy(m, h.fractMatrix, sizeof m);
    auto at = [](const double* matrix, int i, int j) { return matrix[3 * j + i]; };
    double inverse[9];
    std::memcpy(inverse, m, sizeof inverse);
    if (invertmatrix3(inverse) == 0.0) {
        errormessage("The fractionalisation matrix of this file is singular - the structure "
                     "stays in Cartesian coordinates");
        return false;
    }
    for (int n = 0; n < ModelData.inputAtomCount; ++n) {
        InputAtom& a = inputAtoms[n];
        const double p[3] = {a.x, a.y, a.z};
        double f[3];
        for (int i = 0; i < 3; ++i)
            f[i] = at(m, i, 0) * p[0] + at(m, i, 1) * p[1] + at(m, i, 2) * p[2] + h.fractVector[i];
        a.x = f[0];
        a.y = f[1];
        a.z = f[2];
    }
    // The columns of the inverse are the cell vectors.
    double axis[3][3];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            axis[j][i] = at(inverse, i, j);
    double length[3];
    for (int j = 0; j < 3; ++j)
        length[j] = std::sqrt(dot(axis[j], axis[j]));
    auto angle = [&](int u, int v) {
        const double c = dot(axis[u], axis[v]) / (length[u] * length[v]);
        return std::acos(std::max(-1.0, std::min(1.0, c))) / AppState.degToRad;
    };
    double* cell = ModelData.cell;
    cell[0] = length[0];
    cell[1] = length[1];
    cell[2] = length[2];
    cell[3] = angle(1, 2);
    cell[4] = angle(0, 2);
    cell[5] = angle(0, 1);
    ModelDataBlock& md = ModelData;
    std::fill(md.useLattice, md.useLattice + 3, 0);
    md.symbolKind = kSymbolHermannMauguin;
    md.symOption = kSymSpaceGroup;
    copyfield(md.spaceGroupHM, h.spaceGroupHM);
    md.spaceGroupHall[0] = '\0';
    md.spaceGroupNumber[0] = '\0';
    setcrystalsystem();
    return true;
}

// The name of the import file, as the refusal shows it.
std::string importfilename()
{
    return nameof(AppState.importFilePath);
}

// Why a cell (lengths in Angstrom, angles in degrees) cannot be; "" when it can.
std::string cellproblem(const double cell[6])
{
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(cell[i]))
            return "a value that is not a number";
    for (int i = 0; i < 3; ++i)
        if (!(cell[i] > 0))
            return "an edge of length 0 or less";
    for (int i = 0; i < 3; ++i)
        if (!(cell[i] < kLongestEdge))
            return "an edge of a million Angstrom or more";
    for (int i = 3; i < 6; ++i)
        if (!(cell[i] > 0 && cell[i] < 180))
            return "an angle outside 0 to 180 degrees";
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::cos(cell[3 + i] * M_PI / 180.0);
    const double factor = 1 - c[0] * c[0] - c[1] * c[1] - c[2] * c[2] + 2 * c[0] * c[1] * c[2];
    if (!(factor > kLeastVolumeFactor * kLeastVolumeFactor))
        return "no volume";
    return std::string();
}

// Refuses a cell that cannot be, naming its line (0: not known) and its values.
bool cellpossible(const double cell[6], int line)
{
    const std::string problem = cellproblem(cell);
    if (problem.empty())
        return true;
    char values[160];
    std::snprintf(values, sizeof values, "a %g, b %g, c %g, alpha %g, beta %g, gamma %g",
                  cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
    const std::string where = line > 0 ? " in line " + std::to_string(line) : std::string();
    refuseimport("the cell" + where + " (" + values + ") has " + problem);
    return false;
}

// CENTRING OF A LISTED OPERATOR SET

// Translations in twelfths of an edge, 0..11 each.
using Twelfths = std::array<int, 3>;
constexpr int kTwelfths = 12;
constexpr int kLatticeR = 7; // ModelData.latticeIndex of R
// Non-zero centring translations of the lattice that has the most (F); a set of pure
// translations with more is no lattice's centring.
constexpr int kLargestCentring = 3;

// The centring translations of a lattice, zero excluded.
std::set<Twelfths> centringtranslations(const LatticeType* lattice)
{
    std::set<Twelfths> out;
    for (int k = 1; lattice != nullptr && k < lattice->nTrVector; ++k)
        out.insert({lattice->trVector[k][0], lattice->trVector[k][1], lattice->trVector[k][2]});
    return out;
}

// Closes the translations under addition, zero excluded. False as soon as the set holds more
// than any lattice's centring: the closure is then left unfinished (steps of 1/12 along the
// three edges would close to 1,727 translations).
bool closetranslations(std::set<Twelfths>& found)
{
    if (static_cast<int>(found.size()) > kLargestCentring)
        return false;
    for (bool grown = true; grown;) {
        grown = false;
        const std::set<Twelfths> now = found;
        for (const Twelfths& u : now)
            for (const Twelfths& v : now) {
                Twelfths w;
                for (int c = 0; c < 3; ++c)
                    w[c] = (u[c] + v[c]) % kTwelfths;
                if (w == Twelfths{0, 0, 0} || !found.insert(w).second)
                    continue;
                if (static_cast<int>(found.size()) > kLargestCentring)
                    return false;
                grown = true;
            }
    }
    return true;
}

// Whether the translations, closed under addition, are (part of) the centring of one lattice.
bool centringofalattice(std::set<Twelfths> translations)
{
    if (!closetranslations(translations))
        return false;
    for (const LatticeType& lattice : LatticeTypes) {
        const std::set<Twelfths> centring = centringtranslations(&lattice);
        if (std::includes(centring.begin(), centring.end(), translations.begin(),
                          translations.end()))
            return true;
    }
    return false;
}

// The translation of an operator of the identity rotation; false for any other operator and
// for the identity itself.
bool puretranslation(const SeitzMx& op, Twelfths& t)
{
    static const int kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (!std::equal(op.R, op.R + 9, kIdentity))
        return false;
    for (int c = 0; c < 3; ++c)
        t[c] = ((op.T[c] % kTwelfths) + kTwelfths) % kTwelfths;
    return t != Twelfths{0, 0, 0};
}

std::string twelfthstext(int t)
{
    if (t == 0)
        return "0";
    const int d = std::gcd(t, kTwelfths);
    return std::to_string(t / d) + "/" + std::to_string(kTwelfths / d);
}

std::string translationtext(const Twelfths& t)
{
    return "(" + twelfthstext(t[0]) + ", " + twelfthstext(t[1]) + ", " + twelfthstext(t[2]) + ")";
}

// Refuses an operator of the data set that does not parse, or a pure translation that makes
// the list no space group (its translations no lattice's centring), naming it and its line.
bool operatorspossible()
{
    std::set<Twelfths> translations;
    for (int n = 0; n < ModelData.symOpCount && n < kSymOpSlots; ++n) {
        char text[kSymOpTextSize + 1] = {};
        std::memcpy(text, ModelData.symOpText[n], kSymOpTextSize);
        for (char& c : text)
            if (c == ';')
                c = ' ';
        SeitzMx op{};
        const bool parsed = ParseSymXYZ(text, op, STBF) == 0;
        Twelfths t{};
        if (parsed && !puretranslation(op, t))
            continue;
        std::string why = " is not an operator";
        if (parsed) {
            translations.insert(t);
            if (centringofalattice(translations))
                continue;
            why = " is a translation by " + translationtext(t) +
                  (centringofalattice({t}) ? "; with those before it, no lattice's centring"
                                           : ", which is no lattice's centring");
        }
        const int line = symlineat(n);
        const std::string where = line > 0 ? " in line " + std::to_string(line) : std::string();
        refuseimport("the symmetry operator \"" + std::string(ModelData.symOpText[n]) + "\"" +
                     where + why);
        return false;
    }
    return true;
}

// The pure translations among the parsed operators (those of the identity rotation), with
// all their sums, zero excluded. Every operator was checked before it was parsed: the
// translations are part of one lattice's centring.
std::set<Twelfths> listedtranslations()
{
    std::set<Twelfths> found;
    for (int k = 0; k < ModelData.symMatCount && k < kSymOpSlots; ++k) {
        bool identity = true;
        for (int a = 0; a < 3; ++a)
            for (int r = 0; r < 3; ++r)
                identity = identity && ModelData.symRot[k][a][r] == (a == r ? 1.0 : 0.0);
        Twelfths t;
        for (int c = 0; c < 3; ++c)
            t[c] = ((static_cast<int>(std::lround(ModelData.symTrans[c][k] * kTwelfths)) %
                     kTwelfths) +
                    kTwelfths) %
                   kTwelfths;
        if (identity && t != Twelfths{0, 0, 0})
            found.insert(t);
    }
    closetranslations(found);
    return found;
}

void makemolecule()
{
    ModelDataBlock& m = ModelData;
    std::fill(m.useLattice, m.useLattice + 3, 1);
    toradians();
    copyimporttext(m.centringLetter, "P");
    m.latticeIndex = 1;
    m.acentric = 1;
    m.symOpCount = 0;
    addsymline("X,Y,Z;");
    copyimporttext(m.spaceGroupHM, "P1");
    copyimporttext(m.spaceGroupHall, "P 1");
    copyimporttext(m.spaceGroupNumber, "1");
    m.symOption = kSymNone;
    m.pointGroupNumber = 1;
    m.rhombohedralAxes = 0;
}

// A listed operator set is the symmetry: the lattice letter of the symbol adds only the
// translations the list lacks. A list that already holds the letter's centring in the
// reverse setting of R gets none added (the obverse centring on top of it would triple the
// cell's content); a list whose translations are not the letter's is said so.
void settlecentring()
{
    const std::set<Twelfths> listed = listedtranslations();
    if (listed.empty())
        return; // the list holds one operator per centring: the letter adds the centring
    ModelDataBlock& m = ModelData;
    const std::set<Twelfths> letter = centringtranslations(latticeofindex(m.latticeIndex));
    if (std::includes(letter.begin(), letter.end(), listed.begin(), listed.end()))
        return; // the letter adds what the list lacks of its centring
    std::string text;
    for (const Twelfths& t : listed)
        text += (text.empty() ? "" : ", ") + translationtext(t);
    // The rhombohedral centring of the reverse setting is the engine's lattice T, which no
    // symbol's letter names.
    if (m.latticeIndex == kLatticeR && listed == centringtranslations(LatticeTypeByCode('T'))) {
        warningmessage("The symmetry operators of this file hold the centring translations %s "
                       "of the rhombohedral lattice in the reverse setting: they are the whole "
                       "symmetry, and the obverse centring of the letter R is not added",
                       text.c_str());
        copyimporttext(m.centringLetter, "P");
        m.latticeIndex = 1;
        return;
    }
    const char name = m.centringLetter[0] != '\0' ? m.centringLetter[0] : 'P';
    warningmessage("The symmetry operators of this file hold the centring translations %s, "
                   "which are not those of the lattice letter %c of its symbol: the letter's "
                   "centring is added to them",
                   text.c_str(), name);
}

void makecrystal(bool forceSymOps, const ImportHeader& h)
{
    ModelDataBlock& m = ModelData;
    m.pointGroupNumber = 1;
    std::fill(m.useLattice, m.useLattice + 3, 0);
    if (h.translationFlags[0] || h.translationFlags[1] || h.translationFlags[2] ||
        h.drawKind == kMerixPolymer) {
        if (showmessage("This file is drawn in MERIX as a polymer or molecule - do you want "
                        "to keep the translation select flags?",
                        "", MsgButtons::YesNo) == MsgAnswer::Yes)
            std::copy(h.translationFlags, h.translationFlags + 3, m.useLattice);
    }
    if (m.rhombohedralAxes) {
        copyimporttext(m.centringLetter, "P");
        m.latticeIndex = 1;
    }
    toradians();
    if (h.hasSymOps && (AppState.importSymmetrySource == 0 || forceSymOps)) {
        m.symOption = kSymCustom;
        m.symMatCount = 0;
        parsesymops();
        settlecentring();
        spacegroupfromops();
        m.pointGroupListIndex = pointgrouplistindex(m.pointGroupNumber);
        return;
    }
    std::snprintf(m.spaceGroupNumber, sizeof m.spaceGroupNumber, "%d", m.spaceGroupNo);
    int kind = -1;
    if (m.spaceGroupHall[0] != '\0')
        kind = kSymbolHall;
    else if (m.spaceGroupHM[0] != '\0')
        kind = kSymbolHermannMauguin;
    else if (m.spaceGroupNo >= 1 && m.spaceGroupNo <= kHighestNumber)
        kind = kSymbolNumber;
    if (kind < 0) {
        warningmessage("Insufficient information to assign symmetry - default P-1 will be used");
        copyimporttext(m.spaceGroupHM, "P-1");
        kind = kSymbolHermannMauguin;
    }
    m.symbolKind = kind;
    char symbol[sizeof m.spaceGroupHall];
    copyimporttext(symbol, kind == kSymbolHall             ? m.spaceGroupHall
                           : kind == kSymbolHermannMauguin ? m.spaceGroupHM
                                                           : m.spaceGroupNumber);
    // Where the symbol is the file's whole symmetry (a CIF without operators), the atoms
    // without it are not the file's structure.
    if (assignspacegroup(kind) == 0 && AppState.importFormat == kCifCode)
        refuseimport(std::string("the space-group symbol \"") + symbol + "\" cannot be assigned");
}

// The two flags that opening a data file derives again, set as it derives them, so that an
// import saved and opened again is the data set it was: the rhombohedral axes from the cell
// (the symbol's remark chose the setting above, but the cell holds the coordinates), and the
// centre of symmetry from the point group (a list with the inversion whose group has no
// symbols stays in the point group 1 it was given, and the calculation takes that).
void flagsasopened()
{
    ModelDataBlock& m = ModelData;
    const int32_t system = m.crystalSystem, unique = m.uniqueAxis;
    setcrystalsystem();
    m.crystalSystem = system;
    m.uniqueAxis = unique;
    setupspecies();
}

} // namespace

void refuseimport(const std::string& what)
{
    refused = true;
    errormessage("Cannot import %s: %s - nothing was imported", importfilename().c_str(),
                 what.c_str());
}

void refusenoatoms()
{
    refused = true;
    errormessage("No atoms found in import file");
}

bool importrefused()
{
    return refused;
}

void clearimportrefusal()
{
    refused = false;
}

bool modelcellpossible()
{
    double cell[6];
    std::copy(ModelData.cell, ModelData.cell + 6, cell);
    for (int i = 3; i < 6; ++i)
        cell[i] /= ModelData.degToRad;
    return cellpossible(cell, 0);
}

void keepfiletexts()
{
    for (int n = 0; n < ModelData.symOpCount && n < kSymOpSlots; ++n) {
        char* text = ModelData.symOpText[n];
        int to = 0;
        for (int from = 0; from < kSymOpTextSize && text[from] != '\0'; ++from)
            if (!std::isspace(static_cast<unsigned char>(text[from])))
                text[to++] = text[from];
        text[to] = '\0';
    }
    char symbol[sizeof ModelData.spaceGroupHall];
    copyimporttext(symbol, ModelData.spaceGroupHall);
    storeimportedtext(ModelData.spaceGroupHall, symbol);
    copyimporttext(symbol, ModelData.spaceGroupHM);
    storeimportedtext(ModelData.spaceGroupHM, symbol);
}

void finishimport(bool forceSymOps, ImportHeader h)
{
    ModelDataBlock& m = ModelData;
    // 0. A structure that cannot be is refused before anything of it is stored.
    const bool asMolecule = AppState.importAsMolecule != 0;
    if (h.cellFound && !cellpossible(h.cell, h.cellLine))
        return;
    if (h.hasSymOps && !asMolecule && (AppState.importSymmetrySource == 0 || forceSymOps) &&
        !operatorspossible())
        return;
    // 1. Atoms. Without any the completion goes on, and the dispatcher refuses the import
    // ("No atoms found in import file").
    if (m.inputAtomCount >= 1)
        removeduplicates();
    reportskippedatoms();
    reportlabelrepairs();
    // 2, 3. Orientation and the header's fields.
    std::fill(m.preRotation, m.preRotation + 3, 0.0);
    m.spaceGroupNo = h.spaceGroupNo;
    m.acentric = h.acentric;
    m.rhombohedralAxes = h.rhombohedralSetting;
    m.latticeIndex = h.latticeIndex;
    m.uniqueAxis = h.uniqueAxis;
    m.cryPointGroupIndex = h.cryPointGroupIndex;
    m.inversionFlag = h.inversionFlag;
    m.carriedSymFlag = h.cartPointSymmetry;
    copyfield(m.centringLetter, h.centringLetter, true);
    copyfield(m.spaceGroupHM, h.spaceGroupHM);
    copyfield(m.spaceGroupHall, h.spaceGroupHall);
    copyfield(m.spaceGroupNumber, h.spaceGroupNumberText, true);
    copyfield(m.pointGroupSchoenflies, h.pointGroupSchoenflies, true);
    copyfield(m.pointGroupHM, h.pointGroupHM, true);
    copyfield(m.cartSymFileName, h.cartSymFileName);
    copyfield(m.title, h.title);
    // 4. Cell.
    if (h.cellFound) {
        std::copy(h.cell, h.cell + 6, m.cell);
    } else {
        warningmessage("Unit-cell not found - Cartesian axes will be used");
        const double cartesian[6] = {1, 1, 1, kRightAngle, kRightAngle, kRightAngle};
        std::copy(cartesian, cartesian + 6, m.cell);
    }
    // 5. Crystal system.
    setcrystalsystem();
    if (h.crystalSystem > 0)
        m.crystalSystem = h.crystalSystem;
    if (h.rhombohedralSetting > 0)
        m.rhombohedralAxes = h.rhombohedralSetting - 1;
    // 6. Lattice from the symbol.
    if (m.latticeIndex < 1) {
        m.centringLetter[0] = m.spaceGroupHM[0];
        m.centringLetter[1] = '\0';
        m.latticeIndex = latticeindexof(m.centringLetter[0]);
    }
    // 7. Cartesian point symmetry.
    if (h.cartPointSymmetry) {
        char name[sizeof h.cartSymFileName + 1];
        copyimporttext(name, h.cartSymFileName);
        errormessage("This file uses Cartesian point symmetry in the file %s - symmetry may "
                     "need to be reselected",
                     name);
    }
    // 8, 9. Molecule, unless mmCIF coordinates go back to the crystal.
    bool molecule = AppState.importAsMolecule != 0;
    if (AppState.importFormat == kCifCode && h.cartesianCoords) {
        const double eps = AppState.epsilon;
        bool unit = false;
        for (int i = 0; i < 3; ++i)
            unit = unit || std::fabs(h.fractMatrix[4 * i] - 1.0) < eps;
        if (!unit &&
            showmessage("This file appears to be an mmCIF file with Cartesian coordinates\n"
                        "Convert back to crystal (fractional) coordinates?",
                        "", MsgButtons::YesNo) == MsgAnswer::Yes) {
            if (mmcifbacktofractional(h))
                molecule = false;
            else
                molecule = true;
        }
    }
    // 10, 11. Molecule or crystal.
    if (molecule)
        makemolecule();
    else
        makecrystal(forceSymOps, h);
    flagsasopened();
}
