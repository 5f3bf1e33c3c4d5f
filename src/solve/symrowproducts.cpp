// Products through the factors of the symmetry rows. Within a row k of orbit q, the columns of
// an orbit before q take a_k . (Z - T), those of an orbit after q (or of no orbit, where Z is 0)
// take -a_k . T, and q's own columns the orbit's block; so each product needs T and Z applied
// once per orbit, running sums of Z over the orbits, and the orbits' small blocks.
#include "solve/symrowproducts.h"

#include "model/symrowfactors.h"
#include "solve/blas.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <emmintrin.h>

namespace {

// The terms of one sumrows call, gathered before it.
struct Terms {
    std::vector<double> coef;
    std::vector<const double*> rows;
    void clear()
    {
        coef.clear();
        rows.clear();
    }
    void add(double c, const double* r)
    {
        coef.push_back(c);
        rows.push_back(r);
    }
    std::size_t size() const { return coef.size(); }
    void sum(std::size_t p, double* y) const { sumrows(coef.size(), coef.data(), rows.data(), p, y); }
    // Elements from .. from + p - 1 of the sum of terms first .. first + count - 1, into y + from.
    void sum(std::size_t first, std::size_t count, std::size_t from, std::size_t p, double* y) const
    {
        sumrows(count, coef.data() + first, rows.data() + first, p, y + from, from);
    }
};

// Elements a chunk of the orbit passes takes at a time: the orbit's sums over a chunk stay in
// the first-level cache between the steps that use them.
constexpr std::size_t kChunk = 256;
// Orbits of up to this many rows have their rows formed in the same pass as their sums (their
// progress points passed before it); larger ones a row at a time between progress points.
constexpr int kFusedRows = 4;

// The progress points of a product, one for each unit of its share of the step that its rows
// complete (none without progress).
class RowPoints {
public:
    RowPoints(const ProductProgress* p, int rows) : p_(p), rows_(rows) {}
    // Before row k: true when the user halted the calculation.
    bool at(int k)
    {
        if (p_ == nullptr || rows_ <= 0)
            return false;
        const int64_t done = p_->done + p_->span * k / rows_;
        if (done <= last_)
            return false;
        last_ = done;
        return calcpoint(p_->step, done, p_->total);
    }

private:
    const ProductProgress* p_;
    int rows_;
    int64_t last_ = -1;
};

// The rows of a one-row orbit: its sums per direction and its weights stay in registers, four
// elements at a time, instead of going out to memory and back. Per element the same products
// are added in the same order as the general path: T X and Z' X of the orbit's columns (terms
// 2i and 2i + 1 of `orbit`, `width` each), the weights (before - TX) + own T X, the row's own
// terms then a_k . weights; before takes Z' X after the weights.
void onerow(std::size_t t, std::size_t width, const Terms& orbit, std::size_t ownCount,
            const Terms& row, const double* tx, double* before, std::size_t stride, double* y,
            std::size_t from, std::size_t len)
{
    const double* const* rows = orbit.rows.data();
    const double* coef = orbit.coef.data();
    const double* const* ownRows = row.rows.data();
    const double* ownCoef = row.coef.data();
    const double* a = row.coef.data() + ownCount;
    std::size_t e = from;
    for (; e + 4 <= from + len; e += 4) {
        __m128d y0 = _mm_setzero_pd(), y1 = _mm_setzero_pd();
        for (std::size_t o = 0; o < ownCount; ++o) {
            const __m128d c = _mm_set1_pd(ownCoef[o]);
            y0 = _mm_add_pd(y0, _mm_mul_pd(c, _mm_loadu_pd(ownRows[o] + e)));
            y1 = _mm_add_pd(y1, _mm_mul_pd(c, _mm_loadu_pd(ownRows[o] + e + 2)));
        }
        for (std::size_t i = 0; i < t; ++i) {
            __m128d t0 = _mm_setzero_pd(), t1 = _mm_setzero_pd(), z0 = _mm_setzero_pd(),
                    z1 = _mm_setzero_pd();
            const std::size_t ti = 2 * i * width, zi = ti + width;
            for (std::size_t j = 0; j < width; ++j) {
                const __m128d c = _mm_set1_pd(coef[ti + j]);
                t0 = _mm_add_pd(t0, _mm_mul_pd(c, _mm_loadu_pd(rows[ti + j] + e)));
                t1 = _mm_add_pd(t1, _mm_mul_pd(c, _mm_loadu_pd(rows[ti + j] + e + 2)));
            }
            for (std::size_t j = 0; j < width; ++j) {
                const __m128d c = _mm_set1_pd(coef[zi + j]);
                z0 = _mm_add_pd(z0, _mm_mul_pd(c, _mm_loadu_pd(rows[zi + j] + e)));
                z1 = _mm_add_pd(z1, _mm_mul_pd(c, _mm_loadu_pd(rows[zi + j] + e + 2)));
            }
            double* b = before + i * stride + e;
            const double* x = tx + i * stride + e;
            const __m128d b0 = _mm_loadu_pd(b), b1 = _mm_loadu_pd(b + 2);
            const __m128d w0 = _mm_add_pd(_mm_sub_pd(b0, _mm_loadu_pd(x)), t0),
                          w1 = _mm_add_pd(_mm_sub_pd(b1, _mm_loadu_pd(x + 2)), t1);
            _mm_storeu_pd(b, _mm_add_pd(b0, z0));
            _mm_storeu_pd(b + 2, _mm_add_pd(b1, z1));
            const __m128d c = _mm_set1_pd(a[i]);
            y0 = _mm_add_pd(y0, _mm_mul_pd(c, w0));
            y1 = _mm_add_pd(y1, _mm_mul_pd(c, w1));
        }
        _mm_storeu_pd(y + e, y0);
        _mm_storeu_pd(y + e + 2, y1);
    }
    for (; e < from + len; ++e) {
        double s = 0.0;
        for (std::size_t o = 0; o < ownCount; ++o)
            s += ownCoef[o] * ownRows[o][e];
        for (std::size_t i = 0; i < t; ++i) {
            double ts = 0.0, zs = 0.0;
            const std::size_t ti = 2 * i * width, zi = ti + width;
            for (std::size_t j = 0; j < width; ++j)
                ts += coef[ti + j] * rows[ti + j][e];
            for (std::size_t j = 0; j < width; ++j)
                zs += coef[zi + j] * rows[zi + j][e];
            double& b = before[i * stride + e];
            const double w = b - tx[i * stride + e] + ts;
            b += zs;
            s += a[i] * w;
        }
        y[e] = s;
    }
}

} // namespace

