// The coordinate-location driver: resets the sections of totco, runs the searches in their
// order (bonds, angles, tau, psi, Urey-Bradley bonds, interaction pairs), lists the
// s-vectors, warns about specifications that found nothing, sets the shared charge, moves
// the structure to its centre of mass and lists the final atoms.
#include "model/coordlocate.h"

#include "base/numbertext.h"
#include "base/services.h"
#include "model/calcprogress.h"
#include "model/coordsearch.h"
#include "model/interactionpairs.h"
#include "model/ubbonds.h"
#include "platform/msgservice.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kRule = "\n------------------------------------\n";

// Every search appends to totco at totcoCount, so zeroing these counters and section bounds makes
// a new run start from an empty list.
void resetsections()
{
    ModelDataBlock& m = ModelData;
    m.totcoCount = m.secondaryAtomCount = m.kintCount = 0;
    m.lastAutoBondCoord = m.bondCoordCount = 0;
    m.firstAngleCoord = m.lastAutoAngleCoord = m.lastAngleCoord = m.angleCoordCount = 0;
    m.tauCoordCount = m.firstTauCoord = m.lastAutoTauCoord = m.lastTauCoord = 0;
    m.psiCoordCount = m.firstPsiCoord = m.lastAutoPsiCoord = m.lastPsiCoord = 0;
    m.ubBondCoordCount = m.firstUbBondCoord = m.lastUbBondCoord = 0;
}

// Angles, tau, psi, Urey-Bradley bonds and automatic interaction pairs (no Cartesian force
// matrix in use).
bool locatebends()
{
    // Each search appends to totco, so every section is the contiguous range between the
    // totcoCount values recorded before and after it. The order of these steps therefore fixes the
    // numbering that atomsof and the listings depend on.
    ModelDataBlock& m = ModelData;
    if (m.autoAngleCount > 0 && !locateautoangles())
        return false;
    // lastAngleCoord gets a provisional value after the automatic angles and is moved to its final
    // end after the manual angles.
    m.lastAutoAngleCoord = m.lastAngleCoord = m.totcoCount;
    if (!locatemanualangles())
        return false;
    // Example: 10 bond coordinates and 15 angles give totcoCount 25, angleCoordCount 15 and the
    // angle range 11..25.
    m.angleCoordCount = m.totcoCount - m.bondCoordCount;
    m.lastAngleCoord = m.totcoCount;

    m.tauCoordCount = 0;
    m.firstTauCoord = m.totcoCount + 1;
    if (m.autoTauCount > 0 && !listtauangles())
        return false;
    m.lastAutoTauCoord = m.totcoCount;
    if (m.manTauCount > 0 && !findmanualtau())
        return false;
    m.lastTauCoord = m.totcoCount;

    m.psiCoordCount = 0;
    m.firstPsiCoord = m.totcoCount + 1;
    if (m.autoPsiCount > 0 && !listpsiangles())
        return false;
    m.lastAutoPsiCoord = m.totcoCount;
    if (m.manPsiCount > 0 && !findmanualpsi())
        return false;
    m.lastPsiCoord = m.totcoCount;

    m.ubBondCoordCount = 0;
    m.firstUbBondCoord = m.totcoCount + 1;
    if (m.ubPolyhedronCount > 0) {
        // The results of each U-B bond are cleared before the search, and a dMax that is not
        // positive takes defaultMaxBondLength.
        for (int32_t i = 0; i < m.ubBondCount; ++i) {
            ubBonds[i].found = 0;
            ubBonds[i].meanLength = 0.0;
            if (ubBonds[i].dMax <= 0)
                ubBonds[i].dMax = m.defaultMaxBondLength;
        }
        // A mismatch is reported and the calculation goes on without the polyhedron.
        if (!buildubbonds() && calchalted())
            return false;
    }
    m.lastUbBondCoord = m.totcoCount;
    // Automatic interaction pairs are searched last, after every coordinate section has been
    // fixed.
    if (m.autoInteractionCount > 0 && !findautointeractions())
        return false;
    return true;
}

