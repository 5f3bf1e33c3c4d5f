// The symmetric-definite path of the secular equation against the general solver feigen on
// the same F and G blocks: the same eigenvalues in the same order, the same vectors (the same
// subspace for a repeated eigenvalue), and the eigenvector convention on both paths.
#include "solve/symeigen.h"

#include "lapackref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

struct Solution {
    int32_t code = -1;
    std::vector<double> values, vectors;
};

// g is taken by value: the symmetric path leaves part of its Cholesky factor in g's upper
// triangle.
Solution solvewith(SecularPath path, int n, const std::vector<double>& f, std::vector<double> g)
{
    const SecularPath kept = secularPath;
    secularPath = path;
    Solution s;
    s.values.assign(n, 0.0);
    s.vectors.assign(static_cast<std::size_t>(n) * n, 0.0);
    s.code = solvesecular(n, f.data(), g.data(), s.values.data(), s.vectors.data());
    secularPath = kept;
    return s;
}

double component(const Solution& s, int n, int j, int i)
{
    return s.vectors[static_cast<std::size_t>(j) * n + i];
}

// v with its components along the orthonormal basis vectors removed.
void removecomponents(std::vector<double>& v, const std::vector<std::vector<double>>& basis)
{
    for (const auto& e : basis) {
        double d = 0;
        for (std::size_t j = 0; j < v.size(); ++j)
            d += v[j] * e[j];
        for (std::size_t j = 0; j < v.size(); ++j)
            v[j] -= d * e[j];
    }
}

double length(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x * x;
    return std::sqrt(s);
}

// Distance of vector i of b from the span of the vectors lo..hi of a (a's vectors
// orthonormalised first).
double distancefromspan(const Solution& a, const Solution& b, int n, int lo, int hi, int i)
{
    std::vector<std::vector<double>> basis;
    for (int k = lo; k <= hi; ++k) {
        std::vector<double> v(n);
        for (int j = 0; j < n; ++j)
            v[j] = component(a, n, j, k);
        removecomponents(v, basis);
        const double len = length(v);
        if (len > 1e-12) {
            for (double& x : v)
                x /= len;
            basis.push_back(v);
        }
    }
    std::vector<double> w(n);
    for (int j = 0; j < n; ++j)
        w[j] = component(b, n, j, i);
    removecomponents(w, basis);
    return length(w);
}

// The equivalence the program relies on: values to 1e-9 of the largest, in the same order;
// each vector equal, or inside the span of its cluster of (nearly) equal eigenvalues.
void expectequivalent(int n, const std::vector<double>& f, const std::vector<double>& g,
                      double vectorTolerance)
{
    const Solution sym = solvewith(SecularPath::Symmetric, n, f, g);
    const Solution gen = solvewith(SecularPath::General, n, f, g);
    ASSERT_EQ(sym.code, 0);
    ASSERT_EQ(gen.code, 0);
    double largest = 0;
    for (double v : gen.values)
        largest = std::max(largest, std::fabs(v));
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("eigenvalue " + std::to_string(i));
        EXPECT_LE(std::fabs(sym.values[i] - gen.values[i]), 1e-9 * largest);
        if (i > 0) {
            EXPECT_GE(sym.values[i - 1], sym.values[i]);
        }
    }
    // Clusters: neighbours closer than the vectors can be told apart.
    const double clusterGap = 1e-6 * largest;
    for (int i = 0; i < n; ++i) {
        int lo = i, hi = i;
        while (lo > 0 && gen.values[lo - 1] - gen.values[lo] < clusterGap)
            --lo;
        while (hi < n - 1 && gen.values[hi] - gen.values[hi + 1] < clusterGap)
            ++hi;
        SCOPED_TRACE("vector " + std::to_string(i) + " cluster " + std::to_string(lo) + ".." +
                     std::to_string(hi));
        if (lo == hi) {
            double d = 0;
            for (int j = 0; j < n; ++j)
                d = std::max(d, std::fabs(component(sym, n, j, i) - component(gen, n, j, i)));
            EXPECT_LE(d, vectorTolerance);
        } else {
            EXPECT_LE(distancefromspan(gen, sym, n, lo, hi, i), vectorTolerance);
        }
    }
}

class SecularEquivalence : public ::testing::TestWithParam<int> {};

TEST_P(SecularEquivalence, RandomBlocksGiveFeigensResults)
{
    const int n = GetParam();
    std::mt19937_64 rng(1000 + n);
    const std::vector<double> f = randomspd(n, rng, 0.5);
    const std::vector<double> g = randomspd(n, rng, 0.1);
    expectequivalent(n, f, g, 1e-7);
}

TEST_P(SecularEquivalence, IndefiniteForceBlockGivesNegativeEigenvalues)
{
    const int n = GetParam();
    std::mt19937_64 rng(2000 + n);
    std::vector<double> f = randomspd(n, rng, 0.0);
    for (int i = 0; i < n; ++i)
        f[static_cast<std::size_t>(i) * n + i] -= 0.3; // some eigenvalues below zero
    const std::vector<double> g = randomspd(n, rng, 0.2);
    expectequivalent(n, f, g, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Orders, SecularEquivalence,
                         ::testing::Values(2, 3, 4, 5, 7, 10, 16, 31, 64, 100, 150, 300),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Order" + std::to_string(i.param);
                         });

