// The SHELX reader on hand-written files: a P21/c structure checked field by field and against
// gemmi's operations, lattice numbers without SYMM, SFAC forms, free-variable codes, titles,
// the ignored-command question, FRAG blocks, include files inside and outside the folder,
// continuations and files that end early.
#include "import/importfixture.h"
#include "import/importservices.h"

#include "app/startupdefaults.h"
#include "cryst/symops.h"
#include "import/shelx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Import code that selects the SHELX reader in importtext and importpath; the round-trip tests
// pass the same number for shelx/p21c.ins.
constexpr int kShelx = 2;
// These texts are compared whole against the recorded log, through texts() or Saw. A change of
// wording in the reader has to be made here too, or these tests fail.
const char* const kNoLatt = "LATT command not found - centric P lattice will be assumed";
const char* const kEof = "End of file or read error";
const char* const kNoSymbols = "Unable to assign space-group symbols";

// Each atom the reader hands to importServices.atomRead, in reading order. It holds fields that
// inputAtoms does not show, such as occupancy, displacement kind and type text. An atom that is
// passed over never reaches it, so its size counts the accepted atoms. SetUp and import() both
// clear it.
std::vector<ImportAtom> shelxSeen;

class Shelx : public ImportTest {
protected:
    // Each test starts with the ignored-command list from startshelxkeywords and an empty
    // shelxSeen. UnknownLineAsks relies on this when it expects the count to be exactly one above
    // kStartShelxKeywordCount after a Yes.
    void SetUp() override
    {
        ImportTest::SetUp();
        startshelxkeywords();
        shelxSeen.clear();
        // The lambda has no captures, so it can only reach the namespace-level shelxSeen.
        importServices.atomRead = [](const ImportAtom& a) { shelxSeen.push_back(a); };
    }
    void TearDown() override
    {
        // Unhooked before the base teardown, so no later import pushes into shelxSeen after this
        // fixture is gone.
        importServices.atomRead = nullptr;
        ImportTest::TearDown();
    }
    bool import(const std::string& text)
    {
        shelxSeen.clear();
        freetestdataset();
        return importtext(kShelx, text, "in.ins");
    }
    // The recorded texts, without the questions' answers.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const RecordedMessage& m : rec.log)
            out.push_back(m.text);
        return out;
    }
};

// The symmetry operations of the data set as "r00 .. r22 t0 t1 t2" rows, translations in
// twelfths brought into 0..11.
std::set<std::vector<int>> modeloperations()
{
    // The set ignores the order of the elements and merges duplicates, so only the set of
    // operations is compared.
    std::set<std::vector<int>> ops;
    for (int k = 0; k < ModelData.symElementCount; ++k) {
        std::vector<int> row;
        // symRot is read with the column index first, so each row lists the matrix row by row: r00
        // r01 r02 r10 and so on.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                row.push_back(static_cast<int>(std::lround(ModelData.symRot[k][c][r])));
        for (int c = 0; c < 3; ++c) {
            // The translation is scaled to twelfths and brought into 0..11, so equivalent
            // translations compare equal. For example, -0.5 gives t = -6, then ((-6 % 12) + 12) %
            // 12 = 6; 1/3 gives 4. The extra +12 is needed because % keeps the sign of a negative
            // t.
            const long t = std::lround(ModelData.symTrans[c][k] * 12.0);
            row.push_back(static_cast<int>(((t % 12) + 12) % 12));
        }
        ops.insert(row);
    }
    return ops;
}

