// The orthonormalisation of symmetry-coordinate rows against the classical Gram-Schmidt
// procedure written independently with numpy (tools/check_gramschmidt.py) on the same rows:
// the same rows kept, equal to 1e-10. The rows are made as the projection makes them: the
// translations (and for molecules the rotations) first, then per orbit of atoms rows that are
// non-zero on that orbit's atoms only, some of them dependent on earlier ones or nearly so.
#include "model/symcoords.h"

#include "support/pytool.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kAgreement = 1e-10;

// A repeatable sequence of numbers in [-1, 1).
struct Sequence {
    uint64_t state;
    double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
    }
};

struct RowSet {
    int n = 0;     // columns: 3 per atom
    int fixed = 0; // translation and rotation rows first
    std::vector<std::vector<double>> rows;
};

// The translations along x, y, z and, with positions, the rotations about x, y, z.
void transrot(RowSet& s, int atoms, const std::vector<double>* positions)
{
    for (int i = 0; i < 3; ++i) {
        std::vector<double> r(static_cast<size_t>(s.n), 0.0);
        for (int a = 0; a < atoms; ++a)
            r[static_cast<size_t>(3 * a + i)] = 1.0;
        s.rows.push_back(r);
    }
    if (positions != nullptr)
        for (int i = 0; i < 3; ++i) {
            std::vector<double> r(static_cast<size_t>(s.n), 0.0);
            for (int a = 0; a < atoms; ++a) {
                const double* p = &(*positions)[static_cast<size_t>(3 * a)];
                double e[3] = {0, 0, 0};
                e[i] = 1.0;
                const double c[3] = {e[1] * p[2] - e[2] * p[1], e[2] * p[0] - e[0] * p[2],
                                     e[0] * p[1] - e[1] * p[0]};
                for (int k = 0; k < 3; ++k)
                    r[static_cast<size_t>(3 * a + k)] = std::fabs(c[k]) < 1e-5 ? 0.0 : c[k];
            }
            s.rows.push_back(r);
        }
    s.fixed = static_cast<int>(s.rows.size());
}

// A crystal in P1: every atom's x, y and z; the last atom's rows lie in the span of the
// translations and the other atoms' rows.
RowSet p1crystal(int atoms)
{
    RowSet s;
    s.n = 3 * atoms;
    transrot(s, atoms, nullptr);
    for (int a = 0; a < atoms; ++a)
        for (int j = 0; j < 3; ++j) {
            std::vector<double> r(static_cast<size_t>(s.n), 0.0);
            r[static_cast<size_t>(3 * a + j)] = 1.0;
            s.rows.push_back(r);
        }
    return s;
}

// Orbits of 1 to 12 atoms with rows on their atoms: random rows, combinations of the orbit's
// earlier rows (which vanish), combinations plus a small part (kept, or below the length
// that keeps a row), a row of zeros; with the rotations unless crystal. Interleaved: the
// orbits' rows are taken in turns instead of orbit by orbit.
RowSet orbits(uint64_t seed, int orbitCount, bool crystal, bool interleaved)
{
    Sequence rnd{seed};
    const int sizes[] = {1, 2, 3, 4, 6, 8, 12};
    std::vector<int> first, size;
    int atoms = 0;
    for (int o = 0; o < orbitCount; ++o) {
        first.push_back(atoms);
        size.push_back(sizes[static_cast<int>((rnd.next() + 1.0) * 3.5) % 7]);
        atoms += size.back();
    }
    RowSet s;
    s.n = 3 * atoms;
    std::vector<double> positions;
    for (int a = 0; a < 3 * atoms; ++a)
        positions.push_back(3.0 * rnd.next());
    transrot(s, atoms, crystal ? nullptr : &positions);
    std::vector<std::vector<std::vector<double>>> perOrbit(static_cast<size_t>(orbitCount));
    for (int o = 0; o < orbitCount; ++o) {
        auto& mine = perOrbit[static_cast<size_t>(o)];
        const int count = 3 * (1 + static_cast<int>((rnd.next() + 1.0) * 1.5) % 3);
        for (int k = 0; k < count; ++k) {
            std::vector<double> r(static_cast<size_t>(s.n), 0.0);
            const double kind = rnd.next();
            if (mine.size() >= 2 && kind < -0.5) {
                // A combination of two earlier rows, with or without a small part of its own.
                const double a = rnd.next(), b = rnd.next();
                const double own = kind < -0.75 ? 0.0 : (kind < -0.62 ? 1e-4 : 2e-2);
                for (size_t c = 0; c < r.size(); ++c)
                    r[c] = a * mine[0][c] + b * mine[mine.size() - 1][c];
                for (int c = 3 * first[static_cast<size_t>(o)];
                     c < 3 * (first[static_cast<size_t>(o)] + size[static_cast<size_t>(o)]); ++c)
                    r[static_cast<size_t>(c)] += own * rnd.next();
            } else if (kind > 0.95) {
                // Zeros: nothing of the displacement transforms as the species here.
            } else {
                for (int c = 3 * first[static_cast<size_t>(o)];
                     c < 3 * (first[static_cast<size_t>(o)] + size[static_cast<size_t>(o)]); ++c)
                    r[static_cast<size_t>(c)] = std::round(4.0 * rnd.next()) / 2.0;
            }
            mine.push_back(r);
        }
    }
    if (!interleaved) {
        for (const auto& mine : perOrbit)
            s.rows.insert(s.rows.end(), mine.begin(), mine.end());
        return s;
    }
    for (size_t k = 0;; ++k) {
        bool any = false;
        for (const auto& mine : perOrbit)
            if (k < mine.size()) {
                s.rows.push_back(mine[k]);
                any = true;
            }
        if (!any)
            return s;
    }
}

