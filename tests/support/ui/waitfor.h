// Waiting in window tests for what a fixed pause only hoped for: a condition, or the display
// and the toolkit having nothing left to do, each within a time limit.
#pragma once

#include <functional>

// Default time limits (milliseconds): generous, since a loaded test machine may answer late;
// a wait that holds returns as soon as it does.
constexpr int kWaitLimitMs = 5000;
constexpr int kSettleLimitMs = 2000;

// Lets the toolkit process events until the condition holds; false when the limit passed
// first.
bool waitfor(const std::function<bool()>& condition, int limitMs = kWaitLimitMs);

// Lets the toolkit process events until the display server has answered every request made so
// far (a round trip) and no event is left to handle: the windows have their sizes and have
// painted. False when the limit passed first.
bool settleevents(int limitMs = kSettleLimitMs);
