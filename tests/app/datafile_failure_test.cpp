// Data files that cannot be read leave the previous data set, its file names and the file
// version as they were and name the line; damaged counts and indices are refused; damaged
// but readable input (points beyond their count, species out of range) is taken safely;
// a failed save leaves the old file.
#include "app/datafile.h"
#include "platform/platformservices.h"

#include "app/datafile_testing.h"
#include "base/modeldata.h"
#include "platform/filechooserhook.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

const char* const kHead = "bad case\nVERS 0.905000 \nFLG1 0 1 0 0 0 0 0 0 0 0 0 \n"
                          "FLG2 0 0 0 0 0 1 1 P \nSYM1 1 0 0 1 0 0 0 0 0 0 1 0\n";
// Closing line. A file that is otherwise fine but lacks it is reported as incomplete (see the case
// that writes kHead alone), so cases add it unless the refusal should come from running out of
// lines.
const char* const kTail = "THRM 1 0 5 5 \n";

// Concatenates times copies of line, so zero or a negative count gives an empty string. Used to
// build counts just past a limit, such as 193 OPER lines.
std::string repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

struct BadCase {
    const char* name;
    std::string lines;    // inserted between kHead and kTail
    bool tail;            // kTail follows
    // Matched with find, so an empty fragment matches any message and only the location is then
    // checked.
    const char* fragment; // in the one error message
    int line;             // named in the message; 0: none
};

// Adds a loaded previous data set to DataFileTest, so that each failure can be checked against it
// with expectunchanged.
class DataFileFailureTest : public DataFileTest {
protected:
    // Text written from the previous data set right after it was opened; after a failed open,
    // writing again must give exactly this.
    std::string before;
    std::string beforePath;
    // File version after the previous open; a failed read must not leave the version of the bad
    // file behind.
    double versionBefore = 0.0;

    // The previous data set: the every-kind fixture, opened as the current file.
    void SetUp() override
    {
        DataFileTest::SetUp();
        beforePath = fixturepath("every_kind.knr");
        ASSERT_EQ(opendatafileat(beforePath), 1) << rec.Texts();
        // Keeping the set as written text lets one string comparison cover every array and name,
        // instead of checking fields one by one.
        before = written("before.knr");
        ASSERT_FALSE(before.empty());
        versionBefore = fileVersion;
        // Messages from the fixture's own open are dropped, so each test's log counts only its own
        // messages.
        rec.log.clear();
    }
    // The data set, its names and the version are those of the previous file.
    void expectunchanged()
    {
        EXPECT_EQ(AppState.dataFilePath, beforePath);
        EXPECT_EQ(AppState.dataFileName, "every_kind.knr");
        EXPECT_EQ(AppState.cartesianForceFile, "forces/molecule.car");
        EXPECT_EQ(fileVersion, versionBefore);
        // The log size is taken before after.knr is written, which checks that the write itself
        // adds no message. Otherwise a question asked while saving would be counted as part of the
        // failure.
        const size_t messages = rec.log.size();
        EXPECT_EQ(written("after.knr"), before);
        EXPECT_EQ(rec.log.size(), messages) << rec.Texts();
    }
};

} // namespace

