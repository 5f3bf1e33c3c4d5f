// Layout of the control window: six rows, the last of which is the parameter group of the
// current least-squares mode. The NRVS flag adds a button and a least-squares item.
#include "mainwin/mainpanel.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Every item added with wxALL takes this border on each side, so two neighbours in a row sit 10
// pixels apart.
constexpr int kBorder = 5;              // pixels around most items
constexpr int kFileNameWidth = 400;     // pixels
constexpr int kFieldWidth = 60;         // pixels of every number field
constexpr int kCalculateWidth = 90;     // pixels; height is the control height + 10
// CreateControls adds this to AppState.controlHeight, so a control height of 24 gives a 90 by 34
// pixel Calculate button.
constexpr int kCalculateExtraHeight = 10;
constexpr int kRefineChoiceWidth = 80;  // pixels

// Copies the x and y of a stored ControlSize into the wxSize that makebutton takes.
wxSize sizeof_(const ControlSize& s)
{
    return wxSize(s.x, s.y);
}

// Five buttons of row 2 use this size (Open, Close, Save, Save As, Help); every other button
// except Calculate is made by widebutton.
wxButton* standardbutton(wxWindow* parent, int id, const wxString& label)
{
    return makebutton(parent, id, label, sizeof_(AppState.buttonSize));
}

wxButton* widebutton(wxWindow* parent, int id, const wxString& label)
{
    return makebutton(parent, id, label, sizeof_(AppState.wideButtonSize));
}

// The field starts empty: its number arrives from the double validator that BindValidators
// attaches, when the constructor calls TransferDataToWindow. Height -1 leaves the height to the
// platform.
wxTextCtrl* numberfield(wxWindow* parent, int id)
{
    return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition,
                          wxSize(kFieldWidth, -1));
}

