// The IZA reader: title and material name, the space group of "Crystal data:", the two cell
// lines, the atom lines with the type taken from the label or the type text, and the files
// that lack parts.
#include "import/importfixture.h"
#include "import/importservices.h"

#include <cmath>
#include <string>

namespace {

constexpr int kIza = 22;

class IzaImport : public ImportTest {
protected:
    bool importfixture(const std::string& name) { return importpath(kIza, fixture("iza/" + name)); }
};

} // namespace

TEST_F(IzaImport, TitleCellAndAtoms)
{
    ASSERT_TRUE(importfixture("abw.iza")) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "ABW-Li-A(BW)");
    EXPECT_NEAR(ModelData.cell[0], 10.313, 1e-12);
    EXPECT_NEAR(ModelData.cell[1], 8.185, 1e-12);
    EXPECT_NEAR(ModelData.cell[2], 4.997, 1e-12);
    EXPECT_STREQ(ModelData.spaceGroupNumber, "33");
    // The blank line among the atoms is passed over, not an atom.
    ASSERT_EQ(ModelData.inputAtomCount, 3) << rec.Texts();
    EXPECT_STREQ(inputAtoms[0].label, "T1");
    EXPECT_NEAR(inputAtoms[1].z, 0.3133, 1e-12);
    EXPECT_FALSE(rec.Saw("passed over")) << rec.Texts();
}

TEST_F(IzaImport, TypeFromLabelOrTypeText)
{
    const struct {
        int source;
        int element; // of Ca1, whose type text is Si
    } cases[] = {{0, 14}, {1, 20}};
    for (const auto& c : cases) {
        freetestdataset();
        static int source;
        source = c.source;
        importServices.askOptions = [] {
            AppState.importTypeSource = source;
            return true;
        };
        const std::string text = "T\nCrystal data:  Space group: P1 (# 1)\n"
                                 "a = 5.0 A b = 6.0 A c = 7.0 A\n"
                                 "alpha = 90 deg beta = 90 deg gamma = 90 deg\n"
                                 "Atomic coordinates\nCa1 Si 0.1 0.2 0.3 1.0 0.0\n"
                                 "O1 O 0.4 0.5 0.6 1.0 0.0\n";
        ASSERT_TRUE(importtext(kIza, text, "t.iza")) << rec.Texts();
        EXPECT_EQ(inputAtoms[0].type, c.element) << c.source;
        EXPECT_EQ(inputAtoms[1].type, 8);
    }
}

TEST_F(IzaImport, WithoutCrystalDataTheCellIsNotFound)
{
    ASSERT_TRUE(importfixture("nodata.iza")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("Unit-cell not found")) << rec.Texts();
    EXPECT_STREQ(ModelData.spaceGroupHall, "-P 1");
    ASSERT_EQ(ModelData.inputAtomCount, 2);
}

TEST_F(IzaImport, ShortCrystalDataKeepsTheNumber)
{
    ASSERT_TRUE(importfixture("short_crystal.iza")) << rec.Texts();
    EXPECT_STREQ(ModelData.spaceGroupNumber, "2");
    EXPECT_NEAR(ModelData.cell[3] / ModelData.degToRad, 80.0, 1e-9);
    EXPECT_FALSE(rec.Saw("Unit-cell not found")) << rec.Texts();
}

TEST_F(IzaImport, EndBeforeTheCoordinates)
{
    EXPECT_FALSE(importfixture("eof.iza")) << rec.Texts(); // no atoms: refused
    EXPECT_TRUE(rec.Saw("alpha, beta, gamma line not found")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("End of file or read error")) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 0);
}

// Cell lines that give no cell (an angle of 0, axes in one plane) refuse the file with its
// lines and values instead of completing with a unit cube; a line of 127 characters (the most
// a line holds) is read whole, its line end included, within the line buffer.
TEST_F(IzaImport, CellLinesWithoutACellAreRefused)
{
    const struct {
        const char* name;
        const char* angles;
        const char* message;
    } cases[] = {
        {"angles 0", "  alpha =   0.0 deg  beta =   0.0 deg  gamma =   0.0 deg",
         "t.iza, lines 3-4: no cell: a, b, c, alpha, beta, gamma = 5, 6, 7, 0, 0, 0"},
        {"axes in one plane", "  alpha = 120.0 deg  beta = 120.0 deg  gamma = 120.0 deg",
         "t.iza, lines 3-4: no cell: a, b, c, alpha, beta, gamma = 5, 6, 7, 120, 120, 120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        const std::string text = std::string("QRS\nCrystal data: P -1\n"
                                             "  a =   5.0 A   b =    6.0 A   c =    7.0 A\n") +
                                 c.angles + "\nAtomic coordinates\n  T1 Si 0.1 0.2 0.3 1.0 0.0\n";
        EXPECT_FALSE(importtext(kIza, text, "t.iza"));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_NE(rec.log[0].text.find(c.message), std::string::npos) << rec.log[0].text;
    }

    rec.log.clear();
    std::string title = "QRS " + std::string(123, 'x');
    ASSERT_EQ(title.size(), 127u);
    ASSERT_TRUE(importtext(kIza, title + "\nCrystal data: P -1\n"
                                         "  a =   5.0 A   b =    6.0 A   c =    7.0 A\n"
                                         "  alpha =  80.0 deg  beta =  85.0 deg  gamma =  95.0 deg\n"
                                         "Atomic coordinates\n  T1 Si 0.1 0.2 0.3 1.0 0.0\n",
                           "t.iza"))
        << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_EQ(std::string(ModelData.title), title.substr(0, 75));
}
