// The force file: saving, replacing (Yes), appending (No) with renumbering, Cancel, and the
// file chooser hook.
#include "app/forcefile.h"
#include "platform/platformservices.h"
#include "app/datafile_testing.h"
#include "app/forcefield.h"
#include "base/modeldata.h"
#include "model/fcontable.h"
#include "model/forcefield_records.h"
#include "platform/filechooserhook.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace {

// A small force field: two automatic bonds, one manual bond.
void smallforcefield()
{
    // Two automatic bonds with forces 5 and 6, each with the pairs (6,8), (7,7), (6,6), and one
    // manual bond of force 3 with the pair (1,2); later tests find these counts and the pair (7,7)
    // again after appending.
    for (int i = 0; i < 2; ++i) {
        AutoBondSpec& b = addrecord(autoBonds, ModelData.autoBondCount, ModelData.autoBondCapacity);
        b.force = 5.0 + i;
        setitems(b.pairs, b.count, b.capacity, {{6, 8}, {7, 7}, {6, 6}});
    }
    ManBondSpec& m = addrecord(manBonds, ModelData.manBondCount, ModelData.manBondCapacity);
    m.force = 3.0;
    setitems(m.pairs, m.count, m.capacity, {{1, 2}});
}

// The chooser answers of one test.
std::string chosenPath;
// Shared with testchooser, a plain function that cannot capture; SetUp resets them for each test.
bool chooserAnswer = false;
int chooserCalls = 0;
ChooseMode chooserMode = ChooseMode::Open;

// Stands in for the platform's file chooser: it counts calls, records the mode, checks that the
// title fits that mode and that the filter is for force files, and hands back chosenPath only when
// chooserAnswer is true, false meaning cancelled.
bool testchooser(ChooseMode mode, const char* title, const char* extension, const char* kind,
                 std::string& path)
{
    ++chooserCalls;
    chooserMode = mode;
    EXPECT_STREQ(extension, "frc");
    EXPECT_STREQ(kind, "Force Files");
    EXPECT_STREQ(title, mode == ChooseMode::Save ? "Write a Force File" : "Read a Force File");
    if (chooserAnswer)
        path = chosenPath;
    return chooserAnswer;
}

class ForceFileTest : public ::testing::Test {
protected:
    ForceFieldGuard guard;
    ScopedRecorder rec;
    TempDir dir;
    // Copied when the fixture is built, before a test installs its own chooser, and put back in
    // TearDown so a test's hook never reaches the next test.
    FileChooserHook savedHook = platformServices.chooseFile;
    // Each test starts with a chooser that has not been called, whatever ran before.
    void SetUp() override
    {
        chosenPath.clear();
        chooserAnswer = false;
        chooserCalls = 0;
        chooserMode = ChooseMode::Open;
    }
    void TearDown() override { platformServices.chooseFile = savedHook; }
};

} // namespace

// Writing puts a VERS line with the current version first, then exactly the section writtensection
// gives; FFLG 1 0 0 0 carries ubFPrimeMode 1 and the first BOND record its three pairs. Writing
// also sets fileVersion to the current version, even from the start-up one.
TEST_F(ForceFileTest, SavedFileStartsWithTheVersionLineThenTheSection)
{
    smallforcefield();
    ModelData.ubFPrimeMode = 1;
    fileVersion = kStartupFileVersion;
    const std::string path = dir.file("a.frc");
    ASSERT_TRUE(writeforcefileto(path));
    const std::string text = readfile(path);
    EXPECT_EQ(text.rfind("VERS 0.905000 \nFFLG 1 0 0 0 \nBOND 1 3 0 0 5.000000", 0), 0u) << text;
    EXPECT_EQ(text.substr(std::string("VERS 0.905000 \n").size()), writtensection());
    EXPECT_EQ(fileVersion, kForceFileVersion);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// A save into a missing folder fails on open with ENOENT; a target that is a folder fails later,
// at writing, with EISDIR. Each failure gives one message.
TEST_F(ForceFileTest, FailedSaveSaysSoAndLeavesNoFileBehind)
{
    smallforcefield();
    EXPECT_FALSE(writeforcefileto(dir.file("missing/a.frc")));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text,
              "File open failed\n" + dir.file("missing/a.frc") + ": " + std::strerror(ENOENT));

    std::filesystem::create_directory(dir.file("taken"));
    EXPECT_FALSE(writeforcefileto(dir.file("taken")));
    ASSERT_EQ(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[1].text,
              "Writing the force file failed\n" + dir.file("taken") + ": " + std::strerror(EISDIR));
    // Only the folder "taken" may be left in the test directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1); // the folder alone: no temporary file stays
}

