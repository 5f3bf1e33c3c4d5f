// Rounding to whole dots, points and counts.
#include "base/roundtoint.h"

#include <climits>
#include <cmath>

// Halves go away from zero here, and NaN is caught first because it would pass both range tests
// and reach the cast.
int roundtoint(double x)
{
    if (std::isnan(x))
        return 0;
    // Worked cases: 2.5 gives trunc(3.0) = 3, and -2.5 gives trunc(-3.0) = -3.
    double r = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}
