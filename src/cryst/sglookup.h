// Looking a typed space-group symbol up in the table of settings: numbers, Hermann-Mauguin,
// Schoenflies and Hall symbols with setting codes (14:b2, R-3:R, Fd-3m:1), the monoclinic
// conventions of International Tables Vol. A (unique axis b) and Vol. I (unique axis c), the
// set-up of an SgInfo from a symbol, and the offer to move to origin choice 2.
#pragma once

#include "cryst/sgtable.h"

#include <cstddef>
#include <string>

struct SgInfo;
struct SgError;

constexpr int MaxSgNameLength = 20;     // characters of a name without blanks, ':' and code
constexpr int MaxSettingCodeLength = 5; // characters of a setting code without blanks

// A setting code taken apart: "1cab", "-b1", "H", "b2".
struct SettingCode {
    char originChoice = ' ';   // ' ', '1' or '2'
    char cellChoice = ' ';     // ' ', '1', '2' or '3'
    char basisChoice = ' ';    // ' ', 'H' (hexagonal axes) or 'R' (rhombohedral axes)
    const char* axisCode = ""; // canonical axis code ("b", "-c", "cab", "ba-c", ...) or ""
};

// Space-group number 1..230 of a Schoenflies symbol ("C2h^5", "c2h-5"), or -1.
int LookupSchoenflies(const char* name);

// Takes a setting code apart; 0, or -1 when characters are left over.
int ParseSettingCode(const char* text, SettingCode& code);

// 0 when name (blanks and '_' ignored) is the label form (up to its '=' or end) of a group
// with this number, allowing "b" or a trailing '-' for a bar and, for cubic groups, "3" for
// "-3"; non-zero otherwise.
int CompareHMLabel(int number, const char* labelForm, const char* name);

// The full monoclinic symbol of a short one for unique axis a, c or (any other letter) b:
// P21 gives P2111, P1121, P1211.
std::string FullMonoclinicLabel(char axisLetter, const char* shortName);

// The table entry a symbol names, or nullptr. volume: 0, ' ', 'A'/'a' for Vol. A (unique axis
// b), '1', 'I'/'i' for Vol. I (unique axis c). A corrupt table code is reported into err.
const TabSgName* LookupTabSgName(const char* symbol, char volume, SgError* err = nullptr);

// Sets sg up from a symbol: kind 1 a Hall symbol, any other kind (0 Hermann-Mauguin, 2 number)
// a table look-up in Vol. I when volumeFlag is non-zero, else Vol. A. 0, or -1 with the error
// pending in sg.error.
int SgInfoFromSymbol(SgInfo& sg, const char* symbol, int kind, int volumeFlag);

// A shift that moves the coordinates of an origin-choice-1 setting to origin choice 2.
struct OriginShift {
    int number;       // space-group number
    const char* code; // setting code of origin choice 1
    double shift[3];  // fractions of the cell edges
};
extern const OriginShift OriginShiftTable[];
extern const std::size_t OriginShiftCount;

// After a set-up in origin choice 1 of a centrosymmetric group: offers to move the input atoms
// to origin choice 2. 1 when the user accepted and the atoms were moved, else 0.
int lookupsgsymbol(const SgInfo& sg);
