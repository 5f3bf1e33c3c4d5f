// Repair of font records read from files and settings, and the faces that stand in for the
// classic Macintosh face names on this platform.
#pragma once

#include "base/appstate.h"

#include <string>

// Points; records below this size are raised to it.
constexpr int32_t kSmallestFontSize = 6;

// Makes the size positive and at least 6 points; an empty face becomes "Monaco"
// (useMonaco) or "Times".
void FixFontRecord(FontRecord& record, bool useMonaco);

// The installed face to ask the toolkit for when a record names a face of the classic
// Macintosh set ("Monaco", "Courier", "Times", ...); any other face is returned unchanged.
std::string platformfacename(const std::string& face);

// True when the face is one that platformfacename maps to a fixed-pitch face.
bool isfixedpitchface(const std::string& face);
