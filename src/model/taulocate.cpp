// Torsion (tau) location: every chain 1-2-3-4 of generated atoms and their lattice images
// that fits an automatic specification, and the manual chains, with the torsion angle and
// its Wilson s-vectors (E. B. Wilson, J. C. Decius, P. C. Cross, Molecular Vibrations, 1955,
// section 4-1).
#include "base/numbertext.h"
#include "model/calcprogress.h"
#include "model/coordlocate.h"
#include "model/coordsearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace {

// Sines of the angles 1-2-3 and 2-3-4 at or below which a chain counts as straight: its
// torsion is undefined and the s-vectors would divide by zero.
constexpr double kStraightSine = 1e-4;

// A chain as seen from its atom 2 (which is in the cell): the four in-cell atom numbers and
// the lattice offsets of atoms 1, 3 and 4.
using ChainKey = std::array<int32_t, 13>;

struct ChainHash {
    size_t operator()(const ChainKey& k) const
    {
        size_t h = 0;
        for (int32_t v : k)
            h = h * 1000003u + static_cast<size_t>(v + 7);
        return h;
    }
};
using ChainSet = std::unordered_set<ChainKey, ChainHash>;

ChainKey chainkey(const int32_t atom[4], const Translation& t1, const Translation& t3,
                  const Translation& t4)
{
    return {atom[0], atom[1], atom[2], atom[3], t1.t[0], t1.t[1], t1.t[2],
            t3.t[0], t3.t[1], t3.t[2], t4.t[0], t4.t[1], t4.t[2]};
}

// The same chain read from atom 4 to atom 1, seen from its own atom 2 (the old atom 3).
ChainKey reversedkey(const int32_t atom[4], const Translation& t1, const Translation& t3,
                     const Translation& t4)
{
    const int32_t back[4] = {atom[3], atom[2], atom[1], atom[0]};
    Translation n1, n3, n4;
    for (int i = 0; i < 3; ++i) {
        n1.t[i] = t4.t[i] - t3.t[i];
        n3.t[i] = -t3.t[i];
        n4.t[i] = t1.t[i] - t3.t[i];
    }
    return chainkey(back, n1, n3, n4);
}

// One chain with its positions (copies: a new secondary atom may move genat).
struct Chain {
    int32_t atom[4];
    double p[4][3];
};

// Geometry steps 1 to 7 of a chain; false when 1-2-3 or 2-3-4 is straight or two atoms
// coincide.
struct TauGeometry {
    double angle1, angle2, tau, scale;
    double s[4][3];
};

bool chaingeometry(const Chain& ch, TauGeometry& g)
{
    double v12[3], v23[3], v34[3];
    diff3(ch.p[1], ch.p[0], v12);
    diff3(ch.p[2], ch.p[1], v23);
    diff3(ch.p[3], ch.p[2], v34);
    const double r12 = norm3(v12), r23 = norm3(v23), r34 = norm3(v34);
    if (r12 <= 0 || r23 <= 0 || r34 <= 0)
        return false;
    double e12[3], e23[3], e34[3];
    for (int i = 0; i < 3; ++i) {
        e12[i] = v12[i] / r12;
        e23[i] = v23[i] / r23;
        e34[i] = v34[i] / r34;
    }
    const double cos2 = std::fmax(-1.0, std::fmin(1.0, -dot3(e12, e23)));
    const double cos3 = std::fmax(-1.0, std::fmin(1.0, -dot3(e23, e34)));
    const double sin2 = std::sqrt(1 - cos2 * cos2), sin3 = std::sqrt(1 - cos3 * cos3);
    const double d2r = ModelData.degToRad;
    g.angle1 = std::acos(cos2) / d2r;
    g.angle2 = std::acos(cos3) / d2r;
    if (sin2 <= kStraightSine || sin3 <= kStraightSine)
        return false;
    double u[3], w[3], ue[3];
    cross3(e12, e23, u);
    cross3(e34, e23, w);
    const double ct = std::fmax(-1.0, std::fmin(1.0, -dot3(u, w) / (sin2 * sin3)));
    g.tau = std::acos(ct) / d2r;
    cross3(u, e23, ue);
    if (dot3(ue, w) / sin3 < 0)
        g.tau = -g.tau;
    g.scale = ModelData.angleForceUnits != 0 ? std::cbrt(r12 * r23 * r34) : 1.0;
    const double k2 = sin2 * sin2, k3 = sin3 * sin3;
    for (int i = 0; i < 3; ++i) {
        g.s[0][i] = -u[i] / (r12 * k2);
        g.s[1][i] = ((r23 - r12 * cos2) / (r23 * r12 * k2)) * u[i] + (cos3 / (r23 * k3)) * w[i];
        g.s[2][i] = ((r23 - r34 * cos3) / (r23 * r34 * k3)) * w[i] + (cos2 / (r23 * k2)) * u[i];
        g.s[3][i] = -w[i] / (r34 * k3);
        for (int a = 0; a < 4; ++a)
            g.s[a][i] *= g.scale;
    }
    return true;
}

