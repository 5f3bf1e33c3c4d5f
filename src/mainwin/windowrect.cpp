// Limits of saved window geometry: a window always opens on a screen of the classic size,
// whatever an old or damaged settings file holds; the first place of a window not placed yet.
#include "mainwin/windowrect.h"

#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>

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

bool unplacedrect(const WindowRect& r)
{
    for (const WindowRect& u : {kUnplacedWindowRect, kEarlyUnplacedWindowRect})
        if (r.x == u.x && r.y == u.y && r.width == u.width && r.height == u.height)
            return true;
    return false;
}

wxRect besiderect(const wxRect& anchor, const wxSize& wanted, const wxSize& minimum,
                  const wxRect& area, int cascade)
{
    const wxSize size(std::max(wanted.x, minimum.x), std::max(wanted.y, minimum.y));
    const int down = std::max(cascade, 0) * kCascadeStep;
    // Room on each side of the anchor, within the area.
    const int right = area.GetRight() + 1 - (anchor.GetRight() + 1 + kBesideGap);
    const int left = anchor.x - kBesideGap - area.x;
    const int below = area.GetBottom() + 1 - (anchor.GetBottom() + 1 + kBesideGap);
    const int above = anchor.y - kBesideGap - area.y;
    // A top edge (or a left edge) that keeps a window of height h (width w) inside the area.
    auto top = [&](int y, int h) {
        return std::max(area.y, std::min(y, area.GetBottom() + 1 - h));
    };
    auto leftedge = [&](int x, int w) {
        return std::max(area.x, std::min(x, area.GetRight() + 1 - w));
    };
    if (right >= size.x)
        return wxRect(anchor.GetRight() + 1 + kBesideGap, top(anchor.y + down, size.y), size.x,
                      size.y);
    if (left >= size.x)
        return wxRect(anchor.x - kBesideGap - size.x, top(anchor.y + down, size.y), size.x, size.y);
    if (below >= size.y)
        return wxRect(leftedge(anchor.x + down, size.x), anchor.GetBottom() + 1 + kBesideGap,
                      size.x, size.y);
    if (above >= size.y)
        return wxRect(leftedge(anchor.x + down, size.x), anchor.y - kBesideGap - size.y, size.x,
                      size.y);
    // Nowhere whole: the widest side, the window shrunk to it.
    if (std::max(right, left) >= std::max(below, above)) {
        const int w = std::max(std::max(right, left), minimum.x);
        const int x = right >= left ? anchor.GetRight() + 1 + kBesideGap
                                    : anchor.x - kBesideGap - w;
        return wxRect(leftedge(x, w), top(anchor.y + down, size.y), w, size.y);
    }
    const int h = std::max(std::max(below, above), minimum.y);
    const int y = below >= above ? anchor.GetBottom() + 1 + kBesideGap : anchor.y - kBesideGap - h;
    return wxRect(leftedge(anchor.x + down, size.x), top(y, h), size.x, h);
}

wxRect openingrect(const WindowRect& stored, int fallbackWidth, int fallbackHeight,
                   wxWindow* anchor, const wxSize& minimum, int cascade)
{
    const WindowRect r = clampwindowrect(stored, fallbackWidth, fallbackHeight);
    wxWindow* top = anchor != nullptr ? wxGetTopLevelParent(anchor) : nullptr;
    if (!unplacedrect(stored) || top == nullptr || !top->IsShown())
        return wxRect(r.x, r.y, r.width, r.height); // where the user left it
    const wxSize wanted(std::max(r.width, minimum.x), std::max(r.height, minimum.y));
    const wxRect area = wxDisplay(top).GetClientArea();
    return besiderect(top->GetScreenRect(), wanted, minimum, area, cascade);
}
