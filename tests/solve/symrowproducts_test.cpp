// The products through the factors of the symmetry rows against the same products written as
// plain sums over the rows as stored: S X, L' S, and the F and G blocks built on them, for rows
// made as the projection makes them (orbits of atoms, with the translations and rotations), and
// rows whose orbits interleave, which get no factors.
#include "model/symcoords.h"
#include "model/symrowfactors.h"
#include "solve/calcmodes.h"
#include "solve/symrowproducts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Sequence {
    uint64_t state;
    double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
    }
};

// Rows over `atoms` atoms in orbits of `orbitAtoms` atoms: the three translations, for a
// molecule also the three rotations, then per orbit six rows on its atoms, the last of them a
// combination of two earlier ones; interleaved takes the orbits' rows in turns. With oneRow
// every third orbit has a single row.
struct Rows {
    int n = 0, count = 0, fixed = 0;
    std::vector<double> values;
};

Rows makerows(uint64_t seed, int atoms, int orbitAtoms, bool molecule, bool interleaved,
              bool oneRow = false)
{
    Sequence rnd{seed};
    Rows r;
    r.n = 3 * atoms;
    std::vector<std::vector<double>> rows;
    std::vector<double> pos(static_cast<size_t>(r.n));
    for (double& p : pos)
        p = 2.0 * rnd.next();
    for (int i = 0; i < (molecule ? 6 : 3); ++i) {
        std::vector<double> v(static_cast<size_t>(r.n), 0.0);
        for (int a = 0; a < atoms; ++a)
            for (int k = 0; k < 3; ++k) {
                const double* p = &pos[static_cast<size_t>(3 * a)];
                const double rot[3][3] = {{0, -p[2], p[1]}, {p[2], 0, -p[0]}, {-p[1], p[0], 0}};
                v[static_cast<size_t>(3 * a + k)] = i < 3 ? (i == k ? 1.0 : 0.0) : rot[i - 3][k];
            }
        rows.push_back(v);
    }
    r.fixed = static_cast<int>(rows.size());
    const int orbits = atoms / orbitAtoms;
    std::vector<std::vector<std::vector<double>>> per(static_cast<size_t>(orbits));
    for (int o = 0; o < orbits; ++o)
        for (int k = 0; k < (oneRow && o % 3 == 0 ? 1 : 6); ++k) {
            std::vector<double> v(static_cast<size_t>(r.n), 0.0);
            auto& mine = per[static_cast<size_t>(o)];
            for (int c = 3 * o * orbitAtoms; c < 3 * (o + 1) * orbitAtoms; ++c)
                v[static_cast<size_t>(c)] =
                    k == 5 ? 0.5 * mine[0][static_cast<size_t>(c)] - mine[2][static_cast<size_t>(c)]
                           : rnd.next();
            mine.push_back(v);
        }
    for (int k = 0; k < 6; ++k)
        for (int o = 0; o < orbits; ++o)
            if (interleaved && k < static_cast<int>(per[static_cast<size_t>(o)].size()))
                rows.push_back(per[static_cast<size_t>(o)][static_cast<size_t>(k)]);
    if (!interleaved)
        for (const auto& mine : per)
            rows.insert(rows.end(), mine.begin(), mine.end());
    for (const auto& v : rows)
        r.values.insert(r.values.end(), v.begin(), v.end());
    r.count = static_cast<int>(rows.size());
    return r;
}

double largestdifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

struct ProductCase {
    const char* name;
    int atoms, orbitAtoms;
    bool molecule;
};

class SymRowProducts : public ::testing::TestWithParam<ProductCase> {};

