// The transfer function dialog: the working copy of AppState.greyTable in eleven fields,
// each limited to 0 .. 1, stored at once on OK.
#include "output/ctransfer.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(Ctransfer, Validialog)
wxEND_EVENT_TABLE()

namespace {

constexpr int kEntries = 11;        // greys 0.0, 0.1, ... 1.0
constexpr int kFirstColumnRows = 6; // rows "0.0" to "0.5"; "0.6" to "1.0" in the second
constexpr int kTransferLabelId = 18471;
constexpr int kTransferFieldWidth = 60;
constexpr int kTransferBorder = 2;

// Both asserts tie the loop bound to the table and to the id array, so a change in either size
// stops the build instead of letting the loops run past an array.
static_assert(sizeof AppState.greyTable / sizeof AppState.greyTable[0] == kEntries,
              "one table entry per field");
static_assert(sizeof kTransferFieldIds / sizeof kTransferFieldIds[0] == kEntries,
              "one field id per entry");

// The text a field holds before its value is shown.
wxString placeholder(int k)
{
    // Field 0 gets "IDC_EDIT0" and every other field gets its index plus 10; for example, k = 3
    // gives "IDC_EDIT13".
    return k == 0 ? wxString("IDC_EDIT0") : wxString::Format("IDC_EDIT%d", k + 10);
}

} // namespace

void Ctransfer::BuildLayout()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, kTransferLabelId, "Nominal white value - transmitted value"), 0,
              wxALL, kTransferBorder);
    auto* grids = new wxBoxSizer(wxHORIZONTAL);
    wxFlexGridSizer* columns[2] = {new wxFlexGridSizer(2, 0, 0), new wxFlexGridSizer(2, 0, 0)};
    for (int k = 0; k < kEntries; ++k) {
        // Entries 0 to 5 go into the first column and 6 to 10 into the second, so the columns hold
        // six and five rows.
        wxFlexGridSizer* grid = columns[k < kFirstColumnRows ? 0 : 1];
        // The label is built from k / 10 and k % 10; for example, k = 7 gives "0.7" and k = 10
        // gives "1.0".
        grid->Add(new wxStaticText(this, kTransferLabelId, wxString::Format("%d.%d", k / 10, k % 10)), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, kTransferBorder);
        grid->Add(new wxTextCtrl(this, kTransferFieldIds[k], placeholder(k), wxDefaultPosition,
                                 wxSize(kTransferFieldWidth, -1)),
                  0, wxALL | wxALIGN_CENTER_VERTICAL, kTransferBorder);
    }
    grids->Add(columns[0], 0, wxALL, kTransferBorder);
    grids->AddSpacer(10);
    grids->Add(columns[1], 0, wxALL, kTransferBorder);
    left->Add(grids, 0, wxALL, kTransferBorder);
    top->Add(left, 0, wxALL, kTransferBorder);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, kTransferBorder);
    buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0, wxALL, kTransferBorder);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, kTransferBorder);
    top->Add(buttons, 0, wxALL, kTransferBorder);
    SetSizerAndFit(top);
}

bool Ctransfer::Run(wxWindow* parent)
{
    // The dialog edits a working copy, so Cancel, or a failed Create, leaves AppState.greyTable as
    // it was.
    for (int k = 0; k < kEntries; ++k)
        transferValues[k] = AppState.greyTable[k];
    if (!Create(parent, "PostScript Transfer Function", "STR_TRANSFER"))
        return false;
    // The controls must exist before the validators are attached by control id, and Create must
    // precede BuildLayout because the controls are children of this window.
    BuildLayout();
    for (int k = 0; k < kEntries; ++k)
        SetDblValidator(kTransferFieldIds[k], &transferValues[k], true, 0.0, 1.0);
    if (RunModal() != kOkId)
        return false;
    // Only an OK close copies the checked values back, all eleven at once.
    for (int k = 0; k < kEntries; ++k)
        AppState.greyTable[k] = transferValues[k];
    return true;
}
