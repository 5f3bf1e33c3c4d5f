// The failure of a read, from each reader that throws one: the file, the line the read stopped
// in and the reason, the message users see, and a Cancel that ends a read without an error.
#include "import/importfixture.h"
#include "platform/platformservices.h"

#include "platform/linereader.h"

#include <string>
#include <vector>

namespace {

using Kind = ReadFailure::Kind;

constexpr int kDbws = 4, kLhpm = 5, kMerix = 16, kFreeForm = 0, kFullprof = 14;

std::vector<ReadFailure> seen; // every failure reported during the test

class ReadFailures : public ImportTest {
protected:
    void (*savedObserver_)(const ReadFailure&) = nullptr;

    void SetUp() override
    {
        ImportTest::SetUp();
        seen.clear();
        savedObserver_ = platformServices.readFailed;
        platformServices.readFailed = [](const ReadFailure& f) { seen.push_back(f); };
    }
    void TearDown() override
    {
        platformServices.readFailed = savedObserver_;
        seen.clear();
        ImportTest::TearDown();
    }

    // The lines of a fixture file with line n (1-based) replaced, or the first n lines alone
    // when the replacement is null.
    static std::string edited(const std::string& name, int n, const char* replacement)
    {
        const std::string text = readfile(fixture(name));
        std::string out;
        int line = 0;
        for (size_t p = 0; p < text.size();) {
            const size_t e = text.find('\n', p);
            ++line;
            if (replacement == nullptr && line > n)
                break;
            out += (line == n && replacement != nullptr ? std::string(replacement)
                                                        : text.substr(p, e - p)) +
                   "\n";
            p = e + 1;
        }
        return out;
    }
    bool errorshown() const
    {
        for (const RecordedMessage& m : rec.log)
            if (m.caption == kCaptionError)
                return true;
        return false;
    }
};

// The head of a FULLPROF file without pattern lines (Cry 1): title, control line and lines 3,
// 5 and 9, five lines in all; nph phases.
std::string fullprofhead(int nph)
{
    return "x\n0 5 " + std::to_string(nph) + " 0 0 0 0 0 0 0 0 0 0 0 1 0 0\n0 0 1 0 1 0 4\n" +
           "5 0.10 1.00\n3.2 0 0\n";
}

} // namespace

