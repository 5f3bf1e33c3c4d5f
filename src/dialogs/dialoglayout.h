// Building blocks of dialog layouts: buttons of the standard sizes, the row of Help, Cancel
// and OK buttons that most dialogs start with, and what every dialog does before it runs.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <initializer_list>

class wxButton;
class wxDialog;
class wxSizer;
class wxStaticBoxSizer;
class wxTextCtrl;
class wxWindow;

// A button of the wanted size (AppState.buttonSize and friends), grown where the platform's
// theme needs more room for the label: GTK 3 buttons are taller than 20 pixels.
wxButton* makebutton(wxWindow* parent, int id, const wxString& label, const wxSize& wanted);
// A button of AppState.buttonSize.
wxButton* makestandardbutton(wxWindow* parent, int id, const wxString& label);
// The wanted size grown to the control's best size.
wxSize atleastbest(const wxSize& wanted, const wxSize& best);

// The size of a one-line text field that shows the longest of the texts whole.
wxSize fieldsizefor(wxWindow* field, std::initializer_list<wxString> texts);

// The longest values the number fields hold, as they show them: a real (signed, six
// significant digits as "%g" writes them, for a magnitude of 0.1 to 999999: a component of a unit
// vector such as -0.267261, a mass of 238.029, a temperature of 298.15), an atom, type or
// coordinate number up to the number fields' bound of 65535 (an atom type with its sign: a
// negative type stands for every type of an element), and a colour channel of 0 to 255.
constexpr const char* kRealFieldText = "-0.123456";
constexpr const char* kNumberFieldText = "65535";
constexpr const char* kSignedNumberFieldText = "-65535";
constexpr const char* kChannelFieldText = "255";

// A one-line number field of the wanted width (pixels), widened where the longest of the texts
// would not show whole: the toolkit keeps wide margins inside an entry.
wxTextCtrl* makenumberfield(wxWindow* parent, int id, int width,
                            std::initializer_list<wxString> longest);

// Makes a framed box at least as wide as its label, which GTK would otherwise cut at both
// ends when the contents are narrower.
void fitboxlabel(wxStaticBoxSizer* box);

// A horizontal row of "Help" (18435), "Cancel" (5101) and "OK" (5100), in this order, each
// of AppState.buttonSize with itemBorder pixels around it.
wxSizer* makehelpcancelokrow(wxWindow* parent, int itemBorder);

// Readies a built dialog for its modal run: OK (kOkId) becomes the default button, so that
// Enter in a field reaches it; the focus starts on the first editable field (on OK when there
// is none, on firstField when given); the dialog is centred over the shown window that opened
// it.
void preparemodal(wxDialog* dialog, wxWindow* firstField = nullptr);
