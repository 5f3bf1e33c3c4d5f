// Shifted double-step QR iteration on an upper Hessenberg matrix with accumulation of the
// transformations, and back-substitution of the eigenvectors, after EISPACK hqr2 (Peters and
// Wilkinson, Handbook for Automatic Computation II, contribution II/15), with Smith's complex
// division (Golub and Van Loan, Matrix Computations, 3.5).
#include "platform/msgservice.h"
#include "solve/feigenwork.h"

#include <algorithm>
#include <cmath>

namespace {

// Iterations allowed for one eigenvalue before the solver gives up.
constexpr int kMaxIterations = 50;
// Every this many iterations without convergence the shift is made exceptional.
constexpr int kExceptionalEvery = 10;
// Exceptional shift (hqr2): x = y = 0.75 s, w = -0.4375 s^2 with s the last two subdiagonals.
constexpr double kExceptionalShift = 0.75;
constexpr double kExceptionalProduct = -0.4375;
// Result of the iteration when the back-substitution finds a zero Schur form.
constexpr int kZeroNormResult = 99;

// Fields of one stored reflection in FeigenWork::sweep.
enum SweepField { kOrder = 0, kX, kY, kZ, kQ, kR };

// |a| with the sign of b, b = 0 counting as positive.
double signof(double a, double b)
{
    return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}

// ---------------------------------------------------------------------------
// REFLECTIONS OF ONE SWEEP
// ---------------------------------------------------------------------------

// The column operation of a stored reflection on one row: columns k..k+2 (k..k+1 for order 2).
inline void reflectrow(double* row, int k, const double* f)
{
    if (f[kOrder] == 3.0) {
        const double p = f[kX] * row[k] + f[kY] * row[k + 1] + f[kZ] * row[k + 2];
        row[k] = row[k] - p;
        row[k + 1] = row[k + 1] - p * f[kQ];
        row[k + 2] = row[k + 2] - p * f[kR];
    } else if (f[kOrder] == 2.0) {
        const double p = f[kX] * row[k] + f[kY] * row[k + 1];
        row[k] = row[k] - p;
        row[k + 1] = row[k + 1] - p * f[kQ];
    }
}

// The reflections kFrom..kLast on a block of kReflectRows rows held column by column (column
// kFrom first): each operation runs along the block for all its rows at once.
void reflectblock(double* buffer, const double* sweep, int kFrom, int kLast)
{
    constexpr int B = kReflectRows;
    for (int k = kFrom; k <= kLast; ++k) {
        const double* f = sweep + kSweepFields * k;
        double* b = buffer + (k - kFrom) * B;
        const double x = f[kX], y = f[kY], q = f[kQ];
        if (f[kOrder] == 3.0) {
            const double z = f[kZ], rr = f[kR];
            for (int r = 0; r < B; ++r) {
                const double p = x * b[r] + y * b[B + r] + z * b[2 * B + r];
                b[r] = b[r] - p;
                b[B + r] = b[B + r] - p * q;
                b[2 * B + r] = b[2 * B + r] - p * rr;
            }
        } else if (f[kOrder] == 2.0) {
            for (int r = 0; r < B; ++r) {
                const double p = x * b[r] + y * b[B + r];
                b[r] = b[r] - p;
                b[B + r] = b[B + r] - p * q;
            }
        }
    }
}

// Applies the stored reflections kFirst..kLast, in order, to rows first..last (columns up to
// lastColumn); with staircase set, row i takes only those from i+1 on. Each row sees the same operations in the same order as when every
// reflection is applied to all rows before the next. Rows go kReflectRows at a time through a
// buffer that holds them column by column, so that one operation runs along the buffer for all of
// them at once; a group's first few reflections, which not all its rows take, go row by row.
void reflectrows(double** rows, int first, int last, const double* sweep, int kFirst, int kLast,
                 int lastColumn, bool staircase, double* buffer)
{
    constexpr int B = kReflectRows;
    auto kstart = [&](int row) { return staircase ? std::max(kFirst, row + 1) : kFirst; };
    int i = first;
    for (; i + B - 1 <= last; i += B) {
        const int kCommon = kstart(i + B - 1); // the first reflection all rows take
        if (kCommon > kLast)
            break;
        for (int r = 0; r < B; ++r) {
            double* row = rows[i + r];
            for (int k = kstart(i + r); k < kCommon; ++k)
                reflectrow(row, k, sweep + kSweepFields * k);
        }
        const int width = lastColumn - kCommon + 1;
        for (int r = 0; r < B; ++r) {
            const double* row = rows[i + r] + kCommon;
            for (int c = 0; c < width; ++c)
                buffer[c * B + r] = row[c];
        }
        reflectblock(buffer, sweep, kCommon, kLast);
        for (int r = 0; r < B; ++r) {
            double* row = rows[i + r] + kCommon;
            for (int c = 0; c < width; ++c)
                row[c] = buffer[c * B + r];
        }
    }
    for (; i <= last; ++i) {
        double* row = rows[i];
        for (int k = kstart(i); k <= kLast; ++k)
            reflectrow(row, k, sweep + kSweepFields * k);
    }
}

// ---------------------------------------------------------------------------
// QR ITERATION
// ---------------------------------------------------------------------------

// One double-shift QR sweep over rows and columns m..en with the shift quantities p, q, r of
// row m. Row operations and the column operations on the rows next to the bulge are made at once;
// the column operations on the rows above it and on the vectors are kept and applied row by row
// when the sweep ends, each row taking them in the same order.
void qrsweep(FeigenWork& w, int l, int m, int en, double p, double q, double r)
{
    double** a = w.a;
    const int n = w.n;
    const int na = en - 1;
    double* sweep = w.sweep;

    for (int k = m; k <= na; ++k) {
        double* f = sweep + kSweepFields * k;
        const bool notlast = k != na;
        double x = 0.0;
        if (k != m) {
            p = a[k][k - 1];
            q = a[k + 1][k - 1];
            r = notlast ? a[k + 2][k - 1] : 0.0;
            x = std::fabs(p) + std::fabs(q) + std::fabs(r);
            if (x == 0.0) {
                f[kOrder] = 0.0;
                continue;
            }
            p /= x;
            q /= x;
            r /= x;
        }
        const double s = signof(std::sqrt(p * p + q * q + r * r), p);
        if (k != m)
            a[k][k - 1] = -s * x;
        else if (l != m)
            a[k][k - 1] = -a[k][k - 1];
        p += s;
        x = p / s;
        const double y = q / s;
        const double zz = r / s;
        q /= p;
        r /= p;
        f[kOrder] = notlast ? 3.0 : 2.0;
        f[kX] = x;
        f[kY] = y;
        f[kZ] = zz;
        f[kQ] = q;
        f[kR] = r;

        // Row operation on rows k..k+2 (k..k+1 at the last step), along the rows.
        double* __restrict rk = a[k];
        double* __restrict rk1 = a[k + 1];
        if (notlast) {
            double* __restrict rk2 = a[k + 2];
            for (int j = k; j < n; ++j) {
                const double pj = rk[j] + q * rk1[j] + r * rk2[j];
                rk[j] = rk[j] - pj * x;
                rk1[j] = rk1[j] - pj * y;
                rk2[j] = rk2[j] - pj * zz;
            }
        } else {
            for (int j = k; j < n; ++j) {
                const double pj = rk[j] + q * rk1[j];
                rk[j] = rk[j] - pj * x;
                rk1[j] = rk1[j] - pj * y;
            }
        }
        // Column operation now on the rows the next steps read: k..min(en, k+3).
        const int last = std::min(en, k + 3);
        for (int i = k; i <= last; ++i)
            reflectrow(a[i], k, f);
    }

    // The kept column operations: rows above m take all of them, row i of m..en those after its
    // own step; the vectors take all of them.
    reflectrows(a, 0, na - 1, sweep, m, na, en, true, w.rows);
    if (w.wantVectors)
        reflectrows(w.z, w.low, w.high, sweep, m, na, en, false, w.rows);
}

// Plane rotation of rows and columns na, en (and of the vector columns) that makes the 2 x 2
// block of a real pair triangular.
void rotatepair(FeigenWork& w, int en, double p, double q)
{
    double** a = w.a;
    const int n = w.n;
    const int na = en - 1;
    double* __restrict rna = a[na];
    double* __restrict ren = a[en];
    for (int j = na; j < n; ++j) {
        const double zz = rna[j];
        rna[j] = q * zz + p * ren[j];
        ren[j] = q * ren[j] - p * zz;
    }
    for (int i = 0; i <= en; ++i) {
        double* row = a[i];
        const double zz = row[na];
        row[na] = q * zz + p * row[en];
        row[en] = q * row[en] - p * zz;
    }
    if (!w.wantVectors)
        return;
    for (int i = w.low; i <= w.high; ++i) {
        double* row = w.z[i];
        const double zz = row[na];
        row[na] = q * zz + p * row[en];
        row[en] = q * row[en] - p * zz;
    }
}

// The two roots of the trailing 2 x 2 block at na = en-1, en: a real pair (then the block is
// rotated to triangular form) or a complex pair.
void tworoots(FeigenWork& w, int en, double x, double y, double wprod, double t, int its)
{
    double** a = w.a;
    const int na = en - 1;
    const double p = (y - x) / 2.0;
    const double q = p * p + wprod;
    double zz = std::sqrt(std::fabs(q));
    a[en][en] = x + t;
    x = a[en][en];
    a[na][na] = y + t;
    w.counts[na] = its;
    w.counts[en] = -its;
    if (q < 0.0) {
        w.wr[na] = x + p;
        w.wr[en] = x + p;
        w.wi[na] = zz;
        w.wi[en] = -zz;
        return;
    }
    zz = p + signof(zz, p);
    w.wr[na] = x + zz;
    w.wr[en] = w.wr[na];
    if (zz != 0.0)
        w.wr[en] = x - wprod / zz;
    w.wi[na] = 0.0;
    w.wi[en] = 0.0;
    // The subdiagonal element is not negligible here, so s is never zero.
    const double sub = a[en][na];
    const double s = std::fabs(sub) + std::fabs(zz);
    double rp = sub / s;
    double rq = zz / s;
    const double r = std::sqrt(rp * rp + rq * rq);
    rp /= r;
    rq /= r;
    rotatepair(w, en, rp, rq);
}

// ---------------------------------------------------------------------------
// BACK-SUBSTITUTION
// ---------------------------------------------------------------------------

// Vector of the real eigenvalue at en: solves the quasi-triangular system upwards from
// a[en][en] = 1 in a copy of column en.
void backsubreal(FeigenWork& w, int en, double norm)
{
    double** h = w.a;
    double* col = w.columns;
    const double p = w.wr[en];
    const int na = en - 1;
    for (int j = 0; j <= en; ++j)
        col[j] = h[j][en];
    col[en] = 1.0;
    int m = en;
    double zz = 0.0, s = 0.0;
    for (int i = na; i >= 0; --i) {
        const double* row = h[i];
        const double wv = row[i] - p;
        double r = col[i];
        for (int j = m; j <= na; ++j)
            r += row[j] * col[j];
        if (w.wi[i] < 0.0) {
            zz = wv;
            s = r;
            continue;
        }
        m = i;
        if (w.wi[i] == 0.0) {
            const double t = wv != 0.0 ? wv : kFeigenEps * norm;
            col[i] = -r / t;
            continue;
        }
        // Rows i, i+1 hold a complex pair: a real 2 x 2 system.
        const double x = row[i + 1];
        const double y = h[i + 1][i];
        const double q = (w.wr[i] - p) * (w.wr[i] - p) + w.wi[i] * w.wi[i];
        const double t = (x * s - zz * r) / q;
        col[i] = t;
        if (std::fabs(x) > std::fabs(zz))
            col[i + 1] = (-r - wv * t) / x;
        else
            col[i + 1] = (-s - y * t) / zz;
    }
    for (int j = 0; j <= en; ++j)
        h[j][en] = col[j];
}

// Vector of the complex pair at na = en-1, en (imaginary part negative at en): real parts in a
// copy of column na, imaginary parts in a copy of column en, last component chosen imaginary.
void backsubcomplex(FeigenWork& w, int en, double norm)
{
    double** h = w.a;
    const int na = en - 1;
    double* cr = w.columns;
    double* ci = w.columns + w.n;
    const double p = w.wr[en];
    const double q = w.wi[en];
    for (int j = 0; j <= en; ++j) {
        cr[j] = h[j][na];
        ci[j] = h[j][en];
    }
    if (std::fabs(h[en][na]) > std::fabs(h[na][en])) {
        cr[na] = q / h[en][na];
        ci[na] = -(h[en][en] - p) / h[en][na];
    } else {
        complexdiv(0.0, -h[na][en], h[na][na] - p, q, cr[na], ci[na]);
    }
    cr[en] = 0.0;
    ci[en] = 1.0;
    int m = na;
    double zz = 0.0, r = 0.0, s = 0.0;
    for (int i = na - 1; i >= 0; --i) {
        const double* row = h[i];
        const double wv = row[i] - p;
        double ra = 0.0;
        double sa = ci[i];
        for (int j = m; j <= na; ++j) {
            ra += row[j] * cr[j];
            sa += row[j] * ci[j];
        }
        if (w.wi[i] < 0.0) {
            zz = wv;
            r = ra;
            s = sa;
            continue;
        }
        m = i;
        if (w.wi[i] == 0.0) {
            complexdiv(-ra, -sa, wv, q, cr[i], ci[i]);
            continue;
        }
        const double x = row[i + 1];
        const double y = h[i + 1][i];
        double vr = (w.wr[i] - p) * (w.wr[i] - p) + w.wi[i] * w.wi[i] - q * q;
        const double vi = (w.wr[i] - p) * 2.0 * q;
        if (vr == 0.0 && vi == 0.0)
            vr = kFeigenEps * norm *
                 (std::fabs(wv) + std::fabs(q) + std::fabs(x) + std::fabs(y) + std::fabs(zz));
        complexdiv(x * r - zz * ra + q * sa, x * s - zz * sa - q * ra, vr, vi, cr[i], ci[i]);
        if (std::fabs(x) > std::fabs(zz) + std::fabs(q)) {
            cr[i + 1] = (-ra - wv * cr[i] + q * ci[i]) / x;
            ci[i + 1] = (-sa - wv * ci[i] - q * cr[i]) / x;
        } else {
            complexdiv(-r - y * cr[i], -s - y * ci[i], zz, q, cr[i + 1], ci[i + 1]);
        }
    }
    for (int j = 0; j <= en; ++j) {
        h[j][na] = cr[j];
        h[j][en] = ci[j];
    }
}

// Multiplies the vector rows low..high by the back-substituted upper triangle:
// z[i][j] = sum over k = low..min(j, high) of z[i][k] h[k][j], summed in ascending k from 0,
// a few rows at a time so that each row of h is read once per group.
void backmultiply(FeigenWork& w)
{
    double** h = w.a;
    double** z = w.z;
    const int n = w.n, low = w.low, high = w.high;
    double* res = w.rows;
    for (int i0 = low; i0 <= high; i0 += kBackMulRows) {
        const int count = std::min(kBackMulRows, high - i0 + 1);
        for (int r = 0; r < count; ++r)
            std::fill(res + r * n + low, res + r * n + n, 0.0);
        for (int k = low; k <= high; ++k) {
            const double* __restrict hk = h[k];
            for (int r = 0; r < count; ++r) {
                const double zk = z[i0 + r][k];
                double* __restrict out = res + r * n;
                for (int j = k; j < n; ++j)
                    out[j] += zk * hk[j];
            }
        }
        for (int r = 0; r < count; ++r)
            std::copy(res + r * n + low, res + r * n + n, z[i0 + r] + low);
    }
}

// Vectors of the quasi-triangular Schur form, then of the Hessenberg matrix. Returns false when
// the form is zero on and above the diagonal.
bool backsubvectors(FeigenWork& w)
{
    double** h = w.a;
    const int n = w.n;
    double norm = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            norm += std::fabs(h[i][j]);
    if (norm == 0.0)
        return false;
    for (int en = n - 1; en >= 0; --en) {
        if (w.wi[en] == 0.0)
            backsubreal(w, en, norm);
        else if (w.wi[en] < 0.0)
            backsubcomplex(w, en, norm);
    }
    // Vectors of the roots isolated by balancing.
    for (int i = 0; i < n; ++i) {
        if (i >= w.low && i <= w.high)
            continue;
        for (int j = i + 1; j < n; ++j)
            w.z[i][j] = h[i][j];
    }
    backmultiply(w);
    return true;
}

} // namespace

