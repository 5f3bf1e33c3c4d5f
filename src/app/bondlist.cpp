// The coordination list. Positions are fractional; distances come from the cell's metric
// tensor G as sqrt(d G d). Each input atom is carried through every operator (with its
// inversion partner in a centric group whose list does not hold the inversion itself), every
// centring translation and the lattice offsets that can reach the distance limit.
#include "app/bondlist.h"

#include "app/coordsphere.h"
#include "app/crystalsetting.h"
#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "cryst/symops.h"
#include "model/auxfiles.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Bond merging uses these two limits together: a bond joins an entry when r lies above distance −
// kSameBondDistance and at most distance + kLongerBond.
constexpr double kSameBondDistance = 0.001;  // Angstrom: a bond merges into an entry
constexpr double kLongerBond = 1e-5;         // Angstrom: a longer bond never merges
constexpr double kSameAngle = 0.001;         // degrees
constexpr double kSameLigandDistance = 1e-5; // Angstrom
constexpr double kSamePosition = 0.0002;     // fractional: one atom of the multiplicity count
constexpr double kDegreesPerRadian = 57.29578;

using Vec = std::array<double, 3>;

// Holds what the neighbour search needs besides the atoms: the rotation set, how many signs to
// try, the centring translations and how many cells to step along each axis. writebondlist builds
// it once and the helpers only read it.
struct Search {
    double (*rot)[3][3] = nullptr; // rotation matrices [k][i][j]: x'[j] = sum_i x[i] rot[i][j]
    // 2 when each operator is also applied with its sign flipped; parity 1 then passes sign −1 to
    // image.
    int parities = 1;
    std::vector<Vec> centring;
    // Lattice offsets run from −range to +range on each axis. The value is 0 on axes whose
    // useLattice flag is set, where no translations apply.
    int range[3] = {0, 0, 0};
};

// Indices 2 to 7 add their translation vectors after the origin. Any other index leaves the origin
// alone, so the caller then loops over a single zero vector.
std::vector<Vec> centringvectors(int lattice)
{
    std::vector<Vec> v = {{0, 0, 0}};
    const Vec a = {0, 0.5, 0.5}, b = {0.5, 0, 0.5}, c = {0.5, 0.5, 0};
    switch (lattice) {
    case 2:
        v.push_back(a);
        break;
    case 3:
        v.push_back(b);
        break;
    case 4:
        v.push_back(c);
        break;
    case 5:
        v.insert(v.end(), {a, b, c});
        break;
    case 6:
        v.push_back({0.5, 0.5, 0.5});
        break;
    case 7:
        v.insert(v.end(), {Vec{1.0 / 3, 2.0 / 3, 2.0 / 3}, Vec{2.0 / 3, 1.0 / 3, 1.0 / 3}});
        break;
    default:
        break;
    }
    return v;
}

// Image of x under operator k with parity sign s.
Vec image(const Search& s, int k, double sign, const Vec& x)
{
    // The translation symTrans[j][k] is added before the sign is applied, so sign −1 yields −(x·R
    // + t), with the translation negated too.
    Vec out;
    for (int j = 0; j < 3; ++j) {
        double v = ModelData.symTrans[j][k];
        for (int i = 0; i < 3; ++i)
            v += x[i] * s.rot[k][i][j];
        out[j] = sign * v;
    }
    return out;
}

Vec inputposition(int d)
{
    // d is 1-based while inputAtoms is indexed from 0.
    const InputAtom& a = inputAtoms[d - 1];
    return {a.x, a.y, a.z};
}

double distance2(const Vec& a, const Vec& b)
{
    // dd = dᵀ G d, with G from cellmetric. For a cubic cell with a = 10 and d = (0.1, 0, 0), G00 =
    // 100 and dd = 1, so r is one Angstrom.
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return bilinear3(d, coordSphere.metric, d);
}

// Distinct positions in the cell of input atom d: its own multiplicity.
int multiplicity(const Search& s, int d)
{
    std::vector<Vec> seen;
    const Vec x = inputposition(d);
    for (int p = 0; p < s.parities; ++p)
        for (int k = 0; k < ModelData.symMatCount; ++k)
            for (const Vec& t : s.centring) {
                // The image is shifted by the centring vector and wrapped into [0, 1) only on axes
                // that have translations. On the other axes it stays where the operator put it.
                Vec z = image(s, k, p ? -1.0 : 1.0, x);
                for (int j = 0; j < 3; ++j) {
                    z[j] += t[j];
                    if (ModelData.useLattice[j] == 0)
                        z[j] -= std::floor(z[j]);
                }
                bool known = false;
                for (const Vec& q : seen) {
                    bool same = true;
                    for (int j = 0; j < 3 && same; ++j) {
                        double e = std::fabs(q[j] - z[j]);
                        // On periodic axes the gap is measured the short way round the cell. For
                        // 0.99995 and 0.00005, e = 0.9999 becomes 0.0001, which is below
                        // kSamePosition, so they count as one position.
                        if (ModelData.useLattice[j] == 0)
                            e = std::min(e, 1.0 - e);
                        same = e < kSamePosition;
                    }
                    // Each image is checked against every stored position and added only if it
                    // matches none. The result therefore counts distinct positions, not operators.
                    known = known || same;
                }
                if (!known)
                    seen.push_back(z);
            }
    return static_cast<int>(seen.size());
}

