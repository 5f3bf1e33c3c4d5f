// A first run of the water example: the shipped file copied into the test's folder and opened,
// every window record at its start-up default (placed beside the control window when shown) and
// the real atoms and spectra windows.
#pragma once

#include "mainframe_fixture.h"

#include "dialogs/windowservices.h"
#include "mainwin/lifecycle.h"
#include "mainwin/windowrect.h"
#include "plots/atframe.h"
#include "plots/specframe.h"

#include <filesystem>
#include <string>

class WaterFirstRun : public MainWindowTest {
protected:
    WaterFirstRun()
    {
        const std::string data = dir.file("water.knr");
        std::filesystem::copy_file(std::string(KELNARO_DATA_DIR "/examples/water.knr"), data);
        AppState.dataFilePath = data;
        AppState.dataFileName = "water.knr";
        EXPECT_TRUE(loaddatafile(data.c_str())) << messages.Texts();
        AppState.mainWindowRect = kUnplacedWindowRect;
        ModelDataBlock& m = ModelData;
        for (WindowRect* r : {&m.outputWindowRect, &m.atomsWindowRect, &m.spectraWindowRect})
            *r = kUnplacedWindowRect;
        windowServices.atomsWindowMaker = makeatomswindow;
        windowServices.spectraWindowMaker = makespectrawindow;
    }
};
