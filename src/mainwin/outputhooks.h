// Services of the PostScript frame set-up and the fixed call-out points of the graphics
// output, at which this platform needs nothing done.
#pragma once

#include <cstdint>

// The packed colour (red + 256 green + 65536 blue) of the data set's plot background.
int32_t backgroundrgb();

// Its argument unchanged; the frame set-up passes the title height through it.
double samedouble(double value);

// Hooks of the output code. capabilityhook answers 0 (no extra capability), so every
// alternative taken on a non-zero answer is never taken; CloseVetoHook answers 0, so the
// start-up window's close is never vetoed. The others do nothing. (The PICT dialog's hook
// is with the PICT writers.)
int capabilityhook();
void frameoutputhook(double x0, double y0, double x1, double y1);
void bandhook(double a, double b, double c, double d, double e, double f);
void epsdrawhook();
void picturehook();
void psprologhook();
void pscolorhook();
int CloseVetoHook();
