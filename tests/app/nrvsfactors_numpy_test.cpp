// NRVS factors of whole calculations against numpy (tools/check_nrvs_factors.py), which finds
// its own eigenvectors of the program's Cartesian force matrix: a bent triatomic with two
// active atoms, a square-planar molecule with its pairs of modes, an octahedral molecule whose
// pairs of modes spread evenly over the three axes, the caesium-chloride crystal's triply
// degenerate u mode, and a non-standard orientation.
#include "nrvs_fixture.h"

namespace {

class NrvsFactorsNumpy : public NrvsCalcTest {
protected:
    void runandcheck(const char* name)
    {
        prepnrvsorientations();
        ASSERT_TRUE(runcalculation(listing)) << messages.Texts();
        ASSERT_GT(ModelData.modeCount, 0);
        ASSERT_GT(ModelData.nrvsActiveAtomCount, 0);
        const std::string path = dir.file(std::string(name) + ".nrvs");
        writenrvsinput(path, true);
        const int code = runtool("check_nrvs_factors.py", {path});
        if (code == kToolSkipped)
            GTEST_SKIP() << "python3-numpy is missing";
        EXPECT_EQ(code, 0) << name << ": see the differences above";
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
    addautobond(54, 9, 2.1, 3.0);
    addautobond(9, 9, 2.8, 0.3); // the cis F-F pairs part A1g from B1g
    // Bonds only: a linear F-Xe-F angle has no defined bending plane.
    nrvsParams.activeType = 9;
    runandcheck("square");
    EXPECT_EQ(ModelData.nrvsActiveAtomCount, 4);
}

TEST_F(NrvsFactorsNumpy, OctahedralPairsSpreadOverAllThreeAxes)
{
    // In a cubic group a pair of modes has no unique axis: the e modes of the fluorines share
    // their energy equally among x, y and z, whichever partner the solver returns.
    pointmolecule("P m -3 m");
    addtype(16, 32.06);
    addtype(9, 18.998);
    addatom("S", 16, 0, 0, 0);
    addatom("F", 9, 1.56, 0, 0);
    addautobond(16, 9, 1.7, 4.0);
    addautobond(9, 9, 2.3, 0.3); // cis F-F pairs only
    nrvsParams.activeType = 9;
    runandcheck("octahedral");
    EXPECT_EQ(ModelData.nrvsActiveAtomCount, 6);
}

TEST_F(NrvsFactorsNumpy, CaesiumChlorideCrystal)
{
    caesiumchloride();
    nrvsParams.activeType = 55;
    runandcheck("cscl");
}

} // namespace
