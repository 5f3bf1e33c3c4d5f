// The input sections of the calculation listing, line by line in the listing's fixed layout.
#include "model/listing.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "model/fcontable.h"

#include <cstdio>

namespace {

// Writes the input part of the calculation listing to ModelData.listingFile with fprintf, one
// section per public function. wanted gates a section on an open file and a zero flag in
// listingFlags: section 0 covers the structure and section 2 the specification tables.
// listcoordinatetypes calls the table writers in the order bonds, angles, torsions, Urey-Bradley,
// interactions. fconbases gives the table writers running force-constant numbers, so each row
// shows its specification's number. The Urey-Bradley, kappa and interaction numbers are derived
// from ModelData's counts instead.
const char* const kSeparator = "\n------------------------------------\n\n";

bool wanted(int section)
{
    // A zero flag turns a section on; any other value, or a closed listing, suppresses it.
    return ModelData.listingFile != nullptr && ModelData.listingFlags[section] == 0;
}

// Force-constant numbers before each specification list (automatic bonds first).
struct FconBases {
    int autoBond, manBond, autoAngle, manAngle, autoTau, manTau, autoPsi, manPsi;
};

FconBases fconbases()
{
    const ModelDataBlock& m = ModelData;
    FconBases b{};
    // Numbers run bonds, angles, tau, psi, automatic before manual. For example, 3 automatic and 2
    // manual bond specifications give manBond 3 and autoAngle 5, so the first automatic angle row
    // shows Fcon 6.
    b.autoBond = 0;
    b.manBond = b.autoBond + m.autoBondCount;
    b.autoAngle = b.manBond + m.manBondCount;
    b.manAngle = b.autoAngle + m.autoAngleCount;
    b.autoTau = b.manAngle + m.manAngleCount;
    b.manTau = b.autoTau + m.autoTauCount;
    b.autoPsi = b.manTau + m.manTauCount;
    b.manPsi = b.autoPsi + m.autoPsiCount;
    return b;
}

void listbonds(FILE* out, const FconBases& b)
{
    const ModelDataBlock& m = ModelData;
    if (m.autoBondCount > 0) {
        std::fprintf(out, "\n  Bonds");
        std::fprintf(out, "\n  Fcon  Atom types       Dist. limits         Polar.      Force    Badger\n\n");
        for (int i = 0; i < m.autoBondCount; ++i) {
            const AutoBondSpec& s = autoBonds[i];
            // Each type pair of a specification is its own row, and every row carries the same
            // Fcon number.
            for (int j = 0; j < s.count; ++j)
                std::fprintf(out, "%4d %4d %4d         %7.3f  %7.3f      %7.3f    %7.3f     %-12s\n",
                             b.autoBond + i + 1, s.pairs[j].t[0], s.pairs[j].t[1], s.dMin, s.dMax,
                             s.polar, s.force, s.badgerMode ? "yes" : "no");
        }
    }
    if (m.manBondCount > 0) {
        std::fprintf(out, "\n  Bonds - Manual");
        std::fprintf(out, "\n  Fcon  Atoms      Polar.      Force    Badger\n\n");
        for (int i = 0; i < m.manBondCount; ++i) {
            const ManBondSpec& s = manBonds[i];
            for (int j = 0; j < s.count; ++j)
                std::fprintf(out, "%4d %4d %4d   %7.3f    %7.3f     %-12s\n", b.manBond + i + 1,
                             s.pairs[j].a[0], s.pairs[j].a[1], s.polar, s.force,
                             s.badgerMode ? "yes" : "no");
        }
    }
}

void listangles(FILE* out, const FconBases& b)
{
    const ModelDataBlock& m = ModelData;
    if (m.autoAngleCount > 0) {
        std::fprintf(out, "\n  Angles  -  Type 1 = in-plane; 2 = out-of-plane; 3 = both");
        std::fprintf(out, "\n  Fcon   Type   Atom types        Dist. limits        Angle limits      Force\n\n");
        for (int i = 0; i < m.autoAngleCount; ++i) {
            const AutoAngleSpec& s = autoAngles[i];
            for (int j = 0; j < s.count; ++j) {
                const int32_t* t = s.triples[j].t;
                // kind is stored from 0 and printed from 1, matching the header's types 1 to 3.
                std::fprintf(out, "%4d   %4d   %4d %4d %4d    %7.3f  %7.3f    %7.1f %7.1f    %7.3f\n",
                             b.autoAngle + i + 1, s.kind + 1, t[0], t[1], t[2], s.dMax1, s.dMax2,
                             s.angMin, s.angMax, s.force);
            }
        }
    }
    if (m.manAngleCount > 0) {
        std::fprintf(out, "\n  Angles - Manual  -  Type 1 = in-plane; 2 = out-of-plane; 3 = both");
        std::fprintf(out, "\n  Fcon   Type   Atom types    Force\n\n");
        for (int i = 0; i < m.manAngleCount; ++i) {
            const ManAngleSpec& s = manAngles[i];
            for (int j = 0; j < s.count; ++j) {
                const int32_t* a = s.triples[j].a;
                std::fprintf(out, "%4d   %4d   %4d %4d %4d    %7.3f\n", b.manAngle + i + 1,
                             s.kind + 1, a[0], a[1], a[2], s.force);
            }
        }
    }
}

// Automatic tau and psi rows share one layout, as do the manual ones.
void listautoquads(FILE* out, int fcon, const TypeTuple4& q, const double limits[5], double force)
{
    // limits holds three distance limits, then the angle minimum and maximum; the distances are
    // printed with 3 decimals and the angles with 1.
    std::fprintf(out, "%4d  %4d %4d %4d %4d   %7.3f %7.3f %7.3f   %7.1f %7.1f    %7.3f\n", fcon,
                 q.t[0], q.t[1], q.t[2], q.t[3], limits[0], limits[1], limits[2], limits[3],
                 limits[4], force);
}

void listmanquads(FILE* out, int fcon, const AtomTuple4& q, double force)
{
    std::fprintf(out, "%4d  %4d %4d %4d %4d    %7.3f\n", fcon, q.a[0], q.a[1], q.a[2], q.a[3],
                 force);
}

void listtorsions(FILE* out, const FconBases& b)
{
    const ModelDataBlock& m = ModelData;
    if (m.autoTauCount > 0) {
        std::fprintf(out, "\n  Tau (torsion) angles\n");
        std::fprintf(out, "\n  Fcon    Atom types          Distance limits            Angle limits      Force\n\n");
        for (int i = 0; i < m.autoTauCount; ++i) {
            const AutoTauSpec& s = autoTaus[i];
            // Tau specifications put tauMin and tauMax in the angle slots, and psi specifications
            // put psiMin and psiMax there.
            const double limits[5] = {s.dMax12, s.dMax23, s.dMax34, s.tauMin, s.tauMax};
            for (int j = 0; j < s.count; ++j)
                listautoquads(out, b.autoTau + i + 1, s.quads[j], limits, s.force);
        }
    }
    if (m.manTauCount > 0) {
        std::fprintf(out, "\n  Tau (torsion) angles - Manual\n");
        std::fprintf(out, "\n  Fcon    Atom types      Force\n\n");
        for (int i = 0; i < m.manTauCount; ++i)
            for (int j = 0; j < manTaus[i].count; ++j)
                listmanquads(out, b.manTau + i + 1, manTaus[i].quads[j], manTaus[i].force);
    }
    if (m.autoPsiCount > 0) {
        std::fprintf(out, "\n  Psi (Bond-Plane) Angles\n");
        std::fprintf(out, "\n  Fcon  Atom types          Distance limits            Angle limits      Force\n\n");
        for (int i = 0; i < m.autoPsiCount; ++i) {
            const AutoPsiSpec& s = autoPsis[i];
            const double limits[5] = {s.dMax12, s.dMax23, s.dMax34, s.psiMin, s.psiMax};
            for (int j = 0; j < s.count; ++j)
                listautoquads(out, b.autoPsi + i + 1, s.quads[j], limits, s.force);
        }
    }
    if (m.manPsiCount > 0) {
        std::fprintf(out, "\n  Psi (Bond-Plane) Angles - Manual\n");
        std::fprintf(out, "\n  Fcon  Atom types      Force\n\n");
        for (int i = 0; i < m.manPsiCount; ++i)
            for (int j = 0; j < manPsis[i].count; ++j)
                listmanquads(out, b.manPsi + i + 1, manPsis[i].quads[j], manPsis[i].force);
    }
}

const char* dfactorword(int32_t mode)
{
    // Any mode other than 0 or 1 is printed as fixed.
    return mode == 0 ? "none" : mode == 1 ? "average" : "fixed";
}

void listureybradley(FILE* out)
{
    const ModelDataBlock& m = ModelData;
    if (m.ubBondCount > 0) {
        static const char* const kModels[] = {
            "\n  Urey-Bradley model 1 - f's derived from kappa\n",
            "\n  Urey-Bradley model 2 - use given f's\n",
            "\n  Urey-Bradley model 3 - f' = -0.1f\n"};
        // An out-of-range ubFPrimeMode prints no model line, but the table still follows.
        if (m.ubFPrimeMode >= 0 && m.ubFPrimeMode <= 2)
            std::fprintf(out, "%s", kModels[m.ubFPrimeMode]);
        std::fprintf(out, "\n  Urey-Bradley X-X bonds\n");
        std::fprintf(out, "  Type1 Type2   Min. dist. Max. dist.  Fcon    Force(f)   Fcon  Force(f')  d-factor: type, exp\n\n");
        for (int r = 0; r < m.ubBondCount; ++r) {
            const UbBondSpec& s = ubBonds[r];
            // f' has its own Fcon number only when given. Row r's f is valenceFconCount + r + 1,
            // and its f' is that number shifted by ubFPrimeOffset; in the other modes the f'
            // number column shows 0.
            const bool given = m.ubFPrimeMode == kUbFPrimeGiven;
            const int fpNumber = given ? m.valenceFconCount + r + m.ubFPrimeOffset + 1 : 0;
            // Under kUbFPrimeTenth, f' is derived as -0.1 f, so f = 2.50 prints -0.25; any other
            // mode that is not given prints 0.
            const double fp = given ? s.fPrime : m.ubFPrimeMode == kUbFPrimeTenth ? -0.1 * s.f : 0.0;
            std::fprintf(out, " %4d   %4d      %6.3f     %6.3f     %4d    %5.2f       %4d    %5.2f  %-12s   %d\n",
                         s.type1, s.type2, s.dMin, s.dMax, m.valenceFconCount + r + 1, s.f,
                         fpNumber, fp, dfactorword(s.dFactorMode), s.exponent);
        }
    }
    if (m.ubPolyhedronCount > 0) {
        std::fprintf(out, "\n  Urey-Bradley Polyhedron Specifications (kappa)\n");
        std::fprintf(out, "  Fcon     Central  C.N.       Ligand types                     kappa\n");
        for (int p = 0; p < m.ubPolyhedronCount; ++p) {
            const UbPolyhedronSpec& s = ubPolyhedra[p];
            const int32_t* l = s.ligandTypes;
            // kappafconnumber returns 0 for a polyhedron without its own kappa row, and 0 is then
            // printed.
            std::fprintf(out, "    %3d     %3d     %3d      %3d %3d %3d %3d %3d %3d %3d %3d   %7.4f\n",
                         kappafconnumber(p), s.centralType, s.coordNumber, l[0], l[1], l[2], l[3],
                         l[4], l[5], l[6], l[7], s.kappa);
        }
    }
}

void listinteractions(FILE* out)
{
    const ModelDataBlock& m = ModelData;
    if (m.autoInteractionCount > 0) {
        std::fprintf(out, "\n  Interactions - Automatic");
        std::fprintf(out, "\n  Fcon   Prim. Fcons     Common atoms     Angle limits        Force \n\n");
        for (int i = 0; i < m.autoInteractionCount; ++i) {
            const AutoInteractionSpec& s = autoInteractions[i];
            for (int j = 0; j < s.count; ++j) {
                const InteractionItem& it = s.items[j];
                // Automatic interaction Fcon numbers start after fconCount, as
                // findautointeractions lists them.
                std::fprintf(out, " %4d   %4d %4d       %4d %4d     %7.3f  %7.3f     %7.3f\n",
                             m.fconCount + i + 1, it.prim1, it.prim2, it.com1, it.com2, s.angMin,
                             s.angMax, s.force);
            }
        }
    }
    if (m.manInteractionCount > 0) {
        std::fprintf(out, "\n  Interactions - Manual\n");
        std::fprintf(out, "\n  Fcon    Force    Pairs of Primary Coordinates (Coordinates Located, Below)\n");
        for (int i = 0; i < m.manInteractionCount; ++i) {
            const ManInteractionSpec& s = manInteractions[i];
            std::fprintf(out, "\n %4d    %7.3f ", m.fconCount + m.autoInteractionCount + i + 1,
                         s.force);
            // The same cut as in findmaninteractions applies; a zero or negative count prints no
            // pairs.
            const int pairs = s.count < kManInteractionPairs ? s.count : kManInteractionPairs;
            for (int j = 0; j < pairs; ++j) {
                std::fprintf(out, " %4d %4d/", s.pairs[j][0], s.pairs[j][1]);
                // After every fifth pair the line breaks, and the next line is indented under the
                // pairs.
                if ((j + 1) % 5 == 0)
                    std::fprintf(out, "\n                 ");
            }
        }
    }
}

} // namespace

