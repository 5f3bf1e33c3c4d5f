// Symmetry coordinates of one species: the function set of the species, its representation
// matrices from the transformed basis functions, the projection of the atom displacements
// and the Gram-Schmidt orthonormalisation that drops the translations and rotations.
#include "model/symcoords.h"

#include "base/matrix.h"
#include "base/modeldata.h"
#include "model/coordsearch.h"
#include "model/generate.h"
#include "model/species.h"
#include "model/symcoords_tables.h"
#include "model/symrowfactors.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

int listColumn = 0;

namespace {

constexpr int kMaxPartners = 5;  // basis functions of a Cartesian symmetry species
constexpr int kMaxMonomials = 6; // terms of a species' basis functions
constexpr int kMaxExponent = 9;  // exponents of a transformed monomial (exact expansion)
// Projected rows with no entry above this are dropped; listed entries exceed it.
constexpr double kRowFloor = 1e-5;
// A selected coefficient matrix with a smaller determinant counts as singular.
constexpr double kSingular = 1e-4;
// Elements of an operation's matrix on the analysis axes below this are exactly 0 (rounding
// of the turn); the frame's own matrices are cleaned at 1e-5 when they are made.
constexpr double kMatrixResidue = 1e-9;
// Sums of character products within this fraction of the group order count as equal: the
// characters are small integers or sums of cosines of multiples of 30 degrees.
constexpr double kCharacterTolerance = 1e-4;

// The function set of the current species with its six translation and rotation flags.
struct Species {
    int d = 0;
    int nf = 0;
    int ex[kMaxMonomials][3] = {};
    double coef[kMaxMonomials][kMaxPartners] = {}; // [f][partner]
    int32_t flags[6] = {};                         // Tx Ty Tz Rx Ry Rz
};

using Mat3 = double[3][3];

enum class Evaluation { Exact, AxisPermutation, XY };

// Flags of a triple code: 1 x, 2 y, 3 z, 4 x and y, 5 x, y and z.
void triple(int code, int32_t out[3])
{
    static const int32_t kTriples[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 1, 0}, {1, 1, 1}};
    const int c = code >= 0 && code <= 5 ? code : 0;
    std::memcpy(out, kTriples[c], sizeof kTriples[c]);
}

// The basis functions of species row tableIndex (no flags); false outside the table.
bool tablefunctions(int tableIndex, Species& s, int& trans, int& rot)
{
    int set = 0;
    FunctionSet f;
    if (!speciescolumns(tableIndex, set, trans, rot) || !functionset(set, f))
        return false;
    s.d = f.dimension;
    s.nf = f.monomials;
    for (int k = 0; k < s.nf; ++k)
        for (int a = 0; a < 3; ++a)
            s.ex[k][a] = f.exponents[k][a];
    for (int k = 0; k < s.nf; ++k)
        for (int r = 0; r < s.d; ++r)
            s.coef[k][r] = f.coef[k][r];
    return true;
}

bool pointgroupspecies(Species& s)
{
    ModelDataBlock& m = ModelData;
    int trans = 0, rot = 0;
    if (!tablefunctions(m.speciesTableIndex, s, trans, rot))
        return false;
    if (m.acentric || m.parityPass == 1)
        triple(trans, s.flags);
    if (m.acentric || m.parityPass != 1)
        triple(rot, s.flags + 3);
    latticerotationflags(m.latticeFlagsWork, s.flags + 3);
    return true;
}

