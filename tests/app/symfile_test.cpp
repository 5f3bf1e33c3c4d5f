// Cartesian symmetry files: hand-written centric and non-centric groups, the browse offer,
// damaged headers, matrices and species, too many matrices, and the block written into the
// data file read back.
#include "app/symfile.h"
#include "platform/platformservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "platform/filechooserhook.h"
#include "support/recorder.h"
#include "app/datafile_testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The macro and the string literal join at compile time; the trailing slash lets a bare file name
// be appended directly, as in kDataDir + "C2v.sym".
const std::string kDataDir = KELNARO_TEST_DATA_DIR "/app/";

// The chooser of one test: answers with chosenPath when set.
std::string chosenPath;
// chosenPath and chooserCalls are shared by every test in this file, so SetUp resets both before
// each test.
int chooserCalls = 0;
// Stands in for the platform file chooser. It counts each call and checks that it is asked to open
// a .sym file with this title and kind. It then gives chosenPath back through path.
bool testchooser(ChooseMode mode, const char* title, const char* extension, const char* kind,
                 std::string& path)
{
    ++chooserCalls;
    EXPECT_EQ(mode, ChooseMode::Open);
    EXPECT_STREQ(title, "Read a Cartesian Symmetry File");
    EXPECT_STREQ(extension, "sym");
    EXPECT_STREQ(kind, "Symmetry Files");
    // Returning false with no path is how the reader sees the user cancelling the chooser.
    if (chosenPath.empty())
        return false;
    path = chosenPath;
    return true;
}

// Members are built in declaration order. The data-set blocks and recorder are in place before the
// temporary folder, and savedHook captures the platform chooser before SetUp replaces it.
class SymFileTest : public ::testing::Test {
protected:
    ScopedDataSetBlocks blocks;
    ScopedRecorder rec;
    TempDir dir;
    // Taken at construction, before SetUp installs testchooser, so that TearDown can put the
    // original hook back for later tests.
    FileChooserHook savedHook = platformServices.chooseFile;

    void SetUp() override
    {
        chosenPath.clear();
        chooserCalls = 0;
        platformServices.chooseFile = testchooser;
        // Symbols a .sym read must clear.
        std::strcpy(ModelData.spaceGroupHM, "P 21/c");
        std::strcpy(ModelData.spaceGroupHall, "-P 2ybc");
        std::strcpy(ModelData.spaceGroupNumber, "14");
        std::strcpy(ModelData.pointGroupHM, "2/m");
        ModelData.spaceGroupNo = 14;
        ModelData.symOpCount = 4;
        ModelData.pointGroupNumber = 16;
        // Header errors set this flag to 1, so it starts at 0 here to tell those errors apart from
        // the others.
        AppState.outputFailed = 0;
    }
    void TearDown() override { platformServices.chooseFile = savedHook; }

    // The data-set block as bytes, to show that a failed read changed nothing.
    static std::string symmetrybytes()
    {
        // Takes the raw bytes of the symmetry and species arrays, then the strings up to their
        // terminators, then the counts. Two snapshots compare equal only if none of these listed
        // fields changed.
        const ModelDataBlock& m = ModelData;
        std::string s(reinterpret_cast<const char*>(&m.symRot), sizeof m.symRot);
        s.append(reinterpret_cast<const char*>(&m.symRotCart), sizeof m.symRotCart);
        s.append(reinterpret_cast<const char*>(&m.species), sizeof m.species);
        s.append(reinterpret_cast<const char*>(&m.irComponentTable), sizeof m.irComponentTable);
        s += m.pointGroupSchoenflies;
        s += m.spaceGroupHM;
        s += m.spaceGroupHall;
        // The spaces between the numbers keep, for example, counts 1 and 23 from matching counts
        // 12 and 3.
        s += std::to_string(m.symMatCount) + " " + std::to_string(m.symElementCount) + " " +
             std::to_string(m.speciesCount) + " " + std::to_string(m.cartSymSpeciesCount) + " " +
             std::to_string(m.acentric) + " " + std::to_string(m.pointGroupNumber) + " " +
             std::to_string(m.symOpCount) + " " + std::to_string(m.spaceGroupNo);
        return s;
    }
    // n identity matrices in integers, the tables, and m species of one term each.
    static std::string identityfile(int acentric, int n, int m)
    {
        // Builds a file with the header "X acentric n m", n identity lines, the two tables, and
        // m*(2-acentric) species records. Each record is a name line, six integers, three
        // exponents and one coefficient.
        std::ostringstream s;
        s << "X " << acentric << " " << n << " " << m << "\n";
        for (int k = 0; k < n; ++k)
            s << "1 0 0 0 1 0 0 0 1\n";
        // The first table gives three pairs and the second six pairs, matching the sizes of the ir
        // and raman arrays compared in ReadsANonCentricGroup.
        s << "1 1 1 2 1 3\n1 1 1 2 1 3 1 4 1 5 1 6\n";
        // A centric group (acentric 0) needs two records per species. For example, m=3 writes S0
        // to S5; with acentric 1 it writes only S0 to S2.
        for (int r = 0; r < m * (2 - acentric); ++r)
            s << "S" << r << " 1 1 1\n0 0 0 0 0 0\n0 0 0\n1.0\n";
        return s.str();
    }
};