// Answering Yes replaces every record with the file's: the manual bond goes and the file's bond is
// the only automatic one. Its second pair, missing from the file, must be zero, not the (7,7) of
// the old record.
TEST_F(ForceFileTest, YesReplacesTheRecordsThemselves)
{
    smallforcefield();
    // The file's bond names two pairs but the file ends after the first.
    const std::string path =
        dir.write("b.frc", "VERS 0.905000 \nFFLG 2 1 0 1 \nBOND 1 2 0 1 4.0 0.0 2.0 1.0 0\n"
                           "    1 6 8 \n");
    rec.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(readforcefilefrom(path));
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Delete old forces?");
    EXPECT_EQ(rec.log[0].caption, "");
    EXPECT_EQ(rec.log[0].buttons, MsgButtons::YesNoCancel);
    ASSERT_EQ(ModelData.autoBondCount, 1);
    EXPECT_EQ(ModelData.manBondCount, 0);
    EXPECT_DOUBLE_EQ(autoBonds[0].force, 4.0);
    EXPECT_EQ(autoBonds[0].pairs[0].t[1], 8);
    EXPECT_EQ(autoBonds[0].pairs[1].t[0], 0) << "an old pair leaked into the new record";
    EXPECT_EQ(autoBonds[0].pairs[1].t[1], 0);
    // FFLG 2 1 0 1 is read in the written order, so ubFPrimeMode is 2 and angleForceUnits 1.
    EXPECT_EQ(ModelData.ubFPrimeMode, 2);
    EXPECT_EQ(ModelData.angleForceUnits, 1);
    // The table is built for the Calculate command: one row, defined flag and label.
    EXPECT_EQ(ModelData.fconCount, 1);
    EXPECT_EQ(ModelData.fconTotal, 1);
    EXPECT_GE(ModelData.fconInfoCapacity, 21);
    EXPECT_STREQ(ModelData.fconInfo[0].label, "Bond           6   8   0   0");
}

// Yes with a file of only settings leaves no records and no table rows, while the settings line
// still applies.
TEST_F(ForceFileTest, YesWithOnlySettingsEmptiesTheForceField)
{
    smallforcefield();
    rec.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(readforcefilefrom(dir.write("c.frc", "FFLG 0 1 0 0 \n")));
    EXPECT_EQ(ModelData.autoBondCount, 0);
    EXPECT_EQ(ModelData.manBondCount, 0);
    EXPECT_EQ(ModelData.ubPrintDerived, 1);
    EXPECT_EQ(ModelData.fconTotal, 0);
}

// Cancel returns false and touches nothing, neither records, settings nor fileVersion, though the
// file says 0.900000; the one message is the question itself.
TEST_F(ForceFileTest, CancelChangesNothingNotEvenTheVersion)
{
    smallforcefield();
    ModelData.ubFPrimeMode = 0;
    fileVersion = kStartupFileVersion;
    rec.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(readforcefilefrom(
        dir.write("d.frc", "VERS 0.900000 \nFFLG 2 1 1 1 \nBOND 1 0 0 1 1.0 0.0\n")));
    EXPECT_EQ(ModelData.autoBondCount, 2);
    EXPECT_EQ(ModelData.manBondCount, 1);
    EXPECT_EQ(autoBonds[1].pairs[1].t[0], 7);
    EXPECT_EQ(ModelData.ubFPrimeMode, 0);
    EXPECT_EQ(fileVersion, kStartupFileVersion);
    EXPECT_EQ(rec.log.size(), 1u);
}

// Each No appends the file's records after the present ones: 2 automatic and 1 manual bonds grow
// to 4 and 2, then to 6 and 3. Slot 5 is the second copy's second bond, so its second pair is
// (7,7).
TEST_F(ForceFileTest, NoTwiceDoublesEveryKind)
{
    smallforcefield();
    const std::string path = dir.file("e.frc");
    ASSERT_TRUE(writeforcefileto(path));
    rec.answers = {MsgAnswer::No, MsgAnswer::No};
    ASSERT_TRUE(readforcefilefrom(path));
    ASSERT_TRUE(readforcefilefrom(path));
    EXPECT_EQ(ModelData.autoBondCount, 6);
    EXPECT_EQ(ModelData.manBondCount, 3);
    EXPECT_EQ(autoBonds[5].pairs[1].t[0], 7);
    EXPECT_EQ(manBonds[2].pairs[0].a[1], 2);
}

