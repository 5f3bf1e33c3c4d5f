// The calculation driver: the listing's header, sections and closing stamp, the type-number
// checks, the listing flags, the output files of each option, the refusals, the progress
// points seen by a scripted progress hook, the failures of the output files, and a
// recalculation on the arrays the last run left.
#include "app/calcdriver.h"

#include "base/keptblocks.h"
#include "base/services.h"
#include "base/teardown.h"
#include "model/calc_fixture.h"
#include "model/calcfiles.h"
#include "model/calctypes.h"
#include "model/species.h"
#include "support/filesizelimit.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Positions of the fragments in the text, checked to be in that order.
void expectinorder(const std::string& text, const std::vector<std::string>& fragments)
{
    size_t at = 0;
    for (const std::string& f : fragments) {
        const size_t found = text.find(f, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: \"" << f << "\"\n" << text;
        at = found + f.size();
    }
}

// A progress window stand-in that keeps the lines of every progress point.
class ScriptedProgress : public CalcProgress {
public:
    std::vector<std::array<std::string, 3>> points;
    int yields = 0;
    int pendingCancels = 0;
    bool UpdateProgress() override
    {
        if (pendingCancels > 0) {
            pendingCancels = 0;
            return false;
        }
        points.push_back({ModelData.progressLine1, ModelData.progressLine2,
                          ModelData.progressLine3});
        return true;
    }
    void Yield() override { ++yields; }
};

class CalcDriverTest : public CalcDataSetTest {
protected:
    std::string listing;

    // P-1 with two oxygen atoms and one silicon, one automatic bond O-Si.
    void crystal()
    {
        ModelData.crystalSystem = 1;
        cell(5, 6, 7, 90, 90, 90);
        spacegroup("P -1");
        setpointgroupnames();
        addtype(8, 15.999);
        addtype(14, 28.086);
        addatom("O1", 8, 0.1, 0.2, 0.3);
        addatom("Si1", 14, 0, 0, 0);
        addbond(8, 14);
    }
    static void addbond(int32_t t1, int32_t t2)
    {
        ModelDataBlock& m = ModelData;
        ASSERT_TRUE(growrecords(autoBonds, m.autoBondCapacity, m.autoBondCount + 1));
        AutoBondSpec& b = autoBonds[m.autoBondCount++];
        ASSERT_TRUE(growrecords(b.pairs, b.capacity, 1));
        b.pairs[0].t[0] = t1;
        b.pairs[0].t[1] = t2;
        b.count = 1;
        b.force = 5.5;
        b.polar = 1.25;
        b.dMin = 1.0;
        b.dMax = 1.8;
    }
    bool run()
    {
        const bool ok = runcalculation(listing);
        return ok;
    }
    std::string text() const { return readfile(listing); }
};

TEST_F(CalcDriverTest, ListingHasItsHeaderSectionsInOrderAndAClosingStampWithoutNewline)
{
    crystal();
    ASSERT_TRUE(run()) << messages.Texts();
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    EXPECT_EQ(listing, dir.file("test.knd"));
    const std::string t = text();
    EXPECT_TRUE(std::regex_search(
        t, std::regex("^KELNARO V2\\.3  \\(08/29/11\\)  Date: +[ 0-9]{1,2}/[ 0-9]{1,2}/[ 0-9]{1,2}  "
                      "Time: +[ 0-9]{1,2}:[ 0-9]{1,2}:[ 0-9]{1,2}\nFile: " +
                      dir.path() + "/test\\.knr\n\nTitle: Test structure\n")))
        << t.substr(0, 200);
    expectinorder(t, {"\n------------------------------------\n\n Use lattice vectors:    1   1   1\n\n",
                      " Axes or Unit-Cell Parameters: \n\n",
                      "        5.0000     6.0000     7.0000 \n",
                      "       90.0000    90.0000    90.0000 \n",
                      "\n Pre-Calculation Rotations (Degrees):       0.00      0.00      0.00\n\n",
                      " Point or Factor Group: Ci      Number: 2\n",
                      "\n Space Group: ",
                      "  -- Centric\n\n",
                      "\n Symmetry Operations (International Tables Form)\n\n   X,Y,Z",
                      "\n Bravais Cell Type: P\n\n Primitive Unit-Cell Vectors\n\n",
                      "     1.00000    0.00000    0.00000 \n",
                      " Input Atoms\n No.  Label   Type       Coordinates\n\n",
                      "   1  O1        8       0.10000     0.20000     0.30000\n",
                      " Atom Types\n  No.  Type No.     Mass     Charge\n\n",
                      "   2      14       28.086      0.0\n",
                      "\n Use lattice vectors (After Rotation):    1   1   1\n",
                      " Symmetry Matrices (Cartesian): \n\n",
                      " All Atoms in Unit Cell (Crystal Coordinates)\n    No.  Label   Type       Coordinates\n\n",
                      "      2  O1        8       0.90000     0.80000     0.70000\n",
                      "      3  Si1      14       0.00000     0.00000     0.00000\n\n",
                      "\n Primitive Unit-Cell Vectors (Cartesian, Rotated): \n\n",
                      "   7.0000 \n",
                      "\n------------------------------------\n\n Internal Coordinate Types\n",
                      "\n  Bonds\n  Fcon  Atom types       Dist. limits         Polar.      Force    Badger\n\n",
                      "   1    8   14           1.000    1.800        1.250      5.500     no          \n"});
    EXPECT_TRUE(std::regex_search(t, std::regex("\n\nKELNARO V2\\.3  \\(08/29/11\\)  Date: [^\n]*"
                                                "Time: +[ 0-9]{1,2}:[ 0-9]{1,2}:[ 0-9]{1,2}$")))
        << "closing stamp, no newline after it:\n" << t.substr(t.size() > 120 ? t.size() - 120 : 0);
    EXPECT_EQ(ModelData.primaryAtomCount, 3);
    EXPECT_DOUBLE_EQ(genat[1].pos[0] + ModelData.centreOfMass[0], 0.9 * 5)
        << "primary atoms are Cartesian, centred on their centre of mass, after the run";
    EXPECT_EQ(AppState.dataState, 2);
    EXPECT_EQ(AppState.resultsPresent, 1) << "a solving run has mode positions";
}

TEST_F(CalcDriverTest, TypeOutOfBoundsIsListedAndReportedOnce)
{
    crystal();
    addbond(99, 8);
    addbond(-14, -8); // every type of silicon and oxygen: present
    ASSERT_TRUE(run()) << messages.Texts();
    const std::string t = text();
    EXPECT_NE(t.find("\n***Bond coordinate 2, specification 1, type 1 is out of bounds - value 99\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("Bond coordinate 3"), std::string::npos) << "negative types match by element";
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text,
              "Some force constant specification had type numbers out of bounds - see output");
    EXPECT_EQ(messages.log[0].caption, "Error");
}

TEST_F(CalcDriverTest, AutomaticInteractionPastTheAngleBlockIsOutOfBounds)
{
    crystal();
    ModelDataBlock& m = ModelData;
    ASSERT_TRUE(growrecords(autoTaus, m.autoTauCapacity, 1));
    m.autoTauCount = 1; // fcon 2: a tau, past bonds and angles
    ASSERT_TRUE(growrecords(autoInteractions, m.autoInteractionCapacity, 1));
    AutoInteractionSpec& s = autoInteractions[m.autoInteractionCount++];
    ASSERT_TRUE(growrecords(s.items, s.capacity, 1));
    s.count = 1;
    s.items[0] = {0, 1, 2, 8, 0};
    ASSERT_TRUE(run()) << messages.Texts();
    EXPECT_NE(text().find("***Auto interaction 3, specification 1, coordinate type 2 is out of "
                          "bounds - value 2\n"),
              std::string::npos)
        << text();
}

TEST_F(CalcDriverTest, NegativeTypeMatchesEveryTypeOfItsElement)
{
    addatom("Fe", 126, 0, 0, 0);
    addatom("O", 8, 0, 0, 0);
    buildselectedtypes();
    EXPECT_TRUE(typeselected(-26));
    EXPECT_TRUE(typeselected(126));
    EXPECT_FALSE(typeselected(26));
    EXPECT_FALSE(typeselected(-14));
    EXPECT_EQ(selectedTypes, (std::vector<int32_t>{126, 8}));
}

struct FlagCase {
    const char* name;
    int flag;                              // listing flag set to 1
    std::vector<std::string> present;      // in the listing
    std::vector<std::string> absent;       // not in the listing
};

class ListingFlags : public CalcDriverTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ListingFlags, LeaveOutTheirSections)
{
    const FlagCase& c = GetParam();
    crystal();
    ModelData.listingFlags[c.flag] = 1;
    ModelData.cartForceMode = 1;
    ModelData.cartForceFactor = 0.75;
    // A Cartesian force matrix of the three atoms: 1 mdyn/A on the diagonal, so the run
    // completes and its listing is kept.
    std::string forces;
    for (int r = 1; r <= 9; ++r)
        for (int col = 1; col <= r; ++col)
            forces += col == r ? " 1.0" : " 0.0";
    AppState.cartesianForceFile = dir.write("forces.car", forces + "\n");
    EXPECT_TRUE(run()) << messages.Texts();
    const std::string t = text();
    for (const std::string& p : c.present)
        EXPECT_NE(t.find(p), std::string::npos) << p << "\n" << t;
    for (const std::string& a : c.absent)
        EXPECT_EQ(t.find(a), std::string::npos) << a << "\n" << t;
}

const FlagCase kFlagCases[] = {
    {"InputAndOtherData",
     0,
     {"\nUsing Cartesian force matrix in file /", "/forces.car\n",
      "\nInitial scale factor:    0.75000\n", "Internal Coordinate Types",
      "Symmetry Matrices (Cartesian)"},
     {"Use lattice vectors", "Axes or Unit-Cell", "Pre-Calculation", "Space Group:",
      "Symmetry Operations", "Bravais", "Input Atoms", "All Atoms in", "Primitive Unit-Cell"}},
    {"BondsAndAngles",
     2,
     {"Using Cartesian force matrix", "All Atoms in Unit Cell",
      "Primitive Unit-Cell Vectors (Cartesian"},
     {"Internal Coordinate Types", "\n  Bonds"}},
};

INSTANTIATE_TEST_SUITE_P(Sections, ListingFlags, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(CalcDriverTest, MoleculeListsNoSpaceGroupNorCartesianPrimitiveVectors)
{
    molecule();
    ModelData.symOption = 2;
    ModelData.pointGroupNumber = 1;
    setpointgroupnames();
    operators({"X,Y,Z"}, 1);
    addtype(8, 16.0);
    addatom("O", 8, 0, 0, 0);
    ASSERT_TRUE(run()) << messages.Texts();
    EXPECT_EQ(ModelData.isMolecule, 1);
    const std::string t = text();
    EXPECT_NE(t.find(" All Atoms in Molecule (Structure Coordinates)\n"), std::string::npos);
    EXPECT_EQ(t.find("Space Group:"), std::string::npos);
    EXPECT_EQ(t.find("Primitive Unit-Cell Vectors (Cartesian"), std::string::npos);
    EXPECT_NE(t.find("\n------------------------------------\n\n Internal Coordinate Types\n\n"),
              std::string::npos)
        << "no specification: the heading only";
}

TEST_F(CalcDriverTest, SymmetryOnlyOpensNoDisplacementSpectrumOrModesFile)
{
    crystal();
    ModelData.symmetryOnly = 1;
    ModelData.spectrumFileOn = 1;
    ModelData.motionFileOn = 1;
    ASSERT_TRUE(run()) << messages.Texts();
    EXPECT_EQ(AppState.scratchFile, nullptr);
    EXPECT_EQ(ModelData.modesLoaded, 0);
    EXPECT_FALSE(exists(dir.file("test.mds")));
    EXPECT_FALSE(exists(dir.file("test.spc")));
    EXPECT_FALSE(exists(dir.file("test.mot")));
    EXPECT_EQ(AppState.resultsPresent, 0);
}

TEST_F(CalcDriverTest, OptionsWriteTheSpectrumModesAndDisplacementFilesBesideTheDataFile)
{
    crystal();
    ModelData.spectrumFileOn = 1;
    ModelData.motionFileOn = 1;
    ASSERT_TRUE(run()) << messages.Texts();
    EXPECT_TRUE(exists(dir.file("test.mds")));
    const std::string mot = readfile(dir.file("test.mot"));
    EXPECT_TRUE(std::regex_search(
        mot, std::regex("^KELWIN1\nKELNARO V2\\.3  \\(08/29/11\\)  Date: [^\n]*\nFile: [^\n]*test\\.knr\n"
                        "Test structure\n P 5\\.000000 6\\.000000 7\\.000000 90\\.000000 90\\.000000 "
                        "90\\.000000\n 1\\.000000 0\\.000000 0\\.000000\n")))
        << mot;
    const std::string spc = readfile(dir.file("test.spc"));
    EXPECT_TRUE(std::regex_search(spc, std::regex("^KELNARO V2\\.3  \\(08/29/11\\)  Date: [^\n]*  File: "
                                                  "[^\n]*test\\.knr\nTest structure\n")))
        << spc;
    EXPECT_EQ(ModelData.modesLoaded, 1);
}

TEST_F(CalcDriverTest, WithoutTheMotionOptionTheDisplacementFileIsPrivate)
{
    crystal();
    ASSERT_TRUE(run()) << messages.Texts();
    EXPECT_NE(AppState.scratchFile, nullptr);
    EXPECT_FALSE(exists(dir.file("untitled.mds")));
    EXPECT_FALSE(exists(dir.file("test.mds")));
}

TEST_F(CalcDriverTest, DataFileWithAnOutputExtensionIsRefused)
{
    crystal();
    AppState.dataFilePath = dir.file("test.knd");
    dir.write("test.knd", "data");
    EXPECT_FALSE(run());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log[0].text.find("would be overwritten"), std::string::npos);
    EXPECT_EQ(readfile(dir.file("test.knd")), "data");
    EXPECT_TRUE(listing.empty());
}

TEST_F(CalcDriverTest, ListingThatCannotBeOpenedEndsTheRunWithTheSystemsReason)
{
    crystal();
    AppState.dataFilePath = dir.file("gone/test.knr");
    EXPECT_FALSE(run());
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Output file open failed\n" + dir.file("gone/test.knd") +
                                        ": No such file or directory");
    EXPECT_EQ(ModelData.primaryAtomCount, 0) << "nothing generated";
}

