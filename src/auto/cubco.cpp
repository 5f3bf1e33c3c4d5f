// The Urey-Bradley ligand-ligand bond editor: its fields, layout, new records and storing.
#include "auto/cubco.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace {
constexpr int kLabelId = 9005;
constexpr int kHeadId = 8710;
constexpr int kTypeWidth = 50;
constexpr int kFieldWidth = 80;
constexpr double kTolerance = 5e-6;

// Passes makenumberfield the sample text that sizes the field; real-number fields use
// kRealFieldText unless a caller gives another.
wxTextCtrl* field(wxWindow* parent, int id, int width, const char* longest = kRealFieldText)
{
    return makenumberfield(parent, id, width, {longest});
}
} // namespace

Cubco::~Cubco() = default;

// Describes the bond array to the shared editor: its count, capacity and remembered selection,
// then the title, help id, record noun, growth-failure message and save question.
UbRecordEditor::Array Cubco::Records()
{
    return {ModelData.ubBondCount,
            ModelData.ubBondCapacity,
            ubBondSelection,
            "Urey-Bradley Ligand-Ligand Bond Specifications",
            "HIDD_UBBOND",
            "ligand-ligand bond",
            "New allocation for U-B bonds failed",
            "Save changes to current Urey-Bradley ligand-ligand bond ?"};
}

bool Cubco::Grow()
{
    return growrecords(ubBonds, ModelData.ubBondCapacity, 0);
}

// An empty array is grown first. Record current must then lie in 1..capacity, or the growth
// message is shown and nothing is written.
bool Cubco::InitNewBond()
{
    if ((ModelData.ubBondCapacity == 0 && !Grow()) || current < 1 ||
        current > ModelData.ubBondCapacity) {
        errormessage("New allocation for U-B bonds failed");
        return false;
    }
    // current is 1-based, hence the -1.
    UbBondSpec& b = ubBonds[current - 1];
    b.dMin = b.dMax = b.f = b.fPrime = 0;
    b.type1 = b.type2 = 0;
    // A stored flag of 1 leaves a force out of the least-squares fit, so a new bond starts with
    // both boxes unticked. The d-factor starts off, with n = 9 and d0 = 3.0 ready.
    b.lsqF = b.lsqFp = 1;
    b.dFactorMode = 0;
    b.exponent = 9;
    b.d0 = 3.0;
    return true;
}

void Cubco::LoadMembers()
{
    const UbBondSpec& b = ubBonds[current - 1];
    type1 = b.type1;
    type2 = b.type2;
    dMin = b.dMin;
    dMax = b.dMax;
    f = b.f;
    fPrime = b.fPrime;
    // A stored flag of 0 means refined, so a box is ticked when its flag is 0. StoreBond maps the
    // box back the other way.
    lsqF = b.lsqF == 0;
    lsqFp = b.lsqFp == 0;
    mode = b.dFactorMode;
    exponent = b.exponent;
    d0 = b.d0;
}

bool Cubco::StoreBond()
{
    UbBondSpec& b = ubBonds[current - 1];
    b.dMin = dMin;
    b.dMax = dMax;
    b.f = f;
    b.fPrime = fPrime;
    b.type1 = type1;
    b.type2 = type2;
    b.lsqF = lsqF ? 0 : 1;
    b.lsqFp = lsqFp ? 0 : 1;
    // The clamped exponent and d0 are written to the members as well as the record, so Differs
    // compares equal values right after a store.
    exponent = clampubexponent(exponent);
    d0 = clampubd0(d0);
    b.dFactorMode = mode;
    b.exponent = exponent;
    b.d0 = d0;
    return true;
}

// The four force and distance reals are compared within kTolerance. The negated test counts a NaN
// as a change. The types, mode, exponent and d0 must match exactly.
bool Cubco::Differs()
{
    const UbBondSpec& b = ubBonds[current - 1];
    auto off = [](double a, double c) { return !(std::fabs(a - c) <= kTolerance); };
    return off(dMin, b.dMin) || off(dMax, b.dMax) || off(f, b.f) || off(fPrime, b.fPrime) ||
           type1 != b.type1 || type2 != b.type2 || mode != b.dFactorMode ||
           exponent != b.exponent || d0 != b.d0 || lsqF != (b.lsqF == 0) ||
           lsqFp != (b.lsqFp == 0);
}

