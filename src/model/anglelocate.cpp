// Angle location: the in-plane bend of each centre-leg-leg angle that fits an automatic
// specification or is named by a manual one, and the out-of-plane ("Perpen.") bend of its
// two legs, with Wilson s-vectors (E. B. Wilson, J. C. Decius, P. C. Cross, Molecular
// Vibrations, 1955, chapter 4).
#include "model/calcprogress.h"
#include "model/coordlocate.h"
#include "model/coordsearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The angle's half of pi as the listings have always used it (not pi/2 to full precision).
constexpr double kHalfPi = 1.5707963;
// 1 - c^2 at or below which an angle counts as linear.
constexpr double kLinearSine2 = 0.0001;
// Components of e1 below which the linear reference turns from y to z.
constexpr double kAxisTolerance = 1e-5;
// Angles above this are linear in the manual search (degrees).
constexpr double kManualLinear = 179.99;

// kInPlane records only the bend within the plane of the legs, kPerpendicular records only the
// out-of-plane bend, and kBoth records one of each, the in-plane one first.
enum AngleKind { kInPlane = 0, kPerpendicular = 1, kBoth = 2 };

// One angle met by a search: centre, legs in-cell and as reached, their positions.
struct AngleGeometry {
    // These are one-based generated-atom numbers; the searches index genat with the number minus
    // 1.
    int32_t centre, leg1, leg2;
    double pc[3], p1[3], p2[3]; // copies: a new secondary atom may move genat
    // These are the distances of the legs from the centre. measure divides by them, so both must
    // be above zero before it runs.
    double d1, d2;
    // These are unit vectors from the centre toward each leg.
    double e1[3], e2[3];
    double c, s;  // cosine; sine, or 1 - c^2 when linear
    double angle; // degrees
    // measure sets this flag from 1 - c^2; the manual search then resets it from the angle in
    // degrees.
    bool linear;
};

// Step A: the angle of the two legs.
void measure(AngleGeometry& g)
{
    // Dividing by d1 and d2 gives unit vectors, which is why the callers refuse zero distances
    // first.
    for (int i = 0; i < 3; ++i) {
        g.e1[i] = (g.p1[i] - g.pc[i]) / g.d1;
        g.e2[i] = (g.p2[i] - g.pc[i]) / g.d2;
    }
    g.c = dot3(g.e1, g.e2);
    g.s = 1 - g.c * g.c;
    g.linear = !(g.s > kLinearSine2);
    if (!g.linear) {
        g.s = std::sqrt(g.s);
        // For a bent angle, pi/2 - atan(c/s) is the angle. For example, c = 0.5 and s = 0.866 give
        // atan(0.577) = 30 degrees, and 90 - 30 = 60 degrees. Dividing by degToRad turns the
        // radians into degrees.
        g.angle = (kHalfPi - std::atan(g.c / g.s)) / ModelData.degToRad;
    } else {
        // A linear angle keeps s as 1 - c^2 and counts as 180 degrees, even when the legs point
        // the same way; samedirection sorts that case out afterwards.
        g.angle = 180.0;
    }
}

// Step B: in-plane s-vectors (slots 1-3), the plane direction (slot 4), and w, the vector
// the out-of-plane part turns about.
void inplane(const AngleGeometry& g, double scale, bool strictAxis, InternalCoord* c, double w[3])
{
    // For a bent angle, s2 and s3 are each leg's bending vector in the plane, scaled by scale / (s
    // d). w is taken as s2, and the plane normal is e1 x e2 made unit.
    double s2[3], s3[3], dir[3];
    if (!g.linear) {
        double u[3];
        cross3(g.e1, g.e2, u);
        const double nu = norm3(u);
        for (int i = 0; i < 3; ++i) {
            s2[i] = (g.c * g.e1[i] - g.e2[i]) * scale / (g.s * g.d1);
            s3[i] = (g.c * g.e2[i] - g.e1[i]) * scale / (g.s * g.d2);
            dir[i] = u[i] / nu;
            w[i] = s2[i];
        }
    } else {
        // A linear angle defines no plane, so one is built from a reference axis r. r is z when e1
        // lies along y (its x and z parts within tolerance) and y otherwise, so r is not parallel
        // to e1. strictAxis, true for manual angles, uses < instead of <=.
        const bool onY = strictAxis ? (std::fabs(g.e1[0]) < kAxisTolerance &&
                                       std::fabs(g.e1[2]) < kAxisTolerance)
                                    : (std::fabs(g.e1[0]) <= kAxisTolerance &&
                                       std::fabs(g.e1[2]) <= kAxisTolerance);
        const double r[3] = {0, onY ? 0.0 : 1.0, onY ? 1.0 : 0.0};
        double u[3];
        cross3(g.e1, r, u);
        signnormalise(u);
        const double nu = norm3(u);
        // Both legs move along u, scaled by their own distances. dir = e1 x u is the second
        // direction perpendicular to the line.
        cross3(g.e1, u, dir);
        for (int i = 0; i < 3; ++i) {
            s2[i] = u[i] * scale / (nu * g.d1);
            s3[i] = u[i] * scale / (nu * g.d2);
            w[i] = u[i];
        }
    }
    // With a null record, as for kPerpendicular, only w is wanted.
    if (c == nullptr)
        return;
    for (int i = 0; i < 3; ++i) {
        c->svec[1][i] = s2[i];
        c->svec[2][i] = s3[i];
        // Slot 0 is the centre, set to minus the sum of the legs' vectors so that the three
        // vectors add to zero.
        c->svec[0][i] = -(s2[i] + s3[i]);
        c->svec[3][i] = dir[i];
    }
}

