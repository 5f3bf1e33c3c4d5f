// The FULLPROF reader on hand-written control files: two phases and the chooser, the atom
// layouts of the phase kinds, operators as text and as numbers, the title forms, scattering-
// factor sets, the phase limit, and files that end early or hold a negative count.
#include "import/importfixture.h"
#include "import/importservices.h"

#include <string>
#include <vector>

namespace {

constexpr int kFullprof = 14;

const char* const kNonMagnetic =
    "User supplied non-magnetic format used - atom parameters may be incorrect";
const char* const kMagnetic =
    "User supplied magnetic format used - atom parameters may be incorrect";
int chosen = 0;
std::vector<std::string> offered;

// The head of a file with Cry 1 (no pattern lines): title, control line, lines 3, 5 and 9.
std::string head(const std::string& title, int nph, int nsc = 0)
{
    return title + "\n0 5 " + std::to_string(nph) + " 0 0 " + std::to_string(nsc) +
           " 0 0 0 0 0 0 0 0 1 0 0\n0 0 1 0 1 0 4\n5 0.10 1.00\n3.2 0 0\n";
}

// The profile block of Job 0, Irf 0, Npr 0 with the cell 5, 6, 7, 80, 85, 95.
const char* const kProfile = "1.0 0 0 0 0 0 0\n0 0 0 0 0 0\n0.01 0 0.01 0 0 0 0 0\n"
                             "0 0 0 0 0 0 0\n5.0 6.0 7.0 80 85 95\n0 0 0 0 0 0\n0 0 0 0 0 0\n"
                             "0 0 0 0 0 0\n";

// One phase: name, control line with Nat, Jbt and Isy, symbol, operator lines, atom lines.
std::string phase(const std::string& name, int nat, int jbt, int isy, const std::string& symbol,
                  const std::string& operators, const std::string& atoms)
{
    return name + "\n" + std::to_string(nat) + " 0 0 0.0 0.0 1.0 " + std::to_string(jbt) + " 0 " +
           std::to_string(isy) + " 0 0 0.0 0 0 0\n" + symbol + "\n" + operators + atoms + kProfile;
}

class Fullprof : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        offered.clear();
        chosen = 0;
        importServices.chooseDataSet = [] {
            for (int i = 1; i <= AppState.dataSetCount; ++i)
                offered.push_back(datasetname(i));
            return chosen;
        };
    }
    bool import(const std::string& text)
    {
        freetestdataset();
        rec.log.clear();
        offered.clear();
        return importtext(kFullprof, text, "in.pcr");
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const RecordedMessage& m : rec.log)
            out.push_back(m.text);
        return out;
    }
    static std::string op(int n)
    {
        std::string s = ModelData.symOpText[n];
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

} // namespace

TEST_F(Fullprof, SecondPhaseChosenGivesOnlyItsSymbolCellAtomsAndOperators)
{
    chosen = 2;
    ASSERT_TRUE(importpath(kFullprof, fixture("fullprof/two_phases.pcr"))) << rec.Texts();
    EXPECT_EQ(offered, (std::vector<std::string>{"Rock salt", "Iron oxide, monoclinic"}));
    EXPECT_STREQ(ModelData.title, "two phases, hand written");
    // The symbol read, as the operators' group names it.
    EXPECT_NE(std::string(ModelData.spaceGroupHM).find("21/c"), std::string::npos);
    const double cell[6] = {5, 6, 7, 90 * kDeg, 100.5 * kDeg, 90 * kDeg};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(ModelData.cell[i], cell[i], 1e-9) << i;
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    const char* labels[3] = {"Fe1", "O1", "O2"};
    const double x[3] = {0.1, 0.25, 0.4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(inputAtoms[i].label, labels[i]);
        EXPECT_DOUBLE_EQ(inputAtoms[i].x, x[i]);
    }
    EXPECT_EQ(inputAtoms[0].type, 26);
    ASSERT_EQ(ModelData.symOpCount, 2);
    EXPECT_EQ(op(0), "x,y,z");
    EXPECT_EQ(op(1), "-x,y+1/2,-z+1/2");
    EXPECT_EQ(ModelData.acentric, 0); // Cen 2
    EXPECT_EQ(ModelData.spaceGroupNo, 14);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    chosen = 1;
    ASSERT_TRUE(import(readfile(fixture("fullprof/two_phases.pcr")))) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[1].label, "Cl");
    EXPECT_STREQ(ModelData.spaceGroupHM, "F m -3 m");
    EXPECT_NEAR(ModelData.cell[2], 5.64, 1e-12);
    EXPECT_EQ(ModelData.spaceGroupNo, 225);
    EXPECT_EQ(ModelData.symOption, 1); // no operators: the symbol

    chosen = 0;
    EXPECT_FALSE(import(readfile(fixture("fullprof/two_phases.pcr"))));
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(importStream, nullptr);
}

