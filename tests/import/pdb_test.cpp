// The PDB reader: element guesses from atom names, the format-2 element columns, alternate
// locations, bad coordinate lines, record names in any case, and the SCALE conversion
// against gemmi's fractional coordinates and cell.
#include "import/importfixture.h"
#include "import/importservices.h"
#include "import/pdb.h"

#include "cryst/symops.h"
#include "import/symopsreference.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <set>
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

// Trajectory writers close each frame with END, or with ENDMDL without MODEL records: the first
// frame is the structure and one warning counts the frames. (No packaged file has this layout:
// three-atom frames written here in the layout such writers use.)
TEST_F(PdbImport, FramesClosedByEndAfterTheFirstArePassedOver)
{
    const struct {
        const char* what;
        const char* close;
    } cases[] = {{"END", "END\n"}, {"ENDMDL without MODEL", "ENDMDL\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (int frame = 0; frame < 5; ++frame) {
            char line[96];
            std::snprintf(line, sizeof line, "REMARK    Step %d\n", frame);
            text += line;
            const char* names[3] = {"OW", "HW1", "HW2"};
            for (int atom = 0; atom < 3; ++atom) {
                std::snprintf(
                    line, sizeof line,
                    "ATOM  %5d %-4s WAT     1    %8.3f%8.3f%8.3f  1.00  0.00           %s\n",
                    atom + 1, names[atom], 0.1 * frame + atom, 1.0, 2.0, atom == 0 ? "O" : "H");
                text += line;
            }
            text += c.close;
        }
        freetestdataset();
        rec.log.clear();
        ASSERT_TRUE(importtext(kPdb, text, "trajectory.pdb")) << rec.Texts();
        EXPECT_EQ(labels(), (std::vector<std::string>{"OW", "HW1", "HW2"}));
        EXPECT_EQ(types(), (std::vector<int>{8, 1, 1}));
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            EXPECT_NEAR(inputAtoms[i].x, i, 1e-12) << "the first frame";
        EXPECT_TRUE(rec.Saw("The file holds 5 structures separated by END or ENDMDL - only the "
                            "atoms of the first were imported"))
            << rec.Texts();
    }
}

