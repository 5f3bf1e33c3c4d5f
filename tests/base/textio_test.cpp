// Line reading and field scanning of the text-file readers.
#include "base/textio.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A stream holding the given bytes (closed at scope end).
struct MemStream {
    // The stream is a temporary file; if std::tmpfile fails, f stays null and the constructor
    // writes nothing.
    explicit MemStream(const std::string& bytes) : f(std::tmpfile())
    {
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            // Rewinding is needed so that the reader under test starts at the first written byte
            // and not at the end of the file.
            std::rewind(f);
        }
    }
    ~MemStream()
    {
        if (f)
            std::fclose(f);
    }
    // Copying is deleted so that two objects never close the same FILE.
    MemStream(const MemStream&) = delete;
    MemStream& operator=(const MemStream&) = delete;
    FILE* f;
};

// All lines of a stream as readtextline returns them into an array of N bytes, with guard
// bytes behind the array that must stay untouched.
template <size_t N>
std::vector<std::string> readall(const std::string& bytes)
{
    MemStream s(bytes);
    std::vector<std::string> lines;
    // Sixteen guard bytes, so an overrun of a few bytes past the array lands in them.
    constexpr int kGuard = 16;
    // The unnamed struct places guard right after line, so a write past the N bytes of line
    // changes a guard byte.
    struct {
        char line[N];
        char guard[kGuard];
    } buf;
    // Filling everything with '#' gives the guard a known value and leaves line unterminated, so
    // any byte the reader fails to set shows up.
    std::memset(&buf, '#', sizeof buf);
    while (true) {
        // The guard is checked after every call, the final one that returns null included.
        char* r = readtextline(buf.line, s.f);
        for (char g : buf.guard)
            EXPECT_EQ(g, '#') << "readtextline wrote past its array";
        if (!r)
            break;
        // A successful call must hand back the very array it was given.
        EXPECT_EQ(r, buf.line);
        lines.emplace_back(r);
        // Reading stops after 101 lines so that a reader that never reports the end cannot hang
        // the test.
        if (lines.size() > 100)
            break;
    }
    return lines;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(ReadTextLine, EveryLineEndGivesTheSameLines)
{
    // Every line comes back ending in "\n", whatever its end was in the file. Two different
    // line-end bytes in a row ("\r\n" or "\n\r") form one line end. Two equal ones form two, so
    // "one\n\r\n\rthree\n\r" still gives three lines.
    const Lines expected = {"one\n", "\n", "three\n"};
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"LF", "one\n\nthree\n"},
        {"CR", "one\r\rthree\r"},
        {"CR LF", "one\r\n\r\nthree\r\n"},
        {"LF CR", "one\n\r\n\rthree\n\r"},
        {"no end after the last line", "one\n\nthree"},
        {"mixed", "one\r\n\n\rthree\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readall<81>(c.bytes), expected);
    }
}

TEST(ReadTextLine, RepeatedLineEndsAreSeparateEmptyLines)
{
    // A repeated equal byte is an empty line, a last line without an end gets "\n" added, and an
    // empty stream gives no lines at all.
    EXPECT_EQ(readall<81>("a\n\nb"), (Lines{"a\n", "\n", "b\n"}));
    EXPECT_EQ(readall<81>("a\r\rb"), (Lines{"a\n", "\n", "b\n"}));
    EXPECT_EQ(readall<81>("\n"), (Lines{"\n"}));
    EXPECT_EQ(readall<81>(""), Lines{});
}

TEST(ReadTextLine, LongLinesAreCutAndTheRestComesNext)
{
    // Nine bytes: seven characters fit with their "\n" and terminator; the eighth is dropped.
    EXPECT_EQ(readall<9>("abcdefg\nz\n"), (Lines{"abcdefg\n", "z\n"}));
    EXPECT_EQ(readall<9>("abcdefgh\nz\n"), (Lines{"abcdefg", "\n", "z\n"}));
    EXPECT_EQ(readall<9>("abcdefghij\r\nz"), (Lines{"abcdefg", "ij\n", "z\n"}));
    // Each cut takes eight characters and returns seven: "abcdefgh" gives "abcdefg", "ijklmnop"
    // gives "ijklmno", and the rest "q" gets its "\n" at the end of the stream.
    EXPECT_EQ(readall<9>("abcdefghijklmnopq"), (Lines{"abcdefg", "ijklmno", "q\n"}));
}