TEST_F(CalcDriverTest, ListingWriteFailureIsReportedAndKeepsTheOldListing)
{
    crystal();
    dir.write("test.knd", "old listing");
    {
        // Room for the displacement file (about 1 kB), not for the listing.
        ScopedFileSizeLimit limit(2048);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(run());
    }
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    // A listing longer than the stream's buffer fails during the run (the stream's error
    // flag) rather than at the final flush (the system's reason).
    const std::string texts = messages.Texts();
    EXPECT_TRUE(texts.find(dir.file("test.knd") + ": File too large") != std::string::npos ||
                texts.find(dir.file("test.knd") + ": Input/output error") != std::string::npos)
        << texts;
    EXPECT_EQ(readfile(dir.file("test.knd")), "old listing");
}

TEST_F(CalcDriverTest, ProgressHookSeesTheRunsProgressPointsInOrder)
{
    crystal();
    ScriptedProgress progress;
    calcProgress = &progress;
    ASSERT_TRUE(run()) << messages.Texts();
    calcProgress = nullptr;
    using Lines = std::array<std::string, 3>;
    // Then three points per species of the pass: set-up, the secular equation with its size
    // (g: the two oxygen atoms moving oppositely; u: the oxygen pair and the silicon at the
    // centre moving alike, less the three translations of the crystal), atomic motions.
    const Lines g[3] = {{"", "Doing species 1 of 2", "Now setting up equations"},
                        {"", "Doing species 1 of 2", "Solving species Ag: 3 coordinates"},
                        {"", "Doing species 1 of 2", "Calculating atomic motions"}};
    const Lines u[3] = {{"", "Doing species 2 of 2", "Now setting up equations"},
                        {"", "Doing species 2 of 2", "Solving species Au: 3 coordinates"},
                        {"", "Doing species 2 of 2", "Calculating atomic motions"}};
    EXPECT_EQ(progress.points, (std::vector<Lines>{{"", "", "Now setting up calculation"},
                                                   {"", "", "Now finding bonds and angles"},
                                                   {"", "", "Now doing symmetry analysis"},
                                                   g[0],
                                                   g[1],
                                                   g[2],
                                                   u[0],
                                                   u[1],
                                                   u[2]}));
    EXPECT_EQ(progress.yields, 9);
}

