// The general eigen solver on matrices with hand-derived eigenvalues, its result codes and
// messages, its complex division and its allocation list.
#include "solve/feigen.h"
#include "solve/feigenwork.h"

#include "eigencheck.h"
#include "lapackref.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using cplx = std::complex<double>;
const double kPi = std::acos(-1.0);

struct EigenCase {
    const char* name;
    int n;
    std::vector<double> matrix; // row-major
    std::vector<cplx> eigenvalues;
};

// Companion matrix of x^n + c[0] x^(n-1) + ... + c[n-1]: first row -c, ones below the diagonal.
std::vector<double> companion(const std::vector<double>& c)
{
    // The coefficient count is the matrix order, so n coefficients give an n by n matrix.
    const int n = static_cast<int>(c.size());
    std::vector<double> a(n * n, 0.0);
    // Row 0 holds the negated coefficients; for c = {-1, 1, -1} it reads 1, -1, 1, the polynomial
    // x^3 - x^2 + x - 1.
    for (int j = 0; j < n; ++j)
        a[j] = -c[j];
    // The ones sit at (i, i-1), just below the diagonal, so every other row has a single nonzero
    // entry.
    for (int i = 1; i < n; ++i)
        a[i * n + i - 1] = 1.0;
    return a;
}

// Tridiagonal Toeplitz matrix (sub b, diagonal d, super c): eigenvalues d + 2 sqrt(bc) cos(k pi/(n+1)).
EigenCase toeplitz(const char* name, int n, double b, double d, double c)
{
    // The formula below needs b c >= 0; for b c < 0 sqrt gives NaN, and the caller replaces the
    // eigenvalues. For n = 6, b = 1, c = 4, d = 0.5: 0.5 + 4 cos(k pi / 7).
    EigenCase e{name, n, std::vector<double>(n * n, 0.0), {}};
    for (int i = 0; i < n; ++i) {
        e.matrix[i * n + i] = d;
        if (i > 0)
            e.matrix[i * n + i - 1] = b;
        if (i + 1 < n)
            e.matrix[i * n + i + 1] = c;
    }
    // k runs 1..n, so no eigenvalue repeats the k = 0 or k = n+1 end of the cosine.
    for (int k = 1; k <= n; ++k)
        e.eigenvalues.emplace_back(d + 2.0 * std::sqrt(b * c) * std::cos(k * kPi / (n + 1)), 0.0);
    return e;
}

// D A D^-1 with D = diag(scales): same eigenvalues, rows and columns of very different sizes.
EigenCase graded(const char* name, EigenCase base, const std::vector<double>& scales)
{
    // Element (i, j) is multiplied by scales[i] / scales[j]. With scales 1e6 and 1e-3 that factor
    // reaches 1e9 while the similarity keeps the eigenvalues, so the expected list is reused
    // unchanged.
    const int n = base.n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            base.matrix[i * n + j] *= scales[i] / scales[j];
    base.name = name;
    return base;
}

