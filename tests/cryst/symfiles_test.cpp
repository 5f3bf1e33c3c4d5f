// Every point-group file of data/SYM read as the point-group dialog reads it, and checked as a
// group: closure, orthogonal matrices, the order; characters of the species (from the images
// of each species' first basis function) against hand-derived values of the public character
// tables, their orthogonality and the degeneracy sum; the translation/rotation flags and the
// infrared and Raman tables against the character projections; and what the symmetry
// coordinates read back of the basis functions.
#include "base/appstate.h"
#include "base/modeldata.h"
#include "app/symfile.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Tolerance for characters, traces, coefficients and orthogonality. Matching a computed matrix
// against a group element (repeats, closure, probes) uses the looser 1e-6 instead.
constexpr double kTol = 1e-8;
// The symmetry-coordinate step reports "Determinant = zero" for a selected block below this.
constexpr double kDeterminantMin = 1e-4;
// acos(-1) gives pi from the standard library alone.
const double kPi = std::acos(-1.0);
// The golden ratio serves twice: as a component of the axis of the icosahedral C5 probe, and as
// the character of T1 on C5, since 1 + 2 cos 72° = 1.618…
const double kPhi = (1.0 + std::sqrt(5.0)) / 2.0;

// 2 cos(2 pi k / n): the character of E_k on the rotation by 2 pi / n.
double c(int k, int n)
{
    // Example: c(1, 5) = 2 cos 72° ≈ 0.618 and c(2, 5) = 2 cos 144° ≈ -1.618, the E1 and E2
    // entries of the five-fold tables.
    return 2.0 * std::cos(2.0 * kPi * k / n);
}

// ---------------------------------------------------------------------------------------
// PROBE ELEMENTS (standard orientation: principal axis z, C2' along x, sigma_v the xz plane)
// ---------------------------------------------------------------------------------------

Matrix rotz(int n)
{
    // Counter-clockwise rotation about z. For example, rotz(4) is {{0,-1,0},{1,0,0},{0,0,1}} up to
    // rounding.
    const double t = 2.0 * kPi / n;
    return {{{std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}}};
}
Matrix improperz(int n) // sigma_h after the rotation by 2 pi / n
{
    Matrix m = rotz(n);
    // rotz leaves z untouched with entry 1, so negating that one entry composes the rotation with
    // the reflection z -> -z. improperz(8) is S8.
    m[2][2] = -1;
    return m;
}
Matrix diagonal(double a, double b, double c3)
{
    return {{{a, 0, 0}, {0, b, 0}, {0, 0, c3}}};
}
// Rodrigues' rotation by angle t about the given axis. The axis is normalised first, so any
// non-zero length gives the same matrix.
Matrix axisrotation(double ax, double ay, double az, double t)
{
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= n, ay /= n, az /= n;
    const double co = std::cos(t), si = std::sin(t), v = 1 - co;
    return {{{co + ax * ax * v, ax * ay * v - az * si, ax * az * v + ay * si},
             {ay * ax * v + az * si, co + ay * ay * v, ay * az * v - ax * si},
             {az * ax * v - ay * si, az * ay * v + ax * si, co + az * az * v}}};
}

// Probe matrices in the standard orientation: C2' about x, sigma_v as the xz plane, sigma_h as the
// xy plane, and the inversion.
const Matrix kC2x = diagonal(1, -1, -1);
const Matrix kSigmaV = diagonal(1, -1, 1);
const Matrix kSigmaH = diagonal(1, 1, -1);
const Matrix kInversion = diagonal(-1, -1, -1);

// One probe: an element and the character of every species on it, in file order.
struct Probe {
    // Label used in SCOPED_TRACE when a probe fails.
    const char* what;
    Matrix element;
    // One value per species in the order of GroupCase::species. The test asserts that the lengths
    // agree.
    std::vector<double> characters;
};

struct GroupCase {
    // Base name of the file; ".sym" is appended before reading.
    const char* file;
    const char* name;
    // Compared with ModelData.acentric. Every case whose probes include the inversion has 0 here.
    int acentric;
    // Number of elements, inverted copies included. The species count times the squared
    // degeneracies must add up to it.
    int order;
    std::vector<std::string> species;
    std::vector<int> degeneracies;
    const char* irX; // species of x, y and z
    const char* irY;
    const char* irZ;
    std::vector<Probe> probes;
};

// gtest calls this to print a parameter, so failure messages name the file instead of dumping the
// struct's bytes.
void PrintTo(const GroupCase& g, std::ostream* os)
{
    *os << g.file;
}

// Appends a copy of the vector, e.g. {1, a, b} -> {1, a, b, 1, a, b}. The second half of the
// species (double-primed or u) share the first half's character on a proper rotation. n is read
// before the loop because push_back grows the size.
std::vector<double> twice(std::vector<double> v)
{
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
        v.push_back(v[i]);
    return v;
}
// Characters of the inversion: +dimension for the g half, -dimension for the u half.
std::vector<double> parity(std::vector<double> dims)
{
    // Example: {1, 1, 2, 2} -> {1, 1, 2, 2, -1, -1, -2, -2}, as for D5d on i.
    const size_t n = dims.size();
    for (size_t i = 0; i < n; ++i)
        dims.push_back(-dims[i]);
    return dims;
}