bool applyrows(const SymRowFactors& f, int p, const double* x, double* y,
               const ProductProgress* progress)
{
    const std::size_t pp = static_cast<std::size_t>(p);
    return applyrows(f, x, pp, y, pp, pp, progress);
}

bool applyrows(const SymRowFactors& f, const double* x, std::size_t ldx, double* y,
               std::size_t ldy, std::size_t pp, const ProductProgress* progress)
{
    const std::size_t n = static_cast<std::size_t>(f.n), t = static_cast<std::size_t>(f.t);
    // TX = T X (t x p); the running sum of Z' X over the orbits before the current one; an
    // orbit's own T X and Z' X, and what its rows take outside it.
    std::vector<double> tx(t * pp), before(t * pp, 0.0), ownT(t * pp), ownZ(t * pp),
        weights(t * pp);
    Terms terms, rowTerms;
    for (std::size_t i = 0; i < t; ++i) {
        terms.clear();
        for (std::size_t c = 0; c < n; ++c) {
            const double v = f.fixed[i * n + c];
            if (v != 0.0)
                terms.add(v, x + c * ldx);
        }
        terms.sum(pp, &tx[i * pp]);
    }
    RowPoints points(progress, f.m);
    std::vector<std::size_t> rowStart;
    for (int q = 0; q < f.orbits(); ++q) {
        const int c0 = f.columnStart[static_cast<std::size_t>(q)];
        const int c1 = f.columnStart[static_cast<std::size_t>(q) + 1];
        const int k0 = f.orbitStart[static_cast<std::size_t>(q)];
        const int k1 = f.orbitStart[static_cast<std::size_t>(q) + 1];
        const std::size_t width = static_cast<std::size_t>(c1 - c0);
        const int* columns = f.columns.data() + c0;
        const double* own = f.own.data() + static_cast<std::size_t>(f.ownStart[static_cast<std::size_t>(q)]);
        // Outside the orbit row k takes a_k . (before - TX + own T X).
        auto addrow = [&](int k) {
            const double* ownRow = own + static_cast<std::size_t>(k - k0) * width;
            for (std::size_t j = 0; j < width; ++j)
                if (ownRow[j] != 0.0)
                    rowTerms.add(ownRow[j], x + static_cast<std::size_t>(columns[j]) * ldx);
            const double* ak = f.a.data() + static_cast<std::size_t>(k) * t;
            for (std::size_t i = 0; i < t; ++i)
                rowTerms.add(ak[i], &weights[i * pp]);
        };
        // Per direction i, own T X then own Z' X.
        terms.clear();
        for (std::size_t i = 0; i < t; ++i) {
            for (std::size_t j = 0; j < width; ++j) {
                const std::size_t c = static_cast<std::size_t>(columns[j]);
                terms.add(f.fixed[i * n + c], x + c * ldx);
            }
            for (std::size_t j = 0; j < width; ++j) {
                const std::size_t c = static_cast<std::size_t>(columns[j]);
                terms.add(f.inside[c * t + i], x + c * ldx);
            }
        }
        const bool fused = k1 - k0 <= kFusedRows;
        rowTerms.clear();
        rowStart.assign(1, 0);
        if (fused)
            for (int k = k0; k < k1; ++k) {
                if (points.at(k))
                    return false;
                addrow(k);
                rowStart.push_back(rowTerms.size());
            }
        if (k1 - k0 == 1) {
            onerow(t, width, terms, rowTerms.size() - t, rowTerms, tx.data(), before.data(), pp,
                   y + static_cast<std::size_t>(k0) * ldy, 0, pp);
            continue;
        }
        for (std::size_t e0 = 0; e0 < pp; e0 += kChunk) {
            const std::size_t len = std::min(kChunk, pp - e0);
            for (std::size_t i = 0; i < t; ++i) {
                double* ti = &ownT[i * pp];
                double* zi = &ownZ[i * pp];
                terms.sum(2 * i * width, width, e0, len, ti);
                terms.sum((2 * i + 1) * width, width, e0, len, zi);
                double* wi = &weights[i * pp];
                double* bi = &before[i * pp];
                const double* xi = &tx[i * pp];
                for (std::size_t e = e0; e < e0 + len; ++e) {
                    wi[e] = bi[e] - xi[e] + ti[e];
                    bi[e] += zi[e];
                }
            }
            if (fused)
                for (int k = k0; k < k1; ++k) {
                    const std::size_t r = static_cast<std::size_t>(k - k0);
                    rowTerms.sum(rowStart[r], rowStart[r + 1] - rowStart[r], e0, len,
                                 y + static_cast<std::size_t>(k) * ldy);
                }
        }
        if (!fused)
            for (int k = k0; k < k1; ++k) {
                if (points.at(k))
                    return false;
                rowTerms.clear();
                addrow(k);
                rowTerms.sum(pp, y + static_cast<std::size_t>(k) * ldy);
            }
    }
    return true;
}

