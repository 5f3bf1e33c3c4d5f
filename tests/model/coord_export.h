// Writes located coordinates with the positions of their atoms as reached and their s-vectors
// for the independent numpy checks in tests/model (svec_check.py, crystal_check.py).
#pragma once

#include "base/modeldata.h"
#include "support/pytool.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Kind of angle coordinate k: "perp" for an out-of-plane bend, else "angle".
inline const char* anglekind(int32_t k)
{
    const ModelDataBlock& m = ModelData;
    const InternalCoord& c = totco[k - 1];
    int kind = 0;
    const int32_t firstAngleFcon = m.autoBondCount + m.manBondCount + 1;
    const int32_t a = c.fcon - firstAngleFcon;
    if (a >= 0 && a < m.autoAngleCount)
        kind = autoAngles[a].kind;
    else if (a >= m.autoAngleCount && a < m.autoAngleCount + m.manAngleCount)
        kind = manAngles[a - m.autoAngleCount].kind;
    if (kind == 1)
        return "perp";
    if (kind == 2 && k > m.firstAngleCoord) {
        // "Both": the second of two records with the same atoms is the out-of-plane bend.
        const InternalCoord& p = totco[k - 2];
        int pairs = 0;
        for (int32_t j = k - 1; j >= m.firstAngleCoord; --j) {
            const InternalCoord& q = totco[j - 1];
            if (q.fcon != c.fcon || q.atoms[0] != c.atoms[0] || q.atoms[3] != c.atoms[3] ||
                q.images[0] != c.images[0])
                break;
            ++pairs;
        }
        (void)p;
        return pairs % 2 == 1 ? "perp" : "angle";
    }
    return "angle";
}

inline void writeatom(FILE* f, int32_t n)
{
    const double* p = genat[n - 1].pos;
    std::fprintf(f, " %.17g %.17g %.17g", p[0], p[1], p[2]);
}

inline void writesvecs(FILE* f, const InternalCoord& c, int count)
{
    for (int a = 0; a < count; ++a)
        std::fprintf(f, " %.17g %.17g %.17g", c.svec[a][0], c.svec[a][1], c.svec[a][2]);
}

// Appends every located bond, angle, tau and psi coordinate to the file.
inline void exportcoords(const std::string& path)
{
    const ModelDataBlock& m = ModelData;
    FILE* f = std::fopen(path.c_str(), "a");
    if (f == nullptr)
        return;
    for (int32_t k = 1; k <= m.totcoCount; ++k) {
        const InternalCoord& c = totco[k - 1];
        const char* kind = nullptr;
        int count = 0;
        if (k <= m.bondCoordCount) {
            kind = "bond", count = 2;
        } else if (k >= m.firstAngleCoord && k <= m.lastAngleCoord) {
            kind = anglekind(k), count = 3;
        } else if (k >= m.firstTauCoord && k <= m.lastTauCoord) {
            kind = "tau", count = 4;
        } else if (k >= m.firstPsiCoord && k <= m.lastPsiCoord) {
            kind = "psi", count = 4;
        } else {
            continue;
        }
        std::fprintf(f, "%s %d %.17g %.17g", kind, m.angleForceUnits, c.value, c.scale);
        if (count == 2) {
            writeatom(f, c.atoms[0]);
            writeatom(f, c.atoms[2]);
        } else if (count == 3) {
            writeatom(f, c.atoms[0]);
            writeatom(f, c.atoms[3]);
            writeatom(f, c.images[0]);
        } else {
            for (int a = 0; a < 4; ++a)
                writeatom(f, c.images[a]);
        }
        writesvecs(f, c, count);
        std::fprintf(f, "\n");
    }
    std::fclose(f);
}

// Runs a check script of tests/model on a file; its exit status (77: numpy missing).
inline int runcheck(const char* script, const std::string& path)
{
    return runscript(sourcefile(std::string("tests/model/") + script), {path});
}