TEST_F(DataFileFailureTest, RefusedLinesKeepThePreviousDataSetAndNameTheLine)
{
    const BadCase cases[] = {
        {"point group above 32", "FLG2 0 0 0 0 0 33 1 P\n", true, "point-group number", 6},
        {"negative point group", "FLG2 0 0 0 0 0 -1 1 P\n", true, "point-group number", 6},
        {"operator too long", "OPER " + std::string(40, 'X') + "\n", true, "longer than 31", 6},
        {"193 operators", repeated("OPER X,Y,Z;\n", 193), true, "more than 192", 6 + 192},
        {"17 species", repeated("SPFL 0 0 0\n", 17), true, "more than 16 species", 6 + 16},
        {"isotope configuration 3", "ISO3 1 0 0 0 0 0 0 0 0 0\n", true, "1 or 2", 6},
        {"isotope pairs 5", "ISO1 1 5 0 0 0 0 0 0 0 0\n", true, "pair count", 6},
        {"OBS digit 5", "OBS5 1 100.0 1\n", true, "0, 1 or 2", 6},
        {"OBS without digit", "OBSX 1 100.0 1\n", true, "0, 1 or 2", 6},
        {"NRO digit", "NRO7 10\n", true, "0, 1 or 2", 6},
        {"NRM digit", "NRM9 name\n", true, "0, 1 or 2", 6},
        {"NRS digit", "NRS3 1 2\n", true, "0, 1 or 2", 6},
        {"curve 5", "FCUR 5 1 2\n", true, "curve number", 6},
        {"curve 0", "FCUR 0 1 2\n", true, "curve number", 6},
        {"21 curve numbers", "FCUR 1" + repeated(" 7", 21) + "\n", true, "more than 20", 6},
        {"NRVD configuration 4", "NRVD 4 1 1 0 0 0 2 2 x\n", true, "out of range", 6},
        {"NRVD orientation 5", "NRVD 1 5 1 0 0 0 2 2 x\n", true, "out of range", 6},
        {"NRVD negative points", "NRVD 1 1 1 0 0 0 -3 2 x\n", true, "point count", 6},
        {"NRVD huge abscissa", "NRVD 1 1 1 0 0 0 2 2000000000 x\n", true, "point count", 6},
        {"NRVD more points than wavenumbers", "NRVD 1 2 1 0 0 0 5 4 x\n", true, "more points", 6},
        {"NRVO configuration 0", "NRVO 0 1 2 3 4 5\n", true, "out of range", 6},
        {"IRNO negative", "IRNO -5\n", true, "point count", 6},
        {"RANO huge", "RANO 2000000\n", true, "point count", 6},
        {"NRNO huge", "NRNO 99999999\n", true, "point count", 6},
        {"font with five numbers", "ATFT 10 0 40 0 0\nface\n", true, "six numbers", 6},
        {"font without its face", "SPFT 10 0 40 0 0 0\n", false, "face line", 6},
        {"cell without numbers", "CELL\n", true, "too few fields", 6},
        {"flags without numbers", "FLG1\n", true, "too few fields", 6},
        {"observed frequency without species", "FOBS 100.0\n", true, "before any species", 6},
        {"OBS without wavenumber", "OBS0 1\n", true, "too few fields", 6},
        {"NRPR short", "NRPR 0 0 6.0\n", true, "too few fields", 6},
        {"SPCV short", "SPCV 1 2 3 4 5\n", true, "too few fields", 6},
        {"ISO short", "ISO1 1 0 0 0\n", true, "too few fields", 6},
        {"ATOM without number", "ATOM C1 6 0 0 0\n", true, "not a whole number", 6},
        {"THRM short", "THRM 1 0\n", false, "too few fields", 6},
        {"line 20 of a longer file", repeated("LATT 1 1 1\n", 14) + "LATT\n", true, "", 20},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        // Cases with tail false either expect a following line that never comes (the font face) or
        // are themselves the last line (the short THRM).
        const std::string text = kHead + c.lines + (c.tail ? kTail : "");
        const std::string path = dir.write("bad.knr", text);
        EXPECT_EQ(opendatafileat(path), 0);
        // A refused line must give exactly one message, with nothing further reported for the rest
        // of the file.
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        const std::string& message = rec.log[0].text;
        EXPECT_EQ(rec.log[0].caption, "Error");
        // rfind starting at 0 can only match at position 0, so this is a starts-with test.
        EXPECT_EQ(message.rfind("File read error: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        // A location is followed by ": " when the message names no field and by ", field " when it
        // does; either form passes.
        const std::string where = path + ", line " + std::to_string(c.line);
        EXPECT_TRUE(message.find(where + ": ") != std::string::npos ||
                    message.find(where + ", field ") != std::string::npos)
            << message;
        // Checked after every case, so each refused file is opened on top of the same unchanged
        // previous set.
        expectunchanged();
    }
}

TEST_F(DataFileFailureTest, WholeFileProblemsKeepThePreviousDataSet)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message; // the start of the one error message
    };
    // The fixture is reread as text to build files that are valid up to their end.
    const std::string everything = readfile(fixturepath("every_kind.knr"));
    // Everything before the last THRM, so the file lacks only its closing line.
    std::string cut = everything.substr(0, everything.rfind("THRM"));
    // Messages are matched as prefixes. A refused line gives a read error, not an incomplete-file
    // report, even when the closing line is also missing. The BOND case pins the field (3), the
    // count and the start of the quoted line after the newline.
    const Case cases[] = {
        {"empty file", "", "File read error: "},
        {"no version line", "title\nFLG1 0 1\nTHRM 1 0 5 5\n",
         dir.file("bad.knr") + " is not a KELNARO data file: it has no VERS line."},
        {"current version without its last line", std::string(kHead), "Incomplete .KNR file"},
        {"everything read, then the end is missing", cut, "Incomplete .KNR file"},
        {"everything read, then a bad last line", cut + "FCUR 9 1\n", "File read error: "},
        {"force record with an impossible item count",
         std::string(kHead) + "BOND 1 999999999 0 1 5.0 0.1 2.1 0.9 0\n" + kTail,
         "File read error: " + dir.file("bad.knr") +
             ", line 6, field 3 (BOND): item count 999999999 out of range\nBOND 1 999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        EXPECT_EQ(opendatafileat(dir.write("bad.knr", c.text)), 0);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text.rfind(c.message, 0), 0u) << rec.log[0].text;
        expectunchanged();
    }
    rec.log.clear();
    // A missing file is reported with the system text for ENOENT and, like a read failure, leaves
    // the previous set in place.
    EXPECT_EQ(opendatafileat(dir.file("does-not-exist.knr")), 0);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Cannot open " + dir.file("does-not-exist.knr") + ": " +
                                   std::strerror(ENOENT));
    expectunchanged();
}

