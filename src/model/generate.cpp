// Atom generation from the input atoms and the symmetry elements: the cell matrix, the
// primitive vectors of the lattice, the Cartesian and hexagonal-frame symmetry matrices, and the
// placement of every image in the primitive cell with the coincidence test.
#include "model/generate.h"

#include "base/matrix.h"
#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>
#include <cstring>

double primitiveVectors[3][3];
double primitiveInverse[3][3];
int32_t hexAxesInUse = 0;

namespace {

// Matrix elements below this magnitude are set to 0 in the symmetry matrices, so listed
// matrices show clean zeros.
constexpr double kMatrixZero = 0.00001;
// Two images within this many cell fractions in every coordinate are one atom.
constexpr double kCoincidence = 0.0002;
// A primitive coordinate within this distance of a cell face counts as on its lower face, so
// an atom on a face is kept once whichever lattice image rounding reaches first.
constexpr double kFaceTolerance = 1e-6;
// Wrapping of the stored fractional position into 0..1.
constexpr double kWrapHigh = 0.99999;
constexpr double kWrapLow = -0.00001;
// Translations tried per periodic axis, in order; a farther image is "not in cell".
constexpr int kTranslations[] = {0, 1, -1, 2, -2, 3, -3, 4, -4};
// Centring factors: the primitive cell's share of the conventional cell.
constexpr double kHalfCell = 0.5, kQuarterCell = 0.25, kThirdCell = 0.3333;
// Eight cubic Angstrom per atom for the capacity estimate of a crystal.
constexpr double kVolumePerAtom = 8.0;
constexpr double kSin60 = 0.8660254; // hexagonal reference axis a: (a sin 60, -a/2, 0)

// Primitive vectors by lattice index 1..7 (P, A, B, C, F, I, R), vectors as rows here.
// The rhombohedral thirds are exact, so three images of an atom land exactly on one another.
const double kPrimitiveRows[7][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 0.5, 0.5}, {0, -0.5, 0.5}},
    {{0.5, 0, 0.5}, {0, 1, 0}, {-0.5, 0, 0.5}},
    {{0.5, -0.5, 0}, {0.5, 0.5, 0}, {0, 0, 1}},
    {{0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}},
    {{-0.5, 0.5, 0.5}, {0.5, -0.5, 0.5}, {0.5, 0.5, -0.5}},
    {{2.0 / 3, 1.0 / 3, 1.0 / 3}, {-1.0 / 3, 1.0 / 3, 1.0 / 3}, {-1.0 / 3, -2.0 / 3, 1.0 / 3}},
};

FILE* listingout(int listing)
{
    return listing ? ModelData.listingFile : nullptr;
}

void copy3(double to[3][3], const double from[3][3])
{
    std::memcpy(to, from, 9 * sizeof(double));
}

void product3(const double a[3][3], const double b[3][3], double out[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += a[i][k] * b[k][j];
            out[i][j] = s;
        }
}

// A^-1 S A with tiny elements set to 0.
void similarity(const double a[3][3], const double aInverse[3][3], const double s[3][3],
                double out[3][3])
{
    double t[3][3];
    product3(aInverse, s, t);
    product3(t, a, out);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(out[i][j]) < kMatrixZero)
                out[i][j] = 0.0;
}

// 1 - cos²α - cos²β - cos²γ + 2 cosα cosβ cosγ: the squared volume of a unit-edged cell.
double unitvolumesquared(const double* cell)
{
    const double ca = std::cos(cell[3]), cb = std::cos(cell[4]), cg = std::cos(cell[5]);
    return 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
}

// Rows a, b, c of the cell in Cartesian coordinates (before rotations).
void cellmatrix(const double* cell, double vPrime, double m[3][3])
{
    const double a = cell[0], b = cell[1], c = cell[2];
    const double sa = std::sin(cell[3]), ca = std::cos(cell[3]);
    const double cb = std::cos(cell[4]), cg = std::cos(cell[5]);
    const double rows[3][3] = {{a * vPrime / sa, a * (cg - ca * cb) / sa, a * cb},
                               {0.0, b * sa, b * ca},
                               {0.0, 0.0, c}};
    copy3(m, rows);
}

