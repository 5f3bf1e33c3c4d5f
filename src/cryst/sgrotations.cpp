// Fixed tables of the space-group engine. Rotation types and translation letters after
// International Tables for Crystallography Vol. B, Tables A1.4.2.2 and A1.4.2.4 (Hall symbols).
#include "cryst/sgrotations.h"

// Rows of one order are adjacent, and look-ups take the first matching row.
const RotationTableRow RotationTable[RotationTableSize] = {
    {1, {0, 0, 0}, '.', {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {2, {0, 0, 1}, '=', {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
    {2, {1, 0, 0}, '=', {1, -1, 0, 0, -1, 0, 0, 0, -1}},
    {2, {0, 1, 0}, '=', {-1, 0, 0, -1, 1, 0, 0, 0, -1}},
    {2, {1, 1, 0}, '"', {0, 1, 0, 1, 0, 0, 0, 0, -1}},
    {2, {1, -1, 0}, '\'', {0, -1, 0, -1, 0, 0, 0, 0, -1}},
    {2, {2, 1, 0}, '|', {1, 0, 0, 1, -1, 0, 0, 0, -1}},
    {2, {1, 2, 0}, '\\', {-1, 1, 0, 0, 1, 0, 0, 0, -1}},
    {3, {0, 0, 1}, '=', {0, -1, 0, 1, -1, 0, 0, 0, 1}},
    {3, {1, 1, 1}, '*', {0, 0, 1, 1, 0, 0, 0, 1, 0}},
    {4, {0, 0, 1}, '=', {0, -1, 0, 1, 0, 0, 0, 0, 1}},
    {6, {0, 0, 1}, '=', {1, -1, 0, 1, 0, 0, 0, 0, 1}},
};

const int AxisPermutationP3[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
const int AxisPermutationP3Inv[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
const int AxisPermutationP4[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
const int AxisPermutationP4Inv[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};

const HallTranslation HallTranslationTable[HallTranslationTableSize] = {
    {'n', {6, 6, 6}}, {'a', {6, 0, 0}}, {'b', {0, 6, 0}}, {'c', {0, 0, 6}},
    {'d', {3, 3, 3}}, {'u', {3, 0, 0}}, {'v', {0, 3, 0}}, {'w', {0, 0, 3}},
};

const LatticeType LatticeTypes[LatticeTypeCount] = {
    {'P', 1, {{0, 0, 0}}},
    {'A', 2, {{0, 0, 0}, {0, 6, 6}}},
    {'B', 2, {{0, 0, 0}, {6, 0, 6}}},
    {'C', 2, {{0, 0, 0}, {6, 6, 0}}},
    {'F', 4, {{0, 0, 0}, {0, 6, 6}, {6, 0, 6}, {6, 6, 0}}},
    {'I', 2, {{0, 0, 0}, {6, 6, 6}}},
    {'R', 3, {{0, 0, 0}, {8, 4, 4}, {4, 8, 8}}},
    {'S', 3, {{0, 0, 0}, {4, 4, 8}, {8, 8, 4}}},
    {'T', 3, {{0, 0, 0}, {4, 8, 4}, {8, 4, 8}}},
};