TEST_F(DataFileFailureTest, SuccessfulOpenMakesTheFileCurrent)
{
    // Both flags are set first, so the test sees the open clear them rather than find them already
    // zero.
    AppState.dataModified = 1;
    AppState.resultsPresent = 1;
    const std::string path = dir.write("next.knr", std::string(kHead) + kTail);
    ASSERT_EQ(opendatafileat(path), 1) << rec.Texts();
    EXPECT_EQ(AppState.dataFilePath, path);
    EXPECT_EQ(AppState.dataFileName, "next.knr");
    // Both the last-used directory and the data directory become the folder of the opened file.
    EXPECT_EQ(AppState.lastDirectory, dir.path());
    EXPECT_EQ(AppState.dataDirectory, dir.path());
    EXPECT_EQ(AppState.dataModified, 0);
    EXPECT_EQ(AppState.resultsPresent, 0);
    // The previous data set is gone: nothing of it is left in the arrays or the names.
    EXPECT_EQ(ModelData.inputAtomCount, 0);
    EXPECT_EQ(ModelData.autoBondCount, 0);
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][0], 0);
    // An emptied observed-spectrum slot reads back as "No data", not as an empty name.
    EXPECT_EQ(ModelData.obsSpecSource[0][2][0], "No data");
    EXPECT_EQ(AppState.cartesianForceFile, "");
}

namespace {

// Path handed back by openchooser when chooserAnswer is true.
std::string chooserPath;
bool chooserAnswer = false;
// Installed as platformServices.chooseFile. It checks the mode, title, extension and filter text
// that opendatafile asks with, and sets path only when answering true, so a cancelled choice
// leaves path as the caller passed it.
bool openchooser(ChooseMode mode, const char* title, const char* extension, const char* kind,
                 std::string& path)
{
    EXPECT_EQ(mode, ChooseMode::Open);
    EXPECT_STREQ(title, "Open a KELNARO Data File");
    EXPECT_STREQ(extension, "knr");
    EXPECT_STREQ(kind, "KELNARO data files (*.knr)");
    if (chooserAnswer)
        path = chooserPath;
    return chooserAnswer;
}

} // namespace

