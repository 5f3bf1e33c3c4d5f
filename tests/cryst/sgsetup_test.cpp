// Space-group set-up of the data set from symbols and from operator texts: the fields it
// writes, the checks of the cell, the origin-choice and centre-of-symmetry corrections, the
// failures that leave the data set alone, and a sweep over every setting of the table.
#include "app/datafile.h"
#include "base/modeldata.h"
#include "cryst/sgsetup.h"
#include "cryst/sgtable.h"
#include "cryst/symops.h"
#include "model/species.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cell angles are held in radians, so every angle a test writes or compares is a degree value
// times this factor, and the comparison with 101.5 * kDeg works only because both sides are built
// the same way.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The symmetry fields of ModelData, for "nothing changed" checks.
struct SymmetryState {
    // Raw bytes of the captured fields laid end to end, including whatever lies past each string
    // terminator, so a write anywhere in a char array shows up even if the visible text is
    // unchanged.
    std::vector<char> bytes;
    // Takes the snapshot at construction; the tests build one before the call under test and a
    // second one after it, then compare the two.
    explicit SymmetryState()
    {
        auto add = [this](const void* p, size_t n) {
            const char* c = static_cast<const char*>(p);
            bytes.insert(bytes.end(), c, c + n);
        };
        add(ModelData.symOpText, sizeof ModelData.symOpText);
        add(ModelData.spaceGroupHM, sizeof ModelData.spaceGroupHM);
        add(ModelData.spaceGroupHall, sizeof ModelData.spaceGroupHall);
        add(ModelData.spaceGroupNumber, sizeof ModelData.spaceGroupNumber);
        add(ModelData.centringLetter, sizeof ModelData.centringLetter);
        add(ModelData.cell, sizeof ModelData.cell);
        // The integer fields are copied into int32_t first, so they are compared by value.
        // crystalSystem, useLattice, rhombohedralAxes, symMatMax and the atoms are not in the
        // snapshot; tests that care check them separately.
        const int32_t ints[] = {ModelData.symOpCount,    ModelData.spaceGroupNo,
                                ModelData.acentric,      ModelData.inversionFlag,
                                ModelData.latticeIndex,  ModelData.pointGroupNumber,
                                ModelData.uniqueAxis,    ModelData.symMatricesSet,
                                ModelData.symbolKind,    ModelData.symOption};
        add(ints, sizeof ints);
    }
    // Equal only when every captured byte matches, so one changed flag or one changed character
    // past a terminator makes two snapshots differ.
    bool operator==(const SymmetryState& o) const { return bytes == o.bytes; }
};

// A fresh crystal data set: P1, cell 5 6 7 with right angles, lattice on all axes; the data
// set is restored after the test.
class SymmetrySetUpTest : public ::testing::Test {
protected:
    // Every test, and each case inside a looped test, starts from the same P1 state by calling
    // reset().
    void SetUp() override { reset(); }
    // Back to the fresh data set (also between the cases of one test).
    void reset()
    {
        // Releasing the records and zeroing both count and capacity lets addatom grow the array
        // again from nothing.
        freerecords(inputAtoms);
        ModelData.inputAtomCount = ModelData.inputAtomCapacity = 0;
        messages_.log.clear();
        messages_.CheckAllAnswersTaken(); // each case takes the answers it scripts
        // Full operator capacity; one test lowers it to 3 so that a rewritten operator list cannot
        // fit.
        ModelData.symMatMax = kSymOpSlots;
        // a, b, c of 5, 6, 7 with three right angles, so no cell check fires unless a case changes
        // an angle.
        const double cell[6] = {5, 6, 7, 90 * kDeg, 90 * kDeg, 90 * kDeg};
        std::memcpy(ModelData.cell, cell, sizeof cell);
        // With all three flags at 1 the axis-type warning is skipped, as the "molecule" case of
        // the cell-check test shows; the fixture starts with all three at 0.
        for (int k = 0; k < 3; ++k)
            ModelData.useLattice[k] = 0;
        ModelData.crystalSystem = 1;
        ModelData.rhombohedralAxes = 0;
        ModelData.symOption = 0;
        ModelData.acentric = 1;
        ModelData.inversionFlag = 0;
        ModelData.latticeIndex = 1;
        std::strcpy(ModelData.centringLetter, "P");
        ModelData.pointGroupNumber = 1;
        std::strcpy(ModelData.spaceGroupHM, "P1");
        ModelData.spaceGroupHall[0] = '\0';
        ModelData.spaceGroupNumber[0] = '\0';
        ModelData.spaceGroupNo = 0;
        ModelData.symOpCount = 1;
        // Written without the trailing blank that set-up produces ("X,Y,Z; "), so a test can tell
        // whether set-up rewrote the first slot.
        std::strcpy(ModelData.symOpText[0], "X,Y,Z;");
        // Starts at 1 so a test can see set-up clear it to 0, meaning the matrices must be
        // rebuilt.
        ModelData.symMatricesSet = 1;
    }
    // ASSERT_TRUE inside a void helper returns only from the helper, so the caller goes on running
    // even if the records could not grow.
    void addatom(double x, double y, double z)
    {
        const int n = ModelData.inputAtomCount;
        ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, n + 1));
        inputAtoms[n].x = x;
        inputAtoms[n].y = y;
        inputAtoms[n].z = z;
        ModelData.inputAtomCount = n + 1;
    }
    // The count is set before the texts are written, and each text is cut to kSymOpTextSize by
    // snprintf. Slots past the new count keep their old contents.
    static void setops(const std::vector<std::string>& texts)
    {
        ModelData.symOpCount = static_cast<int>(texts.size());
        for (size_t n = 0; n < texts.size(); ++n)
            std::snprintf(ModelData.symOpText[n], kSymOpTextSize, "%s", texts[n].c_str());
    }
    // Reads back only the first symOpCount slots, so stale texts beyond the count never appear in
    // comparisons.
    static std::vector<std::string> ops()
    {
        std::vector<std::string> texts;
        for (int n = 0; n < ModelData.symOpCount; ++n)
            texts.push_back(ModelData.symOpText[n]);
        return texts;
    }
    // The symbol is copied into a writable 64-byte buffer because spacegroupfromsymbol can rewrite
    // the caller's text, for example "R -3" becomes "R -3:R". In these tests it returns 0 on
    // success and 1 on failure.
    static int setup(const char* symbol, int kind, int volume = 0)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s", symbol);
        return spacegroupfromsymbol(text, kind, volume);
    }

    // Per the fixture comment, the data set is restored when the test ends; messages_ logs every
    // message box and hands out the answers each case scripts.
    ScopedDataSet keep_;
    ScopedRecorder messages_;
};

