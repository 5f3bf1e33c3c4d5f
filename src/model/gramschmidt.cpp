// Gram-Schmidt orthonormalisation of the projected symmetry-coordinate rows, in order, with
// the translations and rotations first: the classical procedure (each row less its components
// along the earlier rows, then normalised; a row of no length dropped), carried out on the
// structure the projection gives the rows. A row of an input atom is non-zero only on the
// atoms of that atom's orbit, so rows of different orbits are orthogonal and meet only through
// the few translation and rotation rows. Each row is therefore projected on the span of the
// earlier rows through the rows of its own orbit (an orthonormal basis of a few short vectors)
// and through the t translation and rotation directions less their parts in that span (a
// t x t system), which takes O(t n) work per row instead of O(k n) for its k earlier rows.
// The result is that of the classical procedure to rounding.
#include "model/symcoords.h"

#include "model/calcprogress.h"
#include "model/symrowfactors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <vector>

extern "C" {
// LAPACK: eigenvalues and vectors of a small symmetric matrix.
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
            double* w, double* work, const int* lwork, int* info, std::size_t, std::size_t);
}

namespace {

// A row keeps its place when the square of its length, after the components along the earlier
// rows are taken off, exceeds this; otherwise it vanishes.
constexpr double kKeptLengthSquared = 1e-5;
// Directions of the translations and rotations whose part outside the span of the atom rows
// has a squared length below this lie in that span (the last row of a P1 crystal completes a
// translation; the genuine parts of n atoms are about 1 / n).
constexpr double kInsideSpan = 1e-10;

std::size_t at(std::size_t row, std::size_t col, std::size_t n)
{
    return row * n + col;
}

// The rows of one orbit: the columns they touch and an orthonormal basis of the rows kept so
// far over those columns, with the basis vectors' components along the fixed directions.
struct Orbit {
    std::vector<int> columns;  // ascending
    std::vector<double> basis; // rows of columns.size()
    std::vector<double> along; // per basis row: its product with each fixed direction
    int size() const { return static_cast<int>(columns.empty() ? 0 : basis.size() / columns.size()); }
};

// Union-find over the columns, for the orbits.
int root(std::vector<int>& parent, int c)
{
    while (parent[static_cast<std::size_t>(c)] != c) {
        parent[static_cast<std::size_t>(c)] =
            parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(c)])];
        c = parent[static_cast<std::size_t>(c)];
    }
    return c;
}

// The classical procedure on the fixed rows; the kept ones (orthonormal) into fixed.
void orthonormalisefixed(double* rows, int count, int n, double eps, std::vector<double>& fixed)
{
    std::vector<double> w(static_cast<std::size_t>(n));
    for (int k = 0; k < count; ++k) {
        double* row = rows + at(static_cast<std::size_t>(k), 0, static_cast<std::size_t>(n));
        std::copy(row, row + n, w.begin());
        for (int q = 0; q < k; ++q) {
            const double* earlier = rows + at(static_cast<std::size_t>(q), 0, static_cast<std::size_t>(n));
            double dot = 0.0;
            for (int c = 0; c < n; ++c)
                dot += w[static_cast<std::size_t>(c)] * earlier[c];
            if (dot != 0.0)
                for (int c = 0; c < n; ++c)
                    row[c] -= dot * earlier[c];
        }
        double s = 0.0;
        for (int c = 0; c < n; ++c)
            s += row[c] * row[c];
        const double scale = s > kKeptLengthSquared ? 1.0 / std::sqrt(s) : 0.0;
        for (int c = 0; c < n; ++c) {
            row[c] *= scale;
            if (std::fabs(row[c]) < eps)
                row[c] = 0.0;
        }
        if (scale != 0.0)
            fixed.insert(fixed.end(), row, row + n);
    }
}

// The projection of a row on the fixed directions outside the span of the atom rows kept so
// far: with M the Gram matrix of the directions' parts inside that span, the parts outside
// have the Gram matrix I - M, whose inverse on the directions not inside the span (eigenvalues
// above kInsideSpan) is kept as its eigen-decomposition.
class OutsideSpan {
public:
    explicit OutsideSpan(int t) : t_(t), m_(static_cast<std::size_t>(t * t), 0.0) { refresh(); }