TEST_P(SymRowProducts, EqualThePlainSumsOverTheRows)
{
    const ProductCase& pc = GetParam();
    Rows r = makerows(31, pc.atoms, pc.orbitAtoms, pc.molecule, false);
    int n = r.n, m = r.count;
    SymRowFactors f;
    gramschmidtfactored(r.values.data(), &n, &m, r.fixed, &f);
    ASSERT_GT(m, 0);
    ASSERT_EQ(f.m, m) << "rows orbit by orbit have factors";
    const double* s = r.values.data(); // m x n as stored
    Sequence rnd{5};
    const int p = 7;
    std::vector<double> x(static_cast<size_t>(n) * p), l(static_cast<size_t>(m) * p);
    for (double& v : x)
        v = rnd.next();
    for (double& v : l)
        v = rnd.next();
    std::vector<double> y(static_cast<size_t>(m) * p), yPlain(y.size(), 0.0);
    applyrows(f, p, x.data(), y.data());
    for (int k = 0; k < m; ++k)
        for (int c = 0; c < n; ++c)
            for (int i = 0; i < p; ++i)
                yPlain[static_cast<size_t>(k) * p + i] +=
                    s[static_cast<size_t>(k) * n + c] * x[static_cast<size_t>(c) * p + i];
    EXPECT_LE(largestdifference(y, yPlain), 1e-12) << "S X";
    std::vector<double> d(static_cast<size_t>(p) * n), dPlain(d.size(), 0.0);
    ASSERT_TRUE(combinerows(f, p, l.data(), d.data()));
    for (int k = 0; k < m; ++k)
        for (int i = 0; i < p; ++i)
            for (int c = 0; c < n; ++c)
                dPlain[static_cast<size_t>(i) * n + c] +=
                    l[static_cast<size_t>(k) * p + i] * s[static_cast<size_t>(k) * n + c];
    EXPECT_LE(largestdifference(d, dPlain), 1e-12) << "L' S";

    // The F and G blocks with and without the factors, on a force matrix with zeros.
    std::vector<double> fx(static_cast<size_t>(n) * (n + 1) / 2), im(static_cast<size_t>(n));
    for (double& v : fx)
        v = rnd.next() > 0.6 ? rnd.next() : 0.0;
    for (double& v : im)
        v = 1.0 / (2.0 + 10.0 * (rnd.next() + 1.0));
    std::vector<double> fa(static_cast<size_t>(m) * m), ga(fa.size()), fb(fa.size()), gb(fa.size());
    ASSERT_TRUE(formspeciesblocks(m, n, s, fx.data(), im.data(), fa.data(), ga.data(), &f));
    ASSERT_TRUE(formspeciesblocks(m, n, s, fx.data(), im.data(), fb.data(), gb.data()));
    EXPECT_LE(largestdifference(fa, fb), 1e-11) << "F";
    EXPECT_LE(largestdifference(ga, gb), 1e-13) << "G";
}

const ProductCase kCases[] = {
    {"CrystalOfSingleAtoms", 40, 1, false},
    {"MoleculeOfFourAtomOrbits", 48, 4, true},
    {"CrystalOfSixAtomOrbits", 36, 6, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, SymRowProducts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProductCase>& i) {
                             return std::string(i.param.name);
                         });

