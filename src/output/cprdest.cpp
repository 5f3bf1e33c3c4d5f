// The printer choice of finished files: the destinations copied in, one chosen, its name
// handed back on OK.
#include "output/cprdest.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kDestinationLabelId = 18603;
constexpr int kChoiceWidth = 260; // pixels

// The index of the printer to open on: the one named, else the default one, else the first.
int32_t openingchoice(const std::vector<PrintDestination>& printers, const std::string& name)
{
    // A name matches only when it is not empty, and the first printer with that name wins.
    for (size_t i = 0; i < printers.size(); ++i)
        if (!name.empty() && printers[i].name == name)
            return static_cast<int32_t>(i);
    for (size_t i = 0; i < printers.size(); ++i)
        if (printers[i].isDefault)
            return static_cast<int32_t>(i);
    // Also 0 for an empty list; Run then rejects that index on OK.
    return 0;
}

} // namespace

wxBEGIN_EVENT_TABLE(Cprdest, Validialog)
    EVT_CHOICE(kPrinterChoiceId, Cprdest::OnPrinter)
wxEND_EVENT_TABLE()

void Cprdest::BuildLayout(wxWindow* parent, bool fit)
{
    const int border = AppState.sizerBorder;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, kDestinationLabelId, "Printer:"), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, border);
    // Entries are appended in the order of printers_, so a selection is an index into that vector.
    choice_ = new wxChoice(parent, kPrinterChoiceId, wxDefaultPosition, wxSize(kChoiceWidth, -1));
    for (const PrintDestination& p : printers_)
        choice_->Append(wxString::FromUTF8(p.name));
    row->Add(choice_, 1, wxALL | wxEXPAND, border);
    top->Add(row, 0, wxEXPAND);
    // Empty until ShowInfo fills it; OnPrinter refreshes it on every change of choice.
    info_ = new wxStaticText(parent, kPrinterInfoId, "");
    top->Add(info_, 0, wxALL | wxEXPAND, border);
    top->Add(makehelpcancelokrow(parent, border), 0, wxALL | wxALIGN_RIGHT, border);
    parent->SetSizer(top);
    if (fit) {
        top->Fit(parent);
        top->SetSizeHints(parent);
    }
}

// Shows the chosen printer's description, with a note when it is the default. With no selection,
// or an index past the list, the line is cleared.
void Cprdest::ShowInfo()
{
    if (info_ == nullptr || choice_ == nullptr)
        return;
    const int i = choice_->GetSelection();
    wxString text;
    if (i >= 0 && static_cast<size_t>(i) < printers_.size()) {
        const PrintDestination& p = printers_[static_cast<size_t>(i)];
        text = wxString::FromUTF8(p.info);
        if (p.isDefault)
            text += text.empty() ? "The default printer" : " (the default printer)";
    }
    info_->SetLabel(text);
}

void Cprdest::OnPrinter(wxCommandEvent&)
{
    ShowInfo();
}

bool Cprdest::Run(wxWindow* parent, const std::vector<PrintDestination>& printers,
                  std::string& printer)
{
    // A copy, so the indices in the choice stay valid whatever happens to the caller's vector.
    printers_ = printers;
    chosen_ = openingchoice(printers_, printer);
    if (!Create(parent, "Print", "STR_OUTPUT_POSTSCRIPT"))
        return false;
    BuildLayout(this, true);
    SetChoiceValidator(kPrinterChoiceId, &chosen_);
    // Selects chosen_ in the choice before ShowInfo reads the selection.
    TransferDataToWindow();
    ShowInfo();
    if (RunModal() != kOkId)
        return false;
    // With no printers or no selection the result is false and printer keeps its value.
    if (chosen_ < 0 || static_cast<size_t>(chosen_) >= printers_.size())
        return false;
    printer = printers_[static_cast<size_t>(chosen_)].name;
    return true;
}