TEST_F(Fullprof, AtomLayoutsFollowThePhaseKind)
{
    struct Case {
        int jbt;
        std::string atoms; // two atoms with their further lines
        std::vector<std::string> messages;
    };
    const std::string codes = "  0.00 0.00 0.00\n";
    const Case cases[] = {
        {0,
         "C1 C 0.1 0.2 0.3 0.5 1.0 0 0 0\n" + codes + "O1 O 0.4 0.5 0.6 0.5 1.0 0 0 4\n" + codes +
             codes + codes + codes + codes,
         {}},
        {4,
         "C1 C 0.1 0.2 0.3 0.5 1.0 0 0 0\n" + codes + codes + codes +
             "O1 O 0.4 0.5 0.6 0.5 1.0 0 0 0\n" + codes + codes + codes,
         {kNonMagnetic, kNonMagnetic}}, // once in each pass
        {-4,
         "C1 C 0.1 0.2 0.3 0.5 1.0 0 0 0\n" + codes + codes + codes +
             "O1 O 0.4 0.5 0.6 0.5 1.0 0 0 0\n" + codes + codes + codes,
         {}},
        {10,
         "C1 C 1 0 0.1 0.2 0.3 0.5 1.0 0\n" + codes + "O1 O 1 0 0.4 0.5 0.6 0.5 1.0 3\n" + codes +
             codes + codes + codes + codes,
         {}},
        {-10,
         "C1 C 1 0 0.1 0.2 0.3 0.5 1.0 4\n" + codes + codes + codes + codes + codes +
             "O1 O 1 0 0.4 0.5 0.6 0.5 1.0 1\n" + codes + codes + codes,
         {}},
        {5,
         "C1 C 1 0 0.1 0.2 0.3 0.5 1.0 0 0 0\n" + codes + codes + codes +
             "O1 O 1 0 0.4 0.5 0.6 0.5 1.0 0 0 0\n" + codes + codes + codes,
         {kMagnetic, kMagnetic}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jbt);
        ASSERT_TRUE(import(head("COMM layouts", 1) + phase("One", 2, c.jbt, 0, "P 1", "", c.atoms)))
            << rec.Texts();
        ASSERT_EQ(ModelData.inputAtomCount, 2);
        EXPECT_STREQ(inputAtoms[0].label, "C1");
        EXPECT_DOUBLE_EQ(inputAtoms[0].z, 0.3);
        EXPECT_STREQ(inputAtoms[1].label, "O1");
        EXPECT_DOUBLE_EQ(inputAtoms[1].y, 0.5);
        EXPECT_NEAR(ModelData.cell[2], 7.0, 1e-12); // the cell line was found after the atoms
        EXPECT_EQ(texts(), c.messages) << rec.Texts();
    }
    // A phase without atom entries is refused.
    ASSERT_FALSE(import(head("x", 1) + phase("One", 2, 2, 0, "P 1", "", ""))) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 0);
    EXPECT_TRUE(rec.Saw("No atoms found in import file"));
}

