// The threshold Jacobi solver: hand-derived cases, its abort poll, and random symmetric
// matrices against LAPACK dsyevd.
#include "solve/jacobi.h"

#include "lapackref.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Tests jacobi() on symmetric matrices packed as upper triangles, checking the diagonal it leaves
// (eigenvalues, descending) and, when the last argument is 0, the rows of r as unit eigenvectors.
// The cases are hand-derived matrices, random matrices compared with LAPACK dsyevd, and runs
// driven through ScopedRecorder. In those runs each entry of rec.escapes answers one abort poll,
// and rec.answers answers the halt message. A return of 1 means the sweeps finished; 0 means the
// run was cancelled at a poll.
const char* const kHaltText = "Calculation halted - OK to continue, CANCEL to abort";

// Packs a row-major symmetric matrix (upper triangle column by column).
std::vector<double> pack(int n, const std::vector<double>& full)
{
    // Column j contributes rows 0..j, so element (i, j) with i <= j lands at j(j+1)/2 + i; for n =
    // 3 the order is a00, a01, a11, a02, a12, a22.
    std::vector<double> p;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i)
            p.push_back(full[i * n + j]);
    return p;
}

double diag(const std::vector<double>& packed, int i) // 0-based
{
    // The diagonal element is the last one of its column: for i = 2 the index is 3 x 4 / 2 - 1 =
    // 5.
    return packed[(i + 1) * (i + 2) / 2 - 1];
}

struct JacobiCase {
    const char* name;
    int n;
    std::vector<double> full; // row-major, symmetric
    std::vector<double> eigenvalues; // descending
};

void PrintTo(const JacobiCase& c, std::ostream* os)
{
    *os << c.name;
}

class JacobiCases : public ::testing::TestWithParam<JacobiCase> {};

