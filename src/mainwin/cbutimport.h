// The import-format chooser "Import a File": which outside format a structure file is in.
#pragma once

#include "dialogs/validialog.h"

class Cbutimport : public Validialog {
public:
    // The import code of the chosen format (and the position kept in
    // AppState.importFormatIndex); -1 on Cancel or when the dialog cannot be made.
    int Run(wxWindow* parent);

private:
    void BuildLayout();

    int32_t selection = 0; // position in the import-format list

    wxDECLARE_EVENT_TABLE();
};
