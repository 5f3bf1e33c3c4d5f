// Urey-Bradley to valence force constants. With q the ligand-ligand distance of a pair, the
// potential 1/2 F (dq)^2 + f' q dq expanded in the bond lengths r_i, r_j and the angle theta
// gives, through a = dq/dr and b (the sine factor of the pair), K = f' b^2 + F a^2 on each bond,
// H = f'(-a_ij a_ji) + F b_ij b_ji on the angle (per r_i r_j in md/A units), the bond-bond and
// bond-angle cross terms; kappa adds the angle and angle-angle terms of regular 4- and
// 6-coordinate centres.
#include "model/ubtovalence.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "model/cartfmatrix.h"
#include "model/fcontable.h"
#include "model/listing.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kN = kUbMaxLigands;
// Angle-angle terms are left out for a kappa of this size or less (outside derivative mode).
constexpr double kKappaFloor = 0.0001;
// Derivative mode: the kappa angle term is kept above this size, and only divided by r_i r_j
// when that product exceeds kLengthProductFloor (Angstrom^2).
constexpr double kDerivativeFloor = 0.001;
constexpr double kLengthProductFloor = 0.001;

// The ligand-pair quantities of one centre ([j][i] as in UbCentre).
struct PairTerms {
    bool used[kN][kN] = {};
    double F[kN][kN] = {};      // f times the d-factor
    double fPrime[kN][kN] = {}; // f' of the model (model 1 in derivative mode: per unit kappa)
    int32_t fRow[kN][kN] = {};  // the pair's U-B f row
};

struct Centre {
    const UbCentre& u;
    int32_t n; // ligands in the tables
    double kappa;
    int32_t kappaRow; // 0 when the polyhedron owns no kappa row
    double r[kN];     // bond lengths, Angstrom
    PairTerms t;
};

FILE* out(bool print)
{
    return print ? ModelData.listingFile : nullptr;
}

double bondlength(const UbCentre& u, int32_t i)
{
    const int32_t k = u.bondCoord[i];
    return k >= 1 && k <= ModelData.totcoCount ? totco[k - 1].value : 0.0;
}

// Step 2: F and f' of every pair with an angle; the "**" lines for a pair without a U-B bond.
void pairsetup(Centre& c)
{
    const ModelDataBlock& m = ModelData;
    const bool derivative = m.derivativeMode != 0;
    for (int32_t i = 0; i < c.n; ++i)
        for (int32_t j = i + 1; j < c.n; ++j) {
            if (c.u.angleCoord[j][i] == 0)
                continue;
            const int32_t q = c.u.ubBondCoord[j][i];
            if (q < 1 || q > m.totcoCount) {
                if (m.listingFile != nullptr)
                    std::fprintf(m.listingFile,
                                 "\n  ** Bad U-B polyhedron - central atom number %d"
                                 "\n  ** Calculation probably invalid - check correspondence of "
                                 "angles and U-B X-X bonds",
                                 c.u.centralAtom);
                continue;
            }
            const InternalCoord& ub = totco[q - 1];
            if (ub.fcon < 1 || ub.fcon > m.fconCount)
                continue;
            const FconEntry& row = fcons[ub.fcon - 1];
            const double root = c.u.rootLengths[j][i];
            const double sines = std::sqrt(c.u.sinCoef[j][i] * c.u.sinCoef[i][j]);
            const double unit = -1.0 / (ub.value * root * sines);
            double fp = 0.0;
            if (m.ubFPrimeMode == kUbFPrimeFromKappa)
                fp = derivative ? unit : c.kappa * unit;
            else if (m.ubFPrimeMode == kUbFPrimeGiven)
                fp = row.value2;
            else
                fp = -0.1 * row.value;
            c.t.used[j][i] = c.t.used[i][j] = std::isfinite(fp);
            c.t.F[j][i] = c.t.F[i][j] = row.value * ub.forceScale;
            c.t.fPrime[j][i] = c.t.fPrime[i][j] = fp;
            c.t.fRow[j][i] = c.t.fRow[i][j] = ub.fcon;
        }
}

