// Test helpers of the data-file and crystal-setting tests: a guard that keeps the data-set
// block, its companion blocks and the program state as they were around one test.
#pragma once

#include "app/appstate.h"
#include "app/forcefield.h"
#include "app/modeldata.h"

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
