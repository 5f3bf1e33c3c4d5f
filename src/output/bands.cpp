// The band plan: memory budget, band height, allocation with smaller bands after each failure,
// and the walk of the bands down the image.
#include "output/bands.h"

#include "base/appstate.h"
#include "platform/freememory.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int64_t kBytesPerKB = 1024;
// Share of the free memory the default budget takes.
constexpr float kFreeMemoryShare = 0.8f;
// The memory message divides by this, not by 1024; kept as the program has always shown it.
constexpr int64_t kMemoryMessageDivisor = 1028;
constexpr int kBitsPerByte = 8;

} // namespace

// Rounds half up by adding 0.5 before the floor: 100.5 dots gives 101 pixels, 0.4 dots gives
// floor(0.9) = 0.
int bandimagesize(double dots)
{
    // The negated test also catches NaN, because every comparison with NaN is false, so NaN, zero
    // and negative sizes all give 0.
    if (!(dots > 0.0))
        return 0;
    const double pixels = std::floor(dots + 0.5);
    // Sizes at or above the int maximum are capped before the cast, because converting a double
    // outside int range is undefined.
    return pixels >= 2147483647.0 ? 2147483647 : static_cast<int>(pixels);
}

int64_t bandbudgetbytes(int maxMemoryKB, int freeBytes)
{
    if (maxMemoryKB > 0)
        return static_cast<int64_t>(maxMemoryKB) * kBytesPerKB;
    // A negative free-memory answer counts as 0. With freeBytes 10,000,000 the budget is 8,000,000
    // bytes; the float holds only 24 bits of mantissa, so very large counts are rounded before
    // truncation.
    return static_cast<int64_t>(kFreeMemoryShare * static_cast<float>(std::max(0, freeBytes)));
}

int64_t bandbudgetbytes(int maxMemoryKB)
{
    // The system is asked only when no positive limit is set.
    return bandbudgetbytes(maxMemoryKB, maxMemoryKB > 0 ? 0 : TempMaxMem());
}

int bandrowbytes(int depth, int width)
{
    // Depth below 1 counts as 1 and negative width as 0, and the product is kept in 64 bits. Width
    // 1001 at depth 1 gives (1001 + 7) / 8 = 126 bytes; width 0 gives 0, which is raised to 1.
    const int64_t bits = static_cast<int64_t>(std::max(1, depth)) * std::max(0, width);
    const int64_t bytes = (bits + kBitsPerByte - 1) / kBitsPerByte;
    return static_cast<int>(std::clamp<int64_t>(bytes, 1, 2147483647));
}

int bandrowsfor(int64_t budgetBytes, int rowBytes, int height)
{
    // A row size of 0 is raised to 1 to avoid dividing by zero. A budget of 8,000,000 with
    // 4000-byte rows gives 2000 rows, cut to a height of 1500; a zero budget gives 0, raised to 1.
    const int64_t rows = budgetBytes / std::max(1, rowBytes);
    return static_cast<int>(std::clamp<int64_t>(rows, 1, std::max(1, height)));
}

bool planbands(double width, double height, int depth, int maxMemoryKB, BandPlan& plan)
{
    // Resetting first means a refused frame leaves no stale figures, and rows stays 0 until
    // allocateband sets it.
    plan = BandPlan{};
    plan.width = bandimagesize(width);
    plan.height = bandimagesize(height);
    plan.depth = depth;
    // Either side rounding to 0 stops the plan before any row arithmetic is done.
    if (plan.width < 1 || plan.height < 1) {
        errormessage("The frame of %g x %g dots holds no pixel - nothing written", width, height);
        return false;
    }
    plan.rowBytes = bandrowbytes(depth, plan.width);
    // Only firstRows is planned here; the height actually used comes from allocateband.
    plan.firstRows = bandrowsfor(bandbudgetbytes(maxMemoryKB), plan.rowBytes, plan.height);
    return true;
}

bool allocateband(BandPlan& plan, const BandAllocator& tryAllocate)
{
    // Cleared first so that a failed allocation leaves bands() at 0 and walkbands refuses the
    // plan.
    plan.rows = 0;
    int rows = plan.firstRows;
    for (int attempt = 1;; ++attempt) {
        if (tryAllocate(plan.width, rows)) {
            plan.rows = rows;
            return true;
        }
        // The size in the message is that of the band that just failed, in bits and then bytes:
        // 1000 wide, 2000 rows, 32 bits gives 8,000,000 bytes / 1028 = 7782.
        const int64_t kb = static_cast<int64_t>(plan.width) * rows * plan.depth / kBitsPerByte /
                           kMemoryMessageDivisor;
        errormessage("Memory allocation failed - try setting Maximum Memory to less than %lld "
                     "KBytes",
                     static_cast<long long>(kb));
        // Each retry divides the first height, not the last one tried: with R0 = 1500 the heights
        // are 750, 500, 375, and so on. With R0 = 5 the tries are 5 and 2; then 5 / 3 = 1 aborts,
        // so a one-row band is never retried.
        rows = plan.firstRows / (attempt + 1);
        if (rows <= 1) {
            errormessage("Less than two rows in band - process aborted");
            return false;
        }
    }
}

bool confirmbands(const BandPlan& plan)
{
    // An unallocated plan (0 bands) and a single band both go on without asking.
    const int bands = plan.bands();
    if (bands <= 1)
        return true;
    const std::string question =
        "Writing raster file - will use " + std::to_string(bands) + " bands";
    // The draw origin is kept across the message box, so whatever runs while the box is open
    // cannot leave it changed for the band drawing.
    const double keptX = AppState.drawOriginX, keptY = AppState.drawOriginY;
    // Only OK continues; Cancel or any other answer stops the writing.
    const bool go = showmessage(question, "", MsgButtons::OkCancel) == MsgAnswer::Ok;
    AppState.drawOriginX = keptX;
    AppState.drawOriginY = keptY;
    return go;
}

bool walkbands(const BandPlan& plan, const BandVisitor& visit)
{
    // A plan without an allocated band is refused before the visitor is called.
    if (plan.rows < 1 || plan.height < 1)
        return false;
    const int lastRow = plan.height - 1;
    // The row counter is 64-bit so that first + rows cannot overflow near the int limit. With H =
    // 1000 and R = 300 the bands are 0-299, 300-599, 600-899 and a short last band, 900-999.
    for (int64_t first = 0; first <= lastRow; first += plan.rows) {
        // The rows are stored before the visitor runs so that the drawing it starts can read the
        // current band; after the walk they still hold the last band visited.
        AppState.bandFirstRow = static_cast<int>(first);
        AppState.bandLastRow = static_cast<int>(std::min<int64_t>(first + plan.rows - 1, lastRow));
        if (!visit(AppState.bandFirstRow, AppState.bandLastRow))
            return false;
    }
    return true;
}
