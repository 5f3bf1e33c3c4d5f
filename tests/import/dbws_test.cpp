// The DBWS and LHPM reader: the title from the phase name, the chosen one of several phases,
// both atom-line layouts, the anisotropic record, the end of the scattering-factor tables,
// the second 10.1 record, the old (9002) layout after its question, and files cut short.
#include "import/dbws.h"
#include "import/importservices.h"
#include "import/importfixture.h"

#include <string>
#include <vector>

namespace {

class Dbws : public ImportTest {
protected:
    // Splits the fixture's text at each '\n' and drops the newline, so a file that ends in a
    // newline gives no empty last entry; the tests edit these lines and rebuild the text with
    // join.
    static std::vector<std::string> lines(const std::string& file)
    {
        std::vector<std::string> out;
        const std::string text = readfile(fixture(file));
        for (size_t p = 0; p < text.size();) {
            const size_t e = text.find('\n', p);
            out.push_back(text.substr(p, e - p));
            p = e + 1;
        }
        return out;
    }
    // Puts a '\n' after every line, the last one included, so join(lines(f)) gives back a file
    // that ends in a newline.
    static std::string join(const std::vector<std::string>& l)
    {
        std::string t;
        for (const std::string& s : l)
            t += s + "\n";
        return t;
    }
    static size_t find(const std::vector<std::string>& l, const std::string& start)
    {
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].compare(0, start.size(), start) == 0)
                return i;
        ADD_FAILURE() << "no line " << start;
        return 0;
    }
    // The value the chooser lambdas return. It is static because those lambdas capture nothing. 2
    // picks the second data set and 0 declines the choice.
    static int chosen;
};
int Dbws::chosen = 0;

} // namespace

TEST_F(Dbws, OnePhaseBothAtomLayoutsAndTheTitleFromThePhase)
{
    // With one phase the reader must not ask which data set to read, so a call to the chooser
    // fails the test.
    importServices.chooseDataSet = [] {
        ADD_FAILURE() << "chooser shown";
        return 0;
    };
    // Format 4 is the DBWS reader. On failure rec.Texts() prints every message that was recorded.
    ASSERT_TRUE(importpath(4, fixture("dbws/quartz.dbw"))) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "Quartz low");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P 32 2 1");
    EXPECT_NEAR(ModelData.cell[0], 4.9134, 1e-12);
    // Cell angles are stored in radians, so dividing by kDeg compares them in degrees.
    EXPECT_NEAR(ModelData.cell[5] / kDeg, 120.0, 1e-9);
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[0].label, "SI1"); // first layout: element SI+4 in columns 5-8
    EXPECT_EQ(inputAtoms[0].type, 14);
    EXPECT_NEAR(inputAtoms[0].x, 0.4697, 1e-12);
    EXPECT_STREQ(inputAtoms[1].label, "O1"); // second layout: number 3, element O-2
    EXPECT_EQ(inputAtoms[1].type, 8);
    EXPECT_NEAR(inputAtoms[1].y, 0.2669, 1e-12);
    EXPECT_NEAR(inputAtoms[1].z, 0.1191, 1e-12);
}

TEST_F(Dbws, TheChosenOfThreePhases)
{
    importServices.chooseDataSet = [] { return chosen; };
    chosen = 2;
    ASSERT_TRUE(importpath(4, fixture("dbws/threephases.dbw"))) << rec.Texts();
    ASSERT_EQ(AppState.dataSetCount, 2); // the second pass stops at the chosen phase
    // Only the first phase's title is collected before the chosen one, and it comes from its phase
    // name.
    EXPECT_STREQ(AppState.dataSetNames[0], "Quartz low");
    EXPECT_STREQ(ModelData.title, "Rutile");
    EXPECT_STREQ(ModelData.spaceGroupHM, "P 42/m n m");
    EXPECT_NEAR(ModelData.cell[2], 2.9587, 1e-12);
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_STREQ(inputAtoms[0].label, "TI1");
    EXPECT_NEAR(inputAtoms[1].x, 0.3048, 1e-12);
    chosen = 0;
    // The chooser now returns 0, which declines the choice. The import fails, and fortfile() being
    // null shows the reader closed its file on this path as well.
    EXPECT_FALSE(importpath(4, fixture("dbws/threephases.dbw")));
    EXPECT_EQ(fortfile(), nullptr);
}

