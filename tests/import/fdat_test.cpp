// The CCDC FDAT reader: entries listed and chosen by position, the cell with its decimal
// places, operators in twelfths, the crystal system and unique axis from the symbol, atoms
// for a crystal and for a molecule, and records that fail.
#include "import/fdat.h"
#include "import/importservices.h"
#include "import/importfixture.h"

#include <string>
#include <vector>

namespace {

constexpr int kFlagColumn = 56; // the cell flag in the header record

class Fdat : public ImportTest {
protected:
    // Splits a file from the fdat fixture folder at each '\n'. A final newline gives no empty last
    // entry.
    static std::vector<std::string> lines(const std::string& file)
    {
        std::vector<std::string> out;
        std::string text = readfile(fixture("fdat/" + file));
        for (size_t p = 0; p < text.size();) {
            const size_t e = text.find('\n', p);
            out.push_back(text.substr(p, e - p));
            p = e + 1;
        }
        return out;
    }
    static std::string join(const std::vector<std::string>& l)
    {
        std::string t;
        for (const std::string& s : l)
            t += s + "\n";
        return t;
    }
    // The 1-based entry the chooser returns. 0 declines the choice.
    static int chosen;
};
int Fdat::chosen = 0;

// Copies the stored operator and strips trailing ';' and spaces. find_last_not_of returns npos for
// a text made only of these, and npos + 1 wraps to 0, so such a text becomes empty.
std::string trimmedop(int i)
{
    std::string text = ModelData.symOpText[i];
    text.erase(text.find_last_not_of("; ") + 1);
    return text;
}

} // namespace

TEST_F(Fdat, SingleEntryWithoutTheChooser)
{
    importServices.chooseDataSet = [] {
        ADD_FAILURE() << "chooser shown";
        return 0;
    };
    ASSERT_TRUE(importpath(1, fixture("fdat/single.fdt"))) << rec.Texts();
    // The title is the entry's identifier as it appears in the header record.
    EXPECT_STREQ(ModelData.title, "ABCDEF01");
    EXPECT_NEAR(ModelData.cell[0], 12.3456, 1e-12); // 123456 with 4 places
    EXPECT_NEAR(ModelData.cell[1], 7.5, 1e-12);
    EXPECT_NEAR(ModelData.cell[2], 9.0, 1e-12);
    EXPECT_NEAR(ModelData.cell[3] / kDeg, 90.0, 1e-9); // 900000 with 4 places
    EXPECT_NEAR(ModelData.cell[4] / kDeg, 105.5, 1e-9);
    ASSERT_EQ(ModelData.inputAtomCount, 10); // a crystal leaves the 4 completing atoms
    EXPECT_STREQ(inputAtoms[0].label, "C1");
    EXPECT_EQ(inputAtoms[0].type, 6);
    EXPECT_NEAR(inputAtoms[1].x, 0.11234, 1e-12);
    EXPECT_STREQ(inputAtoms[9].label, "O1");
    EXPECT_NEAR(inputAtoms[9].x, 0.25, 1e-12); // 1.25 reduced by 1
    EXPECT_NEAR(inputAtoms[9].z, -0.25, 1e-12);
    EXPECT_EQ(ModelData.acentric, 0); // indicator 1: centric
    EXPECT_EQ(ModelData.spaceGroupNo, 14);
    EXPECT_FALSE(rec.Saw("invalid")) << rec.Texts();
}

TEST_F(Fdat, MoleculeKeepsTheCompletingAtomsAndItsCoordinates)
{
    AppState.importAsMolecule = 1;
    ASSERT_TRUE(importpath(1, fixture("fdat/single.fdt"))) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 14);
    // As a molecule, the coordinates are kept as read: 1.25 is not reduced into the cell.
    EXPECT_NEAR(inputAtoms[9].x, 1.25, 1e-12);
    EXPECT_NEAR(inputAtoms[9].z, -1.25, 1e-12);
    // All 14 atoms remain, so the four completing atoms end the list with H4.
    EXPECT_STREQ(inputAtoms[13].label, "H4");
}

TEST_F(Fdat, TwoEntriesAreListedAndTheChosenOneRead)
{
    importServices.chooseDataSet = [] { return chosen; };
    // Entry 2 is read first, so a reader that always took the first entry would fail on the first
    // pass.
    for (int which : {2, 1}) {
        SCOPED_TRACE(which);
        freetestdataset();
        chosen = which;
        ASSERT_TRUE(importpath(1, fixture("fdat/two.fdt"))) << rec.Texts();
        ASSERT_EQ(AppState.dataSetCount, 2);
        // Listed names keep the leading space of the entry field, while the title has none.
        EXPECT_STREQ(AppState.dataSetNames[0], " KOJXAE01");
        EXPECT_STREQ(AppState.dataSetNames[1], " KOJXAE02");
        EXPECT_EQ(std::string(ModelData.title), which == 2 ? "KOJXAE02" : "KOJXAE01");
        EXPECT_EQ(ModelData.inputAtomCount, 10);
    }
    chosen = 0;
    // A declined choice fails the import, and the reader's file is closed.
    EXPECT_FALSE(importpath(1, fixture("fdat/two.fdt")));
    EXPECT_EQ(fortfile(), nullptr);
}

