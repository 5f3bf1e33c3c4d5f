// The atoms-at-cursor list and its View/Revise of one row at a time.
#include "manual/catcurs.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "manual/cgenat.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstring>

namespace {

// Ids of the title label, the list header, the list and the View/Revise button.
constexpr int kLabelId = 9005, kHeaderId = 9007, kListId = 8140, kViewId = 8230;
constexpr int kListHeight = 100; // pixels

} // namespace

wxBEGIN_EVENT_TABLE(Catcurs, Validialog)
    EVT_BUTTON(kViewId, Catcurs::OnViewRevise)
    EVT_LISTBOX_DCLICK(kListId, Catcurs::OnListDoubleClick)
wxEND_EVENT_TABLE()

Catcurs::Catcurs() = default;
Catcurs::~Catcurs() = default;

// A null array or a count of 0 or less gives an empty list. The pointer is kept, not copied, for
// the whole run.
bool Catcurs::Run(int32_t count, const int32_t* indices, wxWindow* parent)
{
    atomCount = indices != nullptr && count > 0 ? count : 0;
    atoms = indices;
    if (!Create(parent, "Atoms at Cursor", "HIDD_ATCURS"))
        return false;
    BuildLayout();
    // The list is looked up only after BuildLayout has created it.
    list = wxDynamicCast(FindWindow(kListId), wxListBox);
    FillList();
    return RunModal() == kOkId;
}

void Catcurs::BuildLayout()
{
    const int border = AppState.sizerBorder;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(new wxStaticText(this, kLabelId, "Atoms - front to back", wxDefaultPosition,
                                wxSize(140, -1)),
               0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    first->Add(makehelpcancelokrow(this, border));
    top->Add(first);
    top->Add(CreateHeadedListBox(this, kHeaderId, kListId, "  No. Label  Input  Type",
                                 kListHeight),
             0, wxALL, border);
    top->Add(makebutton(this, kViewId, "View/Revise...",
                        wxSize(AppState.wideButtonSize.x, AppState.wideButtonSize.y)),
             0, wxALL, border);
    SetSizerAndFit(top);
}

// Each row shows the 1-based number n + 1. An index that fails validpickatom shows only its
// number. The label is bounded by its field size, so a full-length label is still read correctly.
void Catcurs::FillList()
{
    if (list == nullptr)
        return;
    if (AppState.listFont != nullptr && AppState.listFont->IsOk())
        list->SetFont(*AppState.listFont);
    list->Clear();
    for (int32_t i = 0; i < atomCount; ++i) {
        const int32_t n = atoms[i];
        if (!validpickatom(n)) {
            list->Append(wxString::Format("%5d", n + 1));
            continue;
        }
        const GeneratedAtom& g = genat[n];
        list->Append(wxString::Format("%5d %-6.6s %4d %4d ", n + 1,
                                      wxString(g.label, strnlen(g.label, sizeof g.label)),
                                      g.inputAtom, g.type));
    }
    // Selecting the first row lets View/Revise act at once.
    if (atomCount > 0)
        list->SetSelection(0);
}

// The row is checked against atomCount before indexing atoms. Cgenat receives the 0-based
// generated-atom index.
void Catcurs::OnViewRevise(wxCommandEvent&)
{
    if (list == nullptr)
        return;
    const int row = list->GetSelection();
    if (row == wxNOT_FOUND || row >= atomCount)
        return;
    selection = row;
    Cgenat dialog;
    dialog.Run(atoms[selection], this);
}

void Catcurs::OnListDoubleClick(wxCommandEvent& event)
{
    // A double click acts exactly like the View/Revise button.
    OnViewRevise(event);
}
