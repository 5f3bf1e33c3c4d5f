// Looking typed space-group symbols up in the settings table: the published cases, setting
// codes, label comparison, and sweeps over every entry, every label form and HALL.DAT.
#include "cryst/sginfo.h"
#include "cryst/sglookup.h"
#include "sgtable_testref.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using sgref::FullLabel;
using sgref::LabelForms;
using sgref::NumberWithCode;

// "14:b1" of the entry found, or "none".
std::string Found(const char* symbol, char volume)
{
    // LookupTabSgName returns null for an unknown symbol, and that is reported as "none".
    const TabSgName* e = LookupTabSgName(symbol, volume);
    return e ? NumberWithCode(*e) : "none";
}

// Linear search by number and exact setting code. On a miss it records a failure and returns the
// first entry, so callers still get a valid reference.
const TabSgName& EntryOf(int number, const std::string& code)
{
    for (int i = 0; i < TabSgNameCount; ++i)
        if (TabSgNameTable[i].number == number && code == TabSgNameTable[i].settingCode)
            return TabSgNameTable[i];
    ADD_FAILURE() << "no entry " << number << ":" << code;
    return TabSgNameTable[0];
}

struct LookupCase {
    const char* symbol;
    char volume;
    const char* expected; // number:code, or "none"
};

// Volume 'A' or 'a', as well as 0 and blank, acts like Vol. A; 'I', 'i' and '1' act like Vol. I;
// 'B' finds nothing. Blanks are removed before the look-up. Unknown codes, an empty symbol, a
// setting that is not in the table and names over the length limit all give null.
TEST(LookupTabSgName, FindsThePublishedCases)
{
    const LookupCase cases[] = {
        // monoclinic: Vol. A assumes unique axis b, Vol. I unique axis c
        {"P21/c", 'A', "14:b1"},
        {"P 1 21/c 1", 'A', "14:b1"},
        {"P21/n", 'A', "14:b2"},
        {"P21/c:b2", 'A', "14:b2"},
        {"14", 'A', "14:b1"},
        {"14", 'I', "14:c3"},
        {"14:c1", 'A', "14:c1"},
        {"P21/c", 'I', "14:b1"},
        {"P 21/b", 'I', "14:c3"},
        {"C2h^6", 'A', "15:b1"},
        {"C2/c", 'A', "15:b1"},
        {"15", 'I', "15:-c1"},
        {"P2", 'A', "3:b"},
        {"P2", 'I', "3:c"},
        {"P2c", 'A', "3:c"},
        {"Pb", 'A', "7:c3"},
        {"B2", 'A', "5:c2"},
        {"5", 'I', "5:c2"},
        {"3:c", 'A', "3:c"},
        {"P 1 1 21/b:-c1", 'A', "none"},
        // rhombohedral groups: hexagonal axes in Vol. A, rhombohedral in Vol. I
        {"R-3", 'A', "148:H"},
        {"R-3", 'I', "148:R"},
        {"R-3:R", 'A', "148:R"},
        {"R-3R", 'A', "148:R"},
        {"148:R", 'A', "148:R"},
        {"R -3 :H", 'I', "148:H"},
        // origin choices: none given means origin choice 2
        {"Fd-3m", 'A', "227:2"},
        {"Fd3m", 'A', "227:2"},
        {"227", 'A', "227:2"},
        {"Fd-3m:1", 'A', "227:1"},
        {"Fd-3mS", 'A', "227:1"},
        {"227:1", 'A', "227:1"},
        {"Fd-3mZ", 'A', "227:2"},
        {"Pmmm:1", 'A', "47"},
        {"P4/nmm", 'A', "129:2"},
        // other spellings
        {"Pm3m", 'A', "221"},
        {"P1b", 'A', "2"},
        {"Pb1", 'A', "2"},
        {"P-1", 'A', "2"},
        {"Pcab", 'A', "61:ba-c"},
        {"61:ba-c", 'A', "61:ba-c"},
        {"p21/C", 'A', "14:b1"},
        {"fd-3M:1", 'A', "227:1"},
        {"r-3:r", 'A', "148:R"},
        {"P_21_21_2:abc", 'A', "18"},
        {"18:cab", 'A', "18:cab"},
        {"Pnma", 'A', "62"},
        {"Ia3d", 'A', "230"},
        {"P63/mmc", 'A', "194"},
        {"c2h-5", 'A', "14:b1"},
        {"C2h 5", 'A', "none"}, // blanks go before the look-up: "C2h5"
        {"14", '1', "14:c3"},
        {"14", 'i', "14:c3"},
        {"14", 0, "14:b1"},
        {"14", ' ', "14:b1"},
        {"14", 'a', "14:b1"},
        // not found
        {"Pbca:bac", 'A', "none"},
        {"0", 'A', "none"},
        {"231", 'A', "none"},
        {"12a", 'A', "none"},
        {"R-3S:H", 'A', "none"},
        {"R-3:1R", 'A', "none"},
        {"-1", 'A', "none"},
        {"", 'A', "none"},
        {":b1", 'A', "none"},
        {"14", 'B', "none"},
        {"C2h6", 'A', "none"},
        {"Xyz", 'A', "none"},
        {"P21/c:b1:b1", 'A', "none"},
        {"99999999999999999999", 'A', "none"},
        {"P121/c1P121/c1P121/c1", 'A', "none"}, // 21 characters
        {"P 1 21/c 1:abcabc", 'A', "none"},     // setting text of 6 characters
        {"P 1 21/c 1 :  b 1 ", 'A', "14:b1"},   // blanks do not count
    };
    for (const LookupCase& c : cases) {
        // A volume of 0 is printed as the character '0', since a NUL would not show up in the
        // trace.
        SCOPED_TRACE(std::string("\"") + c.symbol + "\" volume " + (c.volume ? c.volume : '0'));
        EXPECT_EQ(Found(c.symbol, c.volume), c.expected);
    }
    EXPECT_STREQ(LookupTabSgName("14:c1", 'A')->hallSymbol, "-P 2ac");
    // A null symbol gives null instead of failing.
    EXPECT_EQ(LookupTabSgName(nullptr, 'A'), nullptr);
}