// "   %8.4f%8.4f%8.4f  %8.4f%8.4f%8.4f": s-vectors from and from + 1.
void svecrow2(TextWriter& w, const InternalCoord& c, int from)
{
    w.text("   ", 3);
    for (int v = from; v <= from + 1; ++v) {
        if (v > from)
            w.text("  ", 2);
        for (int j = 0; j < 3; ++j)
            w.fixed(c.svec[v][j], 8, 4);
    }
    w.text('\n');
}

// " %4d %4d": the coordinate's number and force constant.
void numberandfcon(TextWriter& w, int32_t k, int32_t fcon)
{
    w.text(' ');
    w.integer(k, 4);
    w.text(' ');
    w.integer(fcon, 4);
}

void listfouratoms(TextWriter& w, int32_t first, int32_t last)
{
    // Each four-atom coordinate takes two lines: the s-vectors of atoms 1 and 2, then, indented,
    // those of atoms 3 and 4.
    for (int32_t k = first; k <= last; ++k) {
        const InternalCoord& c = totco[k - 1];
        numberandfcon(w, k, c.fcon);
        svecrow2(w, c, 0);
        w.text("          ", 10);
        svecrow2(w, c, 2);
    }
}

void listsvectors()
{
    const ModelDataBlock& m = ModelData;
    TextWriter w(m.listingFile);
    w.text(kRule);
    w.text("\n S-vectors for bonds and angles\n");
    if (m.bondCoordCount > 0) {
        w.text("\n  Bonds\n  No.  Fcon           Atom 1                     Atom 2\n\n");
        for (int32_t k = 1; k <= m.bondCoordCount; ++k) {
            numberandfcon(w, k, totco[k - 1].fcon);
            svecrow2(w, totco[k - 1], 0);
        }
    }
    if (m.angleCoordCount > 0) {
        w.text("\n  3-Atom Angles\n  No.  Fcon           Central\n                       "
               "Leg 1                    Leg 2\n\n");
        // An angle's first s-vector is the central atom's and goes on the line with its number;
        // the two legs follow on an indented line.
        for (int32_t k = m.firstAngleCoord; k <= m.lastAngleCoord; ++k) {
            const InternalCoord& c = totco[k - 1];
            numberandfcon(w, k, c.fcon);
            w.text("   ", 3);
            for (int j = 0; j < 3; ++j)
                w.fixed(c.svec[0][j], 8, 4);
            w.text(" \n          ");
            svecrow2(w, c, 1);
        }
    }
    const char* heading = "  No.  Fcon           Atom 1                   Atom 2\n                 "
                          "     Atom 3                   Atom 4\n\n";
    if (m.tauCoordCount > 0) {
        w.text("\n  Tau (Torsion) Angles\n");
        w.text(heading);
        listfouratoms(w, m.firstTauCoord, m.lastTauCoord);
    }
    if (m.psiCoordCount > 0) {
        w.text("\n  Psi (Bond-Plane) Angles\n");
        w.text(heading);
        listfouratoms(w, m.firstPsiCoord, m.lastPsiCoord);
    }
}

// Step 6: the derivative storage of the Cartesian force matrix.
bool allocderivatives()
{
    ModelDataBlock& m = ModelData;
    // t is the size of the packed triangle, and each of its elements gets fconTotal cells, in the
    // layout addforceterm indexes as (e - 1)·fconTotal + fcon - 1. Example: cartCoordCount 6 gives
    // t = 21, and 4 force constants give 84 cells. calloc zeroes both buffers so that terms can be
    // added into them.
    const int64_t t = static_cast<int64_t>(m.cartCoordCount) * (m.cartCoordCount + 1) / 2;
    const int64_t cells = static_cast<int64_t>(m.fconTotal) * t;
    // The old buffers are released first, so a rerun replaces them; if allocation fails, a message
    // is given and location stops.
    freerecords(m.derivativeMatrix);
    freerecords(m.derivativeCounts);
    m.derivativeMatrix = static_cast<double*>(std::calloc(cells + 2, sizeof(double)));
    m.derivativeCounts = static_cast<int32_t*>(std::calloc(t + 2, sizeof(int32_t)));
    if (m.derivativeMatrix == nullptr || m.derivativeCounts == nullptr) {
        errormessage("New allocation for derivative matrix failed");
        return false;
    }
    return true;
}

