// The AM MINERAL reader on hand-written files: columns cut by the header names, the origin
// offset of a starred symbol, the end of the atom list, the data-set scan and its chooser,
// and the files it refuses.
#include "import/importfixture.h"
#include "import/importservices.h"

#include <cmath>
#include <vector>

namespace
{

// The import code that importpath and importtext use to pick this reader.
constexpr int kAmMineral = 13;

struct Atom {
    const char* label;
    double x, y, z;
};

// Globals that the fake chooser and the tests share. SetUp resets them, and Files resets them
// again for each case.
int chooserCalls = 0;
int chooserAnswer = 0;
std::vector<std::string> chooserShown;
// Records every data-set name, 1 to dataSetCount, and returns chooserAnswer. The cases use 2 to
// pick the second set, and 0, which imports nothing.
int choosefake()
{
    ++chooserCalls;
    chooserShown.clear();
    for (int i = 1; i <= AppState.dataSetCount; ++i)
        chooserShown.push_back(datasetname(i));
    return chooserAnswer;
}

// The header "atom x y z occ Uiso", each name right-aligned in ten columns after "atom".
std::string header()
{
    // Values are cut by these header columns. In "a value past its header name splits between
    // columns", "0.1234567" is read as x 0.123 and y 4567.
    return "atom         x         y         z       occ      Uiso\n";
}

class AmMineral : public ImportTest
{
  protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Replaces the data-set chooser for every test in this fixture, so no dialog opens.
        importServices.chooseDataSet = choosefake;
        chooserCalls = 0;
        chooserAnswer = 0;
        chooserShown.clear();
    }
    // Checks the count first, so a count mismatch stops the check before any atom is indexed.
    static void expectatoms(const std::vector<Atom>& atoms)
    {
        ASSERT_EQ(ModelData.inputAtomCount, static_cast<int>(atoms.size()));
        for (size_t i = 0; i < atoms.size(); ++i) {
            EXPECT_STREQ(inputAtoms[i].label, atoms[i].label);
            EXPECT_NEAR(inputAtoms[i].x, atoms[i].x, 1e-12) << atoms[i].label;
            EXPECT_NEAR(inputAtoms[i].y, atoms[i].y, 1e-12) << atoms[i].label;
            EXPECT_NEAR(inputAtoms[i].z, atoms[i].z, 1e-12) << atoms[i].label;
        }
    }
};

} // namespace

TEST_F(AmMineral, Fixtures)
{
    const struct {
        const char* file;
        std::vector<Atom> atoms;
        int spaceGroupNo;
        const char* title;
    } cases[] = {
        {"nacl.amc", {{"Na", 0, 0, 0}, {"Cl", 0.5, 0.5, 0.5}}, 225, "Halite"},
        // "*P2_1/c": P21/c and the offset 0.25, 0, 0.5 on every atom; the empty line ends the list.
        {"offset.amc", {{"O1", 0.35, 0.2, 0.8}, {"Si2", 0.25, -0.25, 0.625}}, 14, "Shifted test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        freetestdataset();
        rec.log.clear();
        // Gives the monoclinic-setting question, should it be asked, the answer Cancel. offset.amc
        // still ends with space group 14.
        rec.AnswerTo("Monoclinic crystals in the second setting", MsgAnswer::Cancel);
        ASSERT_TRUE(importpath(kAmMineral, fixture(std::string("ammineral/") + c.file)))
            << rec.Texts();
        rec.keyed.clear();
        EXPECT_EQ(chooserCalls, 0);
        expectatoms(c.atoms);
        EXPECT_EQ(ModelData.spaceGroupNo, c.spaceGroupNo);
        EXPECT_STREQ(ModelData.title, c.title);
    }
    // After the loop the data set is offset.amc's, so cell[4] is its 100 degrees in radians.
    EXPECT_NEAR(ModelData.cell[4], 100 * 3.1415926536 / 180.0, 1e-9);
}

TEST_F(AmMineral, Files)
{
    // Cell line with the unstarred symbol Pm-3m, so no offset line follows it.
    const std::string cell = "      5.0  5.0  5.0  90  90  90   Pm-3m\n";
    // In "two data sets", the starred symbol is followed by an offset line " 0.5", which moves Cl
    // from 0.1 to 0.6. A one-number offset line moves x only.
    const struct {
        const char* what;
        std::string text;
        int answer;
        bool imported;
        std::vector<std::string> shown; // empty: no chooser
        std::vector<Atom> atoms;
        std::vector<std::string> errors;
    } cases[] = {
        {"a value past its header name splits between columns",
         "T\n" + cell + "atom         x         y         z\n  Na     0.1234567       0.5\n", 0, true, {},
         {{"Na", 0.123, 4567, 0.5}}, {}},
        {"blank columns read 0",
         "T\n" + cell + header() + "  Na                 0.5\n  Cl  0.25", 0, true, {},
         {{"Na", 0, 0.5, 0}, {"Cl", 0.25, 0, 0}}, {}},
        {"an ATOM header is no header", "T\n" + cell + "ATOM  x  y  z\n  Na  0  0  0\n", 0, false, {}, {},
         {"Error reading atom format line"}},
        {"two data sets, the second chosen",
         "First\n" + cell + header() + "  Na       0.1         0         0\n\n" + "free text\nSecond\n" +
             "      5.0  5.0  5.0  90  90  90   *Pm-3m\n   0.5\n" + header() +
             "  Cl       0.1         0         0\n",
         2, true, {"First", "Second"}, {{"Cl", 0.6, 0, 0}}, {}},
        {"chooser cancelled", "A\n" + cell + header() + "\nB\n" + cell + header(), 0, false, {"A", "B"},
         {}, {}},
        {"no header line", "T\n" + cell + "  Na  0 0 0\n", 0, false, {}, {}, {"Error at data location"}},
        {"offset line missing", "T\natom  x  y  z\n      5 5 5 90 90 90 *Pm-3m\n", 0, false, {}, {},
         {"Error reading origin offset line"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        rec.log.clear();
        chooserCalls = 0;
        chooserShown.clear();
        chooserAnswer = c.answer;
        EXPECT_EQ(importtext(kAmMineral, c.text, "in.amc"), c.imported) << rec.Texts();
        EXPECT_EQ(chooserShown, c.shown);
        // The chooser runs once when names are expected and never otherwise.
        EXPECT_EQ(chooserCalls, c.shown.empty() ? 0 : 1);
        if (c.imported)
            expectatoms(c.atoms);
        std::vector<std::string> errors;
        // Only messages captioned "Error" are compared. Warnings and questions are not.
        for (const RecordedMessage& m : rec.log)
            if (m.caption == "Error")
                errors.push_back(m.text);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(AmMineral, CellLineWithoutSymbolAndShortOffset)
{
    // No symbol: the completion has no symbol to assign.
    ASSERT_TRUE(importtext(kAmMineral, "T\n 5 5 5 90 90 90\n" + header() + "  Na  0.1 0.2 0.3\n",
                           "in.amc"))
        << rec.Texts();
    EXPECT_TRUE(rec.Saw("Insufficient information to assign symmetry")) << rec.Texts();
    // An offset line of one number shifts x only.
    freetestdataset();
    ASSERT_TRUE(importtext(kAmMineral,
                           "T\n 5 5 5 90 90 90 *Pm-3m\n 0.5\n" + header() +
                               "  Na       0.1       0.2       0.3\n",
                           "in.amc"))
        << rec.Texts();
    // The single offset 0.5 moves x from 0.1 to 0.6 and leaves y and z as read.
    expectatoms({{"Na", 0.6, 0.2, 0.3}});
}
