// Trimming, file names, program-folder paths, keyword comparison and time stamps.
#include "base/strutil.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <unistd.h>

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
        std::snprintf(buf, sizeof buf, "%s", c.in);
        trimblanks(buf, c.lead, c.trail, c.all, c.maxLength);
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(TrimBlanks, ZeroLimitMeansSixtyFour)
{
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
    setextension(path, path, ".knd");
    EXPECT_STREQ(path, "run/data.knd");
    char small[8];
    setextension(small, "abcdefgh.knr", ".mds");
    EXPECT_STREQ(small, "abcdefg"); // cut to the buffer, never past it
}

TEST(StartDirPath, JoinsTheProgramFolderAndTheName)
{
    ScopedAppState keep;
    std::snprintf(AppState.startDirectory, sizeof AppState.startDirectory, "/opt/kelnaro");
    EXPECT_EQ(startdirpath("ELEMENTS.DAT"), "/opt/kelnaro/ELEMENTS.DAT");
    char buf[256];
    EXPECT_STREQ(startdirpath(buf, "HALL.DAT"), "/opt/kelnaro/HALL.DAT");
    char small[10];
    EXPECT_STREQ(startdirpath(small, "HALL.DAT"), "/opt/keln"); // cut to the buffer
}

TEST(InitStartDirectory, TakesTheWorkingDirectoryAndReportsAFailure)
{
    ScopedAppState keep;
    ScopedRecorder rec;
    const auto before = std::filesystem::current_path();
    {
        TempDir dir;
        std::filesystem::current_path(dir.path());
        EXPECT_EQ(initstartdirectory(), 1);
        EXPECT_EQ(std::filesystem::path(AppState.startDirectory),
                  std::filesystem::current_path());
        EXPECT_TRUE(rec.log.empty());

        // A working directory that no longer exists cannot be named.
        std::filesystem::create_directory(dir.file("gone"));
        std::filesystem::current_path(dir.file("gone"));
        std::filesystem::remove(dir.file("gone"));
        EXPECT_EQ(initstartdirectory(), 0);
        EXPECT_STREQ(AppState.startDirectory, ".");
        ASSERT_EQ(rec.log.size(), 1u);
        EXPECT_EQ(rec.log[0].caption, "Error");
        std::filesystem::current_path(before);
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
        int r = c.n < 0 ? nocasecmp(c.a, c.b) : nocasencmp(c.a, c.b, c.n);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    // Only the first 255 characters count.
    std::string a(255, 'q'), b(255, 'Q');
    EXPECT_EQ(nocasecmp((a + "x").c_str(), (b + "y").c_str()), 0);
}

TEST(TimeAndDate, BlankPaddedFields)
{
    const struct {
        int hour, min, sec, mon, mday, year; // tm fields: month from 0, year from 1900
        const char* time;
        const char* date;
    } cases[] = {
        {8, 9, 5, 2, 7, 109, " 8: 9: 5", " 3/ 7/ 9"},
        {23, 59, 59, 11, 31, 99, "23:59:59", "12/31/99"},
        {0, 0, 0, 0, 1, 100, " 0: 0: 0", " 1/ 1/ 0"},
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
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char timeText[kTimeDateTextSize], dateText[kTimeDateTextSize];
    timeanddate(timeText, dateText);
    char want[32];
    std::snprintf(want, sizeof want, "%2d/%2d/%2d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100);
    EXPECT_STREQ(dateText, want); // (fails only across midnight)
    EXPECT_EQ(std::strlen(timeText), 8u);
    EXPECT_EQ(timeText[2], ':');
    EXPECT_EQ(timeText[5], ':');
}
