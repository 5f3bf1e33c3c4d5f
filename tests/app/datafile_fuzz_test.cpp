// A damage tool for data files: a good file cut after every line, cut inside lines, with
// bytes replaced, with fields replaced by hostile numbers and every number field in turn
// replaced by a non-number, also in a file without a VERS line that starts with its force-field
// section. No variant may crash or leave a partly read data set: a read either succeeds with a
// consistent data set that writes a file which reads back, or fails with a message and leaves
// the previous data set as it was.
#include "app/datafile.h"

#include "app/datafile_testing.h"
#include "base/modeldata.h"
#include "support/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Fields a damaged file may hold where a good one has a number or a word.
const char* const kHostileFields[] = {"2147483647", "-2147483648", "-1", "0", "99999999",
                                      "1e308", "-1e308", "nan", "", "x", "3.5", "17", "193"};

struct Damage {
    int read = 0, refused = 0;
};

// The questions a data file can make the reader ask, with the answer that keeps the data.
const ScriptedAnswer kReaderQuestions[] = {
    {"Not all atom types in the list are used - do you want to delete the unused ones?",
     MsgAnswer::Cancel},
};

// A damaged file may make the reader ask one of its own questions, any number of times: each
// such question is answered as listed when it comes. Any other question fails the test as it
// does with every recorder.
class ReaderQuestionRecorder : public ScopedRecorder {
public:
    MsgAnswer Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        if (buttons != MsgButtons::Ok)
            for (const ScriptedAnswer& q : kReaderQuestions)
                if (text.find(q.fragment) != std::string::npos)
                    AnswerTo(q.fragment, q.answer);
        return ScopedRecorder::Show(text, caption, buttons);
    }
};

class DataFileFuzzTest : public DataFileTest {
protected:
    // Installed over the fixture's recorder for the damaged files (same name on purpose: every
    // message of these tests goes to this one).
    ReaderQuestionRecorder rec;
    std::string good;     // the file that is damaged
    std::string previous; // the data set in place before each read, as written
    std::string previousPath;

    void SetUp() override
    {
        DataFileTest::SetUp();
        good = readfile(fixturepath("every_kind.knr"));
        previousPath = fixturepath("spacegroup.knr");
        loadprevious();
        previous = written("previous.knr");
        ASSERT_FALSE(previous.empty());
    }
    void loadprevious()
    {
        ASSERT_EQ(readdatafile(previousPath.c_str()), 1);
    }
    // Every count within its array, every list present where a count says so.
    static void expectconsistent()
    {
        const ModelDataBlock& m = ModelData;
        EXPECT_LE(m.inputAtomCount, m.inputAtomCapacity);
        EXPECT_TRUE(m.inputAtomCount == 0 || inputAtoms != nullptr);
        EXPECT_LE(m.atomTypeCount, m.atomTypeCapacity);
        EXPECT_TRUE(m.atomTypeCount == 0 || atomTypes != nullptr);
        EXPECT_GE(m.symOpCount, 0);
        EXPECT_LE(m.symOpCount, kSymOpSlots);
        EXPECT_GE(m.speciesCount, 0);
        EXPECT_LE(m.speciesCount, kSpeciesSlots);
        EXPECT_LE(m.symElementCount, kSymOpSlots);
        for (const SpeciesRecord& s : m.species)
            for (int c = 0; c < kIsoConfigs; ++c) {
                EXPECT_LE(s.obsCount[c], s.obsCapacity[c]);
                EXPECT_TRUE(s.obsCount[c] == 0 || s.fobs[c] != nullptr);
            }
        for (int c = 0; c < kIsoConfigs; ++c)
            for (int k = 0; k < kSpecKinds; ++k) {
                EXPECT_LE(m.obsSpecXCount[c][k], m.obsSpecXCapacity[c][k]);
                for (int j = 0; j < kSpecComponents; ++j)
                    EXPECT_LE(m.obsSpecYCount[c][k][j], m.obsSpecYCapacity[c][k][j]);
            }
        for (int curve = 0; curve < kPedCurves; ++curve) {
            EXPECT_GE(m.pedCurveCount[curve], 0);
            EXPECT_LE(m.pedCurveCount[curve], kPedCurveFcons);
        }
        EXPECT_GE(m.isoPairCount[0], 0);
        EXPECT_LE(m.isoPairCount[1], 4);
        EXPECT_LE(std::strlen(m.title), 80u);
    }
    // Reads one damaged variant and checks the outcome; true when it was read.
    bool trial(const std::string& text, Damage& tally, bool mustFail)
    {
        rec.log.clear();
        const int result = readdatafile(dir.write("damaged.knr", text).c_str());
        if (result == 1) {
            EXPECT_FALSE(mustFail) << "a cut file was read without a word";
            ++tally.read;
            expectconsistent();
            // What was read writes a file that reads back, and after one such round (which
            // settles what the format cannot carry: digits beyond six decimals, a curve
            // without numbers, a reported block) the writes repeat byte for byte.
            const std::string once = written("once.knr");
            EXPECT_FALSE(once.empty()) << rec.Texts();
            EXPECT_EQ(readdatafile(dir.file("once.knr").c_str()), 1) << rec.Texts();
            const std::string twice = written("twice.knr");
            EXPECT_EQ(readdatafile(dir.file("twice.knr").c_str()), 1) << rec.Texts();
            EXPECT_EQ(written("thrice.knr"), twice);
            loadprevious();
            return true;
        }
        ++tally.refused;
        EXPECT_FALSE(rec.log.empty()) << "a refused file without a message";
        bool error = false;
        for (const RecordedMessage& m : rec.log)
            error = error || m.caption == "Error";
        EXPECT_TRUE(error) << rec.Texts();
        const size_t messages = rec.log.size();
        EXPECT_EQ(written("check.knr"), previous) << "a partly read data set was left";
        EXPECT_EQ(rec.log.size(), messages);
        return false;
    }
};

} // namespace

