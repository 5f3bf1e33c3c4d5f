// The table of the 530 space-group settings of International Tables Vol. A with their Hall
// symbols (Vol. B), the Schoenflies symbols of the 230 groups, and look-ups by Hall symbol.
// Hermann-Mauguin labels join their parts with '_' and their equivalent forms with " = ".
#pragma once

constexpr int TabSgNameCount = 530;  // settings in the published table
constexpr int SpaceGroupCount = 230; // space groups, numbered 1..230

// One setting of a space group.
struct TabSgName {
    const char* hallSymbol;  // " P 2y", "-P 2ybc": a blank or '-' (centrosymmetric), the
                             // lattice letter, the generators; nullptr ends the table
    int number;              // space-group number 1..230
    const char* settingCode; // "" standard; "b", "b1".."-a3" monoclinic axis and cell choice;
                             // "cab", "bca", "ba-c", "-cba", "a-cb" orthorhombic; "1", "2"
                             // origin choice, alone or before an axis code; "H", "R" axes
    const char* sgLabels;    // one to three forms: "P_21/c = P_1_21/c_1", "F_d_-3_m"; the
                             // monoclinic forms are the group's short symbol, the full symbol
                             // of the setting and, for the Vol. I standard, its short symbol
};

// The settings in order of number and, within a number, in the published order; entry
// TabSgNameCount is the end marker (all fields null).
extern const TabSgName TabSgNameTable[TabSgNameCount + 1];

// Schoenflies symbols of the groups 1..230 (index number - 1), '^' before the serial number:
// "C1^1", "C2h^5", "Oh^10".
extern const char* const SchoenfliesTable[SpaceGroupCount];

// The Hall symbol of a table entry, with its leading blank or '-'.
const char* TabSgNameHall(const TabSgName& entry);
// The first table entry whose Hall symbol equals hall exactly; nullptr when none.
const TabSgName* FindTabSgNameByHall(const char* hall);
// Position 0..TabSgNameCount-1 of an entry of the table; -1 for nullptr or a foreign pointer.
int TabSgNameIndex(const TabSgName* entry);
