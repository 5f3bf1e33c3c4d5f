// The completion of an import: atoms, cell, molecule or crystal, the symmetry source (Hall
// before Hermann-Mauguin before number, operators), the questions, and the mmCIF conversion
// checked against numpy.
#include "import/importfixture.h"

#include "cryst/pointgroups.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace
{

class FinishImport : public ImportTest
{
  protected:
    // Every test starts from import format 0 and an empty structure.
    void SetUp() override
    {
        ImportTest::SetUp();
        setimportformat(0);
        resetstructure(0);
    }
    // Builds an acentric header with a cell marked as found. The angles are given in degrees here,
    // and the tests read them back in radians.
    static ImportHeader cellheader(double a, double b, double c, double al, double be, double ga)
    {
        ImportHeader h{};
        h.acentric = 1;
        const double cell[6] = {a, b, c, al, be, ga};
        std::copy(cell, cell + 6, h.cell);
        h.cellFound = 1;
        return h;
    }
    // The label is copied with snprintf, so an over-long one is cut to the buffer. A failed ASSERT
    // here ends only this helper, not the test.
    static void add(const char* label, double x, double y, double z)
    {
        ImportAtom a{};
        std::snprintf(a.label, sizeof a.label, "%s", label);
        a.x = x;
        a.y = y;
        a.z = z;
        ASSERT_TRUE(addimportatom(a, a.label, ""));
    }
};

// Runs the numpy reference script; empty when numpy is missing.
std::vector<std::vector<double>> numpyreference(const std::string& arguments)
{
    // Runs the reference script with stderr discarded. The script's path comes from
    // KELNARO_SOURCE_DIR.
    const std::string command = "/usr/bin/python3 " + std::string(KELNARO_SOURCE_DIR) +
                                "/tests/import/mmcif_reference.py " + arguments + " 2>/dev/null";
    std::vector<std::vector<double>> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return lines;
    char text[1024];
    // Each output line becomes a row of the numbers it holds. A line longer than 1023 characters
    // would be split across two reads.
    while (std::fgets(text, sizeof text, pipe) != nullptr) {
        std::istringstream in(text);
        std::vector<double> values;
        double v;
        while (in >> v)
            values.push_back(v);
        lines.push_back(values);
    }
    pclose(pipe);
    // Exactly three rows are required, the first holding the nine matrix values. Any other output,
    // including none when numpy is missing, gives an empty result and the test is skipped.
    if (lines.size() != 3 || lines[0].size() != 9)
        lines.clear();
    return lines;
}

} // namespace

// Without atoms the completion goes on (the dispatcher refuses such a file); without a cell
// it warns.
TEST_F(FinishImport, NoAtomsGoOnAndNoCellWarns)
{
    ImportHeader h{};
    h.acentric = 1;
    std::strcpy(h.spaceGroupHM, "P 1");
    AppState.importSymmetrySource = 1;
    finishimport(false, h);
    ASSERT_GE(rec.log.size(), 1u) << rec.Texts();
    EXPECT_FALSE(rec.Saw("No atoms found")) << rec.Texts();
    EXPECT_FALSE(importrefused());
    EXPECT_EQ(rec.log[0].text, "Unit-cell not found - Cartesian axes will be used");
    EXPECT_EQ(rec.log[0].caption, "Warning");
    // The fallback cell has unit edges and 90-degree angles, stored in radians.
    EXPECT_EQ(ModelData.cell[0], 1.0);
    EXPECT_NEAR(ModelData.cell[4], 90 * kDeg, 1e-12);
    // With source 1, the P 1 symbol sets symOption 1.
    EXPECT_EQ(ModelData.symOption, 1) << rec.Texts();
}

TEST_F(FinishImport, DuplicatesGoWithTheirCount)
{
    // A, B and D share one position. Two of them are removed, which leaves 2 of the 4 atoms, and
    // the count in the message is 2.
    add("A", 0.1, 0.2, 0.3);
    add("B", 0.1, 0.2, 0.3);
    add("C", 0.5, 0.5, 0.5);
    add("D", 0.1, 0.2, 0.3);
    AppState.importAsMolecule = 1;
    finishimport(false, cellheader(5, 5, 5, 90, 90, 90));
    EXPECT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_TRUE(rec.Saw("Duplicate atoms (multiple occupancies?) are being removed: 2 atoms"))
        << rec.Texts();
}

