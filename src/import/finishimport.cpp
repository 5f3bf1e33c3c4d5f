// The completion of every import: atoms, header fields, cell, the questions that depend on
// the file (mmCIF Cartesian coordinates, MERIX translation flags) and the symmetry, from the
// operators or from a symbol, of a crystal or of a molecule.
#include "import/importrecords.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "cryst/elements.h"
#include "cryst/pointgroups.h"
#include "cryst/sgsetup.h"
#include "cryst/symops.h"
#include "import/importfile.h"
#include "model/crystalsystem.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

constexpr int kCifCode = 3;
constexpr int kMerixPolymer = 6;
constexpr int kSymSpaceGroup = 1;
constexpr int kSymCustom = 4;
constexpr int kSymNone = 5;
constexpr int kHighestNumber = 232; // the table's numbers reach past 230
constexpr double kRightAngle = 90.0;

// Header texts may fill their field without a terminator: copy at most the field.
template <int N, int M> void copyfield(char (&to)[N], const char (&from)[M])
{
    char text[M + 1];
    std::memcpy(text, from, M);
    text[M] = '\0';
    copyimporttext(to, text);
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
    assignspacegroup(kind);
}

} // namespace

void finishimport(bool forceSymOps, ImportHeader h)
{
    ModelDataBlock& m = ModelData;
    // 1. Atoms.
    if (m.inputAtomCount < 1)
        warningmessage("No atoms found in import file");
    else
        removeduplicates();
    reportskippedatoms();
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
    copyfield(m.centringLetter, h.centringLetter);
    copyfield(m.spaceGroupHM, h.spaceGroupHM);
    copyfield(m.spaceGroupHall, h.spaceGroupHall);
    copyfield(m.spaceGroupNumber, h.spaceGroupNumberText);
    copyfield(m.pointGroupSchoenflies, h.pointGroupSchoenflies);
    copyfield(m.pointGroupHM, h.pointGroupHM);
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
}
