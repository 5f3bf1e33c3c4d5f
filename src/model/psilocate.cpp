// Bond-plane (psi) location: the angle between a bond 2-1 and the plane 3-2-4 at its inner
// atom, for every group that fits an automatic specification and for the manual groups, with
// its Wilson s-vectors (E. B. Wilson, J. C. Decius, P. C. Cross, Molecular Vibrations, 1955,
// section 4-1, the out-of-plane wag).
#include "model/calcprogress.h"
#include "model/coordlocate.h"
#include "model/coordsearch.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>

namespace {

// Below these the factors of the s-vectors are set to 0 (cos psi, sin phi).
constexpr double kSmallFactor = 0.001;
// |sin phi| below which atoms 3, 2, 4 are too near a line in the automatic search.
constexpr double kColinearSine = 0.01;
// |cos phi| above which a manual group is dropped.
constexpr double kManualColinearCos = 0.9999;
// |psi| at or below which a group counts as flat (degrees).
constexpr double kFlatPsi = 0.001;

// Atom numbers for positions 1 to 4 (atom 2 the centre), with their positions moved by the
// translation chosen for each.
struct PsiGroup {
    int32_t atom[4];
    double p[4][3]; // copies: a new secondary atom may move genat
};

// angle1 is the angle 1-2-3 and angle2 the angle 4-2-1, in degrees; phi is the angle 3-2-4 and psi
// is in signed degrees. s holds one s-vector per atom.
struct PsiGeometry {
    double angle1, angle2, psi, scale, cosPhi, sinPhi, cosPsi;
    double s[4][3];
    int sigma; // -1 for a flat group whose plane atoms change places
};

double clamp1(double x)
{
    return std::fmax(-1.0, std::fmin(1.0, x));
}

// Geometry steps 1 to 3; false when two atoms coincide.
bool planegeometry(const PsiGroup& grp, PsiGeometry& g, double e1[3], double e3[3], double e4[3],
                   double r[3])
{
    // v1, v3 and v4 run from the centre, atom 2, to atoms 1, 3 and 4. r keeps their lengths for
    // psisvectors; any zero length ends the geometry before a division by it.
    double v1[3], v3[3], v4[3];
    diff3(grp.p[0], grp.p[1], v1);
    diff3(grp.p[2], grp.p[1], v3);
    diff3(grp.p[3], grp.p[1], v4);
    r[0] = norm3(v1), r[1] = norm3(v3), r[2] = norm3(v4);
    if (r[0] <= 0 || r[1] <= 0 || r[2] <= 0)
        return false;
    for (int i = 0; i < 3; ++i) {
        e1[i] = v1[i] / r[0];
        e3[i] = v3[i] / r[1];
        e4[i] = v4[i] / r[2];
    }
    const double d2r = ModelData.degToRad;
    g.angle1 = std::acos(clamp1(dot3(e1, e3))) / d2r;
    g.angle2 = std::acos(clamp1(dot3(e4, e1))) / d2r;
    g.cosPhi = clamp1(dot3(e3, e4));
    g.sinPhi = std::sqrt(1 - g.cosPhi * g.cosPhi);
    return true;
}

// Geometry steps 4 to 9.
void psisvectors(PsiGeometry& g, const double e1[3], const double e3[3], const double e4[3],
                 const double r[3])
{
    // P, Q and R are normals of the planes 1-2-3, 4-2-1 and 3-2-4. |R| is sin phi, so R over
    // sinPhi is the unit normal of the plane, and its dot with e1 is sin psi.
    double P[3], Q[3], R[3];
    cross3(e1, e3, P);
    cross3(e4, e1, Q);
    cross3(e3, e4, R);
    const double sinPsi = clamp1(dot3(R, e1) / g.sinPhi);
    // asin keeps the sign of psi, between -90 and 90 degrees; cosPsi is never negative.
    g.psi = std::asin(sinPsi) / ModelData.degToRad;
    g.cosPsi = std::sqrt(1 - sinPsi * sinPsi);
    const double tanPsi = sinPsi / g.cosPsi;
    const bool phiOk = std::fabs(g.sinPhi) > kSmallFactor;
    // K = 1/(cos psi sin phi) and L = tan psi / sin² phi are set to 0 when a factor falls below
    // 0.001, so they do not grow without bound.
    const double K = (std::fabs(g.cosPsi) > kSmallFactor && phiOk) ? 1 / (g.cosPsi * g.sinPhi) : 0;
    const double L = phiOk ? tanPsi / (g.sinPhi * g.sinPhi) : 0;
    // Only a flat group (|psi| at most 0.001 degrees) takes its sign from decidingsign of the
    // normal R; any other group keeps sigma 1.
    g.sigma = (std::fabs(g.psi) <= kFlatPsi) ? decidingsign(R) : 1;
    // With angleForceUnits set, the s-vectors are scaled by the geometric mean of the three bond
    // lengths: lengths 1, 1 and 8 give 2.
    g.scale = ModelData.angleForceUnits != 0 ? std::cbrt(r[0] * r[1] * r[2]) : 1.0;
    const double f = g.sigma * g.scale;
    for (int i = 0; i < 3; ++i) {
        // Each outer atom's s-vector is divided by its own bond length.
        g.s[0][i] = f * (K * R[i] - tanPsi * e1[i]) / r[0];
        g.s[2][i] = f * (K * Q[i] - L * (e3[i] - g.cosPhi * e4[i])) / r[1];
        g.s[3][i] = f * (K * P[i] - L * (e4[i] - g.cosPhi * e3[i])) / r[2];
        // The centre's vector is minus the sum of the others, so the four add to zero and a common
        // shift of all four atoms leaves psi unchanged to first order.
        g.s[1][i] = -(g.s[0][i] + g.s[2][i] + g.s[3][i]);
    }
}

void psiwarning(const PsiGroup& grp, int32_t fcon, const char* why)
{
    listingwarning(" **** Psi %d - %d - %d - %d of fcon number %d left out: %s ", grp.atom[0],
                   grp.atom[1], grp.atom[2], grp.atom[3], fcon, why);
}

// Near psi = +-90 degrees the bond stands on the plane and the s-vectors are unbounded.
bool upright(const PsiGroup& grp, const PsiGeometry& g, int32_t fcon)
{
    // A |cos psi| of 0.001 is a psi of about 89.94 degrees. Beyond that, the group is warned about
    // and dropped.
    if (std::fabs(g.cosPsi) > kSmallFactor)
        return false;
    psiwarning(grp, fcon, "the bond is perpendicular to the plane");
    return true;
}

InternalCoord* recordpsi(const PsiGroup& grp, const PsiGeometry& g, int32_t fcon, int32_t& found)
{
    // A null from appendcoord means no record; the counters rise only once a record exists.
    InternalCoord* c = appendcoord();
    if (c == nullptr)
        return nullptr;
    ModelData.psiCoordCount += 1;
    found += 1;
    c->fcon = fcon;
    c->value = g.psi;
    c->scale = g.scale;
    for (int a = 0; a < 4; ++a) {
        // Images start as the primary numbers; the automatic search replaces those of translated
        // atoms.
        c->atoms[a] = c->images[a] = grp.atom[a];
        for (int i = 0; i < 3; ++i)
            c->svec[a][i] = g.s[a][i];
    }
    return c;
}

// A flat group turned over: atoms 3 and 4 change places in the record.
void flip(InternalCoord& c)
{
    // Atoms 3 and 4 swap together with their images and s-vectors, so the record stays consistent.
    std::swap(c.atoms[2], c.atoms[3]);
    std::swap(c.images[2], c.images[3]);
    for (int i = 0; i < 3; ++i)
        std::swap(c.svec[2][i], c.svec[3][i]);
}

void psirow(const InternalCoord& c, int32_t k, const PsiGeometry& g)
{
    if (!listingon(kListBondsAngles))
        return;
    // The listing shows |psi| except for a flat group, whose tiny value keeps its sign.
    std::fprintf(ModelData.listingFile, " %4d %4d  %5d%5d%5d%5d%5d%5d%5d%5d  %8.2f%8.2f%8.2f\n", k,
                 c.fcon, c.atoms[0], c.atoms[1], c.atoms[2], c.atoms[3], c.images[0], c.images[1],
                 c.images[2], c.images[3], g.angle1, g.angle2,
                 std::fabs(g.psi) > kFlatPsi ? std::fabs(g.psi) : g.psi);
}

// Result of the search over one atom 3.
enum class Next { kGoOn, kStopCentre, kFailed };

// findpsiangles: atom 3 with its offsets, atom 4 with its offsets, for fixed atoms 1 and 2.
Next findpsiangles(AutoPsiSpec& spec, const int32_t* T, PsiGroup& grp, const Translation& t1)
{
    ModelDataBlock& m = ModelData;
    const std::vector<Translation> full = fulltranslations();
    const int32_t a1 = grp.atom[0], a2 = grp.atom[1], a3 = grp.atom[2];
    for (const Translation& t3 : full) {
        // Atom 3 may not be atom 2 itself unmoved, nor atom 1 at atom 1's offset.
        if ((t3.zero() && a3 == a2) || (t3 == t1 && a3 == a1))
            continue;
        movedposition(a3, t3, grp.p[2]);
        double v[3];
        diff3(grp.p[2], grp.p[1], v);
        // Squared lengths are compared, so no root is needed; atoms farther than dMax23 from the
        // centre are skipped.
        if (dot3(v, v) > spec.dMax23 * spec.dMax23)
            continue;
        for (int32_t a4 = 1; a4 <= m.primaryAtomCount; ++a4) {
            // When the type of slot 3 matches that of slot 4, only a4 above a3 is tried, so a pair
            // is not found twice in swapped order.
            if (typematches(T[2], T[3]) && a4 <= a3)
                continue;
            if (!typematches(genat[a4 - 1].type, T[3]))
                continue;
            grp.atom[3] = a4;
            for (const Translation& t4 : full) {
                // Atom 4 may not coincide with atom 2 unmoved, nor with atom 1 or atom 3 at their
                // offsets.
                if ((t4.zero() && a4 == a2) || (t4 == t1 && a4 == a1) || (t4 == t3 && a4 == a3))
                    continue;
                movedposition(a4, t4, grp.p[3]);
                diff3(grp.p[3], grp.p[1], v);
                if (dot3(v, v) > spec.dMax34 * spec.dMax34)
                    continue;
                PsiGeometry g{};
                double e1[3], e3[3], e4[3], r[3];
                if (!planegeometry(grp, g, e1, e3, e4, r)) {
                    psiwarning(grp, spec.fcon, "coincident atoms");
                    continue;
                }
                // Nearly collinear atoms 3, 2, 4 (|sin phi| below 0.01) are reported as an error
                // and skipped, as they define no plane.
                if (std::fabs(g.sinPhi) < kColinearSine) {
                    errormessage("In psi angle involving atoms %d - %d - %d - %d the atoms %d, %d "
                                 "and %d are nearly colinear - invalid",
                                 a1, a2, a3, a4, a3, a2, a4);
                    continue;
                }
                psisvectors(g, e1, e3, e4, r);
                // The range filter applies only when psiMax is positive, and it tests |psi|.
                if (spec.psiMax > 0 &&
                    (std::fabs(g.psi) < spec.psiMin || std::fabs(g.psi) > spec.psiMax))
                    continue;
                if (upright(grp, g, spec.fcon))
                    continue;
                if (recordpsi(grp, g, spec.fcon, spec.found) == nullptr)
                    return Next::kFailed;
                const int32_t number = m.totcoCount;
                int32_t i1 = a1, i3 = a3, i4 = a4;
                // Each translated atom goes through addsecondaryatom, which sets its image number;
                // unmoved atoms keep their primary numbers. Any failure ends the whole search.
                if ((!t1.zero() && !addsecondaryatom(grp.p[0], i1, a1)) ||
                    (!t3.zero() && !addsecondaryatom(grp.p[2], i3, a3)) ||
                    (!t4.zero() && !addsecondaryatom(grp.p[3], i4, a4)))
                    return Next::kFailed;
                InternalCoord& c = totco[number - 1];
                c.images[0] = i1;
                c.images[2] = i3;
                c.images[3] = i4;
                // flip runs after the images are set, so they swap with their atoms.
                if (g.sigma < 0)
                    flip(c);
                psirow(c, number, g);
                // With oneOnly set, the first group found ends the search over atoms 1 and 3 for
                // this centre.
                if (spec.oneOnly != 0)
                    return Next::kStopCentre;
            }
        }
    }
    return Next::kGoOn;
}

bool automaticspec(AutoPsiSpec& spec)
{
    ModelDataBlock& m = ModelData;
    // found counts this spec's groups from zero on each run.
    spec.found = 0;
    const std::vector<Translation> full = fulltranslations();
    const int32_t n = m.primaryAtomCount;
    for (int32_t k = 0; k < spec.count; ++k) {
        const int32_t* T = spec.quads[k].t;
        // Limits of 0 or less are replaced by the default bond length in the spec itself, so they
        // stay set for later runs.
        if (spec.dMax12 <= 0)
            spec.dMax12 = m.defaultMaxBondLength;
        if (spec.dMax23 <= 0)
            spec.dMax23 = m.defaultMaxBondLength;
        if (spec.dMax34 <= 0)
            spec.dMax34 = m.defaultMaxBondLength;
        for (int32_t a2 = 1; a2 <= n; ++a2) {
            // A true result from calcpoint ends the search with false, before any further centre.
            if (calcpoint(CalcStep::Location, a2 - 1, n))
                return false;
            if (!typematches(genat[a2 - 1].type, T[1]))
                continue;
            bool stop = false;
            for (int32_t a1 = 1; a1 <= n && !stop; ++a1) {
                if (!typematches(genat[a1 - 1].type, T[0]))
                    continue;
                for (const Translation& t1 : full) {
                    if (stop)
                        break;
                    if (t1.zero() && a1 == a2)
                        continue;
                    PsiGroup grp{};
                    grp.atom[0] = a1;
                    grp.atom[1] = a2;
                    movedposition(a2, Translation{{0, 0, 0}}, grp.p[1]);
                    movedposition(a1, t1, grp.p[0]);
                    double v[3];
                    diff3(grp.p[0], grp.p[1], v);
                    if (dot3(v, v) > spec.dMax12 * spec.dMax12)
                        continue;
                    for (int32_t a3 = 1; a3 <= n && !stop; ++a3) {
                        if (!typematches(genat[a3 - 1].type, T[2]))
                            continue;
                        grp.atom[2] = a3;
                        // A stop from findpsiangles ends the loops over a1, t1 and a3 for this
                        // centre only.
                        const Next next = findpsiangles(spec, T, grp, t1);
                        if (next == Next::kFailed)
                            return false;
                        stop = next == Next::kStopCentre;
                    }
                }
            }
        }
    }
    return true;
}

} // namespace