TEST_F(DataFileFuzzTest, FileCutAfterEveryLineIsRefusedWithAMessage)
{
    const std::vector<DamagedText> cuts = cutafterlines(good);
    Damage tally;
    for (const DamagedText& v : cuts) {
        SCOPED_TRACE(v.what);
        trial(v.text, tally, true);
        if (HasFailure())
            break;
    }
    EXPECT_EQ(tally.refused, static_cast<int>(cuts.size()));
    ASSERT_EQ(readdatafile(fixturepath("every_kind.knr").c_str()), 1);
}

TEST_F(DataFileFuzzTest, FileCutInsideLinesNeverLeavesAPartlyReadDataSet)
{
    Damage tally;
    for (const DamagedText& v : cutinsidelines(good)) {
        SCOPED_TRACE(v.what);
        trial(v.text, tally, false);
        if (HasFailure())
            break;
    }
    EXPECT_GT(tally.read, 0);
    EXPECT_GT(tally.refused, 0);
}

TEST_F(DataFileFuzzTest, ReplacedBytesNeverLeaveAPartlyReadDataSet)
{
    Xorshift random(fuzzseed(0x5eed1234abcdULL));
    Damage tally;
    int t = 0;
    for (const DamagedText& v : replacedbytes(good, random, fuzztrials(1500))) {
        SCOPED_TRACE("trial " + std::to_string(t++) + ", " + v.what);
        trial(v.text, tally, false);
        if (HasFailure())
            break;
    }
    EXPECT_GT(tally.read, 0);
    EXPECT_GT(tally.refused, 0);
}

TEST_F(DataFileFuzzTest, HostileFieldsNeverLeaveAPartlyReadDataSet)
{
    Xorshift random(fuzzseed(0xfeedULL));
    const std::vector<size_t> starts = linestarts(good);
    Damage tally;
    const int kTrials = fuzztrials(1200);
    for (int t = 0; t < kTrials && !HasFailure(); ++t) {
        // Replace one field (not the tag) of one line.
        const size_t k = random.below(starts.size());
        const size_t from = starts[k];
        const size_t end = good.find('\n', from);
        std::string line = good.substr(from, end - from);
        const std::vector<std::pair<size_t, size_t>> fields = fieldspans(line);
        if (fields.size() < 2)
            continue;
        const auto field = fields[1 + random.below(fields.size() - 1)];
        const char* hostile = kHostileFields[random.below(std::size(kHostileFields))];
        line.replace(field.first, field.second - field.first, hostile);
        SCOPED_TRACE("trial " + std::to_string(t) + ": " + line);
        std::string text = good;
        text.replace(from, end - from, line);
        trial(text, tally, false);
    }
    EXPECT_GT(tally.read, 0);
    EXPECT_GT(tally.refused, 0);
}

