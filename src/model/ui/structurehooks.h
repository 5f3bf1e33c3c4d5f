// What the structure-input dialogs share: running a later dialog through its entry of
// windowServices.structureInput (the colour picker, swatch and not-available notice of the
// main window, the atoms-file reader, coordination and isotope dialogs), and moving text and
// fields between controls and the data set.
#pragma once

#include "dialogs/windowservices.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

class wxWindow;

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