void Cubco::BuildLayout()
{
    const int border = AppState.sizerBorder;
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(makehelpcancelokrow(this, border), 0, wxALIGN_RIGHT);
    column->Add(new wxStaticText(this, kUbEditorTitleId, "Revise Urey-Bradley ligand-ligand bond number 999"),
                0, wxALL, border);

    // Four columns per row: label, field, spacer and least-squares box. One row is for f and one
    // for f'.
    auto* forces = new wxFlexGridSizer(4, 0, 0);
    forces->Add(new wxStaticText(this, kLabelId, "Force constant f (md-A):"), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, border);
    forces->Add(field(this, kUbcoFId, kFieldWidth), 0, wxALL, border);
    forces->AddSpacer(2 * border);
    forces->Add(new wxCheckBox(this, kUbcoFLsqId, "Least-squares"), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, border);
    forces->Add(new wxStaticText(this, kLabelId, "Secondary force f :"), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, border);
    forces->Add(field(this, kUbcoFPrimeId, kFieldWidth), 0, wxALL, border);
    forces->AddSpacer(2 * border);
    forces->Add(new wxCheckBox(this, kUbcoFPrimeLsqId, "Least-squares"), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, border);
    column->Add(forces);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* block = new wxBoxSizer(wxVERTICAL);
    auto* heads = new wxBoxSizer(wxHORIZONTAL);
    heads->Add(new wxStaticText(this, kHeadId, "    Atom types     "), 0, wxALL, border);
    heads->Add(new wxStaticText(this, kHeadId, "Distance limits"), 0, wxALL, border);
    block->Add(heads);
    // Four columns: a header row over the two type fields and the two distance fields.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    for (const char* head : {"  1", "2", "Minimum", "Maximum"})
        grid->Add(new wxStaticText(this, kLabelId, head), 0, wxLEFT | wxRIGHT, border);
    grid->Add(field(this, kUbcoType1Id, kTypeWidth, kSignedNumberFieldText), 0, wxALL, border);
    grid->Add(field(this, kUbcoType2Id, kTypeWidth, kSignedNumberFieldText), 0, wxALL, border);
    grid->Add(field(this, kUbcoMinId, kFieldWidth), 0, wxALL, border);
    grid->Add(field(this, kUbcoMaxId, kFieldWidth), 0, wxALL, border);
    block->Add(grid);
    middle->Add(block);
    auto* steps = new wxBoxSizer(wxVERTICAL);
    steps->Add(makestandardbutton(this, kUbEditorLastId, "Last"), 0, wxALL, border);
    steps->Add(makestandardbutton(this, kUbEditorNextId, "Next"), 0, wxALL, border);
    middle->Add(steps, 0, wxALIGN_BOTTOM);
    column->Add(middle);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "d-factor (for selected pair:   f' = f (d0/d) ^ n");
    // The mode box, the d0 field and the exponent controls are created as children of the static
    // box, the parent that wxStaticBoxSizer expects for its contents.
    wxWindow* boxWindow = box->GetStaticBox();
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString modes[] = {"Do not use", "d0 = average", "d0 = fixed: "};
    modeRow->Add(new wxRadioBox(boxWindow, kUbcoModeId, "Mode", wxDefaultPosition, wxDefaultSize,
                                3, modes, 1, wxRA_SPECIFY_ROWS),
                 0, wxALL, border);
    modeRow->Add(field(boxWindow, kUbcoD0Id, kFieldWidth), 0, wxALIGN_BOTTOM | wxALL, border);
    box->Add(modeRow);
    auto* exponentRow = new wxBoxSizer(wxHORIZONTAL);
    exponentRow->Add(new wxStaticText(boxWindow, kHeadId, "Exponent n:   "), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The sample text "12" sizes the field for the largest exponent the validator at the end
    // allows.
    exponentRow->Add(field(boxWindow, kUbcoExponentId, kTypeWidth, "12"), 0, wxALL, border);
    box->Add(exponentRow);
    column->Add(box, 0, wxEXPAND | wxALL, border);
    SetSizerAndFit(column);

    // Each validator binds one control to its member. The wide ±1e10 and ±65535 limits come from
    // the validators; the CheckRange calls below apply each kind's own range.
    SetDblValidator(kUbcoFId, &f, false, -1e10, 1e10);
    SetCheckValidator(kUbcoFLsqId, &lsqF);
    SetDblValidator(kUbcoFPrimeId, &fPrime, false, -1e10, 1e10);
    SetCheckValidator(kUbcoFPrimeLsqId, &lsqFp);
    SetIntValidator(kUbcoType1Id, &type1, false, -65535, 65535);
    SetIntValidator(kUbcoType2Id, &type2, false, -65535, 65535);
    SetDblValidator(kUbcoMinId, &dMin, false, -1e10, 1e10);
    SetDblValidator(kUbcoMaxId, &dMax, false, -1e10, 1e10);
    SetRadioValidator(kUbcoModeId, &mode);
    SetDblValidator(kUbcoD0Id, &d0, false, -1e10, 1e10);
    SetIntValidator(kUbcoExponentId, &exponent, true, 1, 12);
    // The lambda reads current each time it is called, so after a step to another record each
    // field's stored value comes from the record now shown.
    auto rec = [this]() -> const UbBondSpec& { return ubBonds[current - 1]; };
    KeepWhenUnedited(kUbcoFId, &f, [rec] { return rec().f; });
    KeepWhenUnedited(kUbcoFPrimeId, &fPrime, [rec] { return rec().fPrime; });
    KeepWhenUnedited(kUbcoMinId, &dMin, [rec] { return rec().dMin; });
    KeepWhenUnedited(kUbcoMaxId, &dMax, [rec] { return rec().dMax; });
    KeepWhenUnedited(kUbcoD0Id, &d0, [rec] { return rec().d0; });
    // The SpecValue kind picks the range a field is checked against; the text names the field.
    CheckRange(kUbcoFId, "f", SpecValue::Force);
    CheckRange(kUbcoFPrimeId, "f'", SpecValue::Force);
    CheckRange(kUbcoType1Id, "Atom type 1", SpecValue::AtomType);
    CheckRange(kUbcoType2Id, "Atom type 2", SpecValue::AtomType);
    CheckRange(kUbcoMinId, "Distance limits - Minimum", SpecValue::Distance);
    CheckRange(kUbcoMaxId, "Distance limits - Maximum", SpecValue::Distance);
    CheckRange(kUbcoD0Id, "d0", SpecValue::Distance);
    // Pairs the Minimum field with the Maximum field as the two ends of one distance window.
    CheckWindow(kUbcoMinId, "Minimum distance", kUbcoMaxId, "Maximum distance");
}