// A static label of a parameter group and its number field, side by side.
void addlabelledfield(wxSizer* row, wxWindow* parent, const wxString& label, int fieldId)
{
    // Every group label shares the id kPanelParamLabel, so only the number field has an id of its
    // own for its validator.
    row->Add(new wxStaticText(parent, kPanelParamLabel, label), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    row->Add(numberfield(parent, fieldId), 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
}

void addcheck(wxSizer* sizer, wxWindow* parent, int id, const wxString& label)
{
    sizer->Add(new wxCheckBox(parent, id, label), 0, wxALL, kBorder);
}

// Row 3: listing destination, output files, NRVS and the special runs.
wxSizer* outputrow(wxWindow* parent, bool nrvsOn)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    auto* dataBox = new wxStaticBoxSizer(wxHORIZONTAL, parent, "Data output file");
    // Controls inside a static box sizer are made children of its static box; items outside the
    // box use parent.
    wxWindow* box = dataBox->GetStaticBox();
    const wxString destinations[] = {"File only", "Window"};
    // Two items in one column, stacked: index 0 is File only and 1 is Window, the value bound to
    // MainPanel::destination.
    dataBox->Add(new wxRadioBox(box, kPanelDestination, "Destination", wxDefaultPosition,
                                wxDefaultSize, 2, destinations, 1, wxRA_SPECIFY_COLS),
                 0, wxALL, kBorder);
    dataBox->Add(widebutton(box, kPanelListings, "Listings..."), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    row->Add(dataBox, 0, wxALL, kBorder);
    row->AddSpacer(20);

    auto* files = new wxBoxSizer(wxVERTICAL);
    addcheck(files, parent, kPanelMotionFile, "Motion file (.mot)");
    addcheck(files, parent, kPanelSpectrumFile, "Spectrum file (.spc)");
    // The NRVS check is shown in every mode; its change goes to OnNrvsCheck, which rebuilds the
    // control window with or without the NRVS items.
    addcheck(files, parent, kPanelNrvs, "NRVS");
    row->Add(files, 0, wxALL, kBorder);

    auto* runs = new wxBoxSizer(wxVERTICAL);
    addcheck(runs, parent, kPanelFrequenciesOnly, "Frequencies only");
    addcheck(runs, parent, kPanelSymmetryOnly, "Symmetry only");
    // The button exists only while NRVS is on; OnNrvsParamsButton still checks
    // ModelData.nrvsEnabled and warns when it is off.
    if (nrvsOn)
        runs->Add(widebutton(parent, kPanelNrvsParams, "NRVS Parameters"), 0, wxALL, kBorder);
    row->Add(runs, 0, wxALL, kBorder);
    return row;
}

// Row 4: plot windows, Cartesian forces, mean squares and isotopes.
wxSizer* plotrow(wxWindow* parent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    // Two columns: each plot check box and its Parameters button share one grid row, the check
    // boxes centred on the button height.
    auto* plots = new wxFlexGridSizer(2);
    plots->Add(new wxCheckBox(parent, kPanelSpectraPlot, "Spectra plot"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    plots->Add(widebutton(parent, kPanelSpectraParams, "Parameters..."), 0, wxALL, kBorder);
    plots->Add(new wxCheckBox(parent, kPanelAtomsPlot, "Atoms plot:"), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    plots->Add(widebutton(parent, kPanelAtomsParams, "Parameters..."), 0, wxALL, kBorder);
    row->Add(plots, 0, wxALL, kBorder);
    row->AddSpacer(10);

    auto* cartBox = new wxStaticBoxSizer(wxVERTICAL, parent, "Cartesian forces");
    wxWindow* box = cartBox->GetStaticBox();
    // Placeholder text only: the constructor calls SetCartesianLabel after the controls are made,
    // which writes the label for ModelData.cartForceMode.
    cartBox->Add(new wxStaticText(box, kPanelCartLabel, "Not using Cartesian forces"), 0,
                 wxALL, kBorder);
    cartBox->Add(widebutton(box, kPanelSetFile, "Set File"), 0, wxALL, kBorder);
    row->Add(cartBox, 0, wxALL, kBorder);
    row->AddSpacer(10);

    auto* more = new wxBoxSizer(wxVERTICAL);
    more->Add(widebutton(parent, kPanelMeanSquares, "Mean-Squares"), 0, wxALL, kBorder);
    more->Add(widebutton(parent, kPanelIsotopes, "Isotopes..."), 0, wxALL, kBorder);
    row->Add(more, 0, wxALL, kBorder);
    return row;
}

// Row 5: the least-squares mode, one row of items, and the force list.
wxSizer* leastsquaresrow(wxWindow* parent, bool nrvsOn)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxString modes[] = {"None", "Analytical", "Step-by-step", "NRVS Intensity"};
    // Without NRVS only three items are made, dropping NRVS Intensity (mode 3); LoadFromModel and
    // StoreToModel turn mode 3 into mode 0 when NRVS is off, so the bound index stays below the
    // item count.
    const int count = nrvsOn ? 4 : 3;
    // Giving as many columns as items puts the modes side by side in one row.
    row->Add(new wxRadioBox(parent, kPanelLeastSquares, "Least squares", wxDefaultPosition,
                            wxDefaultSize, count, modes, count, wxRA_SPECIFY_COLS),
             0, wxALL, kBorder);
    // A blank 20 by 15 pixel gap between the radio box and Force List.
    row->Add(20, 15);
    row->Add(widebutton(parent, kPanelForceList, "Force List..."), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    return row;
}

// Row 6 in mode 1.
wxSizer* analyticalgroup(wxWindow* parent)
{
    // Mode 1 shows only End criterion and Reduction factor.
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, parent,
                                       "Parameters for analytical least-squares on frequencies");
    wxWindow* box = group->GetStaticBox();
    addlabelledfield(group, box, "End criterion:", kPanelEndCriterion);
    addlabelledfield(group, box, "Reduction factor:", kPanelReduction);
    return group;
}

// Row 6 in modes 2 and 3; the NRVS rows only in mode 3.
wxSizer* stepwisegroup(wxWindow* parent, bool nrvsMode)
{
    // The title names NRVS intensities only in mode 3; modes 2 and 3 share the step rows, the
    // errors row and the correlations row.
    auto* group = new wxStaticBoxSizer(
        wxVERTICAL, parent,
        nrvsMode ? "Parameters for step-by-step least-squares on NRVS intensities"
                 : "Parameters for step-by-step least-squares on frequencies");
    wxWindow* box = group->GetStaticBox();

    auto* steps = new wxBoxSizer(wxHORIZONTAL);
    addlabelledfield(steps, box, "Fcon increment: ", kPanelFconIncrement);
    steps->AddSpacer(10);
    addlabelledfield(steps, box, "Max change: ", kPanelMaxChange);
    steps->AddSpacer(10);
    const wxString orders[] = {"Up-down", "Down-up"};
    steps->Add(new wxRadioBox(box, kPanelOrder, "Order", wxDefaultPosition, wxDefaultSize, 2,
                              orders, 2, wxRA_SPECIFY_COLS),
               0, wxALL, kBorder);
    // Added without flags or border: the items inside already carry kBorder.
    group->Add(steps);

    // The low and high limits, NRVS factor, refine target and frequency-deviation rows exist only
    // in mode 3.
    if (nrvsMode) {
        auto* limits = new wxBoxSizer(wxHORIZONTAL);
        addlabelledfield(limits, box, "Low frequency limit (cm-1):  ", kPanelLowLimit);
        limits->AddSpacer(20);
        addlabelledfield(limits, box, "High frequency limit (cm-1):  ", kPanelHighLimit);
        group->Add(limits);

        auto* target = new wxBoxSizer(wxHORIZONTAL);
        addlabelledfield(target, box, "Factor for NRVS deviations:  ", kPanelNrvsFactor);
        target->AddSpacer(40);
        target->Add(new wxStaticText(box, kPanelParamLabel, "Refine: "), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
        const wxString targets[] = {"Isotopes", "Orientations"};
        auto* choice = new wxChoice(box, kPanelRefineTarget, wxDefaultPosition, wxDefaultSize,
                                    2, targets);
        // GTK needs more than the classic width for the longer item.
        choice->SetMinSize(atleastbest(wxSize(kRefineChoiceWidth, -1), choice->GetBestSize()));
        target->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
        group->Add(target);

        auto* frequencies = new wxBoxSizer(wxHORIZONTAL);
        frequencies->Add(new wxCheckBox(box, kPanelUseFrequencies, "Use frequencies also"), 0,
                         wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
        addlabelledfield(frequencies, box, "Factor for frequency deviations:", kPanelFreqFactor);
        group->Add(frequencies);
    }

    auto* errors = new wxBoxSizer(wxHORIZONTAL);
    errors->Add(new wxCheckBox(box, kPanelDoErrors, "Do errors"), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    errors->AddSpacer(20);
    addlabelledfield(errors, box, "Fraction of total deviation:  ", kPanelFraction);
    group->Add(errors);

    auto* correlations = new wxBoxSizer(wxHORIZONTAL);
    correlations->Add(new wxCheckBox(box, kPanelDoCorrelations, "Do correlations"), 0,
                      wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    correlations->AddSpacer(20);
    addlabelledfield(correlations, box, "Step size - factor to multiply increment:  ",
                     kPanelStepFactor);
    group->Add(correlations);
    return group;
}

} // namespace

void MainPanel::CreateControls(wxWindow* parent, bool fit)
{
    // Read from ModelData, not from the bound variables: a caller must put the new NRVS flag or
    // mode into the model before rebuilding. The constructor runs LoadFromModel first, and
    // OnLeastSquaresMode and OnNrvsCheck update ModelData before RebuildWindows.
    const bool nrvsOn = ModelData.nrvsEnabled != 0;
    const int mode = ModelData.refineMode;

    auto* outer = new wxBoxSizer(wxVERTICAL);

    // The file-name text fills the row width; the main window sets its label to
    // AppState.dataFilePath after ReplacePanel.
    outer->Add(new wxStaticText(parent, kPanelFileName, "file name", wxDefaultPosition,
                                wxSize(kFileNameWidth, -1)),
               0, wxEXPAND | wxALL, kBorder);

    auto* commands = new wxBoxSizer(wxHORIZONTAL);
    commands->Add(makebutton(parent, kPanelCalculate, "Calculate",
                             wxSize(kCalculateWidth,
                                    AppState.controlHeight + kCalculateExtraHeight)),
                  0, wxALL, kBorder);
    commands->AddSpacer(20);
    commands->Add(standardbutton(parent, kPanelOpen, "Open"), 0, wxALL, kBorder);
    commands->Add(standardbutton(parent, kPanelClose, "Close"), 0, wxALL, kBorder);
    commands->Add(standardbutton(parent, kPanelSave, "Save"), 0, wxALL, kBorder);
    commands->Add(standardbutton(parent, kPanelSaveAs, "Save As"), 0, wxALL, kBorder);
    commands->Add(standardbutton(parent, kPanelHelp, "Help"), 0, wxALL, kBorder);
    outer->Add(commands);

    outer->Add(outputrow(parent, nrvsOn));
    outer->Add(plotrow(parent));
    outer->Add(leastsquaresrow(parent, nrvsOn));

    // Mode 0 (None) adds no sixth row, so the panel ends with the least-squares row.
    if (mode == kRefineAnalytical)
        outer->Add(analyticalgroup(parent), 0, wxALL, kBorder);
    else if (mode == kRefineStepwise || mode == kRefineNrvs)
        outer->Add(stepwisegroup(parent, mode == kRefineNrvs), 0, wxALL, kBorder);

    SetAutoLayout(true);
    SetSizer(outer);
    // Fit sizes the panel to its rows, and SetSizeHints makes that size its minimum; with fit
    // false the sizer only lays out the panel at the size it already has.
    if (fit) {
        outer->Fit(this);
        outer->SetSizeHints(this);
    }
}