    // M += g g'.
    void add(const double* g)
    {
        for (int i = 0; i < t_; ++i)
            for (int j = 0; j < t_; ++j)
                m_[at(i, j, t_)] += g[i] * g[j];
        refresh();
    }
    // alpha = (I - M)^+ rhs.
    void solve(const double* rhs, double* alpha) const
    {
        std::fill(alpha, alpha + t_, 0.0);
        for (int e = 0; e < t_; ++e) {
            if (values_[static_cast<std::size_t>(e)] <= kInsideSpan)
                continue;
            const double* v = vectors_.data() + at(e, 0, t_);
            double s = 0.0;
            for (int i = 0; i < t_; ++i)
                s += v[i] * rhs[i];
            s /= values_[static_cast<std::size_t>(e)];
            for (int i = 0; i < t_; ++i)
                alpha[i] += s * v[i];
        }
    }

private:
    void refresh()
    {
        if (t_ == 0)
            return;
        vectors_.assign(static_cast<std::size_t>(t_ * t_), 0.0);
        for (int i = 0; i < t_; ++i)
            for (int j = 0; j < t_; ++j)
                vectors_[at(i, j, t_)] = (i == j ? 1.0 : 0.0) - m_[at(i, j, t_)];
        values_.assign(static_cast<std::size_t>(t_), 0.0);
        int n = t_, info = 0, lwork = 64;
        double work[64];
        // Symmetric: the row-major matrix is its own column-major one; the eigenvectors come
        // back as its rows.
        dsyev_("V", "U", &n, vectors_.data(), &n, values_.data(), work, &lwork, &info, 1, 1);
        if (info != 0)
            std::fill(values_.begin(), values_.end(), 0.0);
    }

    int t_;
    std::vector<double> m_, vectors_, values_;
};

// The factors of the kept rows, when their orbits come one after the other (an orbit whose
// rows are interleaved with another's changes Z after rows of the other were made, and the
// rows are then left without factors: f.m stays 0).
void makefactors(const double* rows, int n, int m, int t, const std::vector<double>& fixed,
                 const std::vector<double>& inside, const std::vector<Orbit>& orbits,
                 const std::vector<int>& keptOrbit, const std::vector<double>& keptA,
                 SymRowFactors& f)
{
    std::vector<char> ended(orbits.size(), 0);
    SymRowFactors out;
    out.n = n;
    out.t = t;
    for (int k = 0; k < m; ++k) {
        const int o = keptOrbit[static_cast<std::size_t>(k)];
        const bool same = k > 0 && keptOrbit[static_cast<std::size_t>(k - 1)] == o;
        if (same)
            continue;
        if (ended[static_cast<std::size_t>(o)])
            return; // interleaved
        if (k > 0)
            ended[static_cast<std::size_t>(keptOrbit[static_cast<std::size_t>(k - 1)])] = 1;
        out.orbitStart.push_back(k);
        out.columnStart.push_back(static_cast<int>(out.columns.size()));
        const Orbit& orbit = orbits[static_cast<std::size_t>(o)];
        out.columns.insert(out.columns.end(), orbit.columns.begin(), orbit.columns.end());
    }
    out.orbitStart.push_back(m);
    out.columnStart.push_back(static_cast<int>(out.columns.size()));
    out.ownStart.push_back(0);
    for (int q = 0; q < out.orbits(); ++q) {
        const int c0 = out.columnStart[static_cast<std::size_t>(q)];
        const int c1 = out.columnStart[static_cast<std::size_t>(q) + 1];
        for (int k = out.orbitStart[static_cast<std::size_t>(q)];
             k < out.orbitStart[static_cast<std::size_t>(q) + 1]; ++k)
            for (int j = c0; j < c1; ++j)
                out.own.push_back(rows[at(static_cast<std::size_t>(k),
                                          static_cast<std::size_t>(out.columns[static_cast<std::size_t>(j)]),
                                          static_cast<std::size_t>(n))]);
        out.ownStart.push_back(static_cast<int64_t>(out.own.size()));
    }
    out.a = keptA;
    out.fixed = fixed;
    out.inside = inside;
    out.firstRow.assign(rows, rows + n);
    out.lastRow.assign(rows + at(static_cast<std::size_t>(m - 1), 0, static_cast<std::size_t>(n)),
                       rows + at(static_cast<std::size_t>(m), 0, static_cast<std::size_t>(n)));
    out.m = m;
    f = std::move(out);
}

} // namespace

