// The import flow's services: the code-to-reader table and the dispatcher, the current
// format, the file question, the line skippers, the data-set names, the 3 x 3 inversion and
// the read-failure message.
#include "import/importfixture.h"
#include "import/importservices.h"

#include "import/importformats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

// Adds nothing to ImportTest; it only names this group of tests.
class ImportFlow : public ImportTest
{
};

// The chooseDataSet hook installed below is a lambda that captures nothing, so the counters it
// uses live here at file scope.
int stubCalls = 0;
int chosenSet = 0;

} // namespace

// For every code without a reader, importfile returns false and logs exactly one message naming
// the format. Codes outside 0..kImportCodeCount-1 (here -1 and kImportCodeCount itself) also
// return false and speak of "unknown files".
TEST_F(ImportFlow, CodesWithoutAReaderSayItAndGiveFalse)
{
    for (int code = 0; code < kImportCodeCount; ++code) {
        if (importreader(code) != nullptr)
            continue;
        SCOPED_TRACE(code);
        rec.log.clear();
        EXPECT_FALSE(importfile(code));
        ASSERT_EQ(rec.log.size(), 1u);
        EXPECT_EQ(rec.log[0].text, std::string("Import of ") + AppState.importFormatNames[code] +
                                       " files is not available yet.");
    }
    rec.log.clear();
    EXPECT_FALSE(importfile(-1));
    EXPECT_FALSE(importfile(kImportCodeCount));
    EXPECT_TRUE(rec.Saw("Import of unknown files"));
}

// Every row of kImportReaders must carry a code from the choice list, no code may appear in two
// rows, and importreader(code) must return that row's read function. The list offers 23 codes; 17
// and 18 are not among them.
TEST_F(ImportFlow, EveryTableRowIsAnOfferedCodeOnce)
{
    // The codes of the format choice list (the window fills AppState.importCodeTable with
    // them; the core tests run without it).
    const int offeredCodes[kImportChoiceCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  19, 9, 10,
                                             11, 12, 13, 14, 15, 16, 21, 20, 22, 23, 24};
    for (int i = 0; i < kImportReaderCount; ++i) {
        const int code = kImportReaders[i].code;
        EXPECT_NE(std::find(offeredCodes, offeredCodes + kImportChoiceCount, code),
                  offeredCodes + kImportChoiceCount)
            << code;
        for (int j = 0; j < i; ++j)
            EXPECT_NE(kImportReaders[j].code, code);
        EXPECT_EQ(importreader(code), kImportReaders[i].read);
    }
    EXPECT_NE(importreader(0), nullptr); // free-form
}