TEST_F(FinishImport, MoleculeIsP1WithTheIdentityWhateverTheReaderStored)
{
    add("C1", 1, 2, 3);
    // An operator, a P 21/c symbol and hasSymOps are all stored, and all of them must give way to
    // P1 for a molecule.
    addsymline("-X,-Y,-Z");
    ImportHeader h = cellheader(7, 8, 9, 90, 100, 90);
    h.hasSymOps = 1;
    std::strcpy(h.spaceGroupHM, "P 21/c");
    std::strcpy(h.title, "A molecule");
    AppState.importAsMolecule = 1;
    finishimport(true, h);
    EXPECT_EQ(ModelData.symOption, 5);
    ASSERT_EQ(ModelData.symOpCount, 1);
    EXPECT_STREQ(ModelData.symOpText[0], "X,Y,Z;");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P1");
    EXPECT_STREQ(ModelData.spaceGroupHall, "P 1");
    EXPECT_STREQ(ModelData.spaceGroupNumber, "1");
    EXPECT_STREQ(ModelData.title, "A molecule");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ModelData.useLattice[i], 1);
    EXPECT_NEAR(ModelData.cell[4], 100 * kDeg, 1e-12);
    // A molecule's completion raises no message at all.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(FinishImport, SymbolSourceHallBeforeHermannMauguinBeforeNumber)
{
    struct Case {
        const char* hall;
        const char* hm;
        int number;
        int kind;          // ModelData.symbolKind
        int spaceGroupNo;  // after the assignment; 0: not checked
        bool insufficient; // the P-1 warning
    };
    // The Hall symbol wins over "P 1" and gives group 14. Numbers 231 and 232 still count as a
    // number source (kind 2). Numbers 233 and 0 fall back to P-1 (group 2) with the warning.
    const Case cases[] = {
        {"-P 2ybc", "P 1", 2, 1, 14, false},
        {"", "C 1 2/c 1", 2, 0, 15, false},
        {"", "", 14, 2, 14, false},
        {"", "", 231, 2, 0, false},
        {"", "", 232, 2, 0, false},
        {"", "", 233, 0, 2, true},
        {"", "", 0, 0, 2, true},
    };
    AppState.importSymmetrySource = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hall) + "|" + c.hm + "|" + std::to_string(c.number));
        // Each case starts from an empty structure and an empty log.
        resetstructure(0);
        rec.log.clear();
        add("Fe1", 0.1, 0.2, 0.3);
        ImportHeader h = cellheader(5, 6, 7, 90, 95, 90);
        std::strcpy(h.spaceGroupHall, c.hall);
        std::strcpy(h.spaceGroupHM, c.hm);
        h.spaceGroupNo = c.number;
        finishimport(false, h);
        EXPECT_EQ(ModelData.symbolKind, c.kind);
        EXPECT_EQ(rec.Saw("Insufficient information to assign symmetry - default P-1 will be used"),
                  c.insufficient)
            << rec.Texts();
        if (c.spaceGroupNo > 0) {
            EXPECT_EQ(ModelData.spaceGroupNo, c.spaceGroupNo) << rec.Texts();
            EXPECT_EQ(ModelData.symOption, 1);
        }
    }
}

