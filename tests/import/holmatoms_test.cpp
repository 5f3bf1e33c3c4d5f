// The Holm ATOMS reader: keywords, the lengths and angles lines after "space", rhombohedral
// and hexagonal symbols, the atom list and its end, and the files that end early.
#include "import/importfixture.h"

#include <string>
#include <vector>

namespace {

constexpr int kHolm = 20;

class HolmImport : public ImportTest {
protected:
    bool importfixture(const std::string& name)
    {
        return importpath(kHolm, fixture("holm/" + name));
    }
    static std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            out.push_back(inputAtoms[i].label);
        return out;
    }
    static double angle(int i) { return ModelData.cell[i] / ModelData.degToRad; }
};

} // namespace

TEST_F(HolmImport, OrthorhombicTitleCellAndAtoms)
{
    ASSERT_TRUE(importfixture("pmmm.inp")) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "YBa2Cu3O7 test");
    EXPECT_NEAR(ModelData.cell[0], 3.82, 1e-12);
    EXPECT_NEAR(ModelData.cell[1], 3.885, 1e-12);
    EXPECT_NEAR(ModelData.cell[2], 11.68, 1e-12);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(angle(i), 90.0, 1e-9);
    // The line without a tag is labelled by its element; the unreadable one is counted; the
    // atom after the dashes is not read.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Y", "Ba", "Cu1", "O"}));
    EXPECT_EQ(inputAtoms[3].type, 8);
    EXPECT_TRUE(rec.Saw("passed over")) << rec.Texts();
}

TEST_F(HolmImport, RhombohedralSymbolAndAlphaForAll)
{
    ASSERT_TRUE(importfixture("rhombo.inp")) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "Bi rhombohedral");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ModelData.cell[i], 5.0, 1e-12);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(angle(i), 45.0, 1e-9);
    EXPECT_EQ(labels(), std::vector<std::string>{"Bi1"});
}

TEST_F(HolmImport, LengthsAndGammaFromTheSymbol)
{
    const struct {
        const char* symbol;
        const char* lengths;
        double cell[3];
        double gamma;
    } cases[] = {
        {"P 63/m m c", "a = 2.5 c = 7.0", {2.5, 2.5, 7.0}, 120},
        {"P -3 1 m", "a = 5.0", {5, 5, 5}, 120},
        {"P 4/m m m", "a = 5.0 c = 7.0", {5, 5, 7}, 90},
        {"P 2 2 2", "a = 5.0 b = 6 c = 7.0", {5, 6, 7}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        freetestdataset();
        rec.log.clear();
        const std::string text = std::string("title t\nspace ") + c.symbol + "\n" + c.lengths +
                                 "\n\natom\n  Cu 0.1 0.2 0.3 Cu1\n";
        ASSERT_TRUE(importtext(kHolm, text, "t.inp")) << rec.Texts();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.cell[i], 1e-12) << i;
        EXPECT_NEAR(angle(5), c.gamma, 1e-9);
    }
}

TEST_F(HolmImport, HexagonalFixture)
{
    ASSERT_TRUE(importfixture("hexagonal.inp")) << rec.Texts();
    EXPECT_NEAR(angle(5), 120.0, 1e-9);
    EXPECT_EQ(labels(), (std::vector<std::string>{"C1", "C2"}));
}

TEST_F(HolmImport, AFileWithoutCellLengthIsRefused)
{
    // "space" and then "atom": the atom list is read, but no keyword gives a length.
    EXPECT_FALSE(importfixture("space_atom.inp"));
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_TRUE(rec.Saw("space_atom.inp: no cell length (keyword \"a\")")) << rec.Texts();
}

