// A pass in miniature for the per-species solver and the frequency listing: the per-mode
// arrays of a run, species given by their frequencies (diagonal F, unit G), observed
// frequencies by position, and the listing file read back.
#pragma once

#include "model/calc_fixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class SolveFixture : public CalcDataSetTest {
protected:
    static constexpr double kCmPerRoot = 1302.8;

    SolveFixture()
    {
        ModelDataBlock& m = ModelData;
        m.primaryAtomCount = 4;
        m.cartCoordCount = 12;
        allocmodes(15);
        std::strcpy(m.paritySuffix, "ggg");
        m.energyNormalization = 1;
        AppState.finalPass = 1;
        m.listingFile = std::fopen(dir.file("test.knd").c_str(), "w+");
    }
    ~SolveFixture() override
    {
        closefile(ModelData.listingFile);
        closefile(ModelData.specPlotFile);
        closefile(ModelData.modesFile);
    }

    static void closefile(FILE*& f)
    {
        if (f != nullptr)
            std::fclose(f);
        f = nullptr;
    }

    template <class T>
    static void block(T*& p, int64_t n)
    {
        std::free(p);
        p = static_cast<T*>(std::calloc(static_cast<size_t>(n), sizeof(T)));
    }

    // The per-mode and species arrays for nz modes in every configuration.
    static void allocmodes(int32_t nz)
    {
        ModelDataBlock& m = ModelData;
        m.nzxyz = nz;
        for (int c = 0; c < kIsoConfigs; ++c) {
            block(m.modeFreq[c], nz);
            block(m.modeObsFreq[c], nz);
            block(m.modeIrIntensity[c], nz);
            block(m.modeRamanIntensity[c], nz);
            block(m.modeDepolRatio[c], nz);
            block(m.modeOrder[c], nz);
            block(m.modeNrvsFactor[c], 4 * nz);
            block(m.modePolTensor[c], 6 * nz);
            block(m.modeDipoleComps[c], 3 * nz);
        }
        block(m.modeSpecies, nz);
        block(m.modeSpeciesLabel, nz);
        block(m.modeDisplacement, 3 * nz);
        block(m.speciesFMatrix, nz * nz);
        block(m.speciesGMatrix, nz * nz);
        block(m.speciesEigenValues, nz);
        block(m.eigenWork, nz * nz);
    }

    // Species s (from 1) with the given frequencies (a negative value gives a negative
    // eigenvalue of that size) as the current species of the pass.
    static void speciesblock(int s, const char* name, const std::vector<double>& freqs,
                             int degeneracy = 1, int tableDegeneracy = 1)
    {
        ModelDataBlock& m = ModelData;
        const int n = static_cast<int>(freqs.size());
        m.speciesDone = s;
        std::snprintf(m.speciesName, sizeof m.speciesName, "%s", name);
        std::snprintf(m.species[s - 1].name, sizeof m.species[s - 1].name, "%s", name);
        m.species[s - 1].representationDim = degeneracy;
        m.species[s - 1].degeneracy = tableDegeneracy;
        m.speciesDegeneracy = degeneracy;
        m.speciesTableDegeneracy = tableDegeneracy;
        m.speciesCoordCount = n;
        for (int i = 0; i < n * n; ++i)
            m.speciesFMatrix[i] = m.speciesGMatrix[i] = 0.0;
        for (int i = 0; i < n; ++i) {
            const double r = freqs[i] / kCmPerRoot;
            m.speciesFMatrix[i * n + i] = freqs[i] < 0 ? -r * r : r * r;
            m.speciesGMatrix[i * n + i] = 1.0;
        }
    }

    struct Obs {
        double observed;
        int lsq;
    };
    // Observed frequencies of species s, configuration c, by position.
    static void observe(int s, const std::vector<Obs>& obs, int c = 0)
    {
        SpeciesRecord& r = ModelData.species[s - 1];
        const int32_t n = static_cast<int32_t>(obs.size());
        ASSERT_TRUE(growrecords(r.fobs[c], r.obsCapacity[c], n + 6));
        for (int32_t i = 0; i < n; ++i) {
            r.fobs[c][i].observed = obs[i].observed;
            r.fobs[c][i].lsq = obs[i].lsq;
            r.fobs[c][i].modeIndex = 99;
        }
        r.obsCount[c] = n;
        ModelData.obsFreqCount += n;
    }

    std::string listing() const
    {
        std::fflush(ModelData.listingFile);
        return readfile(dir.file("test.knd"));
    }
    static std::string readfile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<int32_t> order(int c = 0)
    {
        return std::vector<int32_t>(ModelData.modeOrder[c],
                                    ModelData.modeOrder[c] + ModelData.modeCount);
    }
};
