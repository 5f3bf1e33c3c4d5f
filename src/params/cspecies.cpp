// The species dialog. Only the Calc check boxes wait for OK; an observed-wavenumber editor
// opened from here stores into the observed lists as it closes, and Cancel of this dialog
// puts those lists back as they were when it opened.
#include "params/cspecies.h"

#include "base/modeldata.h"
#include "cryst/activities.h"
#include "dialogs/dialoglayout.h"
#include "model/species.h"
#include "params/cfobs2.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstring>
#include <string>

// Only OnSelectSpecies takes radio button events, and it takes them from any id; it drops ids
// outside the 14 radio ids itself.
wxBEGIN_EVENT_TABLE(Cspecies, Validialog)
    EVT_BUTTON(kSpeciesObservedId, Cspecies::OnObserved)
    EVT_RADIOBUTTON(wxID_ANY, Cspecies::OnSelectSpecies)
wxEND_EVENT_TABLE()

const SpeciesRowIds kSpeciesRowIds[kSpeciesRows] = {
    {8696, 9008, 9020, 9032, 9044, 8089}, // 1
    {8699, 9009, 9021, 9033, 9045, 8090}, // 2
    {8700, 9010, 9022, 9034, 9046, 8091}, // 3
    {8701, 9011, 9023, 9035, 9047, 8092}, // 4
    {8702, 9012, 9024, 9036, 9048, 8093}, // 5
    {8703, 9013, 9025, 9037, 9049, 8094}, // 6
    {8704, 9014, 9026, 9038, 9050, 8095}, // 7
    {8705, 9015, 9027, 9039, 9051, 8096}, // 8
    {8706, 9016, 9028, 9040, 9052, 8097}, // 9
    {8695, 9017, 9029, 9041, 9053, 8098}, // 10
    {8697, 9018, 9030, 9042, 9054, 8099}, // 11
    {8698, 9019, 9031, 9043, 9055, 8100}, // 12
    {8707, 9058, 9059, 9060, 9061, 8101}, // 13
    {8708, 9062, 9063, 9064, 9065, 8102}, // 14
};

namespace {

constexpr int kSpeciesBorder = 5;
constexpr int kCellBorder = 3;

// A fixed-size character field as text, up to its first terminator.
template <size_t N>
wxString fieldtext(const char (&field)[N])
{
    // strnlen stops at N, so a field filled to its end with no terminator still gives at most N
    // characters: a char[8] holding "C2v" and zeros gives "C2v".
    return wxString::FromUTF8(field, strnlen(field, N));
}

} // namespace

// Worked cases: 6 modes, degeneracy 1, dimension 2 gives "3 (2)"; 6 modes, degeneracy 3, dimension
// 3 gives "6 (3)"; 4 modes, degeneracy 1, dimension 0 gives "4". The halving is integer division.
wxString speciesmodestext(int32_t modeCount, int32_t degeneracy, int32_t representationDim)
{
    int32_t modes = modeCount;
    int32_t shown = degeneracy;
    if (representationDim != 0 && degeneracy != representationDim) {
        modes /= 2;
        shown = 2;
    }
    wxString text = wxString::Format("%d", modes);
    if (shown > 1)
        text += wxString::Format(" (%d)", shown);
    return text;
}

Cspecies::~Cspecies() = default;

// The order matters: the flags and the snapshot of the observed lists come before any control
// exists. The validators are bound only after BuildLayout has made the check boxes. The dialog is
// fitted only after FillRows has put in the real texts.
bool Cspecies::Run(wxWindow* parent)
{
    if (!Create(parent, "Species Data", "HIDD_SPECIES"))
        return false;
    for (int k = 0; k < kSpeciesRows; ++k)
        calcFlags[k] = ModelData.species[k].excluded == 0;
    selectedSpecies = 0;
    // Taken before the Observed button can open an editor, so a Cancel puts back everything that
    // editors opened from here stored.
    opening = copyobslists();
    BuildLayout();
    for (int k = 0; k < kSpeciesRows; ++k)
        SetCheckValidator(kSpeciesRowIds[k].check, &calcFlags[k]);
    // No row is selected when the dialog opens, so the row that selectedSpecies names is set by
    // hand.
    if (auto* radio = wxDynamicCast(FindWindow(kSpeciesFirstRadioId + selectedSpecies),
                                    wxRadioButton))
        radio->SetValue(true);
    FillRows();
    // The rows now hold their real texts: the dialog takes their size.
    GetSizer()->SetSizeHints(this);
    GetSizer()->Fit(this);
    if (RunModal() != kOkId) {
        restoreobslists(opening);
        return false;
    }
    // All 14 rows are written. A hidden row's check box was never shown, so its flag goes back as
    // it was read.
    for (int k = 0; k < kSpeciesRows; ++k)
        ModelData.species[k].excluded = calcFlags[k] ? 0 : 1;
    return true;
}

