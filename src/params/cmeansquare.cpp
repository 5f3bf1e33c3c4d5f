// The mean-square amplitude parameters dialog: working copies in, validators on the four
// fields, the block written back on OK only.
#include "params/cmeansquare.h"

#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kMeanSquareBorder = 5;
constexpr int kMeanSquareFieldWidth = 50; // pixels
constexpr int kGap = 20;        // pixels between the two fields of a row
// Only the form of each number is tested, not its range.
constexpr double kMeanSquareUntestedBound = 1e10;
// The atom field accepts -65535 to 65535. Like the other fields, its range is not tested.
constexpr int kAtomBound = 65535;

// Puts a label and a number field on the row, both vertically centred. The field is
// kMeanSquareFieldWidth wide, with longest passed to makenumberfield as its sample text.
void addfield(wxWindow* parent, wxSizer* row, const wxString& label, int id,
              const wxString& longest)
{
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             kMeanSquareBorder);
    row->Add(makenumberfield(parent, id, kMeanSquareFieldWidth, {longest}), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, kMeanSquareBorder);
}

} // namespace

Cmeansquare::Cmeansquare() = default;
Cmeansquare::~Cmeansquare() = default;

void Cmeansquare::BuildLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The Help, Cancel and OK row goes first, above the four fields.
    top->Add(makehelpcancelokrow(this, kMeanSquareBorder), 0, wxALL, kMeanSquareBorder);
    // The rows pair temperature with distance and frequency with the atom number, not in the order
    // the members are declared.
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    addfield(this, first, "Temperature (K):", kMeanSquareTemperatureId, kRealFieldText);
    // A kGap by kGap spacer keeps the two fields of a row apart.
    first->Add(kGap, kGap);
    addfield(this, first, "Max. distance (A):  ", kMeanSquareDistanceId, kRealFieldText);
    top->Add(first, 0, wxALL, kMeanSquareBorder);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    addfield(this, second, "Min. frequency (cm-1):  ", kMeanSquareFrequencyId, kRealFieldText);
    second->Add(kGap, kGap);
    addfield(this, second, "Input atom number: ", kMeanSquareAtomId, kNumberFieldText);
    top->Add(second, 0, wxALL, kMeanSquareBorder);
    SetSizerAndFit(top);
}

bool Cmeansquare::Run(wxWindow* parent)
{
    if (!Create(parent, "Parameters for Mean Square Amplitude Determination", "STR_MEANSQUARE"))
        return false;
    // The values are copied into members so that the validators edit copies only. After Cancel,
    // meanSquareParams is never touched.
    const MeanSquareParams& q = meanSquareParams;
    temperature = q.temperature;
    minFrequency = q.minFrequency;
    maxDistance = q.maxDistance;
    inputAtom = q.atom;
    // The fields must exist before the validators below look them up by id.
    BuildLayout();
    SetDblValidator(kMeanSquareTemperatureId, &temperature, false, -kMeanSquareUntestedBound, kMeanSquareUntestedBound);
    SetDblValidator(kMeanSquareDistanceId, &maxDistance, false, -kMeanSquareUntestedBound, kMeanSquareUntestedBound);
    SetDblValidator(kMeanSquareFrequencyId, &minFrequency, false, -kMeanSquareUntestedBound, kMeanSquareUntestedBound);
    SetIntValidator(kMeanSquareAtomId, &inputAtom, false, -kAtomBound, kAtomBound);
    if (RunModal() != kOkId)
        return false;
    // All four values are written together, and only after OK.
    MeanSquareParams& out = meanSquareParams;
    out.temperature = temperature;
    out.minFrequency = minFrequency;
    out.maxDistance = maxDistance;
    out.atom = inputAtom;
    return true;
}