// The 20-character limit is counted after blanks are dropped. name20 is "P", seventeen 1s and
// "21", exactly 20 characters. A symbol padded with 40 blanks is still found.
TEST(LookupTabSgName, KeepsTheNameLimitExactly)
{
    // A 20-character name is read (and here not found by label); 21 characters are refused
    // before any look-up.
    std::string name20 = "P" + std::string(17, '1') + "21";
    EXPECT_EQ(Found(name20.c_str(), 'A'), "none");
    std::string padded = "P 21/c" + std::string(40, ' ') + ":b1";
    EXPECT_EQ(Found(padded.c_str(), 'A'), "14:b1"); // blanks are not counted
    std::string longCode = "14:" + std::string(3, ' ') + "b1";
    EXPECT_EQ(Found(longCode.c_str(), 'A'), "14:b1");
}

// result is 0 when parsed and -1 when rejected. The three choice fields default to a blank, and
// axisCode is the normalized axis text.
struct CodeCase {
    const char* text;
    int result;
    char origin, cell, basis;
    const char* axis;
};

// A digit sets both the origin and the cell choice; S and Z set only the origin (1 and 2); H and R
// set the basis in upper case. Axis permutations are normalized, so "bac" becomes "ba-c" and "ba"
// becomes "-a". On rejection the fields keep what was read before the error, for example "abcd"
// keeps "abc".
TEST(ParseSettingCode, TakesChoicesAndAxisCodesInEitherOrder)
{
    const CodeCase cases[] = {
        {"", 0, ' ', ' ', ' ', ""},         {"1cab", 0, '1', '1', ' ', "cab"},
        {"cab1", 0, '1', '1', ' ', "cab"},  {"b2", 0, '2', '2', ' ', "b"},
        {"-b1", 0, '1', '1', ' ', "-b"},    {"2", 0, '2', '2', ' ', ""},
        {"H", 0, ' ', ' ', 'H', ""},        {"r", 0, ' ', ' ', 'R', ""},
        {"c3", 0, ' ', '3', ' ', "c"},      {"S", 0, '1', ' ', ' ', ""},
        {"z", 0, '2', ' ', ' ', ""},        {"bac", 0, ' ', ' ', ' ', "ba-c"},
        {"cba", 0, ' ', ' ', ' ', "-cba"},  {"acb", 0, ' ', ' ', ' ', "a-cb"},
        {"BA-C", 0, ' ', ' ', ' ', "ba-c"}, {"ba", 0, ' ', ' ', ' ', "-a"},
        {"bca", 0, ' ', ' ', ' ', "bca"},   {"bc", 0, ' ', ' ', ' ', "-c"},
        {"bb", 0, ' ', ' ', ' ', "-b"},     {"c-", 0, ' ', ' ', ' ', "-c"},
        {"abc", 0, ' ', ' ', ' ', "abc"},   {"2a-cb", 0, '2', '2', ' ', "a-cb"},
        {"1R", -1, '1', '1', ' ', ""},      {"abcd", -1, ' ', ' ', ' ', "abc"},
        {"1b2", -1, '1', '1', ' ', "b"},    {"b1c", -1, '1', '1', ' ', "b"},
        {"x", -1, ' ', ' ', ' ', ""},       {"12", -1, '1', '1', ' ', ""},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        SettingCode code;
        EXPECT_EQ(ParseSettingCode(c.text, code), c.result);
        EXPECT_EQ(code.originChoice, c.origin);
        EXPECT_EQ(code.cellChoice, c.cell);
        EXPECT_EQ(code.basisChoice, c.basis);
        EXPECT_STREQ(code.axisCode, c.axis);
    }
}