bool combinerows(const SymRowFactors& f, int p, const double* l, double* d)
{
    const std::size_t n = static_cast<std::size_t>(f.n), t = static_cast<std::size_t>(f.t),
                      pp = static_cast<std::size_t>(p), m = static_cast<std::size_t>(f.m);
    // D' (n x p), column by column of S, then turned round into D.
    double* dt = workarray(WorkSlot::ModeColumns, n * pp);
    if (dt == nullptr)
        return false;
    // AL = A' L (t x p); the running sum of an orbit's A' L over the orbits after it.
    std::vector<double> al(t * pp), after(t * pp, 0.0), ownAL(t * pp), outside(t * pp);
    Terms terms, columnTerms;
    for (std::size_t i = 0; i < t; ++i) {
        terms.clear();
        for (std::size_t k = 0; k < m; ++k)
            terms.add(f.a[k * t + i], l + k * pp);
        terms.sum(pp, &al[i * pp]);
    }
    // Columns of no orbit: -T' AL.
    std::vector<char> inOrbit(n, 0);
    for (int c : f.columns)
        inOrbit[static_cast<std::size_t>(c)] = 1;
    for (std::size_t c = 0; c < n; ++c) {
        if (inOrbit[c])
            continue;
        terms.clear();
        for (std::size_t i = 0; i < t; ++i)
            terms.add(-f.fixed[i * n + c], &al[i * pp]);
        terms.sum(pp, dt + c * pp);
    }
    std::vector<std::size_t> columnStart;
    for (int q = f.orbits() - 1; q >= 0; --q) {
        const int k0 = f.orbitStart[static_cast<std::size_t>(q)];
        const int k1 = f.orbitStart[static_cast<std::size_t>(q) + 1];
        const int c0 = f.columnStart[static_cast<std::size_t>(q)];
        const int c1 = f.columnStart[static_cast<std::size_t>(q) + 1];
        const std::size_t width = static_cast<std::size_t>(c1 - c0),
                          rows = static_cast<std::size_t>(k1 - k0);
        terms.clear();
        for (std::size_t i = 0; i < t; ++i)
            for (int k = k0; k < k1; ++k)
                terms.add(f.a[static_cast<std::size_t>(k) * t + i],
                          l + static_cast<std::size_t>(k) * pp);
        // The rows of the other orbits weigh a column of this one by -T (all of them) and by
        // Z (those after it).
        const double* own = f.own.data() + static_cast<std::size_t>(f.ownStart[static_cast<std::size_t>(q)]);
        columnTerms.clear();
        columnStart.assign(1, 0);
        for (std::size_t j = 0; j < width; ++j) {
            const std::size_t c = static_cast<std::size_t>(f.columns[static_cast<std::size_t>(c0) + j]);
            for (int k = k0; k < k1; ++k) {
                const double v = own[static_cast<std::size_t>(k - k0) * width + j];
                if (v != 0.0)
                    columnTerms.add(v, l + static_cast<std::size_t>(k) * pp);
            }
            for (std::size_t i = 0; i < t; ++i) {
                columnTerms.add(-f.fixed[i * n + c], &outside[i * pp]);
                columnTerms.add(f.inside[c * t + i], &after[i * pp]);
            }
            columnStart.push_back(columnTerms.size());
        }
        for (std::size_t e0 = 0; e0 < pp; e0 += kChunk) {
            const std::size_t len = std::min(kChunk, pp - e0);
            for (std::size_t i = 0; i < t; ++i) {
                terms.sum(i * rows, rows, e0, len, &ownAL[i * pp]);
                for (std::size_t e = i * pp + e0; e < i * pp + e0 + len; ++e)
                    outside[e] = al[e] - ownAL[e];
            }
            for (std::size_t j = 0; j < width; ++j) {
                const std::size_t c = static_cast<std::size_t>(f.columns[static_cast<std::size_t>(c0) + j]);
                columnTerms.sum(columnStart[j], columnStart[j + 1] - columnStart[j], e0, len,
                                dt + c * pp);
            }
            for (std::size_t i = 0; i < t; ++i)
                for (std::size_t e = i * pp + e0; e < i * pp + e0 + len; ++e)
                    after[e] += ownAL[e];
        }
    }
    transposetiled(n, pp, dt, d);
    return true;
}