// sqrt 2 is 2 cos 45°, the E1 character of the eight-fold groups on C8 and S8.
const double r2 = std::sqrt(2.0);
const double r3 = std::sqrt(3.0);

// The hand-derived tables: Mulliken labels and characters of the public character tables.
std::vector<GroupCase> groupcases()
{
    // Icosahedral probes in the orientation where the coordinate axes are C2 axes. The C5 axis is
    // (0, 1, phi). ico3 permutes the axes cyclically (x, y, z) -> (z, x, y), a three-fold about
    // (1, 1, 1).
    const Matrix ico5 = axisrotation(0, 1, kPhi, 2 * kPi / 5);
    const Matrix ico3 = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    const Matrix c2z = diagonal(-1, -1, 1);
    // Example: cosk(6) gives 2 cos(k·30°) for k = 1..5, that is {sqrt3, 1, 0, -1, -sqrt3}. These
    // are the characters of E1..E5 of D6d on S12.
    auto cosk = [](int n) { // 2 cos(k pi / n), k = 1 .. n - 1, for D(n)d on S(2n)
        std::vector<double> v;
        for (int k = 1; k < n; ++k)
            v.push_back(2 * std::cos(k * kPi / n));
        return v;
    };
    auto cat = [](std::vector<double> a, const std::vector<double>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Each entry lines up index by index: species, degeneracies and every probe's characters
    // follow the file's species order. A complex-conjugate pair appears as one real species of
    // degeneracy 1 whose character is the sum of both. For C5h, E1' has character 2 on sigma_h for
    // that reason.
    return {
        {"D4d", "D4d", 1, 16, {"A1", "A2", "B1", "B2", "E1", "E2", "E3"}, {1, 1, 1, 1, 2, 2, 2},
         "E1", "E1", "B2",
         {{"S8", improperz(8), {1, 1, -1, -1, r2, 0, -r2}},
          {"C2'", kC2x, {1, -1, 1, -1, 0, 0, 0}}}},
        {"C5", "C5", 1, 5, {"A", "E1", "E2"}, {1, 1, 1}, "E1", "E1", "A",
         {{"C5", rotz(5), {1, c(1, 5), c(2, 5)}}}},
        {"C5v", "C5v", 1, 10, {"A1", "A2", "E1", "E2"}, {1, 1, 2, 2}, "E1", "E1", "A1",
         {{"C5", rotz(5), {1, 1, c(1, 5), c(2, 5)}}, {"sv", kSigmaV, {1, -1, 0, 0}}}},
        {"C5h", "C5h", 1, 10, {"A'", "E1'", "E2'", "A\"", "E1\"", "E2\""}, {1, 1, 1, 1, 1, 1},
         "E1'", "E1'", "A\"",
         {{"C5", rotz(5), twice({1, c(1, 5), c(2, 5)})},
          {"sh", kSigmaH, {1, 2, 2, -1, -2, -2}}}},
        {"D5", "D5", 1, 10, {"A1", "A2", "E1", "E2"}, {1, 1, 2, 2}, "E1", "E1", "A2",
         {{"C5", rotz(5), {1, 1, c(1, 5), c(2, 5)}}, {"C2'", kC2x, {1, -1, 0, 0}}}},
        {"D5h", "D5h", 1, 20,
         {"A1'", "A2'", "E1'", "E2'", "A1\"", "A2\"", "E1\"", "E2\""}, {1, 1, 2, 2, 1, 1, 2, 2},
         "E1'", "E1'", "A2\"",
         {{"C5", rotz(5), twice({1, 1, c(1, 5), c(2, 5)})},
          {"C2'", kC2x, twice({1, -1, 0, 0})},
          {"sh", kSigmaH, {1, 1, 2, 2, -1, -1, -2, -2}}}},
        {"D5d", "D5d", 0, 20, {"A1g", "A2g", "E1g", "E2g", "A1u", "A2u", "E1u", "E2u"},
         {1, 1, 2, 2, 1, 1, 2, 2}, "E1u", "E1u", "A2u",
         {{"C5", rotz(5), twice({1, 1, c(1, 5), c(2, 5)})},
          {"C2'", kC2x, twice({1, -1, 0, 0})},
          {"i", kInversion, parity({1, 1, 2, 2})}}},
        {"D6d", "D6d", 1, 24, {"A1", "A2", "B1", "B2", "E1", "E2", "E3", "E4", "E5"},
         {1, 1, 1, 1, 2, 2, 2, 2, 2}, "E1", "E1", "B2",
         {{"S12", improperz(12), cat({1, 1, -1, -1}, cosk(6))},
          {"C2'", kC2x, {1, -1, 1, -1, 0, 0, 0, 0, 0}}}},
        {"C7", "C7", 1, 7, {"A", "E1", "E2", "E3"}, {1, 1, 1, 1}, "E1", "E1", "A",
         {{"C7", rotz(7), {1, c(1, 7), c(2, 7), c(3, 7)}}}},
        {"C7v", "C7v", 1, 14, {"A1", "A2", "E1", "E2", "E3"}, {1, 1, 2, 2, 2}, "E1", "E1", "A1",
         {{"C7", rotz(7), {1, 1, c(1, 7), c(2, 7), c(3, 7)}},
          {"sv", kSigmaV, {1, -1, 0, 0, 0}}}},
        {"C7h", "C7h", 1, 14, {"A'", "E1'", "E2'", "E3'", "A\"", "E1\"", "E2\"", "E3\""},
         {1, 1, 1, 1, 1, 1, 1, 1}, "E1'", "E1'", "A\"",
         {{"C7", rotz(7), twice({1, c(1, 7), c(2, 7), c(3, 7)})},
          {"sh", kSigmaH, {1, 2, 2, 2, -1, -2, -2, -2}}}},
        {"D7", "D7", 1, 14, {"A1", "A2", "E1", "E2", "E3"}, {1, 1, 2, 2, 2}, "E1", "E1", "A2",
         {{"C7", rotz(7), {1, 1, c(1, 7), c(2, 7), c(3, 7)}},
          {"C2'", kC2x, {1, -1, 0, 0, 0}}}},
        {"D7h", "D7h", 1, 28,
         {"A1'", "A2'", "E1'", "E2'", "E3'", "A1\"", "A2\"", "E1\"", "E2\"", "E3\""},
         {1, 1, 2, 2, 2, 1, 1, 2, 2, 2}, "E1'", "E1'", "A2\"",
         {{"C7", rotz(7), twice({1, 1, c(1, 7), c(2, 7), c(3, 7)})},
          {"C2'", kC2x, twice({1, -1, 0, 0, 0})},
          {"sh", kSigmaH, {1, 1, 2, 2, 2, -1, -1, -2, -2, -2}}}},
        {"D7d", "D7d", 0, 28,
         {"A1g", "A2g", "E1g", "E2g", "E3g", "A1u", "A2u", "E1u", "E2u", "E3u"},
         {1, 1, 2, 2, 2, 1, 1, 2, 2, 2}, "E1u", "E1u", "A2u",
         {{"C7", rotz(7), twice({1, 1, c(1, 7), c(2, 7), c(3, 7)})},
          {"C2'", kC2x, twice({1, -1, 0, 0, 0})},
          {"i", kInversion, parity({1, 1, 2, 2, 2})}}},
        {"C8", "C8", 1, 8, {"A", "B", "E1", "E2", "E3"}, {1, 1, 1, 1, 1}, "E1", "E1", "A",
         {{"C8", rotz(8), {1, -1, r2, 0, -r2}}}},
        {"C8v", "C8v", 1, 16, {"A1", "A2", "B1", "B2", "E1", "E2", "E3"}, {1, 1, 1, 1, 2, 2, 2},
         "E1", "E1", "A1",
         {{"C8", rotz(8), {1, 1, -1, -1, r2, 0, -r2}},
          {"sv", kSigmaV, {1, -1, 1, -1, 0, 0, 0}}}},
        {"C8h", "C8h", 0, 16,
         {"Ag", "Bg", "E1g", "E2g", "E3g", "Au", "Bu", "E1u", "E2u", "E3u"},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "E1u", "E1u", "Au",
         {{"C8", rotz(8), twice({1, -1, r2, 0, -r2})},
          {"i", kInversion, parity({1, 1, 2, 2, 2})}}},
        {"D8", "D8", 1, 16, {"A1", "A2", "B1", "B2", "E1", "E2", "E3"}, {1, 1, 1, 1, 2, 2, 2},
         "E1", "E1", "A2",
         {{"C8", rotz(8), {1, 1, -1, -1, r2, 0, -r2}},
          {"C2'", kC2x, {1, -1, 1, -1, 0, 0, 0}}}},
        {"D8h", "D8h", 0, 32,
         {"A1g", "A2g", "B1g", "B2g", "E1g", "E2g", "E3g", "A1u", "A2u", "B1u", "B2u", "E1u",
          "E2u", "E3u"},
         {1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2}, "E1u", "E1u", "A2u",
         {{"C8", rotz(8), twice({1, 1, -1, -1, r2, 0, -r2})},
          {"C2'", kC2x, twice({1, -1, 1, -1, 0, 0, 0})},
          {"i", kInversion, parity({1, 1, 1, 1, 2, 2, 2})}}},
        {"D8d", "D8d", 1, 32,
         {"A1", "A2", "B1", "B2", "E1", "E2", "E3", "E4", "E5", "E6", "E7"},
         {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}, "E1", "E1", "B2",
         {{"S16", improperz(16), cat({1, 1, -1, -1}, cosk(8))},
          {"C2'", kC2x, {1, -1, 1, -1, 0, 0, 0, 0, 0, 0, 0}}}},
        {"S8", "S8", 1, 8, {"A", "B", "E1", "E2", "E3"}, {1, 1, 1, 1, 1}, "E1", "E1", "B",
         {{"S8", improperz(8), {1, -1, r2, 0, -r2}}}},
        {"I", "I", 1, 60, {"A", "T1", "T2", "G", "H"}, {1, 3, 3, 4, 5}, "T1", "T1", "T1",
         {{"C5", ico5, {1, kPhi, 1 - kPhi, -1, 0}},
          {"C3", ico3, {1, 0, 0, 1, -1}},
          {"C2", c2z, {1, -1, -1, 0, 1}}}},
        {"Ih", "Ih", 0, 120,
         {"Ag", "T1g", "T2g", "Gg", "Hg", "Au", "T1u", "T2u", "Gu", "Hu"},
         {1, 3, 3, 4, 5, 1, 3, 3, 4, 5}, "T1u", "T1u", "T1u",
         {{"C5", ico5, twice({1, kPhi, 1 - kPhi, -1, 0})},
          {"C3", ico3, twice({1, 0, 0, 1, -1})},
          {"C2", c2z, twice({1, -1, -1, 0, 1})},
          {"i", kInversion, parity({1, 3, 3, 4, 5})}}},
        // C-infinity-v as C8v: Sigma+ A1, Sigma- A2, Pi E1, Delta E2, Phi E3, Gamma B1 + B2.
        {"Civ", "Civ", 1, 16, {"S+", "S-", "P", "D", "F", "G1", "G2"}, {1, 1, 2, 2, 2, 1, 1},
         "P", "P", "S+",
         {{"C8", rotz(8), {1, 1, r2, 0, -r2, -1, -1}},
          {"sv", kSigmaV, {1, -1, 0, 0, 0, 1, -1}}}},
        // D-infinity-h as D8h: Sigma(g)+ A1g, Sigma(g)- A2g, ..., Sigma(u)- A1u, Sigma(u)+ A2u.
        {"Dih", "Dih", 0, 32,
         {"Sg+", "Sg-", "Pg", "Dg", "Fg", "Gg1", "Gg2", "Su-", "Su+", "Pu", "Du", "Fu", "Gu1",
          "Gu2"},
         {1, 1, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1}, "Pu", "Pu", "Su+",
         {{"C8", rotz(8), twice({1, 1, r2, 0, -r2, -1, -1})},
          {"C2'", kC2x, twice({1, -1, 0, 0, 0, 1, -1})},
          {"i", kInversion, parity({1, 1, 2, 2, 2, 1, 1})}}},
    };
}

// ---------------------------------------------------------------------------------------
// POLYNOMIALS: monomial x^a y^b z^c keyed 100 a + 10 b + c (every exponent below 10)
// ---------------------------------------------------------------------------------------

using Poly = std::map<int, double>;

// Example: x^2 z -> 201. Exponents of 10 or more would overlap their neighbours' digits.
int monokey(int a, int b, int c3)
{
    return 100 * a + 10 * b + c3;
}

// Adding keys adds exponents digit by digit. This is valid only while each summed exponent stays
// below 10.
Poly multiply(const Poly& p, const Poly& q)
{
    Poly out;
    for (const auto& [m1, c1] : p)
        for (const auto& [m2, c2] : q)
            out[m1 + m2] += c1 * c2;
    return out;
}

// f(M^T r): each variable x_a replaced by sum_i M[i][a] x_i, as the symmetry coordinates
// transform the basis functions.
Poly transform(const Poly& p, const Matrix& m)
{
    // lin[a] is column a of m written as a linear form. For rotz(4), column 0 is (0, 1, 0), so x
    // is replaced by y.
    const Poly lin[3] = {{{100, m[0][0]}, {10, m[1][0]}, {1, m[2][0]}},
                         {{100, m[0][1]}, {10, m[1][1]}, {1, m[2][1]}},
                         {{100, m[0][2]}, {10, m[1][2]}, {1, m[2][2]}}};
    Poly out;
    for (const auto& [mono, coef] : p) {
        // Key 0 is the constant monomial, so the term starts as the bare coefficient and is
        // multiplied up by the substituted variables.
        Poly term = {{0, coef}};
        // Undoes monokey: the hundreds, tens and units digits are the exponents of x, y and z.
        const int e[3] = {mono / 100, (mono / 10) % 10, mono % 10};
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < e[a]; ++k)
                term = multiply(term, lin[a]);
        for (const auto& [mm, cc] : term)
            out[mm] += cc;
    }
    return out;
}