// Linear search for the first record whose type equals the number; returns null when there is
// none.
const AtomType* typerecord(int32_t type)
{
    for (int32_t t = 0; t < ModelData.atomTypeCount; ++t)
        if (atomTypes[t].type == type)
            return &atomTypes[t];
    return nullptr;
}

// Screening limit of a pair: 0 (none) when screening is off or a type has no record.
double screenlimit(int32_t typeA, int32_t typeB)
{
    if (!ModelData.coordUseRadii)
        return 0.0;
    const AtomType* a = typerecord(typeA);
    const AtomType* b = typerecord(typeB);
    if (a == nullptr || b == nullptr)
        return 0.0;
    // For example, a factor of 1.2 with radii 0.7 and 0.8 gives 1.8 Angstrom, and centralsection
    // drops neighbours beyond it.
    return ModelData.coordRadiiFactor * (a->radius + b->radius);
}

// Sorted insertion keyed by the type pair (smaller type first), then by distance. For a matching
// pair, entries shorter than r by more than kLongerBond are passed. The next entry absorbs the
// bond if it is within kSameBondDistance; otherwise the new bond is inserted before it. Against an
// entry at 1.5000: r = 1.4995 adds w to its count, r = 1.5004 passes it and starts an entry after
// it, and r = 1.4980 starts one before it.
void addbond(std::vector<CoordBondEntry>& list, int32_t t1, int32_t t2, double r, int w)
{
    const int32_t lo = std::min(t1, t2), hi = std::max(t1, t2);
    size_t at = 0;
    for (; at < list.size(); ++at) {
        CoordBondEntry& e = list[at];
        if (e.typeLow < lo || e.typeHigh < hi)
            continue;
        if (e.typeHigh != hi)
            break;
        if (r > e.distance + kLongerBond)
            continue;
        if (e.typeLow != lo)
            break;
        if (std::fabs(r - e.distance) < kSameBondDistance) {
            e.count += w;
            return;
        }
        break;
    }
    // A new entry keeps the first distance met; later merges change only its count.
    list.insert(list.begin() + static_cast<long>(at), CoordBondEntry{lo, hi, w, r});
}

// Follows the same scheme as addbond, keyed by the central and the two ligand types and ordered by
// angle. A merge needs both the angle and the ligand distance to match, so an equal angle with a
// different ligand distance becomes a separate row placed before the entry.
void addangle(std::vector<CoordAngleEntry>& list, const CoordAngleEntry& n)
{
    size_t at = 0;
    for (; at < list.size(); ++at) {
        CoordAngleEntry& e = list[at];
        if (e.typeCentral < n.typeCentral || e.typeLow < n.typeLow || e.typeHigh < n.typeHigh)
            continue;
        if (e.typeCentral != n.typeCentral || e.typeLow != n.typeLow || e.typeHigh != n.typeHigh)
            break;
        if (n.angle > e.angle + kSameAngle)
            continue;
        if (std::fabs(n.ligandDistance - e.ligandDistance) < kSameLigandDistance &&
            std::fabs(n.angle - e.angle) < kSameAngle) {
            e.count += n.count;
            return;
        }
        break;
    }
    list.insert(list.begin() + static_cast<long>(at), n);
}

// Filled across every central atom written to one file, then printed by sortedlists.
struct Lists {
    std::vector<CoordBondEntry> bonds;
    std::vector<CoordAngleEntry> angles;
};

