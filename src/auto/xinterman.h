// The manual interaction editor: interaction force constants on pairs of located coordinates
// (at most 100 pairs each, held in the record), every edit written at once and the whole
// array put back on Cancel.
#pragma once

#include "auto/speceditor.h"

class Xinterman : public SpecEditorFrame {
public:
    Xinterman();
    ~Xinterman() override;
};

// The Forces "Interactions - Manual" slot and New's step.
bool runmanualinteractions(wxWindow* parent);