TEST_F(Fullprof, OperatorsAsTextAndAsNumbers)
{
    const std::string atom = "C1 C 0.1 0.2 0.3 0.5 1.0 0 0 0\n  0 0 0\n";
    ASSERT_TRUE(import(head("x", 1) + phase("One", 1, 0, -1, "P 1 c 1",
                                            "2 1 0 0\n"
                                            "SYMM  x, y, z\nSYMM  x, -y, z+1/2\n",
                                            atom)))
        << rec.Texts();
    ASSERT_EQ(ModelData.symOpCount, 2);
    EXPECT_EQ(op(1), "x,-y,z+1/2");
    EXPECT_EQ(ModelData.acentric, 1);
    ASSERT_TRUE(import(head("x", 1) + phase("One", 1, 0, 1, "P 1 c 1",
                                            "2 1 0 0\n1 0 0 0 0 1 0 0 0 0 1 0\n"
                                            "1 0 0 0.5 0 -1 0 0 0 0 1 0.25\n",
                                            atom)))
        << rec.Texts();
    ASSERT_EQ(ModelData.symOpCount, 2);
    EXPECT_EQ(op(1), "1/2+X,-Y,1/4+Z");
}

TEST_F(Fullprof, TitleForms)
{
    const struct {
        const char* first;
        const char* title;
    } cases[] = {{"COMM NaCl", "NaCl"},
                 {"COMMNaCl", "NaCl"},
                 {"COMM   NaCl", "NaCl"},
                 {"FREE NaCl", "NaCl"},
                 {"Rock salt NaCl", "Rock salt NaCl"}};
    const std::string atom = "C1 C 0.1 0.2 0.3 0.5 1.0 0 0 0\n  0 0 0\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(import(head(c.first, 1) + phase("One", 1, 0, 0, "P 1", "", atom)))
            << rec.Texts();
        EXPECT_STREQ(ModelData.title, c.title);
    }
}

TEST_F(Fullprof, ScatteringFactorSetsAreSkipped)
{
    const std::string sets = "Fe2+ set\n1.0 2.0\n3.0 4.0\n-100 0\nO2- set\n-100.0 1\n";
    const std::string atom = "C1 C 0.1 0.2 0.3 0.5 1.0 0 0 0\n  0 0 0\n";
    ASSERT_TRUE(import(head("x", 1, -2).insert(head("x", 1, -2).size() - 8, sets) +
                       phase("One", 1, 0, 0, "P 1", "", atom)))
        << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "C1");
}

TEST_F(Fullprof, TenPhasesListEight)
{
    std::string text = head("x", 10);
    for (int p = 1; p <= 10; ++p)
        text += phase("Phase " + std::to_string(p), 0, 2, 0, "P 1", "", "");
    chosen = 8;
    ASSERT_FALSE(import(text)) << rec.Texts(); // the phases hold no atoms
    ASSERT_EQ(offered.size(), 8u);
    EXPECT_EQ(offered[7], "Phase 8");
    const std::string limit = " Number of phases larger than 8 - excess ignored";
    EXPECT_EQ(texts(), (std::vector<std::string>{limit, limit, "No atoms found in import file"}));
    EXPECT_EQ(rec.log[0].caption, "Error");
}