// Inner product that treats distinct monomials as orthonormal. It is not rotation-invariant, but a
// trace over an invariant space does not depend on the basis, so the characters do not depend on
// this choice.
double dot(const Poly& p, const Poly& q)
{
    double s = 0;
    for (const auto& [m, cp] : p) {
        auto it = q.find(m);
        if (it != q.end())
            s += cp * it->second;
    }
    return s;
}

void axpy(Poly& y, double a, const Poly& x)
{
    // Every monomial of x gets an entry in y, even when the product is zero.
    for (const auto& [m, c3] : x)
        y[m] += a * c3;
}

// Orthonormal basis of the span (modified Gram-Schmidt, small remainders dropped).
std::vector<Poly> orthonormal(const std::vector<Poly>& vectors)
{
    std::vector<Poly> basis;
    // v is a copy, so the input is untouched. Each projection uses v as already reduced, which is
    // the modified form of the process.
    for (Poly v : vectors) {
        for (const Poly& q : basis)
            axpy(v, -dot(v, q), q);
        const double n = std::sqrt(dot(v, v));
        // A remainder below 1e-7 counts as dependent and is dropped, so the result's size is the
        // dimension of the span. Example: the images of x under C5v span {x, y}, giving 2 vectors.
        if (n > 1e-7) {
            for (auto& [m, c3] : v)
                c3 /= n;
            basis.push_back(v);
        }
    }
    return basis;
}

