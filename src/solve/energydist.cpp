// Potential-energy distribution of a mode: exact changes of the angular and Urey-Bradley
// coordinates under the mode's displacement and the energy each force constant stores in them.
#include "solve/energydist.h"

#include "base/modeldata.h"
#include "model/fcontable.h"
#include "model/listing.h"
#include "solve/intensities.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// THE PLAN OF A SPECIES
// The modes of one species move the same coordinates of the same atoms, so what each angle,
// torsion and bond-plane term reads is gathered once: the corners it moves (each distinct pair of
// a position and a displacement row once, moved once a mode) and its coordinate's fixed values,
// in one compact array per kind instead of the located-coordinate and atom records.

// A moved point: the position of a generated atom (0-based) and a displacement row (3 x atom).
struct EnergyPlanPoint {
    int32_t pos;
    int64_t dispRow;
};

struct EnergyPlanAngle {
    int32_t coord;              // 0-based located coordinate
    int32_t centre, leg, other; // moved points
    double value, scale;
    double rest;  // degrees: what a mode's change is measured from (see restangles)
    double n[3];  // direction of slot 4
    double s0[3]; // s-vector of slot 1, for the sign of a near-linear angle
};

struct EnergyPlanCorners {
    int32_t coord; // 0-based located coordinate
    int32_t corner[4];
    double value, scale;
};

// Torsions share their arms and planes: in a network every bond is an arm of many torsions and
// every bond angle the plane of several, so each distinct arm is made a unit vector and each
// distinct plane's normal formed once a mode. A term names them by signed references
// (2 x number, plus 1 when it takes the vector negated). Negation is exact in floating point,
// and so is a cross product's or dot product's change of sign with one of its factors', so a
// shared vector gives a term the very numbers its own would.

// The moved vector from one point to another (from < to).
struct EnergyPlanArm {
    int32_t from, to;
};

// The cross product first x second of two arms' unit vectors (first <= second).
struct EnergyPlanPlane {
    int32_t first, second;
};

// A torsion with corners c0..c3: its first arm c0 -> c1 and the normals of its planes,
// (c0 -> c1) x (c1 -> c2) and (c1 -> c2) x (c2 -> c3).
struct EnergyPlanTorsion {
    int32_t coord;                 // 0-based located coordinate
    int32_t arm, normalM, normalN; // signed references
    double value, scale;
};

// The cosine of an angle or torsion term, as its angle needs it.
struct EnergyPlanCosine {
    double ratio;  // cosine of the projected legs or of the planes' normals, not yet clamped
    bool valid;    // false when a projected leg, an arm or a plane vanishes
    bool negative; // the legs' sum points against slot 1's s-vector (angle); the first arm lies
                   // on the negative side of the plane of the other two (torsion)
};

struct EnergyPlan {
    std::vector<EnergyPlanPoint> points;
    std::vector<double> moved; // three per point, the mode's moved positions
    std::vector<EnergyPlanAngle> angles;
    std::vector<EnergyPlanTorsion> taus;
    std::vector<EnergyPlanCorners> psis;
    // One per term, the mode's: cosines, and the angles they give (degrees, 0 where invalid).
    std::vector<EnergyPlanCosine> angleCosines, tauCosines;
    std::vector<double> angleDegrees, tauDegrees;
    std::vector<EnergyPlanArm> arms;
    std::vector<EnergyPlanPlane> planes;
    // The mode's: unit vector of each arm (three per arm; unspecified where it has no length)
    // and whether it has one; normal of each plane (three), its length, and whether both its
    // arms have length.
    std::vector<double> armUnits, planeNormals, planeLengths;
    std::vector<unsigned char> armValid, planeValid;
};