TEST_F(DataFileFuzzTest, EveryNumberFieldReplacedByANonNumberIsRefusedNamingIt)
{
    // The lines of the data file's own tags and every kind of force-field line (the Cartesian
    // block falls back to P1 by design); text fields are left alone.
    std::vector<std::string> numericTags = {"VERS", "FLG1", "FLG2", "FLG3", "FLG4", "PFLG", "CON1",
                                            "CON2", "CON3", "ORIE", "SYM1", "CELL", "LATT", "ROTA",
                                            "ATOM", "ATTY", "ATFT", "SPFT", "SPFL", "FFAC", "OBS0",
                                            "OBS1", "OBS2", "LSQC", "NRPR", "NRP2", "NRP3", "SPCV",
                                            "IRNO", "IROB", "RANO", "RAOB", "FCPM", "FCUR", "ISO1",
                                            "ISO2", "NRVD", "NRVO", "THRM"};
    const std::vector<std::string>& force = forcelinekinds();
    numericTags.insert(numericTags.end(), force.begin(), force.end());
    Damage tally;
    std::vector<std::string> kindsSeen;
    const std::vector<FieldDamage> damages = numberfielddamages(good, numericTags, kindsSeen);
    std::vector<std::string> forceKindsRefused;
    for (const FieldDamage& d : damages) {
        SCOPED_TRACE("line " + std::to_string(d.line) + ", field " + std::to_string(d.field) +
                     " (" + d.kind + "): " + d.bad);
        EXPECT_FALSE(trial(d.text, tally, true));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        const std::string& message = rec.log[0].text;
        const std::string where = "File read error: " + dir.file("damaged.knr") + ", line " +
                                  std::to_string(d.line) + ", field " + std::to_string(d.field);
        EXPECT_EQ(message.rfind(where + " (", 0), 0u) << message;
        EXPECT_NE(message.find(std::string(": \"") + d.bad + "\" is not"), std::string::npos)
            << message;
        if (std::find(force.begin(), force.end(), d.kind) != force.end()) {
            // A force-field line names its field by the line's kind.
            EXPECT_EQ(message.rfind(where + " (" + d.kind + "): ", 0), 0u) << message;
            if (std::find(forceKindsRefused.begin(), forceKindsRefused.end(), d.kind) ==
                forceKindsRefused.end())
                forceKindsRefused.push_back(d.kind);
        }
        if (HasFatalFailure())
            break;
    }
    EXPECT_EQ(kindsSeen.size(), numericTags.size());
    // Every force-field kind that has number fields in the file was damaged (the INTM pair
    // lines of the empty record have none, but those of the other records do).
    EXPECT_EQ(forceKindsRefused.size(), force.size());
    EXPECT_GT(tally.refused, 250);
}

TEST_F(DataFileFuzzTest, ForceFieldLinesDamagedBeforeAnyVersLineAreRefusedAsNotADataFile)
{
    // The good file without its VERS line: the title, then its force-field section. Each
    // number field of the section in turn is replaced by a non-number; a damaged item or pair
    // line is also widened with blanks in front, so that it is longer than every line before
    // it and the line reader's text grows while the record reads its items.
    const size_t first = good.find("\nFFLG ") + 1;
    const size_t last = good.find("\nATTY ") + 1;
    ASSERT_GT(first, 0u);
    ASSERT_GT(last, first);
    const std::string unversioned = good.substr(0, good.find('\n') + 1) +
                                    good.substr(first, last - first);
    const std::vector<std::string>& force = forcelinekinds();
    std::vector<std::string> kindsSeen;
    const std::vector<FieldDamage> damages = numberfielddamages(unversioned, force, kindsSeen);
    const std::string wide(300, ' ');
    Damage tally;
    for (const FieldDamage& d : damages) {
        SCOPED_TRACE("line " + std::to_string(d.line) + ", field " + std::to_string(d.field) +
                     " (" + d.kind + "): " + d.bad);
        std::string text = d.text;
        if (d.kind.find(' ') != std::string::npos) {
            const std::vector<size_t> starts = linestarts(text);
            text.insert(starts[static_cast<size_t>(d.line - 1)], wide);
        }
        EXPECT_FALSE(trial(text, tally, true));
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        const std::string& message = rec.log[0].text;
        EXPECT_EQ(message.rfind(dir.file("damaged.knr") + " is not a KELNARO data file: line " +
                                    std::to_string(d.line) + " is not a data-file line (",
                                0),
                  0u)
            << message;
        EXPECT_NE(message.find(std::string("\"") + d.bad + "\" is not"), std::string::npos)
            << message;
        EXPECT_NE(message.find("), and no VERS line came before it."), std::string::npos)
            << message;
        if (HasFatalFailure())
            break;
    }
    EXPECT_EQ(kindsSeen.size(), force.size());
    EXPECT_EQ(tally.refused, static_cast<int>(damages.size()));
}
