// Operator texts read into Seitz operations and into the operator slots of the data set, with
// the centrosymmetric partners of a centric group and the refusal of bad or long texts.
#include "base/modeldata.h"
#include "cryst/symops.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rows = std::array<int, 9>;  // rotation row-major
using Trans = std::array<int, 3>; // twelfths

constexpr Rows kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::string describe(const SeitzMx& op)
{
    std::ostringstream s;
    s << "R";
    for (int v : op.R)
        s << ' ' << v;
    s << " T " << op.T[0] << ' ' << op.T[1] << ' ' << op.T[2];
    return s.str();
}

// Keeps the data-set block for one test; the operator slots start full of stale numbers so
// that a slot left unwritten shows.
class OperatorListTest : public ::testing::Test {
protected:
    // Prepares the data-set block for each test. symMatMax is set to the slot count, so the limit
    // equals kSymOpSlots. acentric 1 with inversionFlag 0 means no partners are appended unless a
    // test changes them. Every rotation and translation element starts at 7.0, so an expected zero
    // proves parsesymops cleared the slot, and an expected 7 (84 twelfths) proves a slot was left
    // alone.
    void SetUp() override
    {
        ModelData.symMatMax = kSymOpSlots;
        ModelData.symOpCount = 0;
        ModelData.acentric = 1;
        ModelData.inversionFlag = 0;
        ModelData.symMatricesSet = 0;
        for (int k = 0; k < kSymOpSlots; ++k) {
            for (int a = 0; a < 3; ++a)
                for (int r = 0; r < 3; ++r)
                    ModelData.symRot[k][a][r] = 7.0;
            // symTrans is indexed component first and slot second, the opposite order to symRot,
            // which puts the slot first.
            for (int c = 0; c < 3; ++c)
                ModelData.symTrans[c][k] = 7.0;
        }
    }

    // Sets the count before copying, and copies only as many texts as are given, so slots after
    // them keep whatever text they held. snprintf cuts each text to kSymOpTextSize minus one
    // characters and always terminates it.
    static void setops(const std::vector<std::string>& texts)
    {
        ModelData.symOpCount = static_cast<int>(texts.size());
        for (size_t n = 0; n < texts.size(); ++n)
            std::snprintf(ModelData.symOpText[n], kSymOpTextSize, "%s", texts[n].c_str());
    }
    // Expects slot k to hold the rotation (row-major, as written) and translation (twelfths).
    static void expectslot(int k, const Rows& rows, const Trans& t)
    {
        // The rows argument is row-major, but symRot[k] is indexed column first, so row r, column
        // c is compared with symRot[k][c][r]. Translations are compared as fractions, for example
        // 6 twelfths against 0.5.
        SCOPED_TRACE("slot " + std::to_string(k));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(ModelData.symRot[k][c][r], rows[3 * r + c]) << "row " << r << " col " << c;
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(ModelData.symTrans[c][k], t[c] / 12.0) << "component " << c;
    }

    // Both members live for the whole test; messages_.log gathers what the code under test
    // reports, and tests clear it between cases so counts refer to one run.
    ScopedDataSet keep_;
    ScopedRecorder messages_;
};

} // namespace

// ---------------------------------------------------------------------------
// ONE TEXT
// ---------------------------------------------------------------------------