// Step C: the two legs bend together out of the plane (or along the second direction
// perpendicular to a linear angle), the centre against them.
void outofplane(const AngleGeometry& g, double scale, const double w[3], InternalCoord& c)
{
    double q[3], n[3], dir[3];
    diff3(g.p2, g.p1, q);
    const double qq = dot3(q, q);
    // For a bent angle, twice the triangle's area is d1 d2 s = |q| h, so h2 is the centre's
    // squared height over the leg-leg line. a1 and a2 are each leg's distance from the foot of
    // that height, clamped at zero. For example, d1 = d2 = 1 at 90 degrees gives qq = 2, h2 = 0.5
    // and a1 = 0.707.
    const double h2 = g.s * (g.d1 * g.d1 * g.d2 * g.d2 * g.s) / qq;
    const double a1 = std::sqrt(std::fmax(g.d1 * g.d1 - h2, 0.0));
    const double a2 = std::sqrt(std::fmax(g.d2 * g.d2 - h2, 0.0));
    // q x w is perpendicular to the leg-leg line and to w. For a bent angle it is the plane
    // normal, so the legs move out of the plane, each by scale / a.
    cross3(q, w, n);
    signnormalise(n);
    const double nn = norm3(n);
    for (int i = 0; i < 3; ++i) {
        c.svec[1][i] = n[i] * scale / (nn * a1);
        c.svec[2][i] = n[i] * scale / (nn * a2);
        c.svec[0][i] = -(c.svec[1][i] + c.svec[2][i]);
    }
    // The out-of-plane record takes 180 as its value, not the measured angle.
    c.value = 180.0;
    cross3(q, n, dir);
    const double nd = norm3(dir);
    // dir is q x n, and it is left unscaled when its length is at or below epsilon.
    for (int i = 0; i < 3; ++i)
        c.svec[3][i] = nd > AppState.epsilon ? dir[i] / nd : dir[i];
}

// Steps 7 to 9 for one angle: one record, or two for "Both"; false after an allocation
// failure.
bool recordangle(const AngleGeometry& g, int kind, int32_t fcon, int32_t reached1, int32_t reached2,
                 bool manual, int32_t& found)
{
    ModelDataBlock& m = ModelData;
    // found counts records appended, so kBoth adds two for one angle.
    InternalCoord* c = appendcoord();
    if (c == nullptr)
        return false;
    found += 1;
    // When angleForceUnits is nonzero, every s-vector is scaled by the geometric mean of the leg
    // lengths; for example, d1 = 1.0 and d2 = 1.44 give 1.2. Otherwise the scale is 1.
    const double scale = m.angleForceUnits != 0 ? std::sqrt(g.d2 * g.d1) : 1.0;
    c->scale = scale;
    c->fcon = fcon;
    c->atoms[0] = g.centre;
    c->atoms[1] = g.leg1;
    c->atoms[2] = g.leg2;
    // These fields hold the atoms as reached. For manual angles the callers pass the legs
    // themselves.
    c->atoms[3] = reached1;
    c->images[0] = reached2;
    double w[3];
    // inplane always runs, because outofplane needs w, but it writes s-vectors only when an
    // in-plane record is wanted.
    inplane(g, scale, manual, kind != kPerpendicular ? c : nullptr, w);
    // row prints totcoCount as it stands after each append, as that record's number.
    const int32_t number = m.totcoCount;
    auto row = [&](int32_t k) {
        if (!listingon(kListBondsAngles))
            return;
        std::fprintf(m.listingFile, " %4d %4d  %6d%6d%6d%6d%6d%s%10.3f%10.3f%10.3f\n", k, fcon,
                     g.centre, g.leg1, g.leg2, reached1, reached2, manual ? "   " : "  ", g.d1,
                     g.d2, g.angle);
    };
    row(number);
    c->value = g.angle;
    if (kind == kInPlane)
        return true;
    if (kind == kBoth) {
        // For kBoth the finished in-plane record is copied into a second append. The out-of-plane
        // record therefore shares its atoms, scale and fcon, and outofplane then replaces its
        // s-vectors and value.
        const InternalCoord copy = *c;
        c = appendcoord();
        if (c == nullptr)
            return false;
        *c = copy;
        row(m.totcoCount);
    }
    outofplane(g, scale, w, *c);
    return true;
}

