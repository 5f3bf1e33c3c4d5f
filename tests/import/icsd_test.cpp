// The ICSD reader: NaCl in each of the five layouts against gemmi's operators, the layout
// detection and the data-set list, the fraction field, the keyword "CE:" line and the edge
// cases of the layout readers as tables of small files.
#include "import/icsd.h"
#include "import/importservices.h"
#include "import/importfixture.h"

#include "cryst/symops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <vector>

namespace
{

// The data-set chooser as the user: the names it was shown and the answer it gives.
struct FakeSetChooser {
    // The value Choose returns; DetectionAndDataSets sets 2 to pick the second record and expects
    // its atoms, and leaves 0 in the cancelled row, where the import is expected to fail.
    static int answer;
    // Counted on every call, so a test can require that a file of one data set never reaches the
    // chooser (0) and a file of several reaches it once.
    static int calls;
    // Rebuilt on each call, so after an import it holds only the names of the last list shown.
    static std::vector<std::string> shown;
    // Installed as importServices.chooseDataSet in SetUp; it takes the data-set names from
    // AppState.dataSetCount and datasetname, as the real chooser would show them.
    static int Choose()
    {
        ++calls;
        shown.clear();
        // Data sets are numbered from 1 up to and including dataSetCount; with three layout 2
        // records the names read "2001 First", "2002 Mineral two" and "2003".
        for (int i = 1; i <= AppState.dataSetCount; ++i)
            shown.push_back(datasetname(i));
        return answer;
    }
};
// The statics outlive each test, so SetUp resets all three before every test.
int FakeSetChooser::answer = 0;
int FakeSetChooser::calls = 0;
std::vector<std::string> FakeSetChooser::shown;

// An expected atom: its label and fractional coordinates, each compared within 1e-12 by
// expectatoms.
struct Atom {
    const char* label;
    double x, y, z;
};

class Icsd : public ImportTest
{
  protected:
    // The base set-up runs first, and the chooser is installed before any import so that no test
    // reaches the real one.
    void SetUp() override
    {
        ImportTest::SetUp();
        importServices.chooseDataSet = FakeSetChooser::Choose;
        FakeSetChooser::answer = 0;
        FakeSetChooser::calls = 0;
        FakeSetChooser::shown.clear();
    }
    // Imports a text as code 6; the messages it gave.
    std::vector<std::string> import(const std::string& text, bool expected = true)
    {
        // Emptied first so that messages() and readermessages() hold only what this import gave.
        rec.log.clear();
        // A text of no atoms is refused as every import of no atoms is; the header its reader
        // read still stands here, where no snapshot puts the data set back.
        const bool imported = importtext(6, text, "in.ret");
        // Success is expected only when the caller expects it and atoms were read; a header-only
        // row such as "CELL value prefixes" gives false && (0 > 0), which is false, so its refused
        // import passes.
        EXPECT_EQ(imported, expected && ModelData.inputAtomCount > 0) << rec.Texts();
        return messages();
    }
    // Every recorded text in the order given, whatever its caption.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : rec.log)
            texts.push_back(m.text);
        return texts;
    }
    // The messages other than the completion's warnings about cell, symmetry and axes and
    // the dispatcher's refusal of a text without atoms.
    std::vector<std::string> readermessages() const
    {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : rec.log)
            if (m.caption == "Error" && m.text != "No atoms found in import file")
                texts.push_back(m.text);
        return texts;
    }
    // The ASSERT on the count returns from this helper before inputAtoms is indexed past the atoms
    // read; the calling test goes on.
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