// gemmi's operations of a space group in the same form; empty when gemmi is missing.
std::set<std::vector<int>> gemmioperations(const char* symbol)
{
    // gemmi keeps rotations and translations as integers over a denominator of 24. So v // 24
    // gives the rotation entries, and v // 2 % 12 gives the translation in twelfths. Python's
    // floor division and modulo already bring it into 0..11, matching modeloperations. stderr is
    // discarded, so a missing gemmi module prints nothing and the set stays empty.
    const std::string command =
        std::string("/usr/bin/python3 -c \"import gemmi\n"
                    "for op in gemmi.SpaceGroup('") +
        symbol +
        "').operations():\n"
        "    print(*[v // 24 for row in op.rot for v in row], *[v // 2 % 12 for v in op.tran])\""
        " 2>/dev/null";
    std::set<std::vector<int>> ops;
    // A failed popen and a python without gemmi both end in an empty set, which the caller treats
    // as a skip.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return ops;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        std::vector<int> row(12);
        for (int& v : row)
            in >> v;
        // Only a line that parses into all twelve integers is kept, so stray output lines are
        // dropped rather than stored as zero rows.
        if (in)
            ops.insert(row);
    }
    pclose(pipe);
    return ops;
}

// Operator texts are stored padded with blanks, so they are trimmed before comparison. An
// all-blank text gives npos + 1 = 0 and becomes empty.
std::string trimmedop(int n)
{
    std::string op = ModelData.symOpText[n];
    op.erase(op.find_last_not_of(' ') + 1);
    return op;
}

} // namespace

TEST_F(Shelx, P21cFileGivesTitleCellAtomsOccupanciesDisplacementsAndOperators)
{
    ASSERT_TRUE(importpath(kShelx, fixture("shelx/p21c.ins"))) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "test structure in P21/c");
    // Angles are held in radians, so the expected values are scaled by kDeg. For example, 100.5
    // degrees becomes 100.5 * kDeg.
    const double cell[6] = {5, 6, 7, 90 * kDeg, 100.5 * kDeg, 90 * kDeg};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(ModelData.cell[i], cell[i], 1e-9) << i;
    struct Expected {
        const char* label;
        int type;
        double x, y, z, occupancy;
        int kind;
    };
    // Kind 10 marks an isotropic atom and 8 an anisotropic one. C2 is the only atom written with
    // six U values.
    const Expected atoms[] = {{"C1", 6, 0.1, 0.2, 0.3, 1.0, 10},
                              {"O1", 8, 0.25, 0.35, 0.45, 0.6, 10},
                              {"C2", 6, 0.4, 0.3, 0.2, 1.0, 8},
                              {"H1", 1, 0.5, 0.6, 0.7, 1.0, 10}};
    ASSERT_EQ(ModelData.inputAtomCount, 4);
    // atomRead is called once per accepted atom, so the hook's count has to match inputAtomCount.
    ASSERT_EQ(shelxSeen.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Expected& e = atoms[i];
        SCOPED_TRACE(e.label);
        EXPECT_STREQ(inputAtoms[i].label, e.label);
        EXPECT_EQ(inputAtoms[i].type, e.type);
        EXPECT_DOUBLE_EQ(inputAtoms[i].x, e.x);
        EXPECT_DOUBLE_EQ(inputAtoms[i].y, e.y);
        EXPECT_DOUBLE_EQ(inputAtoms[i].z, e.z);
        EXPECT_NEAR(shelxSeen[i].occupancy, e.occupancy, 1e-12);
        EXPECT_EQ(shelxSeen[i].displacementKind, e.kind);
    }
    EXPECT_STREQ(shelxSeen[1].typeText, "O");
    EXPECT_DOUBLE_EQ(shelxSeen[0].isoDisplacement, 0.05);
    EXPECT_DOUBLE_EQ(shelxSeen[3].isoDisplacement, -1.2); // riding on its carrier, kept as written
    // Written U11 U22 U33 U23 U13 U12 on two lines; kept as U11 U22 U33 U12 U13 U23.
    const double u[6] = {0.01, 0.02, 0.03, 0.006, 0.005, 0.004};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(shelxSeen[2].anisoDisplacement[i], u[i]) << i;
    // Only the first five characters of the identity are checked. The second operator is checked
    // whole after trimming.
    ASSERT_EQ(ModelData.symOpCount, 2);
    EXPECT_EQ(trimmedop(0).substr(0, 5), "X,Y,Z");
    EXPECT_EQ(trimmedop(1), "-X,1/2+Y,1/2-Z");
    EXPECT_EQ(ModelData.symOption, 4);
    EXPECT_EQ(ModelData.spaceGroupNo, 14);
    EXPECT_EQ(ModelData.acentric, 0);
    const std::set<std::vector<int>> reference = gemmioperations("P 1 21/c 1");
    // The skip comes after every other check, so a machine without gemmi still runs the
    // field-by-field part of the test.
    if (reference.empty())
        GTEST_SKIP() << "python3-gemmi is not installed";
    EXPECT_EQ(modeloperations(), reference);
}

