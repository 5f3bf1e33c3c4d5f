// The control window's values: the bound variables, their validators, and the two moments
// at which they meet the model (load when the panel is built, store before a command).
#include "mainwin/mainpanel.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/validators.h"
#include "mainwin/mainframe.h"

#include <wx/textctrl.h>

namespace {

// The limits handed to the number fields; they are not tested.
constexpr double kNoLimitLow = -1e10;
constexpr double kNoLimitHigh = 1e10;

// Number fields, in the order of their bindings.
constexpr int kNumberFields[] = {kPanelReduction,    kPanelEndCriterion, kPanelFconIncrement,
                                 kPanelLowLimit,     kPanelHighLimit,    kPanelFreqFactor,
                                 kPanelStepFactor,   kPanelFraction,     kPanelMaxChange,
                                 kPanelNrvsFactor};

// True when the number field of this validator holds a text that reads as a number; other
// controls always read.
bool readable(wxValidator* validator)
{
    wxString text;
    if (auto* d = dynamic_cast<wxDblValidator*>(validator))
        return d->ReadValue(text);
    if (auto* i = dynamic_cast<wxIntValidator*>(validator))
        return i->ReadValue(text);
    return true;
}

void transfereach(wxWindow* window, bool toWindow)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (wxValidator* v = child->GetValidator()) {
            if (readable(v)) {
                if (toWindow)
                    v->TransferToWindow();
                else
                    v->TransferFromWindow();
            }
        }
        transfereach(child, toWindow);
    }
}

// Moves a value into its model field; a value that differs marks the data set modified.
template <class Field, class Value>
void store(Field& field, Value value)
{
    const Field stored = static_cast<Field>(value);
    if (field != stored) {
        field = stored;
        AppState.dataModified = 1;
    }
}

// A number field shows six significant digits: a value that reads back as it was shown has
// not been edited, whatever digits the model held beyond those.
void store(double& field, double value)
{
    if (formatg(field) != formatg(value))
        AppState.dataModified = 1;
    field = value;
}

} // namespace

const char* cartesianforcelabel(int cartForceMode)
{
    if (cartForceMode == 0)
        return "Not using Cartesian forces";
    if (cartForceMode == 1)
        return "Cartesian forces with bonds";
    return "Cartesian forces, no bonds";
}

MainPanel::MainPanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                     const wxSize& size, long style, const wxString& name)
    : Valipanel(parent, id, position, size, style, name)
{
    // The model is loaded before the controls are made, so that a stored mode 3 without
    // NRVS, which loading turns into mode 0, never gets the NRVS group.
    LoadFromModel();
    CreateControls(this, true);
    BindValidators();
    SetCartesianLabel();
    TransferDataToWindow();
    // Every value of the control window belongs to the data set: the user's change of any
    // of them marks it modified at once, so that Close asks before the change is lost. The
    // validators fill the controls without these events.
    Bind(wxEVT_TEXT, &MainPanel::OnValueEdited, this);
    Bind(wxEVT_CHECKBOX, &MainPanel::OnValueEdited, this);
    Bind(wxEVT_RADIOBOX, &MainPanel::OnValueEdited, this);
    Bind(wxEVT_CHOICE, &MainPanel::OnValueEdited, this);
}

void MainPanel::OnValueEdited(wxCommandEvent& event)
{
    AppState.dataModified = 1;
    event.Skip(); // the main window handles some of these controls as commands too
}

MainPanel::~MainPanel() = default;

void MainPanel::BindValidators()
{
    double* numbers[] = {&reductionFactor, &endCriterion, &fconIncrement, &lowLimit,
                         &highLimit,       &freqFactor,   &stepFactor,    &fraction,
                         &maxChange,       &nrvsFactor};
    static_assert(sizeof numbers / sizeof numbers[0] ==
                  sizeof kNumberFields / sizeof kNumberFields[0]);
    for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i)
        SetDblValidator(kNumberFields[i], numbers[i], false, kNoLimitLow, kNoLimitHigh);

    SetRadioValidator(kPanelDestination, &destination);
    SetRadioValidator(kPanelLeastSquares, &lsqMode);
    SetRadioValidator(kPanelOrder, &order);

    SetCheckValidator(kPanelFrequenciesOnly, &frequenciesOnly);
    SetCheckValidator(kPanelSpectrumFile, &spectrumFile);
    SetCheckValidator(kPanelSpectraPlot, &spectraPlot);
    SetCheckValidator(kPanelSymmetryOnly, &symmetryOnly);
    SetCheckValidator(kPanelNrvs, &nrvs);
    SetCheckValidator(kPanelAtomsPlot, &atomsPlot);
    SetCheckValidator(kPanelMotionFile, &motionFile);
    SetCheckValidator(kPanelUseFrequencies, &useFrequencies);
    SetCheckValidator(kPanelDoErrors, &doErrors);
    SetCheckValidator(kPanelDoCorrelations, &doCorrelations);

    SetChoiceValidator(kPanelRefineTarget, &refineTarget);
}