bool cartesianspecies(Species& s)
{
    ModelDataBlock& m = ModelData;
    if (m.speciesDone < 1 || m.speciesDone > kSpeciesSlots)
        return false;
    const SpeciesRecord& r = m.species[m.speciesDone - 1];
    // A species of a Cartesian symmetry file has one partner per basis function and one
    // monomial per term.
    s.d = r.functionCount;
    s.nf = r.termCount;
    if (s.d < 1 || s.d > kMaxPartners || s.nf < 1 || s.nf > kMaxMonomials || s.d > s.nf)
        return false;
    m.speciesDegeneracy = r.degeneracy;
    for (int k = 0; k < 6; ++k)
        s.flags[k] = r.transRot[k] != 0 ? 1 : 0;
    for (int f = 0; f < s.nf; ++f) {
        s.ex[f][0] = r.exponentX[f];
        s.ex[f][1] = r.exponentY[f];
        s.ex[f][2] = r.exponentZ[f];
        for (int a = 0; a < 3; ++a)
            if (s.ex[f][a] < 0 || s.ex[f][a] > kMaxExponent)
                return false;
        for (int p = 0; p < s.d; ++p)
            s.coef[f][p] = r.coefficients[f][p];
    }
    return true;
}

double power(double x, int n)
{
    double p = 1.0;
    for (int k = 0; k < n; ++k)
        p *= x;
    return p;
}

// Polynomial in x, y, z with exponents up to kMaxExponent.
struct Poly {
    static constexpr int N = kMaxExponent + 1;
    double c[N][N][N] = {};
};

void exactexpansion(const Species& s, const Mat3& M, int r, double* T)
{
    auto sum = std::make_unique<Poly>();
    auto term = std::make_unique<Poly>();
    auto next = std::make_unique<Poly>();
    for (int f = 0; f < s.nf; ++f) {
        if (s.ex[f][0] + s.ex[f][1] + s.ex[f][2] == 0 || s.coef[f][r] == 0.0)
            continue;
        *term = Poly{};
        term->c[0][0][0] = 1.0;
        int degree = 0;
        for (int a = 0; a < 3; ++a)
            for (int e = 0; e < s.ex[f][a]; ++e) {
                // Multiply by M[0][a] x + M[1][a] y + M[2][a] z.
                *next = Poly{};
                for (int i = 0; i <= degree; ++i)
                    for (int j = 0; i + j <= degree; ++j)
                        for (int k = 0; i + j + k <= degree; ++k) {
                            const double v = term->c[i][j][k];
                            if (v == 0.0)
                                continue;
                            if (i + 1 < Poly::N)
                                next->c[i + 1][j][k] += v * M[0][a];
                            if (j + 1 < Poly::N)
                                next->c[i][j + 1][k] += v * M[1][a];
                            if (k + 1 < Poly::N)
                                next->c[i][j][k + 1] += v * M[2][a];
                        }
                std::swap(term, next);
                ++degree;
            }
        for (int i = 0; i < Poly::N; ++i)
            for (int j = 0; j < Poly::N; ++j)
                for (int k = 0; k < Poly::N; ++k)
                    sum->c[i][j][k] += s.coef[f][r] * term->c[i][j][k];
    }
    for (int g = 0; g < s.nf; ++g)
        T[g] = sum->c[s.ex[g][0]][s.ex[g][1]][s.ex[g][2]];
}

// Notes on matrices that are no signed permutation go to f (when not null).
void axispermutation(const Species& s, const Mat3& M, int r, int R, double* T, FILE* f)
{
    for (int k = 0; k < s.nf; ++k) {
        double factor = 1.0;
        int e[3] = {0, 0, 0};
        for (int a = 0; a < 3; ++a) {
            if (s.ex[k][a] == 0)
                continue;
            int i = 0;
            while (i < 3 && std::fabs(M[i][a]) < 1e-5)
                ++i;
            if (i == 3) {
                if (f != nullptr)
                    std::fprintf(f, "  *** ZERO ROW IN MATRIX: %4d\n", R);
                continue;
            }
            e[i] += s.ex[k][a];
            factor *= power(M[i][a], s.ex[k][a]);
        }
        int g = 0;
        while (g < s.nf && !(s.ex[g][0] == e[0] && s.ex[g][1] == e[1] && s.ex[g][2] == e[2]))
            ++g;
        if (g == s.nf) {
            if (f != nullptr)
                std::fprintf(f, "  *** BAD TERM %3d IN MATRIX %3d\n", k + 1, R);
            continue;
        }
        T[g] = s.coef[k][r] * factor;
    }
}

