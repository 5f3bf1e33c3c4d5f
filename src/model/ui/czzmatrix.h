// The molecule builder as the input-atom editor runs it: Add and Replace convert the Z-matrix
// and put its atoms into the input atoms, then close the builder with OK.
#pragma once

#include "model/ui/czmatrix.h"

class Czzmatrix : public Czmatrix {
public:
    ~Czzmatrix() override;

    void OnReplaceAtoms(wxCommandEvent& event) override;
    void OnAddAtoms(wxCommandEvent& event) override;

private:
    // Asks (when input atoms exist), stores the fields and hands the atoms over; ends the
    // builder with OK when that was done.
    void TakeAtoms(bool replace, const char* question);

    wxDECLARE_EVENT_TABLE();
};