TEST(ParseSymXYZ, ReadsTheForwardFormAndRefusesTheRest)
{
    // When ok is false, the parser must return -1, and rows and t are not looked at.
    struct Case {
        const char* text;
        bool ok;
        Rows rows;
        Trans t;
    };
    // A fraction must land on the twelfths grid: 0.25 gives 3, and so does 2.5e-1, but 0.3 (3.6
    // twelfths) and 1e-1 (1.2 twelfths) are refused. A variable may appear in two components
    // ("x,x,z"), but not twice in one ("x+x"). Negative results wrap into 0 to 11, so -1/3 gives
    // 8. This parser takes "x;y;z", which parsesymops refuses.
    const Case cases[] = {
        {"x,y,z", true, kIdentity, {0, 0, 0}},
        {"X, Y ,Z", true, kIdentity, {0, 0, 0}},
        {"-x+1/2,y,-z", true, {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {6, 0, 0}},
        {"x,y,z+0.25", true, kIdentity, {0, 0, 3}},
        {"x,y,z+0.3", false, {}, {}},
        {"2x,y,z", false, {}, {}},
        {"x,x,z", true, {1, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0}},
        {"x+x,y,z", false, {}, {}},
        {"x,y", false, {}, {}},
        {"x,y,z,x", false, {}, {}},
        {"x;y;z", true, kIdentity, {0, 0, 0}},
        {"-Y,X-Y,Z", true, {0, -1, 0, 1, -1, 0, 0, 0, 1}, {0, 0, 0}},
        {"1/2+X,1/2-Y,-Z", true, {1, 0, 0, 0, -1, 0, 0, 0, -1}, {6, 6, 0}},
        {"-x+5/6,y+2/3,z-1/3", true, {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {10, 8, 8}},
        {"\tx _,y,z", true, kIdentity, {0, 0, 0}},
        {"", false, {}, {}},
        {",,", false, {}, {}},
        {"x,y,z,", false, {}, {}},
        {"x,y,-", false, {}, {}},
        {"x,y,z+", false, {}, {}},
        {"x,y,z+1/", false, {}, {}},
        {"x,y,z/2", false, {}, {}},
        {"x,y,1/2z", false, {}, {}},
        {"x,y,z1", false, {}, {}},
        {"x,y,+-z", false, {}, {}},
        {"x,y,z+.", false, {}, {}},
        {"x,y,z+1e-1", false, {}, {}},   // 1.2 twelfths
        {"x,y,z+2.5e-1", true, kIdentity, {0, 0, 3}},
        {"x,y,z+12345678901234567890", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        SeitzMx op{};
        // A base of 12 makes T come out in twelfths; the return value is 0 on success and -1 on
        // refusal.
        const int result = ParseSymXYZ(c.text, op, 12);
        if (!c.ok) {
            // On refusal, the contents of op are printed only to help diagnose; they are not
            // checked.
            EXPECT_EQ(result, -1) << describe(op);
            continue;
        }
        // ASSERT returns from the whole test, so a wrong result here skips the remaining cases.
        ASSERT_EQ(result, 0);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(op.R[i], c.rows[i]) << describe(op);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(op.T[i], c.t[i]) << describe(op);
    }
}

// Base 24 gives twenty-fourths: 1/8 gives 3, -1/8 gives -3 wrapped to 21, and 3/8 gives 9. With
// base 12, 1/8 would be 1.5, which is off the grid, so the text is refused. A base of 0 and a null
// text are refused too.
TEST(ParseSymXYZ, TranslationBaseSetsTheGrid)
{
    SeitzMx op{};
    ASSERT_EQ(ParseSymXYZ("x+1/8,y-1/8,z+3/8", op, 24), 0);
    EXPECT_EQ(op.T[0], 3);
    EXPECT_EQ(op.T[1], 21);
    EXPECT_EQ(op.T[2], 9);
    EXPECT_EQ(ParseSymXYZ("x+1/8,y,z", op, 12), -1);
    EXPECT_EQ(ParseSymXYZ("x,y,z", op, 0), -1);
    EXPECT_EQ(ParseSymXYZ(nullptr, op, 12), -1);
}

// Every operation of every space-group setting an independent library lists, written as that
// library writes it, reads back to the library's rotation and translation.
TEST(ParseSymXYZ, ReadsEveryOperationOfAnIndependentSpaceGroupTable)
{
    // gemmi stores rotations and translations scaled by 24, so dividing by 24 gives the integer
    // rotation and halving gives twelfths. Triplets already seen are skipped. stderr is discarded,
    // so a missing module produces no lines rather than an error.
    const char* command =
        "/usr/bin/python3 -c \"import gemmi\n"
        "seen = set()\n"
        "for sg in gemmi.spacegroup_table():\n"
        "    for op in sg.operations():\n"
        "        t = op.triplet()\n"
        "        if t in seen: continue\n"
        "        seen.add(t)\n"
        "        print(t, *[v // 24 for row in op.rot for v in row], *[v // 2 for v in op.tran])\""
        " 2>/dev/null";
    // popen fails only if the shell cannot start; a missing interpreter or module shows up as
    // empty output, handled by the skip below.
    FILE* pipe = popen(command, "r");
    ASSERT_NE(pipe, nullptr);
    int count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        std::string text;
        Rows rows{};
        Trans t{};
        in >> text;
        for (int& v : rows)
            in >> v;
        for (int& v : t)
            in >> v;
        // A line that does not yield all 13 fields leaves the stream failed; it is skipped and not
        // counted.
        if (!in)
            continue;
        ++count;
        SCOPED_TRACE(text);
        // Each triplet is read once as the library wrote it and once in upper case, so both cases
        // must give the same operation.
        for (const std::string& form : {text, [&] {
                 std::string upper = text;
                 for (char& c : upper)
                     c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                 return upper;
             }()}) {
            SeitzMx op{};
            ASSERT_EQ(ParseSymXYZ(form.c_str(), op, 12), 0) << form;
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(op.R[i], rows[i]) << describe(op);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(op.T[i], t[i]) << describe(op);
        }
    }
    pclose(pipe);
    // No counted lines means the reference could not run, so the test skips rather than passes.
    // Otherwise, more than 500 distinct operations are required, so truncated output fails.
    if (count == 0)
        GTEST_SKIP() << "python3-gemmi not installed: reference operations missing";
    EXPECT_GT(count, 500);
}

// ---------------------------------------------------------------------------
// THE OPERATOR LIST
// ---------------------------------------------------------------------------

TEST_F(OperatorListTest, TextsAsStoredGiveTheirSlots)
{
    struct Case {
        const char* text;
        bool ok;
        Rows rows;
        Trans t;
    };
    // parsesymops is more lenient than ParseSymXYZ. It accepts ':' as a fraction bar, sums of
    // constants, brackets, a signed denominator written without a blank, and 0.333 rounded to 4
    // twelfths. It refuses 1/8, 1/0, a component with no variable, a cancelled variable ("x-x")
    // and semicolon separators. Whole units wrap away, so x+1 gives 0, and -1/4 gives 9.
    const Case cases[] = {
        {"X,Y,Z;", true, kIdentity, {0, 0, 0}},
        {"x,y,z; ", true, kIdentity, {0, 0, 0}},
        {"-x+1/2, y, -z+1/2", true, {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {6, 0, 6}},
        {"-y,x-y,z+1/3", true, {0, -1, 0, 1, -1, 0, 0, 0, 1}, {0, 0, 4}},
        {"1/2+x,y,z", true, kIdentity, {6, 0, 0}},
        {"x+1:2,y,z", true, kIdentity, {6, 0, 0}},
        {"x+.5,y,z", true, kIdentity, {6, 0, 0}},
        {"x+0.25+0.25,y,z", true, kIdentity, {6, 0, 0}},
        {"x+0.5/2+1/4,y,z", true, kIdentity, {6, 0, 0}},
        {"x,y,z+0.333", true, kIdentity, {0, 0, 4}},
        {"x,y,z+1/8", false, {}, {}},
        {"x+1,y,z", true, kIdentity, {0, 0, 0}},
        {"x-1/4,y,z", true, kIdentity, {9, 0, 0}},
        {"x,y,z-1/6", true, kIdentity, {0, 0, 10}},
        {"x+1/-2,y,z", true, kIdentity, {6, 0, 0}},
        {"x+1/- 2,y,z", false, {}, {}},
        {"(x),[y],{z}", true, kIdentity, {0, 0, 0}},
        {"x+0/0,y,z", true, kIdentity, {0, 0, 0}},
        {"x+1/0,y,z", false, {}, {}},
        {"2x,y,z", false, {}, {}},
        {"x+x,y,z", false, {}, {}},
        {"x-x,y,z", false, {}, {}},
        {"1/2,y,z", false, {}, {}},
        {"x,y", false, {}, {}},
        {"x,y,z,", false, {}, {}},
        {"x,,y,z", false, {}, {}},
        {"x;y;z", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        // Cleared per case, so the one expected message belongs to this text.
        messages_.log.clear();
        setops({c.text});
        parsesymops();
        // The flag is set whether or not the text parsed.
        EXPECT_EQ(ModelData.symMatricesSet, 1);
        EXPECT_EQ(std::strchr(ModelData.symOpText[0], ';'), nullptr) << "semicolons become blanks";
        if (c.ok) {
            EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
            ASSERT_EQ(ModelData.symMatCount, 1);
            EXPECT_EQ(ModelData.symElementCount, 1);
            expectslot(0, c.rows, c.t);
        } else {
            ASSERT_EQ(messages_.log.size(), 1u) << messages_.Texts();
            EXPECT_EQ(messages_.log[0].text, "Failed to parse symmetry operator number 1");
            EXPECT_EQ(messages_.log[0].caption, "Error");
            EXPECT_EQ(ModelData.symMatCount, 0);
            EXPECT_EQ(ModelData.symElementCount, 0);
            // A refused text leaves its slot zeroed, not at the stale 7.
            expectslot(0, Rows{}, Trans{});
        }
    }
}

// Each ';' is replaced by a blank in place, so the stored text keeps its length: "X,Y,Z; " becomes
// "X,Y,Z  ".
TEST_F(OperatorListTest, SemicolonsStayBlanksInTheStoredText)
{
    setops({"X,Y,Z; ", "-X,1/2+Y,1/2-Z; "});
    parsesymops();
    EXPECT_STREQ(ModelData.symOpText[0], "X,Y,Z  ");
    EXPECT_STREQ(ModelData.symOpText[1], "-X,1/2+Y,1/2-Z  ");
    EXPECT_EQ(ModelData.symMatCount, 2);
}

// Refused texts are reported by their 1-based position in the input. The accepted texts 1, 3 and 5
// are packed into slots 0, 1 and 2, so the counts are 3, not 5.
TEST_F(OperatorListTest, ABadTextIsReportedByNumberAndLeftOut)
{
    setops({"x,y,z", "x,y,q+", "-x,-y,z", "2x,y,z", "y,x,-z+1/2"});
    parsesymops();
    ASSERT_EQ(messages_.log.size(), 2u) << messages_.Texts();
    EXPECT_EQ(messages_.log[0].text, "Failed to parse symmetry operator number 2");
    EXPECT_EQ(messages_.log[1].text, "Failed to parse symmetry operator number 4");
    ASSERT_EQ(ModelData.symMatCount, 3);
    EXPECT_EQ(ModelData.symElementCount, 3);
    expectslot(0, kIdentity, {0, 0, 0});
    expectslot(1, {-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0});
    expectslot(2, {0, 1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, 6});
    // Every slot after the packed ones is zeroed, including those the refused texts would have
    // filled.
    for (int k = 3; k < kSymOpSlots; ++k)
        expectslot(k, Rows{}, Trans{}); // no stale matrix behind the used slots
}

// Partners are appended only when acentric is 0 and inversionFlag is 0. Each partner is the
// negated rotation of a parsed operation with its translation negated and wrapped. For example,
// the partner of z+1/3 (4 twelfths) has -4 wrapped to 8. symMatCount stays at the number of texts,
// while symElementCount doubles to 6.
TEST_F(OperatorListTest, CentricGroupGetsItsPartners)
{
    struct Case {
        const char* name;
        int acentric, inversionFlag;
        bool partners;
    };
    const Case cases[] = {
        {"centric, inversion not listed", 0, 0, true},
        {"centric, inversion already listed", 0, 1, false},
        {"acentric", 1, 0, false},
        {"acentric with the flag", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData.acentric = c.acentric;
        ModelData.inversionFlag = c.inversionFlag;
        setops({"x,y,z", "x,y+1/2,z", "-y,x-y,z+1/3"});
        parsesymops();
        ASSERT_EQ(ModelData.symMatCount, 3);
        ASSERT_EQ(ModelData.symElementCount, c.partners ? 6 : 3);
        expectslot(1, kIdentity, {0, 6, 0});
        if (!c.partners) {
            expectslot(3, Rows{}, Trans{});
            continue;
        }
        expectslot(3, {-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0});
        expectslot(4, {-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 6, 0});
        expectslot(5, {0, 1, 0, -1, 1, 0, 0, 0, -1}, {0, 0, 8});
        // Negating a zero translation must give +0.0; signbit catches a stored -0.0.
        for (int c3 = 0; c3 < 3; ++c3)
            EXPECT_FALSE(std::signbit(ModelData.symTrans[c3][3])) << "no negative zero";
    }
}

// With no texts, both counts are zero, the flag is still set, and nothing is reported.
TEST_F(OperatorListTest, EmptyListStillMarksTheMatricesSet)
{
    setops({});
    parsesymops();
    EXPECT_EQ(ModelData.symMatCount, 0);
    EXPECT_EQ(ModelData.symElementCount, 0);
    EXPECT_EQ(ModelData.symMatricesSet, 1);
    EXPECT_TRUE(messages_.log.empty());
}

// 97 centric texts would need 194 slots, so partners are left out: the count stays 97, and one
// warning naming the limit is logged. Varying the translation with n % 12 keeps the texts
// distinct. With 96 texts, the partners fill exactly 192 slots, and no warning is given.
TEST_F(OperatorListTest, PartnersThatDoNotFitAreNotAppended)
{
    std::vector<std::string> texts;
    for (int n = 0; n < 97; ++n)
        texts.push_back("x,y,z+" + std::to_string(n % 12) + "/12");
    ModelData.acentric = 0;
    setops(texts);
    parsesymops();
    EXPECT_EQ(ModelData.symMatCount, 97);
    EXPECT_EQ(ModelData.symElementCount, 97);
    EXPECT_EQ(ModelData.symMatricesSet, 1);
    ASSERT_EQ(messages_.log.size(), 1u) << messages_.Texts();
    EXPECT_EQ(messages_.log[0].text, "Limit reached for symmetry matrices: 192");
    EXPECT_EQ(messages_.log[0].caption, "Warning");

    messages_.log.clear();
    texts.pop_back();
    setops(texts);
    parsesymops();
    EXPECT_EQ(ModelData.symElementCount, 192);
    EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
}

// The first call establishes symElementCount 1, and the flag is then cleared. When the count
// claims more texts than there are slots, only the warning is given, with symMatCount at the
// limit; symElementCount and the flag keep their earlier values.
TEST_F(OperatorListTest, MoreTextsThanSlotsStopAtTheLimit)
{
    setops({"x,y,z"});
    parsesymops();
    ASSERT_EQ(ModelData.symElementCount, 1);
    ModelData.symMatricesSet = 0;
    ModelData.symOpCount = kSymOpSlots + 5; // as a damaged data set could claim
    for (int n = 0; n < kSymOpSlots; ++n)
        std::snprintf(ModelData.symOpText[n], kSymOpTextSize, "x,y,z+%d/12", n % 12);
    parsesymops();
    ASSERT_EQ(messages_.log.size(), 1u) << messages_.Texts();
    EXPECT_EQ(messages_.log[0].text, "Limit reached for symmetry matrices: 192");
    EXPECT_EQ(ModelData.symMatCount, 192);
    EXPECT_EQ(ModelData.symElementCount, 1) << "kept from before";
    EXPECT_EQ(ModelData.symMatricesSet, 0) << "kept from before";
}

// symoptomatrix(k) parses text k into slot k and returns 1. It returns 0 without writing for a
// text it cannot parse, an index not below symMatCount, a negative index or an index of
// kSymOpSlots. Slot 0 still showing 7 (84 twelfths) proves no other slot was written.
TEST_F(OperatorListTest, OneSlotFromOneText)
{
    setops({"x,y,z", "-x,y+1/2,-z"});
    ModelData.symMatCount = 2;
    EXPECT_EQ(symoptomatrix(1), 1);
    expectslot(1, {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 6, 0});
    expectslot(0, {7, 7, 7, 7, 7, 7, 7, 7, 7}, {84, 84, 84}); // untouched
    std::snprintf(ModelData.symOpText[1], kSymOpTextSize, "%s", "x,y,z+1/8");
    ModelData.symMatCount = 1;
    EXPECT_EQ(symoptomatrix(1), 0);
    expectslot(0, {7, 7, 7, 7, 7, 7, 7, 7, 7}, {84, 84, 84}); // nothing written on failure
    ModelData.symMatCount = 0;
    EXPECT_EQ(symoptomatrix(0), 0) << "no slot to write";
    ModelData.symMatCount = 1;
    EXPECT_EQ(symoptomatrix(-1), 0);
    EXPECT_EQ(symoptomatrix(kSymOpSlots), 0);
}

// storesymoptext(k, text) copies text into slot k and returns 1; 31 characters is the longest text
// accepted. A longer text returns 0, leaves the slot as it was, and logs an Error message that
// quotes the refused text. An index of kSymOpSlots also returns 0.
TEST_F(OperatorListTest, TextsLongerThanASlotAreRefused)
{
    const std::string fits(31, 'x');
    const std::string tooLong = "1/2+X,1/2+Y,1/2+Z,1/2+X,1/2+Y,1/2"; // 33 characters
    EXPECT_EQ(storesymoptext(3, "-X,1/2+Y,1/2-Z; "), 1);
    EXPECT_STREQ(ModelData.symOpText[3], "-X,1/2+Y,1/2-Z; ");
    EXPECT_EQ(storesymoptext(4, fits.c_str()), 1);
    EXPECT_EQ(std::string(ModelData.symOpText[4]), fits);
    EXPECT_TRUE(messages_.log.empty());
    EXPECT_EQ(storesymoptext(3, (fits + "y").c_str()), 0);
    EXPECT_EQ(storesymoptext(3, tooLong.c_str()), 0);
    EXPECT_STREQ(ModelData.symOpText[3], "-X,1/2+Y,1/2-Z; ") << "slot unchanged";
    ASSERT_EQ(messages_.log.size(), 2u);
    EXPECT_EQ(messages_.log[0].caption, "Error");
    EXPECT_NE(messages_.log[1].text.find(tooLong), std::string::npos) << messages_.Texts();
    EXPECT_EQ(storesymoptext(kSymOpSlots, "x,y,z"), 0);
}