// Dense random rows (every row touches every column), some of them dependent.
RowSet dense(uint64_t seed, int n, int count, int fixed)
{
    Sequence rnd{seed};
    RowSet s;
    s.n = n;
    s.fixed = fixed;
    for (int k = 0; k < count; ++k) {
        std::vector<double> r(static_cast<size_t>(n));
        if (k >= 3 && k % 4 == 3)
            for (int c = 0; c < n; ++c)
                r[static_cast<size_t>(c)] = s.rows[static_cast<size_t>(k - 1)][static_cast<size_t>(c)] -
                                            0.5 * s.rows[static_cast<size_t>(k - 3)][static_cast<size_t>(c)];
        else
            for (double& v : r)
                v = rnd.next();
        s.rows.push_back(r);
    }
    return s;
}

struct GsCase {
    const char* name;
    RowSet (*make)();
};

const GsCase kGsCases[] = {
    {"P1CrystalOf40Atoms", [] { return p1crystal(40); }},
    {"MoleculeOrbits", [] { return orbits(7, 25, false, false); }},
    {"CrystalOrbits", [] { return orbits(11, 30, true, false); }},
    {"InterleavedOrbits", [] { return orbits(13, 12, false, true); }},
    {"ManySmallOrbits", [] { return orbits(17, 60, false, false); }},
    {"DenseRowsWithDependencies", [] { return dense(19, 30, 24, 2); }},
    {"DenseRowsWithoutFixedRows", [] { return dense(23, 12, 16, 0); }},
};

class GramSchmidtNumpy : public ::testing::TestWithParam<GsCase> {
protected:
    TempDir dir;
};

TEST_P(GramSchmidtNumpy, KeepsTheRowsOfTheClassicalProcedure)
{
    const RowSet s = GetParam().make();
    const std::string path = dir.file("rows.txt");
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "%d %d %zu\n", s.n, s.fixed, s.rows.size());
        for (const auto& r : s.rows) {
            for (double v : r)
                std::fprintf(f, "%.17g ", v);
            std::fprintf(f, "\n");
        }
        std::fclose(f);
    }
    std::string output;
    const int code = runtool("check_gramschmidt.py", {path}, output);
    if (code == kToolSkipped)
        GTEST_SKIP() << "python3-numpy is not installed";
    ASSERT_EQ(code, 0) << output;

    std::vector<double> rows;
    for (const auto& r : s.rows)
        rows.insert(rows.end(), r.begin(), r.end());
    int columns = s.n, count = static_cast<int>(s.rows.size());
    std::vector<double> work(static_cast<size_t>(columns));
    gramschmidt(work.data(), rows.data(), &columns, &count, s.fixed);

    std::istringstream in(output);
    int expected = -1;
    in >> expected;
    ASSERT_EQ(count, expected) << "rows kept";
    ASSERT_GT(count, 0);
    double worst = 0.0;
    int worstRow = -1;
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < s.n; ++c) {
            double v = 0.0;
            ASSERT_TRUE(in >> v);
            const double d = std::fabs(v - rows[static_cast<size_t>(k) * s.n + c]);
            if (d > worst) {
                worst = d;
                worstRow = k;
            }
        }
    EXPECT_LE(worst, kAgreement) << "row " << worstRow;
}

INSTANTIATE_TEST_SUITE_P(Rows, GramSchmidtNumpy, ::testing::ValuesIn(kGsCases),
                         [](const ::testing::TestParamInfo<GsCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
