// Observed wavenumbers: the .frq file, the rules of one species' work rows and the copy that
// Cancel puts back. Expected files and rows are worked out by hand.
#include "base/modeldata.h"
#include "model/obsfreq.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One observed wavenumber with its least-squares flag, the pair the tests put into a species' list
// and compare against it.
struct Rec {
    double observed;
    int32_t lsq;
};

class ObsFreqTest : public ::testing::Test {
protected:
    // Restored in TearDown after the lists grown by the test have been freed.
    std::unique_ptr<ModelDataBlock> saved = std::make_unique<ModelDataBlock>(ModelData);
    ScopedAppState app;
    // Collects the messages shown during a test and supplies answers to questions (AnswerTo), so
    // tests can check the text, caption and number of messages.
    ScopedRecorder rec;
    // Holds the .frq files the tests write and read.
    TempDir dir;

    void SetUp() override
    {
        // Every list pointer is cleared, not freed: the saved block keeps the originals, put and
        // TearDown free only the lists a test grows, and the restore in TearDown brings the
        // original pointers back.
        for (SpeciesRecord& r : ModelData.species)
            for (int c = 0; c < kIsoConfigs; ++c) {
                r.fobs[c] = nullptr;
                r.obsCount[c] = 0;
                r.obsCapacity[c] = 0;
            }
        ModelData.currentIsoConfig = 0;
        // Three species, so writefrqfile writes species 1 to 3 and leaves out the sixth species of
        // the first test.
        ModelData.speciesCount = 3;
        AppState.epsilon = 1e-6;
    }
    void TearDown() override
    {
        // Frees each list grown during the test before the saved block, with its own pointers,
        // replaces them.
        for (SpeciesRecord& r : ModelData.species)
            for (int c = 0; c < kIsoConfigs; ++c)
                freerecords(r.fobs[c]);
        ModelData = *saved;
    }
    // Gives species s (0-based) of configuration c the records, with room for two more.
    void put(int s, int c, const std::vector<Rec>& recs)
    {
        SpeciesRecord& r = ModelData.species[s];
        // Frees any earlier list and zeroes its capacity, so growrecords starts from an empty list
        // and the new one holds size + 2 records.
        freerecords(r.fobs[c]);
        r.obsCapacity[c] = 0;
        ASSERT_TRUE(growrecords(r.fobs[c], r.obsCapacity[c],
                                static_cast<int32_t>(recs.size()) + 2));
        for (size_t i = 0; i < recs.size(); ++i) {
            r.fobs[c][i].observed = recs[i].observed;
            r.fobs[c][i].lsq = recs[i].lsq;
        }
        // The count is the number of records given; the two spare records add to the capacity
        // only.
        r.obsCount[c] = static_cast<int32_t>(recs.size());
    }
    std::vector<Rec> get(int s, int c) const
    {
        const SpeciesRecord& r = ModelData.species[s];
        std::vector<Rec> out;
        // Reads up to the count only, so spare capacity never enters a comparison.
        for (int32_t i = 0; i < r.obsCount[c]; ++i)
            out.push_back({r.fobs[c][i].observed, r.fobs[c][i].lsq});
        return out;
    }
    void expectlist(int s, int c, const std::vector<Rec>& want) const
    {
        const std::vector<Rec> got = get(s, c);
        // Stops the case on a length mismatch, before the loop can index past the shorter vector.
        ASSERT_EQ(got.size(), want.size()) << "species " << s + 1 << " config " << c;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].observed, want[i].observed, 1e-9) << "row " << i;
            EXPECT_EQ(got[i].lsq, want[i].lsq) << "row " << i;
        }
    }
};

} // namespace