TEST_F(DataFileFailureTest, OpenAsksThroughTheChooser)
{
    // The hook is saved here and put back at the end. Only EXPECT checks come between, so the
    // restore always runs.
    const FileChooserHook saved = platformServices.chooseFile;
    platformServices.chooseFile = openchooser;
    // A cancelled choice makes opendatafile return 0, with no message and no change to the data.
    chooserAnswer = false;
    EXPECT_EQ(opendatafile(), 0);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    expectunchanged();
    chooserAnswer = true;
    chooserPath = dir.write("chosen.knr", std::string(kHead) + kTail);
    EXPECT_EQ(opendatafile(), 1) << rec.Texts();
    EXPECT_EQ(AppState.dataFileName, "chosen.knr");
    // With no chooser installed at all, opendatafile also returns 0.
    platformServices.chooseFile = nullptr;
    EXPECT_EQ(opendatafile(), 0);
    platformServices.chooseFile = saved;
}

// Runs on the plain fixture, so no previous data set is loaded; readtext must succeed with an
// empty log.
TEST_F(DataFileTest, DamagedButReadableInputIsTakenWithinItsArrays)
{
    const std::string text =
        "safe\nVERS 0.905\n"
        "IROB 1 2\nIROB 2 3\nIROB 3 1\n"          // points without their count line
        "RANO 1\nRANO 3\nRAOB 1 1\nRAOB 2 5\nRAOB 3 2\n" // the last count is the one
        "SPFL 0 0 0\nOBS0 0 100 1\nOBS0 -1 100 1\nOBS0 17 100 1\nOBS0 16 100\n"
        "NRVD 1 1 1 0 0 0 2 4 a\nNRVO 1 10 1 0 0 0\nNRVO 1 20 2 0 0 0\nNRVO 1 30 3 0 0 0\n"
        "NRVO 1 40 4 0 0 0\nTHRM 1 0 5 5\n";
    ASSERT_EQ(readtext(text), 1) << rec.Texts();
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    const ModelDataBlock& m = ModelData;
    // The three IROB lines have no IRNO line and are still taken as three points; the third line,
    // "IROB 3 1", gives y = 1 at index 2.
    EXPECT_EQ(m.obsSpecYCount[0][0][0], 3);
    EXPECT_EQ(m.obsSpecY[0][0][0][2], 1.0);
    EXPECT_EQ(m.obsSpecArea[0][0][0], 3.0);
    // RANO 1 is followed by RANO 3 and the later count wins, so all three RAOB lines fit. "RAOB 3
    // 2" puts x = 3 at index 2, and the x array holds at least three.
    EXPECT_EQ(m.obsSpecYCount[0][1][0], 3);
    EXPECT_EQ(m.obsSpecX[0][1][2], 3.0);
    EXPECT_GE(m.obsSpecXCapacity[0][1], 3);
    // Species outside 1..16 are skipped without a word; 16 is a slot; the flag defaults to 1.
    EXPECT_EQ(m.obsFreqCount, 1);
    EXPECT_EQ(m.species[15].obsCount[0], 1);
    EXPECT_EQ(m.species[15].fobs[0][0].lsq, 1);
    // Fewer points of a component than wavenumbers: the component keeps its own count.
    EXPECT_EQ(m.obsSpecYCount[0][2][0], 2);
    EXPECT_EQ(m.obsSpecXCount[0][2], 4);
    EXPECT_EQ(m.obsSpecX[0][2][3], 40.0);
    EXPECT_LE(m.obsSpecYCount[0][2][0], m.obsSpecYCapacity[0][2][0]);
}