TEST_F(Fullprof, EarlyEndsAndNegativeCountsFailWithTheStepLabel)
{
    const std::string atom = "C1 C 0.1 0.2 0.3 0.5 1.0 0 0 0\n  0 0 0\n";
    const std::string whole = head("x", 1) + phase("One", 2, 0, 0, "P 1", "", atom + atom);
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "Error reading file - line: 1.000000"},
        {head("x", 1), "Error reading file - line: 11.100000"},
        {whole.substr(0, whole.find(kProfile) - atom.size()),
         "Error reading file - line: 11.410000"},
        {head("x", 1) + phase("One", -1, 0, 0, "P 1", "", ""),
         "Error reading file - line: 11.200000"},
        {head("x", 1) + phase("One", 1, 0, -1, "P 1", "-2 1 0 0\n", atom),
         "Error reading file - line: 11.310000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(import(c.text));
        EXPECT_EQ(texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(rec.log.empty() ? "" : rec.log[0].caption, "Error");
        EXPECT_EQ(importStream, nullptr);
    }
}

// Options whose lines the reader does not know are refused with the option and its line, and a
// cell line that gives no cell is refused with its text; a phase after the first that cannot be
// read ends the list of phases with a warning and does not keep the first from being imported.
TEST_F(Fullprof, UnknownOptionsAreRefusedWithTheirLine)
{
    const std::string atom = "C1 C 0.1 0.2 0.3 0.5 1.0 0 0 0\n  0 0 0\n";
    // A phase without atoms (Jbt 2) whose control line asks for line 11.21 (More 1).
    auto more = [](const std::string& line1121) {
        return "Two\n0 0 0 0.0 0.0 1.0 2 0 0 0 0 0.0 0 0 1\n" + line1121 + "\nP 1\n" + kProfile;
    };
    const std::string in = dir.file("in.pcr");
    const std::string magnetic = "Fe1 MFE3 1 0 0.1 0.2 0.3 0.5 1.0 0\n  0 0 0\n";
    std::string badCell = phase("One", 1, 0, 0, "P 1", "", atom);
    badCell.replace(badCell.find("5.0 6.0 7.0 80 85 95"), 20, "5.0 6.0 7.0 0 0 0");
    const struct {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"resolution file", "x\n0 5 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n",
         in + ", line 2: a resolution function read from a file (Res = 1 on the control line) "
              "is not read"},
        {"background kind -4", "x\n0 5 1 -4 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
         in + ", line 2: background kind Nba = -4 is not read"},
        {"helical phase", head("x", 1) + more("0 0 1 0 0 0"),
         in + ", line 8: phase option Hel = 1 is not read"},
        {"distance output 1", head("x", 1) + more("0 1 0 0 0 0"),
         in + ", line 8: phase option Jdi = 1 is not read"},
        {"cell line without angles", head("x", 1) + badCell,
         in + ", line 15: the cell line of the phase gives no cell: \"5.0 6.0 7.0 0 0 0\""},
        {"magnetic space group named on the line",
         head("x", 1) + phase("One", 1, 10, 0,
                              "P n m a              <--Magnetic Space group symbol (BNS symbol)",
                              "", magnetic),
         in + ", line 8: a magnetic phase (Jbt = 10 with the magnetic space group \"P n m a\") is "
              "not read"},
        {"magnetic space group primed",
         head("x", 1) + phase("One", 1, -10, 0, "P n' m a", "", magnetic),
         in + ", line 8: a magnetic phase (Jbt = -10 with the magnetic space group \"P n' m a\") "
              "is not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(import(c.text));
        EXPECT_EQ(texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(importStream, nullptr);
    }

    // Jdi 3 reads its distance line and, with BVS, the three bond-valence lines (the phase has
    // no atoms, so the import is refused after the completion).
    ASSERT_FALSE(import(head("x", 1) + more("0 3 0 0 0 0\n3.5 0.0 BVS\n2 1 20.0\nPB+2 S+6\nO-2")))
        << rec.Texts();
    EXPECT_EQ(texts(), std::vector<std::string>{"No atoms found in import file"});
    EXPECT_STREQ(ModelData.spaceGroupHM, "P 1");

    chosen = 2; // never asked: one phase is left to choose
    ASSERT_TRUE(import(head("x", 2) + phase("One", 1, 0, 0, "P 1", "", atom) + more("0 0 1 0 0 0")))
        << rec.Texts();
    EXPECT_TRUE(offered.empty());
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "C1");
    EXPECT_EQ(texts(), std::vector<std::string>{in + ", line 21: phase option Hel = 1 is not read\n"
                                                     "Only the first phase can be imported."});
    // A magnetic second phase: the nuclear first one is imported, and the warning says why the
    // second is not offered.
    ASSERT_TRUE(import(head("x", 2) + phase("Nuclear", 1, 0, 0, "P 1", "", atom) +
                       phase("Magnetic", 1, 10, 0, "P n' m a", "", magnetic)))
        << rec.Texts();
    EXPECT_TRUE(offered.empty());
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "C1");
    EXPECT_EQ(texts(), std::vector<std::string>{
                           in + ", line 21: a magnetic phase (Jbt = 10 with the magnetic space "
                                "group \"P n' m a\") is not read\nOnly the first phase can be "
                                "imported."});
}

