// The import-format chooser: a choice of the 23 format labels of AppState.
#include "mainwin/cbutimport.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(Cbutimport, Validialog)
wxEND_EVENT_TABLE()

namespace {

constexpr int kLabelId = 18462;
constexpr int kFormatChoiceId = 18461;
// Pixels around the rows and the items of the format row.
constexpr int kRowBorder = 5;

int choicecount()
{
    int count = AppState.importChoiceCount;
    if (count < 0)
        count = 0;
    if (count > kImportChoiceCount)
        count = kImportChoiceCount;
    return count;
}

} // namespace

void Cbutimport::BuildLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(makehelpcancelokrow(this, AppState.sizerBorder), 0, wxALIGN_RIGHT | wxALL,
             kRowBorder);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, kLabelId, "File format:"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, kRowBorder);
    wxArrayString labels;
    for (int i = 0; i < choicecount(); ++i)
        labels.Add(wxString::FromUTF8(AppState.importChoiceLabels[i]));
    row->Add(new wxChoice(this, kFormatChoiceId, wxDefaultPosition, wxDefaultSize, labels), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, kRowBorder);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizerAndFit(top);
}

int Cbutimport::Run(wxWindow* parent)
{
    selection = AppState.importFormatIndex;
    if (!Create(parent, "Import a File", "IMPLIST"))
        return -1;
    BuildLayout();
    SetChoiceValidator(kFormatChoiceId, &selection);
    if (RunModal() != kOkId)
        return -1;
    // A remembered position outside the list shows no selection; OK then imports nothing.
    if (selection < 0 || selection >= choicecount())
        return -1;
    AppState.importFormatIndex = selection;
    return AppState.importCodeTable[selection];
}
