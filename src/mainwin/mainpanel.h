// The control window: the panel filling the main window with the data file's name, the
// calculation buttons, output and plot options, Cartesian-force state and least squares.
#pragma once

#include "dialogs/valipanel.h"

#include <cstdint>

// Control ids of the control window. Its events are handled in the main window's table.
enum MainPanelId {
    kPanelFileName = 8891,      // static text: AppState.dataFilePath
    kPanelCartLabel = 8892,     // static text: Cartesian-force state
    kPanelParamLabel = 8710,    // every static label of the parameter groups
    kPanelCalculate = 8871,
    kPanelOpen = 8870,
    kPanelClose = 8872,
    kPanelSave = 8873,
    kPanelSaveAs = 8874,
    kPanelHelp = 18435,
    kPanelListings = 8875,
    kPanelSpectraParams = 8877,
    kPanelAtomsParams = 8876,
    kPanelSetFile = 8878,
    kPanelMeanSquares = 9075,
    kPanelIsotopes = 8995,
    kPanelForceList = 8879,
    kPanelNrvsParams = 8967,
    kPanelDestination = 8882,   // radio "Destination"
    kPanelMotionFile = 8890,
    kPanelSpectrumFile = 8885,
    kPanelNrvs = 8983,
    kPanelFrequenciesOnly = 8884,
    kPanelSymmetryOnly = 8887,
    kPanelSpectraPlot = 8886,
    kPanelAtomsPlot = 8888,
    kPanelLeastSquares = 8867,  // radio "Least squares"
    kPanelEndCriterion = 8881,
    kPanelReduction = 8880,
    kPanelFconIncrement = 8868,
    kPanelMaxChange = 9003,
    kPanelOrder = 8869,         // radio "Order"
    kPanelLowLimit = 8979,
    kPanelHighLimit = 8980,
    kPanelNrvsFactor = 9004,
    kPanelRefineTarget = 8233,  // choice "Isotopes" / "Orientations"
    kPanelUseFrequencies = 8982,
    kPanelFreqFactor = 8211,
    kPanelDoErrors = 8431,
    kPanelFraction = 9002,
    kPanelDoCorrelations = 9001,
    kPanelStepFactor = 8247,
};

// Least-squares modes (ModelData.refineMode).
constexpr int kRefineNone = 0;
constexpr int kRefineAnalytical = 1;
constexpr int kRefineStepwise = 2;
constexpr int kRefineNrvs = 3;

class MainPanel : public Valipanel {
public:
    MainPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
              long style, const wxString& name);
    ~MainPanel() override;

    // Builds the rows of the control window for the current NRVS flag and least-squares
    // mode; with fit the panel takes the size of its contents.
    void CreateControls(wxWindow* parent, bool fit);
    // Model into the bound variables (a mode 3 without NRVS becomes mode 0 first).
    void LoadFromModel();
    // Controls into the bound variables, then the bound variables into the model; a value
    // that differs from the model's marks the data set modified. A field
    // that does not read as a number is reported by its validator and nothing is stored:
    // false, and the command that asked stops.
    bool StoreToModel();
    // The Cartesian-forces label from ModelData.cartForceMode.
    void SetCartesianLabel();
    // The focus leaves or returns to the main window: controls into the bound variables, or
    // back. A field that does not read keeps its text and its variable its value; the others
    // move.
    void TransferQuietly(bool toWindow);

    // Bound variables, each tied to one control and one model field.
    double endCriterion = 0;    // 8881  ModelData.lsqEndCriterion
    double reductionFactor = 0; // 8880  ModelData.lsqStepFactor
    double fconIncrement = 0;   // 8868  ModelData.fconIncrement
    double lowLimit = 0;        // 8979  nrvsParams.lowFreqLimit, cm-1
    double highLimit = 0;       // 8980  nrvsParams.highFreqLimit, cm-1
    bool doErrors = false;      // 8431  ModelData.lsqDoErrors
    bool doCorrelations = false;// 9001  ModelData.lsqDoCorrelations
    bool useFrequencies = false;// 8982  nrvsParams.useFrequencies
    double stepFactor = 0;      // 8247  ModelData.corrStepFactor
    double freqFactor = 0;      // 8211  nrvsParams.freqDeviationFactor
    double maxChange = 0;       // 9003  ModelData.fconChangeLimit
    double nrvsFactor = 0;      // 9004  nrvsParams.nrvsDeviationFactor
    double fraction = 0;        // 9002  ModelData.errRelChange
    int32_t refineTarget = 0;   // 8233  ModelData.nrvsRefineOrientations
    int32_t lsqMode = 0;        // 8867  ModelData.refineMode
    bool nrvs = false;          // 8983  ModelData.nrvsEnabled
    bool atomsPlot = false;     // 8888  ModelData.atomsPlotOn
    bool spectraPlot = false;   // 8886  ModelData.spectraPlotOn
    bool motionFile = false;    // 8890  ModelData.motionFileOn
    bool spectrumFile = false;  // 8885  ModelData.spectrumFileOn
    bool symmetryOnly = false;  // 8887  ModelData.symmetryOnly
    bool frequenciesOnly = false; // 8884 ModelData.frequenciesOnly
    int32_t destination = 0;    // 8882  ModelData.listingDestination
    int32_t order = 0;          // 8869  ModelData.lsqOrder

private:
    void BindValidators();
    // A control's value changed by the user: the data set is modified.
    void OnValueEdited(wxCommandEvent& event);
};

// The label of the Cartesian-forces state: 0 not used, 1 with bonds, anything else without.
const char* cartesianforcelabel(int cartForceMode);