// Walks the nine values in row-major order: value i goes to row i/3, column i%3, so i=5 checks
// m[1][2].
void expectmatrix(const double m[3][3], std::initializer_list<double> rows)
{
    int i = 0;
    for (double v : rows) {
        EXPECT_EQ(m[i / 3][i % 3], v) << "element " << i;
        ++i;
    }
}

} // namespace

TEST_F(SymFileTest, ReadsANonCentricGroup)
{
    ASSERT_EQ(readsymfileat((kDataDir + "C2v.sym").c_str()), 1) << rec.Texts();
    // An empty log means the read raised no message of any kind, not even a warning.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    const ModelDataBlock& m = ModelData;
    EXPECT_STREQ(m.pointGroupSchoenflies, "C2v");
    EXPECT_EQ(m.acentric, 1);
    // In a non-centric group every file matrix is one element, so the matrix and element counts
    // match, and so do the two species counts.
    EXPECT_EQ(m.symMatCount, 4);
    EXPECT_EQ(m.symElementCount, 4);
    EXPECT_EQ(m.cartSymSpeciesCount, 4);
    EXPECT_EQ(m.speciesCount, 4);
    expectmatrix(m.symRotCart[1], {-1, 0, 0, 0, -1, 0, 0, 0, 1});
    expectmatrix(m.symRot[2], {1, 0, 0, 0, -1, 0, 0, 0, 1});
    // The file gives only rotations. For each of the four operators, the three translation
    // components must add up to zero.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m.symTrans[0][k] + m.symTrans[1][k] + m.symTrans[2][k], 0.0);
    // Each row is one pair as the file lists it. memcmp compares the raw layout, so these must be
    // int[N][2] like the model's tables.
    const int ir[3][2] = {{3, 1}, {4, 2}, {1, 3}};
    const int raman[6][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}};
    EXPECT_EQ(0, std::memcmp(m.irComponentTable, ir, sizeof ir));
    EXPECT_EQ(0, std::memcmp(m.ramanComponentTable, raman, sizeof raman));
    // Cleared symbols and numbers.
    EXPECT_STREQ(m.spaceGroupHM, "");
    EXPECT_STREQ(m.spaceGroupHall, "");
    EXPECT_STREQ(m.spaceGroupNumber, "");
    EXPECT_STREQ(m.pointGroupHM, "");
    EXPECT_EQ(m.spaceGroupNo, 0);
    EXPECT_EQ(m.symOpCount, 0);
    // The point-group number is reset to 1, not 0, unlike the other cleared numbers.
    EXPECT_EQ(m.pointGroupNumber, 1);
    // Species: A1 with two functions of three terms; coefficient of term k, function j at [k][j].
    const SpeciesRecord& a1 = m.species[0];
    EXPECT_STREQ(a1.name, "A1");
    EXPECT_EQ(a1.functionCount, 2);
    EXPECT_EQ(a1.termCount, 3);
    const int transRot[6] = {0, 0, 1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(a1.transRot, transRot, sizeof transRot));
    EXPECT_EQ(a1.exponentZ[0], 1);
    EXPECT_EQ(a1.exponentX[1], 2);
    EXPECT_EQ(a1.exponentY[2], 2);
    EXPECT_EQ(a1.coefficients[0][0], 1.5);
    EXPECT_EQ(a1.coefficients[1][0], 0.25);
    EXPECT_EQ(a1.coefficients[2][0], -0.5);
    EXPECT_EQ(a1.coefficients[0][1], 2.0);
    EXPECT_EQ(a1.coefficients[2][1], 4.0);
    EXPECT_STREQ(m.species[3].name, "B2");
    EXPECT_EQ(m.species[3].exponentY[0], 1);
    // The largest functionCount among the species; here A1 has 2.
    EXPECT_EQ(m.cartSymMaxFunctions, 2);
}

