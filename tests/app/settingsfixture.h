// Test fixture of the settings stores: a scratch program folder and preferences file, the
// message recorder, and the program state and data set restored when the test ends.
#pragma once

#include "app/calcdriver.h"
#include "app/datafile.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/teardown.h"
#include "app/startupdefaults.h"
#include "support/dataset.h"
#include "support/recorder.h"
#include "support/scopedprefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest()
    {
        freerecords(atomTypes);
        AppState.startDirectory = folder.path();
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
    ScopedDataSet keepData; // the data set, which the test starts without atom types
    ScopedRecorder rec;
    ScopedPreferences prefs;
    TempDir folder; // the program folder
};

// A program started from a folder that holds the shipped element, defaults, settings and
// space-group files, as after installation; what a test calculates is freed after it.
class StartedProgramTest : public SettingsTest {
protected:
    std::string listing;

    static std::string example(const std::string& name)
    {
        return std::string(KELNARO_DATA_DIR) + "/examples/" + name;
    }
    // Opens a copy of the shipped example (the listing goes beside it, not into the source
    // tree) and calculates it as the Calculate command does.
    void opencalculate(const std::string& name)
    {
        const std::string copy = folder.file(name);
        std::filesystem::copy_file(example(name), copy);
        ASSERT_EQ(opendatafileat(copy), 1) << rec.Texts();
        ASSERT_TRUE(runcalculation(listing)) << rec.Texts();
    }

    StartedProgramTest()
    {
        for (const char* file : {"ELEMENTS.DAT", "DEFAULTS", "SCRPTR", "HALL.DAT"})
            std::filesystem::copy_file(std::string(KELNARO_DATA_DIR) + "/" + file,
                                       folder.file(file));
        programstart();
        rec.log.clear(); // the start-up's own messages about the preferences
    }
    ~StartedProgramTest() override { freecalcarrays(); }
};