TEST_F(CalcDriverTest, DerivativeModeReachesNoProgressPointAndOpensNoDisplacementFile)
{
    crystal();
    ModelData.derivativeMode = 1;
    ScriptedProgress progress;
    calcProgress = &progress;
    EXPECT_FALSE(run()) << "a conversion run ends after its pass; here without a force file";
    EXPECT_TRUE(messages.Saw("File open failed")) << messages.Texts();
    calcProgress = nullptr;
    EXPECT_TRUE(progress.points.empty());
    EXPECT_EQ(progress.yields, 0);
    EXPECT_EQ(AppState.scratchFile, nullptr);
}

// True when the listing ends with the line of a halted run, followed only by the closing stamp.
bool endshalted(const std::string& t)
{
    const std::string tail = "\n *** Calculation halted by the user\n\nKELNARO V2.3 ";
    const size_t at = t.rfind(tail);
    return at != std::string::npos && t.find('\n', at + tail.size()) == std::string::npos;
}

struct CancelCase {
    const char* name;
    MsgAnswer answer;
    bool finished;
    size_t points; // refreshed progress points (the false poll refreshes nothing)
};

class CancelAtAProgressPoint : public CalcDriverTest,
                               public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelAtAProgressPoint, AsksTheHaltQuestionAtTheNextCheckpoint)
{
    const CancelCase& c = GetParam();
    crystal();
    ScriptedProgress progress;
    progress.pendingCancels = 2; // two presses before the first point: one false, one question
    messages.AnswerTo("Calculation halted - OK to continue, CANCEL to abort", c.answer);
    calcProgress = &progress;
    EXPECT_EQ(run(), c.finished) << messages.Texts();
    calcProgress = nullptr;
    EXPECT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(progress.points.size(), c.points);
    EXPECT_EQ(AppState.resultsPresent, c.finished ? 1 : 0);
    EXPECT_EQ(endshalted(text()), !c.finished) << text();
    EXPECT_FALSE(calchalted()) << "the halt ends with its run";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CancelAtAProgressPoint,
    ::testing::Values(CancelCase{"OkGoesOn", MsgAnswer::Ok, true, 8},
                      CancelCase{"CancelHaltsBeforeTheBondsAreFound", MsgAnswer::Cancel, false, 0}),
    [](const ::testing::TestParamInfo<CancelCase>& row) { return std::string(row.param.name); });

