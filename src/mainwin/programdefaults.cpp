// InitProgramDefaults: the program's own strings, the import-format list and the first
// values of the window and output settings; the saved settings follow in startupdefaults.
#include "mainwin/programdefaults.h"

#include "base/appstate.h"
#include "base/colours.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "app/startupdefaults.h"
#include "dialogs/appimages.h"

#include <wx/sysopt.h>

#include <cstring>

// Position in the list -> import code; codes 17, 18 and 25 have no position, so no command
// imports them.
const ImportChoiceRow kImportChoiceList[kImportChoiceCount] = {
    {"Free-Form .INP", 0},   // 0
    {"CCDC FDAT", 1},        // 1
    {"SHELX .INS", 2},       // 2
    {"CIF", 3},              // 3
    {"DBWS", 4},             // 4
    {"LHPM", 5},             // 5
    {"ICSD - RETRIEVE", 6},  // 6
    {"ICSD - CANSND", 7},    // 7
    {"ICSD - Original", 8},  // 8
    {"ICSD - FINDIT", 19},   // 9
    {"ORTEP", 9},            // 10
    {"XTLVIEW", 10},         // 11
    {"RIETAN", 11},          // 12
    {"GSAS", 12},            // 13
    {"AM MINERAL", 13},      // 14
    {"FULLPROF", 14},        // 15
    {"PDB", 15},             // 16
    {"MERIX", 16},           // 17
    {"WIEN2K", 21},          // 18
    {"Holm ATOMS", 20},      // 19
    {"IZA (zeolites)", 22},  // 20
    {"GAUSSIAN .fchk", 23},  // 21
    {"GAUSSIAN .log", 24},   // 22
};

namespace {

// Largest raster image the PNG and bitmap writers make (pixels a side).
constexpr int32_t kMaxRasterEdge = 65535;
// Grey of the control panels (each component 0..255).
constexpr int kPanelGrey = 200;
// First geometry of the start-up, output and Z-matrix windows (pixels).
constexpr WindowRect kFirstWindowRect = {10, 10, 500, 400, 0};
// Raster output: pixel size 1, a 3 x 3 inch frame in dots, 72 dots per unit.
constexpr int32_t kRasterPixelSize = 1;
constexpr double kRasterFrameInches = 3.0;
constexpr int32_t kFrameUnitsDots = 1;
constexpr double kRasterDotsPerUnit = 72.0;
// Scaling mode of the plots at start-up (0 would be automatic scaling).
constexpr int32_t kStartScalingMode = 2;
// The toolkit's small control variant (wxWINDOW_VARIANT_SMALL).
constexpr int kSmallWindowVariant = 1;

uint32_t fourcharcode(const char* code)
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

void setprogramstrings()
{
    AppState.appName = "KELNARO";
    AppState.helpProject = "Kelnaro.hhp";
    AppState.dataFileExtension = ".KNR";
    AppState.textFileExtension = ".KND";
    AppState.versionTitle = "KELNARO V2.3 "; // the trailing blank is part of the title
    AppState.appId = "wxKelnaro";
    AppState.buildDate = "(08/29/11)";
    AppState.creatorCode = fourcharcode("KELN");
}

void setimportchoicelist()
{
    AppState.importChoiceCount = kImportChoiceCount;
    for (int i = 0; i < kImportChoiceCount; ++i) {
        AppState.importChoiceLabels[i] = kImportChoiceList[i].label;
        AppState.importCodeTable[i] = kImportChoiceList[i].code;
    }
}

} // namespace

void InitProgramDefaults()
{
    AppState.useInputOrientation = 1;
    setprogramstrings();
    wxSystemOptions::SetOption("window-default-variant", kSmallWindowVariant);
    CreateAppCursors();
    AppState.maxRasterWidth = kMaxRasterEdge;
    AppState.maxRasterHeight = kMaxRasterEdge;
    AppState.startupWindowRect = kFirstWindowRect;
    ModelData.outputWindowRect = kFirstWindowRect;
    AppState.zmatrixWindowRect = kFirstWindowRect;
    AppState.dataState = 0;
    identity3(AppState.viewRotation);
    identity3(AppState.modelRotation);
    AppState.panelColour = packrgb(kPanelGrey, kPanelGrey, kPanelGrey);
    AppState.scalingMode = kStartScalingMode;
    AppState.rasterPixelSize = kRasterPixelSize;
    AppState.rasterFrameWidth = kRasterFrameInches;
    AppState.rasterFrameHeight = kRasterFrameInches;
    AppState.frameUnits = kFrameUnitsDots;
    AppState.rasterDotsPerUnit = kRasterDotsPerUnit;
    AppState.importButtonHelp = "Import a structure file";
    setimportchoicelist();
    startupdefaults();
}
