// "Atoms at Cursor": the generated atoms under the mouse, front to back, each of which can be
// viewed in the generated-atom dialog (every view counts as a pick).
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

class wxListBox;

class Catcurs : public Validialog {
public:
    Catcurs();
    ~Catcurs() override;

    // atoms: count 0-based generated-atom indices, front to back, kept alive by the caller
    // during the run. True after OK; the dialog changes nothing in the data set.
    bool Run(int32_t count, const int32_t* atoms, wxWindow* parent);

    void OnViewRevise(wxCommandEvent& event);
    void OnListDoubleClick(wxCommandEvent& event);

private:
    void BuildLayout();
    void FillList();

    wxListBox* list = nullptr;
    int32_t atomCount = 0;
    int32_t selection = 0;
    const int32_t* atoms = nullptr;

    wxDECLARE_EVENT_TABLE();
};
