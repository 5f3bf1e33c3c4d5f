// The page-margins dialog "Print Page Margins": the four print margins in whole millimetres.
#pragma once

#include "dialogs/validialog.h"

class Cmacmarg : public Validialog {
public:
    // True after OK, with AppState.marginLeft/Right/Top/Bottom (inches) set from the fields.
    bool Run(wxWindow* parent);

private:
    void BuildLayout();

    int32_t left = 0, right = 0, top = 0, bottom = 0; // millimetres

    wxDECLARE_EVENT_TABLE();
};
