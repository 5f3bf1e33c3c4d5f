// Trimming, file names, program-folder paths, keyword comparison and time stamps.
#include "base/strutil.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

// Each row gives the three switches (cut leading blanks, cut trailing blanks, remove every blank)
// and the length limit. The rows show that tab, carriage return and newline count as blanks, and
// that a text only blanks becomes empty whichever end is cut. The last row pairs limit 0 with a
// one-character text that has nothing to cut.
TEST(TrimBlanks, ModesAndLimits)
{
    const struct {
        const char* in;
        int lead, trail, all, maxLength;
        const char* out;
    } cases[] = {
        {" C 1 2 ", 1, 1, 1, 7, "C12"},
        {" C 1 2 ", 1, 1, 0, 7, "C 1 2"},
        {"     ", 1, 1, 0, 80, ""},
        {"     ", 0, 1, 0, 80, ""},
        {"  ab  ", 1, 0, 0, 80, "ab  "},
        {"  ab  ", 0, 1, 0, 80, "  ab"},
        {"\tx y\r\n", 1, 1, 0, 80, "x y"},
        {"ab   ", 0, 1, 0, 5, "ab   "},    // as long as the limit: trailing blanks stay
        {"ab   ", 0, 1, 0, 6, "ab"},
        {"a b c d", 0, 0, 1, 3, "abc d"},  // only the first maxLength characters
        {"", 1, 1, 1, 80, ""},
        {"x", 1, 1, 1, 0, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.in + "]");
        char buf[128];
        // The text is copied into a writable buffer because trimblanks changes its argument in
        // place; a string literal cannot be written.
        std::snprintf(buf, sizeof buf, "%s", c.in);
        trimblanks(buf, c.lead, c.trail, c.all, c.maxLength);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(TrimBlanks, ZeroLimitMeansSixtyFour)
{
    // With limit 0 the limit is 64. Sixty-three letters and a blank make exactly 64 characters,
    // which keeps its trailing blank, like "ab   " at limit 5. Dropping one letter gives 63
    // characters, below the limit, so the blank is cut and 62 remain.
    std::string text(63, 'a');
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s ", text.c_str()); // 64 characters: kept as is
    trimblanks(buf, 1, 1, 0, 0);
    EXPECT_EQ(std::strlen(buf), 64u);
    std::snprintf(buf, sizeof buf, "%s ", text.substr(1).c_str()); // 63: trimmed
    trimblanks(buf, 1, 1, 0, 0);
    EXPECT_EQ(std::strlen(buf), 62u);
}

TEST(SetExtension, ReplacesOnlyTheExtensionOfTheFilePart)
{
    // Only the part after the last '/', ':' or '\\' is searched for a dot, so "my.run" folders are
    // left alone. Surrounding blanks and the newline are cut. A leading dot belongs to the name,
    // an empty extension after "name." is replaced, and of "a.b.c" only ".c" goes.
    const struct {
        const char* name;
        const char* out;
    } cases[] = {
        {"data.knr", "data.mds"},
        {"/home/u/my.run/data", "/home/u/my.run/data.mds"},
        {"/home/u/my.run/data.knr", "/home/u/my.run/data.mds"},
        {"disk:my.run:data", "disk:my.run:data.mds"},
        {"C:\\my.run\\data", "C:\\my.run\\data.mds"},
        {"  /x/data.knr \n", "/x/data.mds"},
        {".hidden", ".hidden.mds"},
        {"name.", "name.mds"},
        {"a.b.c", "a.b.mds"},
        {"", ".mds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both forms are checked with the same rows: the string form returns a new string, and the
        // buffer form writes to result and returns that pointer.
        EXPECT_EQ(setextension(std::string(c.name), ".mds"), c.out);
        char source[64];
        std::snprintf(source, sizeof source, "%s", c.name);
        char result[64];
        EXPECT_EQ(setextension(result, source, ".mds"), result);
        EXPECT_STREQ(result, c.out);
        EXPECT_STREQ(source, c.name); // the source stays as it was
    }
}

TEST(SetExtension, SameBufferAndTooSmallBuffer)
{
    char path[32] = "run/data.knr";
    // Source and destination are the same buffer here, so the result must be right even when the
    // output overwrites its own input.
    setextension(path, path, ".knd");
    EXPECT_STREQ(path, "run/data.knd");
    char small[8];
    // The destination's 8 bytes hold seven characters and the terminator, so the output stops
    // after "abcdefg" and the extension never arrives.
    setextension(small, "abcdefgh.knr", ".mds");
    EXPECT_STREQ(small, "abcdefg"); // cut to the buffer, never past it
}

TEST(StartDirPath, JoinsTheProgramFolderAndTheName)
{
    ScopedAppState keep;
    AppState.startDirectory = "/opt/kelnaro";
    EXPECT_EQ(startdirpath("ELEMENTS.DAT"), "/opt/kelnaro/ELEMENTS.DAT");
    char buf[256];
    EXPECT_STREQ(startdirpath(buf, "HALL.DAT"), "/opt/kelnaro/HALL.DAT");
    char small[10];
    // Ten bytes hold "/opt/keln", nine characters, and the terminator.
    EXPECT_STREQ(startdirpath(small, "HALL.DAT"), "/opt/keln"); // cut to the buffer
}

// initstartdirectory reads the working directory, which the tests never change in their own
// process: each case runs in a child process (a death test) that changes it there and tells
// the result by its exit code and its last line.
namespace {

// A folder nested deep enough that its absolute path is longer than `length` characters.
std::string deepfolder(const std::string& base, size_t length)
{
    // Each level adds "/" and 60 copies of one letter, a different letter per level. A
    // 40-character base passes 300 after five levels: 40 + 5 × 61 = 345. create_directories then
    // makes the whole chain at once.
    std::string path = base;
    for (int level = 0; path.size() <= length; ++level)
        path += "/" + std::string(60, static_cast<char>('a' + level % 26));
    std::filesystem::create_directories(path);
    return path;
}

// In the child: enters folder (removed first when asked), records the program folder and
// leaves with 0 when it equals `expected` and `messages` messages were shown.
[[noreturn]] void startin(const std::string& folder, bool removeIt, const std::string& expected,
                          size_t messages)
{
    ScopedRecorder rec;
    // A failed chdir exits with 2 rather than 1, so the exit code tells a setup failure apart from
    // a wrong result.
    if (chdir(folder.c_str()) != 0)
        std::_Exit(2);
    // Removing the folder after entering it leaves the child in a working directory that no longer
    // exists, which is the failing case initstartdirectory must report.
    if (removeIt)
        std::filesystem::remove(folder);
    const int result = initstartdirectory();
    // Success must return 1 and a gone folder 0. The only message allowed is one captioned
    // "Error".
    const bool ok = result == (removeIt ? 0 : 1) && AppState.startDirectory == expected &&
                    rec.log.size() == messages && (messages == 0 || rec.log[0].caption == "Error");
    // The line goes to stderr because EXPECT_EXIT matches its pattern against the child's standard
    // error.
    std::fprintf(stderr, "program folder: %s (%zu characters), %zu messages\n",
                 AppState.startDirectory.c_str(), AppState.startDirectory.size(), rec.log.size());
    // std::_Exit ends the child at once, without destructors or atexit handlers, so only the exit
    // code and the line above come back to the parent.
    std::_Exit(ok ? 0 : 1);
}

} // namespace

TEST(InitStartDirectory, TakesTheWorkingDirectoryWholeAtAnyLength)
{
    TempDir dir;
    // The canonical form resolves links in the temporary path, so the expected text matches the
    // working directory as the system reports it.
    const std::string canonical = std::filesystem::canonical(dir.path()).string();
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {
        {"short", canonical},
        {"longer than 300 characters", deepfolder(canonical, 300)},
        {"longer than 1000 characters", deepfolder(canonical + "/second", 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.folder.size(), 0u);
        // The pattern only checks that an absolute path was printed. The exact comparison is done
        // in the child and arrives as exit code 0.
        EXPECT_EXIT(startin(c.folder, false, c.folder, 0), ::testing::ExitedWithCode(0),
                    "program folder: /");
    }
}

TEST(InitStartDirectory, AFolderThatIsGoneIsReportedAndDotTaken)
{
    TempDir dir;
    const std::string gone = dir.file("gone");
    std::filesystem::create_directory(gone);
    // Dot and parentheses are escaped because the expected text is a regular expression.
    EXPECT_EXIT(startin(gone, true, ".", 1), ::testing::ExitedWithCode(0),
                "program folder: \\. \\(1 characters\\), 1 messages");
}

TEST(StartDirPath, ALongProgramFolderIsKeptWhole)
{
    ScopedAppState keep;
    AppState.startDirectory = "/" + std::string(400, 'p');
    EXPECT_EQ(startdirpath("HALL.DAT"), AppState.startDirectory + "/HALL.DAT");
    // 401 characters of folder, one separator and the 14 characters of "html/index.htm" make 416.
    EXPECT_EQ(startdirpath("html/index.htm").size(), 401u + 15u);
}

TEST(CopyField, CutsToTheFieldAndClearsTheRest)
{
    const struct {
        const char* text;
        size_t size;
        const char* result;
    } cases[] = {
        {"abc", 8, "abc"},
        {"abcdefgh", 8, "abcdefg"}, // seven characters and the terminator
        {"abcdefg", 8, "abcdefg"},
        {"", 8, ""},
        {"abc", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.size));
        char field[10];
        // The whole buffer starts as 'x', so every byte copyfield writes or clears, and any byte
        // past the field, can be seen.
        std::memset(field, 'x', sizeof field);
        copyfield(field, c.size, c.text);
        EXPECT_STREQ(field, c.result);
        // Every byte from the end of the text up to the field size must be zero, not only the
        // terminator.
        for (size_t i = std::strlen(c.result); i < c.size; ++i)
            EXPECT_EQ(field[i], '\0') << "byte " << i;
        EXPECT_EQ(field[c.size], 'x') << "the byte after the field is not touched";
    }
    char untouched[4] = {'x', 'y', 'z', '\0'};
    // A size of 0 leaves the field exactly as it was.
    copyfield(untouched, 0, "abc");
    EXPECT_STREQ(untouched, "xyz");
    copyfield(nullptr, 5, "abc"); // nothing to write to
    char fixed[6];
    // This form takes the field size from the array: 6 bytes hold five characters, "P 21/", and
    // the terminator.
    copyfield(fixed, std::string("P 21/c 1"));
    EXPECT_STREQ(fixed, "P 21/");
    // The source lies inside the field itself; "21/" moves two bytes to the front.
    copyfield(fixed, fixed + 2); // from the field itself
    EXPECT_STREQ(fixed, "21/");
}

TEST(PathParts, NameAndFolderOfAPath)
{
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/home/u/data/benzene.knr", "benzene.knr", "/home/u/data"},
        {"/x.dat", "x.dat", "/"}, // a file in the root folder
        {"x.dat", "x.dat", ""},
        {"run/x.dat", "x.dat", "run"},
        {"/home/u/", "", "/home/u"},
        {"/", "", "/"},
        {"", "", ""},
        {"C:\\data\\x.knr", "x.knr", "C:\\data"},
        {"\\x.knr", "x.knr", "\\"},
        {"/a.b/c", "c", "/a.b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(nameof(c.path), c.name);
        EXPECT_EQ(folderof(c.path), c.folder);
    }
}

TEST(NoCaseCompare, LowerCaseByteOrder)
{
    const struct {
        const char* a;
        const char* b;
        int n; // -1: whole texts
        int sign;
    } cases[] = {
        {"HALL P 2", "hall", 4, 0},   {"HALL P 2", "hall", -1, 1}, {"abc", "ABD", -1, -1},
        {"ABC", "abc", -1, 0},        {"ab", "abc", -1, -1},        {"ab", "abc", 2, 0},
        {"x", "y", 0, 0},             {"\xe9", "a", -1, 1},         {"Cell", "CELLS", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // A negative n selects the whole-text form; otherwise only the first n characters are
        // compared.
        int r = c.n < 0 ? nocasecmp(c.a, c.b) : nocasencmp(c.a, c.b, c.n);
        // Only the sign of the result is checked, reduced to -1, 0 or 1. The "\xe9" row expects a
        // positive sign, so bytes above 127 sort after 'a', as unsigned values.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    // Only the first 255 characters count.
    std::string a(255, 'q'), b(255, 'Q');
    // The texts first differ at character 256, so a result of 0 shows that nothing past 255 is
    // compared.
    EXPECT_EQ(nocasecmp((a + "x").c_str(), (b + "y").c_str()), 0);
}

TEST(TimeAndDate, TimeInTwoDigitsAndDateBlankPadded)
{
    const struct {
        int hour, min, sec, mon, mday, year; // tm fields: month from 0, year from 1900
        const char* time;
        const char* date;
    } cases[] = {
        {8, 9, 5, 2, 7, 109, "08:09:05", " 3/ 7/ 9"},
        {23, 59, 59, 11, 31, 99, "23:59:59", "12/31/99"},
        {0, 0, 0, 0, 1, 100, "00:00:00", " 1/ 1/ 0"},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_hour = c.hour;
        t.tm_min = c.min;
        t.tm_sec = c.sec;
        t.tm_mon = c.mon;
        t.tm_mday = c.mday;
        t.tm_year = c.year;
        char timeText[kTimeDateTextSize], dateText[kTimeDateTextSize];
        formattimeanddate(t, timeText, dateText);
        EXPECT_STREQ(timeText, c.time);
        EXPECT_STREQ(dateText, c.date);
    }
}

TEST(TimeAndDate, TodayFromTheClock)
{
    // The date is read before and after the call: across midnight it is one of the two.
    auto today = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        // The expected date uses the same "%2d" blank padding as the function's output, so the
        // strings can be compared directly.
        std::snprintf(text, sizeof text, "%2d/%2d/%2d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year % 100);
        return std::string(text);
    };
    const std::string before = today();
    char timeText[kTimeDateTextSize], dateText[kTimeDateTextSize];
    timeanddate(timeText, dateText);
    const std::string after = today();
    EXPECT_TRUE(dateText == before || dateText == after)
        << dateText << " is neither " << before << " nor " << after;
    // Only the shape of the time is checked, since the clock may move between the call and any
    // reading here.
    EXPECT_EQ(std::strlen(timeText), 8u);
    EXPECT_EQ(timeText[2], ':');
    EXPECT_EQ(timeText[5], ':');
}