void straightwarning(const Chain& ch, int32_t fcon)
{
    listingwarning(" **** Tau %d - %d - %d - %d of fcon number %d left out: atoms on a line or "
                   "coincident ",
                   ch.atom[0], ch.atom[1], ch.atom[2], ch.atom[3], fcon);
}

void taurow(const InternalCoord& c, int32_t k, const TauGeometry& g)
{
    if (!listingon(kListBondsAngles))
        return;
    // " %4d %4d  %5d x 8  %8.2f x 3": number, force constant, atoms, images, angles, torsion.
    TextWriter w(ModelData.listingFile);
    w.text(' ');
    w.integer(k, 4);
    w.text(' ');
    w.integer(c.fcon, 4);
    w.text("  ", 2);
    for (int j = 0; j < 4; ++j)
        w.integer(c.atoms[j], 5);
    for (int j = 0; j < 4; ++j)
        w.integer(c.images[j], 5);
    w.text("  ", 2);
    for (const double v : {g.angle1, g.angle2, g.tau})
        w.fixed(v, 8, 2);
    w.text('\n');
}

// Step 7: the record, before its secondary atoms are attached.
InternalCoord* recordtau(const Chain& ch, const TauGeometry& g, int32_t fcon, int32_t& found)
{
    InternalCoord* c = appendcoord();
    if (c == nullptr)
        return nullptr;
    ModelData.tauCoordCount += 1;
    found += 1;
    c->fcon = fcon;
    c->value = g.tau;
    c->scale = g.scale;
    for (int a = 0; a < 4; ++a) {
        c->atoms[a] = c->images[a] = ch.atom[a];
        for (int i = 0; i < 3; ++i)
            c->svec[a][i] = g.s[a][i];
    }
    return c;
}

// Steps 4 to 7 for one atom 1 with its offset: atom 4 with its offsets, the reversed-chain
// look-up, the geometry, the tau window and the record; false after an allocation failure.
bool findtauangles(AutoTauSpec& spec, const int32_t* T, Chain& ch, const Translation& t1,
                   const Translation& t3, ChainSet& reversed, const std::vector<Translation>& full,
                   const ImageGrid& grid)
{
    const ModelDataBlock& m = ModelData;
    const int32_t a1 = ch.atom[0], a2 = ch.atom[1], a3 = ch.atom[2];
    double v[3];
    std::vector<int> images;
    grid.near(ch.p[2], spec.dMax34, images);
    for (int image : images) {
        const int32_t a4 = grid.atom(image);
        const Translation& t4 = full[static_cast<std::size_t>(grid.shift(image))];
        if (!typematches(genat[a4 - 1].type, T[3]))
            continue;
        {
            if ((t4.zero() && a4 == a2) || (t4 == t3 && a4 == a3) || (t4 == t1 && a4 == a1))
                continue;
            ch.atom[3] = a4;
            movedposition(a4, t4, ch.p[3]);
            diff3(ch.p[3], ch.p[2], v);
            if (dot3(v, v) > spec.dMax34 * spec.dMax34)
                continue;
            if (reversed.count(chainkey(ch.atom, t1, t3, t4)) != 0)
                continue;
            TauGeometry g{};
            if (!chaingeometry(ch, g)) {
                straightwarning(ch, spec.fcon);
                continue;
            }
            if (spec.tauMax > 0 &&
                (std::fabs(g.tau) < spec.tauMin || std::fabs(g.tau) > spec.tauMax))
                continue;
            InternalCoord* c = recordtau(ch, g, spec.fcon, spec.found);
            if (c == nullptr)
                return false;
            const int32_t number = m.totcoCount;
            reversed.insert(reversedkey(ch.atom, t1, t3, t4));
            int32_t i1 = a1, i3 = a3, i4 = a4;
            if ((!t3.zero() && !addsecondaryatom(ch.p[2], i3, a3)) ||
                (!t1.zero() && !addsecondaryatom(ch.p[0], i1, a1)) ||
                (!t4.zero() && !addsecondaryatom(ch.p[3], i4, a4)))
                return false;
            InternalCoord& r = totco[number - 1];
            r.images[0] = i1;
            r.images[2] = i3;
            r.images[3] = i4;
            taurow(r, number, g);
        }
    }
    return true;
}

