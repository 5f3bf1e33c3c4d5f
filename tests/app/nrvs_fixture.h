// Whole calculations with NRVS factors: a fixture with small molecules and crystals and the
// hand-over of the Cartesian force matrix, masses and active atoms to the numpy scripts.
#pragma once

#include "calcrun_fixture.h"

#include "model/nrvsobs.h"

#include <cstdio>
#include <string>

class NrvsCalcTest : public CalcRunTest {
protected:
    NrvsCalcTest()
    {
        ModelData.nrvsEnabled = 1;
        ModelData.degToRad = 3.1415926536 / 180.0;
        standardorientations();
    }
    static void standardorientations()
    {
        const double angles[4][2] = {{0, 0}, {90, 0}, {90, 90}, {0, 90}};
        for (int j = 0; j < 4; ++j) {
            nrvsOrientations[0][j].theta = angles[j][0];
            nrvsOrientations[0][j].phi = angles[j][1];
        }
    }

    // Masses, active flags, the Cartesian force matrix and the orientations of the last run,
    // and the program's modes when withModes is set, for the numpy scripts.
    void writenrvsinput(const std::string& path, bool withModes)
    {
        const ModelDataBlock& m = ModelData;
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "atoms %d\n", m.primaryAtomCount);
        for (int32_t a = 0; a < m.primaryAtomCount; ++a)
            std::fprintf(f, "%.17g %d\n", atomTypes[genat[a].typeIndex - 1].mass,
                         genat[a].type % 100 == nrvsParams.activeType ? 1 : 0);
        const int64_t n3 = 3 * static_cast<int64_t>(m.primaryAtomCount);
        std::fprintf(f, "fx");
        for (int64_t k = 0; k < n3 * (n3 + 1) / 2; ++k)
            std::fprintf(f, " %.17g", m.cartFMatrix[k]);
        std::fprintf(f, "\norient");
        if (!nrvsParams.nonStandardOrientation)
            std::fprintf(f, " standard");
        else
            for (int j = 1; j <= 3; ++j)
                std::fprintf(f, " %.17g %.17g", nrvsOrientations[0][j].theta,
                             nrvsOrientations[0][j].phi);
        std::fprintf(f, "\n");
        for (int32_t K = 1; withModes && K <= m.modeCount; ++K) {
            const double* a = m.modeNrvsFactor[0] + 4 * (K - 1);
            std::fprintf(f, "mode %.17g %.17g %.17g %.17g %.17g\n", m.modeFreq[0][K - 1], a[0],
                         a[1], a[2], a[3]);
        }
        std::fclose(f);
    }
};
