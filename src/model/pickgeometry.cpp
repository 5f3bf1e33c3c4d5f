// Pick history and the measures between picked atoms: distance, angle, tau and psi.
#include "model/pickgeometry.h"

#include "base/appstate.h"
#include "base/modeldata.h"

#include <algorithm>
#include <cmath>

// Zero at start; recordpick shifts it one place per pick.
PickHistory pickHistory{};

namespace {

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void difference(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

// The unit vector of a - b; false when the points coincide.
bool unitfrom(const double a[3], const double b[3], double out[3])
{
    difference(a, b, out);
    const double length = std::sqrt(dot(out, out));
    // Points closer than AppState.epsilon count as coinciding.
    if (length <= AppState.epsilon)
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] /= length;
    return true;
}

double clampunit(double c)
{
    // Rounding can push a dot product of unit vectors past 1 or -1, where std::acos gives NaN.
    return std::clamp(c, -1.0, 1.0);
}

double degrees(double radians)
{
    return radians / ModelData.degToRad;
}

int32_t generatedcount()
{
    const ModelDataBlock& m = ModelData;
    // The atom total is capped by the array's capacity, so every index below the result can be
    // read from genat.
    if (genat == nullptr)
        return 0;
    return std::min(m.totalAtomCount, m.genatCapacity);
}

// A previous pick that is no longer a generated atom ends the chain there: it and the older
// picks become none, and the distances measured to them are dropped.
void trimchain()
{
    int32_t* last = ModelData.lastPickedAtoms;
    const int32_t count = generatedcount();
    // Walks from the latest pick (entry 0) to the oldest. The first entry that is none or out of
    // range clears itself and every older entry, together with the distances of those steps.
    // Example: {5, 99, 2} with 10 atoms becomes {5, -1, -1}.
    for (int k = 0; k < 3; ++k) {
        if (last[k] >= 0 && last[k] < count)
            continue;
        for (int j = k; j < 3; ++j) {
            last[j] = -1;
            if (j >= 1)
                pickHistory.distances[j] = 0;
        }
        return;
    }
}

} // namespace

void crossproduct(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - b[1] * a[2];
    c[1] = a[2] * b[0] - b[2] * a[0];
    c[2] = a[0] * b[1] - b[0] * a[1];
}

bool validpickatom(int32_t index)
{
    return index >= 0 && index < generatedcount();
}

void standardposition(const double pos[3], double out[3])
{
    // The rows of the rotation times pos; currentmotion uses the same matrix transposed.
    const double(&m)[3][3] = AppState.modelRotation;
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * pos[0] + m[i][1] * pos[1] + m[i][2] * pos[2];
}

void pickfractional(const double pos[3], double out[3])
{
    const ModelDataBlock& m = ModelData;
    double p[3];
    // The centre of mass is added back, then p is taken as a row vector times reciprocalMatrix.
    for (int j = 0; j < 3; ++j)
        p[j] = pos[j] + m.centreOfMass[j];
    for (int k = 0; k < 3; ++k)
        out[k] = p[0] * m.reciprocalMatrix[0][k] + p[1] * m.reciprocalMatrix[1][k] +
                 p[2] * m.reciprocalMatrix[2][k];
}

void currentmotion(const double d[3], double out[3])
{
    const double(&m)[3][3] = AppState.modelRotation;
    for (int k = 0; k < 3; ++k)
        out[k] = m[0][k] * d[0] + m[1][k] * d[1] + m[2][k] * d[2];
}

bool pickangle(const double a[3], const double vertex[3], const double c[3], double* result)
{
    double u[3], v[3];
    // Both arms must have length. Example: arms (1,0,0) and (0,1,0) give a dot of 0 and 90
    // degrees.
    if (!unitfrom(a, vertex, u) || !unitfrom(c, vertex, v))
        return false;
    *result = degrees(std::acos(clampunit(dot(u, v))));
    return true;
}

