// The manual bond editor: force constants put on explicit pairs of generated atoms, a list of
// specifications with its edit row and the pair list of the selected one, every edit written
// into the data set at once and the whole array put back on Cancel.
#pragma once

#include "auto/speceditor.h"

class XBonds_byat : public SpecEditorFrame {
public:
    XBonds_byat();
    ~XBonds_byat() override;
};

// The "Manual Bonds" slot of the Forces menu.
bool runmanualbonds(wxWindow* parent);
