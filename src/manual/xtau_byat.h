// The manual tau editor: torsion force constants on explicit quadruplets of generated atoms,
// tau being the angle between the planes of atoms 1, 2, 3 and of atoms 2, 3, 4.
#pragma once

#include "auto/speceditor.h"

class XTau_byat : public SpecEditorFrame {
public:
    XTau_byat();
    ~XTau_byat() override;
};

// The "Manual Tau" slot of the Forces menu.
bool runmanualtau(wxWindow* parent);