// Each setting code in the table must parse with result 0.
TEST(ParseSettingCode, ReadsEveryCodeOfTheTable)
{
    for (int i = 0; i < TabSgNameCount; ++i) {
        SettingCode code;
        EXPECT_EQ(ParseSettingCode(TabSgNameTable[i].settingCode, code), 0)
            << NumberWithCode(TabSgNameTable[i]);
    }
}

struct LabelCase {
    int number;
    const char* label;
    const char* name;
    bool same;
};

// A result of 0 means the name matches. Case and underscores do not matter, and a bar may be
// written as '-', as 'b', or after its digit. In a label with several forms joined by " = ", only
// the first form matches, as the P121/c1 and B2 cases show.
TEST(CompareHMLabel, AcceptsTheUsualSpellingsOfBars)
{
    const LabelCase cases[] = {
        {14, "P_21/c = P_1_21/c_1", "P21/c", true},
        {14, "P_21/c = P_1_21/c_1", "p 21/C", true},
        {14, "P_1_21/c_1", "P121/c1", true},
        {14, "P_21/c = P_1_21/c_1", "P121/c1", false},
        {2, "P_-1", "P-1", true},
        {2, "P_-1", "Pb1", true},
        {2, "P_-1", "P1b", true},
        {2, "P_-1", "P1-", true},
        {2, "P_-1", "P1", false},
        {2, "P_-1", "P-1x", false},
        {221, "P_m_-3_m", "Pm3m", true},
        {221, "P_m_-3_m", "Pm-3m", true},
        {221, "P_m_-3_m", "Pm3-m", true},
        {148, "R_-3", "R3", false},
        {194, "P_63/m_m_c", "P63/mmc", true},
        {194, "P_63/m_m_c", "P6_3/mmc", true},
        {227, "F_d_-3_m", "Fd3m", true},
        {227, "F_d_-3_m", "Fd3", false},
        {115, "P_-4_m_2", "P4bm2", true},
        {115, "P_-4_m_2", "P4m2", false},
        {5, "C_2 = B_1_1_2 = B_2", "B2", false},
        {5, "B_1_1_2 = B_2", "B112", true},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " / " + c.name);
        EXPECT_EQ(CompareHMLabel(c.number, c.label, c.name) == 0, c.same);
    }
}

// The symbol goes on the named axis with 1 on the others: 'a' appends "11", 'c' inserts "11" after
// the lattice letter, and any other letter, such as 'x', is handled like 'b'. An empty symbol
// gives an empty result.
TEST(FullMonoclinicLabel, PutsTheSymbolOnTheUniqueAxis)
{
    EXPECT_EQ(FullMonoclinicLabel('a', "P21"), "P2111");
    EXPECT_EQ(FullMonoclinicLabel('c', "P21"), "P1121");
    EXPECT_EQ(FullMonoclinicLabel('b', "P21"), "P1211");
    EXPECT_EQ(FullMonoclinicLabel('x', "C2/c"), "C12/c1");
    EXPECT_EQ(FullMonoclinicLabel('c', ""), "");
}

// Each entry is found as written with '^', and again with '^' replaced by '-' and all letters
// lowered, so n runs 1 to SpaceGroupCount and returns the group number.
TEST(LookupSchoenflies, FindsEveryGroupBySymbol)
{
    for (int n = 1; n <= SpaceGroupCount; ++n) {
        std::string s = SchoenfliesTable[n - 1];
        EXPECT_EQ(LookupSchoenflies(s.c_str()), n) << s;
        s[s.find('^')] = '-';
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(LookupSchoenflies(s.c_str()), n) << s;
    }
    EXPECT_EQ(LookupSchoenflies("C2h6"), -1); // the serial number needs a separator
    EXPECT_EQ(LookupSchoenflies("C2h^"), -1);
    EXPECT_EQ(LookupSchoenflies("C2h^55"), -1);
    EXPECT_EQ(LookupSchoenflies(""), -1);
    EXPECT_EQ(LookupSchoenflies(nullptr), -1);
}

// The setting a plain Hermann-Mauguin symbol or number names when nothing else is typed:
// origin choice 2 where a group has two, hexagonal axes in Vol. A and rhombohedral in Vol. I.
const TabSgName& DefaultSibling(const TabSgName& e, char volume)
{
    std::string code = e.settingCode;
    if (!code.empty() && code[0] == '1')
        return EntryOf(e.number, "2" + code.substr(1));
    if (code == "R" || code == "H")
        return EntryOf(e.number, volume == 'A' ? "H" : "R");
    return e;
}