// The coordinate columns 31-38, 39-46 and 47-54 are fixed: at 1000 A and more they touch.
TEST_F(PdbImport, CoordinatesAreReadFromTheirColumns)
{
    const struct {
        const char* line;
        bool read;
        double x, y, z;
    } cases[] = {
        {"ATOM      1  C   THR C   7    1022.3361025.3001048.803  1.00 63.21           C", true,
         1022.336, 1025.300, 1048.803},
        {"ATOM      1  C   THR C   7    -999.999-100.000   0.500  1.00 63.21           C", true,
         -999.999, -100.0, 0.5},
        {"ATOM      1  C   THR C   7      1.500   2.500   3.500", true, 1.5, 2.5, 3.5},
        {"ATOM      1  C   THR C   7    1022.33x1025.3001048.803  1.00 63.21           C", false, 0,
         0, 0},
        {"ATOM      1  C   THR C   7      1.500   2.500", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        freetestdataset();
        rec.log.clear();
        const std::string text = std::string("HEADER    COLUMNS\n") + c.line +
                                 "\nATOM      2  O   HOH A   8       1.000   1.000   1.000\n";
        ASSERT_TRUE(importtext(kPdb, text, "columns.pdb")) << rec.Texts();
        if (!c.read) {
            EXPECT_TRUE(rec.Saw("Error reading atom coordinate line (line 2)")) << rec.Texts();
            EXPECT_EQ(labels(), std::vector<std::string>{"O"});
            continue;
        }
        ASSERT_EQ(ModelData.inputAtomCount, 2) << rec.Texts();
        EXPECT_DOUBLE_EQ(inputAtoms[0].x, c.x);
        EXPECT_DOUBLE_EQ(inputAtoms[0].y, c.y);
        EXPECT_DOUBLE_EQ(inputAtoms[0].z, c.z);
    }
}

namespace {

// A crystal in PDB form: a hexagonal cell of 50 and 100 A, its SCALE matrix, the symbol in the
// CRYST1 columns 56-66 and one atom.
std::string hexagonalpdb(const std::string& symbol)
{
    const double a = 50, c = 100, root3 = std::sqrt(3.0);
    char text[512];
    std::snprintf(
        text, sizeof text,
        "CRYST1%9.3f%9.3f%9.3f%7.2f%7.2f%7.2f %-11s\n"
        "SCALE1    %10.6f%10.6f%10.6f     %10.5f\n"
        "SCALE2    %10.6f%10.6f%10.6f     %10.5f\n"
        "SCALE3    %10.6f%10.6f%10.6f     %10.5f\n"
        "ATOM      1  CA  GLY A   1       5.000   7.000  11.000  1.00  0.00           C\n",
        a, a, c, 90.0, 90.0, 120.0, symbol.c_str(), 1 / a, 1 / (a * root3), 0.0, 0.0, 0.0,
        2 / (a * root3), 0.0, 0.0, 0.0, 0.0, 1 / c, 0.0);
    return text;
}

// The data set's whole operation set as operator texts (translations in twelfths): its
// symmetry elements with the centring of its lattice (P, C, I or R obverse).
std::vector<std::string> crystaloperations()
{
    parsesymops();
    std::vector<std::array<int, 3>> centring = {{0, 0, 0}};
    switch (ModelData.latticeIndex) {
    case 4:
        centring.push_back({6, 6, 0});
        break;
    case 6:
        centring.push_back({6, 6, 6});
        break;
    case 7:
        centring.push_back({8, 4, 4});
        centring.push_back({4, 8, 8});
        break;
    default:
        break;
    }
    std::vector<std::string> ops;
    for (int k = 0; k < ModelData.symElementCount; ++k)
        for (const auto& shift : centring) {
            std::ostringstream op;
            for (int row = 0; row < 3; ++row) {
                op << (row > 0 ? "," : "");
                for (int col = 0; col < 3; ++col) {
                    const long v = std::lround(ModelData.symRot[k][col][row]);
                    if (v != 0)
                        op << (v > 0 ? "+" : "-") << "xyz"[col];
                }
                op << "+" << (std::lround(ModelData.symTrans[row][k] * 12) + shift[row]) % 12
                   << "/12";
            }
            ops.push_back(op.str());
        }
    return ops;
}

} // namespace

// The PDB names the rhombohedral groups on hexagonal axes "H 3", "H 3 2": read as gemmi's
// table reads them (R 3:H, R 3 2:H ...), where today they failed and the crystal had only
// X,Y,Z. Full symbols of other groups stay as they are.
TEST_F(PdbImport, HexagonalNamesOfTheRhombohedralGroupsAgreeWithGemmi)
{
    const char* const names[] = {"H 3",    "H -3",   "H 3 2", "H 3 m",    "H 3 c",
                                 "H -3 m", "H -3 c", "H 32",  "P 1 21 1", "P 63 2 2"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        freetestdataset();
        rec.log.clear();
        rec.AnswerTo("Convert back to crystal", MsgAnswer::Yes);
        ASSERT_TRUE(importtext(kPdb, hexagonalpdb(name), "h.pdb")) << rec.Texts();
        EXPECT_FALSE(rec.Saw("failed")) << rec.Texts();
        EXPECT_EQ(ModelData.symOption, 1);
        const std::string compared = compareoperationswithgemmi(name, crystaloperations());
        if (compared == "skip")
            GTEST_SKIP() << "python3 with gemmi is not available";
        EXPECT_EQ(compared, "same");
    }
}

// A CRYST1 symbol that cannot be assigned refuses the import, naming the symbol and its line,
// instead of a crystal with only X,Y,Z.
TEST_F(PdbImport, SymbolThatCannotBeAssignedRefusesTheImport)
{
    rec.AnswerTo("Convert back to crystal", MsgAnswer::Yes);
    EXPECT_FALSE(importtext(kPdb, hexagonalpdb("Q 7"), "q.pdb")) << rec.Texts();
    EXPECT_TRUE(rec.Saw("Cannot import q.pdb: the space-group symbol \"Q 7\" of the CRYST1 "
                        "record in line 1 cannot be assigned - nothing was imported"))
        << rec.Texts();
}

// A file without atoms replaces nothing, whatever its format: a PDB header (python-biopython-
// doc's Tests/PDB/header.pdb), a binary file chosen as PDB, a CIF of a cell alone (libavogadro-
// data's AlCl3.cif) and a SHELX heavy-atom search (python3-cctbx's shelx.ins).
TEST_F(PdbImport, FilesWithoutAtomsAreRefused)
{
    std::string binary;
    for (int i = 0; i < 512; ++i)
        binary += static_cast<char>((i * 37 + 11) % 256);
    const std::string realfiles = std::string(KELNARO_TEST_DATA_DIR) + "/realfiles/";
    const struct {
        const char* what;
        int code;
        std::string path;
    } cases[] = {
        {"PDB header", kPdb, realfiles + "pdb/header.pdb"},
        {"binary as PDB", kPdb, dir.write("binary.pdb", binary)},
        {"CIF of a cell", 3, realfiles + "cif/AlCl3.cif"},
        {"SHELX search", 2, realfiles + "shelx/shelx.ins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freetestdataset();
        rec.log.clear();
        for (int i = 0; i < 10; ++i)
            rec.AnswerTo("cannot be interpreted", MsgAnswer::No);
        EXPECT_FALSE(importpath(c.code, c.path));
        ASSERT_FALSE(rec.log.empty());
        EXPECT_EQ(rec.log.back().text, "No atoms found in import file") << rec.Texts();
        EXPECT_EQ(rec.log.back().caption, "Error");
        rec.keyed.clear();
    }
}