// The x-y pattern of a monomial of x-y degree n: the axes (0 x, 1 y) of its linear factors.
void xypattern(const int ex[3], int n, int axes[3])
{
    const int ey = ex[1];
    if (n == 2) {
        axes[0] = ey == 2 ? 1 : 0;
        axes[1] = ey > 0 ? 1 : 0;
    } else {
        axes[0] = ey == 3 ? 1 : 0;
        axes[1] = ey > 1 ? 1 : 0;
        axes[2] = ey > 0 ? 1 : 0;
    }
}

void xyevaluation(const Species& s, const Mat3& M, int r, double* T)
{
    const int n = s.ex[0][0] + s.ex[0][1];
    const double zf = M[2][2];
    if (n == 0) {
        T[0] = s.coef[0][r] * power(zf, s.ex[0][2]);
        return;
    }
    if (n == 1) {
        for (int f = 0; f < s.nf; ++f)
            T[f] = (f < 3 ? M[f][r] : 0.0) * power(zf, s.ex[f][2]);
        return;
    }
    const int factors = n == 2 ? 2 : 3;
    for (int g = 0; g < s.nf; ++g)
        T[g] = 0.0;
    for (int f = 0; f < s.nf; ++f) {
        int src[3] = {0, 0, 0};
        xypattern(s.ex[f], n, src);
        // Coefficients of x^(factors - j) y^j in the product of the transformed factors.
        double product[4] = {1.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < factors; ++k) {
            double next[4] = {0.0, 0.0, 0.0, 0.0};
            for (int j = 0; j <= k; ++j) {
                next[j] += product[j] * M[0][src[k]];
                next[j + 1] += product[j] * M[1][src[k]];
            }
            std::memcpy(product, next, sizeof product);
        }
        for (int g = 0; g < s.nf; ++g) {
            int dst[3] = {0, 0, 0};
            xypattern(s.ex[g], n, dst);
            const int ys = dst[0] + dst[1] + (factors == 3 ? dst[2] : 0);
            T[g] += s.coef[f][r] * product[ys];
        }
    }
    for (int g = 0; g < s.nf; ++g)
        T[g] *= power(zf, s.ex[g][2]);
}

// Step 7: the monomials whose coefficient matrix is inverted, and its inverse [p][i].
bool selectmonomials(const Species& s, int sel[kMaxPartners],
                     double inverse[kMaxPartners][kMaxPartners], bool report = true)
{
    const int d = s.d;
    for (int i = 0; i < d; ++i)
        sel[i] = i;
    if (d == 2) {
        if (s.coef[0][0] == 0.0 && s.coef[0][1] == 0.0)
            sel[0] = 1, sel[1] = 2;
        else if (s.coef[1][0] == 0.0 && s.coef[1][1] == 0.0)
            sel[0] = 0, sel[1] = 2;
    }
    double a[kMaxPartners * kMaxPartners];
    auto load = [&]() {
        for (int i = 0; i < d; ++i)
            for (int p = 0; p < d; ++p)
                a[i * d + p] = sel[i] < s.nf ? s.coef[sel[i]][p] : 0.0;
    };
    load();
    double det = invertmatrix(a, d);
    if (d > 3) {
        // The first set of d monomials, in order, whose coefficients can be inverted.
        int c[kMaxPartners];
        for (int i = 0; i < d; ++i)
            c[i] = i;
        while (std::fabs(det) < kSingular) {
            int i = d - 1;
            while (i >= 0 && c[i] == s.nf - d + i)
                --i;
            if (i < 0)
                break;
            ++c[i];
            for (int k = i + 1; k < d; ++k)
                c[k] = c[k - 1] + 1;
            std::memcpy(sel, c, sizeof(int) * d);
            load();
            det = invertmatrix(a, d);
        }
    }
    if (std::fabs(det) < kSingular && report)
        errormessage("Determinant = zero");
    for (int p = 0; p < d; ++p)
        for (int i = 0; i < d; ++i)
            inverse[p][i] = det != 0.0 ? a[p * d + i] : 0.0;
    return true;
}