TEST_F(ForceFileTest, AppendedInteractionsAreRenumberedIntoTheMergedTable)
{
    // In front: automatic bonds 1-2, manual bond 3, one U-B bond (row 4 under the numbering of
    // this field). The file: one automatic bond (its fcon 1), one automatic angle (2), one
    // U-B bond (3, after the file's two valence constants).
    smallforcefield();
    // The U-B bond in front pushes the merged U-B rows past the appended valence constants.
    addrecord(ubBonds, ModelData.ubBondCount, ModelData.ubBondCapacity).f = 0.1;
    const std::string path = dir.write(
        "f.frc",
        "VERS 0.905000 \nFFLG 0 0 0 0 \n"
        "BOND 1 1 0 1 5.0 0.0 2.0 1.0 0\n    1 6 8 \nBBDG 1 0 9 1.5\n"
        "ANGL 1 1 0 2 0 0.5 1.6 1.6 0.0 180.0\n    1 8 6 6 \n"
        "UBBO 1 8 8 0 0 2.0 3.0 0.2 0.0\nUBDG 1 0 9 1.5\n"
        "INTC 1 3 0 0 0.1 0.0 0.0\n    1 0 1 2 6 0 \n    1 0 3 0 0 0 \n    1 0 2 1 0 0 \n");
    rec.answers = {MsgAnswer::No};
    ASSERT_TRUE(readforcefilefrom(path));
    // Merged: auto bonds 1-3 (the file's is 3), manual bond 4, angle 5, U-B f rows 6-7.
    ASSERT_EQ(ModelData.autoInteractionCount, 1);
    const InteractionItem* it = autoInteractions[0].items;
    // Each file number maps into the merged numbering: the file's bond 1 becomes 3 and its angle 2
    // becomes 5, so (1,2) reads (3,5) and (2,1) reads (5,3); its U-B row 3 becomes 7, and 0 stays
    // 0.
    EXPECT_EQ(it[0].prim1, 3);
    EXPECT_EQ(it[0].prim2, 5);
    EXPECT_EQ(it[1].prim1, 7);
    EXPECT_EQ(it[1].prim2, 0);
    EXPECT_EQ(it[2].prim1, 5);
    EXPECT_EQ(it[2].prim2, 3);
    EXPECT_EQ(it[0].com1, 6) << "atom types are not force-constant numbers";
    // The table agrees: row 3 is the appended bond, row 5 the angle.
    EXPECT_STREQ(ModelData.fconInfo[2].label, "Bond           6   8   0   0");
    EXPECT_STREQ(ModelData.fconInfo[4].label, "Angle          8   6   6   0");
    // No renumbering warning: the only message is the Yes/No/Cancel question.
    EXPECT_TRUE(rec.log.size() == 1u) << rec.Texts(); // only the question
}

// References that cannot be mapped into the merged numbering (9, -4 and the manual pairs here) are
// left as read, and all of them together raise one warning after the question.
TEST_F(ForceFileTest, UnmappableReferencesAreReportedOnce)
{
    smallforcefield();
    const std::string path = dir.write(
        "g.frc", "INTC 1 2 0 0 0.1 0.0 0.0\n    1 0 1 9 6 0 \n    1 0 -4 1 0 0 \n"
                 "INTM 1 1 0 0.2\n   3 4  \nINTM 2 2 0 0.2\n   1 2  5 6  \n");
    rec.answers = {MsgAnswer::No};
    ASSERT_TRUE(readforcefilefrom(path));
    ASSERT_EQ(rec.log.size(), 2u) << rec.Texts();
    EXPECT_EQ(rec.log[1].caption, "Warning");
    EXPECT_NE(rec.log[1].text.find("could not be renumbered"), std::string::npos);
    EXPECT_EQ(autoInteractions[0].items[0].prim2, 9); // left as read
    EXPECT_EQ(manInteractions[1].pairs[1][0], 5);

    // Appending to an empty force field keeps the file's numbering and says nothing.
    freefcons();
    rec.log.clear();
    rec.answers = {MsgAnswer::No};
    ASSERT_TRUE(readforcefilefrom(path));
    EXPECT_EQ(rec.log.size(), 1u) << rec.Texts();
}

