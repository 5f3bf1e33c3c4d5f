// Binding of controls to variables by control id, and the fixed-pitch list headers, shared by
// the dialog base Validialog and the panel base Valipanel.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>

class wxWindow;
class wxSizer;
class wxStaticText;

// Each binder looks the control up among the descendants of root and does nothing when no
// control has the id. The validator passed is cloned by the toolkit.
void bindintvalidator(wxWindow* root, int id, int32_t* variable, bool checkLimits,
                      int32_t minValue, int32_t maxValue);
void binddblvalidator(wxWindow* root, int id, double* variable, bool checkLimits,
                      double minValue, double maxValue);
void bindtextvalidator(wxWindow* root, int id, wxString* variable);
// Radio box, choice: the variable is the index of the selected item; selectNow puts it into
// the control at once. Indices outside the control's items select nothing.
void bindradiovalidator(wxWindow* root, int id, int32_t* variable, bool selectNow);
void bindchoicevalidator(wxWindow* root, int id, int32_t* variable, bool selectNow);
void bindcheckvalidator(wxWindow* root, int id, bool* variable);
void bindspinvalidator(wxWindow* root, int id, int32_t* variable);
void setcontrollabel(wxWindow* root, int id, const wxString& text);

// The listing font (AppState.listFont, or a fixed-pitch font of the toolkit's size before
// start-up has made it).
wxFont listingfont();
// Width in pixels of the header line "x " + header + "    x" in the listing font.
int listheaderwidth(wxWindow* window, const wxString& header);
// Pixels from a list box's left edge to the text of its lines (its frame and the row
// padding of the toolkit); a header over a list is indented by this much to stand over them.
constexpr int kListTextInset = 5;
// Height in pixels of a list box in the listing font that shows this many lines at once.
int listheightforlines(wxWindow* window, int lines);
// A static text in the listing font, width pixels wide.
wxStaticText* makelistheader(wxWindow* parent, int id, const wxString& label, int width);
// A header above a single-selection list box (one empty line) in a horizontal sizer.
wxSizer* makeheadedlistbox(wxWindow* parent, int headerId, int listId, const wxString& label,
                           int width, int height);
