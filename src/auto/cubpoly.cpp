// The Urey-Bradley polyhedron editor: its fields, layout, new records and storing.
#include "auto/cubpoly.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace {
constexpr int kPolyLabelId = 9005;
constexpr int kLigandWidth = 44;
constexpr int kPolyFieldWidth = 80;
// Kappa and the maximum distance count as changed only beyond this difference, as in the bond
// editor.
constexpr double kPolyTolerance = 5e-6;

wxTextCtrl* polyfield(wxWindow* parent, int id, int width, const char* longest = kRealFieldText)
{
    return makenumberfield(parent, id, width, {longest});
}

wxStaticText* polylabel(wxWindow* parent, const char* text)
{
    return new wxStaticText(parent, kPolyLabelId, text);
}
} // namespace

Cubpoly::~Cubpoly() = default;

// Describes the polyhedron array to the shared editor: count, capacity, remembered selection,
// title, help id, record noun, growth-failure message and save question.
UbRecordEditor::Array Cubpoly::Records()
{
    return {ModelData.ubPolyhedronCount,
            ModelData.ubPolyhedronCapacity,
            ubPolyhedronSelection,
            "Urey-Bradley Polyhedron Specifications",
            "HIDD_UBPOLY",
            "polyhedron",
            "New allocation for U-B polyhedra failed",
            "Save changes to Urey-Bradley polyhedron ?"};
}

bool Cubpoly::Grow()
{
    return growrecords(ubPolyhedra, ModelData.ubPolyhedronCapacity, 0);
}

// An empty array is grown first. Record current must then lie in 1..capacity, or the growth
// message is shown and nothing is written.
bool Cubpoly::InitNewPolyhedron()
{
    if ((ModelData.ubPolyhedronCapacity == 0 && !Grow()) || current < 1 ||
        current > ModelData.ubPolyhedronCapacity) {
        errormessage("New allocation for U-B polyhedra failed");
        return false;
    }
    UbPolyhedronSpec& p = ubPolyhedra[current - 1];
    p.centralType = p.coordNumber = 0;
    p.kappa = 0;
    // Only the first kUbEditedLigands ligand types are cleared; ligandCount is left for
    // StorePolyhedron to set.
    for (int j = 0; j < kUbEditedLigands; ++j)
        p.ligandTypes[j] = 0;
    // A flag of 1 shows the least-squares box unticked for a new polyhedron.
    p.lsq = 1;
    p.dMax = 0;
    return true;
}

void Cubpoly::LoadMembers()
{
    const UbPolyhedronSpec& p = ubPolyhedra[current - 1];
    centralType = p.centralType;
    coordNumber = p.coordNumber;
    for (int j = 0; j < kUbEditedLigands; ++j)
        ligands[j] = p.ligandTypes[j];
    kappa = p.kappa;
    dMax = p.dMax;
    // The box is ticked when the stored flag is 0, the reverse of what StorePolyhedron writes.
    lsq = p.lsq == 0;
}

bool Cubpoly::StorePolyhedron()
{
    UbPolyhedronSpec& p = ubPolyhedra[current - 1];
    p.centralType = centralType;
    p.coordNumber = coordNumber;
    p.kappa = kappa;
    for (int j = 0; j < kUbEditedLigands; ++j)
        p.ligandTypes[j] = ligands[j];
    p.dMax = dMax;
    p.lsq = lsq ? 0 : 1;
    // The ligand count is worked out again from the stored types on each store, so it always
    // follows the types just edited.
    p.ligandCount = ubligandcount(p.ligandTypes);
    return true;
}

// The integers and each edited ligand type must match exactly. Kappa and dMax are compared within
// kPolyTolerance, and a NaN counts as a change.
bool Cubpoly::Differs()
{
    const UbPolyhedronSpec& p = ubPolyhedra[current - 1];
    bool changed = centralType != p.centralType || coordNumber != p.coordNumber ||
                   !(std::fabs(kappa - p.kappa) <= kPolyTolerance) ||
                   !(std::fabs(dMax - p.dMax) <= kPolyTolerance) || lsq != (p.lsq == 0);
    // Once a difference is found, the remaining ligand comparisons are skipped.
    for (int j = 0; j < kUbEditedLigands; ++j)
        changed = changed || ligands[j] != p.ligandTypes[j];
    return changed;
}