void listheader(const Species& s)
{
    const ModelDataBlock& m = ModelData;
    FILE* f = m.listingFile;
    if (listingon(kListRepresentations) || listingon(kListSymmetryCoords))
        std::fprintf(f,
                     "\n Species %-s Degeneracy: %d, %d  Functions %d Terms   Trans, Rot.: %d %d "
                     "%d %d %d %d\n",
                     m.speciesName, m.speciesDegeneracy, s.d, s.nf, s.flags[0], s.flags[1],
                     s.flags[2], s.flags[3], s.flags[4], s.flags[5]);
    if (!listingon(kListRepresentations))
        return;
    std::fprintf(f, "\n  Exponents:");
    for (int k = 0; k < s.nf; ++k)
        std::fprintf(f, "  %4d%4d%4d", s.ex[k][0], s.ex[k][1], s.ex[k][2]);
    std::fprintf(f, "\n");
    std::fprintf(f, "\n Coefficient Matrix: \n");
    for (int r = 0; r < s.d; ++r) {
        listColumn = 0;
        for (int k = 0; k < s.nf; ++k)
            writecoldouble(f, "%8.3f", s.coef[k][r], k + 1, s.nf, 10, 1);
    }
    std::fprintf(f, "\n Representations \n");
}

const char* const kAxis[3] = {"X", "Y", "Z"};

void listrow(const double* v, int32_t atom, int direction, int partner)
{
    const ModelDataBlock& m = ModelData;
    FILE* f = m.listingFile;
    std::fprintf(f, "R-Element %3d%3d  Atom %5d %s\n", 1, partner, atom, kAxis[direction]);
    int onLine = 0;
    for (int32_t i = 0; i < m.cartCoordCount; ++i) {
        if (std::fabs(v[i]) <= kRowFloor)
            continue;
        const int32_t primary = i / 3 + 1;
        std::fprintf(f, "%7.3f %s %3d %-6s*", v[i], kAxis[i % 3], primary,
                     genat[primary - 1].label);
        if (++onLine == 4) {
            std::fprintf(f, "\n");
            onLine = 0;
        }
    }
    if (onLine > 0)
        std::fprintf(f, "\n");
}

// Step 11: the translation and rotation rows of the species, along and about the axes of the
// analysis (rows of axes, in the calculation's frame).
void transrotrows(const Species& s, const double axes[3][3], double* rows)
{
    const ModelDataBlock& m = ModelData;
    const int32_t n = m.cartCoordCount;
    int row = 0;
    for (int i = 0; i < 3; ++i) {
        if (!s.flags[i])
            continue;
        double* v = rows + static_cast<int64_t>(row++) * n;
        for (int32_t k = 0; k < n; ++k)
            v[k] = std::fabs(axes[i][k % 3]) < kRowFloor ? 0.0 : axes[i][k % 3];
    }
    for (int i = 0; i < 3; ++i) {
        if (!s.flags[3 + i])
            continue;
        double* v = rows + static_cast<int64_t>(row++) * n;
        for (int32_t a = 0; a < m.primaryAtomCount; ++a) {
            const double* r = genat[a].pos;
            const double* e = axes[i];
            const double c[3] = {e[1] * r[2] - e[2] * r[1], e[2] * r[0] - e[0] * r[2],
                                 e[0] * r[1] - e[1] * r[0]};
            for (int k = 0; k < 3; ++k)
                v[3 * a + k] = std::fabs(c[k]) < kRowFloor ? 0.0 : c[k];
        }
    }
}

