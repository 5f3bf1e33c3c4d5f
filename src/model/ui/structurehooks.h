// The window services and later dialogs that the structure-input dialogs reach through slots:
// the colour picker, the colour swatch and the not-available notice belong to the main
// window's part of the program, which installs them when it starts; the atoms-file reader,
// the coordination dialog and the isotope dialog install themselves when they exist.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

class wxDC;
class wxWindow;

struct StructureInputHooks {
    // The system colour picker: starting colour and result as 16-bit channels; true on OK.
    bool (*pickColour)(wxWindow* parent, const wxString& prompt, const wxPoint& where,
                       uint16_t rgb[3]);
    // Paints the rectangle of the dialog's control id in the colour (0-255 components).
    void (*paintSwatch)(wxDC& dc, wxWindow* dialog, int red, int green, int blue, int id);
    // "<name>: this function is not available yet."
    void (*notAvailable)(const char* name);
    // "Read File..." of the input atoms: the atoms-list file reader; true when it read.
    bool (*readAtomsFile)(wxWindow* parent);
    // "Coordination..." of input atom atomNumber (1-based); true when its listing was shown.
    bool (*coordination)(int32_t atomNumber, wxWindow* parent);
    // "Isotopes..." of the atom types.
    bool (*isotopes)(wxWindow* parent);
};
extern StructureInputHooks structureInputHooks;

// Runs a later dialog through its slot; an empty slot gives the not-available notice under
// the name and counts as Cancel.
bool runstructureslot(bool (*slot)(wxWindow*), const char* name, wxWindow* parent);

// Puts at most maxChars characters of the text into a fixed field of at least maxChars + 1
// bytes, as UTF-8 cut at a whole character so that no more than maxChars bytes are written,
// terminated.
void puttextfield(char* field, size_t maxChars, const wxString& text);

// Reads the controls with these ids into their bound variables, each on its own: a field that
// does not read (empty while the user retypes it) keeps its variable and stops no other.
void transferfields(wxWindow* root, const int* first, const int* last);
inline void transferfields(wxWindow* root, std::initializer_list<int> ids)
{
    transferfields(root, ids.begin(), ids.end());
}
template <size_t N>
void transferfields(wxWindow* root, const int (&ids)[N])
{
    transferfields(root, ids, ids + N);
}
