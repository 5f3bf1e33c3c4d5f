// Noticing a key press or a click while the program is busy and the event loop does not run:
// one pending press is taken straight from the display's queue, without waiting.
#pragma once

#include <cstdint>

// The key code of Escape (the program numbers keys as the classic Mac keyboard does).
constexpr uint8_t kEscapeKeyCode = 0x35;
// The key code of a key that has none in that numbering.
constexpr uint8_t kUnnumberedKeyCode = 0xFF;

// Takes at most one pending key press or button press from the display the toolkit uses. It
// never waits and dispatches nothing: the press taken never reaches a window, every other event
// stays queued in its order. Returns true when a press was taken: a button press sets `mouse`
// and zeroes both codes; a key press clears `mouse` and gives the key's code and its character
// (0 when it types none). With nothing pending, only `mouse` is touched (cleared). A held key's
// repeats are taken and dropped: only its first press counts.
bool PollMouseOrKeyDown(bool& mouse, uint8_t& charCode, uint8_t& keyCode);

// While a window is up that must see its clicks during the busy operation (the progress
// window's Cancel button), button presses stay queued for the next dispatch of the events and
// only key presses are taken. Calls nest: each true is undone by one false.
void KeepButtonPresses(bool keep);
