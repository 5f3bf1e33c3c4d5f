// Displacements, infrared intensities, NRVS factors and energy fractions of small molecules
// against an independent numpy computation (tools/check_modes.py): its own B matrix by finite
// differences, its own eigenvectors, its own exact recomputation of every coordinate.
#include "mode_fixture.h"
#include "solve/modelisting.h"

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One option set under which every molecule in the suite is solved and checked.
struct MoleculeCase {
    const char* name;
    int kind; // ModelData.displacementKind
    double dispScale;
    int angleUnits; // ModelData.angleForceUnits
    // Nonzero selects energyNormalization 0 in solveandcheck.
    int perHundred; // energy per 100 atoms
};

// gtest names the case by its name instead of dumping its bytes.
void PrintTo(const MoleculeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModesNumpy : public ModeTest, public ::testing::WithParamInterface<MoleculeCase> {
protected:
    // The exchange file lives in the test's directory; out stays open from exportsetup until
    // runscript closes it.
    std::string path = dir.file("modes.txt");
    FILE* out = nullptr;

    // Writes the structure, the coordinates and the force matrix for the script.
    void exportsetup()
    {
        const ModelDataBlock& m = ModelData;
        out = std::fopen(path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        // The options the script needs to reproduce the run, in a fixed field order it reads back.
        std::fprintf(out, "config %d %.17g %d %d %d %d\n", m.displacementKind, m.dispScale,
                     m.angleForceUnits, m.energyNormalization, m.fconTotal, nrvsParams.activeType);
        // Every generated atom: primary atoms first, then the lattice images the coordinates
        // reached, each with the primary atom it moves with (0-based).
        const int32_t total = m.primaryAtomCount + m.secondaryAtomCount;
        std::fprintf(out, "atoms %d %d\n", m.primaryAtomCount, total);
        for (int32_t a = 0; a < total; ++a) {
            const AtomType& t = atomTypes[genat[a].typeIndex - 1];
            // Images record their primary atom 1-based in iprim, and it is written 0-based.
            const int32_t primary = a < m.primaryAtomCount ? a
                                                           : m.iprim[a - m.primaryAtomCount] - 1;
            // The type's own charge applies only when useCharge is set, otherwise the shared
            // charge does. The atom's type number is written modulo 100.
            std::fprintf(out, "%.17g %.17g %d %.17g %.17g %.17g %d\n", t.mass,
                         t.useCharge ? t.charge : m.sharedCharge, genat[a].type % 100,
                         genat[a].pos[0], genat[a].pos[1], genat[a].pos[2], primary);
        }
        std::fprintf(out, "coords %d\n", m.totcoCount);
        for (int32_t k = 1; k <= m.totcoCount; ++k) {
            const InternalCoord& c = totco[k - 1];
            // The kind follows from where k falls among the coordinate ranges; anything that is
            // not a bond, angle or tau is written as psi.
            const char* kind = k <= m.bondCoordCount                             ? "bond"
                               : k >= m.firstAngleCoord && k <= m.lastAngleCoord ? "angle"
                               : k >= m.firstTauCoord && k <= m.lastTauCoord     ? "tau"
                                                                                 : "psi";
            // The Badger factor applies only to bonds, so 1.0 is written for every other kind.
            std::fprintf(out, "%s %d %.17g %.17g %.17g", kind, c.fcon, fcons[c.fcon - 1].value,
                         k <= m.bondCoordCount ? c.forceScale : 1.0, c.value);
            // The atoms whose displacements move the corners, then those whose positions
            // place them (lattice images).
            std::vector<int32_t> moving, placed;
            // For a bond, atom slot 2 gives the second corner's position while slot 1 gives its
            // motion. An angle is placed by slots 0 and 3 and its first image, and the other kinds
            // by their four images.
            if (kind[0] == 'b') {
                moving = {c.atoms[0], c.atoms[1]}, placed = {c.atoms[0], c.atoms[2]};
            } else if (kind[0] == 'a') {
                moving = {c.atoms[0], c.atoms[1], c.atoms[2]},
                placed = {c.atoms[0], c.atoms[3], c.images[0]};
            } else {
                moving = {c.atoms[0], c.atoms[1], c.atoms[2], c.atoms[3]};
                placed = {c.images[0], c.images[1], c.images[2], c.images[3]};
            }
            for (int32_t a : moving)
                std::fprintf(out, " %d", a - 1);
            for (int32_t a : placed)
                std::fprintf(out, " %d", a - 1);
            std::fprintf(out, "\n");
        }
        // The packed lower triangle of Fx, n3(n3 + 1)/2 values in the order buildcartf fills them.
        std::fprintf(out, "fx");
        const int64_t n3 = m.cartCoordCount;
        for (int64_t i = 0; i < n3 * (n3 + 1) / 2; ++i)
            std::fprintf(out, " %.17g", m.cartFMatrix[i]);
        std::fprintf(out, "\n");
    }

    // One line per mode: frequency, energy, IR intensity, the first of its four NRVS factors, all
    // displacements, then every row's energy fraction.
    void exportmode(int32_t K)
    {
        const ModelDataBlock& m = ModelData;
        const double E2 = analysedmodeenergy();
        std::fprintf(out, "mode %.17g %.17g %.17g %.17g", m.modeFreq[0][K - 1], E2,
                     m.modeIrIntensity[0][K - 1], m.modeNrvsFactor[0][4 * (K - 1)]);
        for (int32_t c = 0; c < m.cartCoordCount; ++c)
            std::fprintf(out, " %.17g", m.modeDisplacement[c]);
        for (int32_t r = 1; r <= m.fconTotal; ++r)
            std::fprintf(out, " %.17g", energyfraction(r, E2));
        std::fprintf(out, "\n");
    }

    int runscript()
    {
        // Closing flushes the file so the script reads all of it.
        std::fclose(out);
        out = nullptr;
        // The path is single-quoted for the shell.
        const std::string command = std::string("/usr/bin/python3 ") + KELNARO_SOURCE_DIR +
                                    "/tools/check_modes.py '" + path + "'";
        const int status = std::system(command.c_str());
        // A run killed by a signal counts as -1, a failure.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Sets the case's options, solves and hands everything to the script.
    void solveandcheck(double charge1, double charge2)
    {
        const MoleculeCase& c = GetParam();
        ModelDataBlock& m = ModelData;
        m.displacementKind = c.kind;
        m.dispScale = c.dispScale;
        m.angleForceUnits = c.angleUnits;
        m.energyNormalization = c.perHundred ? 0 : 1;
        m.nrvsEnabled = 1;
        m.sharedCharge = -0.3;
        // Charges are set after prepare and before runspecies, which computes the intensities that
        // use them.
        prepare();
        atomTypes[0].charge = charge1, atomTypes[0].useCharge = 1;
        atomTypes[1].charge = charge2, atomTypes[1].useCharge = 1;
        exportsetup();
        // Each mode is exported as soon as it is analysed, because modeDisplacement is refilled
        // for the next mode.
        afterMode = [this](int32_t K, int32_t) { exportmode(K); };
        runspecies();
        const int status = runscript();
        // The script exits with 77 when it cannot run its check.
        if (status == 77)
            GTEST_SKIP() << "python3-numpy is not installed";
        EXPECT_EQ(status, 0);
    }
};

TEST_P(ModesNumpy, BentTriatomic)
{
    placeatoms({{8, 0, 0, 0}, {1, 0.96, 0.02, 0.01}, {2, -0.25, 0.93, -0.03}});
    // The NRVS factor is taken for atoms of type 8, the first atom here.
    nrvsParams.activeType = 8;
    manbond({{1, 2}}, 7.8);
    manbond({{1, 3}}, 7.5);
    manangle({{1, 2, 3}}).force = 0.69;
    atomTypes[1].mass = 1.008, atomTypes[2].mass = 2.014, atomTypes[0].mass = 15.995;
    solveandcheck(-0.6, 0.3);
}

TEST_P(ModesNumpy, TwistedChainWithTorsion)
{
    placeatoms(
        {{1, 0.9, 0.5, 0.1}, {8, 0.0, 0.7, 0.0}, {16, 0.0, -0.75, 0.05}, {2, -0.85, -0.95, 0.6}});
    nrvsParams.activeType = 16;
    manbond({{1, 2}}, 7.0);
    manbond({{2, 3}}, 4.2);
    manbond({{3, 4}}, 4.0);
    manangle({{2, 1, 3}}).force = 0.8;
    manangle({{3, 2, 4}}).force = 0.6;
    // A weak torsion across all four atoms of the chain.
    mantau({{1, 2, 3, 4}}).force = 0.05;
    atomTypes[0].mass = 1.008, atomTypes[1].mass = 15.995, atomTypes[2].mass = 31.97,
    atomTypes[3].mass = 2.014;
    solveandcheck(0.4, -0.2);
}

TEST_P(ModesNumpy, PyramidWithBondPlaneAngle)
{
    placeatoms(
        {{7, 0, 0, 0.1}, {1, 1.0, 0.0, -0.3}, {2, -0.5, 0.88, -0.33}, {3, -0.52, -0.86, -0.29}});
    nrvsParams.activeType = 7;
    manbond({{1, 2}}, 6.4);
    manbond({{1, 3}}, 6.5);
    manbond({{1, 4}}, 6.6);
    manangle({{1, 2, 3}, {1, 2, 4}, {1, 3, 4}}).force = 0.55;
    // The bond-plane coordinate over atoms 2, 1, 3, 4.
    manpsi({{2, 1, 3, 4}}).force = 0.2;
    atomTypes[0].mass = 14.003, atomTypes[1].mass = 1.008, atomTypes[2].mass = 2.014,
    atomTypes[3].mass = 3.016;
    solveandcheck(-0.9, 0.3);
}

// A P1 crystal of three atoms whose bonds, angles and a torsion reach into neighbouring cells.
TEST_P(ModesNumpy, CrystalWithBondsIntoNeighbouringCells)
{
    ModelDataBlock& m = ModelData;
    // A zero flag lets the coordinates use translations along that axis.
    for (int k = 0; k < 3; ++k)
        m.useLattice[k] = 0;
    m.isMolecule = 0;
    const double cell[3][3] = {{3.1, 0, 0}, {0.4, 3.3, 0}, {0.2, -0.3, 3.6}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            m.latticeVectors[i][k] = cell[k][i];
    placeatoms({{14, 0.1, 0.2, 0.05}, {8, 1.55, 0.35, 0.4}, {1, 0.6, 1.6, 1.2}});
    nrvsParams.activeType = 14;
    autobond({{14, 8}}, 1.9, 0, 4.8);
    autobond({{14, 1}}, 1.9, 0, 3.1);
    autoangle({{8, 14, 14}}, 1.9, 1.9).force = 0.4;
    autoangle({{14, 8, 1}}, 1.9, 1.9).force = 0.3;
    atomTypes[0].mass = 28.086, atomTypes[1].mass = 15.995, atomTypes[2].mass = 1.008;
    solveandcheck(1.1, -0.55);
    EXPECT_GT(m.secondaryAtomCount, 0) << "the coordinates reach into neighbouring cells";
}

// Every molecule runs under all four option sets; the lambda turns each set's name into the
// test-name suffix.
INSTANTIATE_TEST_SUITE_P(Options, ModesNumpy,
                         ::testing::Values(MoleculeCase{"AtomicMotions", 0, 1.0, 0, 0},
                                           MoleculeCase{"MassWeighted", 1, 1.0, 1, 0},
                                           MoleculeCase{"RawEigenvectors", 2, 2.0, 0, 1},
                                           MoleculeCase{"SmallDisplacements", 0, 0.01, 0, 1}),
                         [](const ::testing::TestParamInfo<MoleculeCase>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
