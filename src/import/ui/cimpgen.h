// The "Import File" options dialog every reader shows before it asks for its file: the
// default extension of the format, where the symmetry comes from, from which text an atom's
// element is found, and whether the structure comes in as a crystal or a molecule.
#pragma once

#include "dialogs/validialog.h"

class Cimpgen : public Validialog
{
  public:
    // True after OK, with the extension and the three options stored in AppState; false on
    // Cancel (nothing changed) or when the window cannot be created.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    // Disables the boxes that do not apply to the current format and sets the heading.
    void EnableOptions();

    wxString extension;
    int32_t symmetrySource = 0;
    int32_t typeSource = 0;
    int32_t asMolecule = 0;

  private:
    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog for the current import format (the slot of the import-options dialog).
bool runimportoptions(wxWindow* parent);

// The extension as stored: cut to four characters, a "." put in front when missing (its
// first three characters kept then), so "xyz" gives ".xyz", "abcd" ".abc" and "" ".".
wxString importextension(const wxString& typed);
