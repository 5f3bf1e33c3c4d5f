// Whole calculations with NRVS factors: a fixture with small molecules and crystals and the
// hand-over of the Cartesian force matrix, masses and active atoms to the numpy scripts.
#pragma once

#include "app/calcdriver.h"

#include "model/calc_fixture.h"
#include "model/forcefield_records.h"
#include "model/nrvsobs.h"
#include "model/species.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class NrvsCalcTest : public CalcDataSetTest {
protected:
    std::string listing;

    NrvsCalcTest()
    {
        ModelData.sqrt3 = 1.7320508075688772;
        ModelData.energyNormalization = 1;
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
    // Runs a tool on the arguments: its exit code, or -1.
    static int runtool(const std::string& tool, const std::string& arguments)
    {
        const std::string command = std::string("/usr/bin/python3 ") + KELNARO_SOURCE_DIR +
                                    "/tools/" + tool + " " + arguments;
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void triatomic()
    {
        pointmolecule("P m m 2");
        addtype(8, 15.995);
        addtype(1, 1.008);
        addatom("O", 8, 0, 0, 0.1173);
        addatom("H", 1, 0.7572, 0, -0.4692);
        addautobond(8, 1, 1.2, 8.4);
        addautoangle(8, 1, 1, 1.2, 0.76);
    }
};