// A term f' X + F Y of pair (i, j) between coordinates a and b: the value outside derivative
// mode, else its unit parts in the f, f' and kappa columns of the model.
void addterm(const Centre& c, int32_t i, int32_t j, int32_t a, int32_t b, double X, double Y)
{
    const ModelDataBlock& m = ModelData;
    if (m.derivativeMode == 0) {
        addforceterm(a, b, c.t.fPrime[j][i] * X + c.t.F[j][i] * Y, 0);
        return;
    }
    const int32_t f = c.t.fRow[j][i];
    switch (m.ubFPrimeMode) {
    case kUbFPrimeFromKappa:
        addforceterm(a, b, Y, f);
        if (c.kappaRow >= 1)
            addforceterm(a, b, c.t.fPrime[j][i] * X, c.kappaRow);
        break;
    case kUbFPrimeGiven:
        addforceterm(a, b, Y, f);
        addforceterm(a, b, X, f + m.ubFPrimeOffset);
        break;
    default:
        addforceterm(a, b, Y - 0.1 * X, f);
        break;
    }
}

// Step 3: the bond stretch constant K_i of every ligand.
void bondterms(const Centre& c, FILE* list)
{
    if (list != nullptr)
        std::fprintf(list, "\n Bonds\n");
    for (int32_t i = 0; i < c.n; ++i) {
        const int32_t bond = c.u.bondCoord[i];
        double K = 0.0;
        for (int32_t j = 0; j < c.n; ++j) {
            if (j == i || !c.t.used[j][i])
                continue;
            const double b = c.u.sinCoef[j][i], a = c.u.cosCoef[j][i];
            K += c.t.fPrime[j][i] * b * b + c.t.F[j][i] * a * a;
            if (ModelData.derivativeMode != 0)
                addterm(c, i, j, bond, bond, b * b, a * a);
        }
        if (ModelData.derivativeMode == 0)
            addforceterm(bond, bond, K, 0);
        if (list != nullptr)
            std::fprintf(list, "%5d %10.5f\n", bond, K);
    }
}

// The centre's kappa angle term of an angle between ligands i and j (C.N. 4 only).
double kappaangle(const Centre& c, int32_t i, int32_t j, double unitKappa)
{
    if (c.u.ligandCount != 4)
        return 0.0;
    double h = 3.0 * unitKappa / (2.0 * std::sqrt(2.0));
    if (ModelData.angleForceUnits != 0)
        h /= c.r[i] * c.r[j];
    return h;
}

// Step 4: the angle constants H and the bond-bond interactions.
void angleterms(const Centre& c, FILE* list)
{
    const ModelDataBlock& m = ModelData;
    const bool derivative = m.derivativeMode != 0;
    if (list != nullptr)
        std::fprintf(list, " Angles               Bond-Bond Interactions:\n");
    for (int32_t i = 1; i < c.n; ++i)
        for (int32_t j = 0; j < i; ++j) {
            if (!c.t.used[j][i])
                continue;
            const int32_t angle = c.u.angleCoord[j][i];
            const int32_t bi = c.u.bondCoord[i], bj = c.u.bondCoord[j];
            const double aij = c.u.cosCoef[j][i], aji = c.u.cosCoef[i][j];
            const double bij = c.u.sinCoef[j][i], bji = c.u.sinCoef[i][j];
            const double lengths = m.angleForceUnits == 0 ? c.r[i] * c.r[j] : 1.0;
            const double X = -aij * aji * lengths, Y = bij * bji * lengths;
            const double H = c.t.fPrime[j][i] * X + c.t.F[j][i] * Y + kappaangle(c, i, j, c.kappa);
            const double BB = c.t.fPrime[j][i] * (-bij * bji) + c.t.F[j][i] * (aij * aji);
            if (!derivative) {
                addforceterm(angle, angle, H, 0);
                addforceterm(bi, bj, 2.0 * BB, 0);
            } else {
                addterm(c, i, j, angle, angle, X, Y);
                addterm(c, i, j, bi, bj, -2.0 * bij * bji, 2.0 * aij * aji);
                const double unitKappa = m.angleForceUnits != 0 &&
                                                 c.r[i] * c.r[j] <= kLengthProductFloor
                                             ? 0.0
                                             : kappaangle(c, i, j, 1.0);
                if (c.kappaRow >= 1 && std::fabs(unitKappa) > kDerivativeFloor)
                    addforceterm(angle, angle, unitKappa, c.kappaRow);
            }
            if (list != nullptr)
                std::fprintf(list, "%5d %10.5f   %5d%5d %10.5f\n", angle, H, bi, bj, BB);
        }
}

