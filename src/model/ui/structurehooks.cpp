// Running the structure-input dialogs' later dialogs through their slots, and the field
// helpers they share.
#include "model/ui/structurehooks.h"
#include "dialogs/windowservices.h"

#include <wx/validate.h>
#include <wx/window.h>

bool runstructureslot(bool (*slot)(wxWindow*), const char* name, wxWindow* parent)
{
    if (slot)
        return slot(parent);
    if (windowServices.structureInput.notAvailable)
        windowServices.structureInput.notAvailable(name);
    return false;
}

void puttextfield(char* field, size_t maxChars, const wxString& text)
{
    wxString part = text.Left(maxChars);
    wxScopedCharBuffer bytes = part.utf8_str();
    // A character outside ASCII takes more than one byte: drop characters until it fits.
    while (bytes.length() > maxChars && !part.empty()) {
        part.RemoveLast();
        bytes = part.utf8_str();
    }
    const size_t n = bytes.length() <= maxChars ? bytes.length() : 0;
    for (size_t i = 0; i < n; ++i)
        field[i] = bytes.data()[i];
    field[n] = '\0';
}

void transferfields(wxWindow* root, const int* first, const int* last)
{
    for (const int* id = first; id != last; ++id) {
        wxWindow* control = root ? root->FindWindow(*id) : nullptr;
        if (control && control != root && control->GetValidator())
            control->GetValidator()->TransferFromWindow();
    }
}