// Determinant of a small square matrix by elimination with partial pivoting.
double determinant(std::vector<std::vector<double>> a)
{
    // The argument is taken by value and eliminated in place. An empty matrix gives 1.
    const size_t n = a.size();
    double det = 1;
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k]))
                p = i;
        // Only an exactly zero pivot ends early. A tiny pivot goes on and yields a tiny
        // determinant, which the callers compare against their thresholds.
        if (a[p][k] == 0)
            return 0;
        if (p != k) {
            std::swap(a[p], a[k]);
            // A row swap changes the sign of the determinant.
            det = -det;
        }
        det *= a[k][k];
        for (size_t i = k + 1; i < n; ++i) {
            const double f = a[i][k] / a[k][k];
            for (size_t j = k; j < n; ++j)
                a[i][j] -= f * a[k][j];
        }
    }
    return det;
}

// Solves a x = b (a square, invertible).
std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> b)
{
    // Gauss-Jordan elimination: each pivot clears its column above and below. After the loop a is
    // diagonal and one division per row finishes. There is no check for a zero pivot, so the
    // caller first expects the matrix's determinant away from zero.
    const size_t n = a.size();
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[p][k]))
                p = i;
        std::swap(a[p], a[k]);
        std::swap(b[p], b[k]);
        for (size_t i = 0; i < n; ++i) {
            if (i == k)
                continue;
            const double f = a[i][k] / a[k][k];
            for (size_t j = k; j < n; ++j)
                a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    for (size_t k = 0; k < n; ++k)
        b[k] /= a[k][k];
    return b;
}

Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m[i][j] += a[i][k] * b[k][j];
    return m;
}