TEST_F(FinishImport, OperatorsGiveCustomSymmetryAndThePointGroupListIndex)
{
    add("Fe1", 0.1, 0.2, 0.3);
    // A centric group lists half its operators; the parser adds the inverted ones.
    for (const char* op : {"X,Y,Z", "-X,1/2+Y,1/2-Z"})
        ASSERT_TRUE(addsymline(op));
    ImportHeader h = cellheader(5, 6, 7, 90, 95, 90);
    h.hasSymOps = 1;
    h.acentric = 0;
    // Source 0 takes the symmetry from the operators read, not from a symbol.
    AppState.importSymmetrySource = 0;
    finishimport(false, h);
    EXPECT_EQ(ModelData.symOption, 4);
    EXPECT_EQ(ModelData.symMatCount, 2);
    EXPECT_GE(ModelData.pointGroupNumber, 1);
    EXPECT_EQ(ModelData.pointGroupListIndex, pointgrouplistindex(ModelData.pointGroupNumber));
    // The group is recognised from the operators: 14.
    EXPECT_EQ(ModelData.spaceGroupNo, 14) << rec.Texts();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(FinishImport, HeaderFieldsLatticeAndQuestions)
{
    add("Fe1", 0.1, 0.2, 0.3);
    ImportHeader h = cellheader(5, 6, 7, 90, 95, 90);
    std::strcpy(h.spaceGroupHM, "C 1 2/c 1");
    // Only the third translation flag is set. After the Yes answer, useLattice follows the flags:
    // 0 for a and 1 for c.
    h.translationFlags[2] = 1;
    h.cartPointSymmetry = 1;
    std::strcpy(h.cartSymFileName, "D3H.sym");
    h.crystalSystem = 2;
    AppState.importSymmetrySource = 1;
    // Format 24 is the one that asks the MERIX question. The point-symmetry text is a notice.
    AppState.importFormat = 24;
    rec.answers = {MsgAnswer::Yes};
    finishimport(false, h);
    EXPECT_TRUE(rec.Saw("This file uses Cartesian point symmetry in the file D3H.sym - symmetry "
                        "may need to be reselected"));
    EXPECT_TRUE(rec.Saw("This file is drawn in MERIX as a polymer or molecule - do you want to "
                        "keep the translation select flags?"));
    EXPECT_EQ(ModelData.useLattice[0], 0);
    EXPECT_EQ(ModelData.useLattice[2], 1);
    EXPECT_STREQ(ModelData.centringLetter, "C");
    // C centring gives lattice index 4.
    EXPECT_EQ(ModelData.latticeIndex, 4);
    EXPECT_EQ(ModelData.carriedSymFlag, 1);
    EXPECT_STREQ(ModelData.cartSymFileName, "D3H.sym");
    // The force mode is the reader's: it switches the Cartesian forces on when it wrote them.
    EXPECT_EQ(ModelData.cartForceMode, 0);
    EXPECT_EQ(ModelData.preRotation[0], 0.0);
}

TEST_F(FinishImport, MmcifCartesianBackToFractionalAgainstNumpy)
{
    // The arguments are a, b, c, alpha, beta, gamma and a fractional x y z. The rows returned are
    // the fractionalization matrix, the Cartesian position, and the fractional position back.
    const auto ref = numpyreference("10 12 8 90 100 90 0.1 0.2 0.3");
    if (ref.empty())
        GTEST_SKIP() << "python3-numpy is not installed";
    // The hand-derived Cartesian position agrees with numpy's.
    const double cartesian[3] = {0.583244, 2.4, 2.363539};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ref[1][i], cartesian[i], 5e-7);

    setimportformat(3);
    resetstructure(0);
    add("C1", cartesian[0], cartesian[1], cartesian[2]);
    add("O1", 0, 0, 0);
    ImportHeader h{};
    h.acentric = 1;
    h.cellFound = 0;
    h.cartesianCoords = 1;
    std::strcpy(h.spaceGroupHM, "P 1 21 1");
    for (int i = 0; i < 9; ++i)
        h.fractMatrix[i] = ref[0][i];
    // The vector is added after the matrix, so z becomes 0.3 + 0.5 = 0.8, and the origin atom goes
    // to (0, 0, 0.5).
    h.fractVector[2] = 0.5;
    rec.answers = {MsgAnswer::Yes};
    finishimport(false, h);
    EXPECT_TRUE(rec.Saw("This file appears to be an mmCIF file with Cartesian coordinates\n"
                        "Convert back to crystal (fractional) coordinates?"));
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_NEAR(inputAtoms[0].x, ref[2][0], 1e-6);
    EXPECT_NEAR(inputAtoms[0].y, ref[2][1], 1e-6);
    EXPECT_NEAR(inputAtoms[0].z, ref[2][2] + 0.5, 1e-6);
    EXPECT_NEAR(inputAtoms[0].x, 0.1, 1e-6);
    EXPECT_NEAR(inputAtoms[0].y, 0.2, 1e-6);
    EXPECT_NEAR(inputAtoms[0].z, 0.8, 1e-6);
    EXPECT_EQ(inputAtoms[1].x, 0.0); // the origin lands on the vector
    EXPECT_EQ(inputAtoms[1].z, 0.5);
    // The cell is recovered from the matrix alone, since cellFound is 0.
    const double cell[6] = {10, 12, 8, 90 * kDeg, 100 * kDeg, 90 * kDeg};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(ModelData.cell[i], cell[i], 1e-6) << i;
    EXPECT_EQ(ModelData.useLattice[0], 0);
    EXPECT_EQ(ModelData.symOption, 1) << rec.Texts();
    // The symbol P 1 21 1 gives group 4.
    EXPECT_EQ(ModelData.spaceGroupNo, 4);
}

TEST_F(FinishImport, MmcifQuestionOnlyForAMatrixOffTheUnitDiagonal)
{
    struct Case {
        double m11;
        bool singular;
        bool asked;
        int symOption;
    };
    // The first case is not asked about. The second has a zero in the middle of the diagonal: it
    // is singular, and both the question and the singular message appear. Neither case converts
    // the coordinates.
    for (const Case c : {Case{1.0 + 1e-7, false, false, 5}, Case{0.1, true, true, 5}}) {
        setimportformat(3);
        resetstructure(0);
        rec.log.clear();
        add("C1", 1, 2, 3);
        ImportHeader h{};
        h.acentric = 1;
        h.cartesianCoords = 1;
        h.fractMatrix[0] = c.m11;
        h.fractMatrix[4] = c.singular ? 0.0 : 0.5;
        h.fractMatrix[8] = 0.5;
        // Importing as a molecule is what gives symOption 5 in both cases.
        AppState.importAsMolecule = 1;
        rec.answers = {MsgAnswer::Yes};
        finishimport(false, h);
        EXPECT_EQ(rec.Saw("mmCIF"), c.asked) << rec.Texts();
        EXPECT_EQ(rec.Saw("singular"), c.singular) << rec.Texts();
        EXPECT_EQ(ModelData.symOption, c.symOption);
        EXPECT_EQ(inputAtoms[0].x, 1.0); // unconverted
    }
}
