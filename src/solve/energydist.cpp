// Potential-energy distribution of a mode: exact changes of the angular and Urey-Bradley
// coordinates under the mode's displacement and the energy each force constant stores in them.
#include "solve/energydist.h"

#include "base/modeldata.h"
#include "model/fcontable.h"
#include "model/listing.h"

#include <algorithm>
#include <cmath>

namespace {

// Above this many degrees an angle counts as near-linear: its change takes the sign of the
// s-vector test, since the bend of a straight angle has no sign of its own.
constexpr double kNearLinearAngle = 175.0;
// Changes at or below this (degrees) are left without the near-linear sign test.
constexpr double kSignTestFloor = 1e-8;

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
    const ModelDataBlock& m = ModelData;
    if (a > m.primaryAtomCount && m.iprim != nullptr &&
        a - m.primaryAtomCount <= m.secondaryAtomCount)
        a = m.iprim[a - m.primaryAtomCount - 1];
    return m.modeDisplacement + 3 * static_cast<int64_t>(a - 1);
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

// The moved positions of the four corners of a torsion-like coordinate.
inline void movedcorners(const InternalCoord& c, double (&corner)[4][3])
{
    for (int k = 0; k < 4; ++k)
        movedpoint(c.images[k], c.atoms[k], corner[k]);
}

double wrapdegrees(double change)
{
    if (change > 180.0)
        return change - 360.0;
    if (change < -180.0)
        return change + 360.0;
    return change;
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

// Energy of an angular change (degrees) of coordinate c on row f, with the absolute change
// added to the row's third work value.
inline void chargeangular(const InternalCoord& c, int32_t f)
{
    const ModelDataBlock& m = ModelData;
    fcons[f - 1].work[2] += std::fabs(c.modeValue);
    double x = c.modeValue * m.degToRad;
    if (m.angleForceUnits)
        x *= c.scale;
    charge(f, fcons[f - 1].value, x * x);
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

// New in-plane or out-of-plane angle (degrees) of angle coordinate k (0-based) under the
// mode; false when a projected leg vanishes.
bool movedangle(int32_t k, double& angle, double& signTest)
{
    const InternalCoord& c = totco[k];
    const int32_t centre = c.atoms[0];
    double centreAt[3], legAt[3], otherAt[3], u[3], w[3], up[3], wp[3];
    movedpoint(centre, centre, centreAt);
    movedpoint(c.atoms[3], c.atoms[1], legAt);
    movedpoint(c.images[0], c.atoms[2], otherAt);
    between(centreAt, legAt, u);
    between(centreAt, otherAt, w);
    perpcomponent(u, up, k);
    perpcomponent(w, wp, k);
    const double norms = dot(up, up) * dot(wp, wp);
    double sum[3] = {u[0] + w[0], u[1] + w[1], u[2] + w[2]};
    signTest = dot(sum, c.svec[0]);
    if (!(norms > 0.0))
        return false;
    angle = std::acos(clampunit(dot(up, wp) / std::sqrt(norms))) / ModelData.degToRad;
    return true;
}

void anglesection(int32_t bondRows, int32_t angleRows)
{
    const ModelDataBlock& m = ModelData;
    const int32_t first = bondRows + 1, last = bondRows + angleRows;
    clearrows(first, last, false);
    for (int32_t n = m.firstAngleCoord; n >= 1 && n <= m.lastAngleCoord; ++n) {
        InternalCoord& c = totco[n - 1];
        if (!rowinrange(c.fcon, first, last))
            continue;
        double angle = 0.0, signTest = 0.0;
        c.modeValue = movedangle(n - 1, angle, signTest) ? angle - c.value : 0.0;
        if (std::fabs(c.modeValue) > kSignTestFloor &&
            (angle > kNearLinearAngle || std::fabs(c.value) > kNearLinearAngle) && signTest < 0.0)
            c.modeValue = -c.modeValue;
        chargeangular(c, c.fcon);
    }
}

// Torsion (degrees) of tau coordinate c under the mode; false when an arm vanishes.
bool movedtau(const InternalCoord& c, double& tau)
{
    double corner[4][3], a[3], b[3], d[3], mv[3], nv[3];
    movedcorners(c, corner);
    between(corner[0], corner[1], a);
    between(corner[1], corner[2], b);
    between(corner[2], corner[3], d);
    if (!makeunits(a, b, d))
        return false;
    cross(a, b, mv);
    cross(b, d, nv);
    const double norms = std::sqrt(dot(mv, mv)) * std::sqrt(dot(nv, nv));
    if (!(norms > 0.0))
        return false;
    tau = std::acos(clampunit(dot(mv, nv) / norms)) / ModelData.degToRad;
    // The sign: on which side of the plane of b and d the first arm lies.
    if (dot(a, nv) < 0.0)
        tau = -tau;
    return true;
}

// Bond-plane angle (degrees) of psi coordinate c under the mode; false when the plane
// degenerates.
bool movedpsi(const InternalCoord& c, double& psi)
{
    double corner[4][3], a[3], b[3], d[3], bc[3];
    movedcorners(c, corner);
    between(corner[1], corner[0], a);
    between(corner[1], corner[2], b);
    between(corner[1], corner[3], d);
    if (!makeunits(a, b, d))
        return false;
    const double cosine = clampunit(dot(b, d));
    const double sine = std::sqrt(1.0 - cosine * cosine);
    if (!(sine > 0.0))
        return false;
    cross(b, d, bc);
    psi = std::asin(clampunit(dot(bc, a) / sine)) / ModelData.degToRad;
    return true;
}

template <class Measure>
void torsionsection(int32_t first, int32_t last, int32_t firstCoord, int32_t lastCoord,
                    Measure measure)
{
    clearrows(first, last, true);
    for (int32_t n = firstCoord; n >= 1 && n <= lastCoord; ++n) {
        InternalCoord& c = totco[n - 1];
        if (!rowinrange(c.fcon, first, last))
            continue;
        double value = 0.0;
        c.modeValue = measure(c, value) ? wrapdegrees(value - c.value) : 0.0;
        chargeangular(c, c.fcon);
    }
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
    const double* n = totco[k].svec[3];
    double t[3];
    cross(n, v, t);
    cross(t, n, out);
}

void energydistribution()
{
    const ModelDataBlock& m = ModelData;
    const int32_t bondRows = m.autoBondCount + m.manBondCount;
    const int32_t angleRows = m.autoAngleCount + m.manAngleCount;
    const int32_t tauRows = m.autoTauCount + m.manTauCount;
    const int32_t psiRows = m.autoPsiCount + m.manPsiCount;
    if (angleRows > 0)
        anglesection(bondRows, angleRows);
    const int32_t tauFirst = bondRows + angleRows + 1;
    if (m.tauCoordCount > 0)
        torsionsection(tauFirst, tauFirst + tauRows - 1, m.firstTauCoord, m.lastTauCoord,
                       [](const InternalCoord& c, double& tau) { return movedtau(c, tau); });
    const int32_t psiFirst = tauFirst + tauRows;
    if (m.psiCoordCount > 0)
        torsionsection(psiFirst, psiFirst + psiRows - 1, m.firstPsiCoord, m.lastPsiCoord,
                       [](const InternalCoord& c, double& psi) { return movedpsi(c, psi); });
    if (m.ubPolyhedronCount > 0)
        ureybradleysection();
    if (m.autoInteractionCount != 0 || m.manInteractionCount != 0)
        interactionsection();
}