// Step 5: the bond-angle interactions of every ordered ligand pair.
void bondangleterms(const Centre& c, FILE* list)
{
    const ModelDataBlock& m = ModelData;
    if (list != nullptr)
        std::fprintf(list, " Bond-Angle Interactions:\n");
    for (int32_t i = 0; i < c.n; ++i)
        for (int32_t j = 0; j < c.n; ++j) {
            if (i == j || !c.t.used[j][i] || !(c.r[i] > 0.0))
                continue;
            const int32_t angle = c.u.angleCoord[j][i], bond = c.u.bondCoord[i];
            double factor = std::sqrt(c.r[j] / c.r[i]);
            if (m.angleForceUnits == 0)
                factor *= c.u.rootLengths[j][i];
            const double X = factor * c.u.sinCoef[j][i] * c.u.cosCoef[i][j];
            const double Y = factor * c.u.sinCoef[i][j] * c.u.cosCoef[j][i];
            const double BA = c.t.fPrime[j][i] * X + c.t.F[j][i] * Y;
            if (m.derivativeMode == 0)
                addforceterm(bond, angle, 2.0 * BA, 0);
            else
                addterm(c, i, j, bond, angle, 2.0 * X, 2.0 * Y);
            if (list != nullptr)
                std::fprintf(list, "%5d%5d %10.5f\n", bond, angle, BA);
        }
}

// Step 6: the kappa interactions of two angles that share a ligand (C.N. 4 and 6).
void angleangleterms(const Centre& c, FILE* list)
{
    const ModelDataBlock& m = ModelData;
    const bool derivative = m.derivativeMode != 0;
    const int32_t cn = c.u.ligandCount;
    if ((cn != 4 && cn != 6) || (!derivative && std::fabs(c.kappa) <= kKappaFloor))
        return;
    if (derivative && c.kappaRow < 1)
        return;
    if (list != nullptr)
        std::fprintf(list, " Angle-Angle Interactions:\n");
    const double unit = cn == 4 ? 1.0 / std::sqrt(2.0) : 0.5;
    for (int32_t i = 0; i < c.n; ++i)
        for (int32_t j = 0; j < c.n; ++j)
            for (int32_t k = 0; k < c.n; ++k) {
                if (j == i || k == i || k == j)
                    continue;
                const int32_t aij = c.u.angleCoord[j][i], aik = c.u.angleCoord[k][i];
                if (aij == 0 || aik == 0 || c.u.angleCoord[k][j] == 0 || aik >= aij)
                    continue;
                double per = unit;
                if (m.angleForceUnits != 0)
                    per /= c.r[i] * c.r[j];
                if (derivative) {
                    addforceterm(aij, aik, 2.0 * per, c.kappaRow);
                    continue;
                }
                addforceterm(aij, aik, 2.0 * c.kappa * per, 0);
                if (list != nullptr)
                    std::fprintf(list, "%5d%5d %10.5f\n", aij, aik, c.kappa * per);
            }
}

} // namespace

void ubtovalence()
{
    const ModelDataBlock& m = ModelData;
    const bool print = m.ubPrintDerived != 0 && AppState.finalPass && m.derivativeMode == 0 &&
                       m.listingFile != nullptr;
    FILE* list = out(print);
    if (list != nullptr)
        std::fprintf(list, "\n------------------------------------\n\n Urey-Bradley Forces "
                           "Converted to Valence Forces\n");
    for (int32_t k = 0; k < m.ubAtomCount; ++k) {
        const UbCentre& u = ubAtoms[k];
        if (u.polyhedron < 1 || u.polyhedron > m.ubPolyhedronCount)
            continue;
        Centre c{u,
                 u.ligandCount < kN ? u.ligandCount : kN,
                 ubPolyhedra[u.polyhedron - 1].kappa,
                 kappafconnumber(u.polyhedron - 1),
                 {},
                 {}};
        if (c.n < 0)
            c.n = 0;
        if (c.kappaRow > m.fconCount)
            c.kappaRow = 0;
        for (int32_t i = 0; i < c.n; ++i)
            c.r[i] = bondlength(u, i);
        if (list != nullptr)
            std::fprintf(list, "\n Central Atom Number %d\n", u.centralAtom);
        pairsetup(c);
        bondterms(c, list);
        angleterms(c, list);
        bondangleterms(c, list);
        angleangleterms(c, list);
    }
}