// The automatic search over one specification. Atom 3 is tried in every neighbouring cell,
// so that a chain whose types do not read the same backwards is found wherever its atom 3
// lies; the set holds every chain found so far read backwards, so that a chain whose types
// do is met once, from the end met first.
bool automaticspec(AutoTauSpec& spec, ChainSet& reversed)
{
    ModelDataBlock& m = ModelData;
    spec.found = 0;
    if (spec.dMax12 <= 0)
        spec.dMax12 = m.defaultMaxBondLength;
    if (spec.dMax23 <= 0)
        spec.dMax23 = m.defaultMaxBondLength;
    if (spec.dMax34 <= 0)
        spec.dMax34 = m.defaultMaxBondLength;
    const std::vector<Translation> full = fulltranslations();
    const int32_t n = m.primaryAtomCount;
    const ImageGrid grid(full, std::max({spec.dMax12, spec.dMax23, spec.dMax34}));
    std::vector<int> middle, first;
    for (int32_t k = 0; k < spec.count; ++k) {
        const int32_t* T = spec.quads[k].t;
        for (int32_t a2 = 1; a2 <= n; ++a2) {
            if (calcpoint(CalcStep::Location, a2 - 1, n))
                return false;
            if (!typematches(genat[a2 - 1].type, T[1]))
                continue;
            grid.near(atompos(a2), spec.dMax23, middle);
            for (int image3 : middle) {
                const int32_t a3 = grid.atom(image3);
                const Translation& t3 = full[static_cast<std::size_t>(grid.shift(image3))];
                if (!typematches(genat[a3 - 1].type, T[2]))
                    continue;
                {
                    if (t3.zero() && a3 == a2)
                        continue;
                    Chain ch{};
                    ch.atom[1] = a2;
                    ch.atom[2] = a3;
                    movedposition(a2, Translation{{0, 0, 0}}, ch.p[1]);
                    movedposition(a3, t3, ch.p[2]);
                    double v[3];
                    diff3(ch.p[2], ch.p[1], v);
                    const double r23 = dot3(v, v);
                    if (r23 < spec.dMin23 * spec.dMin23 || r23 > spec.dMax23 * spec.dMax23)
                        continue;
                    grid.near(ch.p[1], spec.dMax12, first);
                    for (int image1 : first) {
                        const int32_t a1 = grid.atom(image1);
                        const Translation& t1 = full[static_cast<std::size_t>(grid.shift(image1))];
                        if (!typematches(genat[a1 - 1].type, T[0]))
                            continue;
                        {
                            if ((t1.zero() && a1 == a2) || (t1 == t3 && a1 == a3))
                                continue;
                            ch.atom[0] = a1;
                            movedposition(a1, t1, ch.p[0]);
                            diff3(ch.p[1], ch.p[0], v);
                            if (dot3(v, v) > spec.dMax12 * spec.dMax12)
                                continue;
                            if (!findtauangles(spec, T, ch, t1, t3, reversed, full, grid))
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

bool listtauangles()
{
    ModelDataBlock& m = ModelData;
    if (listingon(kListBondsAngles))
        std::fprintf(m.listingFile, "\n Tau (Torsion) Angles\n No.  Fcon    At1p At2p At3p At4p "
                                    "At1s At2s At3s At4s   Angle1  Angle2  Tau\n");
    ChainSet reversed;
    for (int32_t s = 0; s < m.autoTauCount; ++s)
        if (!automaticspec(autoTaus[s], reversed))
            return false;
    return true;
}

bool findmanualtau()
{
    ModelDataBlock& m = ModelData;
    if (listingon(kListBondsAngles))
        std::fprintf(m.listingFile, "\n Manual Tau (Torsion) Angles\n No.  Fcon    At1p At2p At3p "
                                    "At4p At1s At2s At3s At4s   Angle1  Angle2  Tau\n");
    for (int32_t s = 0; s < m.manTauCount; ++s) {
        ManTauSpec& spec = manTaus[s];
        spec.found = 0;
        for (int32_t k = 0; k < spec.count; ++k) {
            Chain ch{};
            bool ok = true;
            for (int a = 0; a < 4; ++a) {
                ch.atom[a] = spec.quads[k].a[a];
                ok = ok && validatom(ch.atom[a]);
                if (ok)
                    movedposition(ch.atom[a], Translation{{0, 0, 0}}, ch.p[a]);
            }
            TauGeometry g{};
            if (!ok || !chaingeometry(ch, g)) {
                straightwarning(ch, spec.fcon);
                continue;
            }
            InternalCoord* c = recordtau(ch, g, spec.fcon, spec.found);
            if (c == nullptr)
                return false;
            taurow(*c, m.totcoCount, g);
        }
    }
    return true;
}