TEST_F(CalcDriverTest, EscapeAnsweredCancelEndsTheRunAfterTheChecks)
{
    crystal();
    messages.escapes.push_back(true);
    messages.answers.push_back(MsgAnswer::Cancel);
    ScriptedProgress progress;
    calcProgress = &progress;
    EXPECT_FALSE(run());
    calcProgress = nullptr;
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text, "Calculation halted - OK to continue, CANCEL to abort");
    EXPECT_EQ(progress.points.size(), 1u) << "stopped before finding bonds and angles";
    EXPECT_TRUE(endshalted(text())) << text();
    EXPECT_NE(text().find("Internal Coordinate Types"), std::string::npos);
    EXPECT_EQ(AppState.resultsPresent, 0);
}

// The names in the data file's folder.
std::set<std::string> folderentries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// A run that does not finish, after a complete one whose files are beside the data file.
struct UnfinishedCase {
    const char* name;
    void (*arrange)(RecordingService& messages);
    const char* message; // a fragment of the message that ends the run
    bool halted;         // by the user: the listing says so
    const char* listed;  // a fragment the listing holds, or null
};

const UnfinishedCase kUnfinished[] = {
    // Refused by the symmetry analysis once every file was open: the group's species do not fit
    // the operators.
    {"RefusedBySymmetryAnalysis",
     [](RecordingService&) {
         ModelData.pointGroupNumber = 12; // C2v, while the operators are those of P -1
         setpointgroupnames();
     },
     "The symmetry fields of the data set disagree", false, nullptr},
    // Halted at the first checkpoint, before any mode was found.
    {"HaltedBeforeTheBondsAreFound",
     [](RecordingService& messages) {
         messages.escapes.push_back(true);
         messages.answers.push_back(MsgAnswer::Cancel);
     },
     "Calculation halted", true, nullptr},
    // Halted in the solution pass, after the modes of the first species were written (the
    // tenth poll for Escape).
    {"HaltedAfterModesWereWritten",
     [](RecordingService& messages) {
         messages.escapes = {false, false, false, false, false, false, false, false, false, true};
         messages.answers.push_back(MsgAnswer::Cancel);
     },
     "Calculation halted", true, "Atomic Displacements"},
    // A conversion run (without a force file here) opens no displacement file: the complete
    // run's is not touched.
    {"ConversionRun", [](RecordingService&) { ModelData.derivativeMode = 1; }, "File open failed",
     false, nullptr},
    {"HaltedConversionRun",
     [](RecordingService& messages) {
         ModelData.derivativeMode = 1;
         messages.escapes.push_back(true);
         messages.answers.push_back(MsgAnswer::Cancel);
     },
     "Calculation halted", true, nullptr},
};

