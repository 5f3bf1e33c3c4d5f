// "Generated Atom Data": one picked generated atom (number, label, primary or lattice image,
// positions, fractional coordinates, motion) and what it measures with the picks before it,
// with the buttons that put those atoms under a manual force constant in a molecule.
#pragma once

#include "dialogs/validialog.h"
#include "model/pickgeometry.h"

#include <cstdint>

class Cgenat : public Validialog {
public:
    Cgenat();
    ~Cgenat() override;

    // Shows generated atom index (0-based) and records it as a pick; true after OK. An index
    // outside the generated atoms is refused with a message.
    bool Run(int32_t index, wxWindow* parent);

    void OnManualBond(wxCommandEvent& event);
    void OnManualAngle(wxCommandEvent& event);
    void OnManualTau(wxCommandEvent& event);
    void OnManualPsi(wxCommandEvent& event);

private:
    void BuildLayout();
    void FillData();
    void ShowValue(int labelId, int buttonId, bool shown, const wxString& text);

    int32_t atom = 0;
    int32_t firstOfFour = -1;
    double distance = 0;
    double angle = 0;
    double tau = 0;
    double psi = 0;
    bool manualAllowed = false;
    PickMeasures measures{};

    wxDECLARE_EVENT_TABLE();
};