// The evaluation of the basis functions for species k (1-based) of the pass.
Evaluation evaluationfor(int speciesInPass)
{
    const ModelDataBlock& m = ModelData;
    if (m.symOption == 3 || (m.pointGroupNumber == 15 && speciesInPass == 2))
        return Evaluation::Exact;
    return m.hexagonalGroup == 1 ? Evaluation::XY : Evaluation::AxisPermutation;
}

// Step 8: the representation matrices D(R)[p][r] (D[(R - 1) d d + p d + r]) of the ops
// operations with the matrices mats; notes on matrices the evaluation cannot take go to notes
// (when not null).
void representation(const Species& s, const Mat3* mats, int ops, Evaluation evaluation,
                    const int sel[kMaxPartners], const double inverse[kMaxPartners][kMaxPartners],
                    std::vector<double>& D, FILE* notes)
{
    const int d = s.d;
    D.assign(static_cast<size_t>(ops > 0 ? ops : 0) * d * d, 0.0);
    for (int R = 1; R <= ops; ++R) {
        const Mat3& M = mats[R - 1];
        double* DR = D.data() + static_cast<size_t>(R - 1) * d * d;
        for (int r = 0; r < d; ++r) {
            double T[kMaxMonomials] = {};
            if (evaluation == Evaluation::Exact)
                exactexpansion(s, M, r, T);
            else if (evaluation == Evaluation::XY)
                xyevaluation(s, M, r, T);
            else
                axispermutation(s, M, r, R, T, notes);
            for (int p = 0; p < d; ++p) {
                double v = 0.0;
                for (int i = 0; i < d; ++i)
                    v += inverse[p][i] * T[sel[i]];
                DR[p * d + r] = v;
            }
        }
    }
}

// The axes of the analysis as rows in the calculation's frame (those before the
// pre-calculation rotations when unturned, else the frame's own) and the matrices of the first
// ModelData.symMatCount operations in them: Q M Q^T for the frame's M.
void analysisframe(bool unturned, double q[3][3], Mat3* mats)
{
    const ModelDataBlock& m = ModelData;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            q[i][j] = i == j ? 1.0 : 0.0;
    if (unturned)
        prerotationmatrix(q);
    const int ops = std::min(m.symMatCount, kSymOpSlots);
    for (int R = 0; R < ops; ++R)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double v = 0.0;
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; l < 3; ++l)
                        v += q[i][k] * m.symRotCart[R][k][l] * q[j][l];
                mats[R][i][j] = std::fabs(v) < kMatrixResidue ? 0.0 : v;
            }
}

// True when the evaluation can take every matrix: the axis permutation only signed permutations
// of the axes, the x-y evaluation only matrices that keep z or turn it over.
bool evaluationtakes(const Mat3* mats, int ops, Evaluation evaluation)
{
    if (evaluation == Evaluation::Exact)
        return true;
    auto unitorzero = [](double v) {
        return std::fabs(v) < kRowFloor || std::fabs(std::fabs(v) - 1.0) < kRowFloor;
    };
    for (int R = 0; R < ops; ++R) {
        const Mat3& M = mats[R];
        if (evaluation == Evaluation::XY) {
            if (std::fabs(M[0][2]) >= kRowFloor || std::fabs(M[1][2]) >= kRowFloor ||
                std::fabs(M[2][0]) >= kRowFloor || std::fabs(M[2][1]) >= kRowFloor ||
                std::fabs(std::fabs(M[2][2]) - 1.0) >= kRowFloor)
                return false;
            continue;
        }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (!unitorzero(M[i][j]))
                    return false;
    }
    return true;
}

