// Whole calculations with NRVS factors: a fixture with small molecules and crystals and the
// hand-over of the Cartesian force matrix, masses and active atoms to the numpy scripts.
#pragma once

#include "calcrun_fixture.h"

#include "model/nrvsobs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class NrvsCalcTest : public CalcRunTest {
protected:
    NrvsCalcTest()
    {
        ModelData.nrvsEnabled = 1;
        ModelData.degToRad = 3.1415926536 / 180.0;
        standardorientations();
    }
    // The spectrum a refinement on NRVS compares: half-and-half Voigt lines 40 cm-1 wide to
    // 6000 cm-1 at a fixed factor, every orientation at scale 1 and held, the spectrum's
    // deviation weighted 10000 against the frequencies' 1; the listing's optional sections
    // left out.
    static void refinementspectrum(double endCriterion)
    {
        leavesectionsout();
        nrvsParams.lineShape = 2;
        nrvsParams.lineWidth = 40.0;
        nrvsParams.voigtFraction = 0.5;
        nrvsParams.lowFreqLimit = 0.0;
        nrvsParams.highFreqLimit = 6000.0;
        nrvsParams.normalization = 2;
        nrvsParams.nrvsDeviationFactor = 10000.0;
        nrvsParams.freqDeviationFactor = 1.0;
        nrvsParams.endCriterion = endCriterion;
        for (int j = 0; j < kSpecComponents; ++j) {
            nrvsOrientations[0][j].scale = 1.0;
            nrvsOrientations[0][j].lsq = 1;
        }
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

    // numpy's NRVS spectrum (the average and the three directions) of the last run's field at
    // count points from first by step, with numpy's frequencies. False when numpy is missing.
    struct NumpySpectrum {
        std::vector<double> x, y[kSpecComponents], freqs;
    };
    bool numpynrvsspectrum(double first, double step, int count, NumpySpectrum& spectrum)
    {
        const std::string in = dir.file("field.nrvs"), out = dir.file("field.obs");
        writenrvsinput(in, false);
        {
            std::ofstream f(in, std::ios::app);
            f << "shape " << nrvsParams.lineShape << " " << nrvsParams.lineWidth << " "
              << nrvsParams.voigtFraction << "\npoints " << first << " " << step << " " << count
              << "\n";
        }
        const int code = runtool("nrvs_observed.py", {in, out});
        if (code == kToolSkipped)
            return false;
        EXPECT_EQ(code, 0);
        std::ifstream f(out);
        for (std::string line; std::getline(f, line);) {
            std::istringstream s(line);
            if (line.rfind("freq", 0) == 0) {
                std::string word;
                double v;
                s >> word >> v;
                spectrum.freqs.push_back(v);
                continue;
            }
            double v[1 + kSpecComponents];
            for (double& e : v)
                s >> e;
            spectrum.x.push_back(v[0]);
            for (int j = 0; j < kSpecComponents; ++j)
                spectrum.y[j].push_back(v[1 + j]);
        }
        EXPECT_EQ(spectrum.x.size(), static_cast<size_t>(count));
        return true;
    }

    // The observed NRVS points (main configuration) and one component's observed values.
    static void setpoints(const std::vector<double>& x)
    {
        ModelDataBlock& m = ModelData;
        std::free(m.obsSpecX[0][2]);
        m.obsSpecX[0][2] = static_cast<double*>(std::malloc((x.size() + 1) * sizeof(double)));
        std::copy(x.begin(), x.end(), m.obsSpecX[0][2]);
        m.obsSpecXCount[0][2] = m.obsSpecXCapacity[0][2] = static_cast<int32_t>(x.size());
    }
    static void setobserved(int j, const std::vector<double>& y)
    {
        ModelDataBlock& m = ModelData;
        std::free(m.obsSpecY[0][2][j]);
        m.obsSpecY[0][2][j] = static_cast<double*>(std::malloc(y.size() * sizeof(double)));
        std::copy(y.begin(), y.end(), m.obsSpecY[0][2][j]);
        m.obsSpecYCount[0][2][j] = m.obsSpecYCapacity[0][2][j] = static_cast<int32_t>(y.size());
    }
    static void setobservedspectrum(const NumpySpectrum& spectrum)
    {
        setpoints(spectrum.x);
        for (int j = 0; j < kSpecComponents; ++j)
            setobserved(j, spectrum.y[j]);
    }
};