// LATT gives the sign for the centre of symmetry and the magnitude for the lattice. A negative
// number is acentric and a positive one centric, and 0 reads like 1. The cell is triclinic, so the
// group number can only be 1 or 2.
TEST_F(Shelx, LatticeNumberWithoutSymmGivesTheGroup)
{
    struct Case {
        const char* latt;
        int number, acentric, latticeIndex;
        const char* letter;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"LATT -1", 1, 1, 1, "P", {}},
        {"LATT 1", 2, 0, 1, "P", {}},
        // C1 and I-1 are no settings of the table: the operators stay without symbols, in
        // point group 1, and so without a centre of symmetry (as opening the data file and the
        // calculation take them).
        {"LATT -7", 1, 1, 4, "C", {kNoSymbols}},
        {"LATT 0", 2, 0, 1, "P", {}},
        {"LATT 2", 2, 1, 6, "I", {kNoSymbols}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latt);
        rec.log.clear();
        // Each case is an atom of type 1 in a cell of 80, 85 and 95 degrees. Only the LATT line
        // changes.
        ASSERT_TRUE(import(std::string("CELL 1 5 6 7 80 85 95\n") + c.latt +
                           "\nSFAC C\nC1 1 0.1 0.2 0.3\nEND\n"))
            << rec.Texts();
        EXPECT_EQ(ModelData.acentric, c.acentric);
        EXPECT_EQ(ModelData.latticeIndex, c.latticeIndex);
        EXPECT_STREQ(ModelData.centringLetter, c.letter);
        EXPECT_EQ(ModelData.spaceGroupNo, c.number);
        EXPECT_EQ(texts(), c.messages) << rec.Texts();
    }
    // A centred lattice keeps its centring through the operator route.
    ASSERT_TRUE(import("CELL 1 5 6 7 80 85 95\nLATT -7\nSFAC C\nC1 1 0.1 0.2 0.3\nEND\n"));
    EXPECT_EQ(ModelData.symOption, 4);
    EXPECT_EQ(ModelData.symElementCount, 1);
}

TEST_F(Shelx, SfacShortAndLongFormsNameTheElements)
{
    const std::string atoms = "A1 1 0.1 0.1 0.1\nA2 2 0.2 0.2 0.2\nA3 3 0.3 0.3 0.3\n"
                              "A4 4 0.4 0.4 0.4\nA5 9 0.5 0.5 0.5\n";
    struct Case {
        const char* sfac;
        std::vector<std::string> types;
    };
    // Short lines list names in order; a second short line starts the list afresh, as the Fe O / N
    // case shows. Each long line with coefficients adds one element. A name is cut to six
    // characters, so Carbonate gives Carbon. A type number past the list, such as 9, gives an
    // empty type text.
    const Case cases[] = {
        {"SFAC C H N O\n", {"C", "H", "N", "O", ""}},
        {"SFAC C 2.31 20.84 1.02 10.21 1.59 0.57 0.87 51.65 0.22 0 0 0 1.15 12.01\n"
         "SFAC H 0.49 10.51 0.32 26.13 0.14 3.14 0.04 57.80 0.003 0 0 0 0.62 1.008\n",
         {"C", "H", "", "", ""}},
        {"SFAC Fe O\nSFAC N\n", {"N", "", "", "", ""}},
        {"SFAC Carbonate O\n", {"Carbon", "O", "", "", ""}},
    };
    // Set once before the loop, so every case reads types under the same setting.
    AppState.importTypeSource = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sfac);
        rec.log.clear();
        ASSERT_TRUE(
            import(std::string("CELL 1 5 6 7 80 85 95\nLATT 1\n") + c.sfac + atoms + "END\n"))
            << rec.Texts();
        ASSERT_EQ(shelxSeen.size(), 5u);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(shelxSeen[i].typeText, c.types[i]) << i;
    }
}

