// The spectral-data export dialog. The frequencies are kept in cm-1 and shown in the units
// chosen; a change of units stores the options at once in the old units and shows them again
// in the new ones, so that Cancel keeps the change. OK stores everything and then hands the
// chosen kind to the writer, which asks for the file.
#include "params/cnrvsprint.h"

#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/validators.h"
#include "platform/msgservice.h"
#include "solve/spectrumtext.h"

#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Run loads the stored export options into the members, converting the three frequencies into the
// shown units, binds the validators and, through ShowValues, records the exact value and the text
// of each frequency field. A click on the units stores the fields through StoreToModel, which
// still converts with the old stored units, then switches the stored units and loads again. OK
// transfers the fields, restores the exact values of fields the user did not edit, refuses a bad
// grid and closes. Run then stores everything and calls writespectrumtext with the kind, with
// ModelData as the state shared by all steps.
wxBEGIN_EVENT_TABLE(Cnrvsprint, Validialog)
    EVT_RADIOBOX(kPrintUnitsId, Cnrvsprint::OnUnits)
    EVT_BUTTON(kOkId, Cnrvsprint::OnOK)
wxEND_EVENT_TABLE()

namespace {

constexpr int kNrvsPrintBorder = 4;
constexpr int kNrvsPrintLabelId = 8710;
// The validators accept almost any number; the real limits are checked in CheckGrid on OK.
constexpr double kNrvsPrintUntestedBound = 1e10;
// The writer's high limit when the stored one is 0, cm-1.
constexpr double kDefaultHighLimit = 1300.0;
// Same order as Frequency(i): interval, low limit, high limit.
const int kFrequencyIds[3] = {kPrintIntervalId, kPrintLowId, kPrintHighId};

wxStaticText* nrvsprintlabel(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, kNrvsPrintLabelId, text);
}

wxTextCtrl* numberbox(wxWindow* parent, int id, int width)
{
    return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(width, -1));
}

// An id that is missing or not a text control gives an empty string.
wxString fieldtext(wxWindow* dialog, int id)
{
    auto* field = wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
    return field ? field->GetValue() : wxString();
}

} // namespace

Cnrvsprint::~Cnrvsprint() = default;

double* Cnrvsprint::Frequency(int i)
{
    double* fields[3] = {&interval, &lowLimit, &highLimit};
    return fields[i];
}

bool Cnrvsprint::Run(wxWindow* parent)
{
    if (!Create(parent, "Text File with Spectral Data", "NRVSPRINT"))
        return false;
    // The controls must exist before the validators are attached to them by id, and ShowValues
    // comes last because it transfers the bound members into the window.
    BuildLayout(this, true);
    LoadFromModel();
    SetRadioValidator(kPrintUnitsId, &units);
    SetRadioValidator(kPrintModeId, &mode);
    SetRadioValidator(kPrintSourceId, &frequencySource);
    SetDblValidator(kPrintIntervalId, &interval, false, -kNrvsPrintUntestedBound, kNrvsPrintUntestedBound);
    SetDblValidator(kPrintLowId, &lowLimit, false, -kNrvsPrintUntestedBound, kNrvsPrintUntestedBound);
    SetDblValidator(kPrintHighId, &highLimit, false, -kNrvsPrintUntestedBound, kNrvsPrintUntestedBound);
    SetChoiceValidator(kPrintKindId, &kind);
    ShowValues();
    if (RunModal() != kOkId)
        return false;
    StoreToModel();
    writespectrumtext(kind);
    return true;
}

void Cnrvsprint::BuildLayout(wxWindow* parent, bool fit)
{
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(makehelpcancelokrow(parent, kNrvsPrintBorder), 0, wxALIGN_RIGHT);

    // The choice positions are the kind codes 0 to 3, and the unit positions below are the codes 0
    // cm-1 and 1 meV.
    const wxString kinds[] = {"Infrared", "Raman", "NRVS", "PED"};
    top->Add(new wxChoice(parent, kPrintKindId, wxDefaultPosition, wxSize(100, -1), 4, kinds), 0,
             wxALL, kNrvsPrintBorder);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    const wxString modes[] = {"Curve", "Bars"};
    row3->Add(new wxRadioBox(parent, kPrintModeId, "Mode", wxDefaultPosition, wxDefaultSize, 2,
                             modes, 1, wxRA_SPECIFY_ROWS),
              0, wxALL, kNrvsPrintBorder);
    row3->AddSpacer(20);
    const wxString unitNames[] = {"cm-1", "meV"};
    row3->Add(new wxRadioBox(parent, kPrintUnitsId, "Units", wxDefaultPosition, wxDefaultSize, 2,
                             unitNames, 1, wxRA_SPECIFY_ROWS),
              0, wxALL, kNrvsPrintBorder);
    top->Add(row3);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    const wxString sources[] = {"Use given frequency interval", "Use observed frequencies"};
    row4->Add(new wxRadioBox(parent, kPrintSourceId, "", wxDefaultPosition, wxDefaultSize, 2,
                             sources, 1, wxRA_SPECIFY_COLS),
              0, centred, kNrvsPrintBorder);
    row4->Add(nrvsprintlabel(parent, "Interval:"), 0, centred, kNrvsPrintBorder);
    row4->Add(numberbox(parent, kPrintIntervalId, 70), 0, centred, kNrvsPrintBorder);
    top->Add(row4);

    auto* row5 = new wxBoxSizer(wxHORIZONTAL);
    row5->Add(nrvsprintlabel(parent, "Low limit:"), 0, centred, kNrvsPrintBorder);
    row5->Add(numberbox(parent, kPrintLowId, 70), 0, centred, kNrvsPrintBorder);
    row5->AddSpacer(10);
    row5->Add(nrvsprintlabel(parent, "High limit:"), 0, centred, kNrvsPrintBorder);
    row5->Add(numberbox(parent, kPrintHighId, 70), 0, centred, kNrvsPrintBorder);
    top->Add(row5);

    parent->SetSizer(top);
    if (fit)
        top->SetSizeHints(parent);
}