bool listpsiangles()
{
    ModelDataBlock& m = ModelData;
    // The count is reset here only. recordpsi adds to it for automatic and manual groups alike, so
    // the groups of findmanualpsi add to this count.
    m.psiCoordCount = 0;
    if (listingon(kListBondsAngles))
        std::fprintf(m.listingFile, "\n Psi (Bond-Plane) Angles\n No.   Fcon   At1p At2p At3p At4p "
                                    "At1s At2s At3s At4s   Angle1  Angle2  Psi\n");
    // The first spec that fails stops the rest, and the failure is passed up.
    for (int32_t s = 0; s < m.autoPsiCount; ++s)
        if (!automaticspec(autoPsis[s]))
            return false;
    return true;
}

bool findmanualpsi()
{
    ModelDataBlock& m = ModelData;
    if (listingon(kListBondsAngles))
        std::fprintf(m.listingFile, "\n Manual Psi (Bond-Plane) Angles\n No.   Fcon   At1p At2p "
                                    "At3p At4p At1s At2s At3s At4s   Angle1  Angle2  Psi\n");
    for (int32_t s = 0; s < m.manPsiCount; ++s) {
        ManPsiSpec& spec = manPsis[s];
        spec.found = 0;
        for (int32_t k = 0; k < spec.count; ++k) {
            PsiGroup grp{};
            bool ok = true;
            for (int a = 0; a < 4; ++a) {
                grp.atom[a] = spec.quads[k].a[a];
                // Once one atom is unknown, ok stays false and no later position is read.
                ok = ok && validatom(grp.atom[a]);
                if (ok)
                    movedposition(grp.atom[a], Translation{{0, 0, 0}}, grp.p[a]);
            }
            PsiGeometry g{};
            double e1[3], e3[3], e4[3], r[3];
            if (!ok || !planegeometry(grp, g, e1, e3, e4, r)) {
                psiwarning(grp, spec.fcon, "coincident or unknown atoms");
                continue;
            }
            // Nearly collinear plane atoms (|cos phi| above 0.9999) drop the group without a
            // message.
            if (std::fabs(g.cosPhi) > kManualColinearCos)
                continue;
            psisvectors(g, e1, e3, e4, r);
            if (upright(grp, g, spec.fcon))
                continue;
            InternalCoord* c = recordpsi(grp, g, spec.fcon, spec.found);
            if (c == nullptr)
                return false;
            if (g.sigma < 0)
                flip(*c);
            psirow(*c, m.totcoCount, g);
        }
    }
    return true;
}
