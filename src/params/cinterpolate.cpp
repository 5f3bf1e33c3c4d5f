// The interpolation prompt: a message beside three buttons whose end codes the reader acts
// on. The buttons stand "Use Old", "Use New", "Abort" from the top, unlike their codes.
#include "params/cinterpolate.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(Cinterpolate, Validialog)
    EVT_BUTTON(kInterpolateUseNewId, Cinterpolate::OnUseNew)
    EVT_BUTTON(kInterpolateUseOldId, Cinterpolate::OnUseOld)
    EVT_BUTTON(kInterpolateAbortId, Cinterpolate::OnAbort)
wxEND_EVENT_TABLE()

namespace {

constexpr int kInterpolateBorder = 4;
const wxSize kMessageSize(320, 150); // pixels
constexpr int kButtonWidth = 140;    // pixels

} // namespace

Cinterpolate::~Cinterpolate() = default;

int Cinterpolate::Run(wxWindow* parent, const wxString& message)
{
    if (!Create(parent, "Values Must Be Interpolated", "STR_INTERPOLATE"))
        return kInterpolateAbort;
    BuildLayout(this, true);
    // The message wraps at the text's width; the prompt grows where the toolkit's font needs
    // more than the height given.
    if (auto* text = wxDynamicCast(FindWindow(kInterpolateMessageId), wxStaticText)) {
        text->SetLabel(message);
        text->Wrap(kMessageSize.x);
        text->SetMinSize(atleastbest(kMessageSize, text->GetBestSize()));
        GetSizer()->SetSizeHints(this);
    }
    const int code = RunModal();
    // The close box and Escape end with the cancel code: they stop the reading.
    return code == kInterpolateUseNew || code == kInterpolateUseOld ? code : kInterpolateAbort;
}

void Cinterpolate::BuildLayout(wxWindow* parent, bool fit)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxStaticText(parent, kInterpolateMessageId, "text");
    text->SetMinSize(kMessageSize);
    top->Add(text, 0, wxALL, kInterpolateBorder);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const wxSize size(kButtonWidth, AppState.controlHeight);
    buttons->Add(makebutton(parent, kInterpolateUseOldId, "Use Old Frequencies", size), 0,
                 wxALL, kInterpolateBorder);
    buttons->Add(makebutton(parent, kInterpolateUseNewId, "Use New Frequencies", size), 0,
                 wxALL, kInterpolateBorder);
    buttons->Add(makebutton(parent, kInterpolateAbortId, "Abort Reading", size), 0, wxALL,
                 kInterpolateBorder);
    top->Add(buttons, 0, wxALL, kInterpolateBorder);
    parent->SetSizer(top);
    if (fit)
        top->SetSizeHints(parent);
}

void Cinterpolate::OnUseNew(wxCommandEvent&)
{
    EndModal(kInterpolateUseNew);
}

void Cinterpolate::OnUseOld(wxCommandEvent&)
{
    EndModal(kInterpolateUseOld);
}

void Cinterpolate::OnAbort(wxCommandEvent&)
{
    EndModal(kInterpolateAbort);
}

int runinterpolation(const std::string& message)
{
    Cinterpolate prompt;
    return prompt.Run(nullptr, wxString::FromUTF8(message.c_str()));
}
