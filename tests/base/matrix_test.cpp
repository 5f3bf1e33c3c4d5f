// Matrix inversion against numpy references, the 3 x 3 solver and helpers, and the
// view-rotation step against the axis-angle rotation.
#include "base/matrix.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// One reference case, with the matrix and its inverse stored row-major as n × n values.
struct InverseCase {
    std::string name;
    int n = 0;
    std::vector<double> matrix; // row by row
    double det = 0;
    std::vector<double> inverse; // row by row
};

// Reads the reference cases written by tools/make_inverse_reference.py.
std::vector<InverseCase> readinversecases(int& declared)
{
    // If the file cannot be opened, nothing is read: cases stays empty and declared stays -1, so
    // the test's count check fails.
    std::ifstream in(std::string(KELNARO_TEST_DATA_DIR) + "/matrix/inverse_reference.txt");
    std::vector<InverseCase> cases;
    std::string word;
    declared = -1;
    while (in >> word) {
        // A word starting with '#' begins a comment, and the rest of its line is discarded.
        if (word[0] == '#') {
            std::getline(in, word);
        } else if (word == "case") {
            // A case is laid out as "case", then a name and the order n, then n × n matrix values,
            // then one label word and the determinant, then n × n inverse values.
            InverseCase c;
            in >> c.name >> c.n;
            c.matrix.resize(static_cast<size_t>(c.n * c.n));
            c.inverse.resize(c.matrix.size());
            for (double& v : c.matrix)
                in >> v;
            in >> word >> c.det;
            for (double& v : c.inverse)
                in >> v;
            // A failed read drops the partly read case and ends all reading, so a truncated file
            // yields fewer cases than it declared.
            if (!in)
                break;
            cases.push_back(c);
        } else if (word == "end") {
            in >> declared;
        }
    }
    return cases;
}

void expectnear3(const double got[3][3], const double want[3][3], double tol)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[r][c], want[r][c], tol) << "element " << r << ", " << c;
}

} // namespace

TEST(InvertMatrix, MatchesNumpyForOrdersOneToTwelve)
{
    int declared = 0;
    std::vector<InverseCase> cases = readinversecases(declared);
    // Comparing against the count after "end" turns a truncated file into a failure rather than a
    // pass on fewer cases.
    ASSERT_EQ(static_cast<int>(cases.size()), declared) << "reference file incomplete";
    // The fixed count also catches a file that was shortened but is still self-consistent.
    ASSERT_EQ(declared, 36);
    for (const InverseCase& c : cases) {
        SCOPED_TRACE(c.name + " n=" + std::to_string(c.n));
        std::vector<double> a = c.matrix;
        std::vector<int> rows(static_cast<size_t>(c.n)), cols(static_cast<size_t>(c.n));
        // -99 is preset so that a call which never writes the determinant fails the next check.
        double det = -99;
        // The inverse replaces a in place. rows and cols are n-int work arrays that the caller
        // supplies.
        invertmatrix(a.data(), c.n, &det, rows.data(), cols.data());
        // The tolerance is relative, so a zero reference determinant requires an exact match.
        EXPECT_NEAR(det, c.det, 1e-10 * std::fabs(c.det));
        // Each column of the inverse is compared at its own scale (rows of the matrices differ
        // in scale by up to twelve orders of magnitude).
        for (int j = 0; j < c.n; ++j) {
            // scale is the largest magnitude in column j of the reference inverse. An all-zero
            // column gives scale 0 and demands an exact match.
            double scale = 0;
            for (int i = 0; i < c.n; ++i)
                scale = std::fmax(scale, std::fabs(c.inverse[static_cast<size_t>(i * c.n + j)]));
            for (int i = 0; i < c.n; ++i) {
                size_t k = static_cast<size_t>(i * c.n + j);
                EXPECT_NEAR(a[k], c.inverse[k], 1e-9 * scale) << "row " << i << " col " << j;
            }
        }
        // Stored column by column, the same matrix gives the same inverse column by column.
        std::vector<double> t(c.matrix.size());
        // Element (i, j) moves to (j, i). The transpose has the same determinant and its inverse
        // is the transpose of the inverse, so t afterwards must equal a transposed.
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j)
                t[static_cast<size_t>(j * c.n + i)] = c.matrix[static_cast<size_t>(i * c.n + j)];
        // This two-argument form returns the determinant instead of writing it through a pointer.
        EXPECT_NEAR(invertmatrix(t.data(), c.n), c.det, 1e-10 * std::fabs(c.det));
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j)
                EXPECT_NEAR(t[static_cast<size_t>(j * c.n + i)],
                            a[static_cast<size_t>(i * c.n + j)],
                            1e-12 * (1 + std::fabs(a[static_cast<size_t>(i * c.n + j)])));
    }
}

