// The PDB reader: element guesses from atom names, the format-2 element columns, alternate
// locations, bad coordinate lines, record names in any case, and the SCALE conversion
// against gemmi's fractional coordinates and cell.
#include "import/importfixture.h"
#include "import/importservices.h"
#include "import/pdb.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPdb = 15;

class PdbImport : public ImportTest {
protected:
    bool importfixture(const std::string& name) { return importpath(kPdb, fixture("pdb/" + name)); }
    static std::vector<std::string> labels()
    {
        std::vector<std::string> out;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            out.push_back(inputAtoms[i].label);
        return out;
    }
    static std::vector<int> types()
    {
        std::vector<int> out;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            out.push_back(inputAtoms[i].type);
        return out;
    }
};

// gemmi's cell and fractional coordinates of a PDB file; empty without gemmi.
std::vector<std::vector<double>> gemmifractional(const std::string& path)
{
    const std::string command = "/usr/bin/python3 " + std::string(KELNARO_SOURCE_DIR) +
                                "/tests/import/cif_reference.py mm '" + path + "' 2>/dev/null";
    std::vector<std::vector<double>> rows;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return rows;
    char text[1024];
    while (std::fgets(text, sizeof text, pipe) != nullptr) {
        std::istringstream in(text);
        std::string what, label;
        in >> what;
        if (what == "ATOM")
            in >> label;
        std::vector<double> values;
        double v;
        while (in >> v)
            values.push_back(v);
        rows.push_back(values);
    }
    pclose(pipe);
    return rows;
}

} // namespace

TEST(PdbElementText, NameRules)
{
    const struct {
        const char* name;
        const char* residue;
        const char* text;
    } cases[] = {{" CA ", "GLY", "C"},    {"CA  ", "CA ", "CA  "}, {"1HB ", "ALA", "H"},
                 {" HG1", "THR", "H"},    {"HG  ", "HG ", "HG  "}, {"RH  ", "RH ", "RH  "},
                 {"TH  ", "TH ", "TH  "}, {"AC1*", "NAD", "C1*"},  {"AC1*", "NAP", "AC1*"}};
    for (const auto& c : cases) {
        char out[5];
        pdbelementtext(c.name, c.residue, out);
        EXPECT_STREQ(out, c.text) << c.name;
    }
}

TEST_F(PdbImport, ElementGuessesRecordCaseAndBadCoordinates)
{
    ASSERT_TRUE(importfixture("elements.pdb")) << rec.Texts();
    EXPECT_EQ(labels(), (std::vector<std::string>{"CA", "CA", "1HB", "HG1", "HG", "RH", "TH",
                                                  "AC1*", "O", "S"}));
    EXPECT_EQ(types(), (std::vector<int>{6, 20, 1, 1, 80, 45, 90, 6, 8, 16}));
    EXPECT_TRUE(rec.Saw("Error reading atom coordinate line")) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "1KEL ELEMENT GUESSES                         01-JAN-26");
    EXPECT_EQ(ModelData.symOption, 5);
    EXPECT_NEAR(inputAtoms[8].z, 6.0, 1e-12);
    EXPECT_FALSE(rec.Saw("Convert back"));
}

TEST_F(PdbImport, VersionTwoRemarkTakesTheElementColumns)
{
    ASSERT_TRUE(importfixture("v2.pdb")) << rec.Texts();
    EXPECT_EQ(types(), (std::vector<int>{6, 20, 26}));
    // No HEADER: the title of the previous data set does not stay.
    EXPECT_STREQ(ModelData.title, "");
}

TEST_F(PdbImport, AlternateLocationsKeepTheFirstMet)
{
    ASSERT_TRUE(importfixture("altloc.pdb")) << rec.Texts();
    EXPECT_EQ(labels(), (std::vector<std::string>{"N", "OG", "C", "CB"}));
    EXPECT_NEAR(inputAtoms[3].x, 4.0, 1e-12);
    EXPECT_TRUE(rec.Saw("accepted only those designated 'A'")) << rec.Texts();
}

TEST_F(PdbImport, ScaleConversionAgreesWithGemmi)
{
    const std::string path = fixture("pdb/scale_mono.pdb");
    const auto ref = gemmifractional(path);
    if (ref.size() != 4)
        GTEST_SKIP() << "python3 with gemmi is not available";
    rec.AnswerTo("Convert back to crystal", MsgAnswer::Yes);
    ASSERT_TRUE(importpath(kPdb, path)) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    // gemmi fractionalises with the CRYST1 cell; the SCALE rows and the coordinates of the
    // file carry six and three decimals, which allows 1e-5 over a 14 A cell.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(inputAtoms[i].x, ref[i + 1][0], 1e-5);
        EXPECT_NEAR(inputAtoms[i].y, ref[i + 1][1], 1e-5);
        EXPECT_NEAR(inputAtoms[i].z, ref[i + 1][2], 1e-5);
    }
    // The SCALE rows carry six decimals: the cell of their inverse is the CRYST1 cell to
    // about 1e-4.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ModelData.cell[i], ref[0][i], 2e-3);
    for (int i = 3; i < 6; ++i)
        EXPECT_NEAR(ModelData.cell[i] / ModelData.degToRad, ref[0][i], 1e-2);
    EXPECT_STREQ(ModelData.spaceGroupHM, "P 1 21 1");
    EXPECT_EQ(ModelData.symOption, 1);
    EXPECT_GE(ModelData.symOpCount, 2) << rec.Texts();
    EXPECT_FALSE(rec.Saw("Space-group assignment failed")) << rec.Texts();
}