// gemmi's operators of a space group as sorted texts; empty when gemmi is missing.
std::vector<std::string> gemmioperators(const std::string& symbol)
{
    // Runs the script with the symbol in double quotes and drops its error output, so a missing
    // interpreter or library yields no lines and an empty list.
    const std::string command = "/usr/bin/python3 " + std::string(KELNARO_SOURCE_DIR) +
                                "/tests/import/spacegroup_ops.py \"" + symbol + "\" 2>/dev/null";
    std::vector<std::string> ops;
    // When the process cannot be started, the empty list makes the caller skip.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return ops;
    char text[512];
    // Each line is expected to hold nine integers of the rotation and then three translations.
    while (std::fgets(text, sizeof text, pipe) != nullptr) {
        std::istringstream in(text);
        int r[9];
        double t[3];
        for (int& v : r)
            in >> v;
        for (double& v : t)
            in >> v;
        // A line that does not give all twelve numbers, such as a message, is passed over.
        if (!in)
            continue;
        char line[128];
        // The same format as modeloperators, with translations to four decimals, so both sides
        // give equal strings for equal operators.
        std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %.4f %.4f %.4f", r[0], r[1],
                      r[2], r[3], r[4], r[5], r[6], r[7], r[8], t[0], t[1], t[2]);
        ops.push_back(line);
    }
    pclose(pipe);
    // Sorted in the default string order, which is the order of the std::set in modeloperators, so
    // the two vectors can be compared as they stand.
    std::sort(ops.begin(), ops.end());
    return ops;
}

// The operators of the data set in the same form (row r, column a = symRot[k][a][r]),
// each with the centring translations of the lattice letter.
std::vector<std::string> modeloperators()
{
    // Runs before symMatCount, symRot and symTrans are read below.
    parsesymops();
    std::vector<std::array<double, 3>> centring = {{0, 0, 0}};
    const char letter = ModelData.centringLetter[0];
    if (letter == 'F' || letter == 'A')
        centring.push_back({0, 0.5, 0.5});
    if (letter == 'F' || letter == 'B')
        centring.push_back({0.5, 0, 0.5});
    if (letter == 'F' || letter == 'C')
        centring.push_back({0.5, 0.5, 0});
    if (letter == 'I')
        centring.push_back({0.5, 0.5, 0.5});
    // A centric group lists one of each pair x and -x.
    const int signs = ModelData.acentric ? 1 : 2;
    std::set<std::string> ops;
    // One string for each stored operator, each sign and each centring shift; for F m -3 m the
    // reference needs 192 = 48 × 4, and the set drops any that coincide.
    for (int k = 0; k < ModelData.symMatCount; ++k)
        for (int sign = 0; sign < signs; ++sign)
            for (const auto& shift : centring) {
                // The second sign negates the rotation and the translation, giving -x for x.
                const double f = sign == 0 ? 1 : -1;
                int r[9];
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        r[3 * row + col] =
                            static_cast<int>(std::lround(f * ModelData.symRot[k][col][row]));
                double t[3];
                for (int c = 0; c < 3; ++c) {
                    // The translation is indexed [axis][operator], the other order from symRot; v
                    // - floor(v) brings it into [0, 1), so -0.25 becomes 0.75 and 1.5 becomes 0.5.
                    const double v = f * ModelData.symTrans[c][k] + shift[c];
                    t[c] = v - std::floor(v);
                    // A value such as 0.999999 would print as "1.0000" with %.4f; it is taken as
                    // 0, the same translation reduced.
                    if (t[c] > 0.99999)
                        t[c] = 0;
                }
                char line[128];
                std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %.4f %.4f %.4f", r[0],
                              r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], t[0], t[1], t[2]);
                ops.insert(line);
            }
    // The set gives unique strings already sorted.
    return std::vector<std::string>(ops.begin(), ops.end());
}

// The dispatcher's text for an import without atoms; readermessages leaves it out, and
// LayoutEdgeCases looks for it in the rows with no atoms.
const char* const kNoAtoms = "No atoms found in import file";
// The message expected for every row whose symbol is in the R setting.
const char* const kRhombohedralAxes =
    "Error - space group is rhombohedral and crystal axes are non-rhombohedral";

} // namespace