// The dihedral of the chain read from its newest end: the sines of the two angles divide the
// product of the two plane normals, and the sign follows the turn.
bool picktau(const double p0[3], const double p1[3], const double p2[3], const double p3[3],
             double* result)
{
    double u1[3], u2[3], u3[3];
    if (!unitfrom(p2, p3, u1) || !unitfrom(p1, p2, u2) || !unitfrom(p0, p1, u3))
        return false;
    double a[3], b[3], c[3];
    // a and b are normals of the planes p3-p2-p1 and p2-p1-p0. A collinear triple makes one of
    // them vanish, and the function returns false.
    crossproduct(u1, u2, a);
    crossproduct(u2, u3, b);
    // c lies across u2 at right angles to a; its dot with b gives the sign.
    crossproduct(a, u2, c);
    const double sines = std::sqrt(dot(a, a)) * std::sqrt(dot(b, b));
    if (sines <= AppState.epsilon)
        return false;
    double tau = degrees(std::acos(clampunit(dot(a, b) / sines)));
    if (dot(c, b) > 0)
        tau = -tau;
    *result = tau;
    return true;
}

// The angle between the bond p1-p0 and the plane of p1, p2 and p3, p1 the centre.
bool pickpsi(const double p0[3], const double p1[3], const double p2[3], const double p3[3],
             double* result)
{
    double w1[3], w2[3], w3[3];
    if (!unitfrom(p0, p1, w1) || !unitfrom(p2, p1, w2) || !unitfrom(p3, p1, w3))
        return false;
    double n[3];
    crossproduct(w2, w3, n);
    const double c = clampunit(dot(w2, w3));
    const double planeSine = std::sqrt(1 - c * c);
    if (planeSine <= AppState.epsilon)
        return false;
    // acos of sqrt(1 - t*t) equals asin |t|, so psi lies between 0 and 90. A bond along the plane
    // normal gives t = ±1 and 90 degrees.
    const double t = clampunit(dot(n, w1) / planeSine);
    *result = degrees(std::acos(std::sqrt(std::max(0.0, 1 - t * t))));
    return true;
}

PickMeasures recordpick(int32_t index)
{
    PickHistory& h = pickHistory;
    int32_t* last = ModelData.lastPickedAtoms;
    const double eps = AppState.epsilon;
    // Stale previous picks become none before they enter the chain.
    trimchain();

    PickMeasures r{};
    r.chain[0] = last[2];
    r.chain[1] = last[1];
    r.chain[2] = last[0];
    r.chain[3] = index;

    // Entry 0 takes the new pick while entries 1 to 3 still hold the previous ones; the shift
    // comes at the end.
    standardposition(genat[index].pos, h.positions[0]);
    h.distances[0] = 0;
    const double(&p)[4][3] = h.positions;

    // Picking the same atom again measures nothing: distances[0] stays 0, which also blocks the
    // angle, tau and psi.
    if (last[0] >= 0 && last[0] != index) {
        double v[3];
        difference(p[0], p[1], v);
        const double s = dot(v, v);
        // A squared length at or below eps stays unrooted and fails the tests below.
        r.distance = s > eps ? std::sqrt(s) : s;
        h.distances[0] = r.distance;
        r.hasDistance = true;
    }

    double sine = 0;
    // distances[1] is the distance recorded at the previous pick, so both arms exist. A failed
    // pickangle leaves the angle and the sine at 0.
    if (h.distances[0] > eps && h.distances[1] > eps) {
        r.hasAngle = pickangle(p[2], p[1], p[0], &r.angle);
        sine = std::sin(r.angle * ModelData.degToRad);
    }

    if (h.distances[0] > eps && h.distances[1] > eps && h.distances[2] > eps) {
        r.hasTau = picktau(p[3], p[2], p[1], p[0], &r.tau);
        r.hasPsi = pickpsi(p[3], p[2], p[1], p[0], &r.psi);
    }

    // The oldest entry is copied first, so no position is overwritten before it moves.
    for (int e = 3; e > 0; --e)
        std::copy(p[e - 1], p[e - 1] + 3, h.positions[e]);
    last[2] = last[1];
    last[1] = last[0];
    last[0] = index;
    h.distances[2] = h.distances[1];
    h.distances[1] = h.distances[0];
    h.angleSine = sine;
    return r;
}
