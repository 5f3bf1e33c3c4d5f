// The Urey-Bradley data dialog: layout, list filling and the handlers of its buttons.
#include "auto/cub.h"

#include "auto/cubco.h"
#include "auto/cubpoly.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "model/ureybradley.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

// Each button id goes to its handler. A double-click in either list takes the same path as that
// list's Revise button.
wxBEGIN_EVENT_TABLE(Cub, Validialog)
    EVT_BUTTON(kUbAddPolyhedronId, Cub::OnAddPolyhedron)
    EVT_BUTTON(kUbAddBondId, Cub::OnAddBond)
    EVT_BUTTON(kUbDeletePolyhedronId, Cub::OnDeletePolyhedron)
    EVT_BUTTON(kUbDeleteBondId, Cub::OnDeleteBond)
    EVT_BUTTON(kUbRevisePolyhedronId, Cub::OnRevisePolyhedron)
    EVT_BUTTON(kUbReviseBondId, Cub::OnReviseBond)
    EVT_BUTTON(kUbDeriveId, Cub::OnDeriveFromAngles)
    EVT_LISTBOX_DCLICK(kUbPolyhedronListId, Cub::OnPolyhedronDClick)
    EVT_LISTBOX_DCLICK(kUbBondListId, Cub::OnBondDClick)
wxEND_EVENT_TABLE()

namespace {

constexpr int kTitleId = 9005;
constexpr int kPolyhedronHeaderId = 9008;
constexpr int kBondHeaderId = 9009;
constexpr int kPolyhedronListLines = 5;
constexpr int kBondListLines = 8;

// Fills a list with lines and selects the remembered row, brought within the list.
void filllist(wxListBox* list, const std::vector<std::string>& lines, int32_t& selection)
{
    // FillLists can pass a null list when FindWindow found no list box; the list and its
    // remembered selection are then left as they are.
    if (list == nullptr)
        return;
    list->Clear();
    for (const std::string& l : lines)
        list->Append(wxString::FromUTF8(l.c_str()));
    // The clamped row is written back through the reference, so the remembered selection follows
    // the new number of lines. A negative result leaves the list with no selection.
    selection = clampubselection(selection, static_cast<int32_t>(lines.size()));
    if (selection >= 0)
        list->SetSelection(selection);
}

// Gives the 0-based selected row, or -1 when nothing is selected or the list is null. The handlers
// below rely on -1 meaning no row.
int32_t listselection(wxListBox* list)
{
    const int s = list != nullptr ? list->GetSelection() : wxNOT_FOUND;
    return s == wxNOT_FOUND ? -1 : s;
}

} // namespace

Cub::~Cub() = default;

void Cub::BuildLayout()
{
    const int border = AppState.sizerBorder;
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    const wxString choices[] = {"(1) f' derived from kappa", "(2) Use given f'",
                                "(3) f' = -0.1 f"};
    first->Add(new wxRadioBox(this, kUbFPrimeRadioId, "Nature of f'  ", wxDefaultPosition,
                              wxDefaultSize, 3, choices, 1, wxRA_SPECIFY_COLS),
               0, wxALL, border);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(makehelpcancelokrow(this, border), 0, wxALIGN_RIGHT);
    right->Add(new wxCheckBox(this, kUbPrintDerivedId, "Print out derived valence coordinates"),
               0, wxALL, border);
    first->Add(right, 0, wxALL, border);
    column->Add(first);

    column->Add(new wxStaticText(this, kTitleId, "Polyhedron Specifications"), 0, wxALL, border);
    column->Add(CreateHeadedListBox(this, kPolyhedronHeaderId, kUbPolyhedronListId,
                                    "  No. Fcon  Cent.  C.N.    Ligand types",
                                    listheightforlines(this, kPolyhedronListLines)),
                0, wxALL, border);
    auto* polyButtons = new wxBoxSizer(wxHORIZONTAL);
    polyButtons->Add(makestandardbutton(this, kUbRevisePolyhedronId, "Revise..."), 0, wxALL, border);
    polyButtons->Add(makestandardbutton(this, kUbAddPolyhedronId, "Add..."), 0, wxALL, border);
    polyButtons->Add(makestandardbutton(this, kUbDeletePolyhedronId, "Delete"), 0, wxALL, border);
    column->Add(polyButtons);
    column->AddSpacer(AppState.controlHeight);

    auto* bondTitle = new wxBoxSizer(wxHORIZONTAL);
    bondTitle->Add(new wxStaticText(this, kTitleId, "Ligand-ligand bonds"), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, border);
    bondTitle->Add(makebutton(this, kUbDeriveId, "Derive from angles", wxSize(-1, -1)), 0,
                   wxALL, border);
    column->Add(bondTitle);
    column->Add(CreateHeadedListBox(this, kBondHeaderId, kUbBondListId,
                                    " No. Fcons(f,f')  Types(2)    Min.   Max.    Forces(f,f')",
                                    listheightforlines(this, kBondListLines)),
                0, wxALL, border);
    auto* bondButtons = new wxBoxSizer(wxHORIZONTAL);
    bondButtons->Add(makestandardbutton(this, kUbReviseBondId, "Revise..."), 0, wxALL, border);
    bondButtons->Add(makestandardbutton(this, kUbAddBondId, "Add..."), 0, wxALL, border);
    bondButtons->Add(makestandardbutton(this, kUbDeleteBondId, "Delete"), 0, wxALL, border);
    column->Add(bondButtons);

    SetSizerAndFit(column);
}

// Rebuilds both lists from the current arrays and selects each list's remembered row again.
void Cub::FillLists()
{
    filllist(polyhedronList, ubpolyhedronlines(), ubPolyhedronSelection);
    filllist(bondList, ubbondlines(), ubBondSelection);
}

