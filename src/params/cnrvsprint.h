// The "Text File with Spectral Data" dialog: which spectrum goes into the spectral-data text
// file (infrared, Raman, NRVS or the PED curves), as a curve or as bars, in cm-1 or meV, on a
// grid or at the observed frequencies; OK stores the choices and has the file written.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

constexpr int kPrintKindId = 8776;
constexpr int kPrintUnitsId = 8206;
constexpr int kPrintModeId = 8207;
constexpr int kPrintSourceId = 8174;
constexpr int kPrintIntervalId = 8136;
constexpr int kPrintLowId = 8150;
constexpr int kPrintHighId = 8151;

class Cnrvsprint : public Validialog {
public:
    ~Cnrvsprint() override;

    // True after OK, when the options are stored and the file has been asked for and written
    // (whatever the writer then reported); false after Cancel.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    // The stored options into the members, the three frequencies in the stored units.
    void LoadFromModel();
    // The members into the stored options (all but the units), the frequencies from the
    // stored units into cm-1. Observed frequencies asked for an infrared or Raman spectrum
    // that the current configuration does not hold fall back to the grid, with a warning.
    void StoreToModel();
    void OnUnits(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    int32_t kind = 0;                                 // 0 infrared, 1 Raman, 2 NRVS, 3 PED
    int32_t units = 0;                                // 0 cm-1, 1 meV
    int32_t mode = 0;                                 // 0 curve, 1 bars
    int32_t frequencySource = 0;                      // 0 the grid, 1 the observed frequencies
    double interval = 0, lowLimit = 0, highLimit = 0; // in the units shown

private:
    // Shows the members and remembers what each frequency field shows for which value.
    void ShowValues();
    // After a transfer from the window: a frequency field still showing the text it was given
    // keeps the exact value behind that text, so that a change of units and back, or an OK,
    // does not turn the rounding of the text into a new value.
    void KeepShownValues();
    // The refusals of OK: a grid needs an interval above 0, and no high limit may lie below
    // the low one. False after the message.
    bool CheckGrid() const;
    bool UsesGrid() const;

    double* Frequency(int i);
    double loaded[3]{};
    wxString shown[3];

    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog over the window (the spectra window's "Spectral Data Text File..."); true
// after OK.
bool runspectraltextfile(wxWindow* parent);