void MainPanel::SetCartesianLabel()
{
    SetControlLabel(kPanelCartLabel, cartesianforcelabel(ModelData.cartForceMode));
}

void MainPanel::LoadFromModel()
{
    if (ModelData.nrvsEnabled == 0 && ModelData.refineMode == kRefineNrvs)
        ModelData.refineMode = kRefineNone;

    endCriterion = ModelData.lsqEndCriterion;
    reductionFactor = ModelData.lsqStepFactor;
    fconIncrement = ModelData.fconIncrement;
    lowLimit = nrvsParams.lowFreqLimit;
    highLimit = nrvsParams.highFreqLimit;
    doErrors = ModelData.lsqDoErrors != 0;
    doCorrelations = ModelData.lsqDoCorrelations != 0;
    useFrequencies = nrvsParams.useFrequencies != 0;
    stepFactor = ModelData.corrStepFactor;
    freqFactor = nrvsParams.freqDeviationFactor;
    maxChange = ModelData.fconChangeLimit;
    nrvsFactor = nrvsParams.nrvsDeviationFactor;
    fraction = ModelData.errRelChange;
    refineTarget = ModelData.nrvsRefineOrientations;
    lsqMode = ModelData.refineMode;
    nrvs = ModelData.nrvsEnabled != 0;
    atomsPlot = ModelData.atomsPlotOn != 0;
    spectraPlot = ModelData.spectraPlotOn != 0;
    motionFile = ModelData.motionFileOn != 0;
    spectrumFile = ModelData.spectrumFileOn != 0;
    symmetryOnly = ModelData.symmetryOnly != 0;
    frequenciesOnly = ModelData.frequenciesOnly != 0;
    destination = ModelData.listingDestination;
    order = ModelData.lsqOrder;
}

bool MainPanel::StoreToModel()
{
    // Every field is read before anything moves: the first that does not read is reported
    // by its validator, and the model keeps all its values.
    if (!Validate() || !TransferDataFromWindow())
        return false;

    const int32_t wasNrvs = ModelData.nrvsEnabled;
    store(ModelData.nrvsEnabled, nrvs);
    if (!nrvs && lsqMode == kRefineNrvs)
        lsqMode = kRefineNone;
    if (ModelData.nrvsEnabled != wasNrvs)
        CloseSpectraWindow();

    store(ModelData.lsqEndCriterion, endCriterion);
    store(ModelData.lsqStepFactor, reductionFactor);
    store(ModelData.fconIncrement, fconIncrement);
    store(nrvsParams.lowFreqLimit, lowLimit);
    store(nrvsParams.highFreqLimit, highLimit);
    store(ModelData.lsqDoErrors, doErrors);
    store(ModelData.lsqDoCorrelations, doCorrelations);
    store(nrvsParams.useFrequencies, useFrequencies);
    store(ModelData.corrStepFactor, stepFactor);
    store(nrvsParams.freqDeviationFactor, freqFactor);
    store(ModelData.fconChangeLimit, maxChange);
    store(nrvsParams.nrvsDeviationFactor, nrvsFactor);
    store(ModelData.errRelChange, fraction);
    store(ModelData.nrvsRefineOrientations, refineTarget);
    store(ModelData.refineMode, lsqMode);
    store(ModelData.atomsPlotOn, atomsPlot);
    store(ModelData.spectraPlotOn, spectraPlot);
    store(ModelData.motionFileOn, motionFile);
    store(ModelData.spectrumFileOn, spectrumFile);
    store(ModelData.symmetryOnly, symmetryOnly);
    store(ModelData.frequenciesOnly, frequenciesOnly);
    store(ModelData.listingDestination, destination);
    store(ModelData.lsqOrder, order);
    return true;
}

void MainPanel::TransferQuietly(bool toWindow)
{
    transfereach(this, toWindow);
}
