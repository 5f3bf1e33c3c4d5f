// The ranked-contribution table and its insertion rule.
#include "solve/rankedcontrib.h"

#include "base/modeldata.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

RankedContributionList* rankedContributions = nullptr;
int32_t rankedContributionRows = 0;

namespace {

// Rows beyond the force constants the table is allocated with, as a margin.
constexpr int32_t kSpareRows = 10;

// At most 4 characters are copied and byte 4 is always set to NUL; a null label leaves the label
// empty.
RankedContribution makeentry(double x, const char* label, double f)
{
    RankedContribution e{};
    if (label != nullptr)
        std::strncpy(e.label, label, 4);
    e.label[4] = '\0';
    e.contribution = x;
    e.frequency = f;
    return e;
}

} // namespace

bool allocrankedcontributions()
{
    freerankedcontributions();
    const ModelDataBlock& m = ModelData;
    // The table holds one list per force constant and per automatic and manual interaction, plus
    // the spare rows.
    const int32_t rows = m.fconCount + m.autoInteractionCount + m.manInteractionCount + kSpareRows;
    rankedContributions = static_cast<RankedContributionList*>(
        std::calloc(static_cast<size_t>(rows), sizeof(RankedContributionList)));
    if (rankedContributions == nullptr)
        return false;
    // The row count is set only on success, so rankcontribution rejects every row while no table
    // exists.
    rankedContributionRows = rows;
    return true;
}

void freerankedcontributions()
{
    std::free(rankedContributions);
    rankedContributions = nullptr;
    rankedContributionRows = 0;
}

void rankcontribution(int32_t row, double x, const char* label, double f)
{
    if (f < kRankedMinFrequency || rankedContributions == nullptr || row < 0 ||
        row >= rankedContributionRows)
        return;
    RankedContributionList& list = rankedContributions[row];
    int32_t i = 0;
    // i stops at the first entry strictly smaller in magnitude. For example, with entries 0.5 and
    // 0.3, a new 0.3 goes in at i = 2.
    while (i < list.count && !(std::fabs(list.entries[i].contribution) < std::fabs(x)))
        ++i;
    // The list is full and x is no larger than any entry, so x is not kept.
    if (i == list.count && list.count == kRankedModes)
        return;
    // In a full list the shift starts at the last slot, so the smallest entry falls off.
    const int32_t last = list.count < kRankedModes ? list.count : kRankedModes - 1;
    for (int32_t j = last; j > i; --j)
        list.entries[j] = list.entries[j - 1];
    list.entries[i] = makeentry(x, label, f);
    if (list.count < kRankedModes)
        ++list.count;
}
