// The question dialog with a help page, centred over its parent or the screen.
#include "mainwin/chelpdialog.h"

#include "dialogs/dialoglayout.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(Chelpdialog, Validialog)
wxEND_EVENT_TABLE()

namespace {
constexpr int kMessageId = 18462;
constexpr int kButtonBorder = 2; // pixels
constexpr int kMessageBorder = 5;
} // namespace

// Places the Help, Cancel and OK row at the top right, with the message centred beneath it.
void Chelpdialog::BuildLayout(const wxString& message)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(makehelpcancelokrow(this, kButtonBorder), 0, wxALIGN_RIGHT | wxALL,
               kButtonBorder);
    sizer->Add(new wxStaticText(this, kMessageId, message, wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL),
               0, wxALIGN_CENTER_HORIZONTAL | wxALL, kMessageBorder);
    SetSizerAndFit(sizer);
}

bool Chelpdialog::Run(wxWindow* parent, const wxString& message, const wxString& helpKey)
{
    // The dialog has no title; helpKey chooses the help page.
    if (!Create(parent, "", helpKey))
        return false;
    BuildLayout(message);
    // Centring comes after the layout so that it uses the fitted size.
    Centre(wxBOTH);
    return RunModal() == kOkId;
}