void gramschmidt(double* work, double* rows, int* columnCount, int* rowCount, int fixedRows)
{
    (void)work; // the orbits' bases take the place of the one work row
    gramschmidtfactored(rows, columnCount, rowCount, fixedRows, nullptr);
}

void gramschmidtfactored(double* rows, int* columnCount, int* rowCount, int fixedRows,
                         SymRowFactors* factors)
{
    const int n = *columnCount;
    const int count = *rowCount;
    if (factors != nullptr)
        *factors = SymRowFactors{};
    if (n <= 0 || count <= 0) {
        *rowCount = 0;
        return;
    }
    const std::size_t nn = static_cast<std::size_t>(n);
    const double eps = 1e-9 / std::sqrt(static_cast<double>(n));
    const int fixedCount = std::min(std::max(fixedRows, 0), count);

    // The fixed rows first, by the classical procedure; the kept ones are the directions T.
    std::vector<double> fixed;
    orthonormalisefixed(rows, fixedCount, n, eps, fixed);
    const int t = static_cast<int>(fixed.size() / nn);

    // The orbits: rows that share a column belong together.
    std::vector<int> parent(nn);
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<int> firstColumn(static_cast<std::size_t>(count), -1);
    for (int k = fixedCount; k < count; ++k) {
        const double* row = rows + at(static_cast<std::size_t>(k), 0, nn);
        int first = -1;
        for (int c = 0; c < n; ++c) {
            if (row[c] == 0.0)
                continue;
            if (first < 0)
                first = c;
            else
                parent[static_cast<std::size_t>(root(parent, c))] = root(parent, first);
        }
        firstColumn[static_cast<std::size_t>(k)] = first;
    }
    std::vector<int> orbitOfRoot(nn, -1);
    std::vector<Orbit> orbits;
    std::vector<int> columnOrbit(nn, -1), columnPlace(nn, -1);
    for (int k = fixedCount; k < count; ++k) {
        const int first = firstColumn[static_cast<std::size_t>(k)];
        if (first < 0)
            continue;
        int& o = orbitOfRoot[static_cast<std::size_t>(root(parent, first))];
        if (o < 0) {
            o = static_cast<int>(orbits.size());
            orbits.emplace_back();
        }
    }
    for (int c = 0; c < n; ++c) {
        const int o = orbitOfRoot[static_cast<std::size_t>(root(parent, c))];
        if (o < 0)
            continue;
        Orbit& orbit = orbits[static_cast<std::size_t>(o)];
        columnOrbit[static_cast<std::size_t>(c)] = o;
        columnPlace[static_cast<std::size_t>(c)] = static_cast<int>(orbit.columns.size());
        orbit.columns.push_back(c);
    }

    // Z = the parts of the fixed directions inside the span of the kept atom rows (n x t).
    std::vector<double> inside(nn * static_cast<std::size_t>(t), 0.0);
    OutsideSpan outside(t);
    std::vector<double> x, p, c(static_cast<std::size_t>(t)), h(static_cast<std::size_t>(t)),
        alpha(static_cast<std::size_t>(t)), g(static_cast<std::size_t>(t));
    // For the factors: the orbit of every kept row and its alpha over its length.
    std::vector<int> keptOrbit;
    std::vector<double> keptA;
    // Each row kept is written straight to its place among the kept rows, over rows already
    // read (the fixed rows are in `fixed`).
    int keptRows = 0;
    for (int k = fixedCount; k < count; ++k) {
        const double* in = rows + at(static_cast<std::size_t>(k), 0, nn);
        double* row = rows + at(static_cast<std::size_t>(keptRows), 0, nn);
        if (calcpoint(CalcStep::SymmetryCoords, k, count)) {
            *rowCount = 0; // halted: no coordinates
            if (factors != nullptr)
                *factors = SymRowFactors{};
            return;
        }
        const int first = firstColumn[static_cast<std::size_t>(k)];
        if (first < 0)
            continue; // a row of zeros vanishes
        Orbit& orbit = orbits[static_cast<std::size_t>(columnOrbit[static_cast<std::size_t>(first)])];
        const std::size_t width = orbit.columns.size();
        const int kept = orbit.size();
        x.resize(width);
        for (std::size_t j = 0; j < width; ++j)
            x[j] = in[orbit.columns[j]];
        // c = T x.
        for (int i = 0; i < t; ++i) {
            const double* ti = &fixed[at(static_cast<std::size_t>(i), 0, nn)];
            double s = 0.0;
            for (std::size_t j = 0; j < width; ++j)
                s += ti[orbit.columns[j]] * x[j];
            c[static_cast<std::size_t>(i)] = s;
        }
        // The row less its components along the orbit's basis, twice for accuracy; p gathers
        // the components.
        p.assign(static_cast<std::size_t>(kept), 0.0);
        for (int pass = 0; pass < 2 && kept > 0; ++pass)
            for (int b = 0; b < kept; ++b) {
                const double* v = &orbit.basis[at(static_cast<std::size_t>(b), 0, width)];
                double s = 0.0;
                for (std::size_t j = 0; j < width; ++j)
                    s += v[j] * x[j];
                for (std::size_t j = 0; j < width; ++j)
                    x[j] -= s * v[j];
                p[static_cast<std::size_t>(b)] += s;
            }
        // alpha from (I - M) alpha = T x - T P x, with P x = the orbit basis' part of x.
        for (int i = 0; i < t; ++i) {
            double s = 0.0;
            for (int b = 0; b < kept; ++b)
                s += orbit.along[at(static_cast<std::size_t>(b), static_cast<std::size_t>(i),
                                    static_cast<std::size_t>(t))] *
                     p[static_cast<std::size_t>(b)];
            h[static_cast<std::size_t>(i)] = c[static_cast<std::size_t>(i)] - s;
        }
        outside.solve(h.data(), alpha.data());
        // The residual: x outside the orbit's span, less (T' - Z) alpha.
        for (int col = 0; col < n; ++col) {
            double s = 0.0;
            const double* z = inside.data() + at(static_cast<std::size_t>(col), 0, static_cast<std::size_t>(t));
            for (int i = 0; i < t; ++i)
                s += (z[i] - fixed[at(static_cast<std::size_t>(i), static_cast<std::size_t>(col), nn)]) *
                     alpha[static_cast<std::size_t>(i)];
            row[col] = s;
        }
        for (std::size_t j = 0; j < width; ++j)
            row[orbit.columns[j]] += x[j];
        double s = 0.0;
        for (int col = 0; col < n; ++col)
            s += row[col] * row[col];
        if (!(s > kKeptLengthSquared))
            continue; // the row vanishes: its place takes the next row kept
        const double scale = 1.0 / std::sqrt(s);
        for (int col = 0; col < n; ++col) {
            row[col] *= scale;
            if (std::fabs(row[col]) < eps)
                row[col] = 0.0;
        }
        if (factors != nullptr) {
            keptOrbit.push_back(columnOrbit[static_cast<std::size_t>(first)]);
            for (int i = 0; i < t; ++i)
                keptA.push_back(alpha[static_cast<std::size_t>(i)] * scale);
        }
        // The row joins the span: its part outside the orbit's basis, normalised, becomes a new
        // basis vector, and the fixed directions' parts inside the span grow by it.
        double xx = 0.0;
        for (double v : x)
            xx += v * v;
        const double unit = 1.0 / std::sqrt(xx);
        for (double& v : x)
            v *= unit;
        for (int i = 0; i < t; ++i) {
            const double* ti = &fixed[at(static_cast<std::size_t>(i), 0, nn)];
            double sum = 0.0;
            for (std::size_t j = 0; j < width; ++j)
                sum += ti[orbit.columns[j]] * x[j];
            g[static_cast<std::size_t>(i)] = sum;
        }
        orbit.basis.insert(orbit.basis.end(), x.begin(), x.end());
        orbit.along.insert(orbit.along.end(), g.begin(), g.end());
        for (std::size_t j = 0; j < width; ++j)
            for (int i = 0; i < t; ++i)
                inside[at(static_cast<std::size_t>(orbit.columns[j]), static_cast<std::size_t>(i),
                          static_cast<std::size_t>(t))] += x[j] * g[static_cast<std::size_t>(i)];
        outside.add(g.data());
        // A kept row has unit length, so some element of it exceeds eps.
        ++keptRows;
    }
    *rowCount = keptRows;
    if (factors != nullptr && keptRows > 0)
        makefactors(rows, n, keptRows, t, fixed, inside, orbits, keptOrbit, keptA, *factors);
}
