// The automatic angle editor: angle-bending force constants by atom types within distance and
// angle windows, the kind of bending of each, and the units of every angle force constant.
#pragma once

#include "auto/speceditor.h"

class XAngles : public SpecEditorFrame {
public:
    XAngles();
    ~XAngles() override;
};

// The Forces "Angles" slot and New's angle step.
bool runautoangles(wxWindow* parent);
