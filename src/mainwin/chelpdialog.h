// A yes-or-no question with a help page: the message above Help, Cancel and OK.
#pragma once

#include "dialogs/validialog.h"

class Chelpdialog : public Validialog {
public:
    // True after OK; false after Cancel or the close box, or when the dialog cannot be made.
    bool Run(wxWindow* parent, const wxString& message, const wxString& helpKey);

private:
    void BuildLayout(const wxString& message);

    wxDECLARE_EVENT_TABLE();
};