TEST_F(ObsFreqTest, WritesOneLinePerRecordSpeciesInOrder)
{
    put(0, 0, {{612.27, 1}, {500.0, 0}, {0.0, 1}, {300.04, 1}, {100.0, 1}});
    put(1, 0, {{900.0, 1}, {800.0, 1}, {700.0, 0}, {650.0, 1}});
    put(2, 0, {});
    put(0, 1, {{1.0, 1}}); // another configuration: not written
    put(5, 0, {{5.0, 1}}); // beyond speciesCount: not written
    const std::string path = dir.file("a.frq");
    ASSERT_TRUE(writefrqfile(path));
    // Each record becomes one line: the species number right-aligned in 5 columns, the wavenumber
    // in 9 with one decimal (612.27 becomes 612.3, 300.04 becomes 300.0), then the flag. Zero
    // wavenumbers are written too, and species 3, being empty, writes no line.
    EXPECT_EQ(readfile(path), "    1    612.3 1\n"
                              "    1    500.0 0\n"
                              "    1      0.0 1\n"
                              "    1    300.0 1\n"
                              "    1    100.0 1\n"
                              "    2    900.0 1\n"
                              "    2    800.0 1\n"
                              "    2    700.0 0\n"
                              "    2    650.0 1\n");
    // A successful write shows no message.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(ObsFreqTest, ReadsRecordsWithTheirFlags)
{
    struct Case {
        const char* name;
        const char* text;
        int only;             // species read alone (0-based), -1 all
        std::vector<Rec> sp1; // species 1 afterwards
        std::vector<Rec> sp2; // species 2 afterwards
    };
    // Reading all species replaces every list of the current configuration, so species 1 loses its
    // 99 when the file has no species 1 lines. In the first case the zero and 0.01 wavenumbers
    // come back with flag 0 although written with 1. A missing last flag reads as 1, and fields
    // may be split by tabs with several records on one line. When a species is given, only that
    // species is replaced.
    const std::vector<Case> cases = {
        {"flags as written", "1 612.3 1\n1 500.0 0\n1 0.0 1\n1 0.01 1\n2 900 1\n", -1,
         {{612.3, 1}, {500.0, 0}, {0.0, 0}, {0.01, 0}},
         {{900.0, 1}}},
        {"last flag missing", "2 700 0\n2 650.5", -1, {}, {{700.0, 0}, {650.5, 1}}},
        {"tabs and several per line", "1\t10 1 1 20 0\n", -1, {{10.0, 1}, {20.0, 0}}, {}},
        {"this species only", "1 11 1\n2 22 1\n2 23 0\n", 1, {{99.0, 1}}, {{22.0, 1}, {23.0, 0}}},
        {"empty file empties all", "", -1, {}, {}},
        {"empty file, one species", "", 0, {}, {{88.0, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The lists are reset before each case. Index 7 lies beyond speciesCount, yet reading all
        // species empties it, while reading one species leaves it as it was.
        put(0, 0, {{99.0, 1}});
        put(1, 0, {{88.0, 1}});
        put(7, 0, {{77.0, 1}});
        ASSERT_TRUE(readfrqfile(dir.write("in.frq", k.text), k.only));
        expectlist(0, 0, k.sp1);
        expectlist(1, 0, k.sp2);
        expectlist(7, 0, k.only < 0 ? std::vector<Rec>{} : std::vector<Rec>{{77.0, 1}});
        int32_t total = 0;
        for (const SpeciesRecord& r : ModelData.species)
            total += r.obsCount[0];
        // put doesn't update obsFreqCount, so the match shows that readfrqfile recounts it from
        // every species' list.
        EXPECT_EQ(ModelData.obsFreqCount, total);
    }
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(ObsFreqTest, RefusedFilesChangeNothing)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"species 17", "1 10 1\n17 20 1\n", "File read failed - species number 17 in record 2"},
        {"species 0", "1 10 1\n0 20 1\n", "File read failed - species number 0 in record 2"},
        {"wavenumber x", "1 10 1\n2 x 1\n", "File read failed"},
        {"wavenumber missing", "1 10 1\n2", "File read failed"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        put(0, 0, {{99.0, 0}});
        put(1, 0, {{88.0, 1}});
        // Preset by hand, so an unchanged count shows that a refused file leaves the count alone,
        // as it does the lists.
        ModelData.obsFreqCount = 2;
        rec.log.clear();
        const std::string path = dir.write("bad.frq", k.text);
        EXPECT_FALSE(readfrqfile(path, -1));
        ASSERT_EQ(rec.log.size(), 1u);
        EXPECT_NE(rec.log[0].text.find(k.message), std::string::npos) << rec.log[0].text;
        EXPECT_NE(rec.log[0].text.find("bad.frq, line 2"), std::string::npos) << rec.log[0].text;
        EXPECT_EQ(rec.log[0].caption, "Error");
        expectlist(0, 0, {{99.0, 0}});
        expectlist(1, 0, {{88.0, 1}});
        EXPECT_EQ(ModelData.obsFreqCount, 2);
    }
}

TEST_F(ObsFreqTest, MissingFileSaysOpenFailed)
{
    put(0, 0, {{99.0, 1}});
    EXPECT_FALSE(readfrqfile(dir.file("none.frq"), -1));
    // The lists are left as they were when the file can't be opened.
    ASSERT_TRUE(rec.Saw("File open failed")) << rec.Texts();
    expectlist(0, 0, {{99.0, 1}});
    rec.log.clear();
    // An empty path fails without showing any message.
    EXPECT_FALSE(readfrqfile("", -1)); // nothing chosen: no message
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(ObsFreqTest, WrittenInOneConfigurationReadIntoAnother)
{
    put(0, 0, {{612.27, 1}, {500.0, 0}});
    put(1, 0, {{900.0, 1}});
    const std::string path = dir.file("c.frq");
    // The file keeps one decimal, so 612.27 is read back as 612.3.
    ASSERT_TRUE(writefrqfile(path));
    put(0, 1, {{1.0, 1}, {2.0, 1}, {3.0, 1}});
    ModelData.currentIsoConfig = 1;
    // Reading into configuration 1 replaces species 1's three records there with the two from the
    // file.
    ASSERT_TRUE(readfrqfile(path, -1));
    expectlist(0, 1, {{612.3, 1}, {500.0, 0}});
    expectlist(1, 1, {{900.0, 1}});
    expectlist(0, 0, {{612.27, 1}, {500.0, 0}}); // configuration 1 untouched
    EXPECT_EQ(ModelData.obsFreqCount, 6);        // 3 in configuration 1, 3 in configuration 2
}

TEST_F(ObsFreqTest, LoadSizesRowsAndFlagsAnEmptyList)
{
    SpeciesRecord& r = ModelData.species[0];
    r.modeCount = 5;
    put(0, 0, {});
    // With an empty list and 5 modes there are 5 rows, all flagged 1, and the asserted size leaves
    // at least four spare rows past them.
    ObsRows w = loadobsrows(0, 0);
    EXPECT_EQ(w.rowCount, 5);
    EXPECT_EQ(w.obsCount, 0);
    ASSERT_GE(w.rows.size(), 9u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.rows[i].lsq, 1);
        EXPECT_EQ(r.fobs[0][i].lsq, 1) << "the model's flags are set at once";
    }
    // A count longer than the modes (lengthened by a file) and a list shorter than the modes.
    r.modeCount = 2;
    // Four values against two modes: all four are loaded with their own flags, and the row array
    // again has at least four rows beyond the larger of the mode count and the list length.
    put(0, 1, {{10.0, 0}, {20.0, 1}, {30.0, 0}, {40.0, 1}});
    w = loadobsrows(0, 1);
    EXPECT_EQ(w.obsCount, 4);
    ASSERT_GE(w.rows.size(), 8u);
    EXPECT_EQ(w.rows[3].observed, 40.0);
    EXPECT_EQ(w.rows[2].lsq, 0);
    r.modeCount = 9;
    put(0, 2, {{10.0, 0}});
    // With a capacity of 1, rows 1 to 8 of the 9 modes come from defaults: value 0.0 and flag 1.
    r.obsCapacity[2] = 1; // nothing past the list's end may be read
    w = loadobsrows(0, 2);
    ASSERT_GE(w.rows.size(), 13u);
    EXPECT_EQ(w.rows[0].lsq, 0);
    EXPECT_EQ(w.rows[8].observed, 0.0);
    EXPECT_EQ(w.rows[8].lsq, 1);
}

TEST_F(ObsFreqTest, CalculatedValuesOnlyWithResults)
{
    ModelData.species[0].modeCount = 2;
    put(0, 0, {{10.0, 1}, {20.0, 1}});
    // Set directly in the model, so the checks show loadobsrows copies it only when resultsPresent
    // is set.
    ModelData.species[0].fobs[0][1].calculated = 19.5;
    AppState.resultsPresent = 0;
    EXPECT_EQ(loadobsrows(0, 0).rows[1].calculated, 0.0);
    AppState.resultsPresent = 1;
    EXPECT_EQ(loadobsrows(0, 0).rows[1].calculated, 19.5);
}

TEST_F(ObsFreqTest, InsertAndDeleteRows)
{
    struct Case {
        const char* name;
        int values; // observed values stored, of 10 modes
        int row;
        bool after;
        int newRow;
        int count;
        std::vector<double> observed; // first 10 rows afterwards
    };
    // An insert puts a zero row at row (before) or at row + 1 (after) and returns that index. With
    // 10 values in 10 modes the count stays 10 and the last value drops out. With 6 values the
    // count grows to 7. After the last of 10 rows the new row is 10, outside the ten compared,
    // which stay as they were.
    const std::vector<Case> cases = {
        {"before row 3 of 10 values", 10, 2, false, 2, 10, {1, 2, 0, 3, 4, 5, 6, 7, 8, 9}},
        {"before row 3 of 6 values", 6, 2, false, 2, 7, {1, 2, 0, 3, 4, 5, 6, 0, 0, 0}},
        {"after row 3 of 6 values", 6, 2, true, 3, 7, {1, 2, 3, 0, 4, 5, 6, 0, 0, 0}},
        {"before row 1", 6, 0, false, 0, 7, {0, 1, 2, 3, 4, 5, 6, 0, 0, 0}},
        {"after the last row", 10, 9, true, 10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    ModelData.species[0].modeCount = 10;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<Rec> recs;
        for (int i = 0; i < k.values; ++i)
            recs.push_back({i + 1.0, 0});
        put(0, 0, recs);
        ObsRows w = loadobsrows(0, 0);
        EXPECT_EQ(insertobsrow(w, k.row, k.after), k.newRow);
        EXPECT_EQ(w.obsCount, k.count);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(w.rows[i].observed, k.observed[i]) << "row " << i;
        // Every inserted row is flagged 1.
        EXPECT_EQ(w.rows[k.newRow].lsq, 1);
    }
    put(0, 0, {{1, 0}, {2, 0}, {3, 1}, {4, 0}});
    ObsRows w = loadobsrows(0, 0);
    // Deleting row 1 moves the later values up with their flags, so 3's flag of 1 reaches row 1.
    // It leaves a zero row flagged 1 at the end, and obsCount stays 4.
    deleteobsrow(w, 1);
    const double want[10] = {1, 3, 4, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w.rows[i].observed, want[i]) << "row " << i;
    EXPECT_EQ(w.rows[1].lsq, 1);
    EXPECT_EQ(w.rows[2].lsq, 0);
    EXPECT_EQ(w.rows[9].lsq, 1);
    EXPECT_EQ(w.obsCount, 4);
    // A swap exchanges the values and flags together.
    swapobsrows(w, 0, 1);
    EXPECT_EQ(w.rows[0].observed, 3.0);
    EXPECT_EQ(w.rows[0].lsq, 1);
    EXPECT_EQ(w.rows[1].lsq, 0);
}

TEST_F(ObsFreqTest, StoreAsksOnlyWhenChangedAndCounts)
{
    ModelData.species[0].modeCount = 4;
    put(0, 0, {{10.0, 1}, {20.0, 0}});
    put(1, 2, {{5.0, 1}});
    ObsRows w = loadobsrows(0, 0);
    // Nothing differs from the stored list, so it stores without asking.
    EXPECT_TRUE(storeobsrows(w, 0, 0)); // unchanged: no question
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    w.rows[1].observed = 21.0;
    // Answering No returns false and leaves the stored list as it was.
    rec.AnswerTo("Save new values", MsgAnswer::No);
    EXPECT_FALSE(storeobsrows(w, 0, 0));
    expectlist(0, 0, {{10.0, 1}, {20.0, 0}});

    // Row 3 is filled and the count raised by hand; the earlier change at row 1 is still in w and
    // is stored too.
    w.rows[3].observed = 40.0;
    w.obsCount = 4;
    rec.AnswerTo("Save new values", MsgAnswer::Yes);
    EXPECT_TRUE(storeobsrows(w, 0, 0));
    expectlist(0, 0, {{10.0, 1}, {21.0, 0}, {0.0, 0}, {40.0, 0}}); // stored flags of the empty rows stay
    // Four records of species 1 in configuration 0 plus the one record of species 2 in
    // configuration 2.
    EXPECT_EQ(ModelData.obsFreqCount, 5); // over every species and configuration
}

TEST_F(ObsFreqTest, StoreTrimsOnlyACountPastTheLastMode)
{
    ModelData.species[0].modeCount = 2;
    // Five records against two modes: the trailing zeros past the modes are trimmed back to the
    // last nonzero value, giving 3.
    put(0, 0, {{10.0, 1}, {20.0, 1}, {30.0, 1}, {0.0, 1}, {0.0, 1}});
    ObsRows w = loadobsrows(0, 0);
    EXPECT_TRUE(storeobsrows(w, 0, 0));
    EXPECT_EQ(ModelData.species[0].obsCount[0], 3);
    ModelData.species[0].modeCount = 6;
    // With 6 modes the same trailing zeros lie within the modes, so the count of 3 is kept.
    put(0, 0, {{10.0, 1}, {0.0, 1}, {0.0, 1}});
    w = loadobsrows(0, 0);
    EXPECT_TRUE(storeobsrows(w, 0, 0));
    EXPECT_EQ(ModelData.species[0].obsCount[0], 3);
}

TEST_F(ObsFreqTest, CopyPutsEveryListBack)
{
    put(0, 0, {{10.0, 1}, {20.0, 0}});
    put(3, 2, {{30.0, 1}});
    ModelData.obsFreqCount = 3;
    ModelData.currentIsoConfig = 0;
    // Taken in configuration 0; each change that follows is of a kind Cancel must undo.
    const ObsListsCopy copy = copyobslists();

    ModelData.species[0].obsCount[0] = 0; // Delete All
    ModelData.currentIsoConfig = 2;
    // Reading all species in configuration 2 empties species 4's list there and gives species 5 a
    // single record.
    ASSERT_TRUE(readfrqfile(dir.write("r.frq", "5 55 1\n"), -1));
    put(1, 1, {{7.0, 1}});

    ASSERT_TRUE(restoreobslists(copy));
    expectlist(0, 0, {{10.0, 1}, {20.0, 0}});
    expectlist(3, 2, {{30.0, 1}});
    expectlist(4, 2, {});
    expectlist(1, 1, {});
    // A list that was absent from the copy is freed, not just emptied.
    EXPECT_EQ(ModelData.species[1].fobs[1], nullptr);
    EXPECT_EQ(ModelData.obsFreqCount, 3);
    EXPECT_EQ(ModelData.currentIsoConfig, 0);
}
