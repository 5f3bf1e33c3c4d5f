// The FORMAT record reader: expansion of FORMAT descriptors, the A, I and F fields with their
// implied decimals and blanks, the conversion lists, the status codes, and the limits that
// keep hostile FORMATs and records inside the reader's lists and the destinations.
#include "import/fortformat.h"

#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class FortFormat : public ::testing::Test {
protected:
    ScopedRecorder rec;
    TempDir dir;
    void TearDown() override { fortclose(); }

    // Opens a file of the given text for fortread.
    void openfile(const std::string& text)
    {
        // ASSERT inside this void helper ends only openfile, not the calling test, so a failed
        // open still lets the test body run. fortopen attaches the written file to unit 7, which
        // every fortread and fortscan call in this file also names.
        ASSERT_EQ(fortopen(7, dir.write("f.txt", text).c_str()), 1);
    }
};

// Builds one text from the current item list. Each item gives a letter picked from "XAIFE" by its
// kind, or '?' when the kind is negative, then its width. F and E items also get a dot and their
// decimals, and every item ends with a blank. For example, an F item of width 14 with 9 decimals
// gives "F14.9 ".
std::string expansion()
{
    std::string s;
    for (int i = 0; i < fortitemcount(); ++i) {
        const FormatItem it = fortitem(i);
        const char* letters = "XAIFE";
        s += it.kind < 0 ? '?' : letters[it.kind];
        s += std::to_string(it.width);
        if (it.kind == kFortF || it.kind == kFortE)
            s += "." + std::to_string(it.decimals);
        s += ' ';
    }
    return s;
}

} // namespace

