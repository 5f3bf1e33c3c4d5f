// The XTLVIEW reader: data sets and their chooser, the symbol line, the cell line and its
// mode, operators with lattice translations, origin shift and axis transposition, atoms.
#include "import/importfixture.h"
#include "import/importservices.h"

#include "cryst/symops.h"
#include "import/xtlview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

namespace {

// Each test builds XTLVIEW text, parses it through parsetext, and then checks h, the model data
// and rec.log.
class XtlviewTest : public ImportTest {
protected:
    // parsextlview fills this on each parsetext call. The tests read the symbol, cell, centring,
    // operator flags and title from it.
    ImportHeader h;
    // Static, so the lambda given to importServices.chooseDataSet can read it without capturing
    // anything. The reader gets whatever value it holds at the moment it asks.
    static int chosenDataSet;

    // Writes the text to in.xtl in the test folder and opens it in binary mode, so the reader gets
    // the bytes as written. Returns what parsextlview returns. rec.log is not cleared here, so
    // messages build up over several calls within one test.
    bool parsetext(const std::string& text)
    {
        // Every parse starts from resetstructure(0) and import format 10, the same format number
        // that importpath gets in the fixture tests.
        resetstructure(0);
        setimportformat(10);
        FILE* f = std::fopen(dir.write("in.xtl", text).c_str(), "rb");
        EXPECT_NE(f, nullptr);
        const bool read = parsextlview(f, h);
        std::fclose(f);
        return read;
    }
    // Puts the label, element type and three coordinates (to four places) into one string, e.g.
    // "Fe1 26 0.2500 0.2000 0.9000", so one comparison checks a whole atom.
    static std::string atom(int i)
    {
        const InputAtom& a = inputAtoms[i];
        char text[96];
        std::snprintf(text, sizeof text, "%s %d %.4f %.4f %.4f", a.label, a.type, a.x, a.y, a.z);
        return text;
    }
    // Joins the stored operator texts, each followed by "|", so the identity alone gives
    // "X,Y,Z;|".
    static std::string ops()
    {
        std::string text;
        for (int i = 0; i < ModelData.symOpCount; ++i) {
            std::string op = ModelData.symOpText[i];
            // Drops trailing blanks. For an all-blank text, find_last_not_of gives npos, npos + 1
            // wraps to 0, and the whole string is erased.
            op.erase(op.find_last_not_of(' ') + 1);
            text += op + "|";
        }
        return text;
    }
    // A data set: title, comment, symbol line, cell line, then the given lines and END.
    static std::string dataset(const std::string& title, const std::string& symbol,
                               const std::string& cell, const std::string& rest)
    {
        // rest must end in its own newline because END follows it directly. An empty rest puts END
        // straight after the cell line.
        return title + "\ncomment\n" + symbol + "\n" + cell + "\n" + rest + "END\n";
    }
};
int XtlviewTest::chosenDataSet = 0;

// Lengths 5, 6, 7 and three right angles. Each test appends the cell line's mode (" 1", " 0" or "
// -1"); without one, the reader reports a cell-line error.
const char* const kCell = " 5 6 7 90 90 90";

} // namespace

TEST_F(XtlviewTest, SymbolLineForms)
{
    const struct {
        const char* line;
        const char* symbol;
    } cases[] = {
        {"SPACE GROUP: P 21/c", "P 21/C"}, // read to the end of the line
        {"space group = P21/c", "P21/C"},
        {"Space Group (P n m a)", "P N M A"},
        {"no symbol here", "not found"},
    };
    // The symbol is taken after "space group" in any letter case, past a ":", "=" or "(", and is
    // upper-cased, with a closing ")" left out. A line without those words gives "not found".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(parsetext(dataset("T", c.line, std::string(kCell) + " 1", "")));
        EXPECT_STREQ(h.spaceGroupHM, c.symbol);
    }
}

