// The "Read Atoms List from File" dialog of the input atoms: the field string and the file
// name, read at once ("Read Named File...") or after choosing the file ("Browse...").
#pragma once

#include "dialogs/validialog.h"

class Catfile : public Validialog {
public:
    // Shows the dialog over the parent; true when it ended with OK or after a read (the
    // reader reports its own failures), false on Cancel.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent);

    wxString fileName;
    wxString fieldString;

private:
    // Copies the field string (and the file name) into the data set, reads, ends with OK.
    void OnReadNamedFile(wxCommandEvent& event);
    // Asks for the file; a cancelled choice keeps the dialog open.
    void OnBrowse(wxCommandEvent& event);
    void StoreFieldString();

    wxDECLARE_EVENT_TABLE();
};

// The slot of the input atoms' "Read File..." button.
bool runcatfile(wxWindow* parent);
