// The observed spectra reading dialog. The spin control picks the configuration that the
// sources list, that Delete clears and that OK reads into; the program's current isotope
// configuration is left as it was. The reading options are stored on OK only.
#include "params/creadobs.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/windowservices.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <string>

// Run copies the stored reading options into members, builds the controls, binds the validators to
// the members and labels the sources of configuration 1. Each spin change and each Delete first
// transfers the window into the members, so that isoConfig and kind are current. Delete clears the
// chosen configuration's data at once and stores the kind at that moment, so its effect outlasts
// Cancel. On OK, Run stores the options and points currentIsoConfig at the chosen configuration
// only for the call to readobserved, then restores it; ModelData and AppState are the shared
// state.
wxBEGIN_EVENT_TABLE(Creadobs, Validialog)
    EVT_BUTTON(kReadObsDeleteId, Creadobs::OnDelete)
    EVT_SPINCTRL(kReadObsConfigId, Creadobs::OnIsotopeConfig)
wxEND_EVENT_TABLE()

namespace {

constexpr int kReadObsBorder = 4;
constexpr int kReadObsLabelId = 8710;
constexpr int kSpinWidth = 40;   // pixels
constexpr int kChoiceWidth = 100; // pixels
constexpr int kValueWidth = 60;  // pixels
constexpr int kGap = 20;         // pixels
constexpr double kReadObsUntestedBound = 1e10; // the baseline value takes any number
// The kind codes 0 infrared, 1 Raman and 2 NRVS index both the choice and the second index of the
// observed arrays.
constexpr int kKinds = 3;
// The frequency is column 1; a line holds at most six numbers.
constexpr int kReadObsFirstValueColumn = 2;
constexpr int kReadObsLastValueColumn = 6;

// A spin control at least 40 pixels wide, wider where the toolkit needs room for its arrows.
wxSpinCtrl* spincontrol(wxWindow* parent, int id, int low, int high)
{
    auto* spin = new wxSpinCtrl(parent, id, wxString::Format("%d", low), wxDefaultPosition,
                                wxDefaultSize, wxSP_ARROW_KEYS, low, high, low);
    spin->SetInitialSize(atleastbest(wxSize(kSpinWidth, -1), spin->GetBestSize()));
    return spin;
}

const char* kindname(int kind)
{
    // Any code other than 0 or 1 is named NRVS, which matches the index OnDelete falls back to.
    return kind == 0 ? "Infrared" : kind == 1 ? "Raman" : "NRVS";
}

int clampedconfig(int32_t isoConfig)
{
    // Turns the 1-based spin value into an array index clamped to 0..kIsoConfigs-1: 1 gives 0, 0
    // or below gives 0, and anything above kIsoConfigs gives kIsoConfigs-1.
    return isoConfig < 1 ? 0 : isoConfig > kIsoConfigs ? kIsoConfigs - 1 : isoConfig - 1;
}

} // namespace

void readobserved(int kind, int mode)
{
    // Without a registered reader, the request only shows a message and nothing is read.
    if (windowServices.readObserved)
        windowServices.readObserved(kind, mode);
    else
        infomessage("Read Observed Spectra: this function is not available yet.");
}

Creadobs::~Creadobs() = default;

bool Creadobs::Run(wxWindow* parent)
{
    if (!Create(parent, "Read Observed Spectra Data", "READOBS"))
        return false;
    ModelDataBlock& m = ModelData;
    resonance = m.obsResonance;
    units = m.obsUnits;
    baselineMode = m.obsBaseline;
    dataColumn = m.obsColumn;
    baselineValue = m.obsBaselineValue;
    kind = m.obsKind;
    // The spin always starts at configuration 1, whatever the current configuration is.
    isoConfig = 1;
    BuildLayout(this, true);
    SetRadioValidator(kReadObsUnitsId, &units);
    SetRadioValidator(kReadObsResonanceId, &resonance);
    SetRadioValidator(kReadObsBaselineId, &baselineMode);
    SetDblValidator(kReadObsBaselineValueId, &baselineValue, false, -kReadObsUntestedBound,
                    kReadObsUntestedBound);
    SetChoiceValidator(kReadObsKindId, &kind);
    SetSpinValidator(kReadObsColumnId, &dataColumn);
    SetSpinValidator(kReadObsConfigId, &isoConfig);
    ShowSources();
    if (RunModal() != kOkId)
        return false;
    m.obsResonance = resonance;
    m.obsUnits = units;
    m.obsBaseline = baselineMode;
    m.obsColumn = dataColumn;
    m.obsBaselineValue = baselineValue;
    m.obsKind = kind;
    const int32_t current = m.currentIsoConfig;
    // The reader works on the current configuration, so it is switched to the chosen one for the
    // call and restored afterwards.
    m.currentIsoConfig = clampedconfig(isoConfig);
    readobserved(kind, 0);
    // Data for a configuration beyond those calculated extend the calculation to it.
    if (isoConfig > m.isoConfigCount)
        m.isoConfigCount = isoConfig;
    m.currentIsoConfig = current;
    // Set after every OK, whatever the reader did.
    AppState.dataModified = 1;
    return true;
}

