// The manual psi editor: bond-plane force constants on explicit quadruplets of generated
// atoms, the bending of bond 1-2 out of the plane of the angle 3-2-4.
#pragma once

#include "auto/speceditor.h"

class XPsi_byat : public SpecEditorFrame {
public:
    XPsi_byat();
    ~XPsi_byat() override;
};

// The "Manual Psi" slot of the Forces menu.
bool runmanualpsi(wxWindow* parent);
