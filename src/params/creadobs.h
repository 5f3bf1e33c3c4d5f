// The "Read Observed Spectra Data" dialog: how an observed spectrum file is read (kind,
// column, units, infrared resonance, baseline), for which isotope configuration, the sources
// of the spectra held, and deletion of one; and the slot through which every read goes.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

class wxSpinEvent;

constexpr int kReadObsConfigId = 8911;
constexpr int kReadObsKindId = 8122;
constexpr int kReadObsColumnId = 8910;
constexpr int kReadObsDeleteId = 8164;
constexpr int kReadObsUnitsId = 8206;
constexpr int kReadObsResonanceId = 8207;
constexpr int kReadObsBaselineId = 8220;
constexpr int kReadObsBaselineValueId = 8136;
constexpr int kReadObsInfraredSourceId = 9008;
constexpr int kReadObsRamanSourceId = 9009;
constexpr int kReadObsNrvsSourceId = 9010;

// Reads one observed spectrum file through windowServices.readObserved (kind and mode as
// ObservedSpectrumReader says); while that entry is empty it says "Read Observed Spectra:
// this function is not available yet.". Every read button and the OK of this dialog and of
// the NRVS parameters read through here.
void readobserved(int kind, int mode);

class Creadobs : public Validialog {
public:
    ~Creadobs() override;

    // True after OK (whatever the read then did), false after Cancel. Deletions happen at
    // once and outlast Cancel.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    // The three source lines of the configuration the spin control shows.
    void ShowSources();

    void OnIsotopeConfig(wxSpinEvent& event);
    void OnDelete(wxCommandEvent& event);

    int32_t isoConfig = 1; // 1..3
    int32_t kind = 0;      // 0 infrared, 1 Raman, 2 NRVS
    int32_t dataColumn = 2;
    int32_t units = 0;     // 0 eV, 1 cm-1
    int32_t resonance = 0; // 0 up, 1 down
    int32_t baselineMode = 0; // 0 none, 1 minimum, 2 value
    double baselineValue = 0;

private:
    wxDECLARE_EVENT_TABLE();
};

// Settings "Read Observed Spectra..." and the spectra parameters' "Read Observed".
bool runreadobs(wxWindow* parent);