TEST_F(DataFileTest, AtomTypesBeyondTheArrayGrowIt)
{
    // Capacity is first set to 108, so the 120 ATTY lines must grow the array during reading
    // rather than fit in what is already there.
    ASSERT_TRUE(growrecords(atomTypes, ModelData.atomTypeCapacity, 108));
    std::string text = "types\nVERS 0.905\n";
    for (int i = 1; i <= 120; ++i)
        text += "ATTY " + std::to_string(i) + " 0 1 0 0 0 0 1.0 0 1.0 " + std::to_string(i) + "\n";
    text += "THRM 1 0 5 5\n";
    ASSERT_EQ(readtext(text), 1) << rec.Texts();
    EXPECT_EQ(ModelData.atomTypeCount, 120);
    EXPECT_GE(ModelData.atomTypeCapacity, 120);
    // The 120th ATTY line, written with i = 120, lands at zero-based index 119.
    EXPECT_EQ(atomTypes[119].type, 120);
}

TEST_F(DataFileTest, UnreadableCartesianBlockFallsBackToP1AndReadingGoesOn)
{
    struct Case {
        const char* name;
        const char* block;
    };
    const Case cases[] = {
        {"too many matrices", "CFTT big.sym\n193 1\n"},
        {"centric group over 96", "CFTT big.sym\n97 1\n"},
        {"too many species", "CFTT big.sym\n1 9\n"},
        {"no counts", "CFTT big.sym\nx y\n"},
        {"matrix cut short", "CFTT cut.sym\n1 0\n1 0 0 0 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        const std::string text = std::string("cart\nVERS 0.905\nSYM1 1 0 0 5 0 0 0 7 0 0 0 0\n") +
                                 c.block + "LATT 0 1 0\nTHRM 1 0 5 5\n";
        // Each broken block is reported, yet readtext still returns 1, because reading goes on
        // with the LATT and THRM lines after it.
        ASSERT_EQ(readtext(text), 1) << rec.Texts();
        // Only the first message is checked; later lines may log more.
        ASSERT_GE(rec.log.size(), 1u);
        EXPECT_EQ(rec.log[0].text.rfind("Error reading Cartesian symmetry matrices: " +
                                            dir.file("input.knr") + ", line ", 0), 0u)
            << rec.log[0].text;
        // Whatever SYM1 set, a failed block leaves P1: space group 1, list index 0 and no matrices
        // set.
        EXPECT_EQ(ModelData.symOption, 3);
        EXPECT_STREQ(ModelData.spaceGroupHall, "P1");
        EXPECT_STREQ(ModelData.spaceGroupNumber, "1");
        EXPECT_EQ(ModelData.spaceGroupNo, 1);
        EXPECT_EQ(ModelData.pointGroupListIndex, 0);
        EXPECT_EQ(ModelData.symMatricesSet, 0);
    }
}

TEST_F(DataFileTest, LinesAfterTheCartesianBlockKeepTheirNumbers)
{
    const std::string text = "cart\nVERS 0.905\nSYM1 3 0 0 0 0 0 0 0 0 0 1 0\nCFTT a.sym\n1 0\n"
                             "1 0 0\n0 1 0\n0 0 1\n 1 1 1 2 1 3\n 1 1 1 2 1 3 1 4 1 5 1 6\n"
                             "CELL\nTHRM 1 0 5 5\n";
    // The bare CELL line is refused for too few fields, so the read fails with one message.
    EXPECT_EQ(readtext(text), 0);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_NE(rec.log[0].text.find("input.knr, line 11: "), std::string::npos)
        << rec.log[0].text;
}

TEST_F(DataFileTest, FailedSaveLeavesTheOldFile)
{
    const std::string path = dir.write("keep.knr", "old contents\n");
    // Where the temporary file cannot be made, nothing is written.
    EXPECT_EQ(writedatafile(dir.file("no-such-folder/x.knr").c_str()), 0);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "File open failed\n" + dir.file("no-such-folder/x.knr") + ": " +
                                   std::strerror(ENOENT));
    // A target that cannot be replaced (a folder): the message names the file and the
    // reason, no temporary file stays behind.
    rec.log.clear();
    // A folder with the data-file name makes replacing the target fail with EISDIR.
    std::filesystem::create_directory(dir.file("folder.knr"));
    EXPECT_EQ(writedatafile(dir.file("folder.knr").c_str()), 0);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Writing the data file failed\n" + dir.file("folder.knr") + ": " +
                                   std::strerror(EISDIR));
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.path() == path || e.path() == dir.file("folder.knr") ? 1 : 100;
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(readfile(path), "old contents\n");
    // A good save replaces the old file whole and keeps its permissions.
    rec.log.clear();
    // Mode is set to owner read-write plus group read, which the save must carry over to the file
    // that replaces it.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    EXPECT_EQ(writedatafile(path.c_str()), 1) << rec.Texts();
    EXPECT_EQ(readfile(path).rfind("\nVERS 0.905000 \n"), readfile(path).find('\n'));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(DataFileTest, SaveOffersToDropUnusedAtomTypes)
{
    // Only the second ATTY record ends up unused, so saving asks whether to drop it.
    ASSERT_EQ(readtext("t\nVERS 0.905\nATOM 1 C1 6 0 0 0\nATTY 1 0 1 0 0 0 0 12 0 1 6\n"
                       "ATTY 2 0 1 0 0 0 0 1 0 1 1\nTHRM 1 0 5 5\n"),
              1);
    // Answers are queued in advance; the save's OK/Cancel question takes Cancel here.
    rec.answers = {MsgAnswer::Cancel};
    std::string text = written();
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].buttons, MsgButtons::OkCancel);
    // Cancel keeps the record, but its third field is written as 0 instead of 1.
    EXPECT_NE(text.find("ATTY 2 0 0 0"), std::string::npos); // kept, marked unused
    // With OK the record is gone from the written text and from the model, leaving one atom type.
    rec.answers = {MsgAnswer::Ok};
    text = written();
    EXPECT_EQ(text.find("ATTY 2"), std::string::npos);
    EXPECT_EQ(ModelData.atomTypeCount, 1);
}