// ---------------------------------------------------------------------------
// Reference operation sets: ours from the operator slots and the lattice, the library's from
// the Hall symbol. An operation is 9 rotation integers and 3 translations in 24ths mod 24.
// ---------------------------------------------------------------------------
using Operation = std::array<int, 12>;

// Builds the full operation set from the parsed matrices: each of symElementCount
// rotation-translation pairs is combined with every centring vector of the current lattice letter.
// The rotation is read transposed, symRot[k][c][r] into row r and column c. Translations are taken
// in 24ths modulo 24; for example 0.5 becomes 12, and adding the C vector's 12 gives 24 % 24 = 0.
// Inversion partners are not added here; for centric groups the matrices must already hold them.
std::set<Operation> modeloperations()
{
    // Centring vectors in 24ths. R lists (2/3,1/3,1/3) as 16,8,8 and (1/3,2/3,2/3) as 8,16,16.
    static const std::map<char, std::vector<std::array<int, 3>>> kCentrings = {
        {'P', {{0, 0, 0}}},
        {'A', {{0, 0, 0}, {0, 12, 12}}},
        {'B', {{0, 0, 0}, {12, 0, 12}}},
        {'C', {{0, 0, 0}, {12, 12, 0}}},
        {'I', {{0, 0, 0}, {12, 12, 12}}},
        {'F', {{0, 0, 0}, {0, 12, 12}, {12, 0, 12}, {12, 12, 0}}},
        {'R', {{0, 0, 0}, {16, 8, 8}, {8, 16, 16}}},
    };
    std::set<Operation> result;
    // at() throws std::out_of_range for a letter that is not listed, which fails the test instead
    // of silently returning an empty set.
    for (const auto& t : kCentrings.at(ModelData.centringLetter[0])) {
        for (int k = 0; k < ModelData.symElementCount; ++k) {
            Operation op{};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c)
                    op[3 * r + c] = static_cast<int>(std::lround(ModelData.symRot[k][c][r]));
                op[9 + r] = (static_cast<int>(std::lround(ModelData.symTrans[r][k] * 24)) + t[r]) % 24;
            }
            result.insert(op);
        }
    }
    return result;
}