int kappafconnumber(int p)
{
    const ModelDataBlock& m = ModelData;
    // The count starts after the valence constants and one ubFPrimeOffset block, and skips a
    // second block when f' values are given, because listureybradley numbers those f' rows there.
    int counter = m.valenceFconCount + m.ubFPrimeOffset;
    if (m.ubFPrimeMode == kUbFPrimeGiven)
        counter += m.ubFPrimeOffset;
    for (int q = 0; q <= p; ++q) {
        const int32_t cn = ubPolyhedra[q].coordNumber;
        // Under kUbFPrimeFromKappa every polyhedron owns a kappa row; otherwise only coordination
        // numbers 4 and 6 do.
        const bool owns = m.ubFPrimeMode == kUbFPrimeFromKappa || cn == 4 || cn == 6;
        // A non-owning polyhedron before p uses up no number, and a non-owning p itself gives 0.
        if (!owns) {
            if (q == p)
                return 0;
            continue;
        }
        ++counter;
    }
    // Example: valence 10, offset 3 and f' given start the count at 16; polyhedra with C.N. 4, 5
    // and 6 then give 17, 0 and 18.
    return counter;
}

void listcartesianandlattice()
{
    FILE* out = ModelData.listingFile;
    if (out == nullptr)
        return;
    // The Cartesian-force note is written whenever the listing is open, whatever the section flags
    // say.
    if (ModelData.cartForceMode != 0) {
        std::fprintf(out, "\nUsing Cartesian force matrix in file %s\n",
                     AppState.cartesianForceFile.c_str());
        std::fprintf(out, "\nInitial scale factor: %10.5f\n", ModelData.cartForceFactor);
    }
    if (wanted(0)) {
        std::fprintf(out, "%s", kSeparator);
        // A lattice vector is in use when its useLattice entry is 0, so each vector in use prints
        // 1.
        std::fprintf(out, " Use lattice vectors: %4d%4d%4d\n\n", ModelData.useLattice[0] == 0,
                     ModelData.useLattice[1] == 0, ModelData.useLattice[2] == 0);
    }
}

