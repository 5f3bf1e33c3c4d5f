// The coordination text window: the Input Atoms dialog's "Coordination..." runs the
// coordination dialog, whose list lands in the main window's coordination window, or, while
// no main window exists, in a text window of its own under the start-up window.
#pragma once

#include <cstdint>
#include <string>

class wxWindow;

// The "Coordination..." slot: true when the list was written and shown.
bool runcoordination(int32_t atomNumber, wxWindow* parent);
// Shows the list file in the coordination window, made or reloaded.
void showcoordwindow(const std::string& path);
