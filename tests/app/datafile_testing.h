// Test helpers of the data-file and crystal-setting tests: a guard that keeps the data-set
// block, its companion blocks and the program state as they were around one test.
#pragma once

#include "support/dataset.h"
#include "base/appstate.h"
#include "app/forcefield.h"
#include "base/modeldata.h"

#include <cstring>
#include <memory>

// Keeps copies of the blocks (not of the record arrays: tests that fill arrays empty them
// themselves) and puts them back at the end of the test.
class ScopedDataSetBlocks {
public:
    ScopedDataSetBlocks()
        : model_(std::make_unique<ModelDataBlock>(ModelData)), nrvs_(nrvsParams),
          meanSquare_(meanSquareParams), app_(AppState), version_(fileVersion)
    {
        std::memcpy(orientations_, nrvsOrientations, sizeof orientations_);
    }
    ~ScopedDataSetBlocks()
    {
        ModelData = *model_;
        nrvsParams = nrvs_;
        meanSquareParams = meanSquare_;
        std::memcpy(nrvsOrientations, orientations_, sizeof orientations_);
        AppState = app_;
        fileVersion = version_;
    }
    ScopedDataSetBlocks(const ScopedDataSetBlocks&) = delete;
    ScopedDataSetBlocks& operator=(const ScopedDataSetBlocks&) = delete;

private:
    std::unique_ptr<ModelDataBlock> model_;
    NrvsParams nrvs_;
    MeanSquareParams meanSquare_;
    NrvsOrientation orientations_[kIsoConfigs][kSpecComponents];
    AppStateBlock app_;
    double version_;
};

#include "base/clearing.h"
#include "app/datafile.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>


// A data-file test: the blocks kept, an empty data set with the start-up constants before
// the test, every record array freed after it.
class DataFileTest : public ::testing::Test {
protected:
    ScopedDataSetBlocks blocks;
    ScopedRecorder rec;
    TempDir dir;

    void SetUp() override
    {
        freedataset();
        appdefaults();
        ModelData.degToRad = 3.1415926536 / 180.0;
        ModelData.cmPerEv = 8064.544;
        ModelData.symMatMax = kSymOpSlots;
        ModelData.symOption = 0;
        ModelData.pointGroupNumber = 1; // the New values
        ModelData.latticeIndex = 1;
    }
    void TearDown() override { freedataset(); }

    static void freedataset() { freetestdataset(); }
    static std::string fixturepath(const std::string& name)
    {
        return std::string(KELNARO_TEST_DATA_DIR) + "/app/" + name;
    }
    // Writes the data set and returns the file's text ("" when the write failed).
    std::string written(const std::string& name = "written.knr")
    {
        const std::string path = dir.file(name);
        if (writedatafile(path.c_str()) != 1)
            return std::string();
        return readfile(path);
    }
    // Reads a data file given as text.
    int readtext(const std::string& text, const std::string& name = "input.knr")
    {
        return readdatafile(dir.write(name, text).c_str());
    }
};