bool allocatomvectors()
{
    freerecords(atomVectors);
    int32_t capacity = 0;
    // This leaves room for twenty records beyond the total atom count.
    if (!growrecords(atomVectors, capacity, ModelData.totalAtomCount + 20)) {
        errormessage("New allocation for atom vectors failed");
        return false;
    }
    return true;
}

// Atoms whose type has no charge of its own share minus the other atoms' charge sum, so that
// the structure is neutral; 0 when every atom has its own charge.
void setsharedcharge()
{
    ModelDataBlock& m = ModelData;
    double sum = 0;
    int32_t sharing = 0;
    // Only primary atoms with a valid type index are counted. Example: two charged atoms with +0.5
    // and -0.1 and one sharing atom give sharedCharge -0.4.
    for (int32_t n = 1; n <= m.primaryAtomCount; ++n) {
        const int32_t ti = genat[n - 1].typeIndex;
        if (ti < 1 || ti > m.atomTypeCount)
            continue;
        if (atomTypes[ti - 1].useCharge)
            sum += atomTypes[ti - 1].charge;
        else
            ++sharing;
    }
    m.sharedCharge = sharing > 0 ? -sum / sharing : 0.0;
}

void warnnothingfound()
{
    const ModelDataBlock& m = ModelData;
    // The force-constant numbers in these warnings follow checkspecificationtypes: interactions
    // are numbered after fconCount, and U-B bonds after valenceFconCount.
    for (int32_t i = 0; i < m.autoBondCount; ++i)
        if (autoBonds[i].found == 0)
            listingwarning(" **** No bonds found for fcon number %d ", autoBonds[i].fcon);
    for (int32_t i = 0; i < m.autoAngleCount; ++i)
        if (autoAngles[i].found == 0)
            listingwarning(" **** No angles found for fcon number %d ", autoAngles[i].fcon);
    for (int32_t i = 0; i < m.autoTauCount; ++i)
        if (autoTaus[i].found == 0)
            listingwarning(" **** No tau (torsion) angles found for fcon number %d ",
                           autoTaus[i].fcon);
    for (int32_t i = 0; i < m.autoPsiCount; ++i)
        if (autoPsis[i].found == 0)
            listingwarning(" **** No psi (bond-plane) angles found for fcon number %d ",
                           autoPsis[i].fcon);
    for (int32_t i = 0; i < m.autoInteractionCount; ++i)
        if (autoInteractions[i].found == 0)
            listingwarning(" **** No automatic interactions found for fcon number %d ",
                           m.fconCount + i + 1);
    for (int32_t i = 0; i < m.ubPolyhedronCount; ++i)
        if (ubPolyhedra[i].found == 0)
            listingwarning(" **** No U-B polyhedra found for input polyhedron number %d ", i + 1);
    for (int32_t i = 0; i < m.ubBondCount; ++i)
        if (ubBonds[i].found == 0)
            listingwarning(" **** No U-B bonds found for fcon number %d ",
                           m.valenceFconCount + i + 1);
}

void centreofmass()
{
    ModelDataBlock& m = ModelData;
    double sum[3] = {0, 0, 0}, mass = 0;
    // The centre is weighted by mass over the primary atoms only, but every atom, secondary ones
    // included, is shifted by it. With zero total mass the centre is the origin, so nothing moves.
    for (int32_t n = 1; n <= m.primaryAtomCount; ++n) {
        const int32_t ti = genat[n - 1].typeIndex;
        const double w = (ti >= 1 && ti <= m.atomTypeCount) ? atomTypes[ti - 1].mass : 0.0;
        for (int i = 0; i < 3; ++i)
            sum[i] += w * genat[n - 1].pos[i];
        mass += w;
    }
    for (int i = 0; i < 3; ++i)
        m.centreOfMass[i] = mass > 0 ? sum[i] / mass : 0.0;
    for (int32_t n = 1; n <= m.totalAtomCount; ++n)
        for (int i = 0; i < 3; ++i)
            genat[n - 1].pos[i] -= m.centreOfMass[i];
}

