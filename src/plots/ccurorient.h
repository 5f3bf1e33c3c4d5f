// "Current Orientation": the line of sight and the vertical of the atoms plot as a vector and
// as a face in structure axes, each triple scaled to unit length.
#pragma once

#include "dialogs/validialog.h"

constexpr int kCurorientViewVectorId = 9008;
constexpr int kCurorientViewFaceId = 9009;
constexpr int kCurorientVerticalVectorId = 9010;
constexpr int kCurorientVerticalFaceId = 9011;

class Ccurorient : public Validialog {
public:
    ~Ccurorient() override;
    // True when closed with OK.
    bool Run(wxWindow* parent);
    void BuildLayout();

private:
    wxDECLARE_EVENT_TABLE();
};
