// The progress window of a running calculation.
#include "manual/ccalcprog.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/services.h"
#include "dialogs/dialoglayout.h"
#include "platform/ui/pollevents.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstring>

namespace {

constexpr int kTextWidth = 300;  // pixels
constexpr int kTextBorder = 5;   // pixels
const wxPoint kPosition(100, 100);
const wxSize kInitialSize(400, 300);
// Inside a long step the lines are refreshed, and Cancel and Escape seen, this often: often
// enough to answer within a fraction of a second, seldom enough to cost nothing measurable.
constexpr std::chrono::milliseconds kRefreshInterval(100);

wxStaticText* addline(wxWindow* parent, wxSizer* column, int id)
{
    auto* text = new wxStaticText(parent, id, "", wxDefaultPosition, wxSize(kTextWidth, -1),
                                  wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, kTextBorder);
    column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
    return text;
}

} // namespace

wxBEGIN_EVENT_TABLE(Ccalcprog, wxDialog)
    EVT_BUTTON(wxID_CANCEL, Ccalcprog::OnCancel)
    EVT_CHAR_HOOK(Ccalcprog::OnCharHook)
wxEND_EVENT_TABLE()

Ccalcprog::Ccalcprog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Progress Window", kPosition, kInitialSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    heading_ = addline(this, column, kProgressHeading);
    line1_ = addline(this, column, kProgressLine1);
    line2_ = addline(this, column, kProgressLine2);
    line3_ = addline(this, column, kProgressLine3);
    // The wide button's height grows to what the theme needs, so the window fits all of it.
    auto* cancel = makebutton(this, wxID_CANCEL, "Cancel",
                              wxSize(AppState.wideButtonSize.x, AppState.wideButtonSize.y));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, AppState.sizerBorder);
    column->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
    SetSizerAndFit(column);

    heading_->SetLabel("Progress of Calculation");
    ModelData.progressLine1[0] = '\0';
    ModelData.progressLine2[0] = '\0';
    std::strcpy(ModelData.progressLine3, "Now setting up calculation");
    cancelled_ = false;
    forgetescape();
    // The calculation polls the display for Escape; the clicks are left for this window.
    KeepButtonPresses(true);
    UpdateProgress();
}

Ccalcprog::~Ccalcprog()
{
    KeepButtonPresses(false);
    forgetescape();
}

bool Ccalcprog::UpdateProgress()
{
    if (cancelled_) {
        cancelled_ = false;
        return false;
    }
    line1_->SetLabel(wxString::FromUTF8(ModelData.progressLine1));
    line2_->SetLabel(wxString::FromUTF8(ModelData.progressLine2));
    line3_->SetLabel(wxString::FromUTF8(ModelData.progressLine3));
    Refresh(true);
    shown_ = std::chrono::steady_clock::now();
    return true;
}

bool Ccalcprog::Passed(CalcStep, int64_t, int64_t)
{
    return std::chrono::steady_clock::now() - shown_ >= kRefreshInterval;
}

void Ccalcprog::Yield()
{
    // Only if nothing else is yielding: a yield inside a yield would re-enter its handlers.
    wxTheApp->Yield(true);
}

void Ccalcprog::OnCancel(wxCommandEvent&)
{
    cancelled_ = true;
}

void Ccalcprog::OnCharHook(wxKeyEvent& event)
{
    // Escape halts the calculation with its question at the next checkpoint; it is not the
    // Cancel button.
    if (event.GetKeyCode() == WXK_ESCAPE)
        noteescape();
    else
        event.Skip();
}
