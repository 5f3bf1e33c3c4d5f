// Saved window geometry made safe to open a window with: the limits every window applies to
// a copy of its stored rectangle when it is created.
#pragma once

#include "base/appstate.h"

#include <wx/gdicmn.h>

#include <vector>

class wxWindow;

// Sizes a window gets when its stored size is out of range (pixels).
constexpr int kStartupFallbackWidth = 400; // start-up, main and plot windows
constexpr int kStartupFallbackHeight = 300;
constexpr int kTextFallbackWidth = 500;    // text windows
constexpr int kTextFallbackHeight = 400;

// A corrected copy of r: x or y below 0 becomes 0, above 1000 becomes 20; a width of 99 or
// less or above 4000 becomes fallbackWidth, the same for the height. The state is kept.
WindowRect clampwindowrect(const WindowRect& r, int fallbackWidth, int fallbackHeight);

// The geometries window records start with (startupdefaults, and the earlier default that the
// Z-matrix listing window keeps); a record that still holds one belongs to a window the user
// has not placed yet.
constexpr WindowRect kUnplacedWindowRect = {30, 30, 500, 400, 0};
constexpr WindowRect kEarlyUnplacedWindowRect = {10, 10, 500, 400, 0};
bool unplacedrect(const WindowRect& r);

// Gap between windows placed side by side, and the step between windows placed beside the
// same window, so that their title bars stay apart (pixels).
constexpr int kBesideGap = 8;
constexpr int kCascadeStep = 30;
// The place of each window among those opened beside the main window, so that none opens
// exactly over another.
constexpr int kCascadeOutput = 0;
constexpr int kCascadeAtoms = 1;
constexpr int kCascadeSpectra = 2;
constexpr int kCascadeMeanSquares = 3;
constexpr int kCascadeCoordination = 4;

// A place of size wanted (at least minimum) within area beside anchor, covering none of it:
// to its right when the window fits there, else to its left, else below, else above; when
// it fits whole nowhere, the side with the most room, the size shrunk to it (never below
// minimum, even if the anchor is then partly covered). cascade moves the nth window placed
// beside the same anchor down by cascade steps.
wxRect besiderect(const wxRect& anchor, const wxSize& wanted, const wxSize& minimum,
                  const wxRect& area, int cascade);

// A window on the screen as a new window sees it: its frame, and the parts of it that must
// stay in sight (its title and menu bar, its bars of controls), in screen pixels.
struct ShownWindow {
    wxRect frame;
    std::vector<wxRect> vital;
};

// Height of a window's title bar where the strip above its client area is not known to be
// taller (pixels).
constexpr int kTitleBarHeight = 32;

// A shown window of that frame whose client area starts at clientTop (screen y): the strip
// from its top to the client area, at least kTitleBarHeight high, and its control bars are
// vital.
ShownWindow shownwindow(const wxRect& frame, int clientTop, const std::vector<wxRect>& controls);

// The shown top-level frames other than the anchor's top-level window (the windows a new one
// should not cover), each with its bars of controls: its panels and controls other than a
// text editor, which is the content of its window.
std::vector<ShownWindow> shownframes(const wxWindow* anchorTop);

// A place of size wanted (or, where that fits nowhere, of the largest size between it and
// minimum that fits) within area that covers neither anchor nor any of the shown windows,
// the one nearest to anchor's top right corner. When no such place exists: the place of size
// minimum that covers none of anchor, as little of the shown windows' vital parts as can be
// (none where the area allows it), then as little of the windows themselves. An empty
// rectangle when no place misses anchor.
wxRect placeamong(const wxRect& anchor, const std::vector<ShownWindow>& shown, const wxSize& wanted,
                  const wxSize& minimum, const wxRect& area);
// The same for windows of which only the frames are known: their title strips are vital.
wxRect freerect(const wxRect& anchor, const std::vector<wxRect>& taken, const wxSize& wanted,
                const wxSize& minimum, const wxRect& area);

// Whether a window with the stored geometry would show its title bar on one of the displays
// (a place the user gave it on a screen larger than the classic one is kept as it is).
bool onadisplay(const WindowRect& r);

// Where a window opens: its stored geometry (as it is while on a display, else clamped as
// above), or, while the record is unplaced and anchor is shown, beside anchor's top-level
// window on its display, at least of the minimum size, over none of the other shown frames
// where the display has room for it, else over none of their title bars and controls where
// that can be (else as besiderect places it).
wxRect openingrect(const WindowRect& stored, int fallbackWidth, int fallbackHeight,
                   wxWindow* anchor, const wxSize& minimum, int cascade);