bool complexdiv(double a, double b, double c, double d, double& e, double& f)
{
    if (c == 0.0 && d == 0.0)
        return false;
    if (std::fabs(c) >= std::fabs(d)) {
        const double r = d / c;
        const double den = c + d * r;
        e = (a + b * r) / den;
        f = (b - a * r) / den;
    } else {
        const double r = c / d;
        const double den = d + c * r;
        e = (a * r + b) / den;
        f = (b * r - a) / den;
    }
    return true;
}

int hqriterate(FeigenWork& w)
{
    double** a = w.a;
    const int n = w.n, low = w.low;
    for (int i = 0; i < n; ++i) {
        if (i >= low && i <= w.high)
            continue;
        w.wr[i] = a[i][i];
        w.wi[i] = 0.0;
        w.counts[i] = 0;
    }

    double t = 0.0; // accumulated exceptional shifts
    int en = w.high;
    while (en >= low) {
        int its = 0;
        const int na = en - 1;
        for (;;) {
            // Look for a single small subdiagonal element.
            int l = en;
            for (; l > low; --l) {
                if (std::fabs(a[l][l - 1]) <=
                    kFeigenEps * (std::fabs(a[l - 1][l - 1]) + std::fabs(a[l][l])))
                    break;
            }
            double x = a[en][en];
            if (l == en) {
                a[en][en] = x + t;
                w.wr[en] = a[en][en];
                w.wi[en] = 0.0;
                w.counts[en] = its;
                en = na;
                break;
            }
            double y = a[na][na];
            double wprod = a[en][na] * a[na][en];
            if (l == na) {
                tworoots(w, en, x, y, wprod, t, its);
                en -= 2;
                break;
            }
            if (its == kMaxIterations) {
                w.counts[en] = kMaxIterations + 1;
                errormessage("More than 50 iterations in feigen");
                return en;
            }
            if (its != 0 && its % kExceptionalEvery == 0) {
                t += x;
                for (int i = low; i <= en; ++i)
                    a[i][i] -= x;
                const double s = std::fabs(a[en][na]) + std::fabs(a[na][en - 2]);
                x = kExceptionalShift * s;
                y = x;
                wprod = kExceptionalProduct * s * s;
            }
            ++its;

            // Look for two consecutive small subdiagonal elements.
            int m = en - 2;
            double p = 0.0, q = 0.0, r = 0.0;
            for (;; --m) {
                const double zz = a[m][m];
                r = x - zz;
                double s = y - zz;
                p = (r * s - wprod) / a[m + 1][m] + a[m][m + 1];
                q = a[m + 1][m + 1] - zz - r - s;
                r = a[m + 2][m + 1];
                s = std::fabs(p) + std::fabs(q) + std::fabs(r);
                p /= s;
                q /= s;
                r /= s;
                if (m == l)
                    break;
                if (std::fabs(a[m][m - 1]) * (std::fabs(q) + std::fabs(r)) <=
                    kFeigenEps * std::fabs(p) *
                        (std::fabs(a[m - 1][m - 1]) + std::fabs(zz) + std::fabs(a[m + 1][m + 1])))
                    break;
            }
            for (int i = m + 2; i <= en; ++i) {
                a[i][i - 2] = 0.0;
                if (i != m + 2)
                    a[i][i - 3] = 0.0;
            }
            qrsweep(w, l, m, en, p, q, r);
        }
    }

    if (w.wantVectors && !backsubvectors(w))
        return kZeroNormResult;
    return 0;
}
