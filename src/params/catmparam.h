// The "Atom Plot Parameters" dialog: how the atoms plot draws secondary atoms, its scale,
// atom radius, title, labels and their font, the unit cell, line thicknesses and the
// background, vector and unit-cell colours.
#pragma once

#include "base/appstate.h"
#include "dialogs/validialog.h"

#include <cstdint>

class wxDC;
class wxPaintEvent;

constexpr int kAtmSecondaryId = 8220;
constexpr int kAtmFractionId = 8774;
constexpr int kAtmRadiusId = 8620;
constexpr int kAtmTitleId = 8773;
constexpr int kAtmLabelOptionId = 8206;
constexpr int kAtmLabelBackgroundId = 8286;
constexpr int kAtmFontId = 8592;
constexpr int kAtmFontDescriptionId = 9029;
constexpr int kAtmShowCellId = 8775;
constexpr int kAtmCellShadeId = 8776;
constexpr int kAtmCellRedId = 8744;
constexpr int kAtmCellGreenId = 8743;
constexpr int kAtmCellBlueId = 8742;
constexpr int kAtmCellSwatchId = 8778;
constexpr int kAtmCellColourId = 8205;
constexpr int kAtmRimLineId = 8771;
constexpr int kAtmBondLineId = 8770;
constexpr int kAtmVectorLineId = 8772;
constexpr int kAtmCellLineId = 8777;
constexpr int kAtmBackRedId = 8154;
constexpr int kAtmBackGreenId = 8155;
constexpr int kAtmBackBlueId = 8156;
constexpr int kAtmBackSwatchId = 9019;
constexpr int kAtmBackColourId = 8161;
constexpr int kAtmVectorRedId = 8136;
constexpr int kAtmVectorGreenId = 8149;
constexpr int kAtmVectorBlueId = 8150;
constexpr int kAtmVectorSwatchId = 9061;
constexpr int kAtmVectorColourId = 8142;

class Catmparam : public Validialog {
public:
    ~Catmparam() override;

    // True after OK with every working copy written to ModelData; false after Cancel.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    // True when the last run stored values that differ from those it opened with, or its
    // font chooser changed the label font.
    bool Changed() const { return changed; }

    void OnFont(wxCommandEvent& event);
    void OnUnitCellColor(wxCommandEvent& event);
    void OnBackgroundColor(wxCommandEvent& event);
    void OnVectorColor(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    // Reads the boxes and paints the three swatches in their colours onto the device.
    void PaintSwatches(wxDC& dc);
    void OnColorText(wxCommandEvent& event);

    double bondLine = 0, rimLine = 0, vectorLine = 0, cellLine = 0; // inches
    int32_t secondaryMode = 0;
    double atomRadius = 0; // Angstrom
    bool title = false;
    int32_t labelMode = 0;
    double windowFraction = 0;
    bool showCell = false;
    int32_t cellShade = 0;
    int32_t cellColour[3]{};       // red, green, blue
    int32_t backgroundColour[3]{}; // red, green, blue
    int32_t vectorColour[3]{};     // red, green, blue
    bool labelBackground = false;

private:
    void PickColour(int32_t (&triple)[3], const char* prompt);
    void ShowFont();

    bool ready = false;
    bool changed = false;

    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog; when dataSetLoaded, a run that changed what the data file keeps marks the
// data set modified. True after OK.
bool runatomplotparams(wxWindow* parent, bool dataSetLoaded);