void listcellandsymmetry()
{
    if (!wanted(0))
        return;
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    std::fprintf(out, " Axes or Unit-Cell Parameters: \n\n");
    std::fprintf(out, "    %10.4f %10.4f %10.4f \n", m.cell[0], m.cell[1], m.cell[2]);
    // The cell angles are held in radians and printed in degrees.
    std::fprintf(out, "    %10.4f %10.4f %10.4f \n", m.cell[3] / m.degToRad, m.cell[4] / m.degToRad,
                 m.cell[5] / m.degToRad);
    std::fprintf(out, "\n Pre-Calculation Rotations (Degrees): %10.2f%10.2f%10.2f\n\n",
                 m.preRotation[0], m.preRotation[1], m.preRotation[2]);
    std::fprintf(out, " Point or Factor Group: %-6s  Number: %d\n", m.pointGroupName,
                 m.pointGroupNumber);
    // The space-group line is written only for a crystal.
    if (!m.isMolecule)
        std::fprintf(out, "\n Space Group: %s  -- %s\n\n", m.spaceGroupHM,
                     m.acentric ? "Acentric" : "Centric");
    // symOption 3 leaves out the operator list; at most kSymOpSlots texts are printed, whatever
    // symOpCount says.
    if (m.symOption != 3) {
        std::fprintf(out, "\n Symmetry Operations (International Tables Form)\n\n");
        for (int n = 0; n < m.symOpCount && n < kSymOpSlots; ++n)
            std::fprintf(out, "   %s\n", m.symOpText[n]);
    }
}

