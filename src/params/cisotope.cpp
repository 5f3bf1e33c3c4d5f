// The isotope configurations dialog. Nothing reaches the model before OK; then the pairs
// are stored with those that name a type moved to the front, because the calculation only
// looks at as many leading pairs as the pair count says.
#include "params/cisotope.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"
#include "platform/msgservice.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(Cisotope, Validialog)
wxEND_EVENT_TABLE()

namespace {

constexpr int kIsotopeBorder = 4;
constexpr int kTypeWidth = 44; // pixels
constexpr int kMassWidth = 64; // pixels
constexpr int kIsotopeListHeight = 220;
// The fields accept any number of the right form; these bounds are not tested.
constexpr int32_t kUntestedType = 65535;
constexpr double kUntestedMass = 1e10;

// Looks for the type number among the first atomTypeCount entries, not for an index; the result
// only decides whether to warn and never refuses a pair.
bool typeknown(int32_t type)
{
    for (int32_t t = 0; t < ModelData.atomTypeCount; ++t)
        if (atomTypes[t].type == type)
            return true;
    return false;
}

// config is 0 or 1 but is shown as Configuration 2 or 3, since configuration 1 is always counted
// and has no fields here.
wxSizer* configbox(wxWindow* parent, int config)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent,
                                     wxString::Format("Isotope Configuration %d", config + 2));
    box->Add(new wxCheckBox(parent, kIsoCalcIds[config], "Calculate"), 0, wxALL, kIsotopeBorder);
    auto* grid = new wxFlexGridSizer(2);
    grid->Add(new wxStaticText(parent, wxID_ANY, "Type"), 0, wxALL, kIsotopeBorder);
    grid->Add(new wxStaticText(parent, wxID_ANY, "Mass"), 0, wxALL, kIsotopeBorder);
    // One Type field and one Mass field per pair, in two columns with kIsoPairs rows.
    for (int p = 0; p < kIsoPairs; ++p) {
        grid->Add(makenumberfield(parent, kIsoTypeIds[config][p], kTypeWidth, {kNumberFieldText}),
                  0, wxALL, kIsotopeBorder);
        grid->Add(makenumberfield(parent, kIsoMassIds[config][p], kMassWidth, {kRealFieldText}), 0,
                  wxALL, kIsotopeBorder);
    }
    box->Add(grid);
    return box;
}

} // namespace

void storeisotopepairs(const int32_t (&types)[2][kIsoPairs], const double (&masses)[2][kIsoPairs],
                       const bool (&calculate)[2])
{
    ModelDataBlock& m = ModelData;
    // For each configuration, pairs with a positive type go first in their order and set
    // isoPairCount. Pairs with type zero or below follow, so every slot is written and none is
    // lost. For example, types 0, 12, -3, 5 in four slots are stored as 12, 5, 0, -3 with a pair
    // count of 2.
    for (int c = 0; c < 2; ++c) {
        m.isoCalc[c] = calculate[c] ? 1 : 0;
        int stored = 0;
        for (int p = 0; p < kIsoPairs; ++p) {
            if (types[c][p] <= 0)
                continue;
            // An unknown type only warns; the pair is stored anyway.
            if (!typeknown(types[c][p]))
                warningmessage("Type %d in item %d Isotope Configuration %d not found in type list",
                               types[c][p], p + 1, c + 2);
            m.isoAtomType[c][stored] = types[c][p];
            m.isoMass[c][stored] = masses[c][p];
            ++stored;
        }
        m.isoPairCount[c] = stored;
        for (int p = 0; p < kIsoPairs; ++p) {
            if (types[c][p] > 0)
                continue;
            m.isoAtomType[c][stored] = types[c][p];
            m.isoMass[c][stored] = masses[c][p];
            ++stored;
        }
    }
    // One for the base configuration, plus one for each configuration that has at least one pair.
    m.isoConfigDefined = 1 + (m.isoPairCount[0] > 0 ? 1 : 0) + (m.isoPairCount[1] > 0 ? 1 : 0);
    // Configuration 3 is calculated only together with configuration 2: flags false and true give
    // a count of 1, true and false give 2, and both true give 3.
    if (m.isoCalc[0] == 0)
        m.isoConfigCount = 1;
    else
        m.isoConfigCount = m.isoCalc[1] != 0 ? 3 : 2;
}

Cisotope::~Cisotope() = default;

bool Cisotope::Run(wxWindow* parent)
{
    if (!Create(parent, "Isotopes - Multiple Spectra", "Isotopes"))
        return false;
    // The dialog edits copies; the model changes only in storeisotopepairs after OK.
    for (int c = 0; c < 2; ++c) {
        for (int p = 0; p < kIsoPairs; ++p) {
            types[c][p] = ModelData.isoAtomType[c][p];
            masses[c][p] = ModelData.isoMass[c][p];
        }
        calculate[c] = ModelData.isoCalc[c] != 0;
    }
    BuildLayout();
    for (int c = 0; c < 2; ++c)
        SetCheckValidator(kIsoCalcIds[c], &calculate[c]);
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < kIsoPairs; ++p) {
            SetIntValidator(kIsoTypeIds[c][p], &types[c][p], false, -kUntestedType, kUntestedType);
            SetDblValidator(kIsoMassIds[c][p], &masses[c][p], false, -kUntestedMass, kUntestedMass);
        }
    auto* list = wxDynamicCast(FindWindow(kIsoListId), wxListBox);
    wxWindow* header = FindWindow(kIsoListHeaderId);
    // The list and its header take the list font only when one is loaded and valid, and then both
    // take it.
    if (AppState.listFont && AppState.listFont->IsOk()) {
        if (list)
            list->SetFont(*AppState.listFont);
        if (header)
            header->SetFont(*AppState.listFont);
    }
    if (list) {
        list->Clear();
        // Each line shows the 1-based position, the type number that the Type fields refer to, and
        // the mass.
        for (int32_t t = 0; t < ModelData.atomTypeCount; ++t)
            list->Append(
                wxString::Format("%3d %4d  %7.3f", t + 1, atomTypes[t].type, atomTypes[t].mass));
        if (list->GetCount() > 0)
            list->SetSelection(0);
    }
    // Cancel or any other end code leaves the model untouched.
    if (RunModal() != kOkId)
        return false;
    storeisotopepairs(types, masses, calculate);
    return true;
}

void Cisotope::BuildLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(makehelpcancelokrow(this, kIsotopeBorder), 0, wxALL, kIsotopeBorder);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Specify the atomic type numbers which "), 0,
              wxLEFT | wxRIGHT, kIsotopeBorder);
    left->Add(new wxStaticText(this, wxID_ANY, "are to be replaced with the new masses"), 0,
              wxLEFT | wxRIGHT | wxBOTTOM, kIsotopeBorder);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(configbox(this, 0), 0, wxALL, kIsotopeBorder);
    boxes->Add(configbox(this, 1), 0, wxALL, kIsotopeBorder);
    left->Add(boxes);
    row->Add(left);
    row->Add(new wxStaticText(this, wxID_ANY, "Atom type list"), 0, wxALL, kIsotopeBorder);
    row->Add(CreateHeadedListBox(this, kIsoListHeaderId, kIsoListId, " No. Type  Weight",
                                 kIsotopeListHeight),
             0, wxALL, kIsotopeBorder);
    top->Add(row);
    SetSizer(top);
    top->SetSizeHints(this);
}

bool runisotopes(wxWindow* parent)
{
    Cisotope dialog;
    return dialog.Run(parent);
}
