// Limits of saved window geometry: a window always opens on a screen of the classic size,
// whatever an old or damaged settings file holds; the first place of a window not placed yet.
#include "mainwin/windowrect.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <utility>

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

namespace {

// Overlap of two rectangles in square pixels.
long overlaparea(const wxRect& a, const wxRect& b)
{
    const wxRect i = a.Intersect(b);
    return i.IsEmpty() ? 0 : static_cast<long>(i.width) * i.height;
}

// Left (top) edges worth trying for a window of extent w: the area's edges and the sides of
// the anchor and of every taken window, with the gap kept between windows.
std::vector<int> candidateedges(int areaStart, int areaEnd, int w, int anchorStart, int anchorEnd,
                                const std::vector<std::pair<int, int>>& taken)
{
    std::vector<int> edges = {anchorEnd + kBesideGap, anchorStart, anchorStart - kBesideGap - w,
                              areaStart, areaEnd - w};
    for (const auto& [start, end] : taken) {
        edges.push_back(end + kBesideGap);
        edges.push_back(start);
        edges.push_back(start - kBesideGap - w);
    }
    return edges;
}

// What a place costs: the vital parts it covers, then the windows it covers (square pixels),
// then its distance from the anchor's top right corner.
struct PlaceCost {
    long vital = 0;
    long covered = 0;
    double distance = 0.0;
    bool operator<(const PlaceCost& o) const
    {
        if (vital != o.vital)
            return vital < o.vital;
        if (covered != o.covered)
            return covered < o.covered;
        return distance < o.distance;
    }
};

// The best place of size s: no overlap with anchor, inside area, then the least cost. False
// when none.
bool bestplace(const wxRect& anchor, const std::vector<ShownWindow>& shown, const wxSize& s,
               const wxRect& area, wxRect& best, PlaceCost& bestCost)
{
    std::vector<std::pair<int, int>> across, down;
    for (const ShownWindow& w : shown) {
        for (const wxRect& t : w.vital) {
            across.emplace_back(t.x, t.GetRight() + 1);
            down.emplace_back(t.y, t.GetBottom() + 1);
        }
        across.emplace_back(w.frame.x, w.frame.GetRight() + 1);
        down.emplace_back(w.frame.y, w.frame.GetBottom() + 1);
    }
    const std::vector<int> xs = candidateedges(area.x, area.GetRight() + 1, s.x, anchor.x,
                                               anchor.GetRight() + 1, across);
    const std::vector<int> ys = candidateedges(area.y, area.GetBottom() + 1, s.y, anchor.y,
                                               anchor.GetBottom() + 1, down);
    const wxPoint corner(anchor.GetRight() + 1 + kBesideGap, anchor.y);
    bool found = false;
    for (int x : xs) {
        for (int y : ys) {
            const wxRect r(x, y, s.x, s.y);
            if (!area.Contains(r) || r.Intersects(anchor))
                continue;
            PlaceCost cost;
            for (const ShownWindow& w : shown) {
                cost.covered += overlaparea(r, w.frame);
                for (const wxRect& v : w.vital)
                    cost.vital += overlaparea(r, v);
            }
            cost.distance = std::hypot(x - corner.x, y - corner.y);
            if (!found || cost < bestCost) {
                found = true;
                best = r;
                bestCost = cost;
            }
        }
    }
    return found;
}

// Sizes tried between the wanted and the minimum size of a window that finds no free place.
constexpr int kShrinkSteps = 8;

// Room on a display for a title bar, pixels: what must show of a window for it to count as on
// the screen.
constexpr int kTitleStripHeight = 24;
constexpr int kTitleStripWidth = 100;

} // namespace

ShownWindow shownwindow(const wxRect& frame, int clientTop, const std::vector<wxRect>& controls)
{
    ShownWindow w{frame, {}};
    const int strip = std::min(std::max(clientTop - frame.y, kTitleBarHeight), frame.height);
    w.vital.emplace_back(frame.x, frame.y, frame.width, strip);
    for (const wxRect& c : controls)
        w.vital.push_back(c.Intersect(frame));
    return w;
}

std::vector<ShownWindow> shownframes(const wxWindow* anchorTop)
{
    std::vector<ShownWindow> shown;
    for (wxWindow* w : wxTopLevelWindows) {
        if (w == anchorTop || !w->IsShown() || w->IsBeingDeleted() || !wxDynamicCast(w, wxFrame))
            continue;
        std::vector<wxRect> controls;
        for (wxWindow* c : w->GetChildren()) {
            if (c->IsTopLevel() || !c->IsShown() || wxDynamicCast(c, wxTextCtrl))
                continue;
            if (wxDynamicCast(c, wxPanel) || wxDynamicCast(c, wxControl))
                controls.push_back(c->GetScreenRect());
        }
        shown.push_back(
            shownwindow(w->GetScreenRect(), w->ClientToScreen(wxPoint(0, 0)).y, controls));
    }
    return shown;
}

wxRect placeamong(const wxRect& anchor, const std::vector<ShownWindow>& shown, const wxSize& wanted,
                  const wxSize& minimum, const wxRect& area)
{
    const wxSize full(std::max(wanted.x, minimum.x), std::max(wanted.y, minimum.y));
    wxRect best;
    PlaceCost cost;
    // The largest size, in steps from the wanted one to the minimum, that has a free place.
    for (int step = kShrinkSteps; step >= 0; --step) {
        const wxSize s(minimum.x + (full.x - minimum.x) * step / kShrinkSteps,
                       minimum.y + (full.y - minimum.y) * step / kShrinkSteps);
        if (bestplace(anchor, shown, s, area, best, cost) && cost.covered == 0)
            return best;
    }
    if (bestplace(anchor, shown, minimum, area, best, cost))
        return best;
    return wxRect();
}

wxRect freerect(const wxRect& anchor, const std::vector<wxRect>& taken, const wxSize& wanted,
                const wxSize& minimum, const wxRect& area)
{
    std::vector<ShownWindow> shown;
    for (const wxRect& t : taken)
        shown.push_back(shownwindow(t, t.y, {}));
    return placeamong(anchor, shown, wanted, minimum, area);
}

bool onadisplay(const WindowRect& r)
{
    const wxRect strip(r.x, r.y, std::max(r.width, 1), kTitleStripHeight);
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect shown = wxDisplay(i).GetGeometry().Intersect(strip);
        if (!shown.IsEmpty() && shown.width >= std::min(kTitleStripWidth, r.width) &&
            shown.height >= kTitleStripHeight)
            return true;
    }
    return false;
}

wxRect openingrect(const WindowRect& stored, int fallbackWidth, int fallbackHeight,
                   wxWindow* anchor, const wxSize& minimum, int cascade)
{
    WindowRect r = clampwindowrect(stored, fallbackWidth, fallbackHeight);
    // A size kept by the clamp and a place on one of today's displays: where the user left it.
    if (r.width == stored.width && r.height == stored.height && onadisplay(stored))
        r = stored;
    wxWindow* top = anchor != nullptr ? wxGetTopLevelParent(anchor) : nullptr;
    if (!unplacedrect(stored) || top == nullptr || !top->IsShown())
        return wxRect(r.x, r.y, r.width, r.height); // where the user left it
    const wxSize wanted(std::max(r.width, minimum.x), std::max(r.height, minimum.y));
    const wxRect area = wxDisplay(top).GetClientArea();
    const wxRect free = placeamong(top->GetScreenRect(), shownframes(top), wanted, minimum, area);
    if (!free.IsEmpty())
        return free;
    return besiderect(top->GetScreenRect(), wanted, minimum, area, cascade);
}