void centralsection(FILE* f, const Search& s, int c, int weight, Lists& lists)
{
    const ModelDataBlock& m = ModelData;
    const InputAtom& ac = inputAtoms[c - 1];
    Vec x0 = inputposition(c);
    // Wraps by a single cell step, so a coordinate in [−1, 2) ends up in [0, 1). Only axes with
    // translations are moved.
    for (int j = 0; j < 3; ++j)
        if (m.useLattice[j] == 0) {
            if (x0[j] < 0)
                x0[j] += 1.0;
            else if (x0[j] >= 1.0)
                x0[j] -= 1.0;
        }
    // The sphere is emptied for each central atom; addsphereatom then fills it up to kSphereSlots.
    coordSphere.count = 0;
    coordSphere.capacity = kSphereSlots;
    bool full = false;
    for (int d = 1; d <= m.inputAtomCount && !full; ++d) {
        const double limit = screenlimit(inputAtoms[d - 1].type, ac.type);
        for (int p = 0; p < s.parities && !full; ++p)
            for (int k = 0; k < m.symMatCount && !full; ++k) {
                // The operator acts on the untranslated input position, and centring and lattice
                // offsets are added afterwards. This way every combination of operator, centring
                // vector and cell in range is tried.
                const Vec x = image(s, k, p ? -1.0 : 1.0, inputposition(d));
                for (const Vec& t : s.centring)
                    for (int na = -s.range[0]; na <= s.range[0] && !full; ++na)
                        for (int nb = -s.range[1]; nb <= s.range[1] && !full; ++nb)
                            for (int nc = -s.range[2]; nc <= s.range[2] && !full; ++nc) {
                                const Vec z = {x[0] + t[0] + na, x[1] + t[1] + nb,
                                               x[2] + t[2] + nc};
                                const double dd = distance2(x0, z);
                                const double r = std::sqrt(std::max(dd, 0.0));
                                // dd at or below epsilon means the central atom itself or an atom
                                // on its exact spot. r beyond coordLimitCentral lies outside the
                                // sphere.
                                if (dd <= AppState.epsilon || r > m.coordLimitCentral)
                                    continue;
                                if (limit > 0 && r > limit)
                                    continue;
                                const double pos[3] = {z[0], z[1], z[2]};
                                // addsphereatom returns 1 both for a new atom and for a position
                                // it already holds. It returns 0 only when the sphere is full,
                                // after showing its message. full then ends every loop, and the
                                // listing keeps whatever was found so far.
                                full = addsphereatom(r, pos, d) == 0;
                            }
            }
    }
    std::fprintf(f, "\n Central:%5d %-6s - Type: %3d - Fr. Co.: %f %f %f \n", c, ac.label, ac.type,
                 ac.x, ac.y, ac.z);
    std::fprintf(f, "  No.  Input Type Label     Distance         Fractional Coordinates\n");
    const int n = coordSphere.count;
    for (int i = 0; i < n; ++i) {
        const InputAtom& a = inputAtoms[coordSphere.atomNumber[i] - 1];
        const double* z = coordSphere.position[i];
        std::fprintf(f, " %3d  %5d  %3d  %-6s  %10.5f    %10.5f %10.5f %10.5f\n", i + 1,
                     coordSphere.atomNumber[i], a.type, a.label, coordSphere.distance[i], z[0],
                     z[1], z[2]);
        // Each neighbour adds weight bonds. A central atom with four positions in the cell
        // therefore counts each of its bonds four times.
        addbond(lists.bonds, ac.type, a.type, coordSphere.distance[i], weight);
    }
    if (!m.coordDoAngles)
        return;
    std::fprintf(f, "\n  Outer atoms - bonds and angles\n");
    std::fprintf(f, "     No. Input Type Label  -  No. Input Type Label    Distance     Angle\n");
    int pair = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double di = coordSphere.distance[i], dj = coordSphere.distance[j];
            // A pair is listed only when both of its legs lie within coordLimitAngles.
            if (di > m.coordLimitAngles || dj > m.coordLimitAngles)
                continue;
            const Vec zi = {coordSphere.position[i][0], coordSphere.position[i][1],
                            coordSphere.position[i][2]};
            const Vec zj = {coordSphere.position[j][0], coordSphere.position[j][1],
                            coordSphere.position[j][2]};
            const double dij = std::sqrt(std::max(distance2(zi, zj), 0.0));
            // Law of cosines from the three distances. The clamp stops rounding from pushing the
            // cosine past ±1, where acos has no value. For example, legs of 1 and 1 with dij = √2
            // give cosine 0, i.e. 90 degrees.
            double cosine = (di * di + dj * dj - dij * dij) / (2 * di * dj);
            cosine = std::max(-1.0, std::min(1.0, cosine));
            const double angle = std::acos(cosine) * kDegreesPerRadian;
            if (dij > m.coordLimitLigand)
                continue;
            const InputAtom& a = inputAtoms[coordSphere.atomNumber[i] - 1];
            const InputAtom& b = inputAtoms[coordSphere.atomNumber[j] - 1];
            std::fprintf(f, "%3d %3d %5d %3d   %-6s   %3d %5d %3d   %-6s %10.5f   %10.5f \n",
                         ++pair, i + 1, coordSphere.atomNumber[i], a.type, a.label, j + 1,
                         coordSphere.atomNumber[j], b.type, b.label, dij, angle);
            // legLow is the leg of the ligand with the lower type. When the types are equal, it is
            // the leg of the sphere atom listed earlier.
            const bool iLow = a.type <= b.type;
            addangle(lists.angles,
                     CoordAngleEntry{ac.type, std::min(a.type, b.type), std::max(a.type, b.type),
                                     weight, dij, angle, iLow ? di : dj, iLow ? dj : di});
        }
}