TEST(InvertMatrix, SmallCasesSingularAndBadlyScaledPivots)
{
    const struct {
        const char* name;
        std::vector<double> m;
        double det;
        std::vector<double> inverse; // empty: not checked
    } cases[] = {
        {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"rows 1 and 2 exchanged", {0, 1, 0, 1, 0, 0, 0, 0, 1}, -1, {0, 1, 0, 1, 0, 0, 0, 0, 1}},
        {"cyclic permutation", {0, 0, 2, 1, 0, 0, 0, 4, 0}, 8, {0, 1, 0, 0, 0, 0.25, 0.5, 0, 0}},
        {"order 1", {5}, 5, {0.2}},
        {"tiny pivot", {1e-21, 0, 0, 0, 1, 0, 0, 0, 1}, 0, {}},
        {"huge pivot", {2e30, 0, 0, 0, 1, 0, 0, 0, 1}, 0, {}},
        {"singular rows", {1, 2, 2, 4}, 0, {}},
        {"zero matrix", {0, 0, 0, 0}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> a = c.m;
        // The order comes from the element count: 9 gives 3, 4 gives 2, 1 gives 1. lround absorbs
        // any inexact sqrt.
        int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(a.size()))));
        EXPECT_DOUBLE_EQ(invertmatrix(a.data(), n), c.det);
        for (size_t k = 0; k < c.inverse.size(); ++k)
            EXPECT_DOUBLE_EQ(a[k], c.inverse[k]) << "element " << k;
    }
}