class UnfinishedRun : public CalcDriverTest,
                      public ::testing::WithParamInterface<UnfinishedCase> {};

TEST_P(UnfinishedRun, LeavesTheLastCompleteRunsFilesAsTheyWere)
{
    const UnfinishedCase& c = GetParam();
    crystal();
    ModelData.spectrumFileOn = 1;
    ModelData.motionFileOn = 1;
    ASSERT_TRUE(run()) << messages.Texts();
    const std::vector<std::string> names = {"test.knd", "test.mds", "test.mot", "test.spc"};
    std::map<std::string, std::string> complete;
    for (const std::string& n : names) {
        complete[n] = readfile(dir.file(n));
        ASSERT_FALSE(complete[n].empty()) << n << " of the complete run";
    }
    ASSERT_GT(ModelData.modeCount, 0);
    const std::set<std::string> folder = folderentries(dir.path());
    ASSERT_EQ(folder, std::set<std::string>(names.begin(), names.end()));

    c.arrange(messages);
    EXPECT_FALSE(run());
    ModelData.derivativeMode = 0;
    EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
    EXPECT_TRUE(messages.escapes.empty()) << "the halt came later than planned";
    EXPECT_EQ(folderentries(dir.path()), folder) << "a temporary file is left, or a file went";
    // The results stay; the listing, the report of the run, is the unfinished run's.
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        if (n != "test.knd") {
            EXPECT_TRUE(readfile(dir.file(n)) == complete[n]) << "changed by the unfinished run";
        }
    }
    const std::string knd = readfile(dir.file("test.knd"));
    EXPECT_NE(knd, complete["test.knd"]);
    EXPECT_EQ(endshalted(knd), c.halted) << knd;
    if (c.listed != nullptr) {
        EXPECT_NE(knd.find(c.listed), std::string::npos) << knd;
    }
    EXPECT_EQ(listing, dir.file("test.knd"));
    EXPECT_EQ(AppState.resultsPresent, 0);
    if (AppState.scratchFile != nullptr) {
        EXPECT_EQ(ModelData.modesLoaded, 1) << "a stream nobody closes";
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, UnfinishedRun, ::testing::ValuesIn(kUnfinished),
                         [](const ::testing::TestParamInfo<UnfinishedCase>& row) {
                             return std::string(row.param.name);
                         });