// Repeated eigenvalues: a block diagonal problem of two equal blocks (a doubly degenerate
// species) mixed by an orthogonal change of coordinates.
TEST(SecularRepeated, DegenerateBlocksGiveTheSameSubspaces)
{
    const int h = 6, n = 2 * h;
    std::mt19937_64 rng(77);
    const std::vector<double> fh = randomspd(h, rng, 0.5), gh = randomspd(h, rng, 0.1);
    std::vector<double> f(n * n, 0.0), g(n * n, 0.0);
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < h; ++j) {
                f[(b * h + i) * n + b * h + j] = fh[i * h + j];
                g[(b * h + i) * n + b * h + j] = gh[i * h + j];
            }
    // Q = a rotation by 0.4 rad mixing coordinate i with i + h; F' = Q F Q', G' = Q G Q'.
    std::vector<double> q(n * n, 0.0);
    const double cs = std::cos(0.4), sn = std::sin(0.4);
    for (int i = 0; i < h; ++i) {
        q[i * n + i] = cs;
        q[i * n + i + h] = -sn;
        q[(i + h) * n + i] = sn;
        q[(i + h) * n + i + h] = cs;
    }
    std::vector<double> qt(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            qt[j * n + i] = q[i * n + j];
    const std::vector<double> f2 = matmul(n, q, matmul(n, f, qt));
    const std::vector<double> g2 = matmul(n, q, matmul(n, g, qt));
    expectequivalent(n, f2, g2, 1e-7);
    const Solution sym = solvewith(SecularPath::Symmetric, n, f2, g2);
    for (int i = 0; i < n; i += 2)
        EXPECT_NEAR(sym.values[i], sym.values[i + 1], 1e-12 * std::fabs(sym.values[0]));
}

TEST(SecularFallback, SingularGUsesTheGeneralSolver)
{
    // G of rank 1: no Cholesky factor; the general solver still finds F G's eigenvalues 0 and
    // f11 g11 + f12 g21 ... here F = I, so the eigenvalues are those of G: 2 and 0.
    const std::vector<double> f = {1, 0, 0, 1}, g = {1, 1, 1, 1};
    const Solution s = solvewith(SecularPath::Symmetric, 2, f, g);
    ASSERT_EQ(s.code, 0);
    EXPECT_NEAR(s.values[0], 2.0, 1e-12);
    EXPECT_NEAR(s.values[1], 0.0, 1e-12);
    std::vector<double> factored = g;
    EXPECT_EQ(symdefinitesolve(2, f.data(), factored.data(), std::vector<double>(2).data(),
                               std::vector<double>(4).data()),
              kSymeigenNotDefinite);
}

TEST(SecularFallback, GIsWholeAgainWhenItsFactorFailsPartWay)
{
    // G indefinite (eigenvalues -0.81, 3.29, 7.52): the Cholesky factor gets through two columns
    // (2, 1, 0; 2, 1.5) before the third fails, overwriting G's lower triangle on the way. The
    // general solver must see G whole again. F G's eigenvalues from numpy.linalg.eigvals.
    const std::vector<double> f = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    const std::vector<double> given = {4, 2, 0, 2, 5, 3, 0, 3, 1};
    std::vector<double> g = given, values(3), vectors(9);
    ASSERT_EQ(solvesecular(3, f.data(), g.data(), values.data(), vectors.data()), 0);
    EXPECT_EQ(g, given);
    const double expected[] = {15.158345809008093, 3.8812921987295663, -2.0396380077376532};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-12 * expected[0]) << "eigenvalue " << i;
}

TEST(SecularInPlace, FStaysAndGKeepsItsLowerTriangle)
{
    // What a caller may read after a solve: F as given, G's diagonal and lower triangle.
    constexpr int n = 7;
    std::mt19937_64 rng(77);
    const std::vector<double> f = randomspd(n, rng, 0.0), given = randomspd(n, rng, 0.2);
    std::vector<double> kept = f, g = given, values(n), vectors(n * n);
    ASSERT_EQ(solvesecular(n, kept.data(), g.data(), values.data(), vectors.data()), 0);
    EXPECT_EQ(kept, f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(g[i * n + j], given[i * n + j]) << "element " << i << "," << j;
}

TEST(EigenvectorConvention, UnitLengthAndLargestComponentPositive)
{
    struct Case {
        const char* name;
        std::vector<double> v; // one vector
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"largest negative flips",
         {0.5, -2.0, 1.0},
         {-0.5 / std::sqrt(5.25), 2.0 / std::sqrt(5.25), -1.0 / std::sqrt(5.25)}},
        {"largest positive stays", {3.0, 4.0, 0.0}, {0.6, 0.8, 0.0}},
        {"tie: first of equal magnitudes positive",
         {-1.0, 1.0, 0.0},
         {std::sqrt(0.5), -std::sqrt(0.5), 0.0}},
        {"near tie within tolerance: first",
         {-1.0, 1.0 + 1e-9, 0.0},
         {1.0 / std::sqrt(2.0 + 2e-9), -(1.0 + 1e-9) / std::sqrt(2.0 + 2e-9), 0.0}},
        {"zero vector unchanged", {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = 3;
        // The vector as column 1 of a 3 x 3 array; columns 0 and 2 are unit vectors.
        std::vector<double> a(9, 0.0);
        a[0 * n + 0] = 1.0;
        a[2 * n + 2] = -1.0;
        for (int j = 0; j < n; ++j)
            a[j * n + 1] = c.v[j];
        eigenvectorconvention(n, a.data());
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(a[j * n + 1], c.expected[j], 1e-15) << "component " << j;
        EXPECT_EQ(a[2 * n + 2], 1.0);
        EXPECT_EQ(a[0], 1.0);
    }
}

} // namespace
