// The "NRVS Parameters" dialog: the NRVS-active element, normalisation, line shape and width,
// drawing options, units and column of observed files, the direction, least-squares flag and
// scale of the four observed components of the main configuration, and the list of observed
// NRVS spectra with their read and delete buttons.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

constexpr int kNrvsActiveTypeId = 8136;
constexpr int kNrvsNormalizationId = 8207;
constexpr int kNrvsFixedFactorId = 8905;
constexpr int kNrvsLineShapeId = 8206;
constexpr int kNrvsWidthId = 8151;
constexpr int kNrvsVoigtId = 8904;
constexpr int kNrvsDashesId = 8210;
constexpr int kNrvsDashLengthId = 8901;
constexpr int kNrvsDashRatioId = 8902;
constexpr int kNrvsBarsOnlyId = 8800;
constexpr int kNrvsBarScaleId = 8211;
constexpr int kNrvsShowOrientationId = 8232;
constexpr int kNrvsUnitsId = 8220;
constexpr int kNrvsColumnId = 8310;
constexpr int kNrvsAvgScaleId = 8300;   // row "Avg.", column "Scale"
constexpr int kNrvsFirstAngleId = 8301; // theta, phi, scale of x; then y (8304), z (8307)
constexpr int kNrvsFirstLsqId = 8792;   // "LstSq" of Avg., x, y, z
constexpr int kNrvsReadConfigId = 8326; // "Read 1" .. "Read 3"
constexpr int kNrvsReadOrientId = 8329; // "Read Avg.", "Read x", "Read y", "Read z"
constexpr int kNrvsDeleteId = 8166;     // "Delete 1" .. "Delete 3", "Delete Avg." .. "Delete z"
constexpr int kNrvsConfigSourceId = 9028; // source labels of the rows "1-main", "2", "3"
constexpr int kNrvsOrientSourceId = 9007; // source labels of "Avg.", "x", "y", "z"
constexpr int kNrvsConfigCountId = 9037;  // count labels of "1-main", "2", "3"
constexpr int kNrvsOrientCountId = 9040;  // count labels of "Avg.", "x", "y", "z"

class Cnrvs : public Validialog {
public:
    ~Cnrvs() override;

    // True after OK with everything stored (and the data set marked modified); false after
    // Cancel. Reads and deletions take effect at once and outlast Cancel.
    bool Run(wxWindow* parent);
    // The stored values into the working copies; the average records of configurations 2
    // and 3 take the fixed factor at once.
    void LoadValues();
    void BuildLayout(wxWindow* parent, bool fit);
    // The source and count labels of the two grids.
    void UpdateDataList();

    void OnReadAverage(wxCommandEvent& event);
    void OnReadOriented(wxCommandEvent& event);
    void OnDeleteData(wxCommandEvent& event);
    void OnScaleText(wxCommandEvent& event);
    void OnFixedFactorText(wxCommandEvent& event);

    // Working copies, in the order of the controls.
    int32_t activeType = 0;
    int32_t normalization = 0;
    double fixedFactor = 0;
    int32_t lineShape = 0;
    double lineWidth = 0;   // cm-1
    double voigtFraction = 0;
    bool useDashes = false;
    double dashLength = 0;  // inches
    double dashRatio = 0;
    bool barsOnly = false;
    double barScale = 0;
    int32_t showOrientation = 0; // 0 none, 1 average, 2 x, 3 y, 4 z
    int32_t units = 0;           // 0 eV, 1 cm-1
    int32_t column = 2;
    bool lsq[4] = {};
    double theta[4] = {}, phi[4] = {}, scale[4] = {}; // degrees; [0] is the average

private:
    // Stores the column and units a read button uses; false (with the refusal) when the column
    // field does not hold 2 to 6.
    bool StoreReadSettings();
    // Keeps the two fixed-factor fields equal.
    void CopyTwin(int from, int to);

    bool ready = false; // set once the controls are bound

    wxDECLARE_EVENT_TABLE();
};

// Settings "NRVS Parameters..." and the NRVS Parameters buttons.
bool runnrvsparams(wxWindow* parent);