// P A P' with P the permutation perm: hides a block-triangular structure from the eye but
// not from the balancing.
std::vector<double> permuted(int n, const std::vector<double>& a, const std::vector<int>& perm)
{
    // Element (i, j) moves to (perm[i], perm[j]); with perm {2, 0, 3, 1} the 3 at (0, 0) lands at
    // (2, 2). A permutation similarity keeps the eigenvalues.
    std::vector<double> b(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b[perm[i] * n + perm[j]] = a[i * n + j];
    return b;
}

std::vector<EigenCase> eigencases()
{
    // A rotation by 30 degrees has the eigenvalues cos 30 +- i sin 30.
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    // The roots of x^4 + 1 are (+-1 +- i) / sqrt 2, so each part has magnitude r2.
    const double r2 = std::sqrt(0.5);
    std::vector<EigenCase> cases = {
        {"OneByOne", 1, {-3.5}, {{-3.5, 0}}},
        {"Rotation", 2, {c30, -s30, s30, c30}, {{c30, s30}, {c30, -s30}}},
        {"SymmetricTridiagonal", 3, {2, 1, 0, 1, 2, 1, 0, 1, 2},
         {{2 - std::sqrt(2.0), 0}, {2, 0}, {2 + std::sqrt(2.0), 0}}},
        // x^3 - x^2 + x - 1 = (x - 1)(x^2 + 1)
        {"CubicWithComplexPair", 3, companion({-1, 1, -1}), {{1, 0}, {0, 1}, {0, -1}}},
        // x^4 + 1: two complex pairs
        {"TwoComplexPairs", 4, companion({0, 0, 0, 1}),
         {{r2, r2}, {r2, -r2}, {-r2, r2}, {-r2, -r2}}},
        {"UpperTriangular", 3, {1, 2, 3, 0, 4, 5, 0, 0, 6}, {{1, 0}, {4, 0}, {6, 0}}},
        // A Jordan block written lower triangular: both eigenvalues the diagonal value.
        {"TriangularEqualDiagonal", 2, {2, 0, 3, 2}, {{2, 0}, {2, 0}}},
        // p = -1, q = p^2 + w = 0: a real double root found as a pair, z = 0 on the square root.
        {"DoubleRootPair", 2, {1, -1, 1, 3}, {{2, 0}, {2, 0}}},
        // Rows 3 and column 0 isolate 3 and -1; the middle block gives 2 +- sqrt(35).
        {"IsolatedByBalancing", 4,
         permuted(4, {3, 1, 4, 1, 0, 2, 7, 1, 0, 5, 2, 8, 0, 0, 0, -1}, {2, 0, 3, 1}),
         {{3, 0}, {-1, 0}, {2 + std::sqrt(35.0), 0}, {2 - std::sqrt(35.0), 0}}},
    };
    // With b c = 4, sqrt(b c) = 2 and the eigenvalues are 0.5 + 4 cos(k pi / 7), all real and
    // distinct.
    cases.push_back(toeplitz("NonSymmetricTridiagonal", 6, 1.0, 0.5, 4.0));
    // With b c = -2 the formula's sqrt gives NaN.
    cases.push_back(toeplitz("ComplexTridiagonal", 5, -1.0, 0.25, 2.0)); // b c < 0: imaginary
    // The NaN entries are replaced by 0.25 + i 2 sqrt 2 cos(k pi / 6), the value sqrt(b c) = i
    // sqrt 2 gives in the same formula.
    cases.back().eigenvalues.clear();
    for (int k = 1; k <= 5; ++k)
        cases.back().eigenvalues.emplace_back(0.25, 2.0 * std::sqrt(2.0) * std::cos(k * kPi / 6));
    // The base is symmetric with sqrt(b c) = 1, eigenvalues 2 + 2 cos(k pi / 5); graded renames
    // it, so the empty name never reaches a test.
    cases.push_back(graded("GradedScales", toeplitz("", 4, -1.0, 2.0, -1.0),
                           {1.0, 1e3, 1e6, 1e-3}));
    return cases;
}

// Without this, gtest would print the parameter as raw bytes; the case name identifies it in
// failures.
void PrintTo(const EigenCase& c, std::ostream* os)
{
    *os << c.name;
}

class FeigenCases : public ::testing::TestWithParam<EigenCase> {};

// Each case runs four times, both reductions with and without normalisation, under one tolerance.
TEST_P(FeigenCases, EigenvaluesAndVectorsForEveryReductionAndScaling)
{
    const EigenCase& c = GetParam();
    // scale starts at 1, so eigenvalues below 1 in magnitude are held to an absolute 1e-13 rather
    // than a smaller relative one.
    double scale = 1.0;
    for (const cplx& e : c.eigenvalues)
        scale = std::max(scale, std::abs(e));
    for (int orthogonal : {0, 1}) {
        for (int normalise : {0, 1}) {
            SCOPED_TRACE("orthogonal " + std::to_string(orthogonal) + ", normalise " +
                         std::to_string(normalise));
            // Any message raised during a successful run would land in rec.log, which must stay
            // empty.
            ScopedRecorder rec;
            const EigenRun run = runfeigen(c.n, c.matrix, orthogonal, normalise);
            ASSERT_EQ(run.code, kFeigenOk);
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
            std::string worst;
            EXPECT_LE(eigenvaluemismatch(c.eigenvalues, run.wr, run.wi, scale, &worst), 1e-13)
                << worst;
            checkvectors(c.n, c.matrix, run, 1e-13);
            // A real vector must have unit length. For a complex pair, the columns k and partner
            // together are measured, and the partner is k+1 when wi[k] > 0 and k-1 otherwise.
            if (normalise) {
                for (int k = 0; k < c.n; ++k) {
                    double sum = 0.0;
                    for (int j = 0; j < c.n; ++j) {
                        sum += run.vectors.at(j, k) * run.vectors.at(j, k);
                        if (run.wi[k] != 0.0) {
                            const int partner = run.wi[k] > 0 ? k + 1 : k - 1;
                            sum += run.vectors.at(j, partner) * run.vectors.at(j, partner);
                        }
                    }
                    EXPECT_NEAR(sum, 1.0, 1e-14) << "vector " << k;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FeigenCases, ::testing::ValuesIn(eigencases()),
                         [](const auto& p) { return std::string(p.param.name); });

// At order one the element is the eigenvalue, with a unit vector and zero iterations.
TEST(Feigen, OrderOneGivesTheElementAndTheUnitVector)
{
    const EigenRun run = runfeigen(1, {-3.5});
    ASSERT_EQ(run.code, kFeigenOk);
    EXPECT_EQ(run.wr[0], -3.5);
    EXPECT_EQ(run.wi[0], 0.0);
    EXPECT_EQ(run.vectors.at(0, 0), 1.0);
    EXPECT_EQ(run.counts[0], 0);
}

// Every row and column of a diagonal matrix is isolated, so no iteration runs. Even 0 and 1e-300
// come back exactly, with unit columns as vectors.
TEST(Feigen, DiagonalMatrixIsIsolatedEntirelyByBalancing)
{
    const std::vector<double> d = {4.0, -1.0, 2.5, 0.0, 1e-300};
    const int n = static_cast<int>(d.size());
    std::vector<double> a(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        a[i * n + i] = d[i];
    const EigenRun run = runfeigen(n, a);
    ASSERT_EQ(run.code, kFeigenOk);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(run.wr[i], d[i]);
        EXPECT_EQ(run.wi[i], 0.0);
        EXPECT_EQ(run.counts[i], 0);
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(run.vectors.at(j, i), i == j ? 1.0 : 0.0) << j << "," << i;
    }
}

// A zero norm ends the run with kFeigenZeroNorm and no message, at each order tried.
TEST(Feigen, ZeroMatrixFailsWith499)
{
    for (int n : {2, 3, 7}) {
        SCOPED_TRACE(n);
        ScopedRecorder rec;
        EXPECT_EQ(runfeigen(n, std::vector<double>(n * n, 0.0)).code, kFeigenZeroNorm);
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    }
}

// Iterations are summed with negative counts clipped to 0, since a pair's second index may carry a
// negative marker.
TEST(Feigen, CountsIterationsAndMarksPairsFoundTogether)
{
    // The rotation's pair is found at once: its counts are 0 at both indices. A generic matrix
    // takes iterations; every count lies in 0..50 except the negative partner of a pair.
    const EigenRun rotation = runfeigen(2, {0.0, -1.0, 1.0, 0.0});
    ASSERT_EQ(rotation.code, kFeigenOk);
    EXPECT_EQ(rotation.counts[0], 0);
    EXPECT_EQ(rotation.counts[1], 0);
    // The positive imaginary part comes first in the pair.
    EXPECT_GT(rotation.wi[0], 0.0);

    std::mt19937_64 rng(11);
    const int n = 12;
    const std::vector<double> a = randommatrix(n, rng);
    const EigenRun run = runfeigen(n, a);
    ASSERT_EQ(run.code, kFeigenOk);
    int total = 0;
    for (int k = 0; k < n; ++k)
        total += std::max(run.counts[k], 0);
    EXPECT_GT(total, 0);
    checkvectors(n, a, run, 1e-13);
}

// Mirroring the upper triangle into the lower makes the matrix symmetric; every imaginary part
// must then be exactly 0.
TEST(Feigen, SymmetricInputGivesRealEigenvalues)
{
    std::mt19937_64 rng(5);
    const int n = 25;
    std::vector<double> a = randommatrix(n, rng);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j)
            a[i * n + j] = a[j * n + i];
    const EigenRun run = runfeigen(n, a);
    ASSERT_EQ(run.code, kFeigenOk);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(run.wi[k], 0.0) << k;
    checkvectors(n, a, run, 1e-13);
}

// Exact equality: the run without vectors must produce bit-identical eigenvalues and counts to the
// run with them.
TEST(Feigen, EigenvaluesDoNotDependOnWhetherVectorsAreWanted)
{
    std::mt19937_64 rng(8);
    const int n = 30;
    const std::vector<double> a = randommatrix(n, rng);
    const EigenRun with = runfeigen(n, a);
    RowMatrix copy(n, a);
    std::vector<double> wr(n), wi(n);
    std::vector<int32_t> counts(n);
    // feigen gets its own RowMatrix of a, want 0 and a null vector array.
    ASSERT_EQ(feigen(0, 0, 0, n, copy.ptr(), nullptr, wr.data(), wi.data(), counts.data()),
              kFeigenOk);
    EXPECT_EQ(wr, with.wr);
    EXPECT_EQ(wi, with.wi);
    EXPECT_EQ(counts, with.counts);
}

TEST(Feigen, NonConvergenceShowsItsMessageAndReturns400PlusTheIndex)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Stuck {
        const char* what;
        int n;
        std::vector<double> matrix;
        // index is the eigenvalue position where the count reaches 51, one past the 50-iteration
        // limit.
        int index; // where the iteration gives up
    };
    const Stuck cases[] = {
        // A NaN never lets a subdiagonal element become negligible.
        {"NaN element", 3, {1, 2, 3, 4, nan, 6, 7, 8, 9}, 2},
        // Characteristic polynomial x^4 (x - 2): a fourfold defective eigenvalue 0 on which the
        // shifted iteration converges too slowly for 50 iterations.
        {"nilpotent block of order 4", 5,
         {1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0}, 4},
    };
    for (const Stuck& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRecorder rec;
        const EigenRun run = runfeigen(c.n, c.matrix);
        // The failure code is kFeigenQrBase plus the index where the iteration stopped.
        EXPECT_EQ(run.code, kFeigenQrBase + c.index);
        EXPECT_EQ(run.counts[c.index], 51);
        // Exactly one message: the error text, an "Error" caption and an OK button.
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, "More than 50 iterations in feigen");
        EXPECT_EQ(rec.log[0].caption, "Error");
        EXPECT_EQ(rec.log[0].buttons, MsgButtons::Ok);
    }
}

TEST(Feigen, BadArgumentsGiveCode1)
{
    const int n = 3;
    RowMatrix a(n, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    RowMatrix v(n);
    std::vector<double> wr(n), wi(n);
    std::vector<int32_t> counts(n);
    // The row-pointer arrays are copied with one entry nulled, so feigen must check each row, not
    // only the array pointer.
    std::vector<double*> holedRows = a.rows;
    holedRows[1] = nullptr;
    std::vector<double*> holedVectors = v.rows;
    holedVectors[2] = nullptr;

    struct BadCall {
        const char* what;
        // want is 1 in every call, so the vector array and its rows are checked too.
        int32_t want, n;
        double** a;
        double** v;
        double* wr;
        double* wi;
        int32_t* counts;
    };
    const BadCall calls[] = {
        {"order 0", 1, 0, a.ptr(), v.ptr(), wr.data(), wi.data(), counts.data()},
        {"negative order", 1, -2, a.ptr(), v.ptr(), wr.data(), wi.data(), counts.data()},
        {"no matrix", 1, n, nullptr, v.ptr(), wr.data(), wi.data(), counts.data()},
        {"missing matrix row", 1, n, holedRows.data(), v.ptr(), wr.data(), wi.data(), counts.data()},
        {"no real parts", 1, n, a.ptr(), v.ptr(), nullptr, wi.data(), counts.data()},
        {"no imaginary parts", 1, n, a.ptr(), v.ptr(), wr.data(), nullptr, counts.data()},
        {"no counts", 1, n, a.ptr(), v.ptr(), wr.data(), wi.data(), nullptr},
        {"no vectors", 1, n, a.ptr(), nullptr, wr.data(), wi.data(), counts.data()},
        {"missing vector row", 1, n, a.ptr(), holedVectors.data(), wr.data(), wi.data(),
         counts.data()},
    };
    // Each call changes one argument from a valid call and must give kFeigenBadArguments.
    for (const BadCall& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(feigen(c.want, 0, 0, c.n, c.a, c.v, c.wr, c.wi, c.counts), kFeigenBadArguments);
    }
    // Without vectors the vector array may be missing.
    EXPECT_EQ(feigen(0, 0, 0, n, a.ptr(), nullptr, wr.data(), wi.data(), counts.data()), kFeigenOk);
}

// ---------------------------------------------------------------------------
// COMPLEX DIVISION
// ---------------------------------------------------------------------------

TEST(ComplexDiv, MatchesLongDoubleDivisionAndAvoidsOverflow)
{
    // The case divides a + b i by c + d i; the quotient comes back as e + f i.
    struct Div {
        double a, b, c, d;
    };
    const Div cases[] = {
        {1, 2, 3, 4},        // |c| < |d|
        {1, 2, 4, 3},        // |c| > |d|
        {-5, 0.5, 2, -2},    // |c| = |d|
        {0, -1, 0, 2},       // pure imaginary divisor
        {3, -4, -7, 0},      // real divisor
        {1e300, 1e300, 1e300, 1e300}, // c^2 + d^2 would overflow
        {1e-300, 2e-300, 3e-300, 4e-300}, // c^2 + d^2 would underflow
    };
    for (const Div& t : cases) {
        SCOPED_TRACE(std::to_string(t.a) + "," + std::to_string(t.b) + " / " +
                     std::to_string(t.c) + "," + std::to_string(t.d));
        double e = 0, f = 0;
        ASSERT_TRUE(complexdiv(t.a, t.b, t.c, t.d, e, f));
        // Reference in scaled long double arithmetic.
        const long double s = std::max(std::fabs(t.c), std::fabs(t.d));
        const std::complex<long double> num(t.a / s, t.b / s), den(t.c / s, t.d / s);
        const std::complex<long double> q = num / den;
        // The tolerance is relative to |q|, so the tiny and the huge cases are held to the same
        // relative error.
        EXPECT_NEAR(e, static_cast<double>(q.real()), 1e-15 * std::abs(q));
        EXPECT_NEAR(f, static_cast<double>(q.imag()), 1e-15 * std::abs(q));
    }
    // A zero divisor returns false and leaves e and f as they were.
    double e = 5, f = 6;
    EXPECT_FALSE(complexdiv(1, 1, 0, 0, e, f));
    EXPECT_EQ(e, 5);
    EXPECT_EQ(f, 6);
}

// ---------------------------------------------------------------------------
// ALLOCATION LIST
// ---------------------------------------------------------------------------

TEST(BlockList, AllocatesZeroFilledBlocksAndFreesThemTogether)
{
    // A fresh list is a marked head with no nodes and no failure.
    BlockList* list = blocklistnew();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->kind, kBlockListMarker);
    EXPECT_EQ(list->failed, 0);
    EXPECT_EQ(list->next, nullptr);
    // Blocks must come back zero-filled, checked here on the 100-double block.
    auto* first = static_cast<double*>(blocklistalloc(list, kBlockDoubles, 100));
    auto* second = static_cast<double*>(blocklistalloc(list, kBlockDoubles, 3));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(first[i], 0.0);
    // New nodes go directly behind the head.
    ASSERT_NE(list->next, nullptr);
    EXPECT_EQ(list->next->element, second);
    EXPECT_EQ(list->next->next->element, first);
    EXPECT_TRUE(blocklistok(list));
    blocklistfree(list); // the sanitizer build reports anything left behind
}

TEST(BlockList, IgnoresMissingAndInvalidLists)
{
    EXPECT_EQ(blocklistalloc(nullptr, kBlockDoubles, 4), nullptr);
    EXPECT_FALSE(blocklistok(nullptr));
    // This BlockList was not made by blocklistnew. Allocation, the ok check and freeing must all
    // leave it untouched.
    BlockList notAList{nullptr, 7, 0, nullptr};
    EXPECT_EQ(blocklistalloc(&notAList, kBlockDoubles, 4), nullptr);
    EXPECT_EQ(notAList.next, nullptr);
    EXPECT_EQ(notAList.failed, 0);
    EXPECT_FALSE(blocklistok(&notAList));
    blocklistfree(&notAList); // must not free a block it does not own
    blocklistfree(nullptr);
}

TEST(BlockList, RefusedBlockMarksTheListFailed)
{
    BlockList* list = blocklistnew();
    ASSERT_NE(list, nullptr);
    // A negative count is refused: the call returns null and the list is marked failed.
    EXPECT_EQ(blocklistalloc(list, kBlockDoubles, -1), nullptr);
    EXPECT_FALSE(blocklistok(list));
    // Even so, a node with a null element is linked behind the head, and blocklistfree must handle
    // it.
    ASSERT_NE(list->next, nullptr); // the node is linked even so
    EXPECT_EQ(list->next->element, nullptr);
    blocklistfree(list);
}

} // namespace