// If the options are cancelled, the file chooser is never called. If the options are accepted but
// the chooser returns an empty path (Cancel), it is called once. Both routes return false without
// any message.
TEST_F(ImportFlow, CancelInTheOptionsOrTheFileDialogReadsNothing)
{
    optionsAnswer = false;
    EXPECT_FALSE(importtext(0, "C1 0.1 0.2 0.3\n"));
    EXPECT_EQ(FakeChooser::calls, 0);
    optionsAnswer = true;
    FakeChooser::path.clear();
    EXPECT_FALSE(importfile(0));
    EXPECT_EQ(FakeChooser::calls, 1);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// setimportformat stores the code, clears importAsMolecule for every code except 1 (which keeps
// 1), and always resets dataSetCount to 0.
TEST_F(ImportFlow, SetImportFormatClearsMoleculeButForFdatAndForgetsDataSets)
{
    struct Case {
        int code;
        int molecule;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {3, 0}, {15, 0}};
    for (const Case& c : cases) {
        AppState.importAsMolecule = 1;
        AppState.dataSetCount = 3;
        setimportformat(c.code);
        EXPECT_EQ(AppState.importFormat, c.code);
        EXPECT_EQ(AppState.importAsMolecule, c.molecule) << c.code;
        EXPECT_EQ(AppState.dataSetCount, 0);
    }
}

// The extension is stored with its dot, and the chooser's filter drops it: ".inp" gives "inp",
// ".abc" gives "abc", and "." gives an empty filter. The title reads "Import <format> File", the
// kind reads "<format> files", and the chosen path is kept in importFilePath.
TEST_F(ImportFlow, FileQuestionNamesTheFormatAndFiltersOnItsExtension)
{
    struct Case {
        int code;
        const char* extension; // as stored
        const char* filter;
    };
    const Case cases[] = {{0, ".inp", "inp"}, {3, ".abc", "abc"}, {15, ".", ""}};
    const std::string path = dir.write("x.inp", "C1 0 0 0\n");
    for (const Case& c : cases) {
        setimportformat(c.code);
        std::snprintf(AppState.importExtensions[c.code], sizeof AppState.importExtensions[c.code],
                      "%s", c.extension);
        FakeChooser::path = path;
        FILE* f = openimportfile(false);
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(FakeChooser::title,
                  std::string("Import ") + AppState.importFormatNames[c.code] + " File");
        EXPECT_EQ(FakeChooser::kind, std::string(AppState.importFormatNames[c.code]) + " files");
        EXPECT_EQ(FakeChooser::extension, c.filter);
        EXPECT_EQ(AppState.importFilePath, path);
    }
}

TEST_F(ImportFlow, LongPathsAreKeptWholeAndUnopenableFilesRefused)
{
    // A file 400 characters deep (Linux paths reach 4096): opened, and its path kept whole.
    setimportformat(0);
    std::string folder = dir.path();
    // Appends "/" plus 100 'a's until the folder is at least 400 characters long; with a temporary
    // folder's path in front, that takes a few rounds.
    while (folder.size() < 400)
        folder += "/" + std::string(100, 'a');
    std::filesystem::create_directories(folder);
    const std::string deep = folder + "/atoms.inp";
    {
        std::ofstream(deep) << "C1 0 0 0\n";
    }
    FakeChooser::path = deep;
    FILE* f = openimportfile(true);
    ASSERT_NE(f, nullptr) << rec.Texts();
    std::fclose(f);
    EXPECT_EQ(AppState.importFilePath, deep);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();

    // A nonexistent path of 301 characters: openimportfile returns null and logs one "File open
    // failed" captioned "Message", not "Error".
    FakeChooser::path = "/" + std::string(300, 'a'); // no such file
    EXPECT_EQ(openimportfile(true), nullptr);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "File open failed");
    EXPECT_EQ(rec.log[0].caption, "Message");
}

// readnoncomment skips lines that start with '!' and lines that are empty or hold only spaces, but
// keeps " \tx". readnonblank, called next, returns the spaces-only line that readnoncomment would
// skip. Both return false at end of file, and readnoncomment also returns false on a file holding
// only comments and blanks.
TEST_F(ImportFlow, LineSkippers)
{
    const std::string text = "! comment\n\n   \n!\n \tx\n   \nlast\n";
    importStream = std::fopen(dir.write("lines.txt", text).c_str(), "r");
    ASSERT_NE(importStream, nullptr);
    ImportLine line;
    ASSERT_TRUE(readnoncomment(line));
    EXPECT_STREQ(line, " \tx\n"); // a tab counts as a character
    ASSERT_TRUE(readnonblank(line));
    EXPECT_STREQ(line, "   \n"); // blanks count as content here
    ASSERT_TRUE(readnoncomment(line));
    EXPECT_STREQ(line, "last\n");
    EXPECT_FALSE(readnoncomment(line));
    EXPECT_FALSE(readnonblank(line));
    std::fclose(importStream);

    importStream = std::fopen(dir.write("comments.txt", "!a\n  \n!b\n").c_str(), "r");
    EXPECT_FALSE(readnoncomment(line));
}

// A 300-character line is read one piece at a time: the first piece has exactly kImportLineSize
// characters plus its terminator. The '#' guard bytes directly after the buffer must be unchanged,
// which shows nothing was written past it.
TEST_F(ImportFlow, LongLinesComeInPiecesWithinTheBuffer)
{
    const std::string text = std::string(300, 'x') + "\n";
    importStream = std::fopen(dir.write("long.txt", text).c_str(), "r");
    struct {
        ImportLine line;
        char guard[8];
    } buf;
    std::memset(&buf, '#', sizeof buf);
    ASSERT_TRUE(readnonblank(buf.line));
    EXPECT_EQ(std::strlen(buf.line), static_cast<size_t>(kImportLineSize));
    for (char g : buf.guard)
        EXPECT_EQ(g, '#');
}