void Cspecies::FillRows()
{
    setupspecies();
    SetControlLabel(kSpeciesGroupLineId,
                    "Point/factor group: " + fieldtext(ModelData.pointGroupSchoenflies) + " - " +
                        fieldtext(ModelData.pointGroupHM));
    for (int k = 0; k < kSpeciesRows; ++k)
        FillRow(k, kSpeciesRowIds[k]);
}

void Cspecies::FillRow(int species, const SpeciesRowIds& ids)
{
    // Rows from speciesCount up are hidden, not removed, so the grid keeps all 14 rows and their
    // ids. With 5 species, rows 6 to 14 are hidden.
    if (species >= ModelData.speciesCount) {
        for (int id : {ids.name, ids.modes, ids.ir, ids.raman, ids.check, ids.radio})
            if (wxWindow* w = FindWindow(id))
                w->Hide();
        return;
    }
    const SpeciesRecord& r = ModelData.species[species];
    SetControlLabel(ids.name, fieldtext(r.name));
    SetControlLabel(ids.modes, speciesmodestext(r.modeCount, r.degeneracy, r.representationDim));
    std::string ir, raman;
    // activitylists numbers species from 1, while the rows here count from 0.
    activitylists(ir, raman, species + 1);
    SetControlLabel(ids.ir, wxString::FromUTF8(ir.c_str()));
    SetControlLabel(ids.raman, wxString::FromUTF8(raman.c_str()));
}

void Cspecies::OnSelectSpecies(wxCommandEvent& event)
{
    // The radio ids run from 8089 to 8102 in row order, so the offset is the 0-based row.
    const int index = event.GetId() - kSpeciesFirstRadioId;
    if (index < 0 || index >= kSpeciesRows)
        return;
    // The previous row's button is cleared and the sender's button is set by hand, so the button
    // shown and selectedSpecies always agree.
    if (index != selectedSpecies)
        if (auto* old = wxDynamicCast(FindWindow(kSpeciesFirstRadioId + selectedSpecies),
                                      wxRadioButton))
            old->SetValue(false);
    if (auto* sender = wxDynamicCast(event.GetEventObject(), wxRadioButton))
        sender->SetValue(true);
    selectedSpecies = index;
}

void Cspecies::OnObserved(wxCommandEvent&)
{
    // The check boxes go into calcFlags before the editor opens. They still reach ModelData only
    // on OK.
    TransferDataFromWindow();
    Cfobs2 observed;
    // The editor works on the 0-based species chosen by the radio buttons.
    observed.Run(selectedSpecies, this);
}

void Cspecies::BuildLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(new wxStaticText(this, kSpeciesGroupLineId, "Static"), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, kSpeciesBorder);
    first->AddSpacer(4 * kSpeciesBorder);
    first->Add(makehelpcancelokrow(this, kSpeciesBorder), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(first, 0, wxALIGN_RIGHT);
    top->Add(makestandardbutton(this, kSpeciesObservedId, "Observed"), 0, wxALIGN_RIGHT | wxALL,
             kSpeciesBorder);

    // Six columns, one for each id of a row. The header row fills them with four headers, "Raman
    // Comp." and an empty cell above the radio column.
    auto* grid = new wxFlexGridSizer(6, 0, 0);
    const int centred = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
    const int leftAligned = wxALL | wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL;
    for (const char* header : {"Calc", "Species  ", "Modes  ", "IR Comp.  "})
        grid->Add(new wxStaticText(this, wxID_ANY, header), 0, centred, kCellBorder);
    grid->Add(new wxStaticText(this, wxID_ANY, "Raman Comp."), 0, leftAligned, kCellBorder);
    grid->Add(new wxStaticText(this, wxID_ANY, ""), 0, centred, kCellBorder);
    for (int k = 0; k < kSpeciesRows; ++k) {
        const SpeciesRowIds& ids = kSpeciesRowIds[k];
        // Placeholder text such as "Static3" holds the cell until FillRow sets the real label.
        const wxString placeholder = wxString::Format("Static%d", k + 1);
        grid->Add(new wxCheckBox(this, ids.check, ""), 0, centred, kCellBorder);
        for (int id : {ids.name, ids.modes, ids.ir})
            grid->Add(new wxStaticText(this, id, placeholder), 0, centred, kCellBorder);
        grid->Add(new wxStaticText(this, ids.raman, placeholder), 0, leftAligned, kCellBorder);
        // wxRB_GROUP on row 1 starts one group that holds all 14 radio buttons.
        grid->Add(new wxRadioButton(this, ids.radio, "", wxDefaultPosition, wxDefaultSize,
                                    k == 0 ? wxRB_GROUP : 0),
                  0, centred, kCellBorder);
    }
    top->Add(grid, 0, wxALL, kSpeciesBorder);
    // This fit is to the placeholders; Run fits the dialog again after FillRows.
    SetSizerAndFit(top);
}

bool runspecies(wxWindow* parent)
{
    Cspecies dialog;
    return dialog.Run(parent);
}
