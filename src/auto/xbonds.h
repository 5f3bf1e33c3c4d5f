// The automatic bond editor: stretching force constants by atom types within a distance
// window, a list of specifications with its edit row and the type pairs of the selected one,
// every edit written at once and the whole array put back on Cancel.
#pragma once

#include "auto/speceditor.h"

class XBonds : public SpecEditorFrame {
public:
    XBonds();
    ~XBonds() override;
};

// The Forces "Bonds" slot and New's bond step.
bool runautobonds(wxWindow* parent);
