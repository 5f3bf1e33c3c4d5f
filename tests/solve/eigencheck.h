// Test helpers for the general eigen solver: row-pointer matrices, one solver run, and the
// checks every result must pass (eigenvalue matching, A v = lambda v, layout of complex pairs).
#pragma once

#include "solve/feigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

// An n x n matrix held as separately allocated rows, the form feigen takes.
struct RowMatrix {
    int n = 0;
    std::vector<std::vector<double>> data;
    std::vector<double*> rows;

    RowMatrix(int order, const std::vector<double>& rowMajor) : n(order), data(order), rows(order)
    {
        for (int i = 0; i < n; ++i) {
            data[i].assign(rowMajor.begin() + static_cast<std::ptrdiff_t>(i) * n,
                           rowMajor.begin() + static_cast<std::ptrdiff_t>(i + 1) * n);
            rows[i] = data[i].data();
        }
    }
    explicit RowMatrix(int order) : RowMatrix(order, std::vector<double>(order * order, 0.0)) {}
    // Moving keeps the row buffers (and so the row pointers); a copy would not.
    RowMatrix(RowMatrix&&) = default;
    RowMatrix& operator=(RowMatrix&&) = default;
    RowMatrix(const RowMatrix&) = delete;
    RowMatrix& operator=(const RowMatrix&) = delete;
    double** ptr() { return rows.data(); }
    double at(int i, int j) const { return data[i][j]; }
};

struct EigenRun {
    int32_t code = -1;
    std::vector<double> wr, wi;
    std::vector<int32_t> counts;
    RowMatrix vectors{1};
};

inline EigenRun runfeigen(int n, const std::vector<double>& rowMajor, int orthogonal = 0,
                          int normalise = 0)
{
    EigenRun run;
    RowMatrix a(n, rowMajor);
    run.vectors = RowMatrix(n);
    run.wr.assign(n, -7.0);
    run.wi.assign(n, -7.0);
    run.counts.assign(n, -7);
    run.code = feigen(1, orthogonal, normalise, n, a.ptr(), run.vectors.ptr(), run.wr.data(),
                      run.wi.data(), run.counts.data());
    return run;
}

// Largest absolute row sum (the infinity norm).
inline double infnorm(int n, const std::vector<double>& a)
{
    double best = 0.0;
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j)
            s += std::fabs(a[static_cast<std::size_t>(i) * n + j]);
        best = std::max(best, s);
    }
    return best;
}

// Relative residual |A v - lambda v| / (|A| |v|) of eigenvector k (complex pairs as one
// vector), or a large number for a zero vector.
inline double residual(int n, const std::vector<double>& a, const EigenRun& run, int k)
{
    const bool complexPair = run.wi[k] != 0.0;
    int re = k, im = -1;
    double sign = 1.0;
    if (complexPair) {
        // The pair's vector sits in columns k (real) and k+1 (imaginary) for the eigenvalue with
        // positive imaginary part; its partner's vector is the conjugate.
        if (run.wi[k] > 0.0) {
            im = k + 1;
        } else {
            re = k - 1;
            im = k;
            sign = -1.0;
        }
    }
    const std::complex<double> lambda(run.wr[k], run.wi[k]);
    double res = 0.0, vnorm = 0.0;
    for (int i = 0; i < n; ++i) {
        std::complex<double> av = 0.0, vi(run.vectors.at(i, re), im >= 0 ? sign * run.vectors.at(i, im) : 0.0);
        for (int j = 0; j < n; ++j) {
            const std::complex<double> vj(run.vectors.at(j, re),
                                          im >= 0 ? sign * run.vectors.at(j, im) : 0.0);
            av += a[static_cast<std::size_t>(i) * n + j] * vj;
        }
        res += std::norm(av - lambda * vi);
        vnorm += std::norm(vi);
    }
    if (vnorm == 0.0)
        return 1e300;
    return std::sqrt(res) / (std::max(infnorm(n, a), 1e-300) * std::sqrt(vnorm));
}

// Every vector satisfies A v = lambda v to tol relative; complex pairs have the documented
// layout; the counts are consistent with how the roots were found.
inline void checkvectors(int n, const std::vector<double>& a, const EigenRun& run, double tol)
{
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE("eigenvalue " + std::to_string(k) + " = " + std::to_string(run.wr[k]) +
                     (run.wi[k] >= 0 ? " + " : " - ") + std::to_string(std::fabs(run.wi[k])) + "i");
        EXPECT_LE(residual(n, a, run, k), tol);
        if (run.wi[k] > 0.0) {
            ASSERT_LT(k + 1, n);
            EXPECT_EQ(run.wi[k + 1], -run.wi[k]);
            EXPECT_EQ(run.wr[k + 1], run.wr[k]);
            EXPECT_EQ(run.counts[k + 1], -run.counts[k]);
        }
        if (run.wi[k] < 0.0) {
            EXPECT_GT(run.wi[k - 1], 0.0);
        }
        EXPECT_LE(std::abs(run.counts[k]), 50);
        if (run.counts[k] < 0) {
            EXPECT_EQ(run.counts[k - 1], -run.counts[k]);
        }
    }
}

// Pairs every expected eigenvalue with the nearest unused computed one and returns the largest
// distance, relative to scale.
inline double eigenvaluemismatch(const std::vector<std::complex<double>>& expected,
                                 const std::vector<double>& wr, const std::vector<double>& wi,
                                 double scale, std::string* worst = nullptr)
{
    std::vector<bool> used(wr.size(), false);
    double maxDist = 0.0;
    for (const auto& e : expected) {
        double best = 1e300;
        std::size_t bestIndex = 0;
        for (std::size_t k = 0; k < wr.size(); ++k) {
            if (used[k])
                continue;
            const double d = std::abs(e - std::complex<double>(wr[k], wi[k]));
            if (d < best) {
                best = d;
                bestIndex = k;
            }
        }
        if (best == 1e300)
            return 1e300;
        used[bestIndex] = true;
        if (best / scale > maxDist) {
            maxDist = best / scale;
            if (worst) {
                std::ostringstream os;
                os.precision(17);
                os << "expected " << e << " got (" << wr[bestIndex] << "," << wi[bestIndex] << ")";
                *worst = os.str();
            }
        }
    }
    return maxDist;
}