// Lines counted by hand in each fixture: the record or value that fails, or for a file cut
// short the line after its last. The DBWS family and FULLPROF name the line group that failed
// in their messages; FULLPROF's refusals name file and line; MERIX says only that it failed.
TEST_F(ReadFailures, CarryTheFileTheLineAndTheReason)
{
    const std::string readError = "Error reading file";
    const std::string merix = readfile(fixture("merix/v44.str"));
    const struct {
        const char* name;
        int code;
        std::string text;
        Kind kind;
        int line;
        std::string reason;
        double stage;
        bool showsPlace;
    } cases[] = {
        // Record 2.1 gives no phase; no second try in the old layout is offered.
        {"DBWS without a phase", kDbws, edited("dbws/quartz.dbw", 2, "   0   0   0   2   1   1"),
         Kind::BadInput, 2, "No phase in the file (record 2.1 gives 0)", 0, false},
        // The cell record 11.71 is line 24: name 15, count 16, symbol 17, two atoms of two
        // records each 18-21, the records 11.51 and 11.61 at 22 and 23.
        {"LHPM cell without its third angle", kLhpm,
         edited("lhpm/rutile.lhp", 24, "  4.5937  4.5937  2.9587 90.0000 90.0000  0.0000"),
         Kind::BadInput, 24, "Error reading file - line: 11.710000", 11.71, false},
        {"LHPM without its last line", kLhpm, edited("lhpm/rutile.lhp", 34, nullptr),
         Kind::BadInput, 35, "Error reading file - line: 111.150000", 111.15, false},
        {"MERIX letter in a coordinate", kMerix,
         edited("merix/v44.str", 32, "O1 2 0 0.25 x.35 0.45 0.8 0 0 0 0 0 0 0 0 0"), Kind::BadInput,
         32, readError, 0, false},
        {"MERIX negative count", kMerix, edited("merix/v44.str", 4, "2 0 0 0 0 0 -2 0 0"),
         Kind::BadInput, 4, readError, 0, false},
        {"MERIX cut in the atoms", kMerix, merix.substr(0, merix.find("O1 2")), Kind::BadInput, 32,
         readError, 0, false},
        {"MERIX with a CR LF file cut in the atoms", kMerix,
         [&] {
             std::string t = merix.substr(0, merix.find("O1 2"));
             for (size_t p = 0; (p = t.find('\n', p)) != std::string::npos; p += 2)
                 t.insert(p, "\r");
             return t;
         }(),
         Kind::BadInput, 32, readError, 0, false},
        {"free-form keyword lines alone", kFreeForm, "TITL only a title\n", Kind::BadInput, 2,
         "Input error reading first line", 0, false},
        {"free-form line of separators", kFreeForm, ",,,\nC1 0 0 0\n", Kind::BadInput, 1,
         "No fields found in first line", 0, false},
        {"FULLPROF resolution file", kFullprof, "x\n0 5 1 0 0 0 0 0 0 0 0 1 0 0 0 0 0\n",
         Kind::BadInput, 2,
         "a resolution function read from a file (Res = 1 on the control line) is not read", 0,
         true},
        {"FULLPROF without its phase", kFullprof, fullprofhead(1), Kind::BadInput, 6,
         "Error reading file - line: 11.100000", 11.1, false},
        {"FULLPROF negative atom count", kFullprof,
         fullprofhead(1) + "One\n-1 0 0 0.0 0.0 1.0 0 0 0 0 0 0.0 0 0 0\n", Kind::BadInput, 7,
         "Error reading file - line: 11.200000", 11.2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freetestdataset();
        rec.log.clear();
        seen.clear();
        const std::string path = dir.write("in.txt", c.text);
        EXPECT_FALSE(importpath(c.code, path));
        ASSERT_EQ(seen.size(), 1u) << rec.Texts();
        const ReadFailure& f = seen[0];
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.file, path);
        EXPECT_EQ(f.line, c.line);
        EXPECT_EQ(f.reason, c.reason);
        EXPECT_EQ(f.stage, c.stage);
        // The message is the reason, after the file and line where the reader names them.
        const std::string message = c.showsPlace ? path + ", line " + std::to_string(c.line) +
                                                       ": " + c.reason
                                                 : c.reason;
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, message);
        EXPECT_EQ(rec.log[0].caption, kCaptionError);
    }
}

// A Cancel in a free-form file ends the read where it is and keeps the atoms read before; the
// failure says where, and no error is shown. The question counts records from the first after
// the keyword lines (C2 is record 2), the failure counts lines of the file (C2 is line 3).
TEST_F(ReadFailures, AFreeFormCancelIsNoError)
{
    const std::string question = "3rd fractional coordinate field not found in line 2";
    rec.AnswerTo(question, MsgAnswer::Cancel);
    const std::string path = dir.write(
        "in.txt", "TITL two atoms\nC1 0.1 0.2 0.3\nC2 0.5 0.5\nC3 0.7 0.7 0.7\n");
    ASSERT_TRUE(importpath(kFreeForm, path)) << rec.Texts();
    rec.CheckAllAnswersTaken();
    ASSERT_EQ(ModelData.inputAtomCount, 1);
    EXPECT_STREQ(inputAtoms[0].label, "C1");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::Cancelled);
    EXPECT_EQ(seen[0].file, path);
    EXPECT_EQ(seen[0].line, 3);
    EXPECT_EQ(seen[0].reason, question);
    EXPECT_EQ(seen[0].message(), "");
    EXPECT_FALSE(errorshown()) << rec.Texts();
}

// Declining to read a DBWS file again in the old layout ends the import without an error.
TEST_F(ReadFailures, ADeclinedSecondTryIsNoError)
{
    rec.AnswerTo("Error reading file - line: 11.410000 - do you want to try again assuming old "
                 "(9002) format?",
                 MsgAnswer::Cancel);
    EXPECT_FALSE(importtext(kDbws, edited("dbws/quartz.dbw", 21, nullptr), "cut.dbw"));
    rec.CheckAllAnswersTaken();
    EXPECT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(errorshown()) << rec.Texts();
}
