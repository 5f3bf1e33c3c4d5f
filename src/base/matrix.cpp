// Matrix inversion (Gauss-Jordan with full pivoting, the classic in-place scheme that records
// its row and column exchanges and undoes them at the end), the 3 x 3 solver with partial
// pivoting, 3 x 3 products and the quaternion form of the view-rotation step.
#include "base/matrix.h"

#include "base/appstate.h"

#include <cmath>
#include <vector>

namespace {

// Pivots outside this magnitude range make the matrix count as singular (or badly scaled):
// the inverse would be dominated by rounding or overflow.
constexpr double kPivotTiny = 1e-20;
constexpr double kPivotHuge = 1e30;

// The 3 x 3 solver replaces an exactly zero diagonal by the larger of these: an absolute
// floor, and a value relative to the largest diagonal.
constexpr double kSolveFloor = 1e-25;
constexpr double kSolveRelative = 1e-15;

} // namespace

void invertmatrix(double* a, int n, double* det, int* rowSwap, int* colSwap)
{
    // Element (i, j), 0-based, lives at j n + i: the array is read column by column.
    auto at = [a, n](int i, int j) -> double& { return a[j * n + i]; };
    *det = 1.0;
    for (int k = 0; k < n; ++k) {
        // Full pivoting: the largest magnitude of the remaining block, the diagonal first.
        rowSwap[k] = k;
        colSwap[k] = k;
        double pivot = at(k, k);
        for (int j = k; j < n; ++j) {
            for (int i = k; i < n; ++i) {
                if (std::fabs(at(i, j)) > std::fabs(pivot)) {
                    pivot = at(i, j);
                    rowSwap[k] = i;
                    colSwap[k] = j;
                }
            }
        }
        // Exchanges negate what leaves row (column) k, so the determinant keeps its sign.
        int r = rowSwap[k];
        if (r > k) {
            for (int j = 0; j < n; ++j) {
                double hold = -at(k, j);
                at(k, j) = at(r, j);
                at(r, j) = hold;
            }
        }
        int c = colSwap[k];
        if (c > k) {
            for (int i = 0; i < n; ++i) {
                double hold = -at(i, k);
                at(i, k) = at(i, c);
                at(i, c) = hold;
            }
        }
        if (std::fabs(pivot) < kPivotTiny || std::fabs(pivot) > kPivotHuge) {
            *det = 0.0;
            return;
        }
        for (int i = 0; i < n; ++i)
            if (i != k)
                at(i, k) /= -pivot;
        for (int i = 0; i < n; ++i) {
            if (i == k)
                continue;
            double aik = at(i, k);
            for (int j = 0; j < n; ++j)
                if (j != k)
                    at(i, j) += aik * at(k, j);
        }
        for (int j = 0; j < n; ++j)
            if (j != k)
                at(k, j) /= pivot;
        *det *= pivot;
        at(k, k) = 1.0 / pivot;
    }
    // Undo the exchanges in reverse: a row exchange becomes a column exchange and back.
    for (int k = n - 2; k >= 0; --k) {
        int i = rowSwap[k];
        if (i > k) {
            for (int j = 0; j < n; ++j) {
                double hold = at(j, k);
                at(j, k) = -at(j, i);
                at(j, i) = hold;
            }
        }
        int j = colSwap[k];
        if (j > k) {
            for (int m = 0; m < n; ++m) {
                double hold = at(k, m);
                at(k, m) = -at(j, m);
                at(j, m) = hold;
            }
        }
    }
}

double invertmatrix(double* a, int n)
{
    if (n <= 0)
        return 0.0;
    std::vector<int> rowSwap(static_cast<size_t>(n)), colSwap(static_cast<size_t>(n));
    double det = 0.0;
    invertmatrix(a, n, &det, rowSwap.data(), colSwap.data());
    return det;
}