Matrix transposed(const Matrix& a)
{
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = a[j][i];
    return m;
}

// Largest absolute entry difference, used both for tolerance checks and to match computed matrices
// to group elements.
double distance(const Matrix& a, const Matrix& b)
{
    double d = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            d = std::max(d, std::fabs(a[i][j] - b[i][j]));
    return d;
}

std::string show(const Matrix& m)
{
    std::ostringstream s;
    for (const auto& row : m)
        s << "(" << row[0] << ", " << row[1] << ", " << row[2] << ") ";
    return s.str();
}

// ---------------------------------------------------------------------------------------
// THE GROUP AS READ
// ---------------------------------------------------------------------------------------

struct ReadGroup {
    // The per-species characters are built on the assumption that element listed + r is the
    // inverted copy of element r.
    std::vector<Matrix> elements; // all, the inverted copies of a centric group included
    int listed = 0;               // the matrices of the file
    // characters[k][r] is the character of species k on element r, over all elements.
    std::vector<std::vector<double>> characters; // per species, on every element
};

// Copies slot k of the reader's Cartesian rotation array into a Matrix.
Matrix element(int k)
{
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = ModelData.symRotCart[k][i][j];
    return m;
}

// Polynomial of function f of the species. Terms with the same exponents add into one monomial.
Poly function(const SpeciesRecord& s, int f)
{
    Poly p;
    for (int t = 0; t < s.termCount; ++t)
        p[monokey(s.exponentX[t], s.exponentY[t], s.exponentZ[t])] += s.coefficients[t][f];
    return p;
}

// The terms whose coefficients the symmetry coordinates invert (0-based).
std::vector<int> selectedterms(const SpeciesRecord& s)
{
    // For d == 2, the first two terms are used unless one of them has both coefficients zero. For
    // example, an all-zero term 0 gives {1, 2}. Any other d takes the first d terms.
    const int d = s.functionCount;
    if (d == 1)
        return {0};
    if (d == 2) {
        if (s.coefficients[0][0] == 0 && s.coefficients[0][1] == 0)
            return {1, 2};
        if (s.coefficients[1][0] == 0 && s.coefficients[1][1] == 0)
            return {0, 2};
        return {0, 1};
    }
    std::vector<int> all;
    for (int i = 0; i < d; ++i)
        all.push_back(i);
    return all;
}

