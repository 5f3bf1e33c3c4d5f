// The symmetry option chooser "Symmetry Option": space group, point group, custom operators
// or no symmetry.
#pragma once

#include "dialogs/validialog.h"

class Csymdlg : public Validialog {
public:
    // Item 1..4 chosen with OK ("Use no symmetry", item 4, is applied at once); 0 on Cancel or
    // when the window cannot be created.
    int Run(wxWindow* parent);
    void BuildLayout();

    int32_t optionIndex = 0; // 0-based item of the radio box

private:
    wxDECLARE_EVENT_TABLE();
};