TEST_F(ForceFileTest, VersionComesFromAnyVersLineOrStaysAsItWas)
{
    // A data file chosen instead: title and other records ignored, its VERS line taken.
    const std::string data = dir.write(
        "h.knr", "A title line\nVERS 0.904000 \nATOM 1 C1 6 0.0 0.0 0.0\n"
                 "ANGL 1 0 0 1 2 0.5 1 1 0 180\n");
    fileVersion = kForceFileVersion;
    // One answer for each of the two reads below; each read asks the question once.
    rec.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    // Reading a data file takes only its force records and VERS line; the title and ATOM lines are
    // passed over.
    ASSERT_TRUE(readforcefilefrom(data));
    EXPECT_DOUBLE_EQ(fileVersion, 0.904);
    ASSERT_EQ(ModelData.autoAngleCount, 1);
    // The 0.904 rule shifts kind 2 to 1.
    EXPECT_EQ(autoAngles[0].kind, 1); // 2 read as 1 below 0.905

    // Without VERS line: the version the program last had (here the one just written).
    ASSERT_TRUE(writeforcefileto(dir.file("tmp.frc")));
    ASSERT_TRUE(readforcefilefrom(dir.write("i.frc", "ANGL 1 0 0 1 2 0.5 1 1 0 180\n")));
    EXPECT_EQ(fileVersion, kForceFileVersion);
    EXPECT_EQ(autoAngles[0].kind, 2);
}

TEST_F(ForceFileTest, MenuCommandsGoThroughTheChooser)
{
    smallforcefield();
    const std::string path = dir.file("j.frc");

    // With no chooser installed both menu commands do nothing: no file, no message.
    platformServices.chooseFile = nullptr; // no chooser installed: nothing happens
    writeforcefile();
    readforcefile();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(rec.log.empty());

    platformServices.chooseFile = testchooser;
    chosenPath = path;
    // A cancelled chooser leaves no file, though the save mode was still asked for.
    chooserAnswer = false; // cancelled
    writeforcefile();
    EXPECT_EQ(chooserMode, ChooseMode::Save);
    EXPECT_FALSE(std::filesystem::exists(path));

    chooserAnswer = true;
    writeforcefile();
    EXPECT_TRUE(std::filesystem::exists(path));
    rec.answers = {MsgAnswer::No};
    readforcefile();
    EXPECT_EQ(chooserMode, ChooseMode::Open);
    // Three chooser calls: the cancelled save, the save and the read. Answering No appends the
    // file's two automatic bonds to the two in place, giving 4.
    EXPECT_EQ(chooserCalls, 3);
    EXPECT_EQ(ModelData.autoBondCount, 4);

    // The chooser still returns the removed path, so the read fails to open it and says so with
    // ENOENT under an Error caption.
    std::filesystem::remove(path);
    readforcefile();
    ASSERT_FALSE(rec.log.empty());
    EXPECT_EQ(rec.log.back().text, "Cannot open " + path + ": " + std::strerror(ENOENT));
    EXPECT_EQ(rec.log.back().caption, "Error");
}