// A complete run replaces the files of the last one with its own, beside the data file, and
// leaves no temporary file; its displacement file stays open and is the .mds on disk.
TEST_F(CalcDriverTest, ACompleteRunReplacesTheLastRunsFiles)
{
    crystal();
    ModelData.spectrumFileOn = 1;
    ModelData.motionFileOn = 1;
    for (const char* n : {"test.knd", "test.mds", "test.mot", "test.spc"})
        dir.write(n, "an older run's file");
    ASSERT_TRUE(run()) << messages.Texts();
    EXPECT_EQ(folderentries(dir.path()),
              (std::set<std::string>{"test.knd", "test.mds", "test.mot", "test.spc"}));
    for (const char* n : {"test.knd", "test.mds", "test.mot", "test.spc"})
        EXPECT_NE(readfile(dir.file(n)), "an older run's file") << n;
    ASSERT_NE(AppState.scratchFile, nullptr);
    struct stat open {
    }, named{};
    ASSERT_EQ(fstat(fileno(AppState.scratchFile), &open), 0);
    ASSERT_EQ(stat(dir.file("test.mds").c_str(), &named), 0);
    EXPECT_EQ(open.st_ino, named.st_ino) << "the readers read another file than the .mds";
    EXPECT_EQ(static_cast<int64_t>(named.st_size),
              ModelData.modePositions[ModelData.modeCount - 1] + moderecordbytes());
}