namespace {

// Above this many degrees an angle counts as near-linear: its change takes the sign of the
// s-vector test, since the bend of a straight angle has no sign of its own.
constexpr double kNearLinearAngle = 175.0;
// Changes at or below this (degrees) are left without the near-linear sign test.
constexpr double kSignTestFloor = 1e-8;
// The located value of a straight angle and of an out-of-plane bend (degrees).
constexpr double kStraightAngle = 180.0;

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross(const double* a, const double* b, double* out)
{
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x, out[1] = y, out[2] = z;
}

// Makes a, b and d unit vectors; false (the vectors then unspecified) when one has no length.
// The three are taken together so that their square roots and divisions overlap.
inline bool makeunits(double* a, double* b, double* d)
{
    const double la = std::sqrt(dot(a, a)), lb = std::sqrt(dot(b, b)), ld = std::sqrt(dot(d, d));
    if (la == 0.0 || lb == 0.0 || ld == 0.0)
        return false;
    for (int i = 0; i < 3; ++i) {
        a[i] /= la;
        b[i] /= lb;
        d[i] /= ld;
    }
    return true;
}

double clampunit(double x)
{
    return std::min(1.0, std::max(-1.0, x));
}

// Displacement of atom a (1-based); a secondary atom moves with its primary atom.
inline const double* disp(int32_t a)
{
    return ModelData.modeDisplacement + displacementrow(a);
}

// Moved position of a corner: the position of atom pos with the displacement of atom dispAtom.
inline void movedpoint(int32_t pos, int32_t dispAtom, double* out)
{
    const double* p = genat[pos - 1].pos;
    const double* d = disp(dispAtom);
    for (int i = 0; i < 3; ++i)
        out[i] = p[i] + d[i];
}

// q - p for two moved positions.
inline void between(const double* p, const double* q, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = q[i] - p[i];
}

// Moved vector from corner p to corner q: positions of pPos and qPos, displacements of pDisp
// and qDisp.
void moved(int32_t pPos, int32_t pDisp, int32_t qPos, int32_t qDisp, double* out)
{
    double p[3], q[3];
    movedpoint(pPos, pDisp, p);
    movedpoint(qPos, qDisp, q);
    between(p, q, out);
}

double wrapdegrees(double change)
{
    if (change > 180.0)
        return change - 360.0;
    if (change < -180.0)
        return change + 360.0;
    return change;
}

// The plan held for the analysis of a species, or null: then each call makes its own.
EnergyPlan* heldPlan = nullptr;

// The number of each distinct pair (of a position and a displacement row, or of the two ends of
// an arm or a plane) by its key, while a plan is made.
using PlanIds = std::unordered_map<int64_t, int32_t>;

// One key of two numbers, the first in the high half.
int64_t pairkey(int64_t first, int32_t second)
{
    return first * (int64_t{1} << 32) + static_cast<uint32_t>(second);
}

int32_t pointid(EnergyPlan& plan, PlanIds& ids, int32_t pos, int32_t dispAtom)
{
    const int64_t row = displacementrow(dispAtom);
    const int64_t key = pairkey(row, pos);
    const auto [at, added] = ids.try_emplace(key, static_cast<int32_t>(plan.points.size()));
    if (added)
        plan.points.push_back({pos - 1, row});
    return at->second;
}

// The moved positions of the plan's points under the mode's displacements.
void movepoints(EnergyPlan& plan)
{
    const double* d0 = ModelData.modeDisplacement;
    double* out = plan.moved.data();
    for (const EnergyPlanPoint& s : plan.points) {
        const double* p = genat[s.pos].pos;
        const double* d = d0 + s.dispRow;
        for (int i = 0; i < 3; ++i)
            out[i] = p[i] + d[i];
        out += 3;
    }
}

const double* point(const EnergyPlan& plan, int32_t id)
{
    return plan.moved.data() + 3 * static_cast<std::size_t>(id);
}

// Adds energy force x e to row f (1-based) and to the mode's total, and e to its derivative.
inline void charge(int32_t f, double force, double e)
{
    ModelDataBlock& m = ModelData;
    fcons[f - 1].work[0] += force * e;
    m.modeEnergy += force * e;
    if (m.refineMode != 0 && m.lsqDeriv != nullptr)
        m.lsqDeriv[f - 1] += e;
}

bool rowinrange(int32_t f, int32_t first, int32_t last)
{
    return f >= first && f <= last && f <= ModelData.fconCount;
}

void clearrows(int32_t first, int32_t last, bool all)
{
    for (int32_t f = first; f <= last && f <= ModelData.fconCount; ++f) {
        fcons[f - 1].work[0] = fcons[f - 1].work[2] = 0.0;
        if (all)
            fcons[f - 1].work[1] = 0.0;
    }
}

// The part of v perpendicular to n, times |n|^2: (n x v) x n.
void perpendicular(const double* n, const double v[3], double out[3])
{
    double t[3];
    cross(n, v, t);
    cross(t, n, out);
}

// The cosine of an angle term's projected legs under the mode and the sign test of its legs'
// sum.
void anglecosine(const EnergyPlan& plan, const EnergyPlanAngle& t, EnergyPlanCosine& out)
{
    const double* centreAt = point(plan, t.centre);
    double u[3], w[3], up[3], wp[3], sum[3];
    between(centreAt, point(plan, t.leg), u);
    between(centreAt, point(plan, t.other), w);
    perpendicular(t.n, u, up);
    perpendicular(t.n, w, wp);
    const double norms = dot(up, up) * dot(wp, wp);
    for (int i = 0; i < 3; ++i)
        sum[i] = u[i] + w[i];
    out.negative = dot(sum, t.s0) < 0.0;
    out.valid = norms > 0.0;
    out.ratio = dot(up, wp) / std::sqrt(norms);
}

// Energy of an angular change (degrees) of a term on row f, with the absolute change added to
// the row's third work value.
inline void chargeangular(double change, double scale, int32_t f)
{
    const ModelDataBlock& m = ModelData;
    fcons[f - 1].work[2] += std::fabs(change);
    double x = change * m.degToRad;
    if (m.angleForceUnits)
        x *= scale;
    charge(f, fcons[f - 1].value, x * x);
}

// The arms of a bond-plane angle, from corner 1 to corners 0, 2 and 3, each a unit vector;
// false when one has no length.
bool psiarms(const EnergyPlan& plan, const EnergyPlanCorners& t, double* a, double* b, double* d)
{
    const double* c1 = point(plan, t.corner[1]);
    between(c1, point(plan, t.corner[0]), a);
    between(c1, point(plan, t.corner[2]), b);
    between(c1, point(plan, t.corner[3]), d);
    return makeunits(a, b, d);
}

// A signed reference's number and whether it is taken negated.
inline int32_t refnumber(int32_t ref)
{
    return ref >> 1;
}

inline bool refnegated(int32_t ref)
{
    return (ref & 1) != 0;
}

// The unit vector of arm k under the mode, as makeunits makes it.
void armunit(EnergyPlan& plan, std::size_t k)
{
    const EnergyPlanArm& e = plan.arms[k];
    double* u = plan.armUnits.data() + 3 * k;
    between(point(plan, e.from), point(plan, e.to), u);
    const double length = std::sqrt(dot(u, u));
    plan.armValid[k] = length != 0.0;
    for (int i = 0; i < 3; ++i)
        u[i] /= length;
}

// The normal of plane k and its length under the mode.
void planenormal(EnergyPlan& plan, std::size_t k)
{
    const EnergyPlanPlane& p = plan.planes[k];
    double* n = plan.planeNormals.data() + 3 * k;
    cross(plan.armUnits.data() + 3 * static_cast<std::size_t>(p.first),
          plan.armUnits.data() + 3 * static_cast<std::size_t>(p.second), n);
    plan.planeLengths[k] = std::sqrt(dot(n, n));
    plan.planeValid[k] = plan.armValid[p.first] && plan.armValid[p.second];
}

// The cosine of a torsion's normals, (a x b).(b x d) / (|a x b| |b x d|) with its arms
// a = c1 - c0, b = c2 - c1 and d = c3 - c2 made unit vectors, and the side of the plane of b
// and d on which the first arm lies.
void taucosine(const EnergyPlan& plan, const EnergyPlanTorsion& t, EnergyPlanCosine& out)
{
    const std::size_t m = refnumber(t.normalM), n = refnumber(t.normalN), a = refnumber(t.arm);
    const double* mv = plan.planeNormals.data() + 3 * m;
    const double* nv = plan.planeNormals.data() + 3 * n;
    const double norms = plan.planeLengths[m] * plan.planeLengths[n];
    out.valid = plan.planeValid[m] && plan.planeValid[n] && norms > 0.0;
    const double ratio = dot(mv, nv) / norms;
    out.ratio = refnegated(t.normalM) != refnegated(t.normalN) ? -ratio : ratio;
    const double side = dot(plan.armUnits.data() + 3 * a, nv);
    out.negative = refnegated(t.arm) == refnegated(t.normalN) ? side < 0.0 : side > 0.0;
}

// FOUR TERMS AT A TIME
// Square roots and divisions dominate the cosines, so they are formed four terms at a time: two
// SSE2 registers of two lanes, a term in each lane, the two registers independent chains whose
// square roots and divisions overlap. SSE2 arithmetic is the same IEEE double arithmetic as one
// term at a time (each product rounded before it is added, as in the scalar forms above), so the
// numbers are those of the scalar forms, which serve a section's last terms (and every term on
// machines without SSE2).
#if defined(__SSE2__)
constexpr std::size_t kLaneTerms = 4;

// One value of four terms.
struct Lanes {
    __m128d h[2];
};

inline Lanes operator+(const Lanes& a, const Lanes& b)
{
    return {{_mm_add_pd(a.h[0], b.h[0]), _mm_add_pd(a.h[1], b.h[1])}};
}

inline Lanes operator-(const Lanes& a, const Lanes& b)
{
    return {{_mm_sub_pd(a.h[0], b.h[0]), _mm_sub_pd(a.h[1], b.h[1])}};
}

inline Lanes operator*(const Lanes& a, const Lanes& b)
{
    return {{_mm_mul_pd(a.h[0], b.h[0]), _mm_mul_pd(a.h[1], b.h[1])}};
}

inline Lanes operator/(const Lanes& a, const Lanes& b)
{
    return {{_mm_div_pd(a.h[0], b.h[0]), _mm_div_pd(a.h[1], b.h[1])}};
}

inline Lanes lanesqrt(const Lanes& a)
{
    return {{_mm_sqrt_pd(a.h[0]), _mm_sqrt_pd(a.h[1])}};
}

// Bit k set where the comparison holds for term k.
inline int lanemask(const Lanes& a)
{
    return _mm_movemask_pd(a.h[0]) | (_mm_movemask_pd(a.h[1]) << 2);
}

inline int lanesabove(const Lanes& a, const Lanes& b)
{
    return lanemask({{_mm_cmpgt_pd(a.h[0], b.h[0]), _mm_cmpgt_pd(a.h[1], b.h[1])}});
}

inline int lanesbelow(const Lanes& a, const Lanes& b)
{
    return lanemask({{_mm_cmplt_pd(a.h[0], b.h[0]), _mm_cmplt_pd(a.h[1], b.h[1])}});
}

inline int lanesnonzero(const Lanes& a)
{
    const __m128d zero = _mm_setzero_pd();
    return lanemask({{_mm_cmpneq_pd(a.h[0], zero), _mm_cmpneq_pd(a.h[1], zero)}});
}

// Three components of four terms.
struct Lanes3 {
    Lanes x, y, z;
};

// Point k of the four in lane k.
inline Lanes3 lanepoints(const double* const (&p)[kLaneTerms])
{
    Lanes3 v;
    Lanes* c[3] = {&v.x, &v.y, &v.z};
    for (int i = 0; i < 3; ++i)
        *c[i] = {{_mm_set_pd(p[1][i], p[0][i]), _mm_set_pd(p[3][i], p[2][i])}};
    return v;
}

inline Lanes3 operator-(const Lanes3& a, const Lanes3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Lanes3 operator+(const Lanes3& a, const Lanes3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Lanes3 operator/(const Lanes3& a, const Lanes& l)
{
    return {a.x / l, a.y / l, a.z / l};
}

inline Lanes lanedot(const Lanes3& a, const Lanes3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Lanes3 lanecross(const Lanes3& a, const Lanes3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The cosines of four terms from their ratios and the masks of the valid and negative ones.
inline void lanecosines(const Lanes& ratio, int valid, int negative, EnergyPlanCosine* out)
{
    double r[kLaneTerms];
    _mm_storeu_pd(r, ratio.h[0]);
    _mm_storeu_pd(r + 2, ratio.h[1]);
    for (std::size_t k = 0; k < kLaneTerms; ++k)
        out[k] = {r[k], (valid >> k & 1) != 0, (negative >> k & 1) != 0};
}

// anglecosine of four angle terms.
void anglecosines(const EnergyPlan& plan, const EnergyPlanAngle* t, EnergyPlanCosine* out)
{
    const double *centre[kLaneTerms], *leg[kLaneTerms], *other[kLaneTerms], *n[kLaneTerms],
        *s0[kLaneTerms];
    for (std::size_t k = 0; k < kLaneTerms; ++k) {
        centre[k] = point(plan, t[k].centre);
        leg[k] = point(plan, t[k].leg);
        other[k] = point(plan, t[k].other);
        n[k] = t[k].n;
        s0[k] = t[k].s0;
    }
    const Lanes3 centreAt = lanepoints(centre), normal = lanepoints(n);
    const Lanes3 u = lanepoints(leg) - centreAt, w = lanepoints(other) - centreAt;
    const Lanes3 up = lanecross(lanecross(normal, u), normal);
    const Lanes3 wp = lanecross(lanecross(normal, w), normal);
    const Lanes norms = lanedot(up, up) * lanedot(wp, wp);
    const Lanes zero{{_mm_setzero_pd(), _mm_setzero_pd()}};
    lanecosines(lanedot(up, wp) / lanesqrt(norms), lanesabove(norms, zero),
                lanesbelow(lanedot(u + w, lanepoints(s0)), zero), out);
}

// Three components of four vectors stored three doubles apiece, one to a lane.
inline void storelanes(const Lanes3& v, double* const (&out)[kLaneTerms])
{
    double c[3][kLaneTerms];
    const Lanes* from[3] = {&v.x, &v.y, &v.z};
    for (int i = 0; i < 3; ++i) {
        _mm_storeu_pd(c[i], from[i]->h[0]);
        _mm_storeu_pd(c[i] + 2, from[i]->h[1]);
    }
    for (std::size_t k = 0; k < kLaneTerms; ++k)
        for (int i = 0; i < 3; ++i)
            out[k][i] = c[i][k];
}

inline void storelanes(const Lanes& v, double* out)
{
    _mm_storeu_pd(out, v.h[0]);
    _mm_storeu_pd(out + 2, v.h[1]);
}

// armunit of arms k..k+3.
void armunits(EnergyPlan& plan, std::size_t k)
{
    const double *from[kLaneTerms], *to[kLaneTerms];
    double* units[kLaneTerms];
    for (std::size_t j = 0; j < kLaneTerms; ++j) {
        from[j] = point(plan, plan.arms[k + j].from);
        to[j] = point(plan, plan.arms[k + j].to);
        units[j] = plan.armUnits.data() + 3 * (k + j);
    }
    const Lanes3 v = lanepoints(to) - lanepoints(from);
    const Lanes length = lanesqrt(lanedot(v, v));
    storelanes(v / length, units);
    const int valid = lanesnonzero(length);
    for (std::size_t j = 0; j < kLaneTerms; ++j)
        plan.armValid[k + j] = (valid >> j & 1) != 0;
}

// planenormal of planes k..k+3.
void planenormals(EnergyPlan& plan, std::size_t k)
{
    const double *first[kLaneTerms], *second[kLaneTerms];
    double* normals[kLaneTerms];
    for (std::size_t j = 0; j < kLaneTerms; ++j) {
        const EnergyPlanPlane& p = plan.planes[k + j];
        first[j] = plan.armUnits.data() + 3 * static_cast<std::size_t>(p.first);
        second[j] = plan.armUnits.data() + 3 * static_cast<std::size_t>(p.second);
        normals[j] = plan.planeNormals.data() + 3 * (k + j);
        plan.planeValid[k + j] = plan.armValid[p.first] && plan.armValid[p.second];
    }
    const Lanes3 n = lanecross(lanepoints(first), lanepoints(second));
    storelanes(n, normals);
    storelanes(lanesqrt(lanedot(n, n)), plan.planeLengths.data() + k);
}
#else
constexpr std::size_t kLaneTerms = 4;

void anglecosines(const EnergyPlan& plan, const EnergyPlanAngle* t, EnergyPlanCosine* out)
{
    for (std::size_t k = 0; k < kLaneTerms; ++k)
        anglecosine(plan, t[k], out[k]);
}

void armunits(EnergyPlan& plan, std::size_t k)
{
    for (std::size_t j = 0; j < kLaneTerms; ++j)
        armunit(plan, k + j);
}

void planenormals(EnergyPlan& plan, std::size_t k)
{
    for (std::size_t j = 0; j < kLaneTerms; ++j)
        planenormal(plan, k + j);
}
#endif

// Items 0..count-1 four at a time (four(k) takes k..k+3), the rest one at a time.
template <class Four, class One>
void byfours(std::size_t count, Four four, One one)
{
    std::size_t k = 0;
    for (; k + kLaneTerms <= count; k += kLaneTerms)
        four(k);
    for (; k < count; ++k)
        one(k);
}

// Every arm's unit vector and every plane's normal under the mode.
void armsandplanes(EnergyPlan& plan)
{
    byfours(
        plan.arms.size(), [&](std::size_t k) { armunits(plan, k); },
        [&](std::size_t k) { armunit(plan, k); });
    byfours(
        plan.planes.size(), [&](std::size_t k) { planenormals(plan, k); },
        [&](std::size_t k) { planenormal(plan, k); });
}

// The cosines of all terms of a section.
template <class Term, class Four, class One>
void sectioncosines(const EnergyPlan& plan, const std::vector<Term>& terms,
                    std::vector<EnergyPlanCosine>& cosines, Four four, One one)
{
    byfours(
        terms.size(), [&](std::size_t k) { four(plan, terms.data() + k, cosines.data() + k); },
        [&](std::size_t k) { one(plan, terms[k], cosines[k]); });
}

// The angles (degrees) of a section's cosines, 0 for an invalid term. A pass of their own, so
// that the arc cosines of successive terms overlap instead of each waiting for the last
// term's charges.
void sectiondegrees(const std::vector<EnergyPlanCosine>& cosines, std::vector<double>& degrees)
{
    const double degToRad = ModelData.degToRad;
    for (std::size_t k = 0; k < cosines.size(); ++k) {
        const EnergyPlanCosine& q = cosines[k];
        degrees[k] = q.valid ? std::acos(clampunit(q.ratio)) / degToRad : 0.0;
    }
}

// The angle of each term's unmoved legs, by the projection and arc cosine that measure the
// moved ones: a mode's change is then the change of one formula, and no displacement changes
// nothing. The located value does not serve: its quarter turn is the listings' constant
// 1.5707963, 2.7e-8 rad short of pi/2, and that shortfall, added to every change, put a share
// of 5.4e-8 rad / |change| into each squared change (the energies and the least-squares
// derivatives), with the sign of the mode's eigenvector; at small displacement factors it moved
// a refinement off its optimum (ammonia's angle constant by 7e-5 at a factor of 0.001). A
// straight angle, and the bend of its legs out of their plane, keep 180 degrees: their legs
// stand opposite, where the arc cosine of a rounded -1 is itself 1e-8 rad off, and their
// change takes its sign from the side it bends to.
void restangles(EnergyPlan& plan)
{
    double* out = plan.moved.data();
    for (const EnergyPlanPoint& s : plan.points) {
        for (int i = 0; i < 3; ++i)
            out[i] = genat[s.pos].pos[i];
        out += 3;
    }
    const double degToRad = ModelData.degToRad;
    for (EnergyPlanAngle& t : plan.angles) {
        t.rest = t.value;
        EnergyPlanCosine q{};
        anglecosine(plan, t, q);
        if (t.value != kStraightAngle && q.valid && degToRad != 0.0)
            t.rest = std::acos(clampunit(q.ratio)) / degToRad;
    }
}

// Angle changes (degrees) of the mode, charged to the angle rows after the bond rows.
void anglesection(EnergyPlan& plan, int32_t bondRows, int32_t angleRows)
{
    sectioncosines(plan, plan.angles, plan.angleCosines, anglecosines, anglecosine);
    sectiondegrees(plan.angleCosines, plan.angleDegrees);
    clearrows(bondRows + 1, bondRows + angleRows, false);
    for (std::size_t k = 0; k < plan.angles.size(); ++k) {
        const EnergyPlanAngle& t = plan.angles[k];
        const EnergyPlanCosine& q = plan.angleCosines[k];
        const double angle = plan.angleDegrees[k];
        double change = q.valid ? angle - t.rest : 0.0;
        if (std::fabs(change) > kSignTestFloor &&
            (angle > kNearLinearAngle || std::fabs(t.value) > kNearLinearAngle) && q.negative)
            change = -change;
        InternalCoord& c = totco[t.coord];
        c.modeValue = change;
        chargeangular(change, t.scale, c.fcon);
    }
}

// Torsion changes (degrees) of the mode, charged to rows first..last.
void tausection(EnergyPlan& plan, int32_t first, int32_t last)
{
    armsandplanes(plan);
    for (std::size_t k = 0; k < plan.taus.size(); ++k)
        taucosine(plan, plan.taus[k], plan.tauCosines[k]);
    sectiondegrees(plan.tauCosines, plan.tauDegrees);
    clearrows(first, last, true);
    for (std::size_t k = 0; k < plan.taus.size(); ++k) {
        const EnergyPlanTorsion& t = plan.taus[k];
        const EnergyPlanCosine& q = plan.tauCosines[k];
        double change = 0.0;
        if (q.valid) {
            const double tau = q.negative ? -plan.tauDegrees[k] : plan.tauDegrees[k];
            change = wrapdegrees(tau - t.value);
        }
        InternalCoord& c = totco[t.coord];
        c.modeValue = change;
        chargeangular(change, t.scale, c.fcon);
    }
}

// Bond-plane angle (degrees) of a psi term under the mode; false when the plane degenerates.
bool movedpsi(const EnergyPlan& plan, const EnergyPlanCorners& t, double& psi)
{
    double a[3], b[3], d[3], bc[3];
    if (!psiarms(plan, t, a, b, d))
        return false;
    const double cosine = clampunit(dot(b, d));
    const double sine = std::sqrt(1.0 - cosine * cosine);
    if (!(sine > 0.0))
        return false;
    cross(b, d, bc);
    psi = std::asin(clampunit(dot(bc, a) / sine)) / ModelData.degToRad;
    return true;
}

// Bond-plane angle changes (degrees) of the mode, charged to rows first..last.
void psisection(const EnergyPlan& plan, int32_t first, int32_t last)
{
    clearrows(first, last, true);
    for (const EnergyPlanCorners& t : plan.psis) {
        InternalCoord& c = totco[t.coord];
        double value = 0.0;
        const double change = movedpsi(plan, t, value) ? wrapdegrees(value - t.value) : 0.0;
        c.modeValue = change;
        chargeangular(change, t.scale, c.fcon);
    }
}

// The rows of each kind of angular coordinate: bonds, then angles, torsions and bond-plane
// angles, each kind's automatic rows before its manual ones.
struct AngularRows {
    int32_t bondRows, angleRows, tauFirst, tauLast, psiFirst, psiLast;
};

AngularRows angularrows()
{
    const ModelDataBlock& m = ModelData;
    AngularRows r{};
    r.bondRows = m.autoBondCount + m.manBondCount;
    r.angleRows = m.autoAngleCount + m.manAngleCount;
    r.tauFirst = r.bondRows + r.angleRows + 1;
    r.tauLast = r.tauFirst + m.autoTauCount + m.manTauCount - 1;
    r.psiFirst = r.tauLast + 1;
    r.psiLast = r.psiFirst + m.autoPsiCount + m.manPsiCount - 1;
    return r;
}

// The terms of coordinates first..last (1-based) whose rows lie in rows first..last.
void plancorners(EnergyPlan& plan, PlanIds& ids, std::vector<EnergyPlanCorners>& terms,
                 int32_t firstCoord, int32_t lastCoord, int32_t firstRow, int32_t lastRow)
{
    for (int32_t n = firstCoord; n >= 1 && n <= lastCoord; ++n) {
        const InternalCoord& c = totco[n - 1];
        if (!rowinrange(c.fcon, firstRow, lastRow))
            continue;
        EnergyPlanCorners t{};
        t.coord = n - 1;
        for (int k = 0; k < 4; ++k)
            t.corner[k] = pointid(plan, ids, c.images[k], c.atoms[k]);
        t.value = c.value;
        t.scale = c.scale;
        terms.push_back(t);
    }
}

// The signed reference of the pair from first to second in list (stored low to high): its
// number, negated when the pair runs the other way, or when the caller says so, but not both.
template <class Pair>
int32_t pairref(std::vector<Pair>& list, PlanIds& ids, int32_t first, int32_t second, bool negated)
{
    const bool swapped = second < first;
    const int32_t low = swapped ? second : first, high = swapped ? first : second;
    const auto [at, added] = ids.try_emplace(pairkey(low, high), static_cast<int32_t>(list.size()));
    if (added)
        list.push_back({low, high});
    return 2 * at->second + (negated != swapped ? 1 : 0);
}

// The signed reference of the moved vector from point p to point q.
int32_t armref(EnergyPlan& plan, PlanIds& ids, int32_t p, int32_t q)
{
    return pairref(plan.arms, ids, p, q, false);
}

// The signed reference of the normal u x v of two arms' signed references (v x u = -(u x v)).
int32_t planeref(EnergyPlan& plan, PlanIds& ids, int32_t u, int32_t v)
{
    return pairref(plan.planes, ids, refnumber(u), refnumber(v), refnegated(u) != refnegated(v));
}

// The torsion terms of coordinates first..last (1-based) whose rows lie in rows first..last.
void plantorsions(EnergyPlan& plan, PlanIds& ids, int32_t firstCoord, int32_t lastCoord,
                  int32_t firstRow, int32_t lastRow)
{
    std::vector<EnergyPlanCorners> corners;
    plancorners(plan, ids, corners, firstCoord, lastCoord, firstRow, lastRow);
    PlanIds armIds, planeIds;
    for (const EnergyPlanCorners& c : corners) {
        const int32_t a = armref(plan, armIds, c.corner[0], c.corner[1]);
        const int32_t b = armref(plan, armIds, c.corner[1], c.corner[2]);
        const int32_t d = armref(plan, armIds, c.corner[2], c.corner[3]);
        plan.taus.push_back({c.coord, a, planeref(plan, planeIds, a, b),
                             planeref(plan, planeIds, b, d), c.value, c.scale});
    }
}

void makeplan(EnergyPlan& plan)
{
    const ModelDataBlock& m = ModelData;
    const AngularRows r = angularrows();
    PlanIds ids;
    if (r.angleRows > 0)
        for (int32_t n = m.firstAngleCoord; n >= 1 && n <= m.lastAngleCoord; ++n) {
            const InternalCoord& c = totco[n - 1];
            if (!rowinrange(c.fcon, r.bondRows + 1, r.bondRows + r.angleRows))
                continue;
            EnergyPlanAngle t{};
            t.coord = n - 1;
            const int32_t centre = c.atoms[0];
            t.centre = pointid(plan, ids, centre, centre);
            t.leg = pointid(plan, ids, c.atoms[3], c.atoms[1]);
            t.other = pointid(plan, ids, c.images[0], c.atoms[2]);
            t.value = c.value;
            t.scale = c.scale;
            for (int i = 0; i < 3; ++i) {
                t.n[i] = c.svec[3][i];
                t.s0[i] = c.svec[0][i];
            }
            plan.angles.push_back(t);
        }
    if (m.tauCoordCount > 0)
        plantorsions(plan, ids, m.firstTauCoord, m.lastTauCoord, r.tauFirst, r.tauLast);
    if (m.psiCoordCount > 0)
        plancorners(plan, ids, plan.psis, m.firstPsiCoord, m.lastPsiCoord, r.psiFirst, r.psiLast);
    plan.moved.assign(3 * plan.points.size(), 0.0);
    restangles(plan);
    plan.angleCosines.assign(plan.angles.size(), EnergyPlanCosine{});
    plan.angleDegrees.assign(plan.angles.size(), 0.0);
    plan.tauCosines.assign(plan.taus.size(), EnergyPlanCosine{});
    plan.tauDegrees.assign(plan.taus.size(), 0.0);
    plan.armUnits.assign(3 * plan.arms.size(), 0.0);
    plan.armValid.assign(plan.arms.size(), 0);
    plan.planeNormals.assign(3 * plan.planes.size(), 0.0);
    plan.planeLengths.assign(plan.planes.size(), 0.0);
    plan.planeValid.assign(plan.planes.size(), 0);
}

double coordchange(int32_t k)
{
    return k >= 1 ? totco[k - 1].modeValue : 0.0;
}

// The ligand-pair terms of one Urey-Bradley centre and its angle-angle kappa terms.
void ubcentre(const UbCentre& u, int32_t kappaRow)
{
    const ModelDataBlock& m = ModelData;
    const int32_t n = std::min<int32_t>(u.ligandCount, kUbMaxLigands);
    const double kappa = u.polyhedron >= 1 && u.polyhedron <= m.ubPolyhedronCount
                             ? ubPolyhedra[u.polyhedron - 1].kappa
                             : 0.0;
    for (int32_t i = 1; i < n; ++i) {
        for (int32_t j = i + 1; j <= n; ++j) {
            const int32_t q = u.ubBondCoord[j - 1][i - 1];
            if (u.angleCoord[j - 1][i - 1] == 0 || q <= 0)
                continue;
            InternalCoord& ub = totco[q - 1];
            const int32_t f = ub.fcon;
            if (f < 1 || f > m.fconCount)
                continue;
            double v[3];
            moved(ub.atoms[3], ub.atoms[1], ub.images[0], ub.atoms[2], v);
            ub.modeValue = std::sqrt(dot(v, v)) - ub.value;
            fcons[f - 1].work[1] += 0.5 * std::fabs(ub.modeValue);

            const double dri = coordchange(u.bondCoord[i - 1]);
            const double drj = coordchange(u.bondCoord[j - 1]);
            const double dth = m.degToRad * coordchange(u.angleCoord[j - 1][i - 1]);
            const double S1 = u.cosCoef[j - 1][i - 1], S2 = u.cosCoef[i - 1][j - 1];
            const double T1 = u.sinCoef[j - 1][i - 1], T2 = u.sinCoef[i - 1][j - 1];
            const double R = u.rootLengths[j - 1][i - 1];
            const double ri = u.bondCoord[i - 1] >= 1 ? totco[u.bondCoord[i - 1] - 1].value : 0.0;
            const double rj = u.bondCoord[j - 1] >= 1 ? totco[u.bondCoord[j - 1] - 1].value : 0.0;
            const double rho = ri > 0.0 && rj > 0.0 ? std::sqrt(rj / ri) : 1.0;
            double L = S1 * S1 * dri * dri + S2 * S2 * drj * drj + T1 * T2 * R * R * dth * dth +
                       2.0 * S1 * S2 * dri * drj +
                       2.0 * R * (T2 * S1 * dri * rho + T1 * S2 * drj / rho) * dth;
            L *= ub.forceScale;
            const double Q2 = T1 * T1 * dri * dri + T2 * T2 * drj * drj -
                              S1 * S2 * R * R * dth * dth - 2.0 * T1 * T2 * dri * drj +
                              2.0 * R * (S2 * T1 * dri * rho + S1 * T2 * drj / rho) * dth;
            const double C = 3.0 / (2.0 * std::sqrt(2.0)) * dth * dth;
            charge(f, fcons[f - 1].value, L);
            switch (m.ubFPrimeMode) {
            case kUbFPrimeFromKappa: {
                const double Z = ub.value * R * std::sqrt(T1 * T2);
                if (kappaRow >= 1 && Z != 0.0 && std::isfinite(Z))
                    charge(kappaRow, kappa, -Q2 / Z);
                break;
            }
            case kUbFPrimeGiven:
                if (f + m.ubFPrimeOffset <= m.fconCount)
                    charge(f + m.ubFPrimeOffset, fcons[f - 1].value2, Q2);
                break;
            default:
                charge(f, fcons[f - 1].value, -0.1 * Q2);
                break;
            }
            if (n == 4 && kappaRow >= 1)
                charge(kappaRow, kappa, C);
        }
    }
    if ((n != 4 && n != 6) || kappaRow < 1)
        return;
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j)
            for (int32_t k = 1; k <= n; ++k) {
                if (i == j || i == k || j == k || u.angleCoord[k - 1][j - 1] == 0)
                    continue;
                const int32_t a = u.angleCoord[j - 1][i - 1], b = u.angleCoord[k - 1][i - 1];
                if (a == 0 || b == 0 || b > a)
                    continue;
                const double d1 = m.degToRad * coordchange(a), d2 = m.degToRad * coordchange(b);
                const double C2 = n == 6 ? d1 * d2 : 2.0 * d1 * d2 / std::sqrt(2.0);
                charge(kappaRow, kappa, C2);
            }
}

void ureybradleysection()
{
    const ModelDataBlock& m = ModelData;
    for (int32_t f = m.valenceFconCount + 1; f <= m.fconCount; ++f)
        fcons[f - 1].work[0] = fcons[f - 1].work[1] = 0.0;
    for (int32_t k = 0; k < m.ubAtomCount; ++k) {
        const UbCentre& u = ubAtoms[k];
        const int32_t kappaRow = u.polyhedron >= 1 && u.polyhedron <= m.ubPolyhedronCount
                                     ? kappafconnumber(u.polyhedron - 1)
                                     : 0;
        ubcentre(u, kappaRow <= m.fconCount ? kappaRow : 0);
    }
}

// Change of coordinate k for an interaction: Angstrom for a bond, radians for an angle.
double interactionchange(int32_t k)
{
    const ModelDataBlock& m = ModelData;
    const double d = coordchange(k);
    return k <= m.bondCoordCount ? d : m.degToRad * d;
}

void interactionsection()
{
    ModelDataBlock& m = ModelData;
    for (int32_t i = 0; i < m.autoInteractionCount; ++i)
        autoInteractions[i].modeValue = 0.0;
    for (int32_t i = 0; i < m.manInteractionCount; ++i)
        manInteractions[i].modeValue = 0.0;
    for (int32_t p = 0; p < m.kintCount; ++p) {
        const InteractionPair& pair = kint[p];
        if (pair.coordA < 1 || pair.coordA > m.totcoCount || pair.coordB < 1 ||
            pair.coordB > m.totcoCount)
            continue;
        double e = 2.0 * interactionchange(pair.coordA) * interactionchange(pair.coordB);
        if (m.angleForceUnits)
            e *= totco[pair.coordA - 1].scale * totco[pair.coordB - 1].scale;
        double* work = nullptr;
        double force = 0.0;
        int32_t row = 0;
        if (pair.interaction > 10000) {
            const int32_t k = pair.interaction - 10000;
            if (k > m.manInteractionCount)
                continue;
            work = &manInteractions[k - 1].modeValue;
            force = manInteractions[k - 1].force;
            row = m.fconCount + m.autoInteractionCount + k;
        } else {
            const int32_t k = pair.interaction;
            if (k < 1 || k > m.autoInteractionCount)
                continue;
            work = &autoInteractions[k - 1].modeValue;
            force = autoInteractions[k - 1].force;
            row = m.fconCount + k;
        }
        *work += force * e;
        m.modeEnergy += force * e;
        if (m.refineMode != 0 && m.lsqDeriv != nullptr && row <= m.fconTotal)
            m.lsqDeriv[row - 1] += e;
    }
}

} // namespace

void perpcomponent(const double v[3], double out[3], int32_t k)
{
    perpendicular(totco[k].svec[3], v, out);
}

EnergyDistributionPlan::EnergyDistributionPlan()
{
    if (heldPlan != nullptr || totco == nullptr || genat == nullptr)
        return;
    plan_ = new EnergyPlan;
    makeplan(*plan_);
    heldPlan = plan_;
}

EnergyDistributionPlan::~EnergyDistributionPlan()
{
    if (plan_ == nullptr)
        return;
    heldPlan = nullptr;
    delete plan_;
}

void energydistribution()
{
    const ModelDataBlock& m = ModelData;
    EnergyPlan own;
    EnergyPlan* plan = heldPlan;
    if (plan == nullptr) {
        makeplan(own);
        plan = &own;
    }
    movepoints(*plan);
    const AngularRows r = angularrows();
    if (r.angleRows > 0)
        anglesection(*plan, r.bondRows, r.angleRows);
    if (m.tauCoordCount > 0)
        tausection(*plan, r.tauFirst, r.tauLast);
    if (m.psiCoordCount > 0)
        psisection(*plan, r.psiFirst, r.psiLast);
    if (m.ubPolyhedronCount > 0)
        ureybradleysection();
    if (m.autoInteractionCount != 0 || m.manInteractionCount != 0)
        interactionsection();
}