TEST_F(ForceFileTest, ReadErrorsNameTheFileAndTheLine)
{
    struct Case {
        const char* name;
        std::string text;
        std::string where; // after the path
    };
    smallforcefield();
    const std::string before = writtensection();
    const Case cases[] = {
        {"version not a number", "VERS 0.9o5\nFFLG 1 0 0 0\n",
         ", line 1, field 2 (VERS): \"0.9o5\" is not a number\nVERS 0.9o5"},
        {"second version line without its number", "VERS 0.905\nFFLG 1 0 0 0\nVERS\n",
         ", line 3: too few fields\nVERS"},
        {"after a record's item lines",
         "VERS 0.905\nBOND 1 2 0 1 5.0 0.1 2.1 0.9 0\n    1 6 8 \n    2 -6 8 \nVERS 1x\n",
         ", line 5, field 2 (VERS): \"1x\" is not a number"},
        {"an item field with a tail",
         "VERS 0.905\nBOND 1 2 0 1 5.0 0.1 2.1 0.9 0\n    1 6 8 \n"
         "    2 -6 8q \n",
         ", line 4, field 3 (BOND item): \"8q\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        rec.answers = {MsgAnswer::Yes};
        const std::string path = dir.write("bad.frc", c.text);
        EXPECT_FALSE(readforcefilefrom(path));
        ASSERT_EQ(rec.log.size(), 2u) << rec.Texts();
        EXPECT_EQ(rec.log[1].text.rfind("File read error: " + path + c.where, 0), 0u)
            << rec.log[1].text;
        // The force field read before the refused line is dropped: the previous one stays.
        EXPECT_EQ(writtensection(), before);
    }
    rec.log.clear();
    const std::string missing = dir.file("none.frc");
    // A missing file gives one message only, the open failure, with no question before it.
    EXPECT_FALSE(readforcefilefrom(missing));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Cannot open " + missing + ": " + std::strerror(ENOENT));
}

// Every number field of every line kind, in both the current and the 0.9 layout, is in turn
// replaced by a non-number; each damaged file must be refused naming that field, and the force
// field, its constant count and fileVersion must stay as they were.
TEST_F(ForceFileTest, EveryNumberFieldReplacedByANonNumberIsRefusedAndTheForceFieldStays)
{
    const std::string current = "VERS 0.905000 \n" + readfile(std::string(KELNARO_TEST_DATA_DIR) +
                                                              "/forcefield/every_kind.txt");
    // The older layouts: windows on the item lines, INTC without its kind.
    const std::string older = "VERS 0.900000 \nFFLG 1 0 0 0\n"
                              "BOND 1 2 0 4 5.0 0.3\n    1 6 8 2.1 0.9\n    2 6 8 2.3 1.1\n"
                              "ANGL 1 1 0 1 2 0.5\n    1 6 1 1 1.6 1.7 100.0 120.0\n"
                              "TAUC 1 1 0 1 0.1\n    1 1 6 6 1 1.7 2.0 1.8 30.0 60.0\n"
                              "PSIC 1 1 0 1 0.2\n    1 8 6 6 6 1.2 1.5 1.6 5.0 90.0\n"
                              "INTC 1 1 0 0.25\n    1 0 1 2 6 0 120.0 80.0\n";
    smallforcefield();
    ModelData.ubFPrimeMode = 2;
    // Builds the table so fconCount holds the count the refused reads must leave.
    countfcons();
    const std::string before = writtensection();
    const int32_t fconsBefore = ModelData.fconCount;
    const double versionBefore = fileVersion;
    std::vector<std::string> kinds = forcelinekinds();
    kinds.push_back("VERS");
    std::vector<std::string> kindsSeen;
    // Each damage is a copy of the text with one field spoiled; kindsSeen gathers the line kinds
    // the two texts reach.
    std::vector<FieldDamage> damages = numberfielddamages(current, kinds, kindsSeen);
    for (FieldDamage& d : numberfielddamages(older, kinds, kindsSeen))
        damages.push_back(std::move(d));
    // Every damaged file is written under this same name, so this is the path each error message
    // must name.
    const std::string path = dir.file("damaged.frc");
    int trials = 0;
    for (const FieldDamage& d : damages) {
        SCOPED_TRACE("line " + std::to_string(d.line) + ", field " + std::to_string(d.field) +
                     " (" + d.kind + "): " + d.bad);
        rec.log.clear();
        // Replacing and appending alike leave the force field as it was.
        rec.answers = {trials++ % 2 == 0 ? MsgAnswer::Yes : MsgAnswer::No};
        EXPECT_FALSE(readforcefilefrom(dir.write("damaged.frc", d.text)));
        ASSERT_EQ(rec.log.size(), 2u) << rec.Texts();
        EXPECT_EQ(rec.log[1].caption, "Error");
        EXPECT_EQ(rec.log[1].text.rfind("File read error: " + path + ", line " +
                                            std::to_string(d.line) + ", field " +
                                            std::to_string(d.field) + " (" + d.kind + "): \"" +
                                            d.bad + "\" is not",
                                        0),
                  0u)
            << rec.log[1].text;
        EXPECT_EQ(writtensection(), before);
        EXPECT_EQ(ModelData.fconCount, fconsBefore);
        EXPECT_EQ(fileVersion, versionBefore);
        // One fatal failure would repeat across hundreds of damages, so the loop stops at the
        // first.
        if (HasFatalFailure())
            break;
    }
    // Every kind, VERS included, must have had a field spoiled, and the two texts together must
    // give more than 200 damages.
    EXPECT_EQ(kindsSeen.size(), kinds.size());
    EXPECT_GT(trials, 200);
    // The good files themselves read (the current one back to its own text).
    for (const std::string* good : {&current, &older}) {
        // The undamaged texts read with only the question; the current one, read with Yes, writes
        // back its own section without the VERS line.
        rec.log.clear();
        rec.answers = {MsgAnswer::Yes};
        EXPECT_TRUE(readforcefilefrom(dir.write("good.frc", *good))) << rec.Texts();
        EXPECT_EQ(rec.log.size(), 1u) << rec.Texts();
        if (good == &current) {
            EXPECT_EQ(writtensection(), current.substr(std::string("VERS 0.905000 \n").size()));
        }
    }
    // The older text was read last with Yes, so its one bond and the windows from its item lines
    // are what remain.
    EXPECT_EQ(ModelData.autoBondCount, 1);
    EXPECT_DOUBLE_EQ(autoBonds[0].dMax, 2.1);
    EXPECT_DOUBLE_EQ(autoPsis[0].psiMax, 90.0);
}
