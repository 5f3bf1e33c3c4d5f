// The "Pre-Calculation Rotations" dialog: the rotations about x, y and z that the calculation
// applies to the structure first, and the polymer option that turns the lattice translation
// flags with it.
#pragma once

#include "dialogs/validialog.h"

constexpr int kRotationFieldId = 8637; // + 0..2: x, y, z
constexpr int kRotateFlagsId = 8694;

class Crotations : public Validialog {
public:
    ~Crotations() override;

    // True after OK, false after Cancel or when the window cannot be made.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);

    double rotX = 0, rotY = 0, rotZ = 0; // degrees
    bool rotateFlags = false;

private:
    wxDECLARE_EVENT_TABLE();
};