TEST_F(Shelx, FreeVariableCodesResolve)
{
    struct Case {
        const char* fvar;
        const char* occupancy;
        double expected;
    };
    // Codes follow the SHELX scheme. 10 + p fixes p, as 16.5 gives 6.5. 20 + p gives p x fv(2), as
    // 21.0 with 0.6 gives 0.6. -(20 + p) gives p x (1 - fv(2)), as -21.0 with 0.7 gives 0.3. A
    // later FVAR line continues the numbering, so its first value is fv(3).
    const Case cases[] = {
        {"FVAR 1.0 0.6", "11.0", 1.0},
        {"FVAR 1.0 0.6", "10.5", 0.5},
        {"FVAR 1.0 0.6", "16.5", 6.5},
        {"FVAR 1.0 0.6", "21.0", 0.6},
        {"FVAR 1.0 0.7", "-21.0", 0.3},
        {"FVAR 1.0 0.7", "0.25", 0.25},
        {"FVAR 1.0 0.7\nFVAR 0.2", "-30.5", 0.4}, // fv(3) 0.2: -0.5 x (0.2 - 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fvar) + " / " + c.occupancy);
        rec.log.clear();
        // The y coordinate is written as 10.5, which is a fixed value of 0.5. This checks that the
        // coordinate codes resolve along with the occupancy.
        ASSERT_TRUE(import(std::string("CELL 1 5 6 7 80 85 95\nLATT 1\n") + c.fvar +
                           "\nSFAC C\nC1 1 0.1 10.5 0.3 " + c.occupancy + "\nEND\n"))
            << rec.Texts();
        ASSERT_EQ(shelxSeen.size(), 1u);
        EXPECT_NEAR(shelxSeen[0].occupancy, c.expected, 1e-12);
        EXPECT_NEAR(shelxSeen[0].y, 0.5, 1e-12);
    }
    // A code naming a free variable that no FVAR line gives: the atom is counted and reported.
    rec.log.clear();
    ASSERT_TRUE(import("CELL 1 5 6 7 80 85 95\nLATT 1\nFVAR 1.0 0.6\nSFAC C\n"
                       "C1 1 0.1 0.2 0.3 31.0\nC2 1 0.3 0.2 0.1 11.0\nC3 1 0.2 0.2 0.2 -41\nEND\n"))
        << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "C2");
    EXPECT_TRUE(rec.Saw("2 atoms were passed over (a free variable that no FVAR line gives), "
                        "the first in line 5"))
        << rec.Texts();
    // A value that the free variable carries out of range.
    rec.log.clear();
    // 24.0 gives 4 x 1e308, which overflows a double. That atom is dropped, while C2, which has no
    // occupancy at all, is kept.
    ASSERT_TRUE(import("CELL 1 5 6 7 80 85 95\nLATT 1\nFVAR 1.0 1e308\nSFAC C\n"
                       "C1 1 0.1 0.2 0.3 24.0\nC2 1 0.3 0.2 0.1\nEND\n"))
        << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_TRUE(rec.Saw("1 atom was passed over (a value out of range), the first in line 5"))
        << rec.Texts();
}

