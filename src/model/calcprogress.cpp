// Progress points of the calculation: the lines into ModelData, the poll of the installed
// progress window and the yield after it, and the points inside the long steps.
#include "model/calcprogress.h"

#include "base/modeldata.h"
#include "base/services.h"

#include <cinttypes>
#include <cstdio>

CalcProgress* calcProgress = nullptr;

namespace {

template <size_t N>
void setline(char (&line)[N], const char* text)
{
    if (text != nullptr)
        std::snprintf(line, N, "%s", text);
}

// Line 3 inside a long step: what is done and how far it is.
void stepline(CalcStep step, int64_t done, int64_t total)
{
    char(&line)[sizeof ModelData.progressLine3] = ModelData.progressLine3;
    const char* species = ModelData.speciesName;
    while (*species == ' ')
        ++species; // the names stand right-aligned in their table
    switch (step) {
    case CalcStep::Location:
        std::snprintf(line, sizeof line, "Finding coordinates: atom %" PRId64 " of %" PRId64, done,
                      total);
        break;
    case CalcStep::SymmetryCoords:
        std::snprintf(line, sizeof line, "Symmetry coordinates of %.4s: %" PRId64 " of %" PRId64,
                      species, done, total);
        break;
    case CalcStep::ForceBlocks:
        std::snprintf(line, sizeof line, "Now setting up equations: %" PRId64 "%%",
                      total > 0 ? 100 * done / total : 0);
        break;
    case CalcStep::Modes:
        std::snprintf(line, sizeof line, "Atomic motions: mode %" PRId64 " of %" PRId64, done,
                      total);
        break;
    case CalcStep::Listing:
        std::snprintf(line, sizeof line, "Listing frequencies: mode %" PRId64 " of %" PRId64, done,
                      total);
        break;
    }
}

} // namespace

bool progresspoint(const char* line1, const char* line2, const char* line3, CancelTo cancel)
{
    setline(ModelData.progressLine1, line1);
    setline(ModelData.progressLine2, line2);
    setline(ModelData.progressLine3, line3);
    if (calcProgress == nullptr)
        return true;
    const bool result = calcProgress->UpdateProgress();
    if (!result && cancel == CancelTo::Halt)
        noteescape();
    calcProgress->Yield();
    return result;
}

bool calcpoint(CalcStep step, int64_t done, int64_t total)
{
    if (calcProgress == nullptr || !calcProgress->Passed(step, done, total))
        return calchalted();
    stepline(step, done, total);
    if (!calcProgress->UpdateProgress())
        noteescape();
    // An Escape still queued is taken before the yield could hand it to a window that drops it.
    const bool halt = checkabort() != 0;
    calcProgress->Yield();
    return halt;
}