// Each row of the unit matrix is one right-hand side, and the last argument is how many rows to
// solve, so diagonal 4 yields 0.25.
TEST(Solve3x3, ReciprocalOfACubicMetric)
{
    const double g[3][3] = {{4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    const double unit[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double x[3][3];
    solve3x3(g, x, unit, 3);
    const double want[3][3] = {{0.25, 0, 0}, {0, 0.25, 0}, {0, 0, 0.25}};
    expectnear3(x, want, 1e-15);
}

TEST(Solve3x3, ColumnsOfTheFirstArgumentWithPivoting)
{
    // a[j] is column j of M; zero leading entries force the row exchanges.
    const double a[3][3] = {{0, 2, -1}, {3, 0.5, 4}, {1, -2, 0}};
    const double b[3][3] = {{1, 2, 3}, {-4, 0, 5}, {0, 0, 1}};
    double x[3][3];
    solve3x3(a, x, b, 3);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 3; ++i) {
            // x[r] solves M x = b[r] with M[i][j] = a[j][i], so row i of the product is a[0][i] x0
            // + a[1][i] x1 + a[2][i] x2.
            double mx = a[0][i] * x[r][0] + a[1][i] * x[r][1] + a[2][i] * x[r][2];
            EXPECT_NEAR(mx, b[r][i], 1e-13) << "right-hand side " << r << " row " << i;
        }
    double one[1][3];
    // With a count of 1 only the first right-hand side is solved, and it must match row 0 of the
    // full solve, so the sides are solved independently.
    solve3x3(a, one, b, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(one[0][i], x[0][i]);
}

TEST(Solve3x3, SingularMatrixGivesLargeFiniteValues)
{
    const double zero[3][3] = {};
    const double b[2][3] = {{0, 0, 0}, {1, 0, 0}};
    double x[2][3];
    solve3x3(zero, x, b, 2);
    double largest = 0;
    for (int i = 0; i < 3; ++i) {
        // A zero right-hand side gives exact zeros, with no 0/0 NaN, even though every pivot is
        // zero.
        EXPECT_EQ(x[0][i], 0.0);
        EXPECT_TRUE(std::isfinite(x[1][i]));
        largest = std::fmax(largest, std::fabs(x[1][i]));
    }
    EXPECT_DOUBLE_EQ(largest, 1e25); // every diagonal became 1e-25
}

TEST(Small3x3, IdentityProductAndBilinearForm)
{
    double m[3][3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    // identity3 overwrites all nine entries, including the off-diagonal 9s.
    identity3(m);
    const double id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    expectnear3(m, id, 0);

    const double a[3][3] = {{1, 2, 0}, {0, 1, 3}, {4, 0, 1}};
    double b[3][3] = {{2, 0, 1}, {1, 1, 0}, {0, 3, 1}};
    // The product is written into the second argument. a is left unchanged and b is replaced.
    matmul3(a, b); // b . a, worked by hand
    const double ba[3][3] = {{6, 4, 1}, {1, 3, 3}, {4, 3, 10}};
    expectnear3(b, ba, 0);

    // u^T M^T w by hand: M^T w = (1*1+0*2+4*3, 2*1+1*2+0*3, 0*1+3*2+1*3) = (13, 4, 9).
    const double u[3] = {1, -1, 2}, w[3] = {1, 2, 3};
    EXPECT_DOUBLE_EQ(bilinear3(u, a, w), 13 - 4 + 18);
}

namespace {

// The transpose of the right-handed rotation by angle (radians) about the unit axis n.
void rodriguestransposed(const double n[3], double angle, double out[3][3])
{
    // This builds R = c I + s [n]× + t n nᵀ and writes out its transpose, which is the rotation by
    // -angle about n.
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    double r[3][3] = {
        {t * n[0] * n[0] + c, t * n[0] * n[1] - s * n[2], t * n[0] * n[2] + s * n[1]},
        {t * n[0] * n[1] + s * n[2], t * n[1] * n[1] + c, t * n[1] * n[2] - s * n[0]},
        {t * n[0] * n[2] - s * n[1], t * n[1] * n[2] + s * n[0], t * n[2] * n[2] + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = r[j][i];
}

} // namespace

TEST(RotateOrient, QuarterTurnsAboutZ)
{
    ScopedAppState keep;
    appdefaults();
    identity3(AppState.viewRotation);
    AppState.rotationAxis[0] = 0;
    AppState.rotationAxis[1] = 0;
    // The axis is not unit length. The any-axis test compares against a normalised axis, so only
    // its direction counts.
    AppState.rotationAxis[2] = 2;
    double angle = 90;
    rotateorient(&angle);
    // This is the transpose of the 90° turn about z that maps x to y.
    const double step[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    // The kept constants (sqrt2 to nine decimals, the degree factor) put the step ~2e-8 off.
    expectnear3(AppState.stepRotation, step, 1e-7);
    const double id[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // viewRotationCopy holds the view from before the step, here the identity, and it must be
    // exact.
    expectnear3(AppState.viewRotationCopy, id, 0);
    // Three more quarter turns make four in total, which brings the view back to the identity.
    for (int i = 0; i < 3; ++i)
        rotateorient(&angle);
    expectnear3(AppState.viewRotation, id, 1e-7);
}

TEST(RotateOrient, AnyAxisAccumulatesTheTransposedRotation)
{
    ScopedAppState keep;
    appdefaults();
    identity3(AppState.viewRotation);
    const struct {
        double axis[3];
        double angle; // degrees
    } steps[] = {{{1, 2, 3}, 30}, {{-0.5, 0, 4}, -75}, {{0, 1e-3, 0}, 200}, {{3, 3, 3}, 12.5}};
    double expected[3][3];
    identity3(expected);
    for (const auto& s : steps) {
        for (int k = 0; k < 3; ++k)
            AppState.rotationAxis[k] = s.axis[k];
        double len = std::sqrt(s.axis[0] * s.axis[0] + s.axis[1] * s.axis[1] +
                               s.axis[2] * s.axis[2]);
        const double n[3] = {s.axis[0] / len, s.axis[1] / len, s.axis[2] / len};
        double step[3][3];
        // Full-precision pi is used here. rotateorient's own constants differ by about 2e-8, which
        // is why the tolerance below is 1e-7.
        rodriguestransposed(n, s.angle * 3.14159265358979 / 180, step);
        rotateorient(&s.angle);
        expectnear3(AppState.stepRotation, step, 1e-7);
        // matmul3(step, expected) sets expected to expected · step, so each new step multiplies
        // the accumulated view on the right.
        matmul3(step, expected);
        expectnear3(AppState.viewRotation, expected, 1e-7);
    }
}

TEST(RotateOrient, ZeroAxisChangesNothing)
{
    ScopedAppState keep;
    appdefaults();
    // A non-identity view, with 7 written into the step and copy matrices as markers, shows
    // whether anything gets written.
    const double view[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            AppState.viewRotation[r][c] = view[r][c];
            AppState.stepRotation[r][c] = 7;
            AppState.viewRotationCopy[r][c] = 7;
            AppState.rotationAxis[c] = 0;
        }
    double angle = 45;
    // With a zero axis there is no direction to normalise. The call leaves the view, the step and
    // the copy exactly as they were.
    rotateorient(&angle);
    expectnear3(AppState.viewRotation, view, 0);
    EXPECT_EQ(AppState.stepRotation[1][1], 7);
    EXPECT_EQ(AppState.viewRotationCopy[2][0], 7);
}
