// The "Cartesian Atomic Forces from File" dialog: whether the calculation takes its force
// matrix from a Cartesian force file, the file, and the factor applied to every element.
#pragma once

#include "dialogs/validialog.h"

#include <wx/string.h>

#include <cstdint>

constexpr int kCartModeId = 8174;
constexpr int kCartFileId = 8909;
constexpr int kCartBrowseId = 8137;
constexpr int kCartFactorId = 8136;

class Ccartforce : public Validialog {
public:
    ~Ccartforce() override;

    // True after OK with the file, mode and factor stored; false after Cancel. A file chosen
    // with "Browse" is stored at once and stays after Cancel.
    bool Run(wxWindow* parent);
    void BuildLayout();

    void OnBrowse(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    wxString fileName;
    int32_t mode = 0;
    double factor = 0;

private:
    wxDECLARE_EVENT_TABLE();
};

// Forces > Use Cartesian Forces and the control window's "Set File".
bool runcartforce(wxWindow* parent);
