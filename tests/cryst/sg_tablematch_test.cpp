// Completion finds the settings-table entry of the Hall symbol it writes, and refuses a record
// whose table entry names another setting.
#include "cryst/sginfo.h"
#include "cryst/sgtable.h"

#include <gtest/gtest.h>

#include <string>

TEST(CompleteSgInfoTable, EveryEntryRebuildsItsOwnHallSymbol)
{
    for (int i = 0; i < TabSgNameCount; i++) {
        const TabSgName& entry = TabSgNameTable[i];
        SCOPED_TRACE(std::to_string(i) + ": '" + entry.hallSymbol + "'");
        // as a symbol set-up does it: the entry is known before the Hall symbol is read
        SgInfo sg;
        ResetSgInfo(sg);
        sg.tabSgName = &entry;
        ReadHallSymbol(entry.hallSymbol, sg);
        ASSERT_FALSE(sg.error.pending()) << sg.error.text;
        EXPECT_EQ(CompleteSgInfo(sg), 0) << sg.error.text;
        EXPECT_EQ(sg.hallSymbol, entry.hallSymbol);
        EXPECT_EQ(sg.tabSgName, &entry);

        // as a typed Hall symbol: the first entry of that symbol is found (origin choice 1 of
        // number 68 has pairs of settings with one Hall symbol)
        SgInfo typed;
        ResetSgInfo(typed);
        ReadHallSymbol(entry.hallSymbol, typed);
        ASSERT_EQ(CompleteSgInfo(typed), 0) << typed.error.text;
        int first = 0;
        while (std::string(TabSgNameTable[first].hallSymbol) != entry.hallSymbol)
            first++;
        EXPECT_EQ(typed.tabSgName, &TabSgNameTable[first]);
    }
}

TEST(CompleteSgInfoTable, EntryOfAnotherSettingIsAMismatch)
{
    SgInfo sg;
    ResetSgInfo(sg);
    sg.tabSgName = FindTabSgNameByHall(" P 1");
    ASSERT_NE(sg.tabSgName, nullptr);
    ReadHallSymbol("-P 1", sg);
    EXPECT_EQ(CompleteSgInfo(sg), -1);
    EXPECT_EQ(sg.error.text, "Internal Error: Input/Output HallSymbol mismatch:  P 1 <> -P 1");
}

TEST(CompleteSgInfoTable, SymbolOutsideTheTableLeavesNoEntry)
{
    // a valid group in a setting the table does not list: C-centred cell with 2 along z
    SgInfo sg;
    ResetSgInfo(sg);
    ReadHallSymbol("C 2", sg);
    ASSERT_EQ(CompleteSgInfo(sg), 0) << sg.error.text;
    EXPECT_EQ(sg.hallSymbol, " C 2");
    EXPECT_EQ(sg.tabSgName, nullptr);
}
