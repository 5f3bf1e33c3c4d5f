// Shared set-up of the symmetry-dialog tests: a molecule data set (cell 1, 1, 1, right angles,
// no lattice translations) restored after each test, the program folder at data/, recorded
// messages, and the clicks the dialog driver lacks.
#pragma once

#include "base/appstate.h"
#include "base/modeldata.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "support/dataset.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <wx/radiobut.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The operator texts of the data set.
inline std::vector<std::string> operators()
{
    std::vector<std::string> ops;
    for (int n = 0; n < ModelData.symOpCount; ++n)
        ops.push_back(ModelData.symOpText[n]);
    return ops;
}

// Clicks a radio button of the dialog (switching it on and raising its event).
inline void click(DialogDriver& d, int id)
{
    auto* radio = d.Control<wxRadioButton>(id);
    if (!radio)
        return;
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(event);
}

inline bool on(DialogDriver& d, int id)
{
    auto* radio = d.Control<wxRadioButton>(id);
    return radio && radio->GetValue();
}

class SymmetryDialogTest : public ::testing::Test {
protected:
    SymmetryDialogTest()
    {
        AppState.startDirectory = KELNARO_DATA_DIR;
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.sizerBorder = 2;
        ModelData.symMatMax = kSymOpSlots;
        const double right = 1.5707963267948966;
        const double cell[6] = {1, 1, 1, right, right, right};
        std::memcpy(ModelData.cell, cell, sizeof cell);
        for (int32_t& flag : ModelData.useLattice)
            flag = 1;
        ModelData.rhombohedralAxes = 0;
        ModelData.crystalSystem = 8;
        ModelData.symOption = 0;
        ModelData.symOpCount = 0;
        ModelData.latticeIndex = 1;
        ModelData.acentric = 1;
        ModelData.inversionFlag = 0;
        ModelData.spaceGroupNumber[0] = '\0';
        ModelData.spaceGroupHM[0] = '\0';
        ModelData.spaceGroupHall[0] = '\0';
        jsymop = 0;
    }
    // The data-set block as it was before the test's own settings (for comparisons).
    const ModelDataBlock& saved() const { return *saved_; }

    ScopedAppState keepState;
    ScopedDataSet keepData; // puts the data set back when the test ends
    ScopedRecorder messages;

private:
    std::unique_ptr<const ModelDataBlock> saved_ = std::make_unique<ModelDataBlock>(ModelData);
};
