// The services through which readers hand over atoms and operators: reset, atom growth and
// look-up, operators as text and as rows, cell constraints and the SHELX keyword list.
#include "import/importfixture.h"

#include "cryst/elements.h"

#include <cstring>

namespace
{

// Each test runs after the fixture's SetUp and then resetstructure(0), so the element table is
// loaded and the structure starts from its reset values.
class ImportRecords : public ImportTest
{
  protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        resetstructure(0);
    }
};

// Builds an atom with label and type text copied through snprintf (so they are cut to their field
// sizes), the given type, x = 0.5 and every other field zero. The 0.5 lets callers check that
// coordinates survive addimportatom.
ImportAtom atom(const char* label, int type = 0, const char* typeText = "")
{
    ImportAtom a{};
    std::snprintf(a.label, sizeof a.label, "%s", label);
    std::snprintf(a.typeText, sizeof a.typeText, "%s", typeText);
    a.type = type;
    a.x = 0.5;
    return a;
}

} // namespace

// Every mode resets a to 1.0, beta to 90, the centring to "P" and lastPickedAtoms[2] to -1. Mode 0
// gives symOption 0 with no operators, mode 1 gives symOption 4 with none, and mode 2 gives
// symOption 4 with one operator. After the loop, the last reset was mode 2, so the identity text
// checked below comes from that mode.
TEST_F(ImportRecords, ResetModes)
{
    struct Case {
        int mode, symOption, opCount;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 4, 0}, Case{2, 4, 1}}) {
        ModelData.inputAtomCount = 0;
        ModelData.symOpCount = 5;
        ModelData.cell[0] = 7;
        resetstructure(c.mode);
        EXPECT_EQ(ModelData.symOption, c.symOption);
        EXPECT_EQ(ModelData.symOpCount, c.opCount);
        EXPECT_EQ(ModelData.cell[0], 1.0);
        EXPECT_EQ(ModelData.cell[4], 90.0);
        EXPECT_STREQ(ModelData.centringLetter, "P");
        EXPECT_EQ(ModelData.lastPickedAtoms[2], -1);
    }
    EXPECT_STREQ(ModelData.symOpText[0], "X,Y,Z;"); // without blanks, as a data file keeps it
    EXPECT_TRUE(elementTableLoaded);
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// Pointing startDirectory at an empty temporary folder means ELEMENTS cannot be found: a message
// is logged, and an atom whose label names an element still gets type 1.
TEST_F(ImportRecords, MissingElementTableGivesTypeOne)
{
    AppState.startDirectory = dir.path();
    resetstructure(0);
    EXPECT_FALSE(elementTableLoaded);
    EXPECT_TRUE(rec.Saw("Error in file ELEMENTS - standard defaults will be used"));
    ASSERT_TRUE(addimportatom(atom("Fe1"), "Fe1", ""));
    EXPECT_EQ(inputAtoms[0].type, 1);
}

// A huge count from a file is capped at kFirstAtomAllocation on the first allocation, and a
// negative request grows the capacity by 20. Adding 25 atoms beyond the first allocation makes
// addimportatom grow the store further on its own.
TEST_F(ImportRecords, CountFromAFileSizesOnlyACappedFirstAllocation)
{
    ASSERT_TRUE(growinputatoms(2000000000));
    EXPECT_EQ(ModelData.inputAtomCapacity, kFirstAtomAllocation);
    ASSERT_TRUE(growinputatoms(-5)); // grows by 20
    EXPECT_EQ(ModelData.inputAtomCapacity, kFirstAtomAllocation + 20);
    for (int i = 0; i < kFirstAtomAllocation + 25; ++i)
        ASSERT_TRUE(addimportatom(atom("C1", 6), "C1", ""));
    EXPECT_EQ(ModelData.inputAtomCount, kFirstAtomAllocation + 25);
    EXPECT_GE(ModelData.inputAtomCapacity, ModelData.inputAtomCount);
}

