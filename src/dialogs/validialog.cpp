// The validating dialog base: window creation, help page, binders, list headers, modal run.
#include "dialogs/validialog.h"

#include "base/appstate.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/helppage.h"

#include <wx/button.h>
#include <wx/cursor.h>
#include <wx/stattext.h>

// Only Help is routed here; OK and Cancel (ids 5100 and 5101, wxWidgets' wxID_OK and wxID_CANCEL)
// fall to wxDialog's own handlers, which on OK validate and transfer the bound controls before
// ending the modal run.
wxBEGIN_EVENT_TABLE(Validialog, wxDialog)
    EVT_BUTTON(kHelpId, Validialog::OnHelp)
wxEND_EVENT_TABLE()

namespace {
// Where a dialog is made; it is centred over its owner when it runs.
const wxPoint kDialogPosition(30, 30);
} // namespace

Validialog::Validialog() = default;

Validialog::~Validialog() = default;

// Only the first "STR_" is replaced, and a key without one keeps its text: "ABOUT" gives
// "about.htm", and an empty key gives ".htm".
wxString Validialog::HelpPageFromKey(const wxString& key)
{
    wxString page = key;
    int at = page.Find("STR_");
    if (at != wxNOT_FOUND)
        page = page.Left(at) + "HIDD_" + page.Mid(at + 4);
    page += ".HTM";
    return page.Lower();
}

bool Validialog::Create(wxWindow* parent, const wxString& title, const wxString& helpKey)
{
    // On failure nothing below runs, so helpPage stays empty and the cursor is left alone.
    if (!wxDialog::Create(parent, wxID_ANY, title, kDialogPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"))
        return false;
    // Controls inside a static box are its children, not the dialog's: validation and
    // transfer must reach them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    helpPage = HelpPageFromKey(helpKey);
    // Without a program-wide standard cursor the dialog keeps the toolkit's default.
    if (AppState.standardCursor)
        SetCursor(*AppState.standardCursor);
    return true;
}

int Validialog::RunModal()
{
    // With firstFieldId 0 no lookup is made and null is passed; FindWindow also gives null when no
    // descendant has that id.
    preparemodal(this, firstFieldId ? FindWindow(firstFieldId) : nullptr);
    return ShowModal();
}

void Validialog::OnHelp(wxCommandEvent& event)
{
    // The event is not used; the page is whatever Create derived, and it is empty if Create was
    // never called or failed.
    ShowHelpPage(helpPage);
}

void Validialog::SetIntValidator(int id, int32_t* variable, bool checkLimits, int32_t minValue,
                                 int32_t maxValue)
{
    bindintvalidator(this, id, variable, checkLimits, minValue, maxValue);
}

void Validialog::SetDblValidator(int id, double* variable, bool checkLimits, double minValue,
                                 double maxValue)
{
    binddblvalidator(this, id, variable, checkLimits, minValue, maxValue);
}

void Validialog::SetTextValidator(int id, wxString* variable)
{
    bindtextvalidator(this, id, variable);
}

void Validialog::SetRadioValidator(int id, int32_t* variable)
{
    bindradiovalidator(this, id, variable, true);
}

void Validialog::SetCheckValidator(int id, bool* variable)
{
    bindcheckvalidator(this, id, variable);
}

void Validialog::SetChoiceValidator(int id, int32_t* variable)
{
    // Passes true where Valipanel passes false, so a dialog's choices and a panel's choices are
    // bound differently.
    bindchoicevalidator(this, id, variable, true);
}

void Validialog::SetSpinValidator(int id, int32_t* variable)
{
    bindspinvalidator(this, id, variable);
}

void Validialog::SetControlLabel(int id, const wxString& text)
{
    setcontrollabel(this, id, text);
}

// The flag and length are dropped; the call goes through the virtual two-argument form, so a
// subclass override of it also receives these calls.
void Validialog::SetTextValidator(int id, wxString* variable, int flag, int length)
{
    SetTextValidator(id, variable);
}

void Validialog::SetTextValidator(int ignored, int id, wxString* variable, int flag, int length)
{
    SetTextValidator(id, variable);
}

// Like the other ignored-word forms, this forwards to the virtual form, so a subclass override
// takes effect.
void Validialog::SetIntValidator(int ignored, int id, int32_t* variable, bool checkLimits,
                                 int32_t minValue, int32_t maxValue)
{
    SetIntValidator(id, variable, checkLimits, minValue, maxValue);
}

void Validialog::SetDblValidator(int ignored, int id, double* variable, bool checkLimits,
                                 double minValue, double maxValue)
{
    SetDblValidator(id, variable, checkLimits, minValue, maxValue);
}

void Validialog::SetRadioValidator(int ignored, int id, int32_t* variable)
{
    SetRadioValidator(id, variable);
}

void Validialog::SetCheckValidator(int ignored, int id, bool* variable)
{
    SetCheckValidator(id, variable);
}

void Validialog::SetChoiceValidator(int ignored, int id, int32_t* variable)
{
    SetChoiceValidator(id, variable);
}

void Validialog::SetSpinValidator(int ignored, int id, int32_t* variable)
{
    SetSpinValidator(id, variable);
}

wxStaticText* Validialog::CreateListHeader(wxWindow* parent, int id, const wxString& header)
{
    // The label gets two leading blanks, but the width is measured from the bare header; each
    // header made overwrites listWidth and listHeader, so the accessors reflect the last one.
    listHeader = "  " + header;
    listWidth = listheaderwidth(this, header);
    return makelistheader(parent, id, listHeader, listWidth);
}

wxSizer* Validialog::CreateHeadedListBox(wxWindow* parent, int headerId, int listId,
                                         const wxString& header, int height)
{
    // Unlike CreateListHeader, the label is the header itself, with no leading blanks.
    listHeader = header;
    listWidth = listheaderwidth(this, header);
    return makeheadedlistbox(parent, headerId, listId, header, listWidth, height);
}