TEST_F(FortFormat, ExpandsRepeatsAndGroups)
{
    // A bare A reads as A1, and G is stored as F. Blanks and "/" add no items. A group's repeat
    // count copies the whole group, so "3(2i1,a2)" gives nine items.
    const struct {
        const char* format;
        const char* items;
    } cases[] = {
        {"(i1,f14.9,3f3.0,2(f15.9,3f3.0))",
         "I1 F14.9 F3.0 F3.0 F3.0 F15.9 F3.0 F3.0 F3.0 F15.9 F3.0 F3.0 F3.0 "},
        {"(a6,3x,5f9.6,f9.0)", "A6 X3 F9.6 F9.6 F9.6 F9.6 F9.6 F9.0 "},
        {"(2(1x,i2),a4)", "X1 I2 X1 I2 A4 "},
        {"(1a,a8,2i1,i6,6x)", "A1 A8 I1 I1 I6 X6 "},
        {"( A , X, G12.6, / E8.2 )", "A1 X1 F12.6 E8.2 "},
        {"(i3, f) after",
         "I3 "},              // F without a width stores nothing; the text after ")" is not read
        {"(2(i1)", "I1 I1 "}, // no closing parenthesis: ends with the text
        {"(3(2i1,a2))", "I1 I1 A2 I1 I1 A2 I1 I1 A2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // With a record of length 0, only the FORMAT is parsed, and expansion then reads the
        // stored items.
        fortsetrecord("", 0, c.format);
        EXPECT_EQ(expansion(), c.items);
    }
    // None of these FORMATs, not even the unclosed one, may report a message.
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST_F(FortFormat, LeadingXItemsArePassedOverAndBetweenFields)
{
    fortsetrecord(" 12 34ABCD", 10, "(2(1x,i2),a4)");
    // The leading X1 is passed over when the FORMAT is set, so reading starts at column 1.
    EXPECT_EQ(fortcolumn(), 1);
    int a = 0, b = 0;
    char text[8] = "zzz";
    // The I2 field takes columns 1 and 2, and the X1 that follows moves on to column 4.
    EXPECT_EQ(fortscan(7, "%d", &a), 1);
    EXPECT_EQ(fortcolumn(), 4); // the second X passed over after the first I field
    // fortcontinue goes on from the current column instead of starting the record again. That is
    // why %d gets 34 and %S gets the four letters.
    EXPECT_EQ(fortcontinue(7, "%d %S", &b, text), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    EXPECT_STREQ(text, "ABCD");
    EXPECT_EQ(fortstatus(), kFortOk);
}

TEST_F(FortFormat, FieldsAsTable)
{
    struct Case {
        const char* record;
        const char* format;
        double value; // I fields compared as integers
        int status;
    };
    const Case cases[] = {
        {" 1 2", "(I4)", 102, 0},
        {"12  ", "(i4)", 1200, 0},
        {"-12345", "(F6.2)", -123.45, 0},
        {"-12", "(F3.2)", -0.12, 0},
        {"  1234", "(F6.2)", 12.34, 0},
        {"   12345", "(f8.3)", 12.345, 0},
        {"  12.5  ", "(f8.3)", 12.5, 0},
        {"12", "(f2.3)", 0, kFortNothing},
        {" -1.5E2", "(g7.0)", -150, 0},
        {"1234", "(i0)", 0, kFortNothing},
        {"12.5", "(i4)", 12, 0},
        {"12.5", "(a2,i4)", 0, kFortMismatch},
        {"12", "(e4.1)", 0, kFortMismatch},
        {"x.y", "(f3.0)", 0, kFortMismatch},
        {"abc", "(i3)", 0, kFortMismatch},
        {"1a2", "(f3.1)", 0, kFortMismatch},
        {"  \n", "(f3.1)", 0, 0},
        {"12ab", "(i4)", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.format);
        ASSERT_GT(fortsetrecord(c.record, static_cast<int>(std::strlen(c.record)), c.format), 0);
        const FormatItem item = fortitem(0);
        // The kind of the first item decides whether the destination is an int32_t or a double.
        if (item.kind == kFortI) {
            // The preset -7 proves that the reader writes the destination. Every mismatch and
            // kFortNothing case expects 0 there, not -7.
            int32_t v = -7;
            fortscan(7, "%d", &v);
            EXPECT_EQ(v, static_cast<int32_t>(c.value));
        } else {
            double v = -7;
            fortscan(7, "%lf", &v);
            EXPECT_NEAR(v, c.value, 1e-12);
        }
        EXPECT_EQ(fortstatus(), c.status);
    }
}

TEST_F(FortFormat, ThreeIntegersOnFullAndShortLines)
{
    // Each fortread call takes one line. The three I3 fields of the first line are "  1", " 23"
    // and "456".
    openfile("  1 23456\n  1\n");
    int a = -1, b = -1, c = -1;
    EXPECT_EQ(fortread(7, "(3i3)", "%d %d %d", &a, &b, &c), 3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 23);
    EXPECT_EQ(c, 456);
    EXPECT_EQ(fortstatus(), kFortOk);
    a = b = c = -1;
    // The short second line ends after its first field, so the other two fields read as 0 and the
    // status stays kFortOk.
    EXPECT_EQ(fortread(7, "(3i3)", "%d %d %d", &a, &b, &c), 3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(fortstatus(), kFortOk);
    // A third read at the end of the file converts nothing, returns 0 and sets kFortEnd.
    EXPECT_EQ(fortread(7, "(3i3)", "%d %d %d", &a, &b, &c), 0);
    EXPECT_EQ(fortstatus(), kFortEnd);
}

TEST_F(FortFormat, TextKeepsTheLineEndAndIsCutToItsDestination)
{
    openfile("abc\nA long label here\n");
    char text[16] = {};
    // With %S the line end that the A8 field covered is kept in the text.
    fortread(7, "(a8)", "%S", text);
    EXPECT_STREQ(text, "abc\n");
    char small[5] = "keep";
    fortread(7, "(a20)", "%s", small);
    EXPECT_STREQ(small, "A lo");
    EXPECT_EQ(fortstatus(), kFortOk);
    // An empty conversion list gives the number of items.
    fortrewind();
    EXPECT_EQ(fortread(7, "(a1,2i1)", ""), 3);
}

TEST_F(FortFormat, UnknownLetterIsReportedWithStatus4)
{
    // l starts at 9, so the later check shows that the mismatch wrote 0 into it.
    int a = 0;
    int32_t l = 9;
    fortsetrecord("12345 T ", 8, "(i5,l3)");
    EXPECT_EQ(fortstatus(), kFortBadLetter);
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "Unknown format character in string: \n(i5,l3)");
    EXPECT_EQ(rec.log[0].caption, "Message");
    // The unknown letter still takes a place in the list, and that place is what turns the second
    // conversion into a mismatch.
    EXPECT_EQ(fortitemcount(), 2);
    fortscan(7, "%d %d", &a, &l);
    EXPECT_EQ(a, 12345);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(fortstatus(), kFortMismatch);
}

TEST_F(FortFormat, CountedConversionsAndMismatches)
{
    int32_t v[3] = {-1, -1, -1};
    fortsetrecord("  7 -8  9", 9, "(3i3)");
    // One %Ad conversion with a count of 3 fills the three array elements and counts as a single
    // conversion.
    EXPECT_EQ(fortscan(7, "%Ad", 3, v), 1);
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(v[1], -8);
    EXPECT_EQ(v[2], 9);
    EXPECT_EQ(fortstatus(), kFortOk);

    // "%s" on an I item consumes nothing; the next conversion reads that item.
    char text[8] = "same";
    int64_t big = 0;
    int16_t small = 0;
    fortsetrecord("  7 -8", 6, "(2i3)");
    EXPECT_EQ(fortscan(7, "%s %Ld %hd", text, &big, &small), 3);
    EXPECT_STREQ(text, "same");
    EXPECT_EQ(big, 7);
    EXPECT_EQ(small, -8);
    EXPECT_EQ(fortstatus(), kFortMismatch);

    // The low byte of %c.
    unsigned char byte = 0;
    fortsetrecord("300", 3, "(i3)");
    // 300 does not fit in a byte, so only 300 & 0xff, which is 44, is stored.
    fortscan(7, "%c", &byte);
    EXPECT_EQ(byte, 300 & 0xff);
}

TEST_F(FortFormat, LimitsSetStatus5AndWriteNothingBeyond)
{
    // More fields asked for than the FORMAT has: the rest stay as they were.
    int a = -1, b = -1;
    fortsetrecord("12", 2, "(i2)");
    EXPECT_EQ(fortscan(7, "%d %d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(fortstatus(), kFortNothing);

    // A count larger than its array fills the array only.
    struct {
        int32_t v[2] = {-1, -1};
        // guard follows v in the same struct, so a third element stored past v[1] would show up as
        // a changed guard.
        int32_t guard = -5;
    } arr;
    fortsetrecord("123", 3, "(3i1)");
    fortscan(7, "%Ad", 3, arr.v);
    EXPECT_EQ(arr.v[0], 1);
    EXPECT_EQ(arr.v[1], 2);
    EXPECT_EQ(arr.guard, -5);
    EXPECT_EQ(fortstatus(), kFortNothing);

    // Lists over 128 items and nesting deeper than three levels refuse the FORMAT.
    for (const char* format : {"(129i1)", "(65(2i1))", "(100i1,30a1)", "(1(1(1(i1))))",
                               "(2(2(2(2(2(2(2(2(i1)))))))))"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(fortsetrecord("1", 1, format), 0);
        EXPECT_EQ(fortitemcount(), 0);
        EXPECT_EQ(fortstatus(), kFortNothing);
    }
    // The outer parentheses plus two groups, three levels in all, are accepted, and the call
    // returns the item count.
    EXPECT_EQ(fortsetrecord("1", 1, "(1(1(i1)))"), 1);
    // Exactly 128 items is the largest list that is kept.
    EXPECT_EQ(fortsetrecord("1", 1, "(128i1)"), 128);

    // A record over 127 characters: status 5; the rest of the line is passed over.
    openfile(std::string(200, '1') + "\n  5\n");
    int x = 0;
    // This first line has 200 characters, so it is over-long and its fields are not read.
    fortread(7, "(i3)", "%d", &x);
    EXPECT_EQ(fortstatus(), kFortNothing);
    EXPECT_EQ(fortread(7, "(i3)", "%d", &x), 1);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(fortstatus(), kFortOk);
    // 127 characters exactly are a whole record without its line end.
    openfile(std::string(127, 'a') + "\n");
    char text[200] = {};
    // The line end is not part of the record, so A128 yields the 127 letters alone.
    fortread(7, "(a128)", "%S", text);
    EXPECT_EQ(std::strlen(text), 127u);
    EXPECT_EQ(fortstatus(), kFortOk);
    // A record of 128 characters still sets its one item but reports kFortNothing.
    EXPECT_EQ(fortsetrecord(std::string(128, '1').c_str(), 128, "(i1)"), 1);
    EXPECT_EQ(fortstatus(), kFortNothing);
}

TEST_F(FortFormat, HostileFormatsStayInsideTheLists)
{
    // Empty and unbalanced texts, huge repeats, widths and decimals, a negative, zero and
    // fractional repeat, unknown signs, bytes above 127, 500 commas and 300 A items. Each one must
    // leave the list within kFortItems entries.
    const std::vector<std::string> formats = {"",
                                              "(",
                                              ")",
                                              "((((((",
                                              "))))",
                                              "(999999999i1)",
                                              "(a99999999999999)",
                                              "(i99999999.9999999)",
                                              "(f3.99999999)",
                                              "(-5i3)",
                                              "(#$%&*+)",
                                              "(2(2(2(",
                                              "(i1" + std::string(500, ','),
                                              "(" + std::string(300, 'a') + ")",
                                              "(99999x,i3)",
                                              "(\xff\x80i2)",
                                              "(1.5i2)",
                                              "(3x)",
                                              "(,,,)",
                                              "(64(a1,x))",
                                              "(0i3)",
                                              "(2(a))"};
    for (const std::string& f : formats) {
        SCOPED_TRACE(f);
        rec.log.clear();
        fortsetrecord("123456789", 9, f.c_str());
        EXPECT_LE(fortitemcount(), kFortItems);
        const int s = fortstatus();
        EXPECT_TRUE(s == kFortOk || s == kFortBadLetter || s == kFortNothing) << s;
        int32_t v[4] = {};
        char text[4] = {};
        double d = 0;
        // Each case scans with a counted array, a 4-byte text, a double and an int, whatever items
        // the FORMAT left behind.
        fortscan(7, "%Ad %s %f %d", 4, v, text, &d, &v[0]);
        // A length of at most 3 shows that the text ended inside its 4 bytes.
        EXPECT_LE(std::strlen(text), 3u);
    }
}

TEST_F(FortFormat, OpenFailureAndEndOfFile)
{
    // A missing file makes fortopen return -1, sets kFortNoFile and leaves fortfile null.
    EXPECT_EQ(fortopen(7, dir.file("missing.txt").c_str()), -1);
    EXPECT_EQ(fortstatus(), kFortNoFile);
    EXPECT_EQ(fortfile(), nullptr);
    // A 300-character path is refused with the same -1.
    EXPECT_EQ(fortopen(7, std::string(300, 'x').c_str()), -1);
    openfile("");
    int a = 4;
    // An empty file converts nothing, leaves a at 4 and sets kFortEnd.
    EXPECT_EQ(fortread(7, "(i1)", "%d", &a), 0);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(fortstatus(), kFortEnd);
}