// The keyword syntax of the format: keywords anywhere in a line or over several lines, "!"
// comments, fractions as coordinates, and where a rhombohedral symbol is on which axes. Each
// row is the smallest file that shows one rule; the cell, symbol and coordinates are those the
// file's keywords give by that rule.
TEST_F(HolmImport, KeywordSyntaxOfTheFormat)
{
    const struct {
        const char* name;
        const char* text;
        double cell[6];
        int rhombohedralAxes;
        double z;           // z of the first atom
    } cases[] = {
        {"lengths and angles over several lines",
         "title t\nspace P -1\na = 5\nb = 6\nc = 7\nalpha = 80\nbeta = 85\ngamma = 95\n"
         "atoms\n Cu 0.1 0.2 0.3 Cu1\n",
         {5, 6, 7, 80, 85, 95}, 0, 0.3},
        {"keywords before and after the cell on one line",
         "title t\nrmax = 6 space P 1\ncore = Cu1 a = 5 c = 7 b = 6 gamma = 100 beta = 85\n"
         "alpha = 80 atoms\n Cu 0.1 0.2 0.3 Cu1\n",
         {5, 6, 7, 80, 85, 100}, 0, 0.3},
        {"a comment after the symbol",
         "title t\nspace c 2/c   ! same as C_2h^6\na=4.6 b=3.4 c=5.1 beta=99.5\natoms\n"
         " Cu 0.25 0.25 0.0\n",
         {4.6, 3.4, 5.1, 90, 99.5, 90}, 0, 0.0},
        {"fractions as coordinates",
         "title t\nspace P m -3 m\na = 5\natoms\n Pb 2/3 1/3 -3/4 Pb1\n",
         {5, 5, 5, 90, 90, 90}, 0, -0.75},
        {"rhombohedral symbol on hexagonal axes",
         "title t\nspace R -3 c\na = 5.038 b = 5.038 c = 13.772\natoms\n Fe 0 0 0.3553 Fe1\n",
         {5.038, 5.038, 13.772, 90, 90, 120}, 0, 0.3553},
        {"rhombohedral symbol on rhombohedral axes",
         "title t\nspace R -3 m\na = 5 alpha = 45\natoms\n Bi 0.23 0.23 0.23 Bi1\n",
         {5, 5, 5, 45, 45, 45}, 1, 0.23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importtext(kHolm, c.text, "t.inp")) << rec.Texts();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.cell[i], 1e-12) << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_NEAR(angle(i), c.cell[i], 1e-9) << i;
        ASSERT_GE(ModelData.inputAtomCount, 1);
        EXPECT_NEAR(inputAtoms[0].z, c.z, 1e-12);
        EXPECT_EQ(ModelData.rhombohedralAxes, c.rhombohedralAxes);
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    }
}

// What the keywords leave open and the format does not settle is refused with the file and
// line, not guessed.
TEST_F(HolmImport, RefusesWhatTheKeywordsLeaveOpen)
{
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"rhombohedral symbol with a alone", "title t\nspace R -3 m\na = 5\natoms\n Bi 0 0 0\n",
         "t.inp, line 2: rhombohedral space group R -3 m needs alpha"},
        {"two symbols", "space P 1\nspace P -1\na = 5\natoms\n Bi 0 0 0\n",
         "t.inp, line 2: a second space group \"P -1\" (line 1 gave \"P 1\")"},
        {"an angle of 180 degrees", "space P 1\na = 5 gamma = 180\natoms\n Bi 0 0 0\n",
         "t.inp, line 2: cell value gamma = 180 is not a length or an angle of a cell"},
        {"a zero length", "space P 1\na = 0\natoms\n Bi 0 0 0\n",
         "t.inp, line 2: cell value a = 0 is not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        EXPECT_FALSE(importtext(kHolm, c.text, "t.inp"));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_NE(rec.log[0].text.find(c.message), std::string::npos) << rec.log[0].text;
    }
}

