// The validating panel base: binders and list headers on a panel.
#include "dialogs/valipanel.h"

#include "dialogs/binders.h"

#include <wx/stattext.h>

// The table is empty: unlike Validialog, no Help handler is routed for a panel.
wxBEGIN_EVENT_TABLE(Valipanel, wxPanel)
wxEND_EVENT_TABLE()

Valipanel::Valipanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                     const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name)
{
    // Controls inside a static box are grandchildren of the panel.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
}

Valipanel::~Valipanel() = default;

void Valipanel::SetIntValidator(int id, int32_t* variable, bool checkLimits, int32_t minValue,
                                int32_t maxValue)
{
    // Binding uses the same helper as Validialog, given the panel as the window; the limits pass
    // through unchanged.
    bindintvalidator(this, id, variable, checkLimits, minValue, maxValue);
}

void Valipanel::SetDblValidator(int id, double* variable, bool checkLimits, double minValue,
                                double maxValue)
{
    binddblvalidator(this, id, variable, checkLimits, minValue, maxValue);
}

void Valipanel::SetTextValidator(int id, wxString* variable)
{
    bindtextvalidator(this, id, variable);
}

void Valipanel::SetRadioValidator(int id, int32_t* variable)
{
    bindradiovalidator(this, id, variable, true);
}

void Valipanel::SetCheckValidator(int id, bool* variable)
{
    bindcheckvalidator(this, id, variable);
}

void Valipanel::SetChoiceValidator(int id, int32_t* variable)
{
    // The false flag is the one difference from Validialog's binders, which pass true for choices.
    bindchoicevalidator(this, id, variable, false);
}

void Valipanel::SetSpinValidator(int id, int32_t* variable)
{
    bindspinvalidator(this, id, variable);
}

void Valipanel::SetControlLabel(int id, const wxString& text)
{
    setcontrollabel(this, id, text);
}

wxStaticText* Valipanel::CreateListHeader(wxWindow* parent, int id, const wxString& header)
{
    // Two blanks lead the label while the width is measured from the bare header, as in
    // Validialog; each call replaces the stored header and width.
    listHeader = "  " + header;
    listWidth = listheaderwidth(this, header);
    return makelistheader(parent, id, listHeader, listWidth);
}

wxSizer* Valipanel::CreateHeadedListBox(wxWindow* parent, int headerId, int listId,
                                        const wxString& header, int height)
{
    // Here the label carries no leading blanks, and the width again comes from the header alone.
    listHeader = header;
    listWidth = listheaderwidth(this, header);
    return makeheadedlistbox(parent, headerId, listId, header, listWidth, height);
}