// M := M R_1 R_2 R_3 for the non-zero pre-calculation rotations.
void applyprerotations(double m[3][3])
{
    for (int k = 0; k < 3; ++k) {
        if (ModelData.preRotation[k] == 0.0)
            continue;
        const double theta = ModelData.preRotation[k] * ModelData.degToRad;
        const double c = std::cos(theta), s = std::sin(theta);
        double r[3][3];
        if (k == 0) {
            const double x[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
            copy3(r, x);
        } else if (k == 1) {
            const double y[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
            copy3(r, y);
        } else {
            const double z[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
            copy3(r, z);
        }
        double t[3][3];
        product3(m, r, t);
        copy3(m, t);
    }
}

bool periodic(int k)
{
    return ModelData.useLattice[k] == 0;
}

// Capacity of genat (primary P + secondary S) and of iprim (S) before generation.
void capacityestimate(double vPrime, int32_t* primary, int32_t* secondary)
{
    const int periodicAxes = periodic(0) + periodic(1) + periodic(2);
    if (periodicAxes == 3) {
        double f = 1.0;
        switch (ModelData.centringLetter[0]) {
        case 'A': case 'B': case 'C': case 'I': f = kHalfCell; break;
        case 'F': f = kQuarterCell; break;
        case 'R': f = kThirdCell; break;
        default: break;
        }
        const double v = ModelData.cell[0] * f * ModelData.cell[1] * ModelData.cell[2] * vPrime;
        *primary = static_cast<int32_t>(v / kVolumePerAtom + 0.5);
        const double d = std::pow(v, 0.3333);
        *secondary = static_cast<int32_t>(
            (6 * d * d / std::pow(8.0, 0.667) + 12 * d / std::pow(8.0, 0.333) + 8.501) * 0.5);
        return;
    }
    *primary = ModelData.inputAtomCapacity * ModelData.symElementCount;
    *secondary = periodicAxes == 0 ? 0 : *primary / 2;
}

// The atom-type index (0-based) of a type number, or -1.
int typeindex(int32_t type)
{
    for (int t = 0; t < ModelData.atomTypeCount; ++t)
        if (atomTypes[t].type == type)
            return t;
    return -1;
}

// Every input atom's type must be in the atom-type list before any atom is generated.
bool checkinputtypes(FILE* out)
{
    for (int i = 0; i < ModelData.inputAtomCount; ++i) {
        if (typeindex(inputAtoms[i].type) >= 0)
            continue;
        char text[128];
        std::snprintf(text, sizeof text,
                      "Error - type of input atom number %d not found in Atom Types list", i + 1);
        errormessage("%s", text);
        if (out)
            std::fprintf(out, "\n ** %s\n", text);
        return false;
    }
    return true;
}

// Places the image y (fractional) in the primitive cell; false when no translation of up to
// four cells along each periodic axis brings it there.
bool placeincell(double y[3])
{
    const int counts[3] = {periodic(0) ? 9 : 1, periodic(1) ? 9 : 1, periodic(2) ? 9 : 1};
    for (int i0 = 0; i0 < counts[0]; ++i0)
        for (int i1 = 0; i1 < counts[1]; ++i1)
            for (int i2 = 0; i2 < counts[2]; ++i2) {
                const int n[3] = {kTranslations[i0], kTranslations[i1], kTranslations[i2]};
                double z[3];
                for (int i = 0; i < 3; ++i) {
                    z[i] = y[i];
                    for (int k = 0; k < 3; ++k)
                        z[i] += n[k] * primitiveVectors[i][k];
                }
                bool inside = true;
                for (int k = 0; k < 3 && inside; ++k) {
                    if (!periodic(k))
                        continue;
                    double q = 0;
                    for (int i = 0; i < 3; ++i)
                        q += z[i] * primitiveInverse[i][k];
                    inside = q >= -kFaceTolerance && q < 1.0 - kFaceTolerance;
                }
                if (inside) {
                    for (int i = 0; i < 3; ++i)
                        y[i] = z[i];
                    return true;
                }
            }
    return false;
}

enum class Pass { Done, Redundant, Failed };

// One generation pass over the input list; fills genat and the per-atom maps.
Pass generatepass(FILE* out)
{
    ModelDataBlock& m = ModelData;
    for (int i = 0; i < m.inputAtomCount; ++i)
        inputAtoms[i].genCount = 0;
    m.primaryAtomCount = 0;
    m.nrvsActiveAtomCount = 0;
    bool redundantFound = false, notInCell = false;
    for (int i = 0; i < m.inputAtomCount; ++i) {
        InputAtom& in = inputAtoms[i];
        in.redundant = 0;
        const double x[3] = {in.x, in.y, in.z};
        for (int s = 0; s < m.symElementCount; ++s) {
            const double(*rot)[3] = hexAxesInUse ? m.symRotHex[s] : m.symRot[s];
            double y[3];
            for (int a = 0; a < 3; ++a) {
                y[a] = m.symTrans[a][s];
                for (int b = 0; b < 3; ++b)
                    y[a] += x[b] * rot[b][a];
            }
            if (!placeincell(y)) {
                if (out)
                    std::fprintf(out, "\n *** Atom %d - Sym. elem. %d not in cell", i + 1, s + 1);
                errormessage("Atom not in cell");
                in.genBySym[s] = 0;
                notInCell = true;
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                if (!periodic(k))
                    continue;
                if (y[k] > kWrapHigh)
                    y[k] -= 1.0;
                else if (y[k] < kWrapLow)
                    y[k] += 1.0;
            }
            int found = 0;
            for (int j = 0; j < m.primaryAtomCount && found == 0; ++j) {
                const double* p = genat[j].pos;
                if (std::fabs(p[0] - y[0]) <= kCoincidence &&
                    std::fabs(p[1] - y[1]) <= kCoincidence &&
                    std::fabs(p[2] - y[2]) <= kCoincidence)
                    found = j + 1;
            }
            if (found != 0) {
                if (genat[found - 1].inputAtom != i + 1) {
                    in.redundant = 1;
                    redundantFound = true;
                }
                in.genBySym[s] = found;
                continue;
            }
            if (m.primaryAtomCount + 1 >= m.genatCapacity &&
                !growrecords(genat, m.genatCapacity, m.genatCapacity + 20)) {
                errormessage("New allocation for genat failed");
                return Pass::Failed;
            }
            GeneratedAtom& g = genat[m.primaryAtomCount++];
            in.genBySym[s] = m.primaryAtomCount;
            ++in.genCount;
            g.type = in.type;
            g.typeIndex = typeindex(in.type) + 1;
            if (in.type % 100 == nrvsParams.activeType)
                ++m.nrvsActiveAtomCount;
            g.inputAtom = i + 1;
            for (int k = 0; k < 3; ++k)
                g.pos[k] = g.frac[k] = y[k];
            std::memcpy(g.label, in.label, sizeof g.label);
            g.label[sizeof g.label - 1] = '\0';
        }
        for (int s = m.symElementCount; s < kGenBySymSlots; ++s)
            in.genBySym[s] = 0;
    }
    if (notInCell)
        return Pass::Failed;
    return redundantFound ? Pass::Redundant : Pass::Done;
}

// Removes the input atoms marked redundant; the vacated slots are zeroed.
void removeredundant()
{
    int kept = 0;
    for (int i = 0; i < ModelData.inputAtomCount; ++i)
        if (!inputAtoms[i].redundant)
            inputAtoms[kept++] = inputAtoms[i];
    for (int i = kept; i < ModelData.inputAtomCount; ++i)
        std::memset(&inputAtoms[i], 0, sizeof inputAtoms[i]);
    ModelData.inputAtomCount = kept;
}

void listinputs(FILE* out)
{
    std::fprintf(out, "\n------------------------------------\n\n Input Atoms\n"
                      " No.  Label   Type       Coordinates\n\n");
    for (int i = 0; i < ModelData.inputAtomCount; ++i) {
        const InputAtom& a = inputAtoms[i];
        std::fprintf(out, " %3d  %-6s  %3d  %12.5f%12.5f%12.5f\n", i + 1, a.label, a.type, a.x,
                     a.y, a.z);
    }
    std::fprintf(out, "\n------------------------------------\n\n Atom Types\n"
                      "  No.  Type No.     Mass     Charge\n\n");
    for (int t = 0; t < ModelData.atomTypeCount; ++t)
        std::fprintf(out, " %3d     %3d     %8.3f     %4.1f\n", t + 1, atomTypes[t].type,
                     atomTypes[t].mass, atomTypes[t].charge);
}

void listsymmetrymatrices(FILE* out)
{
    std::fprintf(out, "\n------------------------------------\n\n Symmetry Matrices (Cartesian): \n\n");
    for (int s = 0; s < ModelData.symElementCount; ++s) {
        const double(*r)[3] = ModelData.symRotCart[s];
        for (int j = 0; j < 3; ++j)
            std::fprintf(out, "     %13.5e %13.5e %13.5e\n", r[0][j], r[1][j], r[2][j]);
        std::fprintf(out, "\n");
    }
}

} // namespace

void prerotationmatrix(double r[3][3])
{
    const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    copy3(r, identity);
    applyprerotations(r);
}

void setprimitivevectors()
{
    int index = ModelData.latticeIndex;
    if (index < 1 || index > 7)
        index = 1;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            primitiveVectors[i][k] = kPrimitiveRows[index - 1][k][i];
    double inverse[3][3];
    copy3(inverse, primitiveVectors);
    invertmatrix(&inverse[0][0], 3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            primitiveInverse[i][k] = inverse[k][i];
}

bool generateatoms(int listing, double cellOut[3][3])
{
    ModelDataBlock& m = ModelData;
    FILE* out = listingout(listing);
    const bool listInput = out != nullptr && m.listingFlags[0] == 0;

    // Zero lengths and angles are replaced first: the cell matrix needs them.
    for (int k = 0; k < 3; ++k) {
        if (m.cell[k] == 0.0)
            m.cell[k] = 1.0;
        if (m.cell[3 + k] == 0.0)
            m.cell[3 + k] = 90.0 * m.degToRad;
    }
    const double v2 = unitvolumesquared(m.cell);
    if (!(v2 > 0.0)) {
        errormessage("The cell angles %.4f, %.4f and %.4f degrees form no cell - correct the "
                     "cell parameters",
                     m.cell[3] / m.degToRad, m.cell[4] / m.degToRad, m.cell[5] / m.degToRad);
        return false;
    }
    const double vPrime = std::sqrt(v2);
    double cm[3][3];
    cellmatrix(m.cell, vPrime, cm);

    setprimitivevectors();
    if (listing && m.modesFile != nullptr)
        for (int i = 0; i < 3; ++i)
            std::fprintf(m.modesFile, " %f %f %f\n", primitiveVectors[i][0],
                         primitiveVectors[i][1], primitiveVectors[i][2]);
    if (listInput && !m.isMolecule) {
        std::fprintf(out, "\n Bravais Cell Type: %s\n\n Primitive Unit-Cell Vectors\n\n",
                     m.centringLetter);
        for (int k = 0; k < 3; ++k)
            std::fprintf(out, "  %10.5f %10.5f %10.5f \n", primitiveVectors[0][k],
                         primitiveVectors[1][k], primitiveVectors[2][k]);
    }
    if (listInput)
        listinputs(out);

    double hex[3][3] = {{m.cell[0] * kSin60, -0.5 * m.cell[0], 0.0},
                        {0.0, m.cell[1], 0.0},
                        {0.0, 0.0, m.cell[2]}};
    if (hexAxesInUse) {
        double hexInverse[3][3];
        copy3(hexInverse, hex);
        invertmatrix(&hexInverse[0][0], 3);
        for (int s = 0; s < m.symElementCount; ++s)
            similarity(hex, hexInverse, m.symRot[s], m.symRotHex[s]);
        applyprerotations(hex);
    }

    applyprerotations(cm);
    if (m.rotateLatticeFlags[0] == 0) {
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int k = 0; k < 3; ++k)
                v += m.useLattice[k] * cm[k][j];
            m.latticeFlagsWork[j] = std::fabs(v) > 0.001 ? 1 : 0;
        }
        if (listInput)
            std::fprintf(out, "\n Use lattice vectors (After Rotation): %4d%4d%4d\n",
                         1 - m.latticeFlagsWork[0], 1 - m.latticeFlagsWork[1],
                         1 - m.latticeFlagsWork[2]);
    }
    copy3(m.cellMatrix, cm);
    copy3(m.reciprocalMatrix, cm);
    invertmatrix(&m.reciprocalMatrix[0][0], 3);
    copy3(cellOut, cm);

    if (m.symOption != 3) {
        const double(*frame)[3] = hexAxesInUse ? hex : cm;
        double frameInverse[3][3];
        copy3(frameInverse, frame);
        invertmatrix(&frameInverse[0][0], 3);
        for (int s = 0; s < m.symElementCount; ++s)
            similarity(frame, frameInverse, m.symRot[s], m.symRotCart[s]);
        if (out != nullptr && m.listingFlags[1] == 0)
            listsymmetrymatrices(out);
    }
    for (int k = 0; k < 3; ++k)
        m.latticeFlagsWork[k] = m.useLattice[k];

    int32_t primary = 0, secondary = 0;
    capacityestimate(vPrime, &primary, &secondary);
    freerecords(genat);
    freerecords(m.iprim);
    m.genatCapacity = 0;
    m.iprimCapacity = 0;
    m.primaryAtomCount = 0;
    if (!growrecords(genat, m.genatCapacity, primary + secondary)) {
        errormessage("New allocation for genat failed");
        return false;
    }
    if (!growrecords(m.iprim, m.iprimCapacity, secondary))
        errormessage("New allocation for iprim failed");

    if (!checkinputtypes(out))
        return false;
    bool asked = false;
    for (;;) {
        const Pass pass = generatepass(out);
        if (pass == Pass::Failed)
            return false;
        if (pass == Pass::Done || asked)
            return true;
        asked = true;
        if (showmessage("Redundant input atoms found - remove?", "", MsgButtons::OkCancel) !=
            MsgAnswer::Ok)
            return true;
        removeredundant();
    }
}
