// The general eigen solver on random matrices of orders 2 to 200, non-symmetric and of the
// F G kind, against LAPACK dgeev; every returned vector must satisfy A v = lambda v.
#include "solve/feigen.h"

#include "eigencheck.h"
#include "lapackref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace {

// Agreement with LAPACK, relative to the largest eigenvalue magnitude.
constexpr double kEigenvalueTol = 1e-10;
// |A v - lambda v| relative to |A| |v|.
constexpr double kVectorTol = 1e-9;

enum class Kind { NonSymmetric, ForceTimesG };

struct SizeCase {
    Kind kind;
    int n;
    int orthogonal;
};

std::string casename(const SizeCase& c)
{
    return std::string(c.kind == Kind::NonSymmetric ? "Random" : "FG") + std::to_string(c.n) +
           (c.orthogonal ? "Orth" : "");
}

// Every order up to 40, then a spread up to 200; the orthogonal reduction on a few of them.
std::vector<SizeCase> sizecases()
{
    std::vector<int> orders;
    for (int n = 2; n <= 200; ++n)
        orders.push_back(n);
    std::vector<SizeCase> cases;
    for (Kind kind : {Kind::NonSymmetric, Kind::ForceTimesG})
        for (int n : orders)
            cases.push_back({kind, n, 0});
    for (Kind kind : {Kind::NonSymmetric, Kind::ForceTimesG})
        for (int n : {2, 9, 33, 120})
            cases.push_back({kind, n, 1});
    return cases;
}

class FeigenVersusLapack : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FeigenVersusLapack, EigenvaluesAgreeAndVectorsSatisfyTheEquation)
{
#ifndef KELNARO_HAVE_LAPACK
    GTEST_SKIP() << "LAPACK not found: the comparison with dgeev is skipped";
#else
    const SizeCase& c = GetParam();
    std::mt19937_64 rng(1000 * c.n + (c.kind == Kind::NonSymmetric ? 1 : 2));
    const std::vector<double> a = c.kind == Kind::NonSymmetric ? randommatrix(c.n, rng)
                                                               : randomfg(c.n, rng);
    std::vector<double> lwr, lwi;
    ASSERT_TRUE(lapackeigenvalues(c.n, a, lwr, lwi));
    std::vector<std::complex<double>> expected;
    double scale = 0.0;
    for (int k = 0; k < c.n; ++k) {
        expected.emplace_back(lwr[k], lwi[k]);
        scale = std::max(scale, std::abs(expected.back()));
    }

    const EigenRun run = runfeigen(c.n, a, c.orthogonal);
    ASSERT_EQ(run.code, kFeigenOk);
    std::string worst;
    EXPECT_LE(eigenvaluemismatch(expected, run.wr, run.wi, scale, &worst), kEigenvalueTol) << worst;
    if (c.kind == Kind::ForceTimesG) {
        for (int k = 0; k < c.n; ++k) {
            EXPECT_EQ(run.wi[k], 0.0) << k;
            EXPECT_GT(run.wr[k], 0.0) << k;
        }
    }
    checkvectors(c.n, a, run, kVectorTol);
#endif
}

INSTANTIATE_TEST_SUITE_P(Sizes, FeigenVersusLapack, ::testing::ValuesIn(sizecases()),
                         [](const auto& p) { return casename(p.param); });

} // namespace
