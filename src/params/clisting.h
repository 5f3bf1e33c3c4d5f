// The "Listings in Printed Output" dialog: which optional sections the calculation writes
// into its listing file, one check box per listing flag.
#pragma once

#include "base/modeldata.h"
#include "dialogs/validialog.h"

// The check box of each listing flag, in the flags' order.
constexpr int kListingBoxIds[kListingFlagCount] = {8173, 8792, 8793, 8794, 8795, 8796,
                                                   8797, 8798, 8799, 8899, 8209};

class Clisting : public Validialog {
public:
    ~Clisting() override;

    // True after OK, with all eleven flags written (0 for a ticked box, 1 for a cleared one).
    bool Run(wxWindow* parent);
    void BuildLayout();

    bool written[kListingFlagCount] = {}; // true: the section is written (flag 0)

private:
    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog; when dataSetLoaded, an OK that changed a flag marks the data set modified.
bool runlisting(wxWindow* parent, bool dataSetLoaded);