void solve3x3(const double a[3][3], double x[][3], const double b[][3], int nrhs)
{
    if (nrhs < 1)
        return;
    if (nrhs > 3)
        nrhs = 3;
    double m[3][3];  // m[i][j] = M(i, j): a[j] is column j
    double rhs[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = a[j][i];
    for (int r = 0; r < nrhs; ++r)
        for (int i = 0; i < 3; ++i)
            rhs[r][i] = b[r][i];

    for (int k = 0; k < 2; ++k) {
        // Partial pivoting; on equal magnitudes the last row wins.
        double largest = 0.0;
        int p = k;
        for (int row = k; row < 3; ++row) {
            if (std::fabs(m[row][k]) >= largest) {
                largest = std::fabs(m[row][k]);
                p = row;
            }
        }
        if (p != k) {
            for (int col = k; col < 3; ++col)
                std::swap(m[k][col], m[p][col]);
            for (int r = 0; r < nrhs; ++r)
                std::swap(rhs[r][k], rhs[r][p]);
        }
        if (m[k][k] == 0.0)
            continue;
        for (int row = k + 1; row < 3; ++row) {
            if (m[row][k] == 0.0)
                continue;
            double factor = m[row][k] / m[k][k];
            m[row][k] = 0.0;
            for (int col = k + 1; col < 3; ++col)
                m[row][col] -= factor * m[k][col];
            for (int r = 0; r < nrhs; ++r)
                rhs[r][row] -= factor * rhs[r][k];
        }
    }
    double largestDiagonal = std::fmax(m[0][0], std::fmax(m[1][1], m[2][2])); // signed
    double stand = std::fmax(kSolveFloor, kSolveRelative * largestDiagonal);
    for (int i = 0; i < 3; ++i)
        if (m[i][i] == 0.0)
            m[i][i] = stand;

    for (int r = 0; r < nrhs; ++r) {
        for (int i = 2; i >= 0; --i) {
            double s = rhs[r][i];
            for (int col = i + 1; col < 3; ++col)
                s -= m[i][col] * rhs[r][col];
            rhs[r][i] = s / m[i][i];
            x[r][i] = rhs[r][i];
        }
    }
}

void identity3(double m[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

void matmul3(const double a[3][3], double b[3][3])
{
    double p[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p[r][c] = b[r][0] * a[0][c] + b[r][1] * a[1][c] + b[r][2] * a[2][c];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            b[r][c] = p[r][c];
}

double bilinear3(const double u[3], const double m[3][3], const double w[3])
{
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += u[i] * (w[0] * m[0][i] + w[1] * m[1][i] + w[2] * m[2][i]);
    return sum;
}

void rotateorient(const double* angle)
{
    const double* u = AppState.rotationAxis;
    double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (!angle || length == 0.0)
        return; // no axis to turn about
    double h = AppState.degToRad * *angle / 2.0;
    double s = std::sin(h);
    // Quaternion components scaled by the square root of 2, so that the doubled products of
    // the rotation matrix appear as plain products.
    double scale = AppState.sqrt2 * s / length;
    double X = u[0] * scale, Y = u[1] * scale, Z = u[2] * scale;
    double W = AppState.sqrt2 * std::cos(h);

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            AppState.viewRotationCopy[r][c] = AppState.viewRotation[r][c];
    double (&step)[3][3] = AppState.stepRotation;
    step[0][0] = 1.0 - Y * Y - Z * Z;
    step[0][1] = X * Y + Z * W;
    step[0][2] = Z * X - Y * W;
    step[1][0] = X * Y - Z * W;
    step[1][1] = 1.0 - X * X - Z * Z;
    step[1][2] = Y * Z + X * W;
    step[2][0] = Z * X + Y * W;
    step[2][1] = Y * Z - X * W;
    step[2][2] = 1.0 - X * X - Y * Y;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            AppState.viewRotation[r][c] = AppState.viewRotationCopy[r][0] * step[0][c] +
                                          AppState.viewRotationCopy[r][1] * step[1][c] +
                                          AppState.viewRotationCopy[r][2] * step[2][c];
}
