// Saved window geometry made safe to open a window with: the limits every window applies to
// a copy of its stored rectangle when it is created.
#pragma once

#include "base/appstate.h"

// Sizes a window gets when its stored size is out of range (pixels).
constexpr int kStartupFallbackWidth = 400; // start-up, main and plot windows
constexpr int kStartupFallbackHeight = 300;
constexpr int kTextFallbackWidth = 500;    // text windows
constexpr int kTextFallbackHeight = 400;

// A corrected copy of r: x or y below 0 becomes 0, above 1000 becomes 20; a width of 99 or
// less or above 4000 becomes fallbackWidth, the same for the height. The state is kept.
WindowRect clampwindowrect(const WindowRect& r, int fallbackWidth, int fallbackHeight);
