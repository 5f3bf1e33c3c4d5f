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
    } cases[] = {{" 0-1 0 0.50000000", "1/2-y"},
                 {" 0 0 1 0.50000000", "1/2+z"},
                 {" 1 0 0 0.00000000", "+x"},
                 {"-1 0 0-0.25000000", "-1/4-x"},
                 {" 0 0 1 0.33333333", "1/3+z"},
                 {" 1-1 0 0.12500000", "1/8+x-y"},
                 {"010000", "+x"},
                 {"0000-1", "-z"}};
    for (const auto& c : cases) {
        char out[32];
        EXPECT_TRUE(wien2krowtext(c.line, out, sizeof out)) << c.line;
        EXPECT_STREQ(out, c.text) << c.line;
    }
}

// The translation is read as a number however the writing program spelled it: without the
// leading zero, with two decimals, signed, rounded or cut thirds, or left out; a fraction
// where it is one to the printed digits, else the number. Text that is no number, a number of
// more than 100 cells, and a coefficient other than -1, 0 or 1 are refused.
TEST(Wien2kRowText, TranslationAsANumberWhateverItsSpelling)
{
    const struct {
        const char* line;
        bool read;
        const char* text;
    } cases[] = {
        {" 0 0 1  .5000000", true, "1/2+z"}, {" 0-1 0  .50", true, "1/2-y"},
        {"-1 0 0 -.25", true, "-1/4-x"},     {" 1 0 0  .6666667", true, "2/3+x"},
        {" 1 0 0  .6666666", true, "2/3+x"}, {" 0 1 0 0.333", true, "1/3+y"},
        {" 0 1 0  .8750000", true, "7/8+y"}, {" 0 1 0 0.04166667", true, "1/24+y"},
        {" 0 1 0 0.3", true, "0.3+y"},       {" 1 0 0", true, "+x"},
        {" 1 0 0  .0000000", true, "+x"},    {" 0 0 1 1.00000000", true, "1+z"},
        {" 1 0 0  abc", false, ""},          {" 1 0 0 1e300", false, ""},
        {" 1 0 0 0.5 x", false, ""},         {" 2 0 0 0.10000000", false, ""},
    };
    for (const auto& c : cases) {
        char out[32] = "unchanged";
        EXPECT_EQ(wien2krowtext(c.line, out, sizeof out), c.read) << c.line;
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
        plain = plain || op(i).find("+x,+y,-z") != std::string::npos ||
                op(i).find("+X,+Y,-Z") != std::string::npos;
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

namespace {

// A WIEN2K file of one atom per label, built from its parts.
std::string wien2kfile(const char* lattice, const char* cell, const char* atomWord,
                       int atoms, const char* mode = "MODE OF CALC=RELA unit=bohr",
                       const char* operation = " 1 0 0 0.00000000\n 0 1 0 0.00000000\n"
                                               " 0 0 1 0.00000000\n       1\n")
{
    std::string text = std::string("t\n") + lattice + "   LATTICE,NONEQUIV.ATOMS:  " +
                       std::to_string(atoms) + " 1_P1\n" + mode + "\n" + cell + "\n";
    for (int i = 0; i < atoms; ++i)
        text += std::string(atomWord) + "  -1: X=0.00000000 Y=0.00000000 Z=0.2" +
                std::to_string(i) + "000000\n"
                "          MULT= 1          ISPLIT= 2\n"
                "Cu" + std::to_string(i + 1) +
                "        NPT=  781  R0=0.00010000 RMT=    2.2300       29.00000\n"
                "r1\nr2\nr3\n";
    return text + "   1      NUMBER OF SYMMETRY OPERATIONS\n" + operation;
}

} // namespace

// Where the lattice type fixes the angles (H: 90, 90, 120; F and B: orthogonal axes) the file's
// angles give way to them, blank or 0 as they may be; other lattices keep the file's angles,
// and lengths in angstrom are taken as such where the mode line says unit=ang.
TEST_F(Wien2kImport, AnglesOfTheLatticeAndTheUnitOfLength)
{
    const struct {
        const char* name;
        const char* lattice;
        const char* cell;
        const char* mode;
        double expected[6];
    } cases[] = {
        {"H with alpha 0", "H", "  5.000000  5.000000  8.000000  0.000000 90.000000120.000000",
         "MODE OF CALC=RELA unit=bohr", {5 * 0.529177208, 5 * 0.529177208, 8 * 0.529177208, 90, 90, 120}},
        {"F without angles", "F", "  7.670000  7.670000  7.670000",
         "MODE OF CALC=RELA unit=bohr", {4.0587891, 4.0587891, 4.0587891, 90, 90, 90}},
        {"B with angles 0", "B", "  6.000000  6.000000  8.000000  0.000000  0.000000  0.000000",
         "MODE OF CALC=RELA", {6 * 0.529177208, 6 * 0.529177208, 8 * 0.529177208, 90, 90, 90}},
        {"P in angstrom", "P", "  5.000000  6.000000  7.000000 80.000000 85.000000 95.000000",
         "MODE OF CALC=RELA unit=ang", {5, 6, 7, 80, 85, 95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importtext(kWien2k, wien2kfile(c.lattice, c.cell, "ATOM", 1, c.mode),
                               "t.struct"))
            << rec.Texts();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.expected[i], 1e-6) << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_NEAR(ModelData.cell[i] / ModelData.degToRad, c.expected[i], 1e-9) << i;
    }
}

// A cell the lattice does not fix and that has no volume, and a symmetry row naming no
// coordinate (the operator text ",,"), are refused with the file, the line and the values;
// nothing is completed.
TEST_F(Wien2kImport, ImpossibleCellsAndOperatorsAreRefused)
{
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"P with angles 0",
         wien2kfile("P", "  5.000000  6.000000  7.000000  0.000000  0.000000  0.000000", "ATOM", 1),
         "t.struct, line 4: no cell of the P lattice: a, b, c, alpha, beta, gamma = "},
        {"R without c", wien2kfile("R", "  9.000000  9.000000  0.000000", "ATOM", 1),
         "t.struct, line 4: no hexagonal axes a and c for the R lattice"},
        {"operator rows of zeros",
         wien2kfile("P", "  5.000000  6.000000  7.000000 90.000000 90.000000 90.000000", "ATOM", 1,
                    "MODE OF CALC=RELA",
                    " 0 0 0 0.00000000\n 0 0 0 0.00000000\n"
                    " 0 0 0 0.00000000\n       1\n"),
         "t.struct, line 12: symmetry row without a coefficient of x, y or z: \" 0 0 0 "
         "0.00000000\""},
        {"translation no number",
         wien2kfile("P", "  5.000000  6.000000  7.000000 90.000000 90.000000 90.000000", "ATOM", 1,
                    "MODE OF CALC=RELA",
                    " 1 0 0 0.00000000\n 0 1 0 half\n"
                    " 0 0 1 0.00000000\n       1\n"),
         "t.struct, line 13: symmetry row that cannot be read: \" 0 1 0 half\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        EXPECT_FALSE(importtext(kWien2k, c.text, "t.struct"));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_NE(rec.log[0].text.find(c.message), std::string::npos) << rec.log[0].text;
        EXPECT_EQ(importStream, nullptr);
    }
}

// Atom blocks opened by "Atom" in mixed case are read without a message; blocks that are not
// opened by the word at all are read as before, and reported once for the file.
TEST_F(Wien2kImport, AtomWordInAnyCaseAndOneMessageAFile)
{
    const char* cell = "  5.000000  6.000000  7.000000 90.000000 90.000000 90.000000";
    ASSERT_TRUE(importtext(kWien2k, wien2kfile("P", cell, "Atom", 3), "t.struct")) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    freetestdataset();
    rec.log.clear();
    ASSERT_TRUE(importtext(kWien2k, wien2kfile("P", cell, "XXXX", 3), "t.struct")) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 3);
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_NE(rec.log[0].text.find("t.struct, line 5: ATOM line not found (3 atom blocks"),
              std::string::npos)
        << rec.log[0].text;
}
