// Fixed tables of the space-group engine: the rotation types and translation letters of the
// Hall notation, the axis permutations between settings, and the nine lattice types.
#pragma once

#include "cryst/sginfo.h"

// One rotation type of the Hall notation in its reference setting.
struct RotationTableRow {
    int order;          // 1, 2, 3, 4, 6
    int eigenVector[3]; // axis direction in the reference setting
    int dirCode;        // '.', '=', '"', '\'', '|', '\\', '*'
    int matrix[9];      // row-major
};

constexpr int RotationTableSize = 12;
extern const RotationTableRow RotationTable[RotationTableSize];

// z -> x -> y cycle (the threefold along 1 1 1) and the fourfold about z, with inverses.
extern const int AxisPermutationP3[9];
extern const int AxisPermutationP3Inv[9];
extern const int AxisPermutationP4[9];
extern const int AxisPermutationP4Inv[9];

// Translation letters of the Hall notation, in search order.
struct HallTranslation {
    char letter;
    int t[3]; // twelfths
};
constexpr int HallTranslationTableSize = 8;
extern const HallTranslation HallTranslationTable[HallTranslationTableSize];

// The nine lattice types, in the order P A B C F I R S T.
constexpr int LatticeTypeCount = 9;
extern const LatticeType LatticeTypes[LatticeTypeCount];

// How many axis settings a rotation-table row stands for (1, 3 or 4) and the permutation that
// steps between them; -1 and an error for an unknown code.
int BasisChangesForDirCode(int dirCode, const int** step, const int** stepInv, SgError* err);
// Index of the first rotation-table row of that order, -1 when none.
int FirstRotationRow(int order);
