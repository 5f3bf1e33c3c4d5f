// The WIEN2K reader: lattice codes, bohr to angstrom, hexagonal axes of an R lattice turned
// rhombohedral, the space group after "_" or a blank, atom blocks, symmetry rows and the stage
// of a file that ends early.
#include "import/importfixture.h"
#include "import/wien2k.h"

#include <cmath>
#include <string>

namespace {

constexpr int kWien2k = 21;

class Wien2kImport : public ImportTest {
protected:
    bool importfixture(const std::string& name)
    {
        return importpath(kWien2k, fixture("wien2k/" + name));
    }
    static std::string op(int i)
    {
        std::string s = ModelData.symOpText[i];
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

} // namespace

TEST(Wien2kRowText, CoefficientsSignAndTranslation)
{
    const struct {
        const char* line;
        const char* text;
    } cases[] = {{" 0-1 0 0.50000000", "1/2-y"}, {" 0 0 1 0.50000000", "1/2+z"},
                 {" 1 0 0 0.00000000", "+x"},    {"-1 0 0-0.25000000", "-1/4-x"},
                 {" 0 0 1 0.33333333", "1/3+z"}, {" 1-1 0 0.12500000", "1/8+x-y"},
                 {" 2 0 0 0.10000000", ""}};
    for (const auto& c : cases) {
        char out[32];
        wien2krowtext(c.line, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.line;
    }
}

TEST_F(Wien2kImport, FaceCentredCellSpaceGroupAndOperators)
{
    ASSERT_TRUE(importfixture("cu_f.struct")) << rec.Texts();
    EXPECT_NEAR(ModelData.cell[0], 7.67 * 0.529177208, 1e-9);
    EXPECT_NEAR(ModelData.cell[0], 4.058789, 1e-6);
    EXPECT_EQ(ModelData.spaceGroupNo, 225);
    EXPECT_STREQ(ModelData.title, "Cu fcc test structure");
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "Cu1");
    EXPECT_EQ(inputAtoms[0].type, 29);
    EXPECT_FALSE(rec.Saw("ATOM line not found"));
}

TEST_F(Wien2kImport, LatticeIndexAndOperatorsAsRead)
{
    // The completion may replace the operators from the symbol; the header as read is checked
    // through a molecule-free path: the lattice index of the data set after the import.
    ASSERT_TRUE(importfixture("cu_f.struct")) << rec.Texts();
    EXPECT_EQ(ModelData.latticeIndex, 5);
    bool half = false, plain = false;
    for (int i = 0; i < ModelData.symOpCount; ++i) {
        half = half || op(i).find("1/2-y,+x,1/2+z") != std::string::npos ||
               op(i).find("1/2-Y,+X,1/2+Z") != std::string::npos;
        plain = plain || op(i).find("+x,+y,1/2+z") != std::string::npos ||
                op(i).find("+X,+Y,1/2+Z") != std::string::npos;
    }
    EXPECT_TRUE(half && plain) << rec.Texts();
}

TEST_F(Wien2kImport, RhombohedralAxesMultiplicityAndRoundedZ)
{
    ASSERT_TRUE(importfixture("r_lattice.struct")) << rec.Texts();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ModelData.cell[i], 4.756057, 1e-6);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(ModelData.cell[i] / ModelData.degToRad, 60.0910, 1e-4);
    EXPECT_EQ(ModelData.spaceGroupNo, 166);
    ASSERT_EQ(ModelData.inputAtomCount, 2) << rec.Texts();
    EXPECT_STREQ(inputAtoms[0].label, "Bi1");
    EXPECT_EQ(inputAtoms[0].type, 8); // Z 7.5
    EXPECT_NEAR(inputAtoms[0].z, 0.3, 1e-12);
    EXPECT_STREQ(inputAtoms[1].label, "Ti2");
    EXPECT_EQ(inputAtoms[1].type, 22);
}

TEST_F(Wien2kImport, SpaceGroupAfterUnderscoreOrBlank)
{
    const char* const forms[] = {" 225_Fm-3m", " 225 Fm-3m"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        freetestdataset();
        std::string text = "t\nF   LATTICE,NONEQUIV.ATOMS:  1" + std::string(form) +
                           "\nmode\n  7.670000  7.670000  7.670000 90.000000 90.000000 90.000000\n"
                           "ATOM  -1: X=0.00000000 Y=0.00000000 Z=0.00000000\n"
                           "          MULT= 1          ISPLIT= 2\n"
                           "Cu1        NPT=  781  R0=0.00010000 RMT=    2.2300       29.00000\n"
                           "r1\nr2\nr3\n   0      NUMBER OF SYMMETRY OPERATIONS\n";
        ASSERT_TRUE(importtext(kWien2k, text, "t.struct")) << rec.Texts();
        EXPECT_EQ(ModelData.spaceGroupNo, 225);
        EXPECT_NE(std::string(ModelData.spaceGroupHM).find("m-3m"), std::string::npos)
            << ModelData.spaceGroupHM;
    }
}

TEST_F(Wien2kImport, EndBeforeTheNameLineNamesTheStage)
{
    EXPECT_FALSE(importfixture("truncated.struct"));
    EXPECT_TRUE(rec.Saw("Error reading file - line: 5.100000")) << rec.Texts();
    EXPECT_EQ(importStream, nullptr);
}
