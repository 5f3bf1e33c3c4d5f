// The numpy side of the whole-calculation tests: the located coordinates, force constants and
// frequencies of a run written for tools/check_frequencies.py and tools/gf_observed.py.
#pragma once

#include "base/modeldata.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

inline int32_t gfprimaryof(int32_t n)
{
    const ModelDataBlock& m = ModelData;
    return n <= m.primaryAtomCount ? n : m.iprim[n - m.primaryAtomCount - 1];
}

inline void gfwriteatom(FILE* f, int32_t n)
{
    const double* p = genat[n - 1].pos;
    std::fprintf(f, " %d %.17g %.17g %.17g", gfprimaryof(n) - 1, p[0], p[1], p[2]);
}

inline double gfinteractionforce(int32_t number)
{
    return number > 10000 ? manInteractions[number - 10001].force
                          : autoInteractions[number - 1].force;
}

// The located coordinates and force constants of the last run in the input format of
// tools/check_frequencies.py: "atoms N" and N mass lines (1 each unless withMasses), with
// withPositions one "position a x y z" line per primary atom, the "coord" lines (bond forces
// times their force scale when scaleBonds), the "pair" lines and one "freq" line per value.
inline void writegflines(const std::string& path, bool withMasses, bool withPositions,
                         bool scaleBonds, const std::vector<double>& freqs)
{
    const ModelDataBlock& m = ModelData;
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "atoms %d\n", m.primaryAtomCount);
    for (int32_t a = 0; a < m.primaryAtomCount; ++a)
        std::fprintf(f, "%.17g\n", withMasses ? atomTypes[genat[a].typeIndex - 1].mass : 1.0);
    if (withPositions)
        for (int32_t a = 0; a < m.primaryAtomCount; ++a)
            std::fprintf(f, "position %d %.17g %.17g %.17g\n", a, genat[a].pos[0], genat[a].pos[1],
                         genat[a].pos[2]);
    for (int32_t k = 1; k <= m.totcoCount; ++k) {
        const InternalCoord& c = totco[k - 1];
        const double force = fcons[c.fcon - 1].value;
        if (k <= m.bondCoordCount) {
            std::fprintf(f, "coord bond %.17g %.17g", c.scale,
                         scaleBonds ? force * c.forceScale : force);
            gfwriteatom(f, c.atoms[0]);
            gfwriteatom(f, c.atoms[2]);
        } else if (k >= m.firstAngleCoord && k <= m.lastAngleCoord) {
            std::fprintf(f, "coord angle %.17g %.17g", c.scale, force);
            gfwriteatom(f, c.atoms[0]);
            gfwriteatom(f, c.atoms[3]);
            gfwriteatom(f, c.images[0]);
        } else {
            const bool isTau = k >= m.firstTauCoord && k <= m.lastTauCoord;
            std::fprintf(f, "coord %s %.17g %.17g", isTau ? "tau" : "psi", c.scale, force);
            for (int a = 0; a < 4; ++a)
                gfwriteatom(f, c.images[a]);
        }
        std::fprintf(f, "\n");
    }
    for (int32_t p = 0; p < m.kintCount; ++p)
        std::fprintf(f, "pair %d %d %.17g\n", kint[p].coordA - 1, kint[p].coordB - 1,
                     gfinteractionforce(kint[p].interaction));
    for (double x : freqs)
        std::fprintf(f, "freq %.17g\n", x);
    std::fclose(f);
}

// The frequency checks: masses, bond forces with their scale, and the frequencies given.
inline void writegfinput(const std::string& path, const std::vector<double>& freqs)
{
    writegflines(path, true, false, true, freqs);
}
