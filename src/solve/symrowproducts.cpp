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

namespace {

// y += s x over p elements.
inline void axpy(std::size_t p, double s, const double* __restrict x, double* __restrict y)
{
    for (std::size_t i = 0; i < p; ++i)
        y[i] += s * x[i];
}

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

} // namespace

bool applyrows(const SymRowFactors& f, int p, const double* x, double* y,
               const ProductProgress* progress)
{
    const std::size_t n = static_cast<std::size_t>(f.n), t = static_cast<std::size_t>(f.t),
                      pp = static_cast<std::size_t>(p);
    // TX = T X (t x p); the running sum of Z' X over the orbits before the current one; an
    // orbit's own T X and Z' X.
    std::vector<double> tx(t * pp, 0.0), before(t * pp, 0.0), ownT(t * pp), ownZ(t * pp),
        weights(t * pp);
    for (std::size_t i = 0; i < t; ++i)
        for (std::size_t c = 0; c < n; ++c) {
            const double v = f.fixed[i * n + c];
            if (v != 0.0)
                axpy(pp, v, x + c * pp, &tx[i * pp]);
        }
    RowPoints points(progress, f.m);
    for (int q = 0; q < f.orbits(); ++q) {
        const int c0 = f.columnStart[static_cast<std::size_t>(q)];
        const int c1 = f.columnStart[static_cast<std::size_t>(q) + 1];
        const std::size_t width = static_cast<std::size_t>(c1 - c0);
        std::fill(ownT.begin(), ownT.end(), 0.0);
        std::fill(ownZ.begin(), ownZ.end(), 0.0);
        for (int j = c0; j < c1; ++j) {
            const std::size_t c = static_cast<std::size_t>(f.columns[static_cast<std::size_t>(j)]);
            const double* xc = x + c * pp;
            for (std::size_t i = 0; i < t; ++i) {
                axpy(pp, f.fixed[i * n + c], xc, &ownT[i * pp]);
                axpy(pp, f.inside[c * t + i], xc, &ownZ[i * pp]);
            }
        }
        // Outside the orbit a row takes a_k . (before - TX + own T X).
        for (std::size_t e = 0; e < t * pp; ++e)
            weights[e] = before[e] - tx[e] + ownT[e];
        const double* own = f.own.data() + static_cast<std::size_t>(f.ownStart[static_cast<std::size_t>(q)]);
        for (int k = f.orbitStart[static_cast<std::size_t>(q)];
             k < f.orbitStart[static_cast<std::size_t>(q) + 1]; ++k) {
            if (points.at(k))
                return false;
            double* yk = y + static_cast<std::size_t>(k) * pp;
            std::fill(yk, yk + pp, 0.0);
            const double* ownRow =
                own + static_cast<std::size_t>(k - f.orbitStart[static_cast<std::size_t>(q)]) * width;
            for (std::size_t j = 0; j < width; ++j)
                if (ownRow[j] != 0.0)
                    axpy(pp, ownRow[j],
                         x + static_cast<std::size_t>(f.columns[static_cast<std::size_t>(c0) + j]) * pp,
                         yk);
            const double* ak = f.a.data() + static_cast<std::size_t>(k) * t;
            for (std::size_t i = 0; i < t; ++i)
                axpy(pp, ak[i], &weights[i * pp], yk);
        }
        for (std::size_t e = 0; e < t * pp; ++e)
            before[e] += ownZ[e];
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
    std::vector<double> al(t * pp, 0.0), after(t * pp, 0.0), ownAL(t * pp), outside(t * pp);
    for (std::size_t k = 0; k < m; ++k)
        for (std::size_t i = 0; i < t; ++i)
            axpy(pp, f.a[k * t + i], l + k * pp, &al[i * pp]);
    // Columns of no orbit: -T' AL.
    std::vector<char> inOrbit(n, 0);
    for (int c : f.columns)
        inOrbit[static_cast<std::size_t>(c)] = 1;
    for (std::size_t c = 0; c < n; ++c) {
        if (inOrbit[c])
            continue;
        double* dc = dt + c * pp;
        std::fill(dc, dc + pp, 0.0);
        for (std::size_t i = 0; i < t; ++i)
            axpy(pp, -f.fixed[i * n + c], &al[i * pp], dc);
    }
    for (int q = f.orbits() - 1; q >= 0; --q) {
        const int k0 = f.orbitStart[static_cast<std::size_t>(q)];
        const int k1 = f.orbitStart[static_cast<std::size_t>(q) + 1];
        const int c0 = f.columnStart[static_cast<std::size_t>(q)];
        const int c1 = f.columnStart[static_cast<std::size_t>(q) + 1];
        const std::size_t width = static_cast<std::size_t>(c1 - c0);
        std::fill(ownAL.begin(), ownAL.end(), 0.0);
        for (int k = k0; k < k1; ++k)
            for (std::size_t i = 0; i < t; ++i)
                axpy(pp, f.a[static_cast<std::size_t>(k) * t + i], l + static_cast<std::size_t>(k) * pp,
                     &ownAL[i * pp]);
        // The rows of the other orbits weigh a column of this one by -T (all of them) and by
        // Z (those after it).
        for (std::size_t e = 0; e < t * pp; ++e)
            outside[e] = al[e] - ownAL[e];
        const double* own = f.own.data() + static_cast<std::size_t>(f.ownStart[static_cast<std::size_t>(q)]);
        for (std::size_t j = 0; j < width; ++j) {
            const std::size_t c = static_cast<std::size_t>(f.columns[static_cast<std::size_t>(c0) + j]);
            double* dc = dt + c * pp;
            std::fill(dc, dc + pp, 0.0);
            for (int k = k0; k < k1; ++k) {
                const double v = own[static_cast<std::size_t>(k - k0) * width + j];
                if (v != 0.0)
                    axpy(pp, v, l + static_cast<std::size_t>(k) * pp, dc);
            }
            for (std::size_t i = 0; i < t; ++i) {
                axpy(pp, -f.fixed[i * n + c], &outside[i * pp], dc);
                axpy(pp, f.inside[c * t + i], &after[i * pp], dc);
            }
        }
        for (std::size_t e = 0; e < t * pp; ++e)
            after[e] += ownAL[e];
    }
    // D = (D')', in tiles.
    constexpr std::size_t kTile = 32;
    for (std::size_t c0 = 0; c0 < n; c0 += kTile)
        for (std::size_t i0 = 0; i0 < pp; i0 += kTile)
            for (std::size_t c = c0; c < std::min(n, c0 + kTile); ++c)
                for (std::size_t i = i0; i < std::min(pp, i0 + kTile); ++i)
                    d[i * n + c] = dt[c * pp + i];
    return true;
}