// A centric file gives half the elements, and the reader appends each matrix negated. symRot[0] is
// the identity, so symRot[2] is minus the identity. symRot[1] is diag(-1,-1,1), so symRot[3] is
// diag(1,1,-1).
TEST_F(SymFileTest, ReadsACentricGroupAndAppendsTheInvertedMatrices)
{
    ASSERT_EQ(readsymfileat((kDataDir + "C2h.sym").c_str()), 1) << rec.Texts();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    const ModelDataBlock& m = ModelData;
    EXPECT_EQ(m.acentric, 0);
    EXPECT_EQ(m.symMatCount, 2);
    EXPECT_EQ(m.symElementCount, 4);
    expectmatrix(m.symRot[2], {-1, 0, 0, 0, -1, 0, 0, 0, -1});
    expectmatrix(m.symRotCart[3], {1, 0, 0, 0, 1, 0, 0, 0, -1});
    expectmatrix(m.symRot[3], {1, 0, 0, 0, 1, 0, 0, 0, -1});
    // cartSymSpeciesCount keeps the header's 2, while speciesCount counts the four records read: g
    // and u for each.
    EXPECT_EQ(m.cartSymSpeciesCount, 2);
    EXPECT_EQ(m.speciesCount, 4);
    const char* names[] = {"Ag", "Bg", "Au", "Bu"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(m.species[i].name, names[i]);
    EXPECT_EQ(m.species[1].coefficients[0][0], 0.5);
    EXPECT_EQ(m.species[1].exponentZ[0], 1);
    EXPECT_EQ(m.species[3].exponentX[0], 1);
    EXPECT_EQ(m.cartSymMaxFunctions, 1);
}

TEST_F(SymFileTest, ListedGroupsComeFromTheSymFolderAndOthersFromTheirPath)
{
    std::filesystem::create_directories(dir.file("SYM"));
    std::filesystem::copy_file(kDataDir + "C2v.sym", dir.file("SYM/C2v.sym"));
    AppState.startDirectory = dir.path();
    std::strcpy(ModelData.cartSymFileName, "C2v.sym");
    ModelData.pointGroupListIndex = 56;
    // With list index 56 the bare name is found under startDirectory/SYM, without asking the
    // chooser.
    ASSERT_EQ(readsymfile(), 1) << rec.Texts();
    EXPECT_EQ(ModelData.symMatCount, 4);
    EXPECT_EQ(chooserCalls, 0);

    std::snprintf(ModelData.cartSymFileName, sizeof ModelData.cartSymFileName, "%s",
                  (kDataDir + "C2h.sym").c_str());
    ModelData.pointGroupListIndex = 57;
    // With index 57 the stored full path is opened as it stands.
    ASSERT_EQ(readsymfile(), 1) << rec.Texts();
    EXPECT_EQ(ModelData.symMatCount, 2);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(SymFileTest, MissingFileOffersToBrowse)
{
    std::strcpy(ModelData.cartSymFileName, "/nowhere/none.sym");
    ModelData.pointGroupListIndex = 57;
    // Snapshot taken before any attempt, so each failed branch below can be checked against the
    // same bytes.
    const std::string before = symmetrybytes();

    // Cancel to the question: nothing read, nothing changed, no chooser.
    rec.answers = {MsgAnswer::Cancel};
    EXPECT_EQ(readsymfile(), 0);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Error opening Cartesian symmetry file - browse to find file?");
    // The browse question has an empty caption, unlike the "Error" caption of the read errors.
    EXPECT_EQ(rec.log[0].caption, "");
    EXPECT_EQ(rec.log[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_EQ(symmetrybytes(), before);

    // OK, then Cancel in the chooser.
    rec.log.clear();
    // OK reaches the chooser, but chosenPath is empty, so the chooser cancels and the read still
    // fails.
    rec.answers = {MsgAnswer::Ok};
    EXPECT_EQ(readsymfile(), 0);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(symmetrybytes(), before);

    // OK, a file that does not exist either (asked again), then OK and the right file.
    rec.log.clear();
    // The first chooser call returns missing.sym, which also fails to open, so the question comes
    // again. That is two answers and two log entries.
    rec.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    chosenPath = dir.file("missing.sym");
    // Defers to testchooser for the checks and the answer, then points chosenPath at C2h.sym so
    // the second browse succeeds.
    platformServices.chooseFile = [](ChooseMode mode, const char* title, const char* ext, const char* kind,
                         std::string& path) {
        bool ok = testchooser(mode, title, ext, kind, path);
        chosenPath = kDataDir + "C2h.sym";
        return ok;
    };
    EXPECT_EQ(readsymfile(), 1) << rec.Texts();
    EXPECT_EQ(rec.log.size(), 2u);
    EXPECT_EQ(ModelData.symElementCount, 4);
    // The data set takes the file the user chose, so that the next reopen finds it.
    EXPECT_EQ(ModelData.cartSymFileName, kDataDir + "C2h.sym");
    rec.log.clear();
    // Clearing the matrices means the -1 checked below can only come from a fresh read of the
    // stored path.
    std::memset(ModelData.symRot, 0, sizeof ModelData.symRot);
    EXPECT_EQ(readsymfile(), 1) << rec.Texts();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(ModelData.symElementCount, 4);
    EXPECT_EQ(ModelData.symRot[1][0][0], -1.0);

    // Without a chooser nothing can be chosen.
    std::strcpy(ModelData.cartSymFileName, "/nowhere/none.sym");
    // With no hook, answering OK cannot lead to a file, so the read returns 0.
    platformServices.chooseFile = nullptr;
    rec.answers = {MsgAnswer::Ok};
    EXPECT_EQ(readsymfile(), 0);
}

TEST_F(SymFileTest, DamagedHeaderChangesNothingAndMarksTheOutputFailed)
{
    // The layout into lines carries no meaning, so a short header is a short file.
    const char* const kBody = "\n1 0 0 0 1 0 0 0 1\n1 1 1 2 1 3\n";
    struct Case {
        const char* header;
        bool body;
        const char* where; // after the file name in the message
    };
    const Case cases[] = {
        {"", false, ", line 1: the file ends"},            // nothing at all
        {"C2v 1 4", false, ", line 1: the file ends"},     // three fields
        {"C2v x 4 4", true, ", line 1: \"x\" is not a whole number"},
        {"C2v 2 4 4", true, ", line 1: symmetry flag"},     // flag neither 0 nor 1
        {"C2v 1 -1 4", true, ", line 1: symmetry flag"},    // negative matrix count
        {"C2v 1 4 -2", true, ", line 1: symmetry flag"},    // negative species count
        {"C2v 1 1 17", true, ", line 1: symmetry flag"},    // more species than slots
        {"C2v 0 1 9", true, ", line 1: symmetry flag"},     // 18 species records of a centric group
    };
    const std::string before = symmetrybytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        rec.log.clear();
        AppState.outputFailed = 0;
        const std::string path =
            dir.write("bad.sym", std::string(c.header) + (c.body ? kBody : "\n"));
        EXPECT_EQ(readsymfileat(path.c_str()), 0);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        // rfind(text, 0) == 0 is a starts-with test, so anything after the expected location part
        // is allowed.
        EXPECT_EQ(rec.log[0].text.rfind("Error reading Cartesian symmetry file " + path +
                                            c.where, 0), 0u) << rec.log[0].text;
        EXPECT_EQ(rec.log[0].caption, "Error");
        // A header failure marks the output failed, while the matrix and table failures below
        // leave outputFailed at 0.
        EXPECT_EQ(AppState.outputFailed, 1);
        EXPECT_EQ(symmetrybytes(), before);
    }
}

TEST_F(SymFileTest, DamagedMatricesOrTablesChangeNothing)
{
    struct Case {
        const char* body;
        const char* where; // after the file name in the message
    };
    const Case cases[] = {
        {"C2v 1 2 0\n1 0 0 0 1 0 0 0 1\n1 0 0 0 1 0 0\n", ", line 3: the file ends"},
        {"C2v 1 1 0\n1 0 0 0 1 0 0 0 1\n1 1 1 2 1\n", ", line 3: the file ends"},
        {"C2v 1 1 0\n1 0 0 0 1 0 0 0 1\n1 1 1 2 1 3\n1 1 1 2\n", ", line 4: the file ends"},
        {"C2v 1 1 0\n1 0 0 0 1 0 x 0 1\n1 1 1 2 1 3\n", ", line 2: \"x\" is not a number"},
        {"C2v 1 1 0\n1 0 0 0 1 0 0 0 1\n1 1 1.5 2 1 3\n", ", line 3: \"1.5\" is not a whole"},
    };
    const std::string before = symmetrybytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        rec.log.clear();
        const std::string path = dir.write("bad.sym", c.body);
        EXPECT_EQ(readsymfileat(path.c_str()), 0);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text.rfind("Error reading Cartesian symmetry file " + path +
                                            c.where, 0), 0u) << rec.log[0].text;
        EXPECT_EQ(AppState.outputFailed, 0);
        EXPECT_EQ(symmetrybytes(), before);
    }
}

TEST_F(SymFileTest, TooManyMatricesAreCutToTheSlots)
{
    struct Case {
        int acentric, count, kept;
    };
    // With 200 matrices, 192 fit and eight are left over: 72 numbers, of which the tables take 18.
    // The centric case keeps 96, and inverting them gives 192 elements again.
    for (const Case& c : {Case{1, 200, 192}, Case{0, 100, 96}}) {
        SCOPED_TRACE(c.count);
        rec.log.clear();
        // No species: the matrices beyond the slots are read as the tables, which they fill.
        const std::string path = dir.write("many.sym", identityfile(c.acentric, c.count, 0));
        EXPECT_EQ(readsymfileat(path.c_str()), 1) << rec.Texts();
        // At least one message is required; only the first is checked, since more may follow.
        ASSERT_GE(rec.log.size(), 1u);
        EXPECT_EQ(rec.log[0].text, "Too many symmetry matrices (" + std::to_string(c.count) +
                                       ") - only " + std::to_string(c.kept) + " will be read");
        EXPECT_EQ(rec.log[0].caption, "Error");
        EXPECT_EQ(ModelData.symMatCount, c.kept);
        EXPECT_EQ(ModelData.symElementCount, 192);
        // The last slot kept, c.kept - 1, must hold a complete identity matrix.
        expectmatrix(ModelData.symRot[c.kept - 1], {1, 0, 0, 0, 1, 0, 0, 0, 1});
    }
}

TEST_F(SymFileTest, BrokenSpeciesKeepTheRecordsCompleted)
{
    struct Case {
        const char* name;
        int acentric, species, cutAfterRecord; // records written whole before the break
        int expectedSpecies;
    };
    const Case cases[] = {
        {"acentric, third of three breaks", 1, 3, 2, 2},
        {"acentric, stops after the name line", 1, 3, 0, 0},
        {"centric, fifth of six breaks", 0, 3, 4, 2},
        {"centric, fourth of six breaks", 0, 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        std::string text = identityfile(c.acentric, 1, c.species);
        // Cut the text after the name line of record cutAfterRecord.
        const std::string marker = "S" + std::to_string(c.cutAfterRecord) + " 1 1 1\n";
        // The marker always exists because identityfile names each record S0 onward, so find never
        // returns npos here.
        text = text.substr(0, text.find(marker) + marker.size());
        const std::string path = dir.write("cut.sym", text);
        // Broken species are reported but do not fail the read; the matrices and tables already
        // read stay.
        EXPECT_EQ(readsymfileat(path.c_str()), 1);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text.rfind("Invalid species data in .sym file: " + path + ", line ",
                                        0), 0u) << rec.log[0].text;
        EXPECT_EQ(rec.log[0].caption, "Error");
        EXPECT_EQ(ModelData.cartSymSpeciesCount, c.expectedSpecies);
        EXPECT_EQ(ModelData.speciesCount, c.expectedSpecies * (2 - c.acentric));
    }
}

TEST_F(SymFileTest, SpeciesBeyondTheRecordLimitsAreInvalid)
{
    // Each record puts one of its three counts out of range, with 6, 7 or -1. The lone record is
    // therefore refused and no species remain.
    for (const char* record : {"A 1 6 1", "A 1 1 7", "A 1 -1 1"}) {
        SCOPED_TRACE(record);
        rec.log.clear();
        const std::string path = dir.write(
            "big.sym", std::string("X 1 1 1\n1 0 0 0 1 0 0 0 1\n1 1 1 2 1 3\n"
                                   "1 1 1 2 1 3 1 4 1 5 1 6\n") +
                           record + "\n0 0 0 0 0 0\n0 0 0\n1.0\n");
        EXPECT_EQ(readsymfileat(path.c_str()), 1);
        EXPECT_TRUE(rec.Saw("Invalid species data in .sym file")) << rec.Texts();
        EXPECT_EQ(ModelData.cartSymSpeciesCount, 0);
    }
}

TEST_F(SymFileTest, WrittenBlockHasTheDataFileLayoutAndReadsBack)
{
    ASSERT_EQ(readsymfileat((kDataDir + "C2h.sym").c_str()), 1);
    std::strcpy(ModelData.cartSymFileName, "C2h.sym");
    char* buffer = nullptr;
    size_t size = 0;
    // open_memstream allocates the buffer itself. Buffer and size are only final after fclose, and
    // free then releases the memory.
    FILE* out = open_memstream(&buffer, &size);
    writecartsymblock(out);
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    // Rows of "%f " ending in "\n ", a further "\n " after each matrix; pairs " %d %d ";
    // per species the name line, the six integers, the exponents, one line per function.
    const std::string expected =
        "CFTT C2h.sym\n2 2\n"
        "1.000000 0.000000 0.000000 \n 0.000000 1.000000 0.000000 \n "
        "0.000000 0.000000 1.000000 \n \n "
        "-1.000000 0.000000 0.000000 \n 0.000000 -1.000000 0.000000 \n "
        "0.000000 0.000000 1.000000 \n \n "
        " 4 1  4 2  3 3 \n  1 1  1 2  1 3  1 4  2 5  2 6 \n "
        " Ag 1 1 1\n  0  0  0  0  0  1 \n  0 0 2 \n  1.000000 \n "
        " Bg 1 1 1\n  0  0  0  1  1  0 \n  1 0 1 \n  0.500000 \n "
        " Au 1 1 1\n  0  0  1  0  0  0 \n  0 0 1 \n  1.000000 \n "
        " Bu 1 1 1\n  1  1  0  0  0  0 \n  1 0 0 \n  1.000000 \n ";
    EXPECT_EQ(text, expected);

    // The block after the two counts reads back to the same symmetry.
    const std::string before = symmetrybytes();
    // Clearing both arrays means equal bytes afterwards can only come from the block read below.
    std::memset(ModelData.symRot, 0, sizeof ModelData.symRot);
    std::memset(ModelData.species, 0, sizeof ModelData.species);
    // Skips the first two lines, the name line and the counts, by starting after the second
    // newline.
    const std::string block = text.substr(text.find("\n", text.find("\n") + 1) + 1);
    LineReader in(dir.write("block.txt", block));
    CartSymInput words(in);
    // words.problem carries the reader's description of where the block failed.
    EXPECT_EQ(readcartsymblock(words), 1) << words.problem;
    EXPECT_EQ(symmetrybytes(), before);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(SymFileTest, AFileBrowsedForAMissingListedGroupIsFoundAgainByItsPath)
{
    // A listed group whose file is missing from the SYM folder: the user browses to a copy
    // elsewhere, and the data set names that copy from then on.
    AppState.startDirectory = dir.path();
    std::filesystem::copy_file(kDataDir + "C2v.sym", dir.file("mine.sym"));
    std::strcpy(ModelData.cartSymFileName, "C2v.sym");
    ModelData.pointGroupListIndex = 20;
    rec.answers = {MsgAnswer::Ok};
    chosenPath = dir.file("mine.sym");
    ASSERT_EQ(readsymfile(), 1) << rec.Texts();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(ModelData.cartSymFileName, dir.file("mine.sym"));
    // The list index is kept, while the stored name becomes the full path of the browsed copy.
    EXPECT_EQ(ModelData.pointGroupListIndex, 20);

    rec.log.clear();
    // Zeroing the count makes the 4 below prove a second read from the stored path.
    ModelData.symMatCount = 0;
    ASSERT_EQ(readsymfile(), 1) << rec.Texts();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(chooserCalls, 1); // found without asking
    EXPECT_EQ(ModelData.symMatCount, 4);
}
