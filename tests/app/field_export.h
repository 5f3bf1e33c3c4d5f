// Writes the located coordinates of a run with their force constants (and optionally the atom
// masses and primary positions) in the line format of tools/check_frequencies.py, for the
// numpy references of the conversion and mean-square tests.
#pragma once

#include "base/modeldata.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace fieldexport {

inline int32_t primaryof(int32_t n)
{
    const ModelDataBlock& m = ModelData;
    return n <= m.primaryAtomCount ? n : m.iprim[n - m.primaryAtomCount - 1];
}

inline void writeatom(FILE* f, int32_t n)
{
    const double* p = genat[n - 1].pos;
    std::fprintf(f, " %d %.17g %.17g %.17g", primaryof(n) - 1, p[0], p[1], p[2]);
}

inline double interactionforce(int32_t number)
{
    return number > 10000 ? manInteractions[number - 10001].force
                          : autoInteractions[number - 1].force;
}

} // namespace fieldexport

// The file: "atoms N" and N mass lines (1 each unless withMasses), with withMasses also one
// "position a x y z" line per primary atom, then "coord" and "pair" lines.
inline void exportfield(const std::string& path, bool withMasses)
{
    using namespace fieldexport;
    const ModelDataBlock& m = ModelData;
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "atoms %d\n", m.primaryAtomCount);
    for (int32_t a = 0; a < m.primaryAtomCount; ++a)
        std::fprintf(f, "%.17g\n", withMasses ? atomTypes[genat[a].typeIndex - 1].mass : 1.0);
    if (withMasses)
        for (int32_t a = 0; a < m.primaryAtomCount; ++a)
            std::fprintf(f, "position %d %.17g %.17g %.17g\n", a, genat[a].pos[0], genat[a].pos[1],
                         genat[a].pos[2]);
    for (int32_t k = 1; k <= m.totcoCount; ++k) {
        const InternalCoord& c = totco[k - 1];
        const double force = fcons[c.fcon - 1].value;
        if (k <= m.bondCoordCount) {
            std::fprintf(f, "coord bond %.17g %.17g", c.scale, force);
            writeatom(f, c.atoms[0]);
            writeatom(f, c.atoms[2]);
        } else if (k >= m.firstAngleCoord && k <= m.lastAngleCoord) {
            std::fprintf(f, "coord angle %.17g %.17g", c.scale, force);
            writeatom(f, c.atoms[0]);
            writeatom(f, c.atoms[3]);
            writeatom(f, c.images[0]);
        } else {
            const bool isTau = k >= m.firstTauCoord && k <= m.lastTauCoord;
            std::fprintf(f, "coord %s %.17g %.17g", isTau ? "tau" : "psi", c.scale, force);
            for (int a = 0; a < 4; ++a)
                writeatom(f, c.images[a]);
        }
        std::fprintf(f, "\n");
    }
    for (int32_t p = 0; p < m.kintCount; ++p)
        std::fprintf(f, "pair %d %d %.17g\n", kint[p].coordA - 1, kint[p].coordB - 1,
                     interactionforce(kint[p].interaction));
    std::fclose(f);
}