// Number plus code must return the very same table entry, by pointer, in both volumes.
TEST(LookupTabSgName, FindsEveryEntryByNumberAndCode)
{
    for (char volume : {'A', 'I'}) {
        for (int i = 0; i < TabSgNameCount; ++i) {
            const TabSgName& e = TabSgNameTable[i];
            std::string symbol = NumberWithCode(e);
            EXPECT_EQ(LookupTabSgName(symbol.c_str(), volume), &e) << symbol << " " << volume;
        }
    }
}

// Each label form with its code attached must name the entry, so no two entries can share a
// form-and-code pair.
TEST(LookupTabSgName, FindsEveryEntryByEachLabelFormWithItsCode)
{
    for (char volume : {'A', 'I'}) {
        for (int i = 0; i < TabSgNameCount; ++i) {
            const TabSgName& e = TabSgNameTable[i];
            for (const std::string& form : LabelForms(e)) {
                std::string symbol = form;
                if (e.settingCode[0] != '\0')
                    symbol += std::string(":") + e.settingCode;
                EXPECT_EQ(Found(symbol.c_str(), volume), NumberWithCode(e))
                    << symbol << " volume " << volume;
            }
        }
    }
}

// Without a code, a full symbol falls back to the default sibling, so a full symbol for 227:1
// comes back as 227:2.
TEST(LookupTabSgName, FindsEveryEntryByItsFullSymbolAlone)
{
    // Every full symbol of the table names one setting; without a code the default origin
    // and axes are taken.
    for (char volume : {'A', 'I'}) {
        for (int i = 0; i < TabSgNameCount; ++i) {
            const TabSgName& e = TabSgNameTable[i];
            std::string full = FullLabel(e);
            EXPECT_EQ(Found(full.c_str(), volume), NumberWithCode(DefaultSibling(e, volume)))
                << full << " volume " << volume;
        }
    }
}

// Monoclinic numbers give a b setting in Vol. A and, in Vol. I, a c setting or the entry whose
// label lists three forms. All other numbers give their default sibling, whose code can only be
// empty, 2, H or R.
TEST(LookupTabSgName, FindsEveryGroupByNumberInBothVolumes)
{
    // Vol. A takes unique axis b and cell choice 1, Vol. I unique axis c in the setting of the
    // 1952 tables: the first c setting, or the one whose label has the third (Vol. I) form.
    for (int n = 1; n <= SpaceGroupCount; ++n) {
        std::string symbol = std::to_string(n);
        for (char volume : {'A', 'I'}) {
            const TabSgName* e = LookupTabSgName(symbol.c_str(), volume);
            ASSERT_NE(e, nullptr) << symbol << " " << volume;
            EXPECT_EQ(e->number, n);
            std::string code = e->settingCode;
            if (sgref::IsMonoclinic(n)) {
                if (volume == 'A')
                    EXPECT_TRUE(code == "b" || code == "b1") << n << ":" << code;
                else
                    EXPECT_TRUE(code == "c" || LabelForms(*e).size() == 3) << n << ":" << code;
            } else {
                EXPECT_EQ(e, &DefaultSibling(*e, volume)) << n << ":" << code;
                EXPECT_TRUE(code.empty() || code == "2" || code == "H" || code == "R") << code;
            }
        }
    }
}

// HALL.DAT lists the entries in table order, one per line, so line i must resolve to entry i by
// number and by HM text in both volumes. Hall symbols in the table keep a leading blank unless
// they start with '-', so that blank is added before looking up by Hall symbol.
TEST(HallDat, EveryLineLooksUpItsOwnEntryByNumberAndSymbol)
{
    std::ifstream in(KELNARO_DATA_DIR "/HALL.DAT");
    ASSERT_TRUE(in);
    std::string line;
    for (int i = 0; std::getline(in, line); ++i) {
        ASSERT_LT(i, TabSgNameCount);
        const TabSgName& e = TabSgNameTable[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
        std::string number = sgref::Column(line, 3, 10);
        std::string hm = sgref::Column(line, 14, 26);
        std::string hall = sgref::Column(line, 28, 45);
        for (char volume : {'A', 'I'}) {
            EXPECT_EQ(LookupTabSgName(number.c_str(), volume), &e) << number;
            EXPECT_EQ(LookupTabSgName(hm.c_str(), volume), &e) << hm;
        }
        std::string withLead = (line[28] == '-' ? "" : " ") + hall;
        const TabSgName* byHall = FindTabSgNameByHall(withLead.c_str());
        ASSERT_NE(byHall, nullptr);
        EXPECT_STREQ(byHall->hallSymbol, e.hallSymbol);
    }
}

} // namespace
