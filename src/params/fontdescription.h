// The one-line description of a plot font ("Courier - 12 pt") that the plot parameter dialogs
// show beside their font button.
#pragma once

#include <wx/string.h>

#include <cstdint>

class wxWindow;

// The control with the id among the dialog and its children gets the face name and the size in
// points without its sign; with no such control nothing changes.
void ShowFontDescription(wxWindow* dialog, const wxString& faceName, int32_t pointSize, int id);