TEST_F(Fdat, OperatorsInTwelfths)
{
    // Pmma's eight operators from two records (five and three); a digit d stands for d - 1,
    // so the row 2 1 1 with the translation 06 is 1/2+X.
    const char* kOps[8] = {"211 0121 0112 0", "011 6101 0112 0", "011 0121 0110 0",
                           "211 6101 0110 0", "011 0101 0110 0", "211 6121 0110 0",
                           "211 0101 0112 0", "011 6121 0112 0"};
    std::vector<std::string> l = lines("single.fdt");
    l[0][9] = '3';                                 // orthorhombic
    l[0][kFlagColumn + 3] = '2';                   // no centre: all eight operators listed
    l[0].replace(kFlagColumn - 33 + 15, 3, "  8"); // count 6
    l[1].replace(24, 6, " 90000");                 // beta 90
    // The last eleven characters of the cell record become group number 51 and the symbol Pmma.
    l[1].replace(l[1].size() - 11, 11, " 51Pmma    ");
    // The first operator record is rebuilt with five 15-character operators, and a second record
    // with the other three is inserted after it.
    l[4].clear();
    for (int i = 0; i < 5; ++i)
        l[4] += kOps[i];
    l.insert(l.begin() + 5, std::string(kOps[5]) + kOps[6] + kOps[7]);
    // The listed centre of symmetry is noticed; the operators are kept as read.
    rec.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Cancel);
    ASSERT_TRUE(importtext(1, join(l), "ops.fdt")) << rec.Texts();
    ASSERT_EQ(ModelData.symOpCount, 8) << rec.Texts();
    // Operator 1, "011 6101 0112 0", is read row by row. 0 1 1 is -1 0 0 with translation 6/12,
    // giving 1/2-X. 1 0 1 gives -Y, and 1 1 2 gives +Z.
    EXPECT_EQ(trimmedop(0), "+X,+Y,+Z");
    EXPECT_EQ(trimmedop(1), "1/2-X,-Y,+Z");
    EXPECT_EQ(trimmedop(3), "1/2+X,-Y,-Z");
    EXPECT_EQ(trimmedop(7), "1/2-X,+Y,+Z");
    EXPECT_EQ(ModelData.spaceGroupNo, 51) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 10);
}

TEST_F(Fdat, OperatorRecordsAreReadPastWithoutAGroup)
{
    // These are two files with no usable group. The first has its cell flag cleared and its cell
    // record removed. The second has group number 0 and a blank symbol. Both must still reach the
    // atoms past the operator records.
    std::vector<std::string> noCellFlag = lines("single.fdt");
    noCellFlag[0][kFlagColumn] = '0';
    noCellFlag.erase(noCellFlag.begin() + 1);
    std::vector<std::string> noGroup = lines("single.fdt");
    noGroup[1].replace(noGroup[1].size() - 11, 11, "  0        ");
    for (const auto& file : {noCellFlag, noGroup}) {
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importtext(1, join(file), "nogroup.fdt")) << rec.Texts();
        EXPECT_EQ(ModelData.inputAtomCount, 10);
        EXPECT_STREQ(inputAtoms[9].label, "O1");
        EXPECT_NEAR(inputAtoms[9].y, 0.5, 1e-12);
    }
}

TEST_F(Fdat, NoCellFlagGivesTheCellWarning)
{
    std::vector<std::string> l = lines("single.fdt");
    l[0][kFlagColumn] = '0';
    l.erase(l.begin() + 1);
    ASSERT_TRUE(importtext(1, join(l), "nocell.fdt")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("Unit-cell not found - Cartesian axes will be used")) << rec.Texts();
    // Without a cell, the edge length falls back to 1.
    EXPECT_EQ(ModelData.cell[0], 1.0);
}

TEST_F(Fdat, CrystalSystemAndUniqueAxisFromTheSymbol)
{
    const struct {
        int code;
        const char* symbol;
        int system, rhombohedral;
    } systems[] = {{5, "-3", 4, 1},  {5, "63/m", 6, 1}, {5, "4/m", 5, 1},   {7, "R-3R", 4, 2},
                   {7, "R-3", 4, 1}, {4, "P4", 5, 1},   {6, "Fm-3m", 7, 1}, {2, "P21/c", 2, 1}};
    for (const auto& s : systems) {
        SCOPED_TRACE(s.symbol);
        // rhombohedral is an output parameter. It starts at 0 so that each case shows what the
        // call set.
        int rhombohedral = 0;
        EXPECT_EQ(fdatcrystalsystem(s.code, s.symbol, rhombohedral), s.system);
        EXPECT_EQ(rhombohedral, s.rhombohedral);
    }
    const struct {
        const char* symbol;
        int axis;
    } axes[] = {{"112/b", 2}, {"12/c1", 0}, {"2/b11", 1}, {"P21/c", 0}, {"", 0}};
    for (const auto& a : axes)
        EXPECT_EQ(fdatuniqueaxis(a.symbol), a.axis) << a.symbol;
}

TEST_F(Fdat, FailedRecordsNameTheirStage)
{
    const std::vector<std::string> l = lines("single.fdt");
    const struct {
        size_t keep; // lines kept
        const char* message;
    } cases[] = {{0, "Read failed for FDAT file (1)"}, {1, "Read failed for FDAT file (2)"},
                 {3, "Read failed for FDAT file (3)"}, {4, "Read failed for FDAT file (4)"},
                 {5, "Read failed for FDAT file (5)"}, {8, "Read failed for FDAT file (6)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        rec.log.clear();
        EXPECT_FALSE(importtext(1, join(std::vector<std::string>(l.begin(), l.begin() + c.keep)),
                                "cut.fdt"));
        EXPECT_TRUE(rec.Saw(c.message)) << rec.Texts();
        EXPECT_EQ(fortfile(), nullptr);
    }
}