// The character of the species on the listed matrices, from the space its first function
// spans under them; also checks what the symmetry coordinates read of the other functions.
std::vector<double> speciescharacters(const SpeciesRecord& s, const ReadGroup& g)
{
    // Only the first function's images under the listed matrices are taken. The characters on the
    // inverted copies are appended by the test itself.
    const Poly first = function(s, 0);
    std::vector<Poly> images;
    for (int r = 0; r < g.listed; ++r)
        images.push_back(transform(first, g.elements[r]));
    const std::vector<Poly> q = orthonormal(images);
    // A real species of a complex-conjugate pair has two functions, and the first one's images
    // must span exactly two dimensions.
    EXPECT_EQ(static_cast<int>(q.size()), s.functionCount) << "dimension of the species space";
    std::vector<double> chi;
    for (int r = 0; r < g.listed; ++r) {
        double trace = 0;
        for (const Poly& v : q) {
            const Poly tv = transform(v, g.elements[r]);
            // With q orthonormal and the space invariant, the coefficient of v in its own image
            // summed over q is the trace, i.e. the character on this element.
            trace += dot(v, tv);
            // The space is invariant: the image has no part outside it.
            Poly rest = tv;
            for (const Poly& w : q)
                axpy(rest, -dot(tv, w), w);
            EXPECT_LT(std::sqrt(dot(rest, rest)), kTol) << "image leaves the species space";
        }
        chi.push_back(trace);
    }
    // The selected block of the listed coefficients is invertible, and each function agrees on
    // the listed terms with the member of the space that has its selected coefficients.
    const std::vector<int> sel = selectedterms(s);
    // block[i][f] is the listed coefficient of selected term i in function f. qsel[i][j] is the
    // coefficient of the same monomial in basis vector q[j].
    std::vector<std::vector<double>> block(sel.size()), qsel(sel.size());
    for (size_t i = 0; i < sel.size(); ++i) {
        const int t = sel[i];
        const int key = monokey(s.exponentX[t], s.exponentY[t], s.exponentZ[t]);
        for (int f = 0; f < s.functionCount; ++f)
            block[i].push_back(s.coefficients[t][f]);
        for (const Poly& v : q) {
            auto it = v.find(key);
            qsel[i].push_back(it == v.end() ? 0.0 : it->second);
        }
    }
    // When the dimension check has already failed, the square systems below cannot be formed, so
    // only the characters are returned.
    if (q.size() != sel.size())
        return chi;
    // The symmetry coordinates invert this block. Below kDeterminantMin the program itself reports
    // a zero determinant.
    EXPECT_GT(std::fabs(determinant(block)), kDeterminantMin) << "selected block";
    EXPECT_GT(std::fabs(determinant(qsel)), 1e-6) << "selected terms do not fix the partners";
    for (int f = 0; f < s.functionCount; ++f) {
        std::vector<double> rhs;
        for (const auto& row : block)
            rhs.push_back(row[f]);
        // Coefficients a of the member sum a_j q_j whose selected-term coefficients equal those of
        // function f.
        const std::vector<double> a = solve(qsel, rhs);
        Poly member;
        for (size_t j = 0; j < q.size(); ++j)
            axpy(member, a[j], q[j]);
        for (int t = 0; t < s.termCount; ++t) {
            const int key = monokey(s.exponentX[t], s.exponentY[t], s.exponentZ[t]);
            EXPECT_NEAR(member[key], s.coefficients[t][f], kTol)
                << "function " << f + 1 << ", term " << t + 1;
        }
        // The member built for the first function may carry no monomial that the first function
        // lacks or holds with another coefficient.
        if (f == 0) { // the first function is whole: nothing outside its terms
            for (const auto& [key, value] : member) {
                if (std::fabs(value) > kTol) {
                    EXPECT_NEAR(first.count(key) ? first.at(key) : 0.0, value, kTol) << key;
                }
            }
        }
    }
    return chi;
}

// The projection of species k with the given action of the elements on 3-vectors.
template <class Action>
Matrix projector(const ReadGroup& g, int k, int degeneracy, Action action)
{
    Matrix p{};
    // The weight uses the full order, inverted copies included. Example: E1 of C5v gives 2/10 per
    // element.
    const double w = static_cast<double>(degeneracy) / g.elements.size();
    for (size_t r = 0; r < g.elements.size(); ++r) {
        const Matrix a = action(g.elements[r]);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                p[i][j] += w * g.characters[k][r] * a[i][j];
    }
    return p;
}

// Each code returns the symmetric Q of the form r^T Q r. For example, code 8 is x^2 - y^2 and code
// 4 is 2xy. Any code outside 1..10 returns the zero matrix, and the Raman loop rejects such codes
// first.
Matrix quadratic(int code)
{
    switch (code) {
    case 1: return diagonal(1, 0, 0);
    case 2: return diagonal(0, 1, 0);
    case 3: return diagonal(0, 0, 1);
    case 4: return {{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}};
    case 5: return {{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}}};
    case 6: return {{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}};
    case 7: return diagonal(1, 1, 0);
    case 8: return diagonal(1, -1, 0);
    case 9: return diagonal(1, 1, 1);
    case 10: return diagonal(-1, -1, 2);
    default: return Matrix{};
    }
}

class SymFile : public ::testing::TestWithParam<GroupCase> {
protected:
    void SetUp() override
    {
        // Files are looked up from the data folder the build defines.
        AppState.startDirectory = KELNARO_DATA_DIR;
        // The reader's element capacity is set to kSymOpSlots before each read.
        ModelData.symMatMax = kSymOpSlots;
    }
    // These members' destructors run after each test. messages collects what the reader reports
    // and must stay empty for a clean read.
    ScopedAppState keepState;
    ScopedDataSet keepData;
    ScopedRecorder messages;
};

} // namespace

