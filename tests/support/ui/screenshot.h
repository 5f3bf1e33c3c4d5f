// Screenshots of windows under the test display, saved as PNG for a person to look at.
#pragma once

#include <string>

class wxWindow;

// Saves the screen area of the window (after letting it paint) as a PNG file; false when the
// screen could not be read or the file not written.
bool savewindowscreenshot(wxWindow* window, const std::string& path);