// After the occupancy: one U is isotropic; one U and the peak height that structure-solution
// programs print after it (whatever its size, which no free variable resolves) is isotropic
// too; six U make an anisotropic atom even where U22 is 0. Two to five values are neither,
// and the atom is passed over with its line.
TEST_F(Shelx, DisplacementValuesAfterTheOccupancy)
{
    const struct {
        const char* values;
        int kind;     // 10 isotropic, 8 anisotropic, 0 passed over
        double first; // Uiso or U11
    } cases[] = {
        {"11.0 0.05", 10, 0.05},
        {"11.0 0.04116 62.33", 10, 0.04116},
        {"11.0 0.02 8.21", 10, 0.02},
        {"11.0 0.02 0.0", 10, 0.02},
        {"11.0 0.01 0.0 0.03 0.001 0.002 0.003", 8, 0.01},
        {"11.0 0.01 0.02 0.03", 0, 0},
        {"11.0 0.01 0.02 0.03 0.04 0.05", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        rec.log.clear();
        ASSERT_TRUE(import(std::string("CELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C\nC1 1 0.1 0.2 0.3 ") +
                           c.values + "\nC2 1 0.3 0.2 0.1 11.0 0.03\nEND\n"))
            << rec.Texts();
        if (c.kind == 0) {
            ASSERT_EQ(shelxSeen.size(), 1u);
            EXPECT_STREQ(shelxSeen[0].label, "C2");
            EXPECT_TRUE(rec.Saw("1 atom was passed over (neither one displacement value U (and a "
                                "peak height) nor six), the first in line 4"))
                << rec.Texts();
            continue;
        }
        ASSERT_EQ(shelxSeen.size(), 2u) << rec.Texts();
        EXPECT_EQ(shelxSeen[0].displacementKind, c.kind);
        // The first value is stored in anisoDisplacement[0] even for an isotropic atom. Such an
        // atom also gets it as isoDisplacement.
        EXPECT_DOUBLE_EQ(shelxSeen[0].anisoDisplacement[0], c.first);
        if (c.kind == 10)
            EXPECT_DOUBLE_EQ(shelxSeen[0].isoDisplacement, c.first);
        else
            EXPECT_DOUBLE_EQ(shelxSeen[0].anisoDisplacement[1], 0.0);
        EXPECT_FALSE(rec.Saw("passed over")) << rec.Texts();
    }
}

TEST_F(Shelx, TitleEndsAtTheCommentMark)
{
    // The blank before the ! is dropped too, leaving exactly "word".
    ASSERT_TRUE(import("TITL word !the comment\nCELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C\n"
                       "C1 1 0.1 0.2 0.3\nEND\n"));
    EXPECT_STREQ(ModelData.title, "word");
    // A 90-character title is kept to its first 75 characters.
    ASSERT_TRUE(import("TITL " + std::string(90, 't') +
                       "\nCELL 1 5 6 7 80 85 95\nLATT 1\n"
                       "SFAC C\nC1 1 0.1 0.2 0.3\nEND\n"));
    EXPECT_EQ(std::string(ModelData.title), std::string(75, 't'));
}

TEST_F(Shelx, UnknownLineAsksAndYesKeepsItsWordForLaterImports)
{
    const std::string text = "CELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C\nREM first remark\n"
                             "C1 1 0.1 0.2 0.3\nREM second remark\nEND\n";
    // The question quotes the whole line, and a Yes adds its first word with the trailing blank.
    // The second REM line in the same file raises no second question, so the log holds one
    // message.
    rec.AnswerTo("The line \"REM first remark\" - cannot be interpreted - do youwant to add "
                 "\"REM \" to the list of commands to be ignored ?",
                 MsgAnswer::Yes);
    ASSERT_TRUE(import(text)) << rec.Texts();
    EXPECT_EQ(ModelData.shelxKeywordCount, kStartShelxKeywordCount + 1);
    EXPECT_STREQ(ModelData.shelxKeywords[kStartShelxKeywordCount], "REM ");
    EXPECT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].caption, "");
    EXPECT_EQ(rec.log[0].buttons, MsgButtons::YesNoCancel);
    rec.log.clear();
    // The added word stays in ModelData.shelxKeywords between imports. The second import therefore
    // records no message at all.
    ASSERT_TRUE(import(text)) << rec.Texts(); // a second import passes REM lines silently
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 1);
}