TEST_F(DataFileFailureTest, AStructureFileOpenedAsDataFileIsNamedAndSentToImport)
{
    // Files of the import corpus: a small-molecule CIF (no line a data file knows), an mmCIF
    // whose atom_site loop starts with ATOM, and a PDB file whose first line is a title.
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"cif/quartz.cif", "it has no VERS line"},
        {"cif/mmcif_unit.cif", "line 46 is not a data-file line ("},
        {"pdb/v2.pdb", "line 2 is not a data-file line ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        rec.log.clear();
        const std::string path = std::string(KELNARO_TEST_DATA_DIR) + "/import/" + c.file;
        EXPECT_EQ(opendatafileat(path), 0);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        const std::string& text = rec.log[0].text;
        // The reason follows the path: either the file has no VERS line, or a line number is named
        // that is not a data-file line. The hint to import comes after it.
        EXPECT_EQ(text.rfind(path + " is not a KELNARO data file: " + c.why, 0), 0u) << text;
        EXPECT_NE(text.find("read with File > Import File."), std::string::npos) << text;
        EXPECT_EQ(rec.log[0].caption, "Error");
        expectunchanged();
    }
}

TEST_F(DataFileFailureTest, EmptyBinaryAndUnreadableFilesSayWhatTheyAre)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message; // after the path
    };
    // The PNG and NUL texts pass explicit lengths (18, 18 and 11), so the embedded NUL bytes stay
    // in the strings. The title line's 7 bytes plus the VERS line's 11 make 18.
    const Case cases[] = {
        {"empty", "", ": empty file"},
        {"PNG image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01", 18),
         " is not a KELNARO data file"},
        {"NUL in the title", std::string("ti\0tle\nVERS 0.905\n", 18), " is not a KELNARO data file"},
        {"NUL further down", kHead + std::string("CELL 1 \0 2\n", 11) + kTail,
         " is not a KELNARO data file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        const std::string path = dir.write("odd.knr", c.text);
        EXPECT_EQ(opendatafileat(path), 0);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        // Only the empty file is reported as a read error; binary content is reported as not a
        // data file, with no prefix.
        const std::string expected =
            (c.message == ": empty file" ? "File read error: " : "") + path + c.message;
        EXPECT_EQ(rec.log[0].text, expected);
        expectunchanged();
    }
    // A folder opens but cannot be read: the system's reason is given.
    rec.log.clear();
    // A folder path opens, then reading it fails; the message names the folder and gives the
    // EISDIR text.
    EXPECT_EQ(opendatafileat(dir.path()), 0);
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_NE(rec.log[0].text.find(dir.path()), std::string::npos) << rec.log[0].text;
    EXPECT_NE(rec.log[0].text.find(std::strerror(EISDIR)), std::string::npos) << rec.log[0].text;
    expectunchanged();
}