void Cnrvsprint::LoadFromModel()
{
    const ModelDataBlock& m = ModelData;
    frequencySource = m.exportUseObserved;
    kind = m.exportKind;
    units = m.exportUnits;
    mode = m.exportCurveMode;
    const double stored[3] = {m.exportInterval, m.exportLowLimit, m.exportHighLimit};
    // Stored values are in cm-1; with units 1 each is divided by meVFactor, so a stored 100 shows
    // as 100 / meVFactor, and with units 0 it shows unchanged.
    for (int i = 0; i < 3; ++i)
        *Frequency(i) = units == 1 ? stored[i] / m.meVFactor : stored[i];
}

void Cnrvsprint::StoreToModel()
{
    ModelDataBlock& m = ModelData;
    m.exportKind = kind;
    m.exportCurveMode = mode;
    m.exportUseObserved = frequencySource;
    // Only infrared and Raman are checked here: with no observed points for the current
    // configuration, the grid is used instead.
    if ((kind == 0 || kind == 1) && frequencySource == 1 &&
        m.obsSpecYCount[m.currentIsoConfig][kind][0] < 1) {
        showmessage("Observed not found - will use interval", kCaptionWarning);
        m.exportUseObserved = 0;
    }
    // The stored units, not the member, pick the factor; during OnUnits they are still the old
    // ones, so the shown values go back into cm-1 with the right factor.
    const double factor = m.exportUnits == 1 ? m.meVFactor : 1.0;
    m.exportInterval = interval * factor;
    m.exportLowLimit = lowLimit * factor;
    m.exportHighLimit = highLimit * factor;
}

void Cnrvsprint::ShowValues()
{
    for (int i = 0; i < 3; ++i)
        loaded[i] = *Frequency(i);
    TransferDataToWindow();
    // The text each field received is what KeepShownValues later compares against.
    for (int i = 0; i < 3; ++i)
        shown[i] = fieldtext(this, kFrequencyIds[i]);
}

void Cnrvsprint::KeepShownValues()
{
    // Must follow TransferDataFromWindow, whose parse of the rounded text it overrides for fields
    // the user did not edit.
    for (int i = 0; i < 3; ++i)
        if (fieldtext(this, kFrequencyIds[i]) == shown[i])
            *Frequency(i) = loaded[i];
}

void Cnrvsprint::OnUnits(wxCommandEvent& event)
{
    TransferDataFromWindow();
    // Without this step every switch of units would turn the rounding of the text into a new
    // value, drifting a little with each switch.
    KeepShownValues();
    units = event.GetInt();
    // Converts with the still-stored old units; for example, going from cm-1 to meV the factor is
    // 1, then exportUnits becomes 1 and LoadFromModel divides by meVFactor.
    StoreToModel();
    ModelData.exportUnits = units;
    LoadFromModel();
    ShowValues();
    Refresh(true);
}

bool Cnrvsprint::UsesGrid() const
{
    // PED always uses the grid; otherwise bars need none, and a curve uses it when asked or when
    // infrared or Raman lack observed points, matching the fallback in StoreToModel.
    if (kind == 3)
        return true;
    if (mode == 1)
        return false;
    const ModelDataBlock& m = ModelData;
    return frequencySource == 0 || (kind < 2 && m.obsSpecYCount[m.currentIsoConfig][kind][0] < 1);
}

bool Cnrvsprint::CheckGrid() const
{
    // Written as !(interval > 0.0) so that a NaN is refused too.
    if (UsesGrid() && !(interval > 0.0)) {
        errormessage("Interval: Value of %s must be above 0", formatg(interval).c_str());
        return false;
    }
    // A high limit of 0 means the writer's default, converted into the shown units for meV; for
    // example, high 0 and low 1500 in cm-1 gives 1300 < 1500, which is refused.
    const double high = highLimit != 0.0 ? highLimit
                                         : (units == 1 ? kDefaultHighLimit / ModelData.meVFactor
                                                       : kDefaultHighLimit);
    if (high < lowLimit) {
        errormessage("High limit: Value of %s is below the low limit of %s", formatg(high).c_str(),
                     formatg(lowLimit).c_str());
        return false;
    }
    return true;
}

void Cnrvsprint::OnOK(wxCommandEvent&)
{
    // Nothing is stored until Run resumes after EndModal; a refusal leaves the dialog open with
    // the message shown.
    if (!Validate() || !TransferDataFromWindow())
        return;
    KeepShownValues();
    if (!CheckGrid())
        return;
    EndModal(kOkId);
}

bool runspectraltextfile(wxWindow* parent)
{
    Cnrvsprint dialog;
    return dialog.Run(parent);
}
