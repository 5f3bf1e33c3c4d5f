// A scoped data set of calculated modes and observed NRVS points for the spectrum tests:
// ModelData, nrvsParams and nrvsOrientations are restored when the test ends.
#pragma once

#include "base/appstate.h"
#include "base/modeldata.h"
#include "solve/nrvsspectrum.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Each test starts from zeroed ModelData, nrvsParams and nrvsOrientations with a small baseline.
// The destructor puts back the values saved here, so one test's settings never reach the next.
class SpectrumDataSet : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedRecorder messages;
    // Member initialisers run before the constructor body, so saved and savedNrvs hold the values
    // from before the test, not the zeroed ones.
    ModelDataBlock saved = ModelData;
    NrvsParams savedNrvs = nrvsParams;
    // This array can't be copy-initialised from the global array, so the constructor fills it by
    // memcpy before zeroing the global.
    NrvsOrientation savedOrient[kIsoConfigs][kSpecComponents];

    // ModelData holds raw pointers into these vectors, set by setmodes and setobserved. Changing a
    // vector's length afterwards can leave ModelData pointing at freed storage, so the tests
    // reassign them only with the same length.
    std::vector<double> freq, ir, raman, tensor, dipole, nrvs, ped;
    std::vector<int32_t> species, order;
    std::vector<double> obsX;
    std::vector<double> obsY[kSpecComponents];

    SpectrumDataSet()
    {
        // The copy must come before the memset, or the saved orientations would be zeros.
        std::memcpy(savedOrient, nrvsOrientations, sizeof savedOrient);
        std::memset(nrvsOrientations, 0, sizeof nrvsOrientations);
        ModelData = ModelDataBlock{};
        nrvsParams = NrvsParams{};
        ModelData.cmPerEv = 8064.544;
        ModelData.meVFactor = 8.064544;
        ModelData.nrvsEnabled = 1;
        ModelData.nrvsActiveAtomCount = 1;
        nrvsParams.lineWidth = 5.0;
        nrvsParams.highFreqLimit = 1e9;
        nrvsParams.pointSpacing = 1.0;
        nrvsParams.nrvsDeviationFactor = 1.0;
    }
    // freenrvspoints runs while ModelData and nrvsParams still hold this test's values; only after
    // that are the saved blocks copied back.
    ~SpectrumDataSet() override
    {
        freenrvspoints();
        ModelData = saved;
        nrvsParams = savedNrvs;
        std::memcpy(nrvsOrientations, savedOrient, sizeof savedOrient);
    }

    // Modes of configuration 0: frequency, NRVS factors (average, x, y, z), species 1.
    struct Mode {
        double f;
        double nrvs[4];
    };
    // Mode i gets 6 tensor entries (xx yy zz xy xz yz), 3 dipole components, 4 NRVS factors and 4
    // PED fractions, so two modes give 12 tensor values. Only the configuration 0 pointers are
    // set. Every mode starts with species 1 and zero intensities.
    void setmodes(const std::vector<Mode>& modes)
    {
        const size_t n = modes.size();
        freq.assign(n, 0.0);
        ir.assign(n, 0.0);
        raman.assign(n, 0.0);
        tensor.assign(6 * n, 0.0);
        dipole.assign(3 * n, 0.0);
        nrvs.assign(4 * n, 0.0);
        ped.assign(4 * n, 0.0);
        species.assign(n, 1);
        order.resize(n);
        for (size_t i = 0; i < n; ++i) {
            freq[i] = modes[i].f;
            for (int j = 0; j < 4; ++j)
                nrvs[4 * i + j] = modes[i].nrvs[j];
            // The order is 1-based and starts as the identity, so mode i+1 is listed in place i.
            order[i] = static_cast<int32_t>(i + 1);
        }
        ModelDataBlock& m = ModelData;
        // modeCount and the count of configuration 0 are kept equal.
        m.modeCount = m.configModeCount[0] = static_cast<int32_t>(n);
        m.modeFreq[0] = freq.data();
        m.modeIrIntensity[0] = ir.data();
        m.modeRamanIntensity[0] = raman.data();
        m.modePolTensor[0] = tensor.data();
        m.modeDipoleComps[0] = dipole.data();
        m.modeNrvsFactor[0] = nrvs.data();
        m.modePedFraction[0] = ped.data();
        m.modeSpecies = species.data();
        m.modeOrder[0] = order.data();
    }
    // One infrared mode at 100 cm-1 of intensity 2, plotted from 0 to 200 cm-1 with resonance
    // up, species printed, a 10-point font, at 72 dpi.
    void plotoneinfraredmode()
    {
        setmodes({{100.0, {0, 0, 0, 0}}});
        ir = {2.0};
        ModelData.specChoices[4] = 1;
        ModelData.specHighLimit = 200.0;
        ModelData.specFont.size = 10;
        ModelData.specPrintSpecies = 1;
        ModelData.irResonanceUp = 1;
        AppState.outputDpi = 72.0;
    }
    // Observed NRVS spectrum of configuration 0: frequencies and the components given.
    void setobserved(const std::vector<double>& x, const std::vector<std::vector<double>>& y)
    {
        obsX = x;
        ModelDataBlock& m = ModelData;
        // Slot 2 of the second index holds the observed NRVS data; the infrared test puts its own
        // data in slot 0.
        m.obsSpecX[0][2] = obsX.data();
        m.obsSpecXCount[0][2] = static_cast<int32_t>(obsX.size());
        for (int j = 0; j < kSpecComponents; ++j) {
            // Components not given get an empty vector, a null pointer and count 0, which
            // obsnrvsvalue reads as no data.
            obsY[j] = j < static_cast<int>(y.size()) ? y[j] : std::vector<double>{};
            m.obsSpecY[0][2][j] = obsY[j].empty() ? nullptr : obsY[j].data();
            m.obsSpecYCount[0][2][j] = static_cast<int32_t>(obsY[j].size());
        }
    }
};