TEST_P(JacobiCases, DiagonalEndsDescendingAndVectorsAreEigenvectors)
{
    const JacobiCase& c = GetParam();
    ScopedRecorder rec;
    std::vector<double> a = pack(c.n, c.full);
    // The 9s would survive wherever jacobi left r unwritten, so both the unit norm and the
    // eigen-equation checks below would fail.
    std::vector<double> r(c.n * c.n, 9.0);
    // Eigenvector k is read from row k of r, as r[k * n + j].
    ASSERT_EQ(jacobi(a.data(), r.data(), c.n, 0), 1);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    for (int k = 0; k < c.n; ++k) {
        SCOPED_TRACE("eigenvalue " + std::to_string(k));
        const double lambda = diag(a, k);
        EXPECT_NEAR(lambda, c.eigenvalues[k], 1e-12);
        double vnorm = 0.0;
        for (int i = 0; i < c.n; ++i) {
            double av = 0.0;
            for (int j = 0; j < c.n; ++j)
                av += c.full[i * c.n + j] * r[k * c.n + j];
            // The sweeps stop once every off-diagonal element is below 1e-6 |A| / n.
            EXPECT_NEAR(av, lambda * r[k * c.n + i], 1e-6);
            vnorm += r[k * c.n + i] * r[k * c.n + i];
        }
        EXPECT_NEAR(vnorm, 1.0, 1e-14);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, JacobiCases,
    ::testing::Values(JacobiCase{"AllOnes", 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {3, 0, 0}},
                      JacobiCase{"DiagonalUnsorted", 3, {1, 0, 0, 0, 3, 0, 0, 0, 2}, {3, 2, 1}},
                      JacobiCase{"OneByOne", 1, {-2.5}, {-2.5}},
                      JacobiCase{"TwoByTwo", 2, {2, 1, 1, 2}, {3, 1}},
                      JacobiCase{"Tridiagonal", 3, {2, -1, 0, -1, 2, -1, 0, -1, 2},
                                 {2 + std::sqrt(2.0), 2, 2 - std::sqrt(2.0)}},
                      JacobiCase{"NegativeDefinite", 2, {-4, 0, 0, -1}, {-1, -4}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Jacobi, AllOnesPutsThreeZeroZeroOnTheDiagonalPositions)
{
    std::vector<double> a(6, 1.0);
    // With the last argument 1 no vectors are asked for, so r can be null; packed 0, 2 and 5 are
    // the diagonal.
    ASSERT_EQ(jacobi(a.data(), nullptr, 3, 1), 1);
    EXPECT_NEAR(a[0], 3.0, 1e-14);
    EXPECT_NEAR(a[2], 0.0, 1e-14);
    EXPECT_NEAR(a[5], 0.0, 1e-14);
}

TEST(Jacobi, EigenvaluesOnlyLeavesTheVectorArrayAlone)
{
    std::vector<double> a = pack(3, {4, 1, 2, 1, 5, 3, 2, 3, 6});
    std::vector<double> r(9, 7.0);
    ASSERT_EQ(jacobi(a.data(), r.data(), 3, 1), 1);
    for (double x : r)
        EXPECT_EQ(x, 7.0);
    EXPECT_GT(diag(a, 0), diag(a, 1));
    EXPECT_GT(diag(a, 1), diag(a, 2));
}

TEST(Jacobi, DiagonalMatrixMakesNoAbortPoll)
{
    ScopedRecorder rec;
    rec.escapes = {true};
    std::vector<double> a = pack(3, {1, 0, 0, 0, 3, 0, 0, 0, 2});
    std::vector<double> r(9);
    EXPECT_EQ(jacobi(a.data(), r.data(), 3, 0), 1);
    // Each poll consumes one escape entry, so the unchanged size shows that a matrix with no
    // off-diagonal elements is never polled.
    EXPECT_EQ(rec.escapes.size(), 1u); // never polled
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    // Packed (3, 0, 2, 0, 0, 1) is the diagonal 3, 2, 1: the values are sorted descending in
    // place.
    EXPECT_EQ(a, (std::vector<double>{3, 0, 2, 0, 0, 1}));
    // Eigenvector 1 is e2, 2 is e3, 3 is e1.
    EXPECT_EQ(r, (std::vector<double>{0, 1, 0, 0, 0, 1, 1, 0, 0}));
}

TEST(Jacobi, AbortAtThePollReturnsZeroWithTheMatrixUntouched)
{
    ScopedRecorder rec;
    rec.escapes = {true};
    rec.answers = {MsgAnswer::Cancel};
    const std::vector<double> start = pack(3, {1, 2, 0, 2, 5, 1, 0, 1, 9});
    std::vector<double> a = start;
    std::vector<double> r(9, 4.0);
    EXPECT_EQ(jacobi(a.data(), r.data(), 3, 0), 0);
    EXPECT_EQ(a, start);
    // r is already the identity at the poll, while the packed matrix is still unrotated when the
    // run is cancelled.
    EXPECT_EQ(r, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, kHaltText);
    EXPECT_EQ(rec.log[0].caption, "");
    EXPECT_EQ(rec.log[0].buttons, MsgButtons::OkCancel);
}

TEST(Jacobi, ContinuingAfterEscapeFinishesAndPollsOncePerSweep)
{
    ScopedRecorder rec;
    // The first poll sees no escape and the second an escape answered Ok; the 100 extra entries
    // keep the recorder from running out of polls.
    rec.escapes = {false, true};
    rec.answers = {MsgAnswer::Ok};
    for (int i = 0; i < 100; ++i)
        rec.escapes.push_back(false);
    std::vector<double> a = pack(3, {1, 2, 0, 2, 5, 1, 0, 1, 9});
    EXPECT_EQ(jacobi(a.data(), nullptr, 3, 1), 1);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, kHaltText);
    // Polls are counted as the escape entries consumed from the 102 supplied.
    const std::size_t polls = 102 - rec.escapes.size();
    // At least two thresholds, each ended by a sweep without rotations.
    EXPECT_GE(polls, 4u);
    EXPECT_LE(polls, 40u);
    // Eigenvalues of the matrix by numpy.linalg.eigvalsh.
    EXPECT_NEAR(diag(a, 0), 9.26451408048804, 1e-12);
    EXPECT_NEAR(diag(a, 1), 5.58075599750376, 1e-12);
    EXPECT_NEAR(diag(a, 2), 0.1547299220082005, 1e-12);
}

TEST(Jacobi, RandomSymmetricMatricesAgreeWithLapack)
{
#ifndef KELNARO_HAVE_LAPACK
    GTEST_SKIP() << "LAPACK not found: the comparison with dsyevd is skipped";
#else
    std::mt19937_64 rng(77);
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        std::vector<double> full = randommatrix(n, rng);
        // randommatrix fills the whole array; copying the upper triangle into the lower one makes
        // the matrix symmetric for LAPACK and the residual.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < i; ++j)
                full[i * n + j] = full[j * n + i];
        std::vector<double> ref;
        ASSERT_TRUE(lapacksymmetric(n, full, ref));
        // dsyevd returns ascending eigenvalues; reversing puts them in the descending order jacobi
        // leaves.
        std::reverse(ref.begin(), ref.end());
        // The floor keeps the tolerance above zero even if every eigenvalue is zero.
        double scale = 1e-300;
        for (double x : ref)
            scale = std::max(scale, std::fabs(x));
        std::vector<double> a = pack(n, full);
        std::vector<double> r(n * n);
        ASSERT_EQ(jacobi(a.data(), r.data(), n, 0), 1);
        for (int k = 0; k < n; ++k) {
            EXPECT_NEAR(diag(a, k), ref[k], 1e-10 * scale) << k;
            // The sweeps stop once every off-diagonal element is below 1e-6 |A| / n.
            double res = 0.0;
            for (int i = 0; i < n; ++i) {
                double av = 0.0;
                for (int j = 0; j < n; ++j)
                    av += full[i * n + j] * r[k * n + j];
                res += (av - diag(a, k) * r[k * n + i]) * (av - diag(a, k) * r[k * n + i]);
            }
            // The Euclidean residual |A v - lambda v| of each vector is held to the same 1e-6
            // relative bound as the stopping rule.
            EXPECT_LE(std::sqrt(res), 1e-6 * scale) << k;
        }
    }
#endif
}

} // namespace
