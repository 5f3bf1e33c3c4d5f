// Coordinates located in periodic structures against an independent numpy enumeration over
// the neighbouring cells: a triclinic molecular crystal whose molecules cross the cell faces,
// and a chain repeated along one axis only.
#include "coord_export.h"
#include "coord_fixture.h"

#include <sys/wait.h>

namespace {

// Fixture whose tests build a cell, wrapped atoms and one shared force field, then run
// locateandcompare, which writes the files the Python scripts read; each test calls placeincell,
// then forcefield, then locateandcompare.
class CrystalNumpy : public CoordTest {
protected:
    // Atoms given in Cartesian coordinates are moved into the cell along the repeated axes.
    static void placeincell(std::vector<PlacedAtom> atoms)
    {
        const ModelDataBlock& m = ModelData;
        double inv[3][3];
        const double(*L)[3] = m.latticeVectors;
        // Determinant of the lattice matrix, expanded along its first row; the loop below divides
        // each cofactor by it to get the inverse.
        const double det = L[0][0] * (L[1][1] * L[2][2] - L[1][2] * L[2][1]) -
                           L[0][1] * (L[1][0] * L[2][2] - L[1][2] * L[2][0]) +
                           L[0][2] * (L[1][0] * L[2][1] - L[1][1] * L[2][0]);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Cyclic indices give each cofactor with its sign built in. Taking the cofactor of
                // element (j, i) for inv[i][j] transposes it, so inv is the adjugate over the
                // determinant.
                const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
                inv[i][j] = (L[i1][j1] * L[i2][j2] - L[i1][j2] * L[i2][j1]) / det;
            }
        for (PlacedAtom& a : atoms) {
            double p[3] = {a.x, a.y, a.z}, f[3];
            for (int k = 0; k < 3; ++k) {
                // Fractional coordinate k. The conversion back below computes L times f, so each
                // column of L is one cell edge; for the triclinic test's first atom at (-1.3, 0.4,
                // -0.5) this gives about (-0.233, 0.093, -0.102).
                f[k] = inv[k][0] * p[0] + inv[k][1] * p[1] + inv[k][2] * p[2];
                // Only axes with useLattice 0 are wrapped into [0, 1), so the example becomes
                // about (0.767, 0.093, 0.898); other axes keep their fraction, so the atom does
                // not move along them.
                if (m.useLattice[k] == 0)
                    f[k] -= std::floor(f[k]);
            }
            double* q[3] = {&a.x, &a.y, &a.z};
            for (int i = 0; i < 3; ++i)
                *q[i] = L[i][0] * f[0] + L[i][1] * f[1] + L[i][2] * f[2];
        }
        placeatoms(atoms);
    }
    void writestructure(const std::string& path)
    {
        const ModelDataBlock& m = ModelData;
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Writes the lattice matrix row by row with %.17g, so the check script reads back every
        // double exactly.
        std::fprintf(f, "lattice");
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                std::fprintf(f, " %.17g", m.latticeVectors[i][k]);
        // The flags are inverted: 1 marks the axes with useLattice 0, the ones placeincell wraps.
        std::fprintf(f, "\nuse %d %d %d\n", m.useLattice[0] == 0, m.useLattice[1] == 0,
                     m.useLattice[2] == 0);
        for (int32_t n = 1; n <= m.primaryAtomCount; ++n)
            std::fprintf(f, "atom %d %d %.17g %.17g %.17g\n", n, genat[n - 1].type,
                         genat[n - 1].pos[0], genat[n - 1].pos[1], genat[n - 1].pos[2]);
        // Each spec is written once per type tuple, and every line repeats the spec's
        // force-constant number and distance limits.
        for (int32_t i = 0; i < m.autoBondCount; ++i) {
            const AutoBondSpec& s = autoBonds[i];
            for (int32_t k = 0; k < s.count; ++k)
                std::fprintf(f, "bond %d %d %d %.17g %.17g\n", s.fcon, s.pairs[k].t[0],
                             s.pairs[k].t[1], s.dMin, s.dMax);
        }
        for (int32_t i = 0; i < m.autoAngleCount; ++i) {
            const AutoAngleSpec& s = autoAngles[i];
            for (int32_t k = 0; k < s.count; ++k)
                std::fprintf(f, "angle %d %d %d %d %d %.17g %.17g\n", s.fcon, s.kind,
                             s.triples[k].t[0], s.triples[k].t[1], s.triples[k].t[2], s.dMax1,
                             s.dMax2);
        }
        for (int32_t i = 0; i < m.autoTauCount; ++i) {
            const AutoTauSpec& s = autoTaus[i];
            for (int32_t k = 0; k < s.count; ++k)
                std::fprintf(f, "tau %d %d %d %d %d %.17g %.17g %.17g\n", s.fcon, s.quads[k].t[0],
                             s.quads[k].t[1], s.quads[k].t[2], s.quads[k].t[3], s.dMax12, s.dMax23,
                             s.dMax34);
        }
        for (int32_t i = 0; i < m.autoPsiCount; ++i) {
            const AutoPsiSpec& s = autoPsis[i];
            for (int32_t k = 0; k < s.count; ++k)
                std::fprintf(f, "psi %d %d %d %d %d %d %.17g %.17g %.17g\n", s.fcon, s.oneOnly,
                             s.quads[k].t[0], s.quads[k].t[1], s.quads[k].t[2], s.quads[k].t[3],
                             s.dMax12, s.dMax23, s.dMax34);
        }
        // Coordinates are numbered from 1 and split by running limits: bonds up to bondCoordCount,
        // then angles up to lastAngleCoord, torsions up to lastTauCoord and psi after that.
        for (int32_t k = 1; k <= m.totcoCount; ++k) {
            const InternalCoord& c = totco[k - 1];
            int32_t in[4] = {0, 0, 0, 0}, at[4] = {0, 0, 0, 0};
            const char* kind;
            int count;
            if (k <= m.bondCoordCount) {
                kind = "bond", count = 2;
                // A bond lists atoms 0 and 1 but passes atoms 0 and 2 to writeatom; an angle
                // passes atoms 0 and 3 and images 0, and torsions and psi pass their four images.
                in[0] = at[0] = c.atoms[0], in[1] = c.atoms[1], at[1] = c.atoms[2];
            } else if (k <= m.lastAngleCoord) {
                kind = "angle", count = 3;
                in[0] = at[0] = c.atoms[0];
                in[1] = c.atoms[1], at[1] = c.atoms[3];
                in[2] = c.atoms[2], at[2] = c.images[0];
            } else {
                kind = k <= m.lastTauCoord ? "tau" : "psi", count = 4;
                for (int a = 0; a < 4; ++a)
                    in[a] = c.atoms[a], at[a] = c.images[a];
            }
            std::fprintf(f, "coord %s %d", kind, c.fcon);
            for (int a = 0; a < count; ++a)
                std::fprintf(f, " %d", in[a]);
            for (int a = 0; a < count; ++a)
                writeatom(f, at[a]);
            std::fprintf(f, "\n");
        }
        std::fclose(f);
    }
    // Locates, checks the s-vectors of every coordinate and compares with the enumeration.
    void locateandcompare()
    {
        ASSERT_TRUE(locate()) << messages.Texts();
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
        // Guards that the geometry produced torsions, psi coordinates and secondary atoms at all,
        // so the comparison below is not empty.
        EXPECT_GT(ModelData.tauCoordCount, 0);
        EXPECT_GT(ModelData.psiCoordCount, 0);
        EXPECT_GT(ModelData.secondaryAtomCount, 0);
        // Every image reached more than once is one secondary atom.
        const int32_t first = ModelData.primaryAtomCount;
        for (int32_t i = first; i < first + ModelData.secondaryAtomCount; ++i)
            for (int32_t j = first; j < i; ++j) {
                double d = 0;
                for (int k = 0; k < 3; ++k)
                    d = std::fmax(d, std::fabs(genat[i].pos[k] - genat[j].pos[k]));
                EXPECT_GT(d, 0.0002) << "secondary atoms " << i + 1 << " and " << j + 1;
            }
        const std::string structure = dir.file("structure.txt"), coords = dir.file("coords.txt");
        writestructure(structure);
        exportcoords(coords);
        // Exit status 77 from the check script is treated as a skip, so the coordinate check below
        // runs only when numpy was found.
        const int status = runcheck("crystal_check.py", structure);
        if (status == 77)
            GTEST_SKIP() << "python3-numpy is not installed";
        EXPECT_EQ(status, 0);
        // Runs even when the crystal check failed, because EXPECT_EQ does not stop the test.
        EXPECT_EQ(runcheck("svec_check.py", coords), 0);
    }
    static void forcefield()
    {
        // Types 6 and 1 are the ones given to the atoms in both tests; both tests share this set
        // of specs, so their results differ only through the cell and the atoms.
        autobond({{6, 6}}, 1.6);
        autobond({{6, 1}}, 1.2);
        autoangle({{6, 1, 1}}, 1.2, 1.2, 0);
        autoangle({{6, 6, 1}}, 1.6, 1.2, 2);
        autoangle({{6, 6, 6}}, 1.6, 1.6, 1);
        autotau({{1, 6, 6, 1}}, 1.6);
        autotau({{6, 6, 6, 1}}, 1.6);
        autotau({{6, 6, 6, 6}}, 1.6);
        autopsi({{6, 6, 1, 1}}, 1.6);
        autopsi({{1, 6, 6, 1}}, 1.6).oneOnly = 1;
        autopsi({{1, 6, 1, 6}}, 1.6);
    }
};

