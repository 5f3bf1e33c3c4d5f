// The manual angle editor: angle-bending force constants on explicit triplets of generated
// atoms (centre first), the kind of bending of each, and the units of every angle force
// constant of the data set.
#pragma once

#include "auto/speceditor.h"

class XAngles_byat : public SpecEditorFrame {
public:
    XAngles_byat();
    ~XAngles_byat() override;
};

// The "Manual Angles" slot of the Forces menu.
bool runmanualangles(wxWindow* parent);
