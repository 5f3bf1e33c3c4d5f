// The one rounding of the program: a double to the nearest int, halves away from zero.
#pragma once

// x + 0.5 truncated for x at or above 0, x - 0.5 truncated below 0. Values beyond the range
// of int give the nearest end of the range; not-a-number gives 0.
int roundtoint(double x);
