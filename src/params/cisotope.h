// The "Isotopes - Multiple Spectra" dialog: isotope configurations 2 and 3, each up to four
// atom types given new masses and a "Calculate" switch, beside the list of the atom types.
#pragma once

#include "base/modeldata.h"
#include "dialogs/validialog.h"

#include <cstdint>

constexpr int kIsoCalcIds[2] = {8173, 8792};
// Type and mass fields of configuration c (0: configuration 2), pair p.
constexpr int kIsoTypeIds[2][kIsoPairs] = {{8136, 8150, 8901, 8903}, {8310, 8312, 8314, 8316}};
constexpr int kIsoMassIds[2][kIsoPairs] = {{8149, 8151, 8902, 8904}, {8311, 8313, 8315, 8317}};
constexpr int kIsoListId = 8140;
constexpr int kIsoListHeaderId = 8737;

// Stores the typed pairs of both configurations with the pairs of a positive type first, in
// their order, and sets the pair counts, the number of configurations defined and the number
// calculated. A positive type that no atom type carries is warned about by the place it was
// typed in and stored all the same.
void storeisotopepairs(const int32_t (&types)[2][kIsoPairs], const double (&masses)[2][kIsoPairs],
                       const bool (&calculate)[2]);

class Cisotope : public Validialog {
public:
    ~Cisotope() override;

    // True after OK with the pairs stored (storeisotopepairs); false after Cancel.
    bool Run(wxWindow* parent);
    void BuildLayout();

    int32_t types[2][kIsoPairs]{};
    double masses[2][kIsoPairs]{};
    bool calculate[2] = {};

private:
    wxDECLARE_EVENT_TABLE();
};

// Input > Isotopes, the control window's and the atom types' "Isotopes...".
bool runisotopes(wxWindow* parent);
