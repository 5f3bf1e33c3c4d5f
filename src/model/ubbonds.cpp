// Urey-Bradley polyhedra: T-X bonds and X-T-X angles of every central atom among the located
// coordinates, the ligand-ligand distance of each angle as a new coordinate, the sine and
// cosine factors of the pair and the distance factor (d0/q)^n of its force constant.
#include "model/ubbonds.h"

#include "base/modeldata.h"
#include "model/calcprogress.h"
#include "model/coordlocate.h"
#include "model/coordsearch.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>

namespace {

// A polyhedron's own distance limit counts only above this (Angstrom).
constexpr double kDistanceLimitFloor = 0.0001;
// An X-T-X angle whose sine is below this is straight (or an out-of-plane angle, 180 degrees):
// it has no ligand-ligand factors (they divide by sin theta) and stays out of the polyhedron.
constexpr double kStraightSine = 1e-6;

// Expected X-T-X angles (and U-B bonds) for coordination numbers 2..6; 0 means "not compared".
int32_t expectedangles(int32_t cn)
{
    static const int32_t table[] = {0, 0, 1, 3, 6, 9, 12};
    return cn >= 2 && cn <= 6 ? table[cn] : 0;
}

FILE* listing()
{
    return ModelData.listingFile;
}

bool ligandtype(const UbPolyhedronSpec& p, int32_t atom)
{
    const int32_t n = p.ligandCount < kUbMaxLigands ? p.ligandCount : kUbMaxLigands;
    for (int32_t t = 0; t < n; ++t)
        if (typematches(genat[atom - 1].type, p.ligandTypes[t]))
            return true;
    return false;
}

// Step 2.2: the T-X bonds of centre u around atom a; false when more match than a record holds.
bool collectbonds(const UbPolyhedronSpec& p, UbCentre& u, int32_t a, int32_t ligands[],
                  int32_t& found)
{
    const ModelDataBlock& m = ModelData;
    found = 0;
    bool fits = true;
    for (int32_t k = 1; k <= m.bondCoordCount; ++k) {
        InternalCoord& b = totco[k - 1];
        if (p.dMax > kDistanceLimitFloor && b.value > p.dMax)
            continue;
        int32_t ligand = 0;
        if (b.atoms[0] == a && ligandtype(p, b.atoms[1]))
            ligand = b.atoms[1];
        else if (b.atoms[1] == a && ligandtype(p, b.atoms[0]))
            ligand = b.atoms[0];
        if (ligand == 0)
            continue;
        if (found == kUbMaxLigands) {
            fits = false;
            continue;
        }
        ligands[found] = ligand;
        u.bondCoord[found++] = k;
        b.ubUsed = 1;
    }
    return fits;
}

double bondlength(const UbCentre& u, int32_t i)
{
    return totco[u.bondCoord[i] - 1].value;
}

// The first U-B bond specification (0-based) fitting the two ligands at squared distance q2.
int32_t matchingubbond(int32_t l1, int32_t l2, double q2)
{
    const ModelDataBlock& m = ModelData;
    const int32_t t1 = genat[l1 - 1].type, t2 = genat[l2 - 1].type;
    for (int32_t k = 0; k < m.ubBondCount; ++k) {
        const UbBondSpec& s = ubBonds[k];
        const bool direct = typematches(t1, s.type1) != 0;
        const bool fit = direct ? typematches(t2, s.type2) != 0
                                : typematches(t1, s.type2) && typematches(t2, s.type1);
        if (fit && s.dMin * s.dMin <= q2 && q2 <= s.dMax * s.dMax)
            return k;
    }
    return -1;
}

// Step 2.5: the U-B bond of ligand pair (j1, j2) of angle coordinate ang; false after an
// allocation failure.
bool addubbond(UbCentre& u, int32_t j1, int32_t j2, int32_t ang, double cosine, double sine,
               int32_t& bonds)
{
    ModelDataBlock& m = ModelData;
    const InternalCoord angle = totco[ang - 1];
    const double* p1 = genat[angle.atoms[3] - 1].pos;
    const double* p2 = genat[angle.images[0] - 1].pos;
    double q2 = 0.0;
    for (int i = 0; i < 3; ++i)
        q2 += (p2[i] - p1[i]) * (p2[i] - p1[i]);
    const int32_t k = matchingubbond(angle.atoms[1], angle.atoms[2], q2);
    if (k < 0)
        return true;
    const double q = std::sqrt(q2);
    const double r1 = bondlength(u, j1), r2 = bondlength(u, j2);
    ++bonds;
    u.cosCoef[j2][j1] = (r1 - r2 * cosine) / q;
    u.cosCoef[j1][j2] = (r2 - r1 * cosine) / q;
    u.sinCoef[j2][j1] = r2 * sine / q;
    u.sinCoef[j1][j2] = r1 * sine / q;
    InternalCoord* c = appendcoord();
    if (c == nullptr)
        return false;
    c->atoms[1] = angle.atoms[1];
    c->atoms[2] = angle.atoms[2];
    c->atoms[3] = angle.atoms[3];
    c->images[0] = angle.images[0];
    c->value = q;
    c->fcon = m.valenceFconCount + k + 1;
    c->forceScale = 1.0;
    u.ubBondCoord[j2][j1] = u.ubBondCoord[j1][j2] = m.totcoCount;
    ubBonds[k].meanLength += q;
    ubBonds[k].found += 1;
    return true;
}

// Step 2.4 and 2.5: the X-T-X angles of the centre and their U-B bonds; false after an
// allocation failure.
bool collectangles(UbCentre& u, const int32_t ligands[], int32_t nLigands, int32_t& angles,
                   int32_t& bonds)
{
    const ModelDataBlock& m = ModelData;
    for (int32_t n = m.firstAngleCoord; n >= 1 && n <= m.lastAngleCoord; ++n) {
        InternalCoord& a = totco[n - 1];
        if (a.atoms[0] != u.centralAtom)
            continue;
        int32_t j1 = -1, j2 = -1;
        for (int32_t x = 0; x < nLigands && j1 < 0; ++x)
            for (int32_t y = 0; y < nLigands; ++y)
                if (x != y && ligands[x] == a.atoms[1] && ligands[y] == a.atoms[2] &&
                    u.angleCoord[y][x] == 0) {
                    j1 = x, j2 = y;
                    break;
                }
        if (j1 < 0)
            continue;
        const double theta = a.value * m.degToRad;
        const double cosine = std::cos(theta), sine = std::sin(theta);
        if (std::fabs(sine) < kStraightSine) {
            listingwarning(" *** Warning: angle %d at central atom %d is straight - not taken into "
                           "the U-B polyhedron",
                           n, u.centralAtom);
            continue;
        }
        ++angles;
        a.ubUsed = 1;
        u.angleCoord[j2][j1] = u.angleCoord[j1][j2] = n;
        u.rootLengths[j2][j1] = u.rootLengths[j1][j2] = std::sqrt(bondlength(u, j1) *
                                                                  bondlength(u, j2));
        if (!addubbond(u, j1, j2, n, cosine, sine, bonds))
            return false;
    }
    return true;
}

// Step 2.6: the angle and U-B bond counts against the coordination number.
void checkcounts(int32_t cn, int32_t atom, int32_t angles, int32_t bonds)
{
    const int32_t expected = expectedangles(cn);
    if (expected == 0 || listing() == nullptr)
        return;
    if (angles != expected)
        std::fprintf(listing(),
                     "\n *** Warning: %3d X-T-X ANGLES FOUND FOR %2d COOR. ATOM %4d - %4d "
                     "expected***\n",
                     angles, cn, atom, expected);
    if (bonds != expected)
        std::fprintf(listing(),
                     "\n *** Warning: %3d X-X BONDS FOUND FOR %2d COOR. ATOM %4d  - %4d "
                     "expected***\n",
                     bonds, cn, atom, expected);
}

// Step 2 for polyhedron p (0-based) and central atom a; false when the set-up must end
// (allocation failure); ok turns false on a count mismatch.
bool buildcentre(int32_t p, int32_t a, bool& ok)
{
    ModelDataBlock& m = ModelData;
    UbPolyhedronSpec& spec = ubPolyhedra[p];
    if (m.ubAtomCount >= m.ubAtomCapacity &&
        !growrecords(ubAtoms, m.ubAtomCapacity, m.ubAtomCapacity + 20)) {
        errormessage("New allocation for U-B atoms failed");
        return false;
    }
    UbCentre& u = ubAtoms[m.ubAtomCount++];
    u = UbCentre{};
    spec.found += 1;
    const int32_t cn = spec.coordNumber;
    u.polyhedron = p + 1;
    u.ligandCount = cn < kUbMaxLigands ? cn : kUbMaxLigands;
    u.centralAtom = a;
    int32_t ligands[kUbMaxLigands] = {};
    int32_t found = 0;
    const bool fits = collectbonds(spec, u, a, ligands, found);
    if (cn > kUbMaxLigands) {
        listingwarning(" *** Error: coordination number %d of atom %d is above the %d ligands of "
                       "a U-B centre",
                       cn, a, kUbMaxLigands);
        ok = false;
    } else if (!fits) {
        listingwarning(" *** Error: more than %d T-X bonds found for atom %d - a U-B centre "
                       "holds %d",
                       kUbMaxLigands, a, kUbMaxLigands);
        ok = false;
    }
    if (found != cn) {
        if (listing() != nullptr)
            std::fprintf(listing(),
                         "\n *** Error: %3d T-X BONDS FOUND FOR %2d COOR. ATOM %4d ***\n", found,
                         cn, a);
        ok = false;
    }
    int32_t angles = 0, bonds = 0;
    if (!collectangles(u, ligands, found, angles, bonds))
        return false;
    checkcounts(cn, a, angles, bonds);
    return true;
}

// Steps 3 to 6: mean lengths, d-factors, the listing of the U-B bonds and their count.
void finishubbonds()
{
    ModelDataBlock& m = ModelData;
    for (int32_t k = 0; k < m.ubBondCount; ++k)
        if (ubBonds[k].dFactorMode == 1 && ubBonds[k].found > 0)
            ubBonds[k].meanLength /= ubBonds[k].found;
    const bool list = listingon(kListBondsAngles);
    if (list)
        std::fprintf(listing(), "\n------------------------------------\n\n U-B X-X Bonds\n No.   "
                                "Fcon    At1p  At2p  At1s  At2s      Distance   d-factor\n\n");
    for (int32_t n = m.firstUbBondCoord; n >= 1 && n <= m.totcoCount; ++n) {
        InternalCoord& c = totco[n - 1];
        const int32_t k = c.fcon - m.valenceFconCount - 1;
        c.forceScale = 1.0;
        if (k >= 0 && k < m.ubBondCount && c.value > 0.0) {
            const UbBondSpec& s = ubBonds[k];
            if (s.dFactorMode == 1)
                c.forceScale = std::pow(s.meanLength / c.value, s.exponent);
            else if (s.dFactorMode == 2)
                c.forceScale = std::pow(s.d0 / c.value, s.exponent);
        }
        if (list)
            std::fprintf(listing(), " %4d %4d  %6d%6d%6d%6d   %10.3f   %8.3f\n", n, c.fcon,
                         c.atoms[1], c.atoms[2], c.atoms[3], c.images[0], c.value, c.forceScale);
    }
    m.ubBondCoordCount = m.totcoCount - m.firstUbBondCoord + 1;
}

} // namespace

bool buildubbonds()
{
    ModelDataBlock& m = ModelData;
    for (int32_t k = 0; k < m.totcoCount; ++k)
        totco[k].ubUsed = 0;
    m.ubAtomCount = 0;
    bool ok = true;
    for (int32_t p = 0; p < m.ubPolyhedronCount; ++p) {
        ubPolyhedra[p].found = 0;
        for (int32_t a = 1; a <= m.primaryAtomCount; ++a) {
            if (calcpoint(CalcStep::Location, a - 1, m.primaryAtomCount))
                return false;
            if (!typematches(genat[a - 1].type, ubPolyhedra[p].centralType))
                continue;
            if (!buildcentre(p, a, ok))
                return false;
        }
    }
    finishubbonds();
    if (ok)
        return true;
    errormessage("UB Calculation aborted because of mismatch in valence bonds or angles and U-B "
                 "coordination number");
    if (listing() != nullptr)
        std::fprintf(listing(), "\n\n  ** UB Calculation aborted because of mismatch in valence "
                                "bonds or angles and U-B coordination number\n");
    return false;
}
