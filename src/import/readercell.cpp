// The possible-cell test of the structure readers (see readercell.h).
#include "import/readercell.h"

#include <cmath>
#include <cstdio>

namespace {

// Below this, 1 - cos^2 alpha - cos^2 beta - cos^2 gamma + 2 cos alpha cos beta cos gamma (the
// squared volume of a cell of unit lengths) counts as no volume: the axes lie in one plane to
// within the rounding of angles given to a few decimals.
constexpr double kSmallestUnitVolume2 = 1e-9;

} // namespace

bool possiblecell(const double cell[6])
{
    double c[3];
    for (int i = 0; i < 3; ++i) {
        if (!(std::isfinite(cell[i]) && cell[i] > 0.0 && std::isfinite(cell[3 + i]) &&
              cell[3 + i] > 0.0 && cell[3 + i] < 180.0))
            return false;
        c[i] = std::cos(cell[3 + i] * M_PI / 180.0);
    }
    return 1 - c[0] * c[0] - c[1] * c[1] - c[2] * c[2] + 2 * c[0] * c[1] * c[2] >
           kSmallestUnitVolume2;
}

std::string celltext(const double cell[6])
{
    char text[200];
    std::snprintf(text, sizeof text, "a, b, c, alpha, beta, gamma = %g, %g, %g, %g, %g, %g",
                  cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
    return text;
}