// Operations of every Hall symbol of the settings table, from gemmi; empty when missing.
std::map<std::string, std::set<Operation>> referenceoperations(const TempDir& dir)
{
    // One Hall symbol per line, in table order, written to a file whose path becomes argv[1] of
    // the script.
    std::string halls;
    for (int i = 0; i < TabSgNameCount; ++i)
        halls += std::string(TabSgNameTable[i].hallSymbol) + "\n";
    const std::string input = dir.write("halls.txt", halls);
    // Each printed line is "|hall|" followed by 9 rotation and 3 translation integers. The bars
    // keep the leading blank of symbols such as " P 1" intact as a map key. stderr is discarded,
    // so a missing python3 or gemmi just produces no lines and an empty map.
    const std::string command = "/usr/bin/python3 -c \"import gemmi, sys\n"
                                "for line in open(sys.argv[1]):\n"
                                "    h = line.rstrip('\\n')\n"
                                "    for op in gemmi.symops_from_hall(h):\n"
                                "        print('|' + h + '|', *[v // 1 for row in op.rot for v "
                                "in row], *[v % 24 for v in op.tran])\" " +
                                input + " 2>/dev/null";
    std::map<std::string, std::set<Operation>> result;
    // If the pipe cannot be opened, the empty map is returned; callers treat that the same as
    // having no reference.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // Lines without two bars are skipped; whatever lies between the bars becomes the key.
        const char* open = std::strchr(line, '|');
        const char* close = open ? std::strchr(open + 1, '|') : nullptr;
        if (close == nullptr)
            continue;
        std::istringstream in(close + 1);
        Operation op{};
        for (int& v : op)
            in >> v;
        for (int i = 0; i < 9; ++i)
            op[i] /= 24; // gemmi scales rotations by its denominator 24
        // An operation is stored only if all twelve integers were read, so a truncated line is
        // dropped instead of being stored with zeros.
        if (in)
            result[std::string(open + 1, close)].insert(op);
    }
    pclose(pipe);
    return result;
}

} // namespace

// ---------------------------------------------------------------------------
// FROM A SYMBOL
// ---------------------------------------------------------------------------

TEST_F(SymmetrySetUpTest, P21cGivesTheMonoclinicSettingAndKeepsBeta)
{
    // A b-unique monoclinic cell (beta 101.5°, system 2) matches setting 14:b1, so the set-up must
    // run without any message.
    ModelData.cell[4] = 101.5 * kDeg;
    ModelData.crystalSystem = 2;
    // A writable buffer, so the test can confirm at the end that a plain symbol is left unchanged.
    char symbol[64] = "P 21/c";
    ASSERT_EQ(spacegroupfromsymbol(symbol, 0, 0), 0) << messages_.Texts();
    EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
    // Only two operator texts are written for this centric group of four operations: the inversion
    // partners are implied by acentric 0. Each text ends in "; ".
    EXPECT_EQ(ops(), (std::vector<std::string>{"X,Y,Z; ", "-X,1/2+Y,1/2-Z; "}));
    EXPECT_STREQ(ModelData.spaceGroupNumber, "14:b1");
    EXPECT_EQ(ModelData.spaceGroupNo, 14);
    EXPECT_STREQ(ModelData.spaceGroupHall, "-P 2ybc");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P1") << "kind 0 keeps the typed symbol field";
    EXPECT_EQ(ModelData.acentric, 0);
    EXPECT_EQ(ModelData.inversionFlag, 0);
    EXPECT_EQ(ModelData.uniqueAxis, 0);
    EXPECT_EQ(ModelData.pointGroupNumber, 16);
    EXPECT_STREQ(ModelData.centringLetter, "P");
    EXPECT_EQ(ModelData.latticeIndex, 1);
    EXPECT_EQ(ModelData.cell[4], 101.5 * kDeg) << "beta unchanged";
    EXPECT_EQ(ModelData.symMatricesSet, 0) << "the matrices are stale";
    EXPECT_STREQ(symbol, "P 21/c");
}

// Saving the set-up must write one OPER line per stored operator plus the HALL and SSTR lines.
// setpointgroupnames runs first; the SSTR line checked here carries point-group names ahead of the
// setting.
TEST_F(SymmetrySetUpTest, P21cIsSavedWithItsOperatorsAndSymbols)
{
    ModelData.cell[4] = 101.5 * kDeg;
    ModelData.crystalSystem = 2;
    ASSERT_EQ(setup("P 21/c", 0), 0) << messages_.Texts();
    setpointgroupnames();
    TempDir dir;
    const std::string path = dir.file("p21c.knr");
    ASSERT_EQ(writedatafile(path.c_str()), 1) << messages_.Texts();
    std::vector<std::string> lines;
    std::istringstream in(readfile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const char* expected :
         {"OPER X,Y,Z; ", "OPER -X,1/2+Y,1/2-Z; ", "HALL -P 2ybc", "SSTR C2h 2/m 14:b1"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << "missing line \"" << expected << "\"";
    }
    // Exactly two OPER lines, so no inversion partner or centring operator is written out.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("OPER ", 0) == 0; }),
              2);
}