// The factored F, G and S X, L' S summed element by element, one term after another in the
// order the factored form gives them (T X over the columns, an orbit's sums over its columns,
// the running sums over the orbits, a row's own terms then its a_k terms; V = Fx U' over the
// columns of Fx ascending): the products must give these sums bit for bit, whatever blocking
// they use, on rows long enough to cross it and with orbits of one, few and many rows (the
// crystal with orbits of one row has more rows than F and G form in one range of columns).
TEST(SymRowProducts, KeepTheOrderOfEveryElementsSum)
{
    struct OrderCase {
        ProductCase rows;
        bool oneRow;
    };
    for (const OrderCase& oc : {OrderCase{{"crystal", 100, 1, false}, false},
                                OrderCase{{"molecule", 100, 4, true}, false},
                                OrderCase{{"crystal with orbits of one row", 225, 1, false}, true}}) {
        const ProductCase& pc = oc.rows;
        SCOPED_TRACE(pc.name);
        Rows r = makerows(43, pc.atoms, pc.orbitAtoms, pc.molecule, false, oc.oneRow);
        int n = r.n, m = r.count;
        SymRowFactors f;
        gramschmidtfactored(r.values.data(), &n, &m, r.fixed, &f);
        ASSERT_EQ(f.m, m);
        if (oc.oneRow) {
            int single = 0;
            for (int q = 0; q < f.orbits(); ++q)
                single += f.orbitStart[q + 1] - f.orbitStart[q] == 1;
            EXPECT_GE(single, 40) << "orbits of one row";
            EXPECT_GT(m, 512) << "rows past one range of F's and G's columns";
        }
        const size_t nn = static_cast<size_t>(n), mm = static_cast<size_t>(m),
                     t = static_cast<size_t>(f.t);
        const double* u = r.values.data();
        // S X (m x p) for X n x p, element by element.
        auto plainrows = [&](size_t p, const std::vector<double>& x) {
            auto at = [&](size_t c, size_t e) { return x[c * p + e]; };
            std::vector<double> y(mm * p);
            for (size_t e = 0; e < p; ++e) {
                std::vector<double> tx(t, 0.0), before(t, 0.0);
                for (size_t i = 0; i < t; ++i)
                    for (size_t c = 0; c < nn; ++c)
                        if (f.fixed[i * nn + c] != 0.0)
                            tx[i] += f.fixed[i * nn + c] * at(c, e);
                for (int q = 0; q < f.orbits(); ++q) {
                    const int c0 = f.columnStart[q], c1 = f.columnStart[q + 1];
                    const size_t width = static_cast<size_t>(c1 - c0);
                    std::vector<double> ownT(t, 0.0), ownZ(t, 0.0), w(t);
                    for (size_t i = 0; i < t; ++i) {
                        for (int j = c0; j < c1; ++j)
                            ownT[i] += f.fixed[i * nn + f.columns[j]] * at(f.columns[j], e);
                        for (int j = c0; j < c1; ++j)
                            ownZ[i] += f.inside[f.columns[j] * t + i] * at(f.columns[j], e);
                        w[i] = before[i] - tx[i] + ownT[i];
                        before[i] += ownZ[i];
                    }
                    for (int k = f.orbitStart[q]; k < f.orbitStart[q + 1]; ++k) {
                        const double* own = &f.own[f.ownStart[q] + (k - f.orbitStart[q]) * width];
                        double s = 0.0;
                        for (size_t j = 0; j < width; ++j)
                            if (own[j] != 0.0)
                                s += own[j] * at(f.columns[c0 + j], e);
                        for (size_t i = 0; i < t; ++i)
                            s += f.a[k * t + i] * w[i];
                        y[k * p + e] = s;
                    }
                }
            }
            return y;
        };
        // L' S (p x n) for L m x p, element by element.
        auto plaincolumns = [&](size_t p, const std::vector<double>& l) {
            std::vector<double> d(p * nn);
            std::vector<char> inOrbit(nn, 0);
            for (int c : f.columns)
                inOrbit[c] = 1;
            for (size_t e = 0; e < p; ++e) {
                std::vector<double> al(t, 0.0), after(t, 0.0);
                for (size_t i = 0; i < t; ++i)
                    for (size_t k = 0; k < mm; ++k)
                        al[i] += f.a[k * t + i] * l[k * p + e];
                for (size_t c = 0; c < nn; ++c)
                    if (!inOrbit[c]) {
                        double s = 0.0;
                        for (size_t i = 0; i < t; ++i)
                            s += -f.fixed[i * nn + c] * al[i];
                        d[e * nn + c] = s;
                    }
                for (int q = f.orbits() - 1; q >= 0; --q) {
                    const int k0 = f.orbitStart[q], k1 = f.orbitStart[q + 1];
                    const int c0 = f.columnStart[q], width = f.columnStart[q + 1] - c0;
                    std::vector<double> ownAL(t, 0.0), outside(t);
                    for (size_t i = 0; i < t; ++i) {
                        for (int k = k0; k < k1; ++k)
                            ownAL[i] += f.a[k * t + i] * l[k * p + e];
                        outside[i] = al[i] - ownAL[i];
                    }
                    for (int j = 0; j < width; ++j) {
                        const size_t c = static_cast<size_t>(f.columns[c0 + j]);
                        double s = 0.0;
                        for (int k = k0; k < k1; ++k) {
                            const double v = f.own[f.ownStart[q] + (k - k0) * width + j];
                            if (v != 0.0)
                                s += v * l[k * p + e];
                        }
                        for (size_t i = 0; i < t; ++i) {
                            s += -f.fixed[i * nn + c] * outside[i];
                            s += f.inside[c * t + i] * after[i];
                        }
                        d[e * nn + c] = s;
                    }
                    for (size_t i = 0; i < t; ++i)
                        after[i] += ownAL[i];
                }
            }
            return d;
        };
        auto mismatches = [](const std::vector<double>& a, const std::vector<double>& b) {
            size_t count = 0;
            for (size_t i = 0; i < a.size(); ++i)
                count += std::memcmp(&a[i], &b[i], sizeof(double)) != 0;
            return count;
        };

        Sequence rnd{11};
        std::vector<double> fx(nn * (nn + 1) / 2), im(nn);
        for (double& v : fx)
            v = rnd.next() > 0.2 ? 0.0 : rnd.next();
        for (double& v : im)
            v = 1.0 / (2.0 + 10.0 * (rnd.next() + 1.0));
        auto full = [&](size_t a, size_t b) {
            return a >= b ? fx[a * (a + 1) / 2 + b] : fx[b * (b + 1) / 2 + a];
        };
        // V = Fx U' and diag(1/m) U', n x m.
        std::vector<double> v(nn * mm), scaled(nn * mm);
        for (size_t c = 0; c < nn; ++c)
            for (size_t k = 0; k < mm; ++k) {
                double s = 0.0;
                for (size_t c2 = 0; c2 < nn; ++c2)
                    if (full(c, c2) != 0.0)
                        s += full(c, c2) * u[k * nn + c2];
                v[c * mm + k] = s;
                scaled[c * mm + k] = u[k * nn + c] * im[c];
            }
        std::vector<double> fPlain = plainrows(mm, v), gPlain = plainrows(mm, scaled);
        for (size_t j = 0; j < mm; ++j)
            for (size_t k = 0; k < j; ++k) {
                fPlain[k * mm + j] = fPlain[j * mm + k];
                gPlain[k * mm + j] = gPlain[j * mm + k];
            }
        std::vector<double> fb(mm * mm), gb(mm * mm);
        ASSERT_TRUE(formspeciesblocks(m, n, u, fx.data(), im.data(), fb.data(), gb.data(), &f));
        EXPECT_EQ(mismatches(fb, fPlain), 0u) << "F of " << mm << " x " << mm;
        EXPECT_EQ(mismatches(gb, gPlain), 0u) << "G";

        const size_t p = 263; // past a chunk of the products, and not a whole number of lanes
        std::vector<double> x(nn * p), l(mm * p);
        for (double& e : x)
            e = rnd.next();
        for (double& e : l)
            e = rnd.next();
        std::vector<double> y(mm * p), d(p * nn);
        ASSERT_TRUE(applyrows(f, static_cast<int>(p), x.data(), y.data()));
        EXPECT_EQ(mismatches(y, plainrows(p, x)), 0u) << "S X";
        ASSERT_TRUE(combinerows(f, static_cast<int>(p), l.data(), d.data()));
        EXPECT_EQ(mismatches(d, plaincolumns(p, l)), 0u) << "L' S";
    }
}

