// The automatic psi editor: bond-plane force constants by atom types within distance and angle
// windows, with "One Only", the type quadruplets of the selected one, every edit written at
// once and the whole array put back on Cancel.
#pragma once

#include "auto/speceditor.h"

class Xpsi : public SpecEditorFrame {
public:
    Xpsi();
    ~Xpsi() override;
};

// The Forces "Psi Bond-Plane Angles" slot and New's psi step.
bool runautopsi(wxWindow* parent);