// Kind 0 reads a Hermann-Mauguin symbol, kind 1 a Hall symbol, kind 2 a number with an optional
// setting code. The cases show which field each kind leaves alone: kind 0 keeps the HM field, kind
// 1 keeps the Hall field, and kind 2 fills the HM field with the table label. Volume 1 turns "14"
// into 14:c3. Rhombohedral axes turn "R -3" into 148:R with letter P and rewrite the caller's text
// to "R -3:R".
TEST_F(SymmetrySetUpTest, SymbolsOfEachKindFindTheirSettings)
{
    struct Case {
        const char* symbol;
        int kind, volume, rhombohedral;
        const char* number;
        const char* hall;
        const char* hm; // nullptr: the field keeps "P1"
        int acentric, inversionFlag, opCount;
        const char* letter;
        const char* callerText;
    };
    const Case cases[] = {
        {"P 1", 0, 0, 0, "1", " P 1", nullptr, 1, 0, 1, "P", "P 1"},
        {"14", 2, 0, 0, "14:b1", "-P 2ybc", "P_1_21/c_1", 0, 0, 2, "P", "14"},
        {"14", 2, 1, 0, "14:c3", "-P 2bc", "P_1_1_21/b = P_21/b", 0, 0, 2, "P", "14"},
        {"-P 2yn", 1, 0, 0, "14:b2", "P1", "P_1_21/n_1", 0, 0, 2, "P", "-P 2yn"},
        {"227", 2, 0, 0, "227:2", "-F 4vw 2vw 3", "F_d_-3_m:2", 0, 0, 24, "F", "227"},
        {"R -3", 0, 0, 1, "148:R", "-P 3*", nullptr, 0, 0, 3, "P", "R -3:R"},
        {"R -3", 0, 0, 0, "148:H", "-R 3", nullptr, 0, 0, 3, "R", "R -3"},
        {"148:R", 2, 0, 1, "148:R", "-P 3*", "R_-3:R", 0, 0, 3, "P", "148:R"},
        {"Fm-3m", 0, 0, 0, "225", "-F 4 2 3", nullptr, 0, 0, 24, "F", "Fm-3m"},
        {"P 63/m m c", 0, 0, 0, "194", "-P 6c 2c", nullptr, 0, 0, 12, "P", "P 63/m m c"},
        {"C 2", 0, 0, 0, "5:b1", " C 2y", nullptr, 1, 0, 2, "C", "C 2"},
        {"Ia-3d", 0, 0, 0, "230", "-I 4bd 2c 3", nullptr, 0, 0, 24, "I", "Ia-3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        reset();
        // Only the rhombohedral cases get crystal system 4; the others get 0.
        ModelData.rhombohedralAxes = c.rhombohedral;
        ModelData.crystalSystem = c.rhombohedral ? 4 : 0;
        // All three lattice flags are set to 1, which keeps the axis-type warning out of these
        // cases.
        ModelData.useLattice[0] = ModelData.useLattice[1] = ModelData.useLattice[2] = 1;
        // Filled with a marker so the test can see that a kind-1 set-up leaves the Hall field
        // untouched.
        if (c.kind == 1)
            std::strcpy(ModelData.spaceGroupHall, "P1");
        char symbol[64];
        std::snprintf(symbol, sizeof symbol, "%s", c.symbol);
        ASSERT_EQ(spacegroupfromsymbol(symbol, c.kind, c.volume), 0) << messages_.Texts();
        EXPECT_STREQ(ModelData.spaceGroupNumber, c.number);
        if (c.kind == 1)
            EXPECT_STREQ(ModelData.spaceGroupHall, "P1") << "kind 1 keeps the Hall field";
        else
            EXPECT_STREQ(ModelData.spaceGroupHall, c.hall);
        EXPECT_STREQ(ModelData.spaceGroupHM, c.hm ? c.hm : "P1");
        EXPECT_EQ(ModelData.acentric, c.acentric);
        EXPECT_EQ(ModelData.inversionFlag, c.inversionFlag);
        EXPECT_EQ(ModelData.symOpCount, c.opCount);
        EXPECT_STREQ(ModelData.centringLetter, c.letter);
        EXPECT_STREQ(symbol, c.callerText);
        // Whatever the group, the first operator text comes back as the rewritten identity with
        // its trailing blank.
        EXPECT_STREQ(ModelData.symOpText[0], "X,Y,Z; ");
    }
}

// Every failure returns 1, puts its reason in the first message with caption "Error", and leaves
// every captured field byte-for-byte unchanged. Bad letters, a 5-fold axis, a change-of-basis
// suffix and non-crystallographic generators are all covered.
TEST_F(SymmetrySetUpTest, FailedSymbolsLeaveTheDataSetAlone)
{
    struct Case {
        const char* symbol;
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {"Q 99", 0, "Space-group symbol not found in Int. Tables list"},
        {"231", 2, "Space-group symbol not found in Int. Tables list"},
        {"", 0, "Space-group symbol not found in Int. Tables list"},
        {"X 1", 1, "Error: Illegal lattice code"},
        {"-C 5", 1, "Error: Illegal 5-fold rotation"},
        {"F 2 (0 0 1)", 1, "Space-group symbol not found in Int. Tables list"},
        {"P 6 4x", 1, "Error: Generators produce non-crystallographic operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        reset();
        // Snapshot taken after reset() and before the call, so any write made by the failing call
        // shows up as a difference.
        const SymmetryState before;
        messages_.log.clear();
        EXPECT_EQ(setup(c.symbol, c.kind), 1);
        ASSERT_FALSE(messages_.log.empty());
        EXPECT_EQ(messages_.log[0].text, c.message);
        EXPECT_EQ(messages_.log[0].caption, "Error");
        EXPECT_TRUE(SymmetryState() == before) << "a failed set-up changes nothing";
        EXPECT_STREQ(ModelData.centringLetter, "P");
        EXPECT_EQ(ModelData.pointGroupNumber, 1);
    }
}

// Origin choice 1 of 227 is centric with the inversion centre off the origin, and a note always
// says so. With atoms, the answer decides the outcome: OK converts to 227:2 and moves an atom at 0
// to 7/8 on x and z (0 - 1/8 + 1). Cancel, or having no atoms, keeps 227:1 with inversionFlag 1.
TEST_F(SymmetrySetUpTest, OriginChoiceOneMayBecomeTwo)
{
    struct Case {
        const char* name;
        bool atom;
        MsgAnswer answer;
        const char* number;
        int inversionFlag;
        double x; // input atom afterwards
    };
    const Case cases[] = {
        {"OK shifts the atoms", true, MsgAnswer::Ok, "227:2", 0, 7.0 / 8.0},
        {"Cancel keeps origin 1", true, MsgAnswer::Cancel, "227:1", 1, 0.0},
        {"no atoms: only a note", false, MsgAnswer::Ok, "227:1", 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        messages_.log.clear();
        if (c.atom) {
            addatom(0, 0, 0);
            messages_.answers = {c.answer}; // without atoms there is only a note
        }
        ASSERT_EQ(setup("227:1", 2), 0) << messages_.Texts();
        EXPECT_STREQ(ModelData.spaceGroupNumber, c.number);
        EXPECT_EQ(ModelData.inversionFlag, c.inversionFlag);
        EXPECT_EQ(ModelData.acentric, 0);
        EXPECT_TRUE(messages_.Saw("You have chosen a centric space group with origin off-center"))
            << messages_.Texts();
        if (c.atom) {
            EXPECT_DOUBLE_EQ(inputAtoms[0].x, c.x);
            EXPECT_DOUBLE_EQ(inputAtoms[0].z, c.x);
        }
    }
}

// The unique axis comes only from the setting code: b gives 0, c gives 2, a gives 1. The cell is
// never edited to fit. When the one non-right angle sits on another axis, for example 14:b1 with
// gamma at 95°, exactly one warning is logged.
TEST_F(SymmetrySetUpTest, MonoclinicUniqueAxisFollowsTheSettingAndNeverMovesAnAngle)
{
    struct Case {
        const char* symbol;
        int angle;       // 3 alpha, 4 beta, 5 gamma: the one non-right angle, or 0 for none
        int uniqueAxis;  // 0 b, 1 a, 2 c
        bool mismatch;
    };
    const Case cases[] = {
        {"14:b1", 4, 0, false}, {"14:c1", 5, 2, false}, {"14:a1", 3, 1, false},
        {"14:b1", 5, 0, true},  {"14:c1", 4, 2, true},  {"14:a1", 4, 1, true},
        {"14:c1", 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " angle " + std::to_string(c.angle));
        reset();
        messages_.log.clear();
        ModelData.crystalSystem = 2;
        if (c.angle)
            ModelData.cell[c.angle] = 95 * kDeg;
        // Copy of the whole cell, taken before set-up, for a bytewise comparison afterwards.
        double cell[6];
        std::memcpy(cell, ModelData.cell, sizeof cell);
        ASSERT_EQ(setup(c.symbol, 2), 0);
        EXPECT_EQ(ModelData.uniqueAxis, c.uniqueAxis);
        EXPECT_EQ(std::memcmp(cell, ModelData.cell, sizeof cell), 0) << "cell unchanged";
        EXPECT_EQ(messages_.Saw("the cell does not match the monoclinic setting"), c.mismatch)
            << messages_.Texts();
        EXPECT_EQ(messages_.log.size(), c.mismatch ? 1u : 0u) << messages_.Texts();
    }
}

// Every case still returns 0. The full list of logged texts, in order, must match, so an extra or
// missing warning fails the case.
TEST_F(SymmetrySetUpTest, CellChecksWarnButDoNotStopTheSetUp)
{
    struct Case {
        const char* name;
        const char* symbol;
        int kind;
        int crystalSystem, rhombohedral;
        bool molecule;
        double alpha, beta; // degrees
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"orthorhombic cell, monoclinic group", "14", 2, 3, 0, false, 90, 90,
         {"Warning: space group does not match axis type"}},
        {"molecule: no axis check", "14", 2, 3, 0, true, 90, 90, {}},
        {"trigonal group on hexagonal axes", "148", 2, 6, 0, false, 90, 90, {}},
        {"tetragonal group on tetragonal axes", "P4/mmm", 0, 5, 0, false, 90, 90, {}},
        {"two non-right angles", "14", 2, 2, 0, false, 95, 100,
         {"Note - more than one non-90-degree interaxial angle in monoclinic system"}},
        {"rhombohedral axes, hexagonal setting", "-R 3", 1, 4, 1, false, 90, 90,
         {"Error - crystal axes are rhombohedral and space group is non-rhombohedral"}},
        {"rhombohedral setting, hexagonal axes", "148:R", 2, 6, 0, false, 90, 90,
         {"Error - space group is rhombohedral and crystal axes are non-rhombohedral"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        messages_.log.clear();
        ModelData.crystalSystem = c.crystalSystem;
        ModelData.rhombohedralAxes = c.rhombohedral;
        ModelData.cell[3] = c.alpha * kDeg;
        ModelData.cell[4] = c.beta * kDeg;
        // The molecule flag sets all three lattice flags to 1, which suppresses the axis-type
        // warning of the first case.
        for (int k = 0; k < 3; ++k)
            ModelData.useLattice[k] = c.molecule;
        EXPECT_EQ(setup(c.symbol, c.kind), 0);
        std::vector<std::string> texts;
        for (const auto& m : messages_.log)
            texts.push_back(m.text);
        EXPECT_EQ(texts, c.messages);
    }
}

// assignspacegroup(kind) reads the symbol from the field that the kind names: 2 the number field,
// 0 the HM field, 1 the Hall field. Here it returns 1 on success, the opposite convention to
// spacegroupfromsymbol. A bare "14" becomes 14:b1, and the operators stay unparsed (symMatricesSet
// 0).
TEST_F(SymmetrySetUpTest, ImportedSymbolsAssignTheSpaceGroup)
{
    std::strcpy(ModelData.spaceGroupNumber, "14");
    ASSERT_EQ(assignspacegroup(2), 1) << messages_.Texts();
    EXPECT_EQ(ModelData.symOption, 1);
    EXPECT_EQ(ModelData.symbolKind, 2);
    EXPECT_STREQ(ModelData.spaceGroupNumber, "14:b1");
    EXPECT_STREQ(ModelData.spaceGroupHall, "-P 2ybc");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P_1_21/c_1");
    EXPECT_EQ(ModelData.symMatricesSet, 0);

    reset();
    std::strcpy(ModelData.spaceGroupHM, "P n m a");
    ASSERT_EQ(assignspacegroup(0), 1) << messages_.Texts();
    EXPECT_STREQ(ModelData.spaceGroupNumber, "62");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P n m a");
    // Pnma is centric with eight operations, and only four texts are stored.
    EXPECT_EQ(ModelData.symOpCount, 4);

    reset();
    std::strcpy(ModelData.spaceGroupHall, "-I 4 2");
    ASSERT_EQ(assignspacegroup(1), 1) << messages_.Texts();
    EXPECT_STREQ(ModelData.spaceGroupNumber, "139");
    EXPECT_STREQ(ModelData.spaceGroupHall, "-I 4 2");
    EXPECT_STREQ(ModelData.centringLetter, "I");
}

// Kind 0 reads only the unknown HM text, so the valid Hall field does not rescue the assignment.
// It returns 0, logs the look-up error and then the assignment error, and leaves everything
// unchanged, including symOption 4.
TEST_F(SymmetrySetUpTest, FailedAssignmentKeepsSymbolsAndOption)
{
    ModelData.symOption = 4;
    std::strcpy(ModelData.spaceGroupHM, "P 7 7 7");
    std::strcpy(ModelData.spaceGroupHall, "-P 1");
    const SymmetryState before;
    EXPECT_EQ(assignspacegroup(0), 0);
    ASSERT_EQ(messages_.log.size(), 2u) << messages_.Texts();
    EXPECT_EQ(messages_.log[0].text, "Space-group symbol not found in Int. Tables list");
    EXPECT_EQ(messages_.log[1].text, "Space-group assignment failed");
    EXPECT_EQ(messages_.log[1].caption, "Error");
    EXPECT_TRUE(SymmetryState() == before);
}

// ---------------------------------------------------------------------------
// FROM OPERATOR TEXTS
// ---------------------------------------------------------------------------

TEST_F(SymmetrySetUpTest, InversionAmongAcentricOperatorsIsCorrected)
{
    // The fixture's acentric flag conflicts with an inversion operator. On OK the inversion is
    // dropped from the list, the flags turn centric and the group resolves to P-1.
    // spacegroupfromops returns 1 on success.
    setops({"X,Y,Z", "-X,-Y,-Z"});
    messages_.answers = {MsgAnswer::Ok};
    ASSERT_EQ(spacegroupfromops(), 1) << messages_.Texts();
    EXPECT_TRUE(messages_.Saw("Incorrect centric/non-centric detected - will be changed"));
    EXPECT_TRUE(messages_.Saw("Change symmetry operators as just noted?"));
    EXPECT_EQ(ops(), (std::vector<std::string>{"X,Y,Z; "}));
    EXPECT_EQ(ModelData.acentric, 0);
    EXPECT_EQ(ModelData.inversionFlag, 0);
    EXPECT_STREQ(ModelData.spaceGroupNumber, "2");
    EXPECT_STREQ(ModelData.spaceGroupHall, "-P 1");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P_-1");
    EXPECT_EQ(ModelData.pointGroupNumber, 2);

    reset();
    setops({"X,Y,Z", "-X,-Y,-Z"});
    messages_.log.clear();
    // On Cancel the typed texts stay exactly as entered, without the "; " rewriting, but the
    // corrected centric flags are kept.
    messages_.answers = {MsgAnswer::Cancel};
    ASSERT_EQ(spacegroupfromops(), 1);
    EXPECT_EQ(ops(), (std::vector<std::string>{"X,Y,Z", "-X,-Y,-Z"})) << "typed list kept";
    EXPECT_EQ(ModelData.acentric, 0) << "the new flags stay";
}

TEST_F(SymmetrySetUpTest, CentringAmongTheOperatorsMovesToTheLattice)
{
    // Lower-case input containing the C-centring translation (1/2,1/2,0) twice over: identity with
    // its partner, and the 2-fold with its partner.
    setops({"x,y,z", "x+1/2,y+1/2,z", "-x,y,-z", "-x+1/2,y+1/2,-z"});
    messages_.answers = {MsgAnswer::Ok};
    ASSERT_EQ(spacegroupfromops(), 1) << messages_.Texts();
    EXPECT_TRUE(messages_.Saw("Lattice translations detected - will be removed"));
    EXPECT_STREQ(ModelData.centringLetter, "C");
    // Lattice index 4 goes with letter C; the two centring partners are removed, leaving two
    // upper-case rewritten texts.
    EXPECT_EQ(ModelData.latticeIndex, 4);
    EXPECT_EQ(ModelData.symOpCount, 2);
    EXPECT_STREQ(ModelData.spaceGroupNumber, "5:b1");
    EXPECT_STREQ(ModelData.spaceGroupHall, " C 2y");
    EXPECT_EQ(ops(), (std::vector<std::string>{"X,Y,Z; ", "-X,Y,-Z; "}));
}

// Every case returns 0 and shows a single box with caption "Message". The detailed reason, empty
// for a parse failure, is read back from lastsgerror(). The data set stays unchanged.
TEST_F(SymmetrySetUpTest, UnusableOperatorsLeaveTheDataSetAlone)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        const char* message; // nullptr: no box, the reason in lastsgerror
        const char* reason;
    };
    const Case cases[] = {
        {"unreadable text", {"x,y,z", "x,y,z+1/8"}, "ParseSymXYZ failed", ""},
        {"translation of no lattice", {"x,y,z", "x,y,z+1/3"}, "Add2ListSeitzMx failed",
         "Error: Illegal lattice translation"},
        {"not crystallographic", {"x,y,z", "x-y,x,z", "x,-z,y"}, "Add2ListSeitzMx failed",
         "Error: Generators produce non-crystallographic operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        setops(c.texts);
        messages_.log.clear();
        const SymmetryState before;
        EXPECT_EQ(spacegroupfromops(), 0);
        ASSERT_EQ(messages_.log.size(), 1u) << messages_.Texts();
        EXPECT_EQ(messages_.log[0].text, c.message);
        EXPECT_EQ(messages_.log[0].caption, "Message");
        EXPECT_STREQ(lastsgerror(), c.reason);
        EXPECT_TRUE(SymmetryState() == before);
    }
}

// An origin shift made on the way to a set-up that then fails is taken back with the rest:
// operators of origin choice 1 whose choice-2 list does not fit the operator slots.
TEST_F(SymmetrySetUpTest, FailureAfterAnOriginShiftPutsTheAtomsBack)
{
    // The eight operators of a centric group whose inversion sits at (1/2,1/2,1/2)/2 off the
    // origin. The flags already say centric with an off-origin inversion. symMatMax 3 is too small
    // for the rewritten list, so the set-up fails after the atoms have been shifted.
    setops({"x,y,z", "-x,-y,z", "-x,y,-z", "x,-y,-z", "-x+1/2,-y+1/2,-z+1/2", "x+1/2,y+1/2,-z+1/2",
            "x+1/2,-y+1/2,z+1/2", "-x+1/2,y+1/2,z+1/2"});
    ModelData.acentric = 0;
    ModelData.inversionFlag = 1;
    ModelData.symMatMax = 3;
    ModelData.crystalSystem = 3;
    addatom(0.1, 0.2, 0.3);
    addatom(0.5, 0.5, 0.5);
    const SymmetryState before;
    // Answers OK only to the question whose text contains this phrase, which lets the origin shift
    // go ahead.
    messages_.AnswerTo("do you want to convert", MsgAnswer::Ok);
    EXPECT_EQ(spacegroupfromops(), 0);
    EXPECT_TRUE(messages_.Saw("more than 192 symmetry lines")) << messages_.Texts();
    EXPECT_TRUE(SymmetryState() == before);
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    // Exact equality: the atoms must be restored to their original values, not shifted and shifted
    // back.
    EXPECT_EQ(inputAtoms[0].x, 0.1);
    EXPECT_EQ(inputAtoms[0].y, 0.2);
    EXPECT_EQ(inputAtoms[0].z, 0.3);
    EXPECT_EQ(inputAtoms[1].x, 0.5);
}

// ---------------------------------------------------------------------------
// EVERY SETTING
// ---------------------------------------------------------------------------

// Each of the 530 settings, set up by number and setting code, yields operator texts whose
// matrices (with partners and lattice) are the independent library's operation set; the same
// texts set up again as custom operators give back the setting without any correction.
TEST_F(SymmetrySetUpTest, EverySettingRoundTripsThroughItsOperatorTexts)
{
    // The reference may come back empty. In that case only the operation-set comparison is
    // skipped, and the round trip still runs for every entry.
    TempDir dir;
    const auto reference = referenceoperations(dir);
    const bool haveReference = !reference.empty();
    int checked = 0;
    for (int i = 0; i < TabSgNameCount; ++i) {
        const TabSgName& entry = TabSgNameTable[i];
        // Built as "number" or "number:code", the same form that must come back in the number
        // field.
        std::string symbol = std::to_string(entry.number);
        if (entry.settingCode[0] != '\0')
            symbol += std::string(":") + entry.settingCode;
        SCOPED_TRACE(symbol + " " + entry.hallSymbol);
        reset();
        ModelData.useLattice[0] = ModelData.useLattice[1] = ModelData.useLattice[2] = 1;
        messages_.log.clear();
        ASSERT_EQ(setup(symbol.c_str(), 2), 0) << messages_.Texts();
        ASSERT_EQ(ModelData.spaceGroupNumber, symbol);
        ASSERT_STREQ(ModelData.spaceGroupHall, entry.hallSymbol);
        // Parses the texts just written into matrices; one matrix per text is required.
        parsesymops();
        ASSERT_EQ(ModelData.symMatCount, ModelData.symOpCount);
        if (haveReference) {
            const auto found = reference.find(entry.hallSymbol);
            ASSERT_NE(found, reference.end());
            // Our operations, expanded by the lattice vectors, must equal gemmi's full set for the
            // entry's Hall symbol.
            EXPECT_EQ(modeloperations(), found->second);
            ++checked;
        }
        // Set up again from the texts just written.
        const std::string hall = ModelData.spaceGroupHall;
        const auto texts = ops();
        messages_.log.clear();
        // The same texts fed back as custom operators must resolve to the same Hall symbol and
        // stay unchanged.
        ASSERT_EQ(spacegroupfromops(), 1) << messages_.Texts();
        // Settings that share a Hall symbol (68:1 and 68:1ba-c) come back as the first.
        const TabSgName* first = FindTabSgNameByHall(hall.c_str());
        ASSERT_NE(first, nullptr);
        std::string firstSymbol = std::to_string(first->number);
        if (first->settingCode[0] != '\0')
            firstSymbol += std::string(":") + first->settingCode;
        EXPECT_EQ(ModelData.spaceGroupNumber, firstSymbol);
        EXPECT_EQ(ModelData.spaceGroupHall, hall);
        EXPECT_EQ(ops(), texts);
        // Any message logged during the second set-up must carry a non-empty caption.
        for (const auto& m : messages_.log)
            EXPECT_NE(m.caption, "") << "no correction asked: " << m.text;
    }
    if (!haveReference)
        GTEST_SKIP() << "python3-gemmi not installed: operation sets not compared";
    // With a reference present, every one of the TabSgNameCount entries must have been compared.
    EXPECT_EQ(checked, TabSgNameCount);
}
