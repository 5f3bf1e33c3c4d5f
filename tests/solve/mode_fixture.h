// A molecule solved as one species for the mode-analysis tests: located coordinates and the
// force-constant table from the program, a Cartesian force matrix formed here from the
// s-vectors, the identity as symmetry coordinates, the F G eigenproblem through feigen, and
// the per-mode analysis run in the order of the per-species solver.
#pragma once

#include "model/coord_fixture.h"
#include "model/fcontable.h"
#include "solve/feigen.h"
#include "solve/intensities.h"
#include "solve/modeanalysis.h"
#include "solve/rankedcontrib.h"
#include "solve/solvespecies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

class ModeTest : public CoordTest {
protected:
    // Called after every analysed mode with its number and position.
    std::function<void(int32_t K, int32_t m)> afterMode;

    ModeTest()
    {
        ModelDataBlock& m = ModelData;
        m.dispScale = 1.0;
        m.energyNormalization = 1;
        m.ramanFactorA = 45.0, m.ramanFactorB = 0.3;
        for (int32_t& flag : m.listingFlags)
            flag = 0;
        AppState.finalPass = 1;
    }
    // A run's first analysed mode starts a ranked table of contributions, which outlives the run
    // for the listing; the next test must not find it.
    ~ModeTest() override { freerankedcontributions(); }