TEST_F(PdbImport, ScaleDeclinedOrIdentityKeepsTheMolecule)
{
    rec.AnswerTo("Convert back to crystal", MsgAnswer::No);
    ASSERT_TRUE(importfixture("scale_mono.pdb")) << rec.Texts();
    EXPECT_EQ(ModelData.symOption, 5);
    EXPECT_NEAR(inputAtoms[0].y, 2.4, 1e-12);

    freetestdataset();
    rec.log.clear();
    ASSERT_TRUE(importfixture("identity.pdb")) << rec.Texts();
    EXPECT_FALSE(rec.Saw("Convert back")) << rec.Texts();
    EXPECT_NEAR(inputAtoms[0].x, 1.5, 1e-12);
}

TEST_F(PdbImport, SingularScaleIsReportedAndTheMoleculeStays)
{
    const std::string text = "SCALE1      0.500000  0.000000  0.000000        0.00000\n"
                             "SCALE2      0.500000  0.000000  0.000000        0.00000\n"
                             "SCALE3      0.000000  0.000000  0.500000        0.00000\n"
                             "ATOM      1  O   HOH A   1       1.500   2.500   3.500\n";
    rec.AnswerTo("Convert back to crystal", MsgAnswer::Yes);
    ASSERT_TRUE(importtext(kPdb, text, "s.pdb")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("singular")) << rec.Texts();
    EXPECT_EQ(ModelData.symOption, 5);
}

TEST_F(PdbImport, ShortScaleLineIsReported)
{
    const std::string text = "SCALE1      0.100000  0.000000\n"
                             "ATOM      1  O   HOH A   1       1.500   2.500   3.500\n";
    ASSERT_TRUE(importtext(kPdb, text, "s.pdb")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("Error reading SCALE1 line")) << rec.Texts();
}

// The element columns 77-78 name the element wherever a record has them, with the default
// "Type"; a record without them, and the option "Label", take the atom name's guess.
TEST_F(PdbImport, ElementColumnsNameTheElementWhereTheRecordHasThem)
{
    const std::string text =
        "ATOM      1 CA   ALA A   1       1.000   1.000   1.000  1.00 10.00           C\n"
        "ATOM      2 HG1  THR A   2       2.000   1.000   1.000  1.00 10.00           H\n"
        "HETATM    3 FE1  HEM A   3       3.000   1.000   1.000  1.00 10.00          FE\n"
        "ATOM      4  N   GLY A   4       4.000   1.000   1.000  1.00 10.00\n"
        // Hydrogen names of four characters begin in column 13; without element columns an
        // ATOM record's H is hydrogen, a HETATM record's HG mercury.
        "ATOM      5 HG11 VAL A   5       5.000   1.000   1.000  1.00  0.00      A\n"
        "HETATM    6 HG   HG  A   6       6.000   1.000   1.000  1.00  0.00      A\n";
    const struct {
        int source;
        std::vector<int> types;
    } cases[] = {{0, {6, 1, 26, 7, 1, 80}}, {1, {20, 1, 26, 7, 1, 80}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        static int source;
        source = c.source;
        importServices.askOptions = [] {
            AppState.importTypeSource = source;
            return true;
        };
        freetestdataset();
        ASSERT_TRUE(importtext(kPdb, text, "elements.pdb")) << rec.Texts();
        EXPECT_EQ(types(), c.types);
        EXPECT_EQ(labels(), (std::vector<std::string>{"CA", "HG1", "FE1", "N", "HG11", "HG"}));
    }
}

// An ensemble of models (NMR structures) is one structure in several forms: the first is
// imported, and one warning says how many the file holds.
TEST_F(PdbImport, OnlyTheFirstModelOfAnEnsemble)
{
    std::string text;
    for (int model = 1; model <= 3; ++model) {
        char line[96];
        std::snprintf(line, sizeof line, "MODEL     %4d\n", model);
        text += line;
        for (int atom = 0; atom < 2; ++atom) {
            std::snprintf(line, sizeof line,
                          "ATOM  %5d  %-3s GLY A   1    %8.3f%8.3f%8.3f  1.00  0.00           %s\n",
                          2 * model + atom, atom == 0 ? "N" : "CA", 1.0 + model, 2.0 + atom, 3.0,
                          atom == 0 ? "N" : "C");
            text += line;
        }
        text += "ENDMDL\n";
    }
    ASSERT_TRUE(importtext(kPdb, text + "END\n", "ensemble.pdb")) << rec.Texts();
    EXPECT_EQ(labels(), (std::vector<std::string>{"N", "CA"}));
    EXPECT_NEAR(inputAtoms[0].x, 2.0, 1e-12);
    EXPECT_TRUE(rec.Saw("The file holds 3 models - only the atoms of the first were imported"))
        << rec.Texts();
}