TEST_P(SymFile, ReadsAndIsTheGroupOfItsCharacterTable)
{
    const GroupCase& want = GetParam();
    // Example: file "D4d" becomes "D4d.sym".
    std::snprintf(ModelData.cartSymFileName, sizeof ModelData.cartSymFileName, "%s.sym",
                  want.file);
    ModelData.pointGroupListIndex = 0; // a group of the program's own folder
    // ASSERT stops the test when the read does not return 1, since nothing after it is meaningful.
    ASSERT_EQ(readsymfile(), 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_STREQ(ModelData.pointGroupSchoenflies, want.name);
    EXPECT_EQ(ModelData.acentric, want.acentric);
    ASSERT_EQ(ModelData.symElementCount, want.order);
    const int count = ModelData.speciesCount;
    ASSERT_EQ(count, static_cast<int>(want.species.size()));
    // A centric file lists only half the species, and the other half are counted on top. For D5d,
    // 4 × 2 = 8 species.
    ASSERT_EQ(ModelData.cartSymSpeciesCount * (2 - want.acentric), count);

    ReadGroup g;
    // Only the first symMatCount elements come from the file; the rest of symElementCount are the
    // inverted copies.
    g.listed = ModelData.symMatCount;
    for (int k = 0; k < ModelData.symElementCount; ++k)
        g.elements.push_back(element(k));

    // Orthogonal, distinct, closed.
    for (size_t a = 0; a < g.elements.size(); ++a) {
        // Orthogonality: M M^T must be the identity within kTol.
        EXPECT_LT(distance(product(g.elements[a], transposed(g.elements[a])),
                           diagonal(1, 1, 1)),
                  kTol)
            << show(g.elements[a]);
        for (size_t b = 0; b < a; ++b)
            EXPECT_GT(distance(g.elements[a], g.elements[b]), 1e-6) << "repeated matrix";
    }
    // Closure costs order^3 comparisons, about 1.7 million for Ih.
    for (const Matrix& a : g.elements)
        for (const Matrix& b : g.elements) {
            const Matrix ab = product(a, b);
            bool found = false;
            for (const Matrix& e : g.elements)
                found = found || distance(ab, e) < 1e-6;
            ASSERT_TRUE(found) << "not closed: " << show(a) << "times " << show(b);
        }

    // Species: names, degeneracies, and the sum of squared degeneracies over the complex
    // representations (a real species of a complex-conjugate pair, degeneracy 1 with two
    // functions, stands for two of them).
    int squares = 0;
    for (int k = 0; k < count; ++k) {
        const SpeciesRecord& s = ModelData.species[k];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.name, want.species[k]);
        EXPECT_EQ(s.degeneracy, want.degeneracies[k]);
        ASSERT_TRUE(s.functionCount == s.degeneracy || s.functionCount == 2 * s.degeneracy);
        // A pair species (two functions, degeneracy 1) contributes 1 + 1. Examples: C5 gives 1 + 2
        // + 2 = 5, D4d gives 4·1 + 3·4 = 16, and Ih gives (1 + 9 + 9 + 16 + 25)·2 = 120.
        squares += s.degeneracy * s.degeneracy * (s.functionCount / s.degeneracy);
        std::vector<double> chi = speciescharacters(s, g);
        ASSERT_EQ(static_cast<int>(chi.size()), g.listed);
        // The first cartSymSpeciesCount species (g) keep their character on the inverted copy; the
        // rest (u) change sign.
        if (!want.acentric) // the inverted copies: g species even, u species odd
            for (int r = 0; r < g.listed; ++r)
                chi.push_back(k < ModelData.cartSymSpeciesCount ? chi[r] : -chi[r]);
        g.characters.push_back(chi);
    }
    EXPECT_EQ(squares, want.order);

    // Orthonormal characters (norm 2 for a complex-conjugate pair), summing with the
    // degeneracies to the regular character.
    const double order = want.order;
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) {
            double s = 0;
            for (size_t r = 0; r < g.elements.size(); ++r)
                s += g.characters[a][r] * g.characters[b][r];
            const SpeciesRecord& sa = ModelData.species[a];
            // A pair species' summed character has norm 2. For E1 of C5, the sum of (2 cos 72k°)^2
            // over five elements is 10, and 10 / 5 = 2.
            const double norm = a == b ? sa.functionCount / sa.degeneracy : 0;
            EXPECT_NEAR(s / order, norm, kTol) << sa.name << " . " << ModelData.species[b].name;
        }
    // The regular character must be the order on element 0 and zero elsewhere, so element 0 must
    // be the identity.
    for (size_t r = 0; r < g.elements.size(); ++r) {
        double s = 0;
        for (int k = 0; k < count; ++k)
            s += ModelData.species[k].degeneracy * g.characters[k][r];
        EXPECT_NEAR(s, r == 0 ? order : 0.0, kTol) << "regular character on " << r;
    }

    // The public table's characters on the probe elements.
    for (const Probe& probe : want.probes) {
        SCOPED_TRACE(probe.what);
        // The distinctness check above leaves at most one match. at stays -1 when the probe is not
        // a group element.
        int at = -1;
        for (size_t r = 0; r < g.elements.size(); ++r)
            if (distance(g.elements[r], probe.element) < 1e-6)
                at = static_cast<int>(r);
        ASSERT_GE(at, 0) << "the group lacks " << show(probe.element);
        ASSERT_EQ(probe.characters.size(), static_cast<size_t>(count));
        for (int k = 0; k < count; ++k)
            EXPECT_NEAR(g.characters[k][at], probe.characters[k], kTol)
                << ModelData.species[k].name;
    }

    // Translations and rotations: the projection of each species keeps exactly its flags.
    for (int k = 0; k < count; ++k) {
        const SpeciesRecord& s = ModelData.species[k];
        SCOPED_TRACE(s.name);
        // pt projects the polar-vector action (translations). pr scales each matrix by its
        // determinant, the axial-vector action of rotations.
        const Matrix pt = projector(g, k, s.degeneracy, [](const Matrix& m) { return m; });
        const Matrix pr = projector(g, k, s.degeneracy, [](const Matrix& m) {
            const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
            Matrix a = m;
            for (auto& row : a)
                for (double& v : row)
                    v *= det;
            return a;
        });
        // Flags of 0 and 1 on the diagonal require each of x, y, z and each rotation to lie wholly
        // inside or wholly outside the species.
        EXPECT_LT(distance(pt, diagonal(s.transRot[0], s.transRot[1], s.transRot[2])), kTol);
        EXPECT_LT(distance(pr, diagonal(s.transRot[3], s.transRot[4], s.transRot[5])), kTol);
    }

    // Infrared: x, y and z once each, in the species of the public table and of the
    // projection.
    const char* irWant[3] = {want.irX, want.irY, want.irZ};
    // Indexed by component code 1..3; slot 0 is unused.
    int seen[4] = {};
    for (const auto& pair : ModelData.irComponentTable) {
        // Species numbers in the table are 1-based.
        const int k = pair[0] - 1, code = pair[1];
        ASSERT_TRUE(k >= 0 && k < count && code >= 1 && code <= 3);
        ++seen[code];
        EXPECT_STREQ(ModelData.species[k].name, irWant[code - 1]) << "component " << code;
        const Matrix p = projector(g, k, ModelData.species[k].degeneracy,
                                   [](const Matrix& m) { return m; });
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i][code - 1], i == code - 1 ? 1.0 : 0.0, kTol);
    }
    // The counts are non-negative integers, so a product of 1 means each of x, y and z appears
    // exactly once.
    EXPECT_EQ(seen[1] * seen[2] * seen[3], 1);

    // Raman: six components spanning the quadratic forms, each inside its species.
    std::vector<std::vector<double>> forms;
    for (const auto& pair : ModelData.ramanComponentTable) {
        const int k = pair[0] - 1, code = pair[1];
        ASSERT_TRUE(k >= 0 && k < count && code >= 1 && code <= 10);
        const Matrix q = quadratic(code);
        Matrix pq{};
        const double w = static_cast<double>(ModelData.species[k].degeneracy) / order;
        for (size_t r = 0; r < g.elements.size(); ++r) {
            const Matrix& m = g.elements[r];
            // Under element m a quadratic form's matrix becomes m Q m^T, and projecting these with
            // the species' characters must return Q unchanged.
            const Matrix t = product(product(m, q), transposed(m));
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    pq[i][j] += w * g.characters[k][r] * t[i][j];
        }
        EXPECT_LT(distance(pq, q), kTol) << "Raman component " << code << " in "
                                         << ModelData.species[k].name;
        // The six independent entries of the symmetric Q. The rows must be linearly independent
        // for the components to span every quadratic form.
        forms.push_back({q[0][0], q[1][1], q[2][2], q[0][1], q[0][2], q[1][2]});
    }
    EXPECT_GT(std::fabs(determinant(forms)), kTol) << "Raman components are not independent";
}

// Each parameter's test is named after its file, e.g. ".../D5h".
INSTANTIATE_TEST_SUITE_P(EveryShippedFile, SymFile, ::testing::ValuesIn(groupcases()),
                         [](const ::testing::TestParamInfo<GroupCase>& param) {
                             return std::string(param.param.file);
                         });

// The point-group dialog names these 25 files.
TEST(SymFolder, HoldsTheFilesOfThePointGroupList)
{
    const char* const names[] = {"D4d", "C5",  "C5v", "C5h", "D5",  "D5h", "D5d", "D6d", "C7",
                                 "C7v", "C7h", "D7",  "D7h", "D7d", "C8",  "C8v", "C8h", "D8",
                                 "D8h", "D8d", "S8",  "I",   "Ih",  "Civ", "Dih"};
    // Keeps the parameter list in step with the 25 names below.
    EXPECT_EQ(groupcases().size(), 25u);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Each listed file must exist in the SYM folder and read back non-empty.
        EXPECT_FALSE(readfile(std::string(KELNARO_DATA_DIR) + "/SYM/" + name + ".sym").empty());
    }
}
