// Text forms of fractions and symmetry operations, and their buffer limits.
#include "cryst/sginfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a Seitz matrix from nine rotation entries in row-major order and three translation
// numerators; `s{}` zero-fills first, so any rotation entries not listed stay 0.
SeitzMx Make(std::initializer_list<int> r, int t0, int t1, int t2)
{
    SeitzMx s{};
    int i = 0;
    for (int e : r)
        s.R[i++] = e;
    s.T[0] = t0;
    s.T[1] = t1;
    s.T[2] = t2;
    return s;
}

std::string Fraction(int n, int d, bool decimal)
{
    char buf[SgFractionBufferSize];
    const char* t = FormatFraction(n, d, decimal, buf, sizeof buf);
    return t ? t : "<none>";
}

} // namespace

// Results are in lowest terms, and a negative denominator moves its sign to the numerator: 8/-12
// gives -2/3. Whole values drop the denominator: 12/12 gives "1" and -24/12 gives "-2". In decimal
// mode the leading zero is dropped (6/12 gives ".5"), and 4/12 gives six digits, ".333333".
TEST(FormatFraction, LowestTermsOrDecimal)
{
    struct {
        int n, d;
        bool decimal;
        const char* text;
    } cases[] = {
        {6, 12, false, "1/2"},  {9, 12, false, "3/4"}, {0, 12, false, "0"},
        {-8, 12, false, "-2/3"}, {1, 12, false, "1/12"}, {12, 12, false, "1"},
        {8, -12, false, "-2/3"}, {-24, 12, false, "-2"}, {6, 12, true, ".5"},
        {-3, 12, true, "-.25"}, {0, 12, true, "0"},     {18, 12, true, "1.5"},
        {4, 12, true, ".333333"},
    };
    for (const auto& c : cases) {
        // Labels each row with n/d, so a failure inside the loop names the case that broke.
        SCOPED_TRACE(::testing::Message() << c.n << "/" << c.d << (c.decimal ? " decimal" : ""));
        EXPECT_EQ(Fraction(c.n, c.d, c.decimal), c.text);
    }
}

TEST(FormatFraction, GcdAndReduction)
{
    // The divisor comes back non-negative whatever the signs: (12, -8) gives 4 and (-7, 0) gives
    // 7. Two zeros give 0.
    EXPECT_EQ(GreatestCommonDivisor(12, -8), 4);
    EXPECT_EQ(GreatestCommonDivisor(-7, 0), 7);
    EXPECT_EQ(GreatestCommonDivisor(0, 0), 0);
    // Both outputs start at 99, so a call that must leave them alone can be seen to do so.
    // Reducing 4/-6 then gives -2/3, with the sign on the numerator.
    int n = 99, d = 99;
    ReduceFraction(0, 0, n, d);
    EXPECT_EQ(n, 99); // both zero: left alone
    ReduceFraction(4, -6, n, d);
    EXPECT_EQ(n, -2);
    EXPECT_EQ(d, 3);
}

TEST(FormatFraction, TextMustLeaveLastCharacterFree)
{
    SgError err;
    // The buffer is pre-filled so the check below can show that a failed call writes nothing.
    char buf[5] = "xxxx";
    // "1/2" plus its terminator fits in 4 bytes, yet size 4 fails and size 5 succeeds. The text
    // must leave one more character free than it uses, and the failure is reported through err.
    EXPECT_EQ(FormatFraction(6, 12, false, buf, 4, &err), nullptr); // "1/2" needs 5
    EXPECT_EQ(err.text, "Internal Error: FormatFraction(): Buffer too small");
    EXPECT_STREQ(buf, "xxxx"); // nothing written
    EXPECT_STREQ(FormatFraction(6, 12, false, buf, 5, &err), "1/2");
}

TEST(RTMx2XYZ, OperatorTexts)
{
    struct {
        const char* name;
        SeitzMx m;
        bool trFirst, lower;
        const char* sep;
        const char* text;
    } cases[] = {
        {"identity", Make({1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 0, 0), true, false, ",", "X,Y,Z"},
        {"21 along y", Make({-1, 0, 0, 0, 1, 0, 0, 0, -1}, 0, 6, 6), true, false, ",",
         "-X,1/2+Y,1/2-Z"},
        {"3 hexagonal", Make({0, -1, 0, 1, -1, 0, 0, 0, 1}, 0, 0, 0), true, false, ",",
         "-Y,X-Y,Z"},
        {"translation last", Make({-1, 0, 0, 0, 1, 0, 0, 0, -1}, 0, 6, 6), false, false, ",",
         "-X,Y+1/2,-Z+1/2"},
        {"lower case", Make({1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 0, 0), true, true, ",", "x,y,z"},
        {"separator", Make({1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 0, 0), true, false, ", ", "X, Y, Z"},
        {"twelfth", Make({1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, 0, 13), true, false, ",",
         "1/12+X,Y,1/12+Z"},
        {"negative translation", Make({0, 1, 0, -1, 0, 0, 0, 0, 1}, -3, 0, 0), true, false, ",",
         "3/4+Y,-X,Z"},
        {"factor", Make({2, 0, 0, 0, 1, 0, 0, 0, -1}, 0, 0, 0), true, false, ",", "2*X,Y,-Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buf[SgXYZBufferSize];
        // Translations are numerators over STBF (T = 6 prints as 1/2; 13 prints as 1/12 and -3 as
        // 3/4). A rotation entry other than ±1 prints as a factor, as in "2*X". trFirst puts the
        // translation before the variable ("1/2+Y") or after it ("Y+1/2"), and lower selects
        // lower-case variables.
        const char* t = RTMx2XYZ(c.m, 1, STBF, false, c.trFirst, c.lower, c.sep, buf, sizeof buf);
        // ASSERT ends the test on a null result before EXPECT_STREQ would read through it.
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t, c.text);
    }
    // no separator given means a comma; decimal translations drop the leading zero
    char buf[SgXYZBufferSize];
    // Here the fourth argument (decimal) is true and the separator is null.
    EXPECT_STREQ(RTMx2XYZ(Make({1, 0, 0, 0, 1, 0, 0, 0, 1}, 6, 0, 0), 1, STBF, true, true, false,
                          nullptr, buf, sizeof buf),
                 ".5+X,Y,Z");
}

TEST(RTMx2XYZ, TextMustLeaveLastCharacterFree)
{
    SgError err;
    char buf[7] = "------";
    SeitzMx id = Make({1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 0, 0);
    // "X,Y,Z" needs 6 bytes with its terminator, yet 6 is refused and 7 accepted, the same
    // one-spare-character rule FormatFraction keeps. The pre-filled buffer shows the refused call
    // writes nothing.
    EXPECT_EQ(RTMx2XYZ(id, 1, STBF, false, true, false, ",", buf, 6, &err), nullptr);
    EXPECT_EQ(err.text, "Internal Error: RTMx2XYZ(): BufferXYZ too small");
    EXPECT_STREQ(buf, "------");
    EXPECT_STREQ(RTMx2XYZ(id, 1, STBF, false, true, false, ",", buf, 7, &err), "X,Y,Z");
}