void listfinalatoms()
{
    const ModelDataBlock& m = ModelData;
    TextWriter w(m.listingFile);
    w.text(kRule);
    w.text("\n Final Atom List (Cartesian) - Rotated, Translated\n  No.  Label    Type"
           "          Coordinates\n\n");
    for (int32_t n = 1; n <= m.totalAtomCount; ++n) {
        // The heading is written just before the first secondary atom, since secondary atoms
        // follow the primary ones in genat.
        if (n == m.primaryAtomCount + 1)
            w.text("    Secondary Atoms:\n");
        const GeneratedAtom& a = genat[n - 1];
        // "    %3d  %-6s  %3d  %12.5f%12.5f%12.5f"
        w.text("    ", 4);
        w.integer(n, 3);
        w.text("  ", 2);
        // strnlen limits the length to the buffer, so a label that fills its buffer needs no
        // terminator; shorter labels are padded to six columns.
        const std::size_t length = strnlen(a.label, sizeof a.label);
        w.text(a.label, length);
        if (length < 6)
            w.text("      ", 6 - length);
        w.text("  ", 2);
        w.integer(a.type, 3);
        w.text("  ", 2);
        for (int j = 0; j < 3; ++j)
            w.fixed(a.pos[j], 12, 5);
        w.text('\n');
    }
}

} // namespace

// This applies the rule of typeselected to a single atom type: a negative spec type matches any
// type that leaves its absolute value modulo 100.
int typematches(int32_t atomType, int32_t specType)
{
    if (specType < 0)
        return atomType % 100 == -specType ? 1 : 0;
    return atomType == specType ? 1 : 0;
}

bool locatecoords()
{
    ModelDataBlock& m = ModelData;
    resetsections();
    // Bonds are located only outside symmetry-only mode and with cartForceMode below 2.
    // cartForceMode 0 also locates the bending coordinates, while cartForceMode 1 keeps the bonds
    // and notes that the Cartesian force matrix is used.
    if (m.symmetryOnly == 0 && m.cartForceMode < 2) {
        if (!locateautobonds())
            return false;
        m.lastAutoBondCoord = m.totcoCount;
        if (!locatemanualbonds())
            return false;
        listbonds();
        m.bondCoordCount = m.totcoCount;
        m.angleCoordCount = 0;
        m.firstAngleCoord = m.bondCoordCount + 1;
        if (m.cartForceMode == 0) {
            if (!locatebends())
                return false;
        } else if (m.listingFile != nullptr) {
            std::fprintf(m.listingFile, "%s\n *** Using Cartesian force matrix ***\n", kRule);
        }
    }
    // Manual interactions are searched whenever there are any, whatever the mode.
    if (m.manInteractionCount > 0 && !findmaninteractions())
        return false;
    if (listingon(kListSvectors))
        listsvectors();
    m.totalAtomCount = m.primaryAtomCount + m.secondaryAtomCount;
    // Each primary atom has three Cartesian coordinates. A count above nzxyz is reported, but
    // location goes on.
    m.cartCoordCount = 3 * m.primaryAtomCount;
    if (m.cartCoordCount > m.nzxyz)
        errormessage("Out of bounds - nxyz exceeds nzxyz");
    // The derivative storage is sized from cartCoordCount, so it has to be allocated after that
    // value is set.
    if (m.derivativeMode > 0 && !allocderivatives())
        return false;
    if (m.symmetryOnly == 0 && !allocatomvectors())
        return false;
    setsharedcharge();
    if (m.symmetryOnly == 0)
        warnnothingfound();
    // The shift comes after the shared charge and the warnings and before the final listing, so
    // the listed positions are relative to the centre of mass.
    centreofmass();
    if (listingon(kListFinalAtoms))
        listfinalatoms();
    return true;
}