TEST_F(DataFileFailureTest, FieldsThatAreNotWholeNumbersRefuseTheLine)
{
    struct Case {
        const char* name;
        std::string line;
        int field;
        const char* label;
        const char* text;  // the field's text as the message quotes it
        const char* kind;  // "a number" or "a whole number"
    };
    // Fields are numbered with the keyword as field 1, and commas separate fields like spaces: in
    // "FLG1 0,1,x" the x is field 4. A value too large for an integer, 99999999999, is reported as
    // not a whole number, the same as text.
    const Case cases[] = {
        {"letter in a cell length", "CELL 1.0 x.570796 3 90 90 90", 3, "CELL", "x.570796", "a number"},
        {"letters after a number", "CELL 1 2 3 90 -0.0625zz 90", 6, "CELL", "-0.0625zz", "a number"},
        {"real for an integer", "LATT 1 3.5 1", 3, "LATT", "3.5", "a whole number"},
        {"atom coordinate", "ATOM 1 C1 6 0.5 zz 0.25", 6, "ATOM y", "zz", "a number"},
        {"atom type", "ATOM 1 C1 6x 0.5 0.1 0.25", 4, "ATOM type", "6x", "a whole number"},
        {"atom number", "ATOM 1.5 C1 6 0 0 0", 2, "ATOM number", "1.5", "a whole number"},
        {"flag after a comma", "FLG1 0,1,x", 4, "FLG1", "x", "a whole number"},
        {"not a number at all", "CON1 1 nan 3", 3, "CON1", "nan", "a number"},
        {"out of range", "PFLG 1 99999999999", 3, "PFLG", "99999999999", "a whole number"},
        {"observed wavenumber", "OBS0 1 1OO.5 1", 3, "OBS0", "1OO.5", "a number"},
        {"NRVO value", "NRVO 1 10 2 3 4 5e", 7, "NRVO", "5e", "a number"},
        {"curve member", "FCUR 1 2 3x", 4, "FCUR", "3x", "a whole number"},
        {"font number", "ATFT 10 0 4O 0 0 0", 4, "ATFT", "4O", "a whole number"},
        {"version", "VERS 0.9o5", 2, "VERS", "0.9o5", "a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        const std::string path = dir.write("bad.knr", kHead + c.line + "\nface\n" + kTail);
        EXPECT_EQ(opendatafileat(path), 0);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        // The message ends with a newline and the whole bad line, quoted as written.
        EXPECT_EQ(rec.log[0].text, "File read error: " + path + ", line 6, field " +
                                       std::to_string(c.field) + " (" + c.label + "): \"" +
                                       c.text + "\" is not " + c.kind + "\n" + c.line);
        expectunchanged();
    }
}

TEST_F(DataFileFailureTest, MessagesShowTheWholeLineCutAt100Characters)
{
    // The line is 16 + 200 = 216 characters; the message shows its first 100 followed by "...".
    const std::string longLine = "CELL 1 2 3 4 5 x" + std::string(200, '7');
    const std::string path = dir.write("long.knr", kHead + longLine + "\n" + kTail);
    EXPECT_EQ(opendatafileat(path), 0);
    ASSERT_EQ(rec.log.size(), 1u);
    const std::string& text = rec.log[0].text;
    EXPECT_EQ(text.substr(text.find('\n') + 1), longLine.substr(0, 100) + "...");
    expectunchanged();
}

TEST_F(DataFileFailureTest, AnnouncedCountsMustMatchTheLinesThatFollow)
{
    struct Case {
        const char* name;
        std::string lines;
        int line; // of the announcing line
        const char* reason;
    };
    const Case cases[] = {
        {"a million NRVS points announced, one given",
         "NRVD 1 1 1 0 0 0 1000000 1000000 a\nNRVO 1 10 1 0 0 0\n", 6,
         "NRVD announces 1000000 points, but 1 NRVO lines follow"},
        {"more NRVO lines than announced",
         "NRVD 1 1 1 0 0 0 1 1 a\nNRVO 1 10 1 0 0 0\nNRVO 1 20 1 0 0 0\n", 6,
         "NRVD announces 1 points, but 2 NRVO lines follow"},
        {"second configuration short",
         "NRVD 1 1 1 0 0 0 1 1 a\nNRVO 1 10 1 0 0 0\nNRVD 2 1 1 0 0 0 3 3 b\nNRVO 2 1 1 0 0 0\n", 8,
         "NRVD announces 3 points, but 1 NRVO lines follow"},
        {"infrared points missing", "IRNO 3\nIRNM a\nIROB 1 1\n", 6,
         "IRNO announces 3 points, but 1 IROB lines follow"},
        {"Raman points beyond the count", "RANO 1\nRAOB 1 1\nRAOB 2 5\n", 6,
         "RANO announces 1 points, but 2 RAOB lines follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        const std::string path = dir.write("count.knr", kHead + c.lines + kTail);
        EXPECT_EQ(opendatafileat(path), 0);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, "File read error: " + path + ", line " +
                                       std::to_string(c.line) + ": " + c.reason);
        expectunchanged();
    }
    // Counts that match are read.
    rec.log.clear();
    // One NRVD with two points and two NRVO lines, then IRNO 1 with one IROB, matches its counts
    // and opens.
    const std::string good = kHead + std::string("NRVD 1 1 1 0 0 0 2 2 a\nNRVO 1 10 1 0 0 0\n"
                                                 "NRVO 1 20 2 0 0 0\nIRNO 1\nIROB 5 6\n") +
                             kTail;
    EXPECT_EQ(opendatafileat(dir.write("good.knr", good)), 1) << rec.Texts();
    // Both counts on the NRVD line are 2, and the wavenumber count read back is 2.
    EXPECT_EQ(ModelData.obsSpecXCount[0][2], 2);
}

TEST_F(DataFileFailureTest, RecordRefusedAtItsItemLinesBeforeAnyVersLineIsNotADataFile)
{
    // A force-field record first in a file without a VERS line, refused on a line after it
    // that is longer than any before, so that the line reader's buffer grows while the record
    // reads on. The first case is the smallest file known to show it (79 bytes).
    const std::string wide(80, ' ');
    struct Case {
        const char* name;
        std::string text;
        const char* reason; // in the message's parentheses
    };
    const Case cases[] = {
        {"INTM pairs, 79 bytes",
         "\nINTM 1 11 1 0.012000\n 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 x\n",
         "\"x\" is not a whole number"},
        {"ANGL item", "\nANGL 1 1 0 4 0 0.5 1.6 1.7 100 120\n    1 6" + wide + "1 x\n",
         "\"x\" is not a whole number"},
        {"TAUC item", "\nTAUC 1 1 0 8 0.1 1.6 1.7 1.6 0 180\n    1 1 6" + wide + "6 x\n",
         "\"x\" is not a whole number"},
        {"INTC item", "\nINTC 1 1 0 1 0.2 120 80\n    1 0 1" + wide + "1 6 x\n",
         "\"x\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        const std::string path = dir.write("unversioned.knr", c.text);
        EXPECT_EQ(opendatafileat(path), 0);
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        // The reason appears in parentheses, followed by the note that no VERS line came first;
        // only the start of the message is matched.
        const std::string expected = path + " is not a KELNARO data file: line 3 is not a " +
                                     "data-file line (" + c.reason +
                                     "), and no VERS line came before it.";
        EXPECT_EQ(rec.log[0].text.rfind(expected, 0), 0u) << rec.log[0].text;
        expectunchanged();
    }
}