// True when the species of the first pass, their basis functions transformed by mats, have the
// characters of the group's irreducible representations: over the operations, the sum of
// chi_i chi_j vanishes for two species of different function sets and is |G| (or 2 |G| for a
// real pair of complex-conjugate representations) for one, and the evaluation of each species
// takes the matrices. Basis functions that the operations carry outside their species fail
// it, and the projections would then overlap.
bool framefits(const Mat3* mats)
{
    const ModelDataBlock& m = ModelData;
    const int ops = std::min(m.symMatCount, kSymOpSlots);
    const int count = std::min(m.cartSymSpeciesCount, kSpeciesSlots);
    std::vector<std::vector<double>> chi;
    std::vector<int> sets;
    std::vector<double> D;
    for (int k = 1; k <= count; ++k) {
        Species s;
        int set = 0, trans = 0, rot = 0;
        const int table = m.species[k - 1].tableIndex;
        if (!speciescolumns(table, set, trans, rot) || !tablefunctions(table, s, trans, rot))
            continue;
        const Evaluation evaluation = evaluationfor(k);
        if (!evaluationtakes(mats, ops, evaluation))
            return false;
        int sel[kMaxPartners] = {};
        double inverse[kMaxPartners][kMaxPartners] = {};
        selectmonomials(s, sel, inverse, false);
        representation(s, mats, ops, evaluation, sel, inverse, D, nullptr);
        std::vector<double> c(static_cast<size_t>(ops), 0.0);
        for (int R = 0; R < ops; ++R)
            for (int p = 0; p < s.d; ++p)
                c[static_cast<size_t>(R)] += D[(static_cast<size_t>(R) * s.d + p) * s.d + p];
        chi.push_back(std::move(c));
        sets.push_back(set);
    }
    const double tolerance = kCharacterTolerance * ops;
    for (size_t i = 0; i < chi.size(); ++i)
        for (size_t j = i; j < chi.size(); ++j) {
            double sum = 0.0;
            for (int R = 0; R < ops; ++R)
                sum += chi[i][static_cast<size_t>(R)] * chi[j][static_cast<size_t>(R)];
            if (i == j) {
                if (std::fabs(sum - ops) > tolerance && std::fabs(sum - 2.0 * ops) > tolerance)
                    return false;
            } else if (sets[i] != sets[j] && std::fabs(sum) > tolerance) {
                return false;
            }
        }
    return true;
}

// Number of operations of each point group, in the program's point-group numbering.
constexpr int kPointGroupOrders[kPointGroupCount] = {1,  2, 2,  2,  3, 4,  6,  4,  6,  8,  12,
                                                     4,  6, 8,  12, 4, 6,  8,  12, 8,  12, 16,
                                                     24, 8, 12, 4,  6, 12, 24, 24, 24, 48};

// Rotation parts of the operators in the Cartesian frame; equal within this tolerance.
constexpr double kSameRotation = 1e-6;

// The number of distinct rotations among the operators' matrices (with the inverted partners
// of a centric group's), the operations they make.
int operatorrotations()
{
    const ModelDataBlock& m = ModelData;
    const int n = std::min(m.symElementCount > m.symMatCount ? m.symElementCount : m.symMatCount,
                           kSymOpSlots);
    int distinct = 0;
    for (int s = 0; s < n; ++s) {
        bool seen = false;
        for (int t = 0; t < s && !seen; ++t) {
            bool same = true;
            for (int i = 0; i < 3 && same; ++i)
                for (int j = 0; j < 3 && same; ++j)
                    same = std::fabs(m.symRotCart[s][i][j] - m.symRotCart[t][i][j]) < kSameRotation;
            seen = same;
        }
        distinct += seen ? 0 : 1;
    }
    return distinct;
}