TEST_F(CalcDriverTest, AStructureWithoutInputAtomsIsRefusedBeforeAnyFile)
{
    crystal();
    ModelData.inputAtomCount = 0; // the records stay allocated and go with the set
    EXPECT_FALSE(run());
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text,
              "There are no input atoms - enter the atoms of the structure before calculating");
    EXPECT_TRUE(listing.empty());
    EXPECT_FALSE(exists(dir.file("test.knd")));
}

TEST_F(CalcDriverTest, NrvsLeastSquaresWithoutActiveAtomIsRefused)
{
    crystal();
    ModelData.refineMode = 3;
    EXPECT_FALSE(run());
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_NE(messages.log[0].text.find("There is no NRVS-active atom (element "),
              std::string::npos)
        << messages.Texts();
}

} // namespace

// A recalculation of the same data set takes up the large work arrays the last run left
// behind, full of its numbers; the results must be those of a run on fresh memory, bit for bit.
// 128 atoms in P1 (rock-salt order of O and Si, 1.6 Angstrom apart): arrays above the size
// that is kept.
TEST_F(CalcDriverTest, RecalculationOnTheLastRunsArraysGivesTheFreshRunsNumbers)
{
    ModelDataBlock& m = ModelData;
    m.crystalSystem = 1;
    constexpr int kCells = 4, kLayers = 8;
    constexpr double kSpacing = 1.6; // Angstrom
    cell(kCells * kSpacing, kCells * kSpacing, kLayers * kSpacing, 90, 90, 90);
    spacegroup("P 1");
    setpointgroupnames();
    addtype(8, 15.999);
    addtype(14, 28.086);
    int serial = 0;
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j)
            for (int k = 0; k < kLayers; ++k) {
                const bool oxygen = (i + j + k) % 2 == 0;
                const std::string label = (oxygen ? "O" : "Si") + std::to_string(++serial);
                addatom(label.c_str(), oxygen ? 8 : 14, (i + 0.5) / kCells, (j + 0.5) / kCells,
                        (k + 0.5) / kLayers);
            }
    addbond(8, 14);

    struct Results {
        std::vector<double> freq, f, g, vectors;
    };
    const auto results = [&]() {
        Results r;
        const std::size_t n = static_cast<std::size_t>(m.speciesCoordCount);
        r.freq.assign(m.modeFreq[0], m.modeFreq[0] + m.modeCount);
        r.f.assign(m.speciesFMatrix, m.speciesFMatrix + n * n);
        r.g.assign(m.speciesGMatrix, m.speciesGMatrix + n * n);
        r.vectors.assign(m.eigenWork, m.eigenWork + n * n);
        return r;
    };
    freecalcarrays();
    ASSERT_TRUE(run());
    ASSERT_EQ(m.modeCount, 3 * 128 - 3); // the three translations of the crystal are no modes
    const Results fresh = results();
    // The arrays of the run are large enough to be kept: eigenvectors, symmetry rows, F, G.
    freecalcarrays(true);
    EXPECT_GE(keptbytes(), std::size_t{4} << 20);
    ASSERT_TRUE(run());
    const Results again = results();
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
    };
    EXPECT_TRUE(same(fresh.freq, again.freq));
    EXPECT_TRUE(same(fresh.f, again.f));
    EXPECT_TRUE(same(fresh.g, again.g));
    EXPECT_TRUE(same(fresh.vectors, again.vectors));
    freecalcarrays();
    EXPECT_EQ(keptbytes(), 0u) << "clearing the data set gives the kept arrays back";
}
