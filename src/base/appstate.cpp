// The program-state block and appdefaults: import-format tables and numeric constants.
#include "base/appstate.h"
#include "base/strutil.h"

AppStateBlock AppState;
wxFileConfig* appConfig = nullptr;

namespace {

struct ImportCodeRow {
    const char* name;
    const char* extension;
};

// Import codes 0..25: label and default file extension.
const ImportCodeRow kImportCodes[kImportCodeCount] = {
    {"FreeForm (.INP)", ".inp"},  // 0
    {"CCDC FDAT", ".fdt"},        // 1
    {"SHELX-93", ".ins"},         // 2
    {"CIF", ".cif"},              // 3
    {"DBWS", ".dbw"},             // 4
    {"LHPM", ".lhp"},             // 5
    {"ICSD-RETRIEVE", ".ret"},    // 6
    {"ICSD-CAN/SND", ".cry"},     // 7
    {"ICSD-Original", ".ret"},    // 8
    {"ORTEP", ".ort"},            // 9
    {"XTLVIEW", ".xtl"},          // 10
    {"RIETAN", ".xyz"},           // 11
    {"GSAS", ".exp"},             // 12
    {"Am Mineral", ".amc"},       // 13
    {"FULLPROF", ".pcr"},         // 14
    {"PDB", ".pdb"},              // 15
    {"MERIX", ".str"},            // 16
    {"KELNARO (.MOT)", ".mot"},   // 17
    {"KELNARO (.KNR)", ".knr"},   // 18
    {"ICSD-FINDIT", ".fnd"},      // 19
    {"Holm ATOMS", ".inp"},       // 20
    {"WIEN2K", ".stw"},           // 21
    {"IZA (zeolites)", ".iza"},   // 22
    {"GAUSSIAN .FCHK", ".fch"},   // 23
    {"GAUSSIAN .LOG", ".log"},    // 24
    {"ADF .ADF", ".adf"},         // 25
};

// Seven-decimal pi and the degree factor the program's files and listings were made with;
// they differ from the exact values on purpose and are kept.
constexpr double kStartPi = 3.1415927;
constexpr double kDegToRad = 0.01745329277777778;
constexpr double kStartEpsilon = 0.0005;
constexpr double kStartSqrt2 = 1.414213562;

} // namespace

void appdefaults()
{
    for (int code = 0; code < kImportCodeCount; ++code) {
        copyfield(AppState.importFormatNames[code], kImportCodes[code].name);
        copyfield(AppState.importExtensions[code], kImportCodes[code].extension);
    }
    AppState.beepEnabled = 1;
    AppState.epsilon = kStartEpsilon;
    AppState.sqrt2 = kStartSqrt2;
    AppState.degToRad = kDegToRad;
    AppState.pi = kStartPi;
    AppState.twoPi = AppState.pi + AppState.pi;
    AppState.halfPi = AppState.pi / 2.0;
}