TEST_F(Shelx, HtabAsksAndCancelThenYesAbandons)
{
    const std::string text = "CELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C N O\nC1 1 0.1 0.2 0.3\n"
                             "HTAB N1 O2\nO2 3 0.3 0.2 0.1\nEND\n";
    // No passes over just the HTAB line, and both atoms are read.
    rec.AnswerTo("\"HTAB N1 O2\"", MsgAnswer::No);
    ASSERT_TRUE(import(text)) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 2);
    rec.log.clear();
    // Cancel asks for confirmation. A No to it goes on as if the line had been passed over.
    rec.AnswerTo("\"HTAB N1 O2\"", MsgAnswer::Cancel);
    rec.AnswerTo("Do you really want to abort input?", MsgAnswer::No);
    ASSERT_TRUE(import(text)) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 2);
    rec.log.clear();
    rec.AnswerTo("\"HTAB N1 O2\"", MsgAnswer::Cancel);
    rec.AnswerTo("Do you really want to abort input?", MsgAnswer::Yes);
    // A Yes to the confirmation makes import return false. The log then holds only the two
    // questions, and importStream is left null.
    EXPECT_FALSE(import(text));
    EXPECT_EQ(rec.log.size(), 2u) << rec.Texts(); // no completion after the abandon
    EXPECT_EQ(importStream, nullptr);
}

TEST_F(Shelx, FragBlocksAndExyzAddNoAtoms)
{
    std::string exyz;
    // Eleven EXYZ lines are one more than the limit of 10. The limit is reported once, and no atom
    // is added by these lines.
    for (int i = 0; i < 11; ++i)
        exyz += "EXYZ Fe1 Co1\n";
    // C9 stands between FRAG and FEND, so it is not imported. Only C1 and C2 are counted.
    ASSERT_TRUE(import("CELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C\nC1 1 0.1 0.2 0.3\nFRAG 17 1 1 1\n"
                       "C9 1 0.5 0.5 0.5\nFEND\n" +
                       exyz + "C2 1 0.3 0.2 0.1\nEND\n"))
        << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[1].label, "C2");
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "Limit reached for EXYZ commands (multi-atom positions): 10"});
}