// The real control files: title, symbol, cell and atoms as the files give them (the title after
// "COMM" and its blanks, the space-group line of the phase, the cell line of its profile block,
// label, x, y, z of each atom line); space-group numbers from International Tables vol. A for
// the symbols; atomic numbers of the elements the labels name. CaY and CaB share the sites of Y
// and Ba (mixed occupancy), so the completion keeps one atom a site and says so.
TEST_F(Fullprof, RealControlFiles)
{
    const struct {
        const char* file;
        const char* title;
        int group;
        double cell[6];
        std::vector<ExpectedAtom> atoms;
        std::vector<std::string> messages;
    } cases[] = {
        {"pycrysfml-ce1.pcr", "CeO2 CSIRO Test 25-143", 225,
         {5.412223, 5.412223, 5.412223, 90, 90, 90},
         {{"Ce", 58, 0, 0, 0}, {"O", 8, 0.25, 0.25, 0.25}},
         {}},
        {"pycrysfml-pbso4.pcr", "PbSO4 D1A(ILL),Rietveld Round Robin, R.J. Hill,JApC 25,589(1992)",
         62, {8.478356, 5.396669, 6.957969, 90, 90, 90},
         {{"Pb", 82, 0.18789, 0.25, 0.16720},
          {"S", 16, 0.06455, 0.25, 0.68498},
          {"O1", 8, 0.90867, 0.25, 0.59565},
          {"O2", 8, 0.19308, 0.25, 0.54286},
          {"O3", 8, 0.08073, 0.02709, 0.80841}},
         {}},
        {"pycrysfml-ybacud1a.pcr", "Y0.91Ca0.09Ba2Cu3O7, D1A,  1.5 K, 1.908 A", 47,
         {3.815149, 3.880053, 11.664815, 90, 90, 90},
         {{"Y", 39, 0.5, 0.5, 0.5},
          {"Ba", 56, 0.5, 0.5, 0.18391},
          {"Cu1", 29, 0, 0, 0},
          {"Cu2", 29, 0, 0, 0.3547},
          {"O1", 8, 0, 0, 0.15894},
          {"O2", 8, 0.5, 0, 0.37748},
          {"O3", 8, 0, 0.5, 0.3768},
          {"O4", 8, 0, 0.5, 0},
          {"O5", 8, 0.5, 0, 0}},
         {"Duplicate atoms (multiple occupancies?) are being removed: 2 atoms"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importpath(kFullprof, fixture(std::string("fullprof/") + c.file)))
            << rec.Texts();
        EXPECT_STREQ(ModelData.title, c.title);
        EXPECT_EQ(ModelData.spaceGroupNo, c.group);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.cell[i], 1e-12) << i;
        for (int i = 3; i < 6; ++i)
            EXPECT_NEAR(ModelData.cell[i], c.cell[i] * ModelData.degToRad, 1e-12) << i;
        expectinputatoms(c.atoms);
        EXPECT_EQ(texts(), c.messages);
    }
}