TEST(ReadTextLine, EndOfFileLeavesTheBufferZeroed)
{
    MemStream s("");
    char buf[9];
    std::memset(buf, 'x', sizeof buf);
    // At the end of the file the call returns null and clears all nine bytes, so no stale text is
    // left for the caller.
    EXPECT_EQ(readtextline(buf, s.f), nullptr);
    for (char c : buf)
        EXPECT_EQ(c, '\0');
}

TEST(SscanFields, NumbersSeparatedByBlanksCommasAndSemicolons)
{
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"1.5 2.5 3.5", 3},  {"1.5,2.5,3.5", 3}, {"1.5; 2.5 ;3.5\n", 3},
        {" \t1.5,,2.5,3.5", 3}, {"1.5 2.5", 2},   {"", 0},
        {"   \n", 0},          {"x 2.5 3.5", 0},  {"1.5 abc 3.5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The sentinel -1 shows which fields were stored. Scanning stops at the first field that
        // is not a number, so "1.5 abc 3.5" stores only v[0].
        double v[3] = {-1, -1, -1};
        EXPECT_EQ(sscanfields(c.text, "%f %f %f", &v[0], &v[1], &v[2]), c.count);
        const double want[3] = {1.5, 2.5, 3.5};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(v[i], i < c.count ? want[i] : -1.0) << "field " << i;
    }
}

TEST(SscanFields, WidthsSplitRunsOfDigits)
{
    int32_t a = 0, b = 0;
    double x = 0;
    // A width caps the digits a field takes, so the twelve-digit run splits into 123456 and
    // 789012.
    EXPECT_EQ(sscanfields("123456789012 3.25", " %6d %6d %f", &a, &b, &x), 3);
    EXPECT_EQ(a, 123456);
    EXPECT_EQ(b, 789012);
    EXPECT_EQ(x, 3.25);
}