// Bond counts are divided by divisor using integer division. With every input atom as a centre,
// each bond is met from both ends, so a divisor of 2 turns a count of 12 into 6. Angle counts are
// printed undivided.
void sortedlists(FILE* f, const Lists& lists, int divisor)
{
    std::fprintf(f, "\n  Sorted bond list\n");
    std::fprintf(f, "       Types     number   distance\n");
    int total = 0, row = 0;
    for (const CoordBondEntry& e : lists.bonds) {
        const int count = e.count / divisor;
        std::fprintf(f, "%3d  %3d %3d    %3d  %10.5f \n", ++row, e.typeLow, e.typeHigh, count,
                     e.distance);
        total += count;
    }
    std::fprintf(f, "\n  Total:     %5d \n", total);
    if (!ModelData.coordDoAngles)
        return;
    std::fprintf(f, "\n  Sorted angle list\n");
    std::fprintf(f, "         Types     Number   Angle   Distance    Leg1    Leg2\n");
    total = row = 0;
    for (const CoordAngleEntry& e : lists.angles) {
        std::fprintf(f, "%3d  %3d %3d %3d   %3d  %8.3f %10.5f %10.5f %10.5f \n", ++row,
                     e.typeCentral, e.typeLow, e.typeHigh, e.count, e.angle, e.ligandDistance,
                     e.legLow, e.legHigh);
        total += e.count;
    }
    std::fprintf(f, "\n  Total:     %5d \n", total);
}

} // namespace

bool writebondlist(int centralAtom, std::string& path)
{
    ModelDataBlock& m = ModelData;
    path.clear();
    // −1 selects every input atom; any other value must be a 1-based input atom number.
    if (centralAtom != -1 && (centralAtom < 1 || centralAtom > m.inputAtomCount)) {
        errormessage("Coordination list: there is no input atom %d", centralAtom);
        return false;
    }
    if (!m.symOpsParsed)
        parsesymops();
    Search s;
    s.rot = m.symRot;
    // When hexagonal axes are in use, the rotations come from symRotHex, which cartsymops fills.
    if (usehexaxes() == 1) {
        cartsymops();
        s.rot = m.symRotHex;
    }
    // Both signs are tried only when acentric and inversionFlag are both zero.
    s.parities = m.acentric == 0 && m.inversionFlag == 0 ? 2 : 1;
    s.centring = centringvectors(m.latticeIndex);
    cellmetric();
    double inverse[3][3], unit[3][3];
    identity3(unit);
    // The inverse metric gives the reciprocal axis lengths: limit × sqrt(inverse[k][k]) is how
    // many cells a sphere of that radius spans along axis k.
    solve3x3(coordSphere.metric, inverse, unit, 3);
    // Example: a cubic cell with a = 10 and a limit of 3 gives inverse[k][k] = 0.01. Then 3 × 0.1
    // + 1.99999 = 2.29999, truncated to 2, so offsets −2 to 2 are tried.
    for (int k = 0; k < 3; ++k)
        s.range[k] = m.useLattice[k] == 0
                         ? static_cast<int>(m.coordLimitCentral *
                                                std::sqrt(std::max(inverse[k][k], 0.0)) +
                                            1.99999)
                         : 0;
    const std::string target = auxfilepath("BONDS.KND");
    const SaveResult saved = safesave(target, [&](FILE* f) {
        Lists lists;
        const int first = centralAtom == -1 ? 1 : centralAtom;
        const int last = centralAtom == -1 ? m.inputAtomCount : centralAtom;
        for (int c = first; c <= last; ++c)
            centralsection(f, s, c, centralAtom == -1 ? multiplicity(s, c) : 1, lists);
        sortedlists(f, lists, centralAtom == -1 ? 2 : 1);
        return true;
    });
    // path stays empty unless the file was saved.
    if (!saved.ok()) {
        reportsavefailure(saved, "BONDS.KND could not be created",
                          "BONDS.KND could not be written");
        return false;
    }
    path = target;
    return true;
}
