// Limits of saved window geometry: a window always opens on a screen of the classic size,
// whatever an old or damaged settings file holds.
#include "mainwin/windowrect.h"

namespace {

// Corner coordinates beyond this lie off any screen the settings were made on (pixels).
constexpr int32_t kFarthestCorner = 1000;
// Where a corner that lies too far out is put instead (pixels), below a menu bar.
constexpr int32_t kFarCornerReplacement = 20;
// A window edge of this many pixels or fewer cannot be used.
constexpr int32_t kSmallestUnusableEdge = 99;
// A window edge longer than this comes from a damaged record (pixels).
constexpr int32_t kLongestEdge = 4000;

int32_t clampcorner(int32_t v)
{
    if (v < 0)
        return 0;
    if (v > kFarthestCorner)
        return kFarCornerReplacement;
    return v;
}

int32_t clampedge(int32_t v, int fallback)
{
    if (v <= kSmallestUnusableEdge || v > kLongestEdge)
        return fallback;
    return v;
}

} // namespace

WindowRect clampwindowrect(const WindowRect& r, int fallbackWidth, int fallbackHeight)
{
    WindowRect c = r;
    c.x = clampcorner(r.x);
    c.y = clampcorner(r.y);
    c.width = clampedge(r.width, fallbackWidth);
    c.height = clampedge(r.height, fallbackHeight);
    return c;
}