// Names are stored at 1-based positions 1 to 100. The 40-character second name is kept as its
// first 31 characters. Position 101 is refused with one Warning and the count stays at 100.
// Positions 0 and 101 read back as empty strings.
TEST_F(ImportFlow, DataSetNamesUpToAHundredCutTo31)
{
    setimportformat(3);
    const std::string longName(40, 'n');
    for (int n = 1; n <= 100; ++n)
        ASSERT_TRUE(
            adddatasetname(n == 2 ? longName.c_str() : ("set" + std::to_string(n)).c_str(), n));
    EXPECT_TRUE(rec.log.empty());
    EXPECT_FALSE(adddatasetname("extra", 101));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "More than 100 data sets: remainder ignored");
    EXPECT_EQ(rec.log[0].caption, "Warning");
    EXPECT_EQ(AppState.dataSetCount, 100);
    EXPECT_STREQ(datasetname(100), "set100");
    EXPECT_EQ(std::string(datasetname(2)), std::string(31, 'n'));
    EXPECT_STREQ(datasetname(101), "");
    EXPECT_STREQ(datasetname(0), "");
}

// Without a hook, choosedataset returns 0 (Cancel). With a hook, an answer from 1 to the stored
// count (2) is passed through, while 0, 3 and -1 all become 0. The hook is called once per
// choosedataset, 4 times in all.
TEST_F(ImportFlow, ChosenDataSetComesFromTheHookWithinTheStoredOnes)
{
    setimportformat(3);
    adddatasetname("a", 1);
    adddatasetname("b", 2);
    EXPECT_EQ(choosedataset(), 0); // no chooser: Cancel
    importServices.chooseDataSet = [] {
        ++stubCalls;
        return chosenSet;
    };
    struct Case {
        int answer, result;
    };
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{3, 0}, Case{-1, 0}}) {
        chosenSet = c.answer;
        EXPECT_EQ(choosedataset(), c.result) << c.answer;
    }
    EXPECT_EQ(stubCalls, 4);
}

TEST_F(ImportFlow, InvertMatrix3GivesTheInverseAndTheDeterminant)
{
    // A monoclinic cell's axes (columns) and its inverse, by hand: det = a b c sin(beta).
    const double beta = 100.0 * 3.14159265358979 / 180.0;
    // Row-major storage: element (i, k) is m[3 * i + k], as in the product check below.
    double m[9] = {10, 0, 0, 0, 12, 0, 8 * std::cos(beta), 0, 8 * std::sin(beta)};
    const double original[9] = {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]};
    const double det = invertmatrix3(m);
    // The determinant is 10 × 12 × 8 × sin 100°, which is 960 × 0.98481, or about 945.4.
    EXPECT_NEAR(std::fabs(det), 10 * 12 * 8 * std::sin(beta), 1e-9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += original[3 * i + k] * m[3 * k + j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12);
        }
    // The third row of this matrix is twice the second, so the determinant is 0; invertmatrix3
    // must return 0.0 and leave the matrix byte for byte unchanged.
    double singular[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
    const double kept[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
    EXPECT_EQ(invertmatrix3(singular), 0.0);
    EXPECT_EQ(std::memcmp(singular, kept, sizeof kept), 0);
}

TEST_F(ImportFlow, ReadFailureNamesTheStageAsAReal)
{
    // The stage is printed as a real number with six decimals: 5.1 gives "5.100000". readfailure
    // logs the same text captioned "Error".
    EXPECT_EQ(readfailuretext(5.1), "Error reading file - line: 5.100000");
    readfailure(11.41);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Error reading file - line: 11.410000");
    EXPECT_EQ(rec.log[0].caption, "Error");
}
