// "PostScript Transfer Function": the eleven-point table through which PostScript grey levels
// pass when the custom transfer function is chosen.
#pragma once

#include "dialogs/validialog.h"

// Control ids of the fields, row "0.0" to row "1.0" (the rows "0.1" and "0.2" carry 18542 and
// 18541, in that order).
constexpr int kTransferFieldIds[11] = {18540, 18542, 18541, 18543, 18544, 18545,
                                       18546, 18547, 18548, 18549, 18550};

class Ctransfer : public Validialog {
public:
    Ctransfer() = default;
    ~Ctransfer() override = default;

    // True when closed with OK; AppState.greyTable then holds the edited table.
    bool Run(wxWindow* parent);
    void BuildLayout();

private:
    double transferValues[11] = {};

    wxDECLARE_EVENT_TABLE();
};
