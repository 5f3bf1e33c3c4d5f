// Test helpers of the data-file and crystal-setting tests: a guard that keeps the data set
// and the program state as they were around one test.
#pragma once

#include "support/dataset.h"
#include "base/appstate.h"
#include "app/forcefield.h"
#include "base/modeldata.h"
#include "support/recorder.h"

#include <cstring>
#include <memory>

// Keeps the whole data set (through the program's snapshot), the program state and the
// version of the last file read, and puts them back at the end of the test.
class ScopedDataSetBlocks {
public:
    ScopedDataSetBlocks() = default;
    ~ScopedDataSetBlocks() { fileVersion = version_; }
    ScopedDataSetBlocks(const ScopedDataSetBlocks&) = delete;
    ScopedDataSetBlocks& operator=(const ScopedDataSetBlocks&) = delete;

private:
    ScopedAppState app_;
    ScopedDataSet data_;
    double version_ = fileVersion;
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