TEST_F(XtlviewTest, CellLineAndItsMode)
{
    // kCell carries no mode, so the reader logs one error and sets no cell, yet C1 and its
    // coordinates still become an atom.
    ASSERT_TRUE(parsetext(dataset("T", "SPACE GROUP P1", kCell, "C1\n 0.1 0.2 0.3\n")));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Error reading cell line");
    EXPECT_FALSE(h.cellFound);
    EXPECT_EQ(ModelData.inputAtomCount, 1) << "the mode defaults to the symbol";

    // parsetext keeps old messages, so the log is emptied before a parse that must add none.
    rec.log.clear();
    ASSERT_TRUE(parsetext(dataset("T", "SPACE GROUP P1", std::string(kCell) + " 1", "")));
    EXPECT_TRUE(h.cellFound);
    EXPECT_DOUBLE_EQ(h.cell[2], 7.0);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(XtlviewTest, OperatorsAndLatticeTranslations)
{
    const std::string inversion = " -1 0 0 0\n 0 -1 0 0\n 0 0 -1 0\n";
    const std::string mirrorB = " 1 0 0 0\n 0 -1 0 0\n 0 0 1 0\n";
    const std::string shiftedInversion = " -1 0 0 0.5\n 0 -1 0 0.5\n 0 0 -1 0.5\n";
    const struct {
        const char* name;
        std::string body;
        const char* ops;
        int acentric, hasOps;
        const char* letter;
        int index;
    } cases[] = {
        {"inversion and a mirror", " 2\n" + inversion + mirrorB + " 0 0 0\n", "X,Y,Z;|+X,-Y,+Z;|",
         0, 1, "P", 1},
        {"the inversion alone", " 1\n" + inversion + " 0 0 0\n", "X,Y,Z;|", 0, 0, "P", 1},
        {"an inversion off the origin stays an operator", " 1\n" + shiftedInversion + " 0 0 0\n",
         "X,Y,Z;|1/2-X,1/2-Y,1/2-Z;|", 1, 1, "P", 1},
        {"C translation", " 0\n 0.5 0.5 0\n 0 0 0\n", "X,Y,Z;|", 1, 0, "C", 4},
        {"I translation", " 0\n 0.5 0.5 0.5\n 0 0 0\n", "X,Y,Z;|", 1, 0, "I", 6},
        {"F translations", " 0\n 0 .5 .5\n .5 0 .5\n .5 .5 0\n 0 0 0\n", "X,Y,Z;|", 1, 0, "F", 5},
        {"translations to the end of the file", " 0\n 0.5 0.5 0\n", "X,Y,Z;|", 1, 0, "C", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 0 after the cell selects explicit operators. The same atom Fe1 closes every text.
        const std::string text = "T\ncomment\nSPACE GROUP P1\n" + std::string(kCell) + " 0\n" +
                                 c.body + "Fe1\n 0.1 0.2 0.3\nEND\n";
        ASSERT_TRUE(parsetext(text)) << rec.Texts();
        std::string found = ops();
        // The operator texts of the stored matrices may be written with blanks.
        found.erase(std::remove(found.begin(), found.end(), ' '), found.end());
        EXPECT_EQ(found, c.ops);
        EXPECT_EQ(h.acentric, c.acentric);
        EXPECT_EQ(h.hasSymOps, c.hasOps);
        EXPECT_STREQ(h.centringLetter, c.letter);
        EXPECT_EQ(h.latticeIndex, c.index);
    }
}

// With mode -1, the cell line is followed by an origin shift and a 3x3 transposition matrix. The
// shift is taken off each atom and the result wrapped into the cell: x 0.75 - 0.5 = 0.25, and z
// -0.1 becomes 0.9. The letters Fe give type 26.
TEST_F(XtlviewTest, OriginShiftAndTransposition)
{
    ASSERT_TRUE(parsetext(dataset("T", "SPACE GROUP P m m m", std::string(kCell) + " -1",
                                  " 0.5 0 0\n 1 0 0\n 0 1 0\n 0 0 1\nFe1\n 0.75 0.2 -0.1\n")));
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_EQ(atom(0), "Fe1 26 0.2500 0.2000 0.9000");
    EXPECT_STREQ(h.spaceGroupHM, "P M M M");
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    // Zero shift, the identity matrix and no atom lines: the reader logs the transposition message
    // once and keeps the symbol as read.
    ASSERT_TRUE(parsetext(dataset("T", "SPACE GROUP P m m m", std::string(kCell) + " -1",
                                  " 0 0 0\n 1 0 0\n 0 1 0\n 0 0 1\n")));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Unknown axis transposition - try using symbol");
    EXPECT_STREQ(h.spaceGroupHM, "P M M M");

    // Each matrix applied to "P b a m" must give the number-and-setting form shown. For example,
    // rows 0 1 0, 0 0 1, 1 0 0 give "55:cab".
    const struct {
        const char* matrix;
        const char* symbol;
    } settings[] = {{" 0 1 0\n 0 0 1\n 1 0 0\n", "55:cab"},
                    {" 0 0 1\n 1 0 0\n 0 1 0\n", "55:bca"},
                    {" 1 0 0\n 0 0 1\n 0 -1 0\n", "55:a-cb"},
                    {" 0 1 0\n 1 0 0\n 0 0 -1\n", "55:ba-c"},
                    {" 0 0 1\n 0 1 0\n -1 0 0\n", "55:-cba"}};
    for (const auto& s : settings) {
        SCOPED_TRACE(s.symbol);
        // Cleared on each pass because every pass must log nothing.
        rec.log.clear();
        ASSERT_TRUE(parsetext(dataset("T", "SPACE GROUP P b a m", std::string(kCell) + " -1",
                                      std::string(" 0 0 0\n") + s.matrix)));
        EXPECT_STREQ(h.spaceGroupHM, s.symbol);
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    }
}

// The ANIONS, ANISOU and ISO lines are not counted as atoms. A label split by blanks is joined, so
// "O 2 x" becomes "O2x". Under ANISOU the coordinate line carries six more numbers after the three
// coordinates. The blank line is passed over. N4, with only two coordinates, is skipped and
// counted by skippedimportatoms.
TEST_F(XtlviewTest, AtomLinesAndThermalSwitch)
{
    ASSERT_TRUE(parsetext(dataset("T", "SPACE GROUP P1", std::string(kCell) + " 1",
                                  "ANIONS\nFe 1\n 0.1 0.2 0.3\nANISOU\nO 2 x\n"
                                  " 0.4 0.5 0.6 0.01 0.01 0.01 0 0 0\nISO\n      \nC3\n"
                                  " 0.7 0.8 0.9\nN4\n 0.1 0.1\n")));
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_EQ(atom(0), "Fe1 26 0.1000 0.2000 0.3000");
    EXPECT_EQ(atom(1), "O2x 8 0.4000 0.5000 0.6000");
    EXPECT_EQ(atom(2), "C3 6 0.7000 0.8000 0.9000");
    EXPECT_EQ(skippedimportatoms(), 1) << "N4 lacks a coordinate";
}

// Chooser answers count from 1, so 2 reads the second of the two same-titled sets (P-1, atom N1),
// and AppState.dataSetCount counts both.
TEST_F(XtlviewTest, DataSetsAreListedAndChosenByPosition)
{
    // Two data sets of one title: the second is read when chosen.
    const std::string text = "\n" +
                             dataset("Same title", "SPACE GROUP P1", std::string(kCell) + " 1",
                                     "STOP\nC1\n 0.1 0.1 0.1\n") +
                             "\n" +
                             dataset("Same title", "SPACE GROUP P-1", std::string(kCell) + " 1",
                                     "N1\n 0.2 0.2 0.2\n");
    // The lambda reads chosenDataSet when the reader calls it, so a later assignment still takes
    // effect.
    importServices.chooseDataSet = [] { return chosenDataSet; };
    chosenDataSet = 2;
    ASSERT_TRUE(parsetext(text)) << rec.Texts();
    EXPECT_EQ(AppState.dataSetCount, 2);
    EXPECT_STREQ(datasetname(1), "Same title");
    EXPECT_STREQ(h.spaceGroupHM, "P-1");
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "N1");

    // A chooser answer of 0 makes parsextlview return false without logging anything.
    chosenDataSet = 0;
    EXPECT_FALSE(parsetext(text));
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    // A single data set: the first line is its title, whatever it holds.
    ASSERT_TRUE(parsetext("  " + dataset("", "SPACE GROUP P1", std::string(kCell) + " 1", "")));
    EXPECT_STREQ(h.title, "  ");
}

// 101 sets are cut to 100 with one message. The answer 100 reads "Set 100", the last set kept.
TEST_F(XtlviewTest, MoreThanHundredDataSetsAreCut)
{
    std::string text;
    for (int i = 1; i <= 101; ++i)
        text += dataset("Set " + std::to_string(i), "SPACE GROUP P1", std::string(kCell) + " 1",
                        "");
    importServices.chooseDataSet = [] { return 100; };
    ASSERT_TRUE(parsetext(text)) << rec.Texts();
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "More than 100 data sets: remainder ignored");
    EXPECT_EQ(AppState.dataSetCount, 100);
    EXPECT_STREQ(h.title, "Set 100");
}

