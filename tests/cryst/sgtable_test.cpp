// The settings table and HALL.DAT against the published counts and an independent source
// (python3-gemmi, tests/data/cryst/sgref_gemmi.txt); the table was generated from spglib and
// cctbx.
#include "cryst/sgtable.h"
#include "sgtable_testref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>

namespace
{

using sgref::FullLabel;
using sgref::LabelForms;
using sgref::NumberWithCode;

std::string Spaced(std::string s)
{
    // Labels write blanks as underscores; HALL.DAT's symbol column has real blanks, so "P_21/c"
    // becomes "P 21/c".
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

TEST(TabSgNameTable, HasPublishedCountsPerSettingCode)
{
    // International Tables Vol. B, Hall symbols of the Vol. A settings.
    const std::map<std::string, int> expected = {
        {"", 186},    {"cab", 44}, {"bca", 44}, {"ba-c", 25}, {"-cba", 23},
        {"a-cb", 23}, {"1", 24},   {"2", 24},   {"H", 7},     {"R", 7}};
    std::map<std::string, int> counts;
    int n = 0;
    // The walk stops at the terminating entry with a null Hall symbol, so n counts rows
    // independently of TabSgNameCount. Agreement between the two proves the terminator sits
    // exactly at that index.
    for (const TabSgName* e = TabSgNameTable; e->hallSymbol != nullptr; ++e, ++n)
        ++counts[e->settingCode];
    EXPECT_EQ(n, TabSgNameCount);
    for (const auto& [code, count] : expected)
        EXPECT_EQ(counts[code], count) << "code " << code;
    // The terminating entry must have both strings null.
    const TabSgName& end = TabSgNameTable[TabSgNameCount];
    EXPECT_EQ(end.hallSymbol, nullptr);
    EXPECT_EQ(end.settingCode, nullptr);
}

TEST(TabSgNameTable, AgreesWithIndependentReference)
{
    std::vector<sgref::Setting> ref = sgref::ReadReference();
    ASSERT_EQ(ref.size(), static_cast<size_t>(TabSgNameCount)) << "sgref_gemmi.txt unreadable";
    for (int i = 0; i < TabSgNameCount; ++i) {
        const TabSgName& e = TabSgNameTable[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " " + NumberWithCode(e));
        // The reference lists settings in the same order as the table, so the two are compared
        // index by index.
        EXPECT_EQ(e.number, ref[i].number);
        EXPECT_EQ(e.settingCode, ref[i].code);
        EXPECT_EQ(FullLabel(e), ref[i].hm);
    }
}

TEST(TabSgNameTable, EntriesAreOrderedAndWellFormed)
{
    std::set<std::string> keys;
    // Starting at 1 with steps of 0 or 1, and ending at SpaceGroupCount, every group number from 1
    // upward must appear, in order, with none skipped.
    int previous = 1;
    for (int i = 0; i < TabSgNameCount; ++i) {
        const TabSgName& e = TabSgNameTable[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " " + NumberWithCode(e));
        EXPECT_TRUE(e.number == previous || e.number == previous + 1);
        previous = e.number;
        // insert reports false for a number and code already seen.
        EXPECT_TRUE(keys.insert(NumberWithCode(e)).second) << "number and code twice";
        std::string hall = e.hallSymbol;
        ASSERT_GE(hall.size(), 3u);
        // A Hall symbol starts with a blank or '-', followed by a lattice letter.
        EXPECT_TRUE(hall[0] == ' ' || hall[0] == '-');
        EXPECT_NE(std::string("PABCFIR").find(hall[1]), std::string::npos);
        EXPECT_LE(hall.size(), 39u);
        EXPECT_EQ(hall.find('\t'), std::string::npos);
        for (const std::string& form : LabelForms(e)) {
            EXPECT_FALSE(form.empty());
            // Forms carry no blanks because underscores stand in for them.
            EXPECT_EQ(form.find(' '), std::string::npos) << form;
        }
    }
    EXPECT_EQ(previous, SpaceGroupCount);
}

TEST(TabSgNameTable, MonoclinicLabelsCarryTheGroupSymbolFirst)
{
    // Every setting of a monoclinic group starts with the short symbol of the unique-axis-b
    // standard; a third form is the short symbol of its own full symbol, and only the Vol. I
    // standards (unique axis c) have one.
    std::map<int, std::string> groupSymbol;
    int thirdForms = 0;
    for (int i = 0; i < TabSgNameCount; ++i) {
        const TabSgName& e = TabSgNameTable[i];
        if (!sgref::IsMonoclinic(e.number)) {
            EXPECT_EQ(LabelForms(e).size(), 1u) << NumberWithCode(e);
            continue;
        }
        SCOPED_TRACE(NumberWithCode(e));
        std::vector<std::string> forms = LabelForms(e);
        ASSERT_GE(forms.size(), 2u);
        ASSERT_LE(forms.size(), 3u);
        std::string shortOfFull;
        // This removes each "_1" that is a whole token. "P_1_21/c_1" becomes "P_21/c", while the
        // "_2" of "_21" is kept; the ++k here and the loop's ++k skip both characters.
        for (size_t k = 0; k < forms[1].size(); ++k) {
            bool lonelyOne = forms[1].compare(k, 2, "_1") == 0 &&
                             (k + 2 == forms[1].size() || forms[1][k + 2] == '_');
            if (lonelyOne)
                ++k;
            else
                shortOfFull += forms[1][k];
        }
        if (!groupSymbol.count(e.number))
            groupSymbol[e.number] = shortOfFull;
        EXPECT_EQ(forms[0], groupSymbol[e.number]);
        if (forms.size() == 3) {
            ++thirdForms;
            EXPECT_EQ(forms[2], shortOfFull);
            std::string code = e.settingCode;
            // Only unique-axis-c settings, with codes starting "c" or "-c", may have a third form.
            EXPECT_TRUE(code[0] == 'c' || code.compare(0, 2, "-c") == 0);
        }
    }
    // B2, Pb, Bm, Bb, B2/m, P2/b, P21/b, B2/b.
    EXPECT_EQ(thirdForms, 8);
    EXPECT_STREQ(TabSgNameTable[12].sgLabels, "C_2 = B_1_1_2 = B_2");
}

TEST(TabSgNameTable, HallSymbolsRepeatOnlyForTheSameGroupUnderAnotherName)
{
    // Origin choice 1 of number 68 reads the same in two axis settings each (Ccca = Cccb).
    std::map<std::string, std::vector<std::string>> byHall;
    for (int i = 0; i < TabSgNameCount; ++i)
        byHall[TabSgNameTable[i].hallSymbol].push_back(NumberWithCode(TabSgNameTable[i]));
    std::set<std::vector<std::string>> repeated;
    for (const auto& [hall, settings] : byHall)
        if (settings.size() > 1)
            repeated.insert(settings);
    const std::set<std::vector<std::string>> expected = {
        {"68:1", "68:1ba-c"}, {"68:1cab", "68:1-cba"}, {"68:1bca", "68:1a-cb"}};
    EXPECT_EQ(repeated, expected);
}

TEST(TabSgNameTable, FindsEntriesByHallSymbol)
{
    EXPECT_EQ(TabSgNameIndex(FindTabSgNameByHall("-P 2ybc")), 80); // 14:b1, line 81 of HALL.DAT
    EXPECT_EQ(FindTabSgNameByHall("-P 2ybc")->settingCode, std::string("b1"));
    // Matching is exact, so a trailing blank finds nothing.
    EXPECT_EQ(FindTabSgNameByHall("-P 2ybc "), nullptr);
    EXPECT_EQ(FindTabSgNameByHall("P 2ybc"), nullptr); // the leading blank or '-' counts
    EXPECT_EQ(FindTabSgNameByHall(nullptr), nullptr);
    EXPECT_EQ(FindTabSgNameByHall(" P 3*")->number, 146);
    // For a repeated symbol the first entry in table order is returned, which is 68:1 rather than
    // 68:1ba-c.
    const TabSgName* repeated = FindTabSgNameByHall(" C 2 2 -1bc");
    ASSERT_NE(repeated, nullptr);
    EXPECT_STREQ(repeated->settingCode, "1");
    EXPECT_STREQ(TabSgNameHall(*repeated), " C 2 2 -1bc");
    EXPECT_EQ(TabSgNameIndex(nullptr), -1);
    // Both the terminator and a copy outside the array give -1, so the index comes from the
    // address, not the contents.
    EXPECT_EQ(TabSgNameIndex(&TabSgNameTable[TabSgNameCount]), -1);
    TabSgName foreign = TabSgNameTable[0];
    EXPECT_EQ(TabSgNameIndex(&foreign), -1);
}

TEST(SchoenfliesTable, SerialNumbersCountTheGroupsOfEachPointGroup)
{
    // The serial number after '^' counts the space groups of one point group in number
    // order, so the table is fixed by its point-group parts.
    std::map<std::string, int> seen;
    for (int n = 1; n <= SpaceGroupCount; ++n) {
        std::string s = SchoenfliesTable[n - 1];
        SCOPED_TRACE(std::to_string(n) + " " + s);
        size_t caret = s.find('^');
        ASSERT_NE(caret, std::string::npos);
        ASSERT_GT(caret, 0u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(s[0])));
        // Each serial number must equal the running count for its point-group prefix; for example,
        // the fifth C2h group in number order is C2h^5.
        EXPECT_EQ(std::stoi(s.substr(caret + 1)), ++seen[s.substr(0, caret)]);
    }
    EXPECT_EQ(seen.size(), 32u); // the 32 crystallographic point groups
    EXPECT_STREQ(SchoenfliesTable[0], "C1^1");
    EXPECT_STREQ(SchoenfliesTable[13], "C2h^5");
    EXPECT_STREQ(SchoenfliesTable[14], "C2h^6");
    EXPECT_STREQ(SchoenfliesTable[147], "C3i^2");
    EXPECT_STREQ(SchoenfliesTable[229], "Oh^10");
}

TEST(HallDat, HasOneLinePerSettingInItsColumns)
{
    // Binary mode keeps any '\r', so the check for it below can see it.
    std::ifstream in(KELNARO_DATA_DIR "/HALL.DAT", std::ios::binary);
    ASSERT_TRUE(in) << "data/HALL.DAT missing";
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    ASSERT_EQ(lines.size(), static_cast<size_t>(TabSgNameCount));
    for (int i = 0; i < TabSgNameCount; ++i) {
        const TabSgName& e = TabSgNameTable[i];
        const std::string& l = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + l);
        EXPECT_LE(l.size(), 46u);
        EXPECT_EQ(l.find_first_of("\r\t"), std::string::npos);
        // Fixed layout: number:code starts at column 3, the Hermann-Mauguin symbol at 14, and the
        // Hall symbol at 28, each preceded by blanks.
        EXPECT_EQ(l.substr(0, 3), "   ");
        EXPECT_EQ(l.substr(11, 3), "   ");
        EXPECT_EQ(l[27], ' ');
        EXPECT_NE(l[3], ' ');
        EXPECT_NE(l[14], ' ');
        EXPECT_EQ(sgref::Column(l, 3, 10), NumberWithCode(e));
        EXPECT_EQ(sgref::Column(l, 28, 45), sgref::Trimmed(e.hallSymbol));
        // The first character of the Hall symbol, blank or '-', is checked directly at column 28.
        EXPECT_EQ(l[28], e.hallSymbol[0]);
        std::string hm = Spaced(FullLabel(e));
        char choice = e.settingCode[0];
        // Only origin choices and the H and R cell choices are written after a colon; axis codes
        // such as cab are not.
        if (choice == '1' || choice == '2' || choice == 'H' || choice == 'R')
            hm += std::string(":") + choice;
        EXPECT_EQ(sgref::Column(l, 14, 26), hm);
    }
}

} // namespace
