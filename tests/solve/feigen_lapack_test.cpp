// The general eigen solver on random matrices of orders 2 to 200, non-symmetric and of the
// F G kind, against LAPACK dgeev; every returned vector must satisfy A v = lambda v.
#include "solve/feigen.h"

#include "eigencheck.h"
#include "lapackref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Agreement with LAPACK, relative to the largest eigenvalue magnitude.
constexpr double kEigenvalueTol = 1e-10;
// |A v - lambda v| relative to |A| |v|.
constexpr double kVectorTol = 1e-9;

enum class Kind { NonSymmetric, ForceTimesG };

// A band of orders first..last, every one of them (every kSanitizedStride-th in the sanitizer
// build, where the band's last order is always among them).
struct SizeBand {
    Kind kind;
    int first, last;
    int orthogonal;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kStride = 9;
#else
constexpr int kStride = 1;
#endif

std::string bandname(const SizeBand& b)
{
    return std::string(b.kind == Kind::NonSymmetric ? "Random" : "FG") + std::to_string(b.first) +
           "to" + std::to_string(b.last) + (b.orthogonal ? "Orthogonal" : "");
}

void PrintTo(const SizeBand& b, std::ostream* os)
{
    *os << bandname(b);
}

std::vector<SizeBand> sizebands()
{
    std::vector<SizeBand> bands;
    for (Kind kind : {Kind::NonSymmetric, Kind::ForceTimesG}) {
        for (auto [first, last] : {std::pair{2, 40}, {41, 90}, {91, 130}, {131, 160}, {161, 182},
                                   {183, 200}})
            bands.push_back({kind, first, last, 0});
        bands.push_back({kind, 2, 120, 1});
    }
    return bands;
}

class FeigenVersusLapack : public ::testing::TestWithParam<SizeBand> {};

// One order of a band; the orthogonal reduction takes every 13th order only.
void checkorder(Kind kind, int n, int orthogonal)
{
#ifdef KELNARO_HAVE_LAPACK
    SCOPED_TRACE("n = " + std::to_string(n));
    std::mt19937_64 rng(1000 * n + (kind == Kind::NonSymmetric ? 1 : 2));
    const std::vector<double> a = kind == Kind::NonSymmetric ? randommatrix(n, rng)
                                                             : randomfg(n, rng);
    std::vector<double> lwr, lwi;
    ASSERT_TRUE(lapackeigenvalues(n, a, lwr, lwi));
    std::vector<std::complex<double>> expected;
    double scale = 0.0;
    for (int k = 0; k < n; ++k) {
        expected.emplace_back(lwr[k], lwi[k]);
        scale = std::max(scale, std::abs(expected.back()));
    }

    const EigenRun run = runfeigen(n, a, orthogonal);
    ASSERT_EQ(run.code, kFeigenOk);
    std::string worst;
    EXPECT_LE(eigenvaluemismatch(expected, run.wr, run.wi, scale, &worst), kEigenvalueTol) << worst;
    if (kind == Kind::ForceTimesG) {
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(run.wi[k], 0.0) << k;
            EXPECT_GT(run.wr[k], 0.0) << k;
        }
    }
    checkvectors(n, a, run, kVectorTol);
#endif
}

TEST_P(FeigenVersusLapack, EigenvaluesAgreeAndVectorsSatisfyTheEquation)
{
#ifndef KELNARO_HAVE_LAPACK
    GTEST_SKIP() << "LAPACK not found: the comparison with dgeev is skipped";
#else
    const SizeBand& b = GetParam();
    const int stride = b.orthogonal ? 13 * kStride : kStride;
    for (int n = b.first; n <= b.last; n += stride)
        checkorder(b.kind, n, b.orthogonal);
    if ((b.last - b.first) % stride != 0)
        checkorder(b.kind, b.last, b.orthogonal);
#endif
}

INSTANTIATE_TEST_SUITE_P(Sizes, FeigenVersusLapack, ::testing::ValuesIn(sizebands()),
                         [](const auto& p) { return bandname(p.param); });

} // namespace
