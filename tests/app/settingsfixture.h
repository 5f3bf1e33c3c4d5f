// Test fixture of the settings stores: a scratch program folder and preferences file, the
// message recorder, and the program-wide blocks restored when the test ends.
#pragma once

#include "base/appstate.h"
#include "base/modeldata.h"
#include "app/startupdefaults.h"
#include "support/recorder.h"
#include "support/scopedprefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest()
        : savedModel_(std::make_unique<ModelDataBlock>(ModelData)), savedNrvs_(nrvsParams),
          savedMeanSquare_(meanSquareParams), savedAtomTypes_(atomTypes)
    {
        std::memcpy(savedOrientations_, nrvsOrientations, sizeof nrvsOrientations);
        atomTypes = nullptr;
        AppState.startDirectory = folder.path();
    }

    ~SettingsTest() override
    {
        freerecords(atomTypes);
        atomTypes = savedAtomTypes_;
        ModelData = *savedModel_;
        nrvsParams = savedNrvs_;
        meanSquareParams = savedMeanSquare_;
        std::memcpy(nrvsOrientations, savedOrientations_, sizeof nrvsOrientations);
    }

    // The start-up order of the program up to and including the start-up defaults, as far
    // as it concerns the settings: the fields set before appdefaults, appdefaults, and the
    // program-wide defaults that the stores carry, then startupdefaults.
    void programstart()
    {
        AppState.paperId = 1;
        AppState.marginRight = AppState.marginLeft = 0.0;
        AppState.marginTop = AppState.marginBottom = 0.0;
        AppState.sizerBorder = 2;
        appdefaults();
        const WindowRect early = {10, 10, 500, 400, 0};
        AppState.startupWindowRect = early;
        ModelData.outputWindowRect = early;
        AppState.zmatrixWindowRect = early;
        AppState.rasterPixelSize = 1;
        AppState.rasterFrameWidth = AppState.rasterFrameHeight = 3.0;
        AppState.frameUnits = 1;
        AppState.rasterDotsPerUnit = 72.0;
        startupdefaults();
    }

    // Puts the shipped element table into the scratch program folder.
    void shipelements() const
    {
        std::filesystem::copy_file(std::string(KELNARO_DATA_DIR) + "/ELEMENTS.DAT",
                                   folder.file("ELEMENTS.DAT"));
    }

    ScopedAppState keepAppState;
    ScopedRecorder rec;
    ScopedPreferences prefs;
    TempDir folder; // the program folder

private:
    std::unique_ptr<ModelDataBlock> savedModel_;
    NrvsParams savedNrvs_;
    MeanSquareParams savedMeanSquare_;
    NrvsOrientation savedOrientations_[kIsoConfigs][kSpecComponents];
    AtomType* savedAtomTypes_;
};