void listallatoms()
{
    if (!wanted(0))
        return;
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    std::fprintf(out, "%s", kSeparator);
    std::fprintf(out, m.isMolecule ? " All Atoms in Molecule (Structure Coordinates)\n"
                                   : " All Atoms in Unit Cell (Crystal Coordinates)\n");
    std::fprintf(out, "    No.  Label   Type       Coordinates\n\n");
    // Only the first primaryAtomCount entries of genat are listed, each with its frac position.
    for (int n = 0; n < m.primaryAtomCount; ++n) {
        const GeneratedAtom& g = genat[n];
        std::fprintf(out, "    %3d  %-6s  %3d  %12.5f%12.5f%12.5f\n", n + 1, g.label, g.type,
                     g.frac[0], g.frac[1], g.frac[2]);
    }
    std::fprintf(out, "\n");
    // The NRVS line needs NRVS enabled and at least one active atom.
    if (m.nrvsEnabled && m.nrvsActiveAtomCount > 0)
        std::fprintf(out, "\n NRVS active type: %d - number of atoms: %d\n", nrvsParams.activeType,
                     m.nrvsActiveAtomCount);
}

void listlatticevectors()
{
    if (!wanted(0) || ModelData.isMolecule)
        return;
    FILE* out = ModelData.listingFile;
    const double(*v)[3] = ModelData.latticeVectors;
    std::fprintf(out, "\n Primitive Unit-Cell Vectors (Cartesian, Rotated): \n\n");
    // Row k holds component k of each of the three vectors, so the vectors appear as columns.
    for (int k = 0; k < 3; ++k)
        std::fprintf(out, "  %8.4f %8.4f %8.4f \n", v[0][k], v[1][k], v[2][k]);
}

void listcoordinatetypes()
{
    if (!wanted(2))
        return;
    FILE* out = ModelData.listingFile;
    std::fprintf(out, "%s Internal Coordinate Types\n", kSeparator);
    // The bond, angle and torsion writers take their numbers from these bases; the Urey-Bradley
    // and interaction writers compute theirs from ModelData.
    const FconBases b = fconbases();
    listbonds(out, b);
    listangles(out, b);
    listtorsions(out, b);
    listureybradley(out);
    listinteractions(out);
}