void Creadobs::BuildLayout(wxWindow* parent, bool fit)
{
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(new wxStaticText(parent, kReadObsLabelId, "Isotope Configuration: "), 0, centred,
              kReadObsBorder);
    row1->Add(spincontrol(parent, kReadObsConfigId, 1, kIsoConfigs), 0, centred, kReadObsBorder);
    row1->Add(makehelpcancelokrow(parent, kReadObsBorder), 0, centred, 0);
    top->Add(row1, 0, wxALIGN_RIGHT);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(new wxStaticText(parent, kReadObsLabelId, "Read data for:"), 0, centred, kReadObsBorder);
    const wxString kinds[kKinds] = {"Infrared", "Raman", "NRVS"};
    row2->Add(new wxChoice(parent, kReadObsKindId, wxDefaultPosition, wxSize(kChoiceWidth, -1),
                           kKinds, kinds),
              0, centred, kReadObsBorder);
    row2->AddSpacer(kGap);
    row2->Add(new wxStaticText(parent, kReadObsLabelId, "Data in column:"), 0, centred, kReadObsBorder);
    row2->Add(spincontrol(parent, kReadObsColumnId, kReadObsFirstValueColumn, kReadObsLastValueColumn), 0,
              centred, kReadObsBorder);
    top->Add(row2);

    top->Add(makestandardbutton(parent, kReadObsDeleteId, "Delete"), 0, wxALL, kReadObsBorder);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    // The positions are the stored codes: units 0 eV and 1 cm-1; resonance 0 up and 1 down;
    // baseline 0 none, 1 minimum and 2 value.
    const wxString unitNames[] = {"eV", "cm-1"};
    row4->Add(new wxRadioBox(parent, kReadObsUnitsId, "Units", wxDefaultPosition,
                             wxDefaultSize, 2, unitNames, 1, wxRA_SPECIFY_ROWS),
              0, wxALL, kReadObsBorder);
    row4->AddSpacer(kGap);
    const wxString directions[] = {"Up", "Down"};
    row4->Add(new wxRadioBox(parent, kReadObsResonanceId, "Infrared resonance",
                             wxDefaultPosition, wxDefaultSize, 2, directions, 1,
                             wxRA_SPECIFY_ROWS),
              0, wxALL, kReadObsBorder);
    top->Add(row4);

    auto* row5 = new wxBoxSizer(wxHORIZONTAL);
    const wxString baselines[] = {"None", "Minimum", "Value:"};
    row5->Add(new wxRadioBox(parent, kReadObsBaselineId, "Subtract baseline", wxDefaultPosition,
                             wxDefaultSize, 3, baselines, 1, wxRA_SPECIFY_ROWS),
              0, wxALL, kReadObsBorder);
    row5->Add(new wxTextCtrl(parent, kReadObsBaselineValueId, "", wxDefaultPosition,
                             wxSize(kValueWidth, -1)),
              0, wxALIGN_BOTTOM | wxALL, kReadObsBorder);
    top->Add(row5);

    top->Add(new wxStaticText(parent, kReadObsLabelId, "Sources of current data:"), 0, wxALL, kReadObsBorder);
    // These texts are only initial: ShowSources replaces all three before the dialog is shown, and
    // wxEXPAND lets the labels widen with the window.
    const struct {
        int id;
        const char* text;
    } sources[] = {{kReadObsInfraredSourceId, "Infrared - mydisk.myfolder.myfile.xxx"},
                   {kReadObsRamanSourceId, "Raman"},
                   {kReadObsNrvsSourceId, "NRVS"}};
    for (const auto& s : sources)
        top->Add(new wxStaticText(parent, s.id, s.text), 0, wxEXPAND | wxALL, kReadObsBorder);
    parent->SetSizer(top);
    if (fit)
        top->SetSizeHints(parent);
}

void Creadobs::ShowSources()
{
    // Each label shows the first source entry of its kind for the spin's configuration, including
    // the "No data" that a Delete leaves.
    const int c = clampedconfig(isoConfig);
    const char* formats[kKinds] = {"   Infrared:  %s", "   Raman:  %s", "   NRVS:  %s"};
    const int ids[kKinds] = {kReadObsInfraredSourceId, kReadObsRamanSourceId,
                             kReadObsNrvsSourceId};
    for (int k = 0; k < kKinds; ++k)
        SetControlLabel(ids[k], wxString::Format(formats[k],
                                                 wxString::FromUTF8(
                                                     ModelData.obsSpecSource[c][k][0].c_str())));
}

void Creadobs::OnIsotopeConfig(wxSpinEvent&)
{
    // The spin's value reaches isoConfig only through its validator, so the whole window is
    // transferred; the other options change only in the members, not in the stored data.
    TransferDataFromWindow();
    ShowSources();
    Refresh();
}

void Creadobs::OnDelete(wxCommandEvent&)
{
    TransferDataFromWindow();
    ModelDataBlock& m = ModelData;
    // Unlike the other options, the kind is stored at once here.
    m.obsKind = kind;
    // An out-of-range kind falls back to NRVS, the same kind that kindname names in the question.
    const int k = kind < 0 || kind >= kKinds ? 2 : kind;
    char question[160];
    std::snprintf(question, sizeof question,
                  "Delete observed %s data for isotope configuration %d?", kindname(kind),
                  clampedconfig(isoConfig) + 1);
    // Two confirmations are asked; Cancel on either leaves the data untouched.
    if (showmessage(question, "", MsgButtons::OkCancel) != MsgAnswer::Ok ||
        showmessage("Delete observed - are you sure?", "", MsgButtons::OkCancel) !=
            MsgAnswer::Ok)
        return;
    const int c = clampedconfig(isoConfig);
    // The export dialog treats a count below 1 as no observed spectrum, so for infrared or Raman
    // it falls back to the grid.
    m.obsSpecYCount[c][k][0] = 0;
    m.obsSpecSource[c][k][0] = "No data";
    // The deletion is already in the data, so Cancel on the dialog does not undo it.
    AppState.dataModified = 1;
    ShowSources();
    Refresh();
}

bool runreadobs(wxWindow* parent)
{
    // Runs modally on the stack; returns true only after OK.
    Creadobs dialog;
    return dialog.Run(parent);
}
