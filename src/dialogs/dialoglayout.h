// Building blocks of dialog layouts: buttons of the standard sizes and the row of Help,
// Cancel and OK buttons that most dialogs start with.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxButton;
class wxSizer;
class wxWindow;

// A button of the wanted size (AppState.buttonSize and friends), grown where the platform's
// theme needs more room for the label: GTK 3 buttons are taller than 20 pixels.
wxButton* makebutton(wxWindow* parent, int id, const wxString& label, const wxSize& wanted);
// A button of AppState.buttonSize.
wxButton* makestandardbutton(wxWindow* parent, int id, const wxString& label);
// The wanted size grown to the control's best size.
wxSize atleastbest(const wxSize& wanted, const wxSize& best);

// A horizontal row of "Help" (18435), "Cancel" (5101) and "OK" (5100), in this order, each
// of AppState.buttonSize with itemBorder pixels around it.
wxSizer* makehelpcancelokrow(wxWindow* parent, int itemBorder);