// The member values go to the radio box and the check box first, then the lists are rebuilt. Every
// handler that changed an array or ran an editor ends here.
void Cub::Redisplay()
{
    TransferDataToWindow();
    FillLists();
    wxWindow::Refresh();
}

bool Cub::Run(wxWindow* parent)
{
    // When Create fails, nothing has been read or changed yet.
    if (!Create(parent, "Urey-Bradley Data", "HIDD_UB"))
        return false;
    // The snapshot is taken before any editor can touch the arrays, so the restore at the end can
    // undo Add, Revise, Delete and Derive alike.
    const UbSnapshot opening;
    // The members are filled before the validators are bound, so the first transfer into the
    // window shows the stored f' model and print setting.
    fPrimeMode = ModelData.ubFPrimeMode;
    printDerived = ModelData.ubPrintDerived != 0;
    BuildLayout();
    SetRadioValidator(kUbFPrimeRadioId, &fPrimeMode);
    SetCheckValidator(kUbPrintDerivedId, &printDerived);
    // Both lists are looked up by id after the layout exists. The result may be null; filllist and
    // listselection both accept that.
    polyhedronList = wxDynamicCast(FindWindow(kUbPolyhedronListId), wxListBox);
    bondList = wxDynamicCast(FindWindow(kUbBondListId), wxListBox);
    for (wxListBox* list : {polyhedronList, bondList})
        if (list != nullptr && AppState.listFont != nullptr && AppState.listFont->IsOk())
            list->SetFont(*AppState.listFont);
    FillLists();
    // Only OK writes the f' mode and print flag back. Any other end restores the opening snapshot.
    if (RunModal() == kOkId) {
        ModelData.ubFPrimeMode = fPrimeMode;
        ModelData.ubPrintDerived = printDerived ? 1 : 0;
        return true;
    }
    opening.restore();
    return false;
}

// Capacity grows only when the new count would exceed it. For example, with count 3 and capacity 3
// it grows, the count becomes 4, and the editor opens on record 4 as new.
void Cub::OnAddPolyhedron(wxCommandEvent&)
{
    ModelDataBlock& m = ModelData;
    if (m.ubPolyhedronCount + 1 > m.ubPolyhedronCapacity &&
        !growrecords(ubPolyhedra, m.ubPolyhedronCapacity, 0)) {
        errormessage("New allocation for U-B polyhedra failed");
        return;
    }
    ++m.ubPolyhedronCount;
    {
        Cubpoly editor;
        editor.Run(m.ubPolyhedronCount, true, this);
    }
    Redisplay();
}

void Cub::OnAddBond(wxCommandEvent&)
{
    ModelDataBlock& m = ModelData;
    if (m.ubBondCount + 1 > m.ubBondCapacity && !growrecords(ubBonds, m.ubBondCapacity, 0)) {
        errormessage("New allocation for U-B bonds failed");
        return;
    }
    ++m.ubBondCount;
    {
        Cubco editor;
        editor.Run(m.ubBondCount, true, this);
    }
    Redisplay();
}

void Cub::OnRevisePolyhedron(wxCommandEvent&)
{
    // The selection is read fresh from the list and remembered. The editors number records from 1,
    // so row 0 is record 1; -1, meaning no row, returns here.
    ubPolyhedronSelection = listselection(polyhedronList);
    if (ubPolyhedronSelection + 1 < 1)
        return;
    {
        Cubpoly editor;
        editor.Run(ubPolyhedronSelection + 1, false, this);
    }
    Redisplay();
}

void Cub::OnReviseBond(wxCommandEvent&)
{
    ubBondSelection = listselection(bondList);
    if (ubBondSelection + 1 < 1)
        return;
    {
        Cubco editor;
        editor.Run(ubBondSelection + 1, false, this);
    }
    Redisplay();
}

void Cub::OnPolyhedronDClick(wxCommandEvent& event)
{
    OnRevisePolyhedron(event);
}

void Cub::OnBondDClick(wxCommandEvent& event)
{
    OnReviseBond(event);
}

void Cub::OnDeletePolyhedron(wxCommandEvent&)
{
    ubPolyhedronSelection = listselection(polyhedronList);
    if (ubPolyhedronSelection + 1 < 1)
        return;
    // The question shows the 1-based record number, while removeubpolyhedron takes the 0-based
    // row.
    const std::string q = "Delete Urey-Bradley polyhedron number " +
                          std::to_string(ubPolyhedronSelection + 1) + " ?";
    if (showmessage(q, "", MsgButtons::YesNo) == MsgAnswer::Yes)
        removeubpolyhedron(ubPolyhedronSelection);
    // Runs after a No as well, so the lists always show the arrays as they now stand.
    Redisplay();
}

void Cub::OnDeleteBond(wxCommandEvent&)
{
    ubBondSelection = listselection(bondList);
    if (ubBondSelection + 1 < 1)
        return;
    const std::string q = "Delete Urey-Bradley ligand-ligand bond number " +
                          std::to_string(ubBondSelection + 1) + " ?";
    if (showmessage(q, "", MsgButtons::YesNo) == MsgAnswer::Yes)
        removeubbond(ubBondSelection);
    Redisplay();
}

void Cub::OnDeriveFromAngles(wxCommandEvent&)
{
    // Any answer other than Ok, including closing the box, leaves the bonds untouched.
    if (showmessage("Derive ligand-ligand bonds from angles? This will destroy all current entries",
                    "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    deriveubbonds();
    Redisplay();
}

// The dialog lives on the stack for the length of one run; the result is the result of Run.
bool runureybradley(wxWindow* parent)
{
    Cub dialog;
    return dialog.Run(parent);
}