namespace {

using Operation = std::array<int, 12>; // rotation row by row, translations in 24ths

// Turns each stored symmetry element into the Operation layout. The std::set makes the comparison
// with the reference independent of order and duplicates.
std::set<Operation> xtlmodeloperations()
{
    std::set<Operation> result;
    for (int k = 0; k < ModelData.symElementCount; ++k) {
        Operation op{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                op[3 * r + c] = static_cast<int>(std::lround(ModelData.symRot[k][c][r]));
            // Brings the translation in 24ths into 0..23 even when negative: -0.5 gives -12, -12 %
            // 24 is -12, adding 24 gives 12, and 12 % 24 stays 12.
            op[9 + r] = ((static_cast<int>(std::lround(ModelData.symTrans[r][k] * 24)) % 24) + 24) %
                        24;
        }
        result.insert(op);
    }
    return result;
}

} // namespace

// The reference comes from a Python script. Each output line that parses as twelve integers
// becomes one Operation; other lines are dropped. With no reference at all, the test is skipped
// rather than failed, and the exit status is shown.
TEST_F(XtlviewTest, TranspositionGivesTheOperationsOfThatSetting)
{
    const std::string script = std::string(KELNARO_SOURCE_DIR) +
                               "/tests/import/xtlview_reference.py";
    // stderr is discarded so that only operation lines reach the parser.
    FILE* pipe = popen(("/usr/bin/python3 " + script + " 55 cab 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<Operation> reference;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        Operation op{};
        for (int& v : op)
            in >> v;
        if (in)
            reference.insert(op);
    }
    const int status = pclose(pipe);
    if (reference.empty())
        GTEST_SKIP() << "python3 with gemmi not available (status " << status << ")";

    ASSERT_TRUE(importpath(10, fixture("xtlview/transposed.xtl"))) << rec.Texts();
    EXPECT_STREQ(ModelData.spaceGroupHall, "-P 2bc 2") << rec.Texts();
    EXPECT_EQ(ModelData.centringLetter[0], 'P');
    // parsesymops fills symRot and symTrans from the imported symmetry before xtlmodeloperations
    // reads them.
    parsesymops();
    EXPECT_EQ(xtlmodeloperations(), reference);
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_EQ(atom(0), "Fe1 26 0.1000 0.2000 0.3000") << "the atoms keep their setting";
}

// Each fixture goes through importpath with format 10 after the previous set is freed and the log
// cleared. The chooser must have been offered the xtl extension, and importStream must be null
// again once the import ends. An empty hm skips the symbol check.
TEST_F(XtlviewTest, FixturesImportThroughTheTable)
{
    const struct {
        const char* file;
        int atoms;
        const char* hm;
    } cases[] = {{"symbol.xtl", 2, "P21 21 21"},
                 {"operators.xtl", 1, ""},
                 {"shifted.xtl", 1, "P M M M"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importpath(10, fixture(std::string("xtlview/") + c.file))) << rec.Texts();
        EXPECT_EQ(FakeChooser::extension, "xtl");
        EXPECT_EQ(ModelData.inputAtomCount, c.atoms);
        if (c.hm[0] != '\0') {
            EXPECT_STREQ(ModelData.spaceGroupHM, c.hm);
        }
        EXPECT_EQ(importStream, nullptr);
    }
    // After the loop these values describe shifted.xtl, the last file imported, whose Fe1 ends at
    // x 0.25.
    EXPECT_STREQ(inputAtoms[0].label, "Fe1");
    EXPECT_NEAR(inputAtoms[0].x, 0.25, 1e-12);
}
