// The ranked-contribution table: for every force-constant row the twelve modes to which it
// contributes the largest share of potential energy, kept in order of decreasing magnitude
// while the final pass lists its modes, and printed at the end of the calculation.
#pragma once

#include <cstdint>

constexpr int kRankedModes = 12;            // modes kept per force-constant row
constexpr double kRankedMinFrequency = 1.0; // cm-1: lower modes never enter a list

// One mode's share in a row's list.
struct RankedContribution {
    char label[8];       // species label of the mode: 4 characters and a NUL
    double contribution; // energy fraction of the row in the mode (signed)
    double frequency;    // cm-1
};

// The list of one force-constant row: entries 0..count-1 by decreasing |contribution|.
struct RankedContributionList {
    RankedContribution entries[kRankedModes];
    int32_t count;
};

// One list per force-constant row (0-based row number), null while no table exists.
extern RankedContributionList* rankedContributions;
extern int32_t rankedContributionRows;

// Allocates the zeroed table for the current force-constant count (all rows and interactions,
// plus 10 spare); false when the allocation failed.
bool allocrankedcontributions();
// Releases the table.
void freerankedcontributions();

// Enters the share x of row (0-based) in a mode of frequency f (cm-1) with species label label:
// modes below kRankedMinFrequency are ignored; a full list drops its smallest entry when x is
// larger in magnitude; equal magnitudes keep the earlier mode in front.
void rankcontribution(int32_t row, double x, const char* label, double f);