TEST_F(CrystalNumpy, TriclinicMolecularCrystalMatchesTheEnumeration)
{
    ModelDataBlock& m = ModelData;
    // Upper-triangular matrix. Read as columns by placeincell, its edges are (5.6, 0, 0), (0.7,
    // 5.2, 0) and (0.6, 0.8, 4.9).
    const double L[3][3] = {{5.6, 0.7, 0.6}, {0.0, 5.2, 0.8}, {0.0, 0.0, 4.9}};
    std::memcpy(m.latticeVectors, L, sizeof L);
    for (int k = 0; k < 3; ++k)
        m.useLattice[k] = 0;
    // A bent, slightly twisted C4H6 molecule placed across a corner of the cell.
    const double o[3] = {-1.3, 0.4, -0.5};
    std::vector<PlacedAtom> atoms = {
        {6, 0.0, 0.0, 0.0},    {6, 1.34, 0.05, 0.1},    {6, 2.1, 1.2, 0.3},   {6, 3.45, 1.25, 0.55},
        {1, -0.55, 0.93, 0.1}, {1, -0.5, -0.95, -0.15}, {1, 1.9, -0.9, 0.05}, {1, 1.55, 2.15, 0.35},
        {1, 4.0, 2.2, 0.5},    {1, 4.0, 0.35, 0.8},
    };
    // The offset puts the first carbon below z = 0 and left of x = 0, so it wraps to the far
    // faces. The fourth carbon, at about (2.15, 1.65, 0.05), stays where it is, so the molecule
    // crosses the cell faces.
    for (PlacedAtom& a : atoms)
        a.x += o[0], a.y += o[1], a.z += o[2];
    placeincell(atoms);
    forcefield();
    locateandcompare();
}

TEST_F(CrystalNumpy, ChainRepeatedAlongOneAxisMatchesTheEnumeration)
{
    ModelDataBlock& m = ModelData;
    // Only axis 0 is set here to be repeated; the other lattice entries and flags keep what the
    // fixture gave them.
    m.useLattice[0] = 0;
    // The repeat of 2.54 is twice the 1.27 x spacing of the two carbons, so the image of the first
    // carbon continues the zig-zag at x = 2.54.
    m.latticeVectors[0][0] = 2.54;
    // A zig-zag carbon chain along x with two hydrogen atoms on each carbon.
    std::vector<PlacedAtom> atoms = {
        {6, 0.0, 0.0, 0.0},     {6, 1.27, 0.85, 0.0}, {1, 0.0, -0.6, 0.9},
        {1, 0.0, -0.62, -0.88}, {1, 1.27, 1.45, 0.9}, {1, 1.27, 1.47, -0.88},
    };
    placeincell(atoms);
    forcefield();
    locateandcompare();
}

} // namespace
