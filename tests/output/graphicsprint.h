// The print-graphics settings of the print tests: the plot given, a 4-inch frame 1 inch across
// and 2 down from the corner of the printable area, colour, the standard print mode, the first
// printer resolution, frame sizes in inches.
#pragma once

#include "base/appstate.h"

#include <algorithm>
#include <cstdint>

inline void framedprintsettings(int32_t source)
{
    AppState.printSource = source;
    AppState.printOutputType = 1;
    const double frame[4] = {1.0, 2.0, 4.0, 4.0}; // x offset, y offset, width, height; inches
    std::copy(frame, frame + 4, AppState.printFrame);
    AppState.printColour = 1;
    AppState.printDirectPs = 0;
    AppState.printerResIndex = 0;
    AppState.frameUnits = 2;
    AppState.cmPerInch = 2.54;
    AppState.maxMemoryKB = 4000;
}