    template <class T>
    static void alloc(T*& p, int64_t n)
    {
        std::free(p);
        p = static_cast<T*>(std::calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(T)));
        ASSERT_NE(p, nullptr);
    }

    // Force-constant table, location, and the run's arrays as the calculation driver sizes them.
    void prepare()
    {
        ModelDataBlock& m = ModelData;
        ASSERT_TRUE(buildfcontable());
        ASSERT_TRUE(locatecoords());
        const int64_t n = m.primaryAtomCount, z = 3 * n + 3, n3 = 3 * n;
        m.calcAtomCount = m.primaryAtomCount;
        m.cartCoordCount = static_cast<int32_t>(n3);
        m.nzxyz = static_cast<int32_t>(z);
        alloc(m.modeDisplacement, n3);
        alloc(m.cartFMatrix, n3 * (n3 + 1) / 2);
        alloc(m.modeSpecies, z);
        alloc(m.modeSpeciesLabel, z);
        const int configs = m.isoConfigCount < 1 ? 1 : m.isoConfigCount;
        for (int c = 0; c < configs; ++c) {
            alloc(m.modeObsFreq[c], z), alloc(m.modeFreq[c], z), alloc(m.modeIrIntensity[c], z);
            alloc(m.modeRamanIntensity[c], z), alloc(m.modeDepolRatio[c], z),
                alloc(m.modeOrder[c], z);
            alloc(m.modePolTensor[c], 6 * z), alloc(m.modeDipoleComps[c], 3 * z);
            alloc(m.modeNrvsFactor[c], 4 * z), alloc(m.modePedFraction[c], 4 * z);
        }
        if (configs > 1) {
            alloc(m.refModeDisplacements, z);
            alloc(m.matchedRefMode, z);
            m.refModesAllocated = 1;
            for (int64_t i = 0; i < z; ++i)
                alloc(m.refModeDisplacements[i], n3);
        }
        alloc(m.eigenWork, n3 * n3);
        alloc(m.symCoordRows, n3 * n3);
        alloc(m.speciesEigenValues, n3);
        alloc(m.fconEnergySum, m.fconTotal);
        alloc(m.lsqDeriv, m.fconTotal);
        buildcartf();
        m.speciesCoordCount = static_cast<int32_t>(n3);
        for (int64_t i = 0; i < n3; ++i)
            m.symCoordRows[i * n3 + i] = 1.0;
        m.speciesDegeneracy = m.speciesTableDegeneracy = 1;
        m.speciesDone = 1;
        std::snprintf(m.speciesName, sizeof m.speciesName, " A ");
        std::snprintf(m.paritySuffix, sizeof m.paritySuffix, "   ");
    }

    // Fx = sum over the located coordinates of force x s s^T (bonds with their Badger factor).
    static void buildcartf()
    {
        ModelDataBlock& m = ModelData;
        const int32_t n3 = m.cartCoordCount;
        std::fill(m.cartFMatrix, m.cartFMatrix + static_cast<int64_t>(n3) * (n3 + 1) / 2, 0.0);
        for (int32_t k = 1; k <= m.totcoCount; ++k) {
            const InternalCoord& c = totco[k - 1];
            int slots = 4;
            double f = fcons[c.fcon - 1].value;
            if (k <= m.bondCoordCount)
                slots = 2, f *= c.forceScale;
            else if (k >= m.firstAngleCoord && k <= m.lastAngleCoord)
                slots = 3;
            std::vector<double> s(n3, 0.0);
            for (int a = 0; a < slots; ++a)
                if (c.atoms[a] >= 1) // a two-atom coordinate past the bonds leaves slots empty
                    for (int x = 0; x < 3; ++x)
                        s[3 * (c.atoms[a] - 1) + x] += c.svec[a][x];
            for (int32_t r = 0; r < n3; ++r)
                for (int32_t q = 0; q <= r; ++q)
                    m.cartFMatrix[static_cast<int64_t>(r) * (r + 1) / 2 + q] += f * s[r] * s[q];
        }
    }

    static double mass(int32_t c) { return atomTypes[genat[c / 3].typeIndex - 1].mass; }

    // The eigenproblem of F G (here Fx M^-1) with the vectors sorted by descending eigenvalue.
    static void solveeigen()
    {
        ModelDataBlock& m = ModelData;
        const int32_t n = m.speciesCoordCount;
        std::vector<std::vector<double>> a(n, std::vector<double>(n)), v(n, std::vector<double>(n));
        auto fx = [&](int32_t r, int32_t c) {
            return r >= c ? m.cartFMatrix[static_cast<int64_t>(r) * (r + 1) / 2 + c]
                          : m.cartFMatrix[static_cast<int64_t>(c) * (c + 1) / 2 + r];
        };
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                a[i][j] = fx(i, j) / mass(j);
        std::vector<double*> ar(n), vr(n);
        for (int32_t i = 0; i < n; ++i)
            ar[i] = a[i].data(), vr[i] = v[i].data();
        std::vector<double> wr(n), wi(n);
        std::vector<int32_t> counts(n);
        ASSERT_EQ(feigen(1, 0, 0, n, ar.data(), vr.data(), wr.data(), wi.data(), counts.data()), 0);
        std::vector<int32_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t x, int32_t y) { return wr[x] > wr[y]; });
        for (int32_t i = 0; i < n; ++i) {
            m.speciesEigenValues[i] = wr[order[i]];
            for (int32_t j = 0; j < n; ++j)
                m.eigenWork[static_cast<int64_t>(j) * n + i] = v[j][order[i]];
        }
    }

    // The mode loop of the per-species solver, as far as the mode analysis takes part.
    void runspecies()
    {
        ModelDataBlock& m = ModelData;
        solveeigen();
        for (int32_t p = 1; p <= m.speciesCoordCount; ++p) {
            const double lambda = std::max(0.0, m.speciesEigenValues[p - 1]);
            const double f = kFreqPerRootEigenvalue * std::sqrt(lambda);
            m.speciesEigenValues[p - 1] = f;
            std::fill(m.modeDisplacement, m.modeDisplacement + m.cartCoordCount, 0.0);
            analysemode(p, m.modeCount + 1, modequantum(f));
            m.modeEnergy *= 0.5;
            const int32_t K = ++m.modeCount;
            std::snprintf(m.modeSpeciesLabel[K - 1], 6, "%.3s%c", m.speciesName, m.paritySuffix[3]);
            m.modeFreq[m.currentIsoConfig][K - 1] = f;
            m.modeSpecies[K - 1] = m.speciesDone;
            storemodeintensities(K);
            writemodeoutputs(p, K);
            if (afterMode)
                afterMode(K, p);
        }
        m.configModeCount[m.currentIsoConfig] = m.modeCount;
        writespeciessummary();
    }
};