TEST(SscanFields, NumberForms)
{
    const struct {
        const char* text;
        double value;
        const char* rest;
    } cases[] = {
        {"-1.25e2 r", -125.0, "r"}, {"+.5 r", 0.5, "r"},   {"7. r", 7.0, "r"},
        {"2ex", 2.0, "ex"},         {"3e+q", 3.0, "e+q"},  {"1E-3,r", 0.001, "r"},
        {"12abc", 12.0, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = 0;
        char rest[8] = "";
        // %s takes the rest of the text. An exponent letter without digits is not part of the
        // number, so "2ex" leaves "ex" and "3e+q" leaves "e+q". A comma after "1E-3" is a
        // separator.
        EXPECT_EQ(sscanfields(c.text, "%lf %s", &v, rest), 2);
        EXPECT_DOUBLE_EQ(v, c.value);
        EXPECT_STREQ(rest, c.rest);
    }
    // Not numbers: words, bare signs and points, infinities.
    for (const char* text : {"abc", "-", ".", "inf", "nan", "-.e5"}) {
        SCOPED_TRACE(text);
        // The value 42 shows that a failed number leaves its destination untouched.
        double v = 42;
        EXPECT_EQ(sscanfields(text, "%lf", &v), 0);
        EXPECT_EQ(v, 42);
    }
}

TEST(SscanFields, IntegersAreThirtyTwoBitAndRangeChecked)
{
    int32_t i = 0;
    long l = 0;
    // Both limits of the 32-bit range are accepted, into int32_t with %d and into long with %ld.
    EXPECT_EQ(sscanfields("2147483647 -2147483648", "%d %ld", &i, &l), 2);
    EXPECT_EQ(i, 2147483647);
    EXPECT_EQ(l, -2147483648L);
    i = 5;
    // One past the largest int32_t counts as no field, and i keeps its 5.
    EXPECT_EQ(sscanfields("2147483648", "%d", &i), 0);
    EXPECT_EQ(i, 5);
    // %i accepts a 0x prefix: 1F in base 16 is 31.
    EXPECT_EQ(sscanfields("0x1F", "%i", &i), 1);
    EXPECT_EQ(i, 31);
    EXPECT_EQ(sscanfields("12.5", "%d", &i), 1); // the fraction is left for the next field
    EXPECT_EQ(i, 12);
    double d = 0;
    EXPECT_EQ(sscanfields("40", "%d", &d), 1); // an integer field into a double
    EXPECT_EQ(d, 40.0);
    float f = 0;
    EXPECT_EQ(sscanfields("0.25", "%f", &f), 1);
    EXPECT_EQ(f, 0.25f);
}

TEST(SscanFields, WordsEndAtSeparatorsAndAreCutToTheirBuffer)
{
    // label[4] holds three characters and a terminator. The rest of "ABCDEFG" is passed over, not
    // read as the next field, so type still gets 12.
    char label[4] = "zzz";
    int32_t type = 0;
    double x = 0;
    EXPECT_EQ(sscanfields("ABCDEFG 12 0.5", "%s %d %lf", label, &type, &x), 3);
    EXPECT_STREQ(label, "ABC");
    EXPECT_EQ(type, 12);
    EXPECT_EQ(x, 0.5);

    char word[16];
    // Commas and semicolons end a word, so "C1,1,1.5;x" gives "C1", 1 and 1.5.
    EXPECT_EQ(sscanfields("C1,1,1.5;x", "%s %d %f", word, &type, &x), 3);
    EXPECT_STREQ(word, "C1");
    EXPECT_EQ(x, 1.5);

    char small[8];
    char* dynamic = small;
    // ScanText carries a plain pointer together with its size. Size 5 leaves room for four
    // characters and the terminator.
    EXPECT_EQ(sscanfields("longerword", "%s", ScanText{dynamic, 5}), 1);
    EXPECT_STREQ(small, "long");

    std::string s;
    // A std::string destination receives the word without its surrounding blanks.
    EXPECT_EQ(sscanfields("  P21/c  ", "%s", &s), 1);
    EXPECT_EQ(s, "P21/c");
}

TEST(SscanFields, CharactersSkippedFieldsAndLiterals)
{
    int32_t n = 0;
    char c = '?';
    // %c takes the next character as it is, here the blank after 5.
    EXPECT_EQ(sscanfields("5 x", "%d %c", &n, &c), 2);
    EXPECT_EQ(c, ' '); // the blank in a line format carries no meaning
    // %*s reads a word without storing or counting it, so the call returns 1.
    EXPECT_EQ(sscanfields("ATOM 7", "%*s %d", &n), 1);
    EXPECT_EQ(n, 7);
    int32_t a = 0, b = 0;
    EXPECT_EQ(sscanfields("3,4", "%d,%d", &a, &b), 2);
    EXPECT_EQ(b, 4);
    // The literal n does not match the x in the text, so scanning stops after the first field.
    EXPECT_EQ(sscanfields("3x", "%dn %d", &a, &b), 1);
    EXPECT_EQ(sscanfields("8 9", "%d %%%d%", &a, &b), 2); // empty pieces are skipped
    EXPECT_EQ(b, 9);
}

TEST(SscanFields, FormatThatDoesNotFitItsDestinationsIsAFault)
{
    ScopedRecorder rec;
    char word[8];
    int n = -5;
    // The format asks for an int where a char array is passed. Debug builds end the process at
    // this point. Other builds return 0 and record an "Internal error" message.
    EXPECT_DEBUG_DEATH(n = sscanfields("12", "%d", word), "");
#ifdef NDEBUG
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(rec.Saw("Internal error")) << rec.Texts();
#endif
}

TEST(FscanFields, MinusOneOnlyWhenNothingCouldBeRead)
{
    const struct {
        const char* bytes;
        int count;
    } cases[] = {{"", -1}, {"   \n", -1}, {"x 1", -1}, {"7 x", 1}, {"7\n\n 8", 2}, {"7,8", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        MemStream s(c.bytes);
        int32_t a = 0, b = 0;
        EXPECT_EQ(fscanfields(s.f, "%d %d", &a, &b), c.count);
    }
}

TEST(FscanFields, ReadsAcrossLinesAndLeavesTheStreamAfterTrailingBlanks)
{
    MemStream s("ELEM 1 2\n 3\nNEXT line\n");
    char tag[8];
    int32_t a = 0, b = 0, c = 0;
    // The trailing blank in the format consumes the line end after 3, so the next readtextline
    // starts at "NEXT".
    EXPECT_EQ(fscanfields(s.f, "%s %d %d %d ", tag, &a, &b, &c), 4);
    EXPECT_STREQ(tag, "ELEM");
    EXPECT_EQ(a + b + c, 6);
    char line[32];
    ASSERT_NE(readtextline(line, s.f), nullptr);
    EXPECT_STREQ(line, "NEXT line\n");

    // Without the trailing blank the line end stays in the stream.
    MemStream t("5\nrest\n");
    EXPECT_EQ(fscanfields(t.f, "%d", &a), 1);
    ASSERT_NE(readtextline(line, t.f), nullptr);
    // The "\n" left behind after 5 comes back as an empty line.
    EXPECT_STREQ(line, "\n");
}

TEST(FscanFields, ValuesOneByOneUntilTheEnd)
{
    MemStream s("1.5 2.5\n3.5e1\n");
    std::vector<double> got;
    double v = 0;
    int r;
    // The trailing blank eats the whitespace after each value, so the loop ends with -1 at the end
    // of the stream and not with 0.
    while ((r = fscanfields(s.f, "%lf ", &v)) == 1)
        got.push_back(v);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(got, (std::vector<double>{1.5, 2.5, 35.0}));
}

TEST(SscanWholeFields, ANumberMustFillItsField)
{
    struct Case {
        const char* text;
        int stored; // fields stored by "%s %d %lf"
    };
    const Case cases[] = {
        {"T 3 2.5", 3},     {"T 3,2.5", 3},     {"T 3;-0.0625", 3}, {"T 3.5 2", 1},
        {"T 3 2.5zz", 2},   {"T 3x 1", 1},      {"T 3 x.57", 2},    {"T 3 5e", 2},
        {"T 3 1e3", 3},     {"T 3", 2},         {"T +3 +1", 3},     {"T 3 nan", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char tag[8];
        int32_t i = 0;
        double d = 0;
        // The whole-field scan stops at a number with trailing characters. "T 3.5 2" stores only
        // "T", "T 3 2.5zz" stores two fields, and "T 3 5e" keeps its "5e" out.
        EXPECT_EQ(sscanwholefields(c.text, "%s %d %lf", tag, &i, &d), c.stored);
        // The plain scan takes what it can of a field and goes on.
        EXPECT_GE(sscanfields(c.text, "%s %d %lf", tag, &i, &d), c.stored);
    }
}

TEST(WholeNumber, WordsThatAreEntirelyOneNumber)
{
    struct Case {
        const char* word;
        bool integer, real;
    };
    const Case cases[] = {
        {"12", true, true},       {"-7", true, true},     {"+4", true, true},
        {"2.5", false, true},     {"1e-3", false, true},  {"2147483648", false, true},
        {"1e999", false, false},  {"12a", false, false},  {"", false, false},
        {"1 2", false, false},    {"1,2", false, false},  {"inf", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        int32_t i = 0;
        double d = 0;
        // The word must be one number with nothing else. "2147483648" is a real but exceeds
        // int32_t, "1e999" overflows a double, and "inf" counts as neither.
        EXPECT_EQ(wholenumber(c.word, i), c.integer);
        EXPECT_EQ(wholenumber(c.word, d), c.real);
    }
}

TEST(ConversionLetter, CountsConversionsNotLiterals)
{
    // Conversions are counted from 0, and an index past the last gives 0.
    EXPECT_EQ(conversionletter("%s %d %lf", 0), 's');
    EXPECT_EQ(conversionletter("%s %d %lf", 1), 'd');
    EXPECT_EQ(conversionletter("%s %d %lf", 2), 'f');
    EXPECT_EQ(conversionletter("%s %d %lf", 3), 0);
    // "%%" is a literal and is not counted, but the suppressed %*d keeps its place. Index 1 is its
    // 'd' and index 2 the 'g' of %lg; widths and the l modifier are passed over.
    EXPECT_EQ(conversionletter("%% %6ld %*d %lg", 1), 'd');
    EXPECT_EQ(conversionletter("%% %6ld %*d %lg", 2), 'g');
}