TEST_F(Icsd, NaClInEachLayoutImportsTheSameStructure)
{
    // 192 is the operation count of F m -3 m with its four lattice points; any other count, the
    // empty list included, skips the test.
    const std::vector<std::string> reference = gemmioperators("F m -3 m");
    if (reference.size() != 192)
        GTEST_SKIP() << "python3-gemmi is not installed";
    // One file for each of the five layouts, each a single data set of NaCl.
    const char* const files[] = {"nacl_col.ret", "nacl_coll.ret", "nacl_id.cry",
                                 "nacl_coldate.ret", "nacl_datafor.fnd"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // Cleared before each file so no value of the file before can pass for this one.
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importpath(6, fixture(std::string("icsd/") + file))) << rec.Texts();
        // A file of one data set is read without asking the user.
        EXPECT_EQ(FakeSetChooser::calls, 0);
        EXPECT_EQ(readermessages(), std::vector<std::string>{});
        expectatoms({{"Na1", 0, 0, 0}, {"Cl1", 0.5, 0.5, 0.5}});
        EXPECT_EQ(inputAtoms[0].type, 11);
        EXPECT_EQ(inputAtoms[1].type, 17);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ModelData.cell[i], 5.64, 1e-12);
            // Angles are stored in radians, so 90 degrees is compared as 90 * kDeg.
            EXPECT_NEAR(ModelData.cell[3 + i], 90 * kDeg, 1e-9);
        }
        EXPECT_EQ(ModelData.spaceGroupNo, 225);
        // The mineral name wins over the chemical name given before it.
        EXPECT_STREQ(ModelData.title, "Halite");
        // Compares the full operator list, the centring translations included, with the reference.
        EXPECT_EQ(modeloperators(), reference);
    }
}

