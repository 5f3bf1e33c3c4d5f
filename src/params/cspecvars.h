// The "Spectra Plotting Parameters" dialog: scale and wavenumber window of the spectra plot,
// infrared and Raman line widths and maxima, the infrared mode, the Raman factors, the motion
// scale, the drawing line width, the print options, the spectra font and the four PED curves
// with their colours, line width and weighting; its buttons open the NRVS parameters and the
// observed-spectra dialogs over it.
#pragma once

#include "base/appstate.h"
#include "dialogs/validialog.h"

#include <cstdint>

constexpr int kSpecMinTransId = 8784;
constexpr int kSpecDispScaleId = 8787;
constexpr int kSpecHScaleId = 8781;
constexpr int kSpecDrawWidthId = 8791;
constexpr int kSpecRamanAId = 8779;
constexpr int kSpecRamanBId = 8780;
constexpr int kSpecMaxIrId = 8785;
constexpr int kSpecMaxRamanId = 8786;
constexpr int kSpecIrModeId = 8206;
constexpr int kSpecPrintTitleId = 8773;
constexpr int kSpecPrintSpeciesId = 8790;
constexpr int kSpecWidthIrId = 8788;
constexpr int kSpecWidthRamanId = 8789;
constexpr int kSpecLowId = 8783;
constexpr int kSpecHighId = 8782;
constexpr int kSpecPedWidthId = 8989;
constexpr int kSpecPedModeId = 8233;
constexpr int kSpecCurveIds[4] = {8990, 8991, 8992, 8993};
// Red, green, blue of curves 1 to 4.
constexpr int kSpecCurveColourIds[4][3] = {{8136, 8149, 8150},
                                           {8151, 8901, 8902},
                                           {8903, 8904, 8905},
                                           {8900, 8300, 8301}};
constexpr int kSpecFontId = 8592;
constexpr int kSpecFontDescriptionId = 9029;
constexpr int kSpecNrvsParamsId = 8967;
constexpr int kSpecReadObservedId = 8968;

class Cspecvars : public Validialog {
public:
    Cspecvars();
    ~Cspecvars() override;

    // True after OK with every field and curve stored; false after Cancel. While marksDataSet
    // is set, an OK (even one whose curve reading failed before Cancel) and a font chosen mark
    // the data set modified.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);

    void OnOK(wxCommandEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnNrvsParams(wxCommandEvent& event);
    void OnReadObserved(wxCommandEvent& event);

    bool marksDataSet = true;

    double minTransIr = 0, dispScale = 0, hScale = 0, drawLineWidth = 0;
    double ramanFactorA = 0, ramanFactorB = 0, maxIntIr = 0, maxIntRaman = 0;
    int32_t irResonanceUp = 0;
    bool printTitle = false, printSpecies = false;
    double lineWidthIr = 0, lineWidthRaman = 0; // cm-1
    double lowLimit = 0, highLimit = 0;         // cm-1
    int32_t pedLineWidth = 0;                   // cm-1
    int32_t pedMode = 0;                        // ModelData.specKind
    int32_t curveColour[4][3]{};
    wxString curveText[4];

private:
    void ShowFont();
    // The limits in force beyond the validators': the two line widths above 0. False after
    // the refusal message.
    bool CheckPositive() const;
    void Store();

    bool stored = false;

    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog; marks the data set only when dataSetLoaded. True after OK.
bool runspectraparams(wxWindow* parent, bool dataSetLoaded);