void sumrows(std::size_t count, const double* coef, const double* const* rows, std::size_t p,
             double* y, std::size_t from)
{
    // Eight elements at a time in four SSE2 registers; the multiply and the add stay apart.
    constexpr std::size_t kLanes = 8;
    std::size_t e = 0;
    for (; e + kLanes <= p; e += kLanes) {
        __m128d s0 = _mm_setzero_pd(), s1 = _mm_setzero_pd(), s2 = _mm_setzero_pd(),
                s3 = _mm_setzero_pd();
        for (std::size_t k = 0; k < count; ++k) {
            const __m128d c = _mm_set1_pd(coef[k]);
            const double* r = rows[k] + from + e;
            s0 = _mm_add_pd(s0, _mm_mul_pd(c, _mm_loadu_pd(r)));
            s1 = _mm_add_pd(s1, _mm_mul_pd(c, _mm_loadu_pd(r + 2)));
            s2 = _mm_add_pd(s2, _mm_mul_pd(c, _mm_loadu_pd(r + 4)));
            s3 = _mm_add_pd(s3, _mm_mul_pd(c, _mm_loadu_pd(r + 6)));
        }
        _mm_storeu_pd(y + e, s0);
        _mm_storeu_pd(y + e + 2, s1);
        _mm_storeu_pd(y + e + 4, s2);
        _mm_storeu_pd(y + e + 6, s3);
    }
    for (; e < p; ++e) {
        double s = 0.0;
        for (std::size_t k = 0; k < count; ++k)
            s += coef[k] * rows[k][from + e];
        y[e] = s;
    }
}

void transposetiled(std::size_t rows, std::size_t cols, const double* src, double* dst)
{
    constexpr std::size_t kTile = 32;
    for (std::size_t r0 = 0; r0 < rows; r0 += kTile)
        for (std::size_t c0 = 0; c0 < cols; c0 += kTile) {
            const std::size_t r1 = std::min(rows, r0 + kTile), c1 = std::min(cols, c0 + kTile);
            for (std::size_t c = c0; c < c1; ++c)
                for (std::size_t r = r0; r < r1; ++r)
                    dst[c * rows + r] = src[r * cols + c];
        }
}