TEST_F(Icsd, FractionFields)
{
    const struct {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {"1/3", true, 0.333333333333},  {"2/3(1)", true, 0.666666666667}, {"0.25(3)", true, 0.25},
        {"-1/2", true, -0.5},           {"1/12", true, 1.0 / 12},          {"1/2x", false, 0},
        {"1/2", true, 0.5},             {"7/8", true, 0.875},              {"0", true, 0},
        {"-0.125", true, -0.125},       {"1/0", false, 0},                 {"", false, 0},
        {"abc", false, 0},              {"1//2", false, 0},                {"+3/4", true, 0.75},
    };
    for (const auto& c : cases) {
        // Preset to -99; the value is only checked for fields that read, so what a refused field
        // leaves is not tested.
        double value = -99;
        EXPECT_EQ(icsdfraction(c.text, value), c.reads) << c.text;
        if (c.reads) {
            // Compared exactly, not within a tolerance; an uncertainty in brackets, as in
            // "0.25(3)", and a leading '+' do not change the value.
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(Icsd, DetectionAndDataSets)
{
    // One layout 1 record, which must be read without the chooser.
    const std::string col = " COL  Collection Code 11\n NAME Salt\n CELL a=1 b=1 c=1 a=90 b=90 "
                            "g=90\n PARM\n      Na   1   1.000  4a   0  0  0  1.\n";
    // Three layout 2 records: the first has a mineral name only, the second a chemical and then a
    // mineral name, which is the one shown, and the third none, so only its code is shown.
    const std::string coll = " **** COLL CODE NO 2001 ****\n MINR First\n At  \n"
                             " Na    1 1.0 4a 0.1 0 0 1.\n\n"
                             " **** COLL CODE NO 2002 ****\n NAME Second\n MINR Mineral two\n At  \n"
                             " K     1 1.0 4a 0.2 0 0 1.\n K     2 1.0 4a 0.3 0 0 1.\n\n"
                             " **** COLL CODE NO 2003 ****\n At  \n"
                             " Cs    1 1.0 4a 0.4 0 0 1.\n";
    const struct {
        const char* what;
        std::string text;
        int answer;
        bool imported;
        std::vector<std::string> shown; // empty: no chooser
        std::vector<Atom> atoms;
        std::vector<std::string> errors;
    } cases[] = {
        {"one layout 1 record", col, 0, true, {}, {{"Na1", 0, 0, 0}}, {}},
        {"three layout 2 records, the second chosen",
         coll,
         2,
         true,
         {"2001 First", "2002 Mineral two", "2003"},
         {{"K1", 0.2, 0, 0}, {"K2", 0.3, 0, 0}},
         {}},
        {"chooser cancelled", coll, 0, false, {"2001 First", "2002 Mineral two", "2003"}, {}, {}},
        {"layout 3, TV: then MN:",
         "ID: 31 x\nNA: First line name\nTV: 1\nMN: Mineral name\n---\n"
         "ID: 32 x\nNA: Other name\nTV: 1\nZZ: no mineral\n---\n",
         1,
         true,
         {"31 Mineral name", "32 Other name"},
         {},
         {}},
        {"layouts 1 and 3 mixed",
         " COL  Collection Code 41\n NAME One\n\n\n\n\n\nID: 42\nNA: Two\nXX:\n---\n",
         2,
         true,
         {"41 One", "42 Two"},
         {},
         {"Conflicting file types"}},
        {"no marker", "just some text\nand more\n", 0, false, {}, {}, {"ICSD file type not identified"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        // Reset for each row, since the chooser's statics persist between the rows of one test.
        FakeSetChooser::calls = 0;
        FakeSetChooser::shown.clear();
        FakeSetChooser::answer = c.answer;
        import(c.text, c.imported);
        // The chooser is expected exactly once in the rows that list names and never in the
        // others.
        EXPECT_EQ(FakeSetChooser::calls, c.shown.empty() ? 0 : 1);
        EXPECT_EQ(FakeSetChooser::shown, c.shown);
        // Atoms are only checked after a successful import; the cancelled row and the refused ones
        // read none.
        if (c.imported)
            expectatoms(c.atoms);
        // The reader's errors must match in number, text and order.
        std::vector<std::string> errors = readermessages();
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(Icsd, KeywordCellLine)
{
    const struct {
        const char* ce;   // the "CE:" line and the line after it
        double cell[6];   // degrees
        int system;       // ModelData.crystalSystem
        const char* hm;   // symbol as read
        std::vector<std::string> errors;
    } cases[] = {
        {"CE: A=4.913(2) C=5.405(3) SYS=HEXAGONAL SPGR=P3221\nRF: 1\n",
         {4.913, 4.913, 5.405, 90, 90, 120}, 6, "P3221", {}},
        {"CE: A=5.0 ALPHA=80 SYS=RHOMBOHEDRAL SPGR=R-3mR\nRF: 1\n",
         {5, 5, 5, 80, 80, 80}, 4, "R-3m", {}},
        {"CE: SPGR=R-3mR A=5.0 ALPHA=80 SYS=RHOMBOHEDRAL\nRF: 1\n",
         {5, 5, 5, 80, 80, 80}, 4, "R-3m", {}},
        {"CE: A=5.0 C=12 SYS=RHOMBOHEDRAL SPGR=R-3mH\nRF: 1\n",
         {5, 5, 12, 90, 90, 120}, 4, "R-3m", {}},
        {"CE: A=4.913 C=5.405 SYS=TRIGONAL SPGR=P3221\nRF: 1\n",
         {4.913, 4.913, 5.405, 90, 90, 120}, 4, "P3221", {}},
        {"CE: A=4 C=6 SYS=TETRAGONAL SPGR=P4/mmm\nRF: 1\n", {4, 4, 6, 90, 90, 90}, 5, "P4/mmm", {}},
        {"CE: A=4 B=5 C=6 SYS=MONOCLINIC\n   ALPHA=100 SPGR=P121\n",
         {4, 5, 6, 100, 90, 90}, 2, "P121", {}},
        {"CE: A=4 B=5 C=6 SYS=MONOCLINIC SPGR=P121\n   BETA=100\n",
         {4, 5, 6, 90, 100, 90}, 2, "P121", {}},
        {"CE: A=4 B=5 C=6 BETA=1x SYS=ORTHORHOMBIC SPGR=Pmmm\nRF: 1\n",
         {4, 5, 6, 90, 90, 90}, 3, "Pmmm", {"Error reading cell parameter"}},
        {"CE: A=4 B=5 C=6 SYS=ORTHORHOMBIC SPGR=Pmmm GAMMA=100.000000000001\n   BETA=91\n",
         {4, 5, 6, 90, 91, 90}, 3, "Pmmm", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ce);
        freetestdataset();
        // The question is answered with Cancel before the import, so the monoclinic rows go on
        // without a prompt.
        rec.AnswerTo("Monoclinic crystals in the second setting", MsgAnswer::Cancel);
        import(std::string("ID: 1\n") + c.ce + "AT COORDS:\n           C1      0.1 0.2 0.3\n---\n");
        // The keyed answers are emptied after every import; the next row sets its answer again
        // before importing.
        rec.keyed.clear();
        EXPECT_EQ(readermessages(), c.errors);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.cell[i], 1e-12) << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.cell[i] * kDeg, 1e-9) << i;
        EXPECT_EQ(ModelData.crystalSystem, c.system);
        EXPECT_STREQ(ModelData.spaceGroupHM, c.hm);
    }
}

// Edge cases of the layout readers: each file is one data set; the atoms it gives, the
// header values and the reader's error messages.
TEST_F(Icsd, LayoutEdgeCases)
{
    // The first line of a record in layout 1, 2, 4 and 5 respectively; each row puts one of them
    // before the lines it tests.
    const std::string col = " COL  Collection Code 1\n";
    const std::string coll = " **** COLL CODE NO 1 ****\n";
    const std::string date = " COL  ICSD Collection Code 1  DATE=1-1-2000\n";
    const std::string block = "*data for ICSD #1\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<Atom> atoms;
        std::vector<std::string> errors;
        const char* hm;      // nullptr: not checked
        // ModelData.rhombohedralAxes, -1: not checked. It follows the cell: without one (the
        // Cartesian axes) 0 also for the R setting, which the set-up's message shows.
        int rhombohedral;
        // True when the import gave no "Unit-cell not found" message.
        bool cellFound;
        int skipped;         // atoms passed over without a message of their own
    } cases[] = {
        // One row a case, as the rows were written.
        // clang-format off
        {"CELL value prefixes", col + " CELL a=5.640(2) b=5.64 c=6 a=90 b=90 g=90\n", {}, {}, nullptr,
         -1, true, 0},
        {"CELL prefix too long", col + " CELL a=5.6 b=5.64 c=6 alpha=90 b=90 g=90\n", {},
         {"Error reading cell parameter"}, nullptr, -1, false, 0},
        {"CELL words short", col + " CELL a=5.6 b=5.64 c=6 a=90 b=90\n", {}, {"Error reading CELL line"},
         nullptr, -1, false, 0},
        {"SGR with R", col + " SGR  R -3 m R (166)\n", {}, {kRhombohedralAxes}, nullptr, 0, false, 0},
        {"SGR with H", col + " SGR  R -3 m H (166)\n", {}, {}, nullptr, 0, false, 0},
        {"PARM line short of words",
         col + " PARM\n      Na   1   1.000  4a   0  0  1/2  1.\n      Cl   1  -1.000  4b   0  0\n",
         {{"Na1", 0, 0, 0.5}}, {}, nullptr, -1, false, 1},
        {"PARM fraction that does not read",
         col + " PARM\n      Na   1   1.000  4a   0  0  1/2x  1.\n      Atoms not located\n", {},
         {"Error reading fractional coordinate line"}, nullptr, -1, false, 0},
        {"ITF line short", col + " ITF  Na 1\n ITF  Na 1 1.2\n", {}, {"Error reading ITF line"}, nullptr,
         -1, false, 0},
        {"SYM lines", col + " SYM  x, y, z\n SYM  -x, -y, -z\n", {}, {}, nullptr, -1, false, 0},
        {"layout 2 PARM line short", coll + " At  \n Na    1 1.0 4a 0 0 0 1.\n Cl    1 1.0 4b 0 0\n",
         {{"Na1", 0, 0, 0}}, {"Error reading PARM line"}, nullptr, -1, false, 0},
        {"layout 2 atom block ends at an empty line",
         coll + " At  \n     9 1.0 4a 0 0 0 1.\n Na    1 1.0 4a 0 0 0 1.\n\n Cl    1 1.0 4b 0 0 0 1.\n",
         {{"Na1", 0, 0, 0}}, {}, nullptr, -1, false, 0},
        {"layout 2 isotropic tf lines", coll + " Na 1 b= 1.23\n Na 1 B=\n", {},
         {"Error reading isotropic tf line"}, nullptr, -1, false, 0},
        {"layout 2 aniso tf lines",
         coll + " Atom U11\n Na  1    0.01(1)   0.01      0.01      0         0         0\n"
                " Na  1    0.01      x         0.01      0         0         0\nREM\n",
         {}, {"Error reading aniso tf line"}, nullptr, -1, false, 0},
        {"layout 2 CELL", coll + " CELL a=10.123(4) b=10 c=10 alpha=90 beta=90 gamma=90\n", {}, {},
         nullptr, -1, true, 0},
        {"layout 2 SGR kept whole", coll + " SGR  P 1 2 1 (3)\n", {},
         {"Space-group symbol not found in Int. Tables list", "Space-group assignment failed"},
         "P 1 2 1 (3)", -1, false, 0},
        {"layout 4 aniso table and iso lines",
         date + " PARM\n      Na    1 1.000 4a 0 0 0 1.\n      Atom\n      Na    1 0.1 0.1\n"
                " RVAL 0.02\n Na 1 1.2\n Na 1\n",
         {{"Na1", 0, 0, 0}}, {"Error reading iso tf line"}, nullptr, -1, false, 0},
        {"layout 4 PARM line short",
         date + " PARM\n      Na    1 1.000 4a 0 0\n      K     2 1.000 4a 0.5 0 0 1.\n",
         {{"K2", 0.5, 0, 0}}, {}, nullptr, -1, false, 1},
        {"Lbl Type words",
         block + "Lbl  Type U11\n*end\nLbl  Type B11\n*end\nLbl  Type Beta11\n*end\n"
                 "Lbl  Type Q11\n Na 1 x\n*end\n",
         {}, {"Unknown anisotropic temperature factor type"}, nullptr, -1, false, 0},
        {"Symmetry continuation lines",
         block + "Symmetry    1            x, y, z\n            2            -x, -y, z\n"
                 "            3            -x, y, -z\nUnit Cell   5 5 5 90 90 90\n",
         {}, {}, nullptr, -1, false, 0},
        {"Unit Cell words", block + "Unit Cell   5 5 5 90 90\nUnit Cell   5 5 5 90 90 9x\n", {},
         {"Error reading Unit Cell line", "Error reading cell parameter"}, nullptr, -1, false, 0},
        {"data-block atoms with and without OX",
         block + "Atom  #    OX SITE x y z\n Na 1 1 4 a 0 0 0\n Cl 1 -1 4 b 0.5 0.5\n*end\n"
                 "Atom  #    SITE x y z\n K 2 4 a 0.25 0 0\n",
         {{"Na1", 0, 0, 0}, {"K2", 0.25, 0, 0}}, {"Error reading PARM line"}, nullptr, -1, false, 0},
        {"data-block Space Group with R", block + "Space Group R -3 m R\n", {}, {kRhombohedralAxes},
         nullptr, 0, false, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        // Cancelled before each import, so rows whose symbol and operators disagree do not stop at
        // this question.
        rec.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Cancel);
        import(c.text);
        rec.keyed.clear();
        EXPECT_EQ(readermessages(), c.errors);
        // A row with no expected atoms must have been refused with the no-atoms message.
        if (!c.atoms.empty())
            expectatoms(c.atoms);
        else
            EXPECT_TRUE(rec.Saw(kNoAtoms));
        if (c.hm != nullptr) {
            EXPECT_STREQ(ModelData.spaceGroupHM, c.hm);
        }
        if (c.rhombohedral >= 0) {
            EXPECT_EQ(ModelData.rhombohedralAxes, c.rhombohedral);
        }
        EXPECT_EQ(!rec.Saw("Unit-cell not found"), c.cellFound);
        // Only whether any atom was passed over is checked: a "passed over" message is expected
        // exactly when the count is above zero.
        EXPECT_EQ(rec.Saw("passed over"), c.skipped > 0) << rec.Texts();
    }
}

TEST_F(Icsd, OperatorLinesAreStored)
{
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> ops;
    } cases[] = {
        {"SYM lines", " COL  Collection Code 1\n SYM  x, y, z\n SYM  -x, -y, -z\n", {"x,y,z", "-x,-y,-z"}},
        {"Symmetry block",
         "*data for ICSD #1\nSymmetry    1            x, y, z\n            2            -x, -y, z\n"
         "            3            -x, y, -z\nSymmetry    1            z, x, y\n",
         {"x,y,z", "-x,-y,z", "-x,y,-z"}},
    };
    // Set once before the loop and not changed inside it, so it holds for both rows.
    AppState.importSymmetrySource = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        rec.AnswerTo("Change symmetry operators as just noted?", MsgAnswer::Cancel);
        import(c.text);
        rec.keyed.clear();
        std::vector<std::string> ops;
        for (int i = 0; i < ModelData.symOpCount; ++i) {
            // Trailing semicolons and spaces are cut from each stored text before the comparison,
            // so "x,y,z;" compares as "x,y,z".
            std::string op = ModelData.symOpText[i];
            op.erase(op.find_last_not_of("; ") + 1);
            ops.push_back(op);
        }
        // In the Symmetry block the second line numbered 1 is not stored: three operators are
        // expected, not four.
        EXPECT_EQ(ops, c.ops);
    }
}

TEST_F(Icsd, ChosenDataSetIsReadUpToTheNextMarker)
{
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"layout 1",
         " COL  Collection Code 1\n MINR A\n PARM\n      Na   1   1.000  4a   0.1  0  0  1.\n"
         " COL  Collection Code 2\n MINR B\n PARM\n      K    2   1.000  4a   0.2  0  0  1.\n"
         " COL  Collection Code 3\n MINR C\n PARM\n      Cs   3   1.000  4a   0.3  0  0  1.\n"},
        {"layout 3", "ID: 1\nAT COORDS:\n           Na1     0.1 0 0\n---\n"
                     "ID: 2\nAT COORDS:\n           K2      0.2 0 0\n---\n"
                     "ID: 3\nAT COORDS:\n           Cs3     0.3 0 0\n---\n"},
        {"layout 4",
         " COL  ICSD Collection Code 1 DATE=1\n MINR A\n PARM\n      Na    1 1.000 4a 0.1 0 0 1.\n"
         " COL  ICSD Collection Code 2 DATE=1\n MINR B\n PARM\n      K     2 1.000 4a 0.2 0 0 1.\n"
         " COL  ICSD Collection Code 3 DATE=1\n MINR C\n PARM\n      Cs    3 1.000 4a 0.3 0 0 1.\n"},
        {"layout 5",
         "*data for ICSD #1\nColl Code 1\nChem Name A\nAtom  #\n Na 1 4 a 0.1 0 0\n*end\n"
         "*data for ICSD #2\nColl Code 2\nChem Name B\nAtom  #\n K 2 4 a 0.2 0 0\n*end\n"
         "*data for ICSD #3\nColl Code 3\nChem Name C\nAtom  #\n Cs 3 4 a 0.3 0 0\n*end\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        // The second of three data sets is chosen in every layout.
        FakeSetChooser::answer = 2;
        import(c.text);
        // Only the atom of the second set may be read: nothing of the set before it and nothing
        // past the next record's marker.
        expectatoms({{"K2", 0.2, 0, 0}});
    }
}

TEST_F(Icsd, TitlePrecedence)
{
    const struct {
        std::string text;
        const char* title;
    } cases[] = {
        {" COL  Collection Code 1\n NAME First\n NAME Second\n", "First"},
        {" COL  Collection Code 1\n NAME Salt\n MINR Halite\n MINR Other\n", "Halite"},
        {" **** COLL CODE NO 1 ****\n MINR Halite\n NAME Salt\n", "Halite"},
        {"ID: 1\nNA: Salt\nMN: Halite\n---\n", "Halite"},
        {"ID: 1\nMN: Halite\nNA: Salt\n---\n", "Salt"},
        {"*data for ICSD #1\nMin Name    Halite\nMin Name    Other\nChem Name   Salt\n", "Halite"},
        {"*data for ICSD #1\nChem Name   Salt\nChem Name   Other\n", "Salt"},
    };
    // Each row shows one rule: in layouts 1 and 5 the first name of a kind is kept and a mineral
    // name wins over a chemical one, and in layout 3 the name given last wins.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        freetestdataset();
        import(c.text);
        EXPECT_STREQ(ModelData.title, c.title);
    }
}