// Legs pointing the same way are not a linear angle: such an angle is left out.
bool samedirection(const AngleGeometry& g, int32_t fcon)
{
    // Only a linear angle with c >= 0, meaning legs nearly on top of each other rather than 180
    // degrees apart, is left out. Bent angles and straight 180-degree angles pass.
    if (!g.linear || g.c < 0)
        return false;
    listingwarning(" **** Angle %d - %d - %d of fcon number %d left out: the legs point the "
                   "same way ",
                   g.leg1, g.centre, g.leg2, fcon);
    return true;
}

bool automaticspec(AutoAngleSpec& spec)
{
    ModelDataBlock& m = ModelData;
    // A maximum of zero or less takes the model's default length, and the default is written back
    // into the specification.
    spec.found = 0;
    if (spec.dMax1 <= 0)
        spec.dMax1 = m.defaultMaxBondLength;
    if (spec.dMax2 <= 0)
        spec.dMax2 = m.defaultMaxBondLength;
    const std::vector<Translation> shifts = fulltranslations();
    // A single grid over all translations is built with the larger limit; the second leg is then
    // fetched with its own limit, max2.
    const ImageGrid grid(shifts, std::max(spec.dMax1, spec.dMax2));
    std::vector<int> legs, seconds;
    for (int32_t k = 0; k < spec.count; ++k) {
        const int32_t tc = spec.triples[k].t[0], t1 = spec.triples[k].t[1],
                      t2 = spec.triples[k].t[2];
        for (int32_t centre = 1; centre <= m.primaryAtomCount; ++centre) {
            // A true from calcpoint ends the whole location with false.
            if (calcpoint(CalcStep::Location, centre - 1, m.primaryAtomCount))
                return false;
            if (!typematches(genat[centre - 1].type, tc))
                continue;
            grid.near(atompos(centre), std::max(spec.dMax1, spec.dMax2), legs);
            for (int image1 : legs) {
                const int32_t leg1 = grid.atom(image1);
                const int i1 = grid.shift(image1);
                // flag 0 means this neighbour fills the t1 leg. flag 1 means only t2 matches, so
                // both distance limits and the type wanted for the other leg swap.
                int flag;
                if (typematches(genat[leg1 - 1].type, t1))
                    flag = 0;
                else if (typematches(genat[leg1 - 1].type, t2))
                    flag = 1;
                else
                    continue;
                const double max1 = flag ? spec.dMax2 : spec.dMax1;
                const double max2 = flag ? spec.dMax1 : spec.dMax2;
                const int32_t otherType = flag ? t1 : t2;
                {
                    // The centre itself in the untranslated cell is never a leg.
                    if (shifts[i1].zero() && leg1 == centre)
                        continue;
                    AngleGeometry g{};
                    g.centre = centre;
                    g.leg1 = leg1;
                    for (int i = 0; i < 3; ++i)
                        g.pc[i] = atompos(centre)[i];
                    movedposition(leg1, shifts[i1], g.p1);
                    double v[3];
                    diff3(g.p1, g.pc, v);
                    // A zero distance is refused because measure divides by d1.
                    if (dot3(v, v) > max1 * max1 || dot3(v, v) <= 0)
                        continue;
                    g.d1 = norm3(v);
                    // findangles: the second leg and its translations.
                    grid.near(g.pc, max2, seconds);
                    for (int image2 : seconds) {
                        const int32_t leg2 = grid.atom(image2);
                        const int i2 = grid.shift(image2);
                        // Second legs numbered below the first are skipped, and for the same atom
                        // only later translations count (the i2 <= i1 test below). This way,
                        // swapping the two legs does not give the same angle twice.
                        if (leg2 < leg1 || !typematches(genat[leg2 - 1].type, otherType))
                            continue;
                        g.leg2 = leg2;
                        {
                            if (shifts[i2].zero() && leg2 == centre)
                                continue;
                            if (leg2 == leg1 && i2 <= i1)
                                continue;
                            movedposition(leg2, shifts[i2], g.p2);
                            diff3(g.p2, g.pc, v);
                            if (dot3(v, v) > max2 * max2 || dot3(v, v) <= 0)
                                continue;
                            g.d2 = norm3(v);
                            measure(g);
                            // An angMax of zero or less turns the angle window off.
                            if (spec.angMax > 0 && (g.angle < spec.angMin || g.angle > spec.angMax))
                                continue;
                            if (samedirection(g, spec.fcon))
                                continue;
                            int32_t r1, r2;
                            // atomasreached gives the atom number for each moved leg; a failure
                            // there ends the search with false.
                            if (!atomasreached(leg1, shifts[i1], g.p1, kSecondaryTolerance, r1) ||
                                !atomasreached(leg2, shifts[i2], g.p2, kSecondaryTolerance, r2))
                                return false;
                            if (!recordangle(g, spec.kind, spec.fcon, r1, r2, false, spec.found))
                                return false;
                        }
                    }
                }
            }
        }
    }
    return true;
}

} // namespace

