// The "Parameters for Mean Square Amplitude Determination" dialog: temperature, group radius,
// lowest frequency taken into the sums and the input atom of the centre.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

constexpr int kMeanSquareTemperatureId = 8136;
constexpr int kMeanSquareDistanceId = 8149;
constexpr int kMeanSquareFrequencyId = 8150;
constexpr int kMeanSquareAtomId = 8151;

class Cmeansquare : public Validialog {
public:
    Cmeansquare();
    ~Cmeansquare() override;

    // True after OK, with the four values written to meanSquareParams; false after Cancel (the
    // block unchanged) or when the window cannot be made.
    bool Run(wxWindow* parent);
    // The three rows of controls in a vertical sizer, set on the dialog and fitted.
    void BuildLayout();

private:
    int32_t inputAtom = 0;
    double temperature = 0;
    double minFrequency = 0;
    double maxDistance = 0;
};