// When the operators make another number of operations than the point group has, the fields
// of the data set disagree (a file whose symmetry option, operators and group were not set
// together): says which, and returns true.
bool reportedfieldsdisagree()
{
    const ModelDataBlock& m = ModelData;
    if (m.pointGroupNumber < 1 || m.pointGroupNumber > kPointGroupCount)
        return false;
    const int order = kPointGroupOrders[m.pointGroupNumber - 1];
    const int operations = operatorrotations();
    if (operations == order)
        return false;
    const char* group = m.pointGroupSchoenflies;
    while (*group == ' ')
        ++group;
    const std::string source = m.symOption == 5 ? "its symmetry option \"Use no symmetry\""
                                                : "its symmetry operators";
    errormessage("The symmetry fields of the data set disagree: its point group %.4s (%d species) "
                 "has %d operations, but %s give%s %d - choose the symmetry again "
                 "(Input > Symmetry)",
                 group, m.speciesCount, order, source.c_str(), m.symOption == 5 ? "s" : "",
                 operations);
    return true;
}

} // namespace

bool chooseanalysisframe()
{
    ModelDataBlock& m = ModelData;
    m.analysisUnturned = 0;
    if (m.symOption == 3 || m.symMatCount < 1)
        return true;
    double q[3][3];
    Mat3 mats[kSymOpSlots];
    analysisframe(false, q, mats);
    if (framefits(mats))
        return true;
    const bool turned = m.preRotation[0] != 0.0 || m.preRotation[1] != 0.0 ||
                        m.preRotation[2] != 0.0;
    if (turned) {
        analysisframe(true, q, mats);
        if (framefits(mats)) {
            m.analysisUnturned = 1;
            if (listingon(kListRepresentations))
                std::fprintf(m.listingFile, "\n Species analysed on the axes before the "
                                            "pre-calculation rotations\n");
            return true;
        }
    }
    // Operators that do not make the group cannot lie on any axes: the rotations are not
    // the cause then.
    if (!reportedfieldsdisagree())
        errormessage("The symmetry elements do not lie on the axes the symmetry analysis needs - "
                     "change the pre-calculation rotations");
    return false;
}

bool functionset(int k, FunctionSet& set)
{
    if (k < 1 || k > kFunctionSetCount)
        return false;
    const SetRow& row = kFunctionSets[k - 1];
    set.dimension = row.dimension;
    set.monomials = row.monomials;
    std::memcpy(set.exponents, row.exponents, sizeof set.exponents);
    const double r3 = ModelData.sqrt3 > 0 ? ModelData.sqrt3 : kR3;
    for (int f = 0; f < 6; ++f)
        for (int p = 0; p < 3; ++p) {
            const double c = row.coef[f][p];
            set.coef[f][p] = c == kR3 ? r3 : c == -kR3 ? -r3 : c;
        }
    return true;
}

bool speciescolumns(int s, int& set, int& translations, int& rotations)
{
    if (s < 1 || s > kSpeciesTableRows)
        return false;
    const SpeciesColumns& c = kSpeciesColumns[s - 1];
    set = c.set;
    translations = c.translations;
    rotations = c.rotations;
    return true;
}

void latticerotationflags(const int32_t latticeFlags[3], int32_t rot[3])
{
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += latticeFlags[i] != 0 ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        const int flag = latticeFlags[i] != 0 ? 1 : 0;
        if (sum == 0 || sum == 3)
            rot[i] *= flag;
        else if (sum == 2)
            rot[i] *= 1 - flag;
        else
            rot[i] = 0;
    }
}

void writecoldouble(FILE* stream, const char* format, double value, int index, int count,
                    int perLine, int endFlag)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::fprintf(stream, format, value);
#pragma GCC diagnostic pop
    ++listColumn;
    if (listColumn >= perLine || (endFlag && index >= count)) {
        std::fprintf(stream, "\n");
        listColumn = 0;
    }
}