bool locateautoangles()
{
    ModelDataBlock& m = ModelData;
    if (listingon(kListBondsAngles))
        std::fprintf(m.listingFile, "\n Angles\n No.   Fcon   Cent   L1p   L2p   L1s   L2s         "
                                    "Dist1     Dist2   Angle\n\n");
    // Specifications run in order, and the first failure stops all the rest.
    for (int32_t s = 0; s < m.autoAngleCount; ++s)
        if (!automaticspec(autoAngles[s]))
            return false;
    return true;
}

bool locatemanualangles()
{
    ModelDataBlock& m = ModelData;
    // The header is written only when there are manual specifications to list.
    if (listingon(kListBondsAngles) && m.manAngleCount > 0)
        std::fprintf(m.listingFile, "\n Manual Angles\n No.   Fcon   Cent   L1p   L2p   L1s   L2s "
                                    "        Dist1     Dist2   Angle\n\n");
    for (int32_t s = 0; s < m.manAngleCount; ++s) {
        ManAngleSpec& spec = manAngles[s];
        spec.found = 0;
        for (int32_t k = 0; k < spec.count; ++k) {
            AngleGeometry g{};
            g.centre = spec.triples[k].a[0];
            g.leg1 = spec.triples[k].a[1];
            g.leg2 = spec.triples[k].a[2];
            // Unknown atoms, or a leg sitting on the centre, drop only that triple with a warning;
            // the specification's other triples carry on.
            bool ok = validatom(g.centre) && validatom(g.leg1) && validatom(g.leg2);
            if (ok) {
                double v1[3], v2[3];
                for (int i = 0; i < 3; ++i) {
                    g.pc[i] = atompos(g.centre)[i];
                    g.p1[i] = atompos(g.leg1)[i];
                    g.p2[i] = atompos(g.leg2)[i];
                }
                diff3(g.p1, g.pc, v1);
                diff3(g.p2, g.pc, v2);
                g.d1 = norm3(v1);
                g.d2 = norm3(v2);
                ok = g.d1 > 0 && g.d2 > 0;
            }
            if (!ok) {
                listingwarning(" **** Manual angle %d - %d - %d of fcon number %d left out: "
                               "coincident or unknown atoms ",
                               g.leg1, g.centre, g.leg2, spec.fcon);
                continue;
            }
            measure(g);
            // The manual search judges a straight angle by the measured value, above 179.99
            // degrees, instead of by 1 - c^2.
            g.linear = g.angle > kManualLinear;
            if (samedirection(g, spec.fcon))
                continue;
            // Manual angles use the stricter axis test and record the legs as their own reached
            // atoms.
            if (!recordangle(g, spec.kind, spec.fcon, g.leg1, g.leg2, true, spec.found))
                return false;
        }
    }
    return true;
}