TEST_F(Shelx, IncludeFilesAreReadFromTheFolderOnly)
{
    // The fixture's include chain gives three atoms in reading order with no message.
    ASSERT_TRUE(importpath(kShelx, fixture("shelx/include_main.ins"))) << rec.Texts();
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_STREQ(inputAtoms[0].label, "C1");
    EXPECT_STREQ(inputAtoms[2].label, "O1");
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    namespace fs = std::filesystem;
    // The temporary folder holds in/ as the import folder, with outside.ins one level above it.
    // link.ins inside the folder is a symlink to that outside file, and sub/ is a directory for
    // the "not a regular file" case.
    const fs::path root = fs::path(dir.path()) / "in";
    fs::create_directories(root / "sub");
    dir.write("outside.ins", "X9 1 0.9 0.9 0.9\nEND\n");
    fs::create_symlink(fs::path(dir.path()) / "outside.ins", root / "link.ins");
    const std::string head = "CELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C\n";
    std::ofstream(root / "inside.ins") << "X8 1 0.8 0.8 0.8\nEND\n";
    struct Case {
        std::string include;
        std::string resolved;
        const char* reason;
    };
    const std::string r = root.string();
    const Case refused[] = {
        {"+../outside.ins", r + "/../outside.ins", "\"..\" is not followed"},
        {"+" + r + "/inside.ins", r + "/inside.ins", "an absolute path is not followed"},
        {"+/dev/zero", "/dev/zero", "an absolute path is not followed"},
        {"+link.ins", r + "/link.ins", "it leads out of the folder"},
        {"+sub", r + "/sub", "not a regular file"},
        {"+missing.ins", r + "/missing.ins", "No such file"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.include);
        rec.log.clear();
        shelxSeen.clear();
        freetestdataset();
        // The temporary ofstream is closed at the end of the statement, so main.ins is complete
        // before the import opens it.
        std::ofstream(root / "main.ins") << head << c.include << "\nC1 1 0.1 0.2 0.3\nEND\n";
        ASSERT_TRUE(importpath(kShelx, (root / "main.ins").string())) << rec.Texts();
        ASSERT_EQ(ModelData.inputAtomCount, 1); // nothing read from the include
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        // rfind with position 0 checks that the message starts with the resolved path, which is
        // the include joined to the folder of main.ins. The reason is checked separately as a
        // substring.
        EXPECT_EQ(rec.log[0].text.rfind("Open failed for include file \"" + c.resolved + "\" (", 0),
                  0u)
            << rec.log[0].text;
        EXPECT_NE(rec.log[0].text.find(c.reason), std::string::npos) << rec.log[0].text;
        EXPECT_EQ(rec.log[0].caption, "Error");
    }

    // A chain of includes: each names the next in a subfolder, relative to its own folder;
    // the fifth nesting level is refused.
    std::ofstream(root / "main.ins") << head << "+sub/n1.ins\nC1 1 0.1 0.2 0.3\nEND\n";
    std::ofstream(root / "sub/n1.ins") << "+n2.ins\nC2 1 0.2 0.2 0.3\nEND\n";
    std::ofstream(root / "sub/n2.ins") << "+n3.ins\nC3 1 0.3 0.2 0.3\nEND\n";
    std::ofstream(root / "sub/n3.ins") << "+n4.ins\nC4 1 0.4 0.2 0.3\nEND\n";
    std::ofstream(root / "sub/n4.ins") << "+n5.ins\nC5 1 0.5 0.2 0.3\nEND\n";
    std::ofstream(root / "sub/n5.ins") << "C6 1 0.6 0.2 0.3\nEND\n";
    rec.log.clear();
    freetestdataset();
    ASSERT_TRUE(importpath(kShelx, (root / "main.ins").string())) << rec.Texts();
    EXPECT_EQ(texts(), std::vector<std::string>{"Limit reached for nested include files: 5"});
    // Each include line comes before its file's own atom, so the deepest atom is read first: C5
    // down to C1.
    ASSERT_EQ(ModelData.inputAtomCount, 5);
    EXPECT_STREQ(inputAtoms[0].label, "C5");
    EXPECT_STREQ(inputAtoms[4].label, "C1");
}

TEST_F(Shelx, EndsAndGapsOfTheFile)
{
    // No END: the end of the file reads as END and the structure is imported.
    ASSERT_TRUE(import("CELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C\nC1 1 0.1 0.2 0.3\n"));
    // The early end is reported with an Error caption, but the import still returns true with its
    // atom.
    EXPECT_EQ(texts(), std::vector<std::string>{kEof});
    EXPECT_EQ(rec.log[0].caption, "Error");
    EXPECT_EQ(ModelData.inputAtomCount, 1);
    // No CELL and no LATT.
    rec.log.clear();
    ASSERT_TRUE(import("SFAC C\nC1 1 0.1 0.2 0.3\nEND\n"));
    EXPECT_TRUE(rec.Saw(kNoLatt)) << rec.Texts();
    EXPECT_TRUE(rec.Saw("Unit-cell not found - Cartesian axes will be used")) << rec.Texts();
    // The assumed centric P lattice without operators gives group 2.
    EXPECT_EQ(ModelData.spaceGroupNo, 2);
    // A continuation whose joined line is longer than its room is dropped with its line.
    rec.log.clear();
    const std::string gap(100, ' ');
    ASSERT_TRUE(import("CELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C\nC1 1 0.1 0.2 0.3" + gap + "=\n" +
                       gap + "11.0 0.05" + std::string(10, ' ') + "=\n" + gap +
                       "0.1 0.1 0.1 0.1\nC2 1 0.3 0.2 0.1\nEND\n"))
        << rec.Texts();
    EXPECT_TRUE(rec.Saw("A continued line is longer than 255 characters (in.ins, line 6)"))
        << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 1);
}