void symmetrycoords()
{
    ModelDataBlock& m = ModelData;
    m.cartCoordCount = 3 * m.primaryAtomCount;
    m.speciesCoordCount = 0;
    const int32_t n = m.cartCoordCount;
    Species s;
    const bool cartesian = m.symOption == 3;
    if (n <= 0 || m.symCoordRows == nullptr ||
        !(cartesian ? cartesianspecies(s) : pointgroupspecies(s)))
        return;
    if (m.speciesDone >= 1 && m.speciesDone <= kSpeciesSlots)
        m.species[m.speciesDone - 1].representationDim = s.d;
    const Evaluation evaluation = evaluationfor(m.speciesInPass);
    int t = 0;
    for (int32_t flag : s.flags)
        t += flag ? 1 : 0;
    listheader(s);

    int sel[kMaxPartners] = {};
    double inverse[kMaxPartners][kMaxPartners] = {};
    selectmonomials(s, sel, inverse);

    // Step 8: the representation matrices D(R)[p][r], on the axes of the analysis.
    const int ops = std::min(m.symMatCount, kSymOpSlots);
    const int d = s.d;
    double axes[3][3];
    Mat3 mats[kSymOpSlots];
    analysisframe(m.analysisUnturned == 1 && !cartesian, axes, mats);
    std::vector<double> D;
    representation(s, mats, ops, evaluation, sel, inverse, D, m.listingFile);
    const bool listReps = listingon(kListRepresentations);
    if (listReps)
        std::fprintf(m.listingFile, "\n");
    for (int R = 1; R <= ops; ++R) {
        const double* DR = D.data() + static_cast<size_t>(R - 1) * d * d;
        if (listReps)
            for (int p = 0; p < d; ++p) {
                std::fprintf(m.listingFile, "    %3d  ", R);
                for (int r = 0; r < d; ++r)
                    std::fprintf(m.listingFile, "%13.5e", DR[r * d + p]);
                std::fprintf(m.listingFile, "\n");
            }
    }

    // Step 9: projection of every input atom's displacements.
    const double sigma = m.parityPass == 0 ? 1.0 : -1.0;
    const bool listRows = listingon(kListSymmetryCoords);
    if (listRows)
        std::fprintf(m.listingFile, "\n Symmetry Coordinates\n");
    double* rows = m.symCoordRows;
    int count = t;
    std::vector<double> v(static_cast<size_t>(n));
    for (int32_t a = 1; a <= m.inputAtomCount; ++a) {
        const InputAtom& atom = inputAtoms[a - 1];
        for (int j = 0; j < 3; ++j)
            for (int q = 0; q < d; ++q) {
                std::fill(v.begin(), v.end(), 0.0);
                for (int R = 1; R <= ops; ++R) {
                    const double w = D[static_cast<size_t>(R - 1) * d * d + q * d];
                    const int32_t g = atom.genBySym[R - 1];
                    if (g >= 1 && g <= m.primaryAtomCount)
                        for (int k = 0; k < 3; ++k)
                            v[3 * (g - 1) + k] += m.symRotCart[R - 1][j][k] * w;
                    if (m.acentric == 0 && ops + R <= kGenBySymSlots && ops + R <= kSymOpSlots) {
                        const int32_t gi = atom.genBySym[ops + R - 1];
                        if (gi >= 1 && gi <= m.primaryAtomCount)
                            for (int k = 0; k < 3; ++k)
                                v[3 * (gi - 1) + k] += m.symRotCart[ops + R - 1][j][k] * sigma * w;
                    }
                }
                bool any = false;
                for (double x : v)
                    any = any || std::fabs(x) > kRowFloor;
                if (!any)
                    continue;
                if (listRows)
                    listrow(v.data(), a, j, q + 1);
                std::copy(v.begin(), v.end(), rows + static_cast<int64_t>(count++) * n);
            }
    }
    m.speciesCoordCount = count;
    transrotrows(s, axes, rows);
    if (count == 0) {
        keepsymrowfactors(m.speciesDone, SymRowFactors{});
        return;
    }
    int columns = n;
    // The factors of the rows serve the products of the solution passes (model/symrowfactors.h).
    SymRowFactors factors;
    gramschmidtfactored(rows, &columns, &count, t, &factors);
    m.speciesCoordCount = count;
    keepsymrowfactors(m.speciesDone, std::move(factors));
}