// With "Type" (0), an element named by the type text wins: ("Fe1", "O2-") gives 8. With "Label"
// (1), the same atom gives 26. A type text that names no element ("?", "1") falls back to the
// label. "CA" with type text "C" gives 6, not calcium. A label that names no element keeps the
// given type: "X" with 14 stays 14.
TEST_F(ImportRecords, TypeLookups)
{
    struct Case {
        const char* label;
        int type;
        const char* typeText;
        int source;
        int expected;
    };
    const Case cases[] = {
        // "Type" (0) takes a type text that names an element, "Label" (1) the label.
        {"Fe1", 0, "", 0, 26},  {"Fe1", 0, "O2-", 1, 26}, {"Fe1", 0, "O2-", 0, 8},
        {"Fe1", 0, "", 1, 26},  {"C12", 0, "", 0, 6},     {"CL1", 0, "", 0, 17},
        {"X", 14, "O", 1, 14},  {"Carbon12", 0, "", 0, 20}, // cut to "Carbon": calcium
        {"Ca1", 0, "?", 0, 20}, {"Na1", 0, "1", 0, 11},   {"CA", 0, "C", 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AppState.importTypeSource = c.source;
        ModelData.inputAtomCount = 0;
        ImportAtom a = atom(c.label, c.type, c.typeText);
        ASSERT_TRUE(addimportatom(a, a.label, a.typeText));
        EXPECT_EQ(inputAtoms[0].type, c.expected);
        EXPECT_EQ(inputAtoms[0].x, 0.5);
        EXPECT_LE(std::strlen(inputAtoms[0].label), 6u);
    }
}

// One text of 31 characters is stored and one of 32 is refused with one message. The store holds
// 192 texts, so after 191 more the next one is refused with "More than 192 symmetry lines",
// captioned "Error".
TEST_F(ImportRecords, OperatorTextsOver31CharactersAndThe193rdAreRefused)
{
    EXPECT_TRUE(addsymline(std::string(31, 'X').c_str()));
    EXPECT_FALSE(addsymline(std::string(32, 'X').c_str()));
    EXPECT_EQ(ModelData.symOpCount, 1);
    EXPECT_EQ(rec.log.size(), 1u);
    for (int i = 1; i < 192; ++i)
        ASSERT_TRUE(addsymline("X,Y,Z"));
    rec.log.clear();
    EXPECT_FALSE(addsymline("X,Y,Z"));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "More than 192 symmetry lines");
    EXPECT_EQ(rec.log[0].caption, "Error");
    EXPECT_EQ(ModelData.symOpCount, 192);
}

// Translations are brought into [0, 1): -0.5 gives 1/2 and 1.25 gives 1/4. Halves, thirds,
// quarters and sixths are written as fractions (0.83333 gives 5/6), while 0.125 stays a decimal.
// Near-integer values are rounded, so 0.999 becomes a coefficient of 1 and a translation of 0,
// which leaves just "+X". A matrix entry of 0.5 or 1.5 is refused with one message and nothing is
// stored.
TEST_F(ImportRecords, OperatorsFromRows)
{
    struct Case {
        double rows[3][4];
        const char* text; // null: refused
    };
    const Case cases[] = {
        {{{1, 0, 0, 0.5}, {0, -1, 0, 0}, {0, 0, 1, 0.25}}, "1/2+X,-Y,1/4+Z;"},
        {{{1, 0, 0, -0.5}, {0, 1, 0, 1.25}, {0, 0, 1, 0.125}}, "1/2+X,1/4+Y,0.125+Z;"},
        {{{0.999, 0, 0, 0.999}, {0, 1, 0, 2.0 / 3}, {0, 0, -1, 1.0 / 6}}, "+X,2/3+Y,1/6-Z;"},
        {{{0, 1, 0, 0.83333}, {-1, 1, 0, -1.0 / 3}, {0, 0, 1, 0.75}}, "5/6+Y,2/3-X+Y,3/4+Z;"},
        {{{0.5, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, nullptr},
        {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.5, 0}}, nullptr},
    };
    for (const Case& c : cases) {
        ModelData.symOpCount = 0;
        rec.log.clear();
        const bool stored = addsymmatrix(c.rows);
        if (c.text == nullptr) {
            EXPECT_FALSE(stored);
            EXPECT_EQ(ModelData.symOpCount, 0);
            EXPECT_EQ(rec.log.size(), 1u);
            continue;
        }
        ASSERT_TRUE(stored) << rec.Texts();
        EXPECT_STREQ(ModelData.symOpText[0], c.text);
    }
}