TEST_F(Dbws, RecordVariants)
{
    const std::vector<std::string> base = lines("dbws/quartz.dbw");
    // These are the indices of the first scattering-factor table record and the 10.1 record. The
    // 10.1 record is found by its fixture text.
    const size_t table = find(base, "  0.0000  5.0000");
    const size_t record10 = find(base, "ABCDEFGH");
    const struct {
        const char* what;
        // Each case gets its own copy of the base lines and the two indices, and returns the
        // edited file. imported is the result importtext must give.
        std::vector<std::string> (*change)(std::vector<std::string>, size_t, size_t);
        bool imported;
    } cases[] = {
        {"a first table record with a third number ends the table",
         [](std::vector<std::string> l, size_t t, size_t) {
             l[t] = "  1.0000  2.0000  3.0000";
             // The first table record is given three numbers and the two records after it are
             // removed, so the table ends there and the rest of the file still lines up.
             l.erase(l.begin() + t + 1, l.begin() + t + 3);
             return l;
         },
         true},
        {"a short 10.1 record is followed by a second",
         [](std::vector<std::string> l, size_t, size_t r) {
             // At 20 characters this is a short record, so the reader then reads the inserted line
             // as the second 10.1 record.
             l[r] = "ABCDEFGHIJKLMNOPQRST";
             l.insert(l.begin() + r + 1, "second 10.1 record");
             return l;
         },
         true},
        {"a 10.1 record with text in columns 17-32 is followed by a second",
         [](std::vector<std::string> l, size_t, size_t r) {
             // 32 characters fill columns 17-32, which also calls for a second record.
             l[r] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456";
             l.insert(l.begin() + r + 1, "second 10.1 record");
             return l;
         },
         true},
        {"a missing second 10.1 record shifts every record", // then the retry is declined
         [](std::vector<std::string> l, size_t, size_t r) {
             // A short record with no second one makes the next record get read as the second 10.1
             // record. Every later record shifts and the read fails. The Cancel pushed below
             // declines the old-layout retry.
             l[r] = "ABCDEFGHIJKLMNOPQRST";
             return l;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The data set and the log are reset so that each case starts empty and its messages stand
        // alone.
        freetestdataset();
        rec.log.clear();
        if (!c.imported)
            rec.answers.push_back(MsgAnswer::Cancel);
        EXPECT_EQ(importtext(4, join(c.change(base, table, record10)), "v.dbw"), c.imported)
            << rec.Texts();
        if (c.imported) {
            EXPECT_EQ(ModelData.inputAtomCount, 2);
            EXPECT_STREQ(ModelData.title, "Quartz low");
        }
        EXPECT_EQ(fortfile(), nullptr);
    }
}

TEST_F(Dbws, OldLayoutAfterTheQuestion)
{
    // AnswerTo answers Ok only to this exact text, which carries the failing record as a number.
    rec.AnswerTo("Error reading file - line: 11.930000 - do you want to try again assuming old "
                 "(9002) format?",
                 MsgAnswer::Ok);
    ASSERT_TRUE(importpath(4, fixture("dbws/old9002.dbw"))) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "Rutile");
    EXPECT_EQ(ModelData.inputAtomCount, 2);
    // This passes only if the question was actually asked and answered.
    rec.CheckAllAnswersTaken();
}

TEST_F(Dbws, FailuresInTheOldLayoutEndTheImport)
{
    std::vector<std::string> l = lines("dbws/old9002.dbw");
    // The text x.y in a numeric field of the TI1 atom record fails the old-layout read as well.
    l[find(l, "TI1")] = "TI1 TI            0.0000  x.y";
    // Ok accepts the retry. The old-layout read then fails at the same record, so exactly two
    // messages follow: the question, then the plain error with caption Error.
    rec.answers.push_back(MsgAnswer::Ok);
    EXPECT_FALSE(importtext(4, join(l), "bad.dbw"));
    ASSERT_EQ(rec.log.size(), 2u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Error reading file - line: 11.410000 - do you want to try again "
                               "assuming old (9002) format?");
    EXPECT_EQ(rec.log[1].text, "Error reading file - line: 11.410000");
    EXPECT_EQ(rec.log[1].caption, "Error");
}

TEST_F(Dbws, AnisotropicRecordAndAFileWithoutPhase)
{
    // Only the atoms' positions reach the data set; the record is read whatever it holds.
    std::vector<std::string> l = lines("dbws/quartz.dbw");
    // The line two after the SI1 atom line is replaced by six anisotropic values.
    l[find(l, "SI1") + 2] = "  0.0040  0.0050  0.0060  0.0000  0.0000  0.0000";
    ASSERT_TRUE(importtext(4, join(l), "aniso.dbw")) << rec.Texts();
    EXPECT_EQ(ModelData.inputAtomCount, 2);

    l = lines("dbws/quartz.dbw");
    // The third number of the second line is the phase count. Here it is 0.
    l[1] = "   0   0   0   2   1   1";
    rec.log.clear();
    EXPECT_FALSE(importtext(4, join(l), "nophase.dbw"));
    EXPECT_TRUE(rec.Saw("No phase in the file")) << rec.Texts();
    EXPECT_EQ(fortfile(), nullptr);
}

TEST_F(Dbws, LhpmFileAndOneCutShort)
{
    ASSERT_TRUE(importpath(5, fixture("lhpm/rutile.lhp"))) << rec.Texts();
    EXPECT_STREQ(ModelData.title, "Rutile");
    EXPECT_EQ(ModelData.inputAtomCount, 2);
    std::vector<std::string> l = lines("lhpm/rutile.lhp");
    // Dropping the last line makes the read fail at record 111.15. LHPM gives a single error and
    // no retry question.
    l.resize(l.size() - 1);
    rec.log.clear();
    EXPECT_FALSE(importtext(5, join(l), "cut.lhp"));
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "Error reading file - line: 111.150000");
    EXPECT_EQ(rec.log[0].caption, "Error");
}

TEST_F(Dbws, MoreThanTenPhases)
{
    std::vector<std::string> l = lines("dbws/quartz.dbw");
    // A phase count of 12 first gives the warning. The reader then looks for a second phase that
    // the file does not have, fails, and the retry question is cancelled.
    l[1] = "   0   0  12   2   1   1";
    rec.log.clear();
    rec.answers.push_back(MsgAnswer::Cancel);
    EXPECT_FALSE(importtext(4, join(l), "many.dbw")); // phase 2 is missing: retry declined
    EXPECT_EQ(rec.log.at(0).text, " Number of phases larger than 10 - excess ignored");
}
