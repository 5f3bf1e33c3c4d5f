// NRVS factors of whole calculations against numpy (tools/check_nrvs_factors.py), which finds
// its own eigenvectors of the program's Cartesian force matrix: a bent triatomic with two
// active atoms, a square-planar molecule with its pairs of modes, the caesium-chloride crystal's
// triply degenerate u mode, and a non-standard orientation.
#include "app/calcdriver.h"

#include "model/calc_fixture.h"
#include "model/forcefield_records.h"
#include "model/nrvsobs.h"
#include "model/species.h"

#include <sys/wait.h>

#include <cstdlib>

namespace {

class NrvsFactorsNumpy : public CalcDataSetTest {
protected:
    std::string listing;

    NrvsFactorsNumpy()
    {
        ModelData.sqrt3 = 1.7320508075688772;
        ModelData.energyNormalization = 1;
        ModelData.nrvsEnabled = 1;
        ModelData.degToRad = 3.1415926536 / 180.0;
        standardorientations();
    }
    static void standardorientations()
    {
        const double angles[4][2] = {{0, 0}, {90, 0}, {90, 90}, {0, 90}};
        for (int j = 0; j < 4; ++j) {
            nrvsOrientations[0][j].theta = angles[j][0];
            nrvsOrientations[0][j].phi = angles[j][1];
        }
    }
    void pointmolecule(const char* group)
    {
        spacegroup(group);
        molecule();
        ModelData.symOption = 2;
        setpointgroupnames();
    }
    static void bond(int32_t t1, int32_t t2, double dMax, double k)
    {
        ModelDataBlock& m = ModelData;
        AutoBondSpec& s = addrecord(autoBonds, m.autoBondCount, m.autoBondCapacity);
        setitems(s.pairs, s.count, s.capacity, {{t1, t2}});
        s.dMax = dMax, s.force = k, s.d0 = 1.5;
    }
    static void angle(int32_t centre, int32_t l1, int32_t l2, double dMax, double k)
    {
        ModelDataBlock& m = ModelData;
        AutoAngleSpec& s = addrecord(autoAngles, m.autoAngleCount, m.autoAngleCapacity);
        setitems(s.triples, s.count, s.capacity, {{centre, l1, l2}});
        s.dMax1 = s.dMax2 = dMax, s.force = k;
    }

    void runandcheck(const char* name)
    {
        prepnrvsorientations();
        ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
        const ModelDataBlock& m = ModelData;
        ASSERT_GT(m.modeCount, 0);
        ASSERT_GT(m.nrvsActiveAtomCount, 0);
        const std::string path = dir.file(std::string(name) + ".nrvs");
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "atoms %d\n", m.primaryAtomCount);
        for (int32_t a = 0; a < m.primaryAtomCount; ++a)
            std::fprintf(f, "%.17g %d\n", atomTypes[genat[a].typeIndex - 1].mass,
                         genat[a].type % 100 == nrvsParams.activeType ? 1 : 0);
        const int64_t n3 = 3 * static_cast<int64_t>(m.primaryAtomCount);
        std::fprintf(f, "fx");
        for (int64_t k = 0; k < n3 * (n3 + 1) / 2; ++k)
            std::fprintf(f, " %.17g", m.cartFMatrix[k]);
        std::fprintf(f, "\norient");
        if (!nrvsParams.nonStandardOrientation)
            std::fprintf(f, " standard");
        else
            for (int j = 1; j <= 3; ++j)
                std::fprintf(f, " %.17g %.17g", nrvsOrientations[0][j].theta,
                             nrvsOrientations[0][j].phi);
        std::fprintf(f, "\n");
        for (int32_t K = 1; K <= m.modeCount; ++K) {
            const double* a = m.modeNrvsFactor[0] + 4 * (K - 1);
            std::fprintf(f, "mode %.17g %.17g %.17g %.17g %.17g\n", m.modeFreq[0][K - 1], a[0],
                         a[1], a[2], a[3]);
        }
        std::fclose(f);
        const std::string command = std::string("/usr/bin/python3 ") + KELNARO_SOURCE_DIR +
                                    "/tools/check_nrvs_factors.py '" + path + "'";
        const int status = std::system(command.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 77)
            GTEST_SKIP() << "python3-numpy is missing";
        EXPECT_EQ(code, 0) << name << ": see the differences above";
    }

    void triatomic()
    {
        pointmolecule("P m m 2");
        addtype(8, 15.995);
        addtype(1, 1.008);
        addatom("O", 8, 0, 0, 0.1173);
        addatom("H", 1, 0.7572, 0, -0.4692);
        bond(8, 1, 1.2, 8.4);
        angle(8, 1, 1, 1.2, 0.76);
    }
};

TEST_F(NrvsFactorsNumpy, TriatomicWithTwoActiveAtoms)
{
    triatomic();
    nrvsParams.activeType = 1;
    runandcheck("triatomic");
    EXPECT_EQ(ModelData.nrvsActiveAtomCount, 2);
}

TEST_F(NrvsFactorsNumpy, TriatomicInANonStandardOrientation)
{
    triatomic();
    nrvsParams.activeType = 8;
    nrvsOrientations[0][1].theta = 60.0;
    nrvsOrientations[0][1].phi = 30.0;
    nrvsOrientations[0][3].theta = 20.0;
    runandcheck("oriented");
    EXPECT_TRUE(nrvsParams.nonStandardOrientation);
}

TEST_F(NrvsFactorsNumpy, SquarePlanarPairsOfModes)
{
    pointmolecule("P 4/m m m");
    addtype(54, 131.29);
    addtype(9, 18.998);
    addatom("Xe", 54, 0, 0, 0);
    addatom("F", 9, 1.95, 0, 0);
    bond(54, 9, 2.1, 3.0);
    bond(9, 9, 2.8, 0.3); // the cis F-F pairs part A1g from B1g
    // Bonds only: a linear F-Xe-F angle has no defined bending plane.
    nrvsParams.activeType = 9;
    runandcheck("square");
    EXPECT_EQ(ModelData.nrvsActiveAtomCount, 4);
}

TEST_F(NrvsFactorsNumpy, CaesiumChlorideCrystal)
{
    ModelData.crystalSystem = 7;
    cell(4.12, 4.12, 4.12, 90, 90, 90);
    spacegroup("P m -3 m");
    setpointgroupnames();
    addtype(55, 132.905);
    addtype(17, 35.453);
    addatom("Cs", 55, 0, 0, 0);
    addatom("Cl", 17, 0.5, 0.5, 0.5);
    bond(55, 17, 3.7, 0.55);
    nrvsParams.activeType = 55;
    runandcheck("cscl");
}

} // namespace