// Codes 4 (rhombohedral 0) and 6 set b = a and gamma = 120. Code 4 with rhombohedral 2 copies a to
// b and c, and alpha to beta and gamma. Code 5 sets b = a, and code 7 sets all three lengths to a.
// Code 1 changes nothing. For code 2, the angle that is not 90 decides uniqueAxis: alpha gives 1,
// beta 0 and gamma 2.
TEST_F(ImportRecords, CellConstraints)
{
    struct Case {
        int system, rhombohedral;
        double cell[6];
        double expected[6];
        int uniqueAxis;
    };
    const Case cases[] = {
        // Monoclinic: the unique axis is set, the angles stay where they are.
        {2, 0, {5, 6, 7, 100, 90, 90}, {5, 6, 7, 100, 90, 90}, 1},
        {2, 0, {5, 6, 7, 90, 90, 95}, {5, 6, 7, 90, 90, 95}, 2},
        {2, 0, {5, 6, 7, 90, 110, 90}, {5, 6, 7, 90, 110, 90}, 0},
        {4, 0, {5, 0, 9, 90, 90, 90}, {5, 5, 9, 90, 90, 120}, 0},
        {4, 2, {5, 0, 0, 80, 0, 0}, {5, 5, 5, 80, 80, 80}, 0},
        {5, 0, {4, 0, 9, 90, 90, 90}, {4, 4, 9, 90, 90, 90}, 0},
        {6, 0, {3, 0, 9, 90, 90, 90}, {3, 3, 9, 90, 90, 120}, 0},
        {7, 0, {8, 1, 2, 90, 90, 90}, {8, 8, 8, 90, 90, 90}, 0},
        {1, 0, {8, 1, 2, 70, 80, 95}, {8, 1, 2, 70, 80, 95}, 0},
    };
    for (const Case& c : cases) {
        ImportHeader h{};
        h.crystalSystem = c.system;
        h.rhombohedralSetting = c.rhombohedral;
        std::copy(c.cell, c.cell + 6, h.cell);
        constraincell(h);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(h.cell[i], c.expected[i]) << c.system << " " << i;
        EXPECT_EQ(h.uniqueAxis, c.uniqueAxis) << c.system;
    }
}

// The match is a case-insensitive prefix: "afix 23" and "HKLF4" match, but "AF", which is shorter
// than any keyword, does not. After 2 + 98 entries the list is full at 100, so "LAST" is logged as
// over the limit and never stored.
TEST_F(ImportRecords, IgnoredCommandsUpToAHundred)
{
    ModelData.shelxKeywordCount = 0;
    addignoredcommand("AFIX");
    addignoredcommand("HKLF");
    EXPECT_TRUE(isignoredcommand("afix 23"));
    EXPECT_TRUE(isignoredcommand("HKLF4"));
    EXPECT_FALSE(isignoredcommand("ATOM"));
    EXPECT_FALSE(isignoredcommand("AF"));
    for (int i = 2; i < 100; ++i)
        addignoredcommand("ZZZZ");
    EXPECT_TRUE(rec.log.empty());
    addignoredcommand("LAST");
    EXPECT_EQ(ModelData.shelxKeywordCount, 100);
    EXPECT_TRUE(rec.Saw("Limit reached for SHELX keywords: 100")) << rec.Texts();
    EXPECT_FALSE(isignoredcommand("LAST"));
}

// Skipped atoms are counted along with the first line number. One report gives a single Warning
// with the count, the reason and that line, then resets the count to 0, so a second report stays
// silent.
TEST_F(ImportRecords, SkippedAtomsAreReportedOnceWithTheirCount)
{
    skipimportatom("disorder group 2", 14);
    skipimportatom("disorder group 2", 17);
    EXPECT_EQ(skippedimportatoms(), 2);
    reportskippedatoms();
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "2 atoms were passed over (disorder group 2), the first in line 14");
    EXPECT_EQ(rec.log[0].caption, "Warning");
    reportskippedatoms();
    EXPECT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(skippedimportatoms(), 0);
}
