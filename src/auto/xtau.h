// The automatic tau editor: torsion force constants by atom types within distance and angle
// windows, the type quadruplets of the selected one, every edit written at once and the whole
// array put back on Cancel.
#pragma once

#include "auto/speceditor.h"

class XTau : public SpecEditorFrame {
public:
    XTau();
    ~XTau() override;

protected:
    void AddBeside(wxSizer* band) override;
};

// The Forces "Tau Torsion Angles" slot and New's tau step.
bool runautotau(wxWindow* parent);