void Cubpoly::BuildLayout()
{
    const int border = AppState.sizerBorder;
    const int flags = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(makehelpcancelokrow(this, border), 0, wxALIGN_RIGHT);
    column->Add(new wxStaticText(this, kUbEditorTitleId, "Revise Urey-Bradley polyhedron number 999"),
                0, wxALL, border);

    auto* cnRow = new wxBoxSizer(wxHORIZONTAL);
    cnRow->Add(polylabel(this, "Coordination number:"), 0, flags, border);
    // The sample text "8" sizes the field for a single-digit coordination number.
    cnRow->Add(polyfield(this, kUbpolyCnId, kLigandWidth, "8"), 0, flags, border);
    cnRow->AddSpacer(4 * border);
    cnRow->Add(new wxCheckBox(this, kUbpolyLsqId, "Least-squares"), 0, flags, border);
    column->Add(cnRow);

    auto* kappaRow = new wxBoxSizer(wxHORIZONTAL);
    kappaRow->Add(polylabel(this, "Kappa:"), 0, flags, border);
    kappaRow->Add(polyfield(this, kUbpolyKappaId, kPolyFieldWidth), 0, flags, border);
    kappaRow->AddSpacer(4 * border);
    kappaRow->Add(polylabel(this, "Maximum distance:"), 0, flags, border);
    kappaRow->Add(polyfield(this, kUbpolyDMaxId, kPolyFieldWidth), 0, flags, border);
    column->Add(kappaRow);

    auto* centreRow = new wxBoxSizer(wxHORIZONTAL);
    centreRow->Add(polylabel(this, "Central atom type no."), 0, flags, border);
    centreRow->Add(polyfield(this, kUbpolyCentralId, kLigandWidth, kSignedNumberFieldText), 0, flags,
                   border);
    column->Add(centreRow);

    auto* ligandRow = new wxBoxSizer(wxHORIZONTAL);
    ligandRow->Add(polylabel(this, "Ligand atom types:"), 0, flags, border);
    // The ligand field ids run on from kUbpolyFirstLigandId, so field j belongs to ligands[j] in
    // both the validator loop and the range-check loop.
    for (int j = 0; j < kUbEditedLigands; ++j)
        ligandRow->Add(polyfield(this, kUbpolyFirstLigandId + j, kLigandWidth, kSignedNumberFieldText),
                       0, flags, border);
    column->Add(ligandRow);
    column->AddSpacer(AppState.controlHeight);

    auto* steps = new wxBoxSizer(wxHORIZONTAL);
    steps->Add(makestandardbutton(this, kUbEditorLastId, "Last"), 0, wxALL, border);
    steps->Add(makestandardbutton(this, kUbEditorNextId, "Next"), 0, wxALL, border);
    column->Add(steps);
    SetSizerAndFit(column);

    SetIntValidator(kUbpolyCnId, &coordNumber, false, -65535, 65535);
    SetCheckValidator(kUbpolyLsqId, &lsq);
    SetDblValidator(kUbpolyKappaId, &kappa, false, -1e10, 1e10);
    SetDblValidator(kUbpolyDMaxId, &dMax, false, -1e10, 1e10);
    SetIntValidator(kUbpolyCentralId, &centralType, false, -65535, 65535);
    for (int j = 0; j < kUbEditedLigands; ++j)
        SetIntValidator(kUbpolyFirstLigandId + j, &ligands[j], false, -65535, 65535);
    // The lambda reads current when it is called, so after Last or Next it reads the record now
    // shown.
    auto rec = [this]() -> const UbPolyhedronSpec& { return ubPolyhedra[current - 1]; };
    // Only the two real fields get a stored-value lookup; the integer fields have none.
    KeepWhenUnedited(kUbpolyKappaId, &kappa, [rec] { return rec().kappa; });
    KeepWhenUnedited(kUbpolyDMaxId, &dMax, [rec] { return rec().dMax; });
    // The coordination number is checked against the ligand-count range, not the atom-type range
    // of the other integer fields.
    CheckRange(kUbpolyCnId, "Coordination number", SpecValue::LigandCount);
    CheckRange(kUbpolyKappaId, "Kappa", SpecValue::Force);
    CheckRange(kUbpolyDMaxId, "Maximum distance", SpecValue::Distance);
    CheckRange(kUbpolyCentralId, "Central atom type no.", SpecValue::AtomType);
    // All ligand fields share one field name in their range checks.
    for (int j = 0; j < kUbEditedLigands; ++j)
        CheckRange(kUbpolyFirstLigandId + j, "Ligand atom types", SpecValue::AtomType);
}
