// The "Basic Operating Parameters" dialog: angle-force units, kind and factor of the atomic
// displacements, list point size, initial rotation of the atoms window, default maximum bond
// length, the sound at the end of a calculation and the order of the final list of modes.
#pragma once

#include "dialogs/validialog.h"

#include <string>

constexpr int kBasicAngleUnitsId = 8176;
constexpr int kBasicDisplacementsId = 8220;
constexpr int kBasicLabelId = 9005; // shared by the four field labels
constexpr int kBasicPointSizeId = 8136;
constexpr int kBasicFactorId = 8764;
constexpr int kBasicRotationId = 8228;
constexpr int kBasicBondLengthId = 8765;
constexpr int kBasicSoundOnId = 8766;
constexpr int kBasicBrowseId = 8137;
constexpr int kBasicSoundLabelId = 9051;
constexpr int kBasicSoundFileId = 8767;
constexpr int kBasicSortId = 8273;

// List point sizes the dialog takes.
constexpr int32_t kListPointsMin = 6;
constexpr int32_t kListPointsMax = 18;

class Cbasic : public Validialog {
public:
    Cbasic();
    ~Cbasic() override;

    // True after OK with every value written back (the energy normalisation set to 1 and the
    // list font resized); false after Cancel, which also puts back the sound-file name that
    // Browse stores at once.
    bool Run(wxWindow* parent);
    // Controls and sizers in window (the dialog); fitted when fit is set.
    void BuildLayout(wxWindow* window, bool fit);
    // True when OK changed a value that the data file holds (angle units, displacement kind,
    // displacement factor, energy normalisation).
    bool DataFileValuesChanged() const { return dataFileValuesChanged; }

    void OnBrowse(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

private:
    void CopyIn();
    void KeepUnedited();
    void WriteBack();

    // Working copies; the controls are bound to these.
    double initialRotation = 0;
    double dispScale = 0;
    int32_t displacementKind = 0;
    int32_t angleForceUnits = 0;
    double defaultMaxBondLength = 0;
    bool soundOn = false;
    wxString soundFileName;
    int32_t sortModes = 0;
    int32_t listPoints = 0;

    std::string openingSoundFileName; // put back on Cancel
    bool dataFileValuesChanged = false;

    wxDECLARE_EVENT_TABLE();
};

// Settings > Basic Parameters, from either window (no parent): the dialog, and after OK a
// loaded data set marked modified when a value its file holds changed. True after OK.
bool runbasicparams(bool dataSetLoaded);