// The trailer line that the writing program puts after the atom list, comment lines and blank
// lines are passed over without a message; a line that is no atom is still reported, with its
// line number counted past a comment line of 127 characters.
TEST_F(HolmImport, TrailerAndCommentsArePassedOverQuietly)
{
    const std::string text = "title t\nspace P m -3 m\na = 5\natoms\n Cu 0 0 0 Cu1\n\n"
                             "!!&& Local Variables:\n"
                             "%# Input-mode Time-stamp: <2011/09/12 09:48:44 bruce>\n";
    ASSERT_TRUE(importtext(kHolm, text, "t.inp")) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    freetestdataset();
    rec.log.clear();
    const std::string longComment = "!" + std::string(126, 'x') + "\n";
    ASSERT_EQ(longComment.size(), 128u);
    ASSERT_TRUE(importtext(kHolm, longComment + "title t\nspace P m -3 m\na = 5\natoms\n"
                                                 " Cu 0 0 0 Cu1\n Cu zero 0 0 Cu2\n",
                           "t.inp"))
        << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_TRUE(rec.Saw("the first in line 7")) << rec.Texts();
}

// Every real file: cell, symbol, operations and atoms as the file's own keywords give them.
// Expectations: cell values and coordinates copied from the file; b and c default to a and the
// angles to 90 degrees where the file leaves them out; a group whose first digit is 3 or 6, and
// a rhombohedral group given with c, have gamma 120 (hexagonal axes); the number of operations
// is the multiplicity of the general position in International Tables vol. A for the group
// (centring translations included); atomic numbers from the periodic table.
TEST_F(HolmImport, RealFilesOfTheWritingProgram)
{
    const struct {
        const char* file;
        const char* title;
        int group;
        int operations;
        double cell[6];
        std::vector<ExpectedAtom> atoms;
    } cases[] = {
        {"demeter-Au.inp", "name:     gold", 225, 192, {4.08, 4.08, 4.08, 90, 90, 90},
         {{"Au", 79, 0, 0, 0}}},
        {"demeter-hematite.inp", "name:     Fe2O3  hematite", 167, 36,
         {5.038, 5.038, 13.772, 90, 90, 120},
         {{"Fe1", 26, 0, 0, 0.3553}, {"O1", 8, 0.3059, 0, 0.25}}},
        {"demeter-atoms-tenorite_CuO.inp", "monoclinic CuO (tenorite structure)", 15, 8,
         {4.653, 3.41, 5.108, 90, 99.4833, 90},
         {{"Cu", 29, 0.25, 0.25, 0}, {"O", 8, 0, 0.584, 0.25}}},
        {"demeter-PbFe12O19.inp", "magnetoplumbite  PbFe_12O_19", 194, 24,
         {5.873, 5.873, 23.007, 90, 90, 120},
         {{"Pb1", 82, 2.0 / 3, 1.0 / 3, -0.75},
          {"Fe1", 26, 0, 0, 0},
          {"Fe2", 26, 0, 0, 0.25},
          {"Fe3", 26, 1.0 / 3, 2.0 / 3, 0.0273},
          {"Fe4", 26, 1.0 / 3, 2.0 / 3, 0.19},
          {"Fe5", 26, 0.169, -0.169, -0.109},
          {"O", 8, 0, 0, 0.151},
          {"O", 8, 1.0 / 3, 2.0 / 3, -0.055},
          {"O", 8, 0.184, -0.184, 0.25},
          {"O", 8, 0.155, -0.155, 0.052},
          {"O", 8, 0.504, -0.504, -0.85}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importfixture(c.file)) << rec.Texts();
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        EXPECT_STREQ(ModelData.title, c.title);
        EXPECT_EQ(ModelData.spaceGroupNo, c.group);
        // The stored operators leave out the inversion of a centric group and the centring.
        const int latticePoints[8] = {1, 1, 2, 2, 2, 4, 2, 3}; // by lattice index P A B C F I R
        ASSERT_TRUE(ModelData.latticeIndex >= 1 && ModelData.latticeIndex <= 7);
        EXPECT_EQ(ModelData.symOpCount * (ModelData.acentric ? 1 : 2) *
                      latticePoints[ModelData.latticeIndex],
                  c.operations);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.cell[i], 1e-12) << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_NEAR(angle(i), c.cell[i], 1e-9) << i;
        expectinputatoms(c.atoms);
    }
}