TEST(SymRowFactors, InterleavedOrbitsHaveNone)
{
    Rows r = makerows(37, 24, 4, true, true);
    int n = r.n, m = r.count;
    SymRowFactors f;
    gramschmidtfactored(r.values.data(), &n, &m, r.fixed, &f);
    EXPECT_GT(m, 0);
    EXPECT_EQ(f.m, 0);
}

TEST(SymRowFactors, AreFoundOnlyForTheRowsTheyWereMadeFrom)
{
    Rows r = makerows(41, 12, 3, true, false);
    int n = r.n, m = r.count;
    SymRowFactors f;
    gramschmidtfactored(r.values.data(), &n, &m, r.fixed, &f);
    ASSERT_EQ(f.m, m);
    constexpr int kSpecies = 31; // a slot no calculation of the test program fills
    keepsymrowfactors(kSpecies, f);
    EXPECT_NE(symrowfactors(kSpecies, m, n, r.values.data()), nullptr);
    r.values[static_cast<size_t>(m - 1) * n + 2] += 1e-15;
    EXPECT_EQ(symrowfactors(kSpecies, m, n, r.values.data()), nullptr);
    EXPECT_EQ(symrowfactors(kSpecies, m - 1, n, r.values.data()), nullptr);
    keepsymrowfactors(kSpecies, SymRowFactors{});
    EXPECT_EQ(symrowfactors(kSpecies, m, n, r.values.data()), nullptr);
}

} // namespace
