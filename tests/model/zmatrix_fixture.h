// Shared set-up of the Z-matrix tests: an empty store, program defaults, the program folder at
// data/, an empty input-atom list and recorded messages, all put back after each test; and
// small builders of rows.
#pragma once

#include "base/appstate.h"
#include "base/modeldata.h"
#include "cryst/elements.h"
#include "model/zmatrix.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// A row: label, type, bond partner and distance, angle partner and angle, dihedral partner
// and dihedral.
inline ZmatRow zrow(const char* label, int type, int bond = 0, double distance = 0,
                    int anglePartner = 0, double angle = 0, int dihedralPartner = 0,
                    double dihedral = 0)
{
    // Value-initialisation zeroes every field the arguments do not set; snprintf cuts a long label
    // to the field and always ends it with a terminator.
    ZmatRow r{};
    std::snprintf(r.label, sizeof r.label, "%s", label);
    r.type = type;
    r.bondPartner = bond;
    r.distance = distance;
    r.anglePartner = anglePartner;
    r.angle = angle;
    r.dihedralPartner = dihedralPartner;
    r.dihedral = dihedral;
    return r;
}

// The constructor saves every global the Z-matrix code uses and starts each test from an empty
// store; the destructor frees what the test allocated and restores the saved values.
class ZmatrixTest : public ::testing::Test {
protected:
    // The whole model block is copied to the heap before anything in it is changed.
    ZmatrixTest() : savedModel_(std::make_unique<ModelDataBlock>(ModelData))
    {
        savedRows_ = zmatRows;
        savedAtoms_ = zmatAtoms;
        savedCapacity_ = zmatCapacity;
        savedCount_ = zmatCount;
        std::memcpy(savedOrientation_, zmatOrientation, sizeof savedOrientation_);
        savedFirstOpen_ = zmatFirstOpen;
        // Null arrays with capacity 0 make the first growth allocate new memory; the saved arrays
        // are neither used nor freed while the test runs.
        zmatRows = nullptr;
        zmatAtoms = nullptr;
        zmatCapacity = zmatCount = 0;
        defaultzmatorientation(zmatOrientation);
        zmatFirstOpen = true;

        savedInput_ = inputAtoms;
        inputAtoms = nullptr;
        ModelData.inputAtomCount = ModelData.inputAtomCapacity = 0;
        ModelData.degToRad = 3.1415926536 / 180.0;

        savedElementCount_ = elementCount;
        std::memcpy(savedElements_, elementNumber, sizeof savedElements_);

        // The defaults are set first, so the start directory given next is not overwritten by
        // them.
        appdefaults();
        AppState.startDirectory = KELNARO_DATA_DIR;
    }
    ~ZmatrixTest() override
    {
        // The arrays made during the test are freed with std::free, the same way tests such as the
        // input-atom ones allocate them with std::calloc, before the saved pointers go back.
        std::free(zmatRows);
        std::free(zmatAtoms);
        zmatRows = savedRows_;
        zmatAtoms = savedAtoms_;
        zmatCapacity = savedCapacity_;
        zmatCount = savedCount_;
        std::memcpy(zmatOrientation, savedOrientation_, sizeof savedOrientation_);
        zmatFirstOpen = savedFirstOpen_;
        std::free(inputAtoms);
        inputAtoms = savedInput_;
        ModelData = *savedModel_;
        elementCount = savedElementCount_;
        std::memcpy(elementNumber, savedElements_, sizeof savedElements_);
    }

    // Makes the store hold exactly these rows.
    template <size_t N>
    void setrows(const ZmatRow (&rows)[N])
    {
        // An ASSERT here returns only from setrows, so the calling test goes on even if growth
        // fails.
        ASSERT_TRUE(growzmatrixfor(static_cast<int32_t>(N)));
        for (size_t k = 0; k < N; ++k)
            zmatRows[k] = rows[k];
        zmatCount = static_cast<int32_t>(N);
    }

    ScopedAppState keepApp_;
    ScopedRecorder messages;
    TempDir dir;

private:
    std::unique_ptr<ModelDataBlock> savedModel_;
    ZmatRow* savedRows_;
    ZmatAtom* savedAtoms_;
    int32_t savedCapacity_, savedCount_;
    double savedOrientation_[9];
    bool savedFirstOpen_;
    InputAtom* savedInput_;
    int32_t savedElementCount_;
    int32_t savedElements_[kElementTableCapacity];
};
