// The "Coordination of Atoms" dialog of the Input Atoms dialog: limits and options of the
// coordination list, then the list itself (BONDS.KND) for the selected input atom or for all,
// shown in the coordination text window.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>
#include <string>

constexpr int kCoordWhichId = 8206;
constexpr int kCoordLabelId = 9005; // every limit label
constexpr int kCoordAtomTextId = 9007;
constexpr int kCoordCentralId = 8136;
constexpr int kCoordLigandId = 8149;
constexpr int kCoordAnglesLimitId = 8201;
constexpr int kCoordDoAnglesId = 8896;
constexpr int kCoordUseRadiiId = 8897;
constexpr int kCoordFactorId = 8898;

class Ccoord : public Validialog {
public:
    Ccoord();
    ~Ccoord() override;

    // atomNumber: the input atom selected in the caller (1-based). True when OK was pressed
    // and the list was written and shown; false after Cancel (no setting changed, no file),
    // when the window cannot be made, or when the list could not be written (after its
    // message; the settings of OK are kept).
    bool Run(int32_t atomNumber, wxWindow* parent);
    // The five rows in a vertical sizer, set on the dialog and fitted.
    void BuildLayout();

private:
    bool doAngles = false;
    double centralLimit = 0;
    double ligandLimit = 0;
    int32_t whichAtoms = 0;
    int32_t atomNumber = 0;
    bool useRadii = false;
    double radiiFactor = 0;
    double angleLimit = 0;
};
