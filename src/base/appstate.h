// The program-state block AppState: what belongs to the program rather than to a data set
// (constants, folders and file names, fonts, window geometry, import tables, output settings).
//
// Conventions: lengths in inches unless a field says otherwise; window geometry in pixels;
// angles in radians inside the program; fixed text fields are NUL-terminated 8-bit text cut
// at their array size; paths and file names are std::string of any length (UTF-8). Toolkit
// objects (fonts, cursors, the recent-file list) live in the GUI; the block holds them by
// pointer so that the core never sees a GUI header.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class wxFileHistory;
class wxFont;
class wxCursor;
class wxFileConfig;

// A font description, carried in the settings and data files as six integers
// (size, labelHalfHeight, weight, italic, extra1, extra2) and the face name on its own line.
struct FontRecord {
    double titleSpacing;     // inches added to a title line (PostScript frame, psFont only)
    int32_t size;            // points; sign ignored; at least 6 after FixFontRecord
    int32_t reserveTitle;    // psFont only: non-zero reserves a title line
    int32_t labelHalfHeight; // device units; half the label text height at the last drawing
    char faceName[256];      // face name; text-file readers keep at most 64 characters
    int32_t weight;          // 40 normal, 70 bold; 51 or more counts as bold
    int32_t italic;          // 0 upright, 1 italic
    int32_t extra1;          // stored and restored only
    int32_t extra2;          // stored and restored only
};

// Saved geometry of a window: one settings-file line of five integers in this order.
struct WindowRect {
    int32_t x, y;          // top-left corner, pixels
    int32_t width, height; // pixels
    int32_t state;         // stored and restored only; the start-up window writes 0 on close
};

// A toolkit size or point without the toolkit (converted where the GUI uses it).
struct ControlSize {
    int x, y;
};
struct PlotPoint {
    int x, y;
};

// The saved copy of the plot view (reset-scaling dialog).
struct SavedView {
    double viewScale[3];
    double viewZoom;
    double psOffsetX, psOffsetY;
    int32_t scalingMode;
    int32_t viewScaleKind;
    int32_t flag; // cleared by every save or restore
};

constexpr int kImportCodeCount = 26;       // import codes 0..25
constexpr int kImportChoiceCount = 23;     // positions of the import-format choice list
constexpr int kImportChoiceSlots = 24;     // label slots (23 used)
constexpr int kDataSetNameLimit = 100;     // names of data sets found in an import file
constexpr int kPrinterResLimit = 20;       // printer resolutions kept
constexpr int kPolyPointCount = 130;       // PostScript polygon point buffers
constexpr int kRecentFileCount = 9;        // recent data files
constexpr int kRecentFileFirstId = 5051;   // menu id of the first recent file

struct AppStateBlock {
    // ---- Scratch state, recent files and constants ----
    int32_t importScratchOpen = 0;   // quantum-chemistry scratch file: 0 closed, 1 open, 2 forces written
    int32_t useInputOrientation = 0; // 1: GAUSSIAN .log reader takes the input orientation
    wxFileHistory* fileHistory = nullptr; // recent data files (9, first id 5051); made by the GUI
    double epsilon = 0;  // comparison tolerance of geometry and symmetry code
    double sqrt2 = 0;    // square root of 2 (two different precisions at start-up, kept as such)
    double degToRad = 0; // degrees to radians: 0.01745329277777778, the value the files were made with
    double pi = 0;       // pi: 3.1415927, then 3.1415926536
    double twoPi = 0;    // 2 pi from the seven-decimal pi; not recomputed later
    double halfPi = 0;   // pi / 2

    // ---- Fonts ----
    FontRecord psFont{};      // PostScript title line
    FontRecord defaultFont{}; // template font; saved
    FontRecord textFont{};    // text (listing) windows and text printing; saved

    // ---- Scan buffer, folders and file names ----
    double scanValues[12] = {};      // numbers of one line scanned by the text-file readers
    std::string lastDirectory;       // folder the file dialogs open in
    std::string importButtonHelp;    // help text of the start-up window's import controls
    std::string dataFilePath;        // full path of the current data file, any length
    std::string startDirectory;      // program folder: absolute working directory at start-up
    std::string dataDirectory;       // folder of the user's data files; saved
    std::string dataFileName;        // file name of the current data set
    std::string importScratchPath;   // scratch file of the quantum-chemistry importers
    std::string cartesianForceFile;  // Cartesian force-matrix file, any length (data file: FCAR)

    // ---- Import-format tables and import options ----
    char importFormatNames[kImportCodeCount][16] = {}; // label of each import code
    char importExtensions[kImportCodeCount][5] = {};   // default extension with its "."; codes 0..23 saved
    char epsTitle[64] = {};          // title of EPS and PNG headers (stays empty)
    uint8_t dataModified = 0;        // the data set has unsaved changes

    // ---- Window geometry of the program's own windows ----
    WindowRect startupWindowRect{}; // saved
    WindowRect mainWindowRect{};    // saved
    WindowRect textWindowRect{};    // saved
    WindowRect zmatrixWindowRect{}; // saved

    // ---- Fonts of the toolkit, page and dialog layout ----
    wxFont* listFont = nullptr;      // fixed-pitch font of list boxes and list headers (GUI-owned)
    wxFont* textPrintFont = nullptr; // font of text printing (GUI-owned)
    int32_t paperId = 0;             // toolkit paper code of text printing (1 letter); saved
    int32_t resultsPresent = 0;      // calculation results exist for the data set
    int32_t sizerBorder = 0;         // pixels around every control in dialogs and panels
    int32_t beepEnabled = 0;         // error and completion beeps sound
    double marginRight = 0, marginLeft = 0, marginTop = 0, marginBottom = 0; // inches; saved

    // ---- Program strings ----
    std::string appName;           // "KELNARO"
    std::string helpProject;       // "Kelnaro.hhp"
    std::string dataFileExtension; // ".KNR"
    std::string textFileExtension; // ".KND"
    std::string versionTitle;      // "KELNARO V2.3 " with its trailing blank
    std::string appId;             // "wxKelnaro"
    std::string buildDate;         // "(08/29/11)"

    // ---- Open files and the current import ----
    FILE* auxFile = nullptr;     // short-lived text files
    FILE* psFile = nullptr;      // EPS or PostScript output
    FILE* scratchFile = nullptr; // binary scratch file of the calculation and importers
    int32_t importFormatIndex = 0;    // position last chosen in the import-format lists; saved
    int32_t importAsMolecule = 0;     // 0 "Crystal", 1 "Molecule"
    int32_t importFormat = 0;         // import code in progress
    int32_t dataSetCount = 0;         // data-set names found in the import file
    int32_t importSymmetrySource = 0; // 0 "Positions as xyz", 1 "Symbol (Hall, H-M, number)"
    int32_t importTypeSource = 0;     // 0 "Type", 1 "Label"
    std::string importFilePath;       // structure file being imported, any length
    char dataSetNames[kDataSetNameLimit][32] = {}; // data sets found in the import file

    // ---- Printing and graphics-output settings ----
    int32_t printerResIndex = 0;
    int32_t printerResCount = 0;               // at most 20
    int32_t printerResX[kPrinterResLimit] = {}; // dpi, 72..1200
    int32_t printerResY[kPrinterResLimit] = {}; // dpi
    int32_t showPrintDialog = 0;  // saved
    int32_t outputMode = 0;       // 0 none, 1 printing, 2 EPS/PostScript, 4 raster EPS
    int32_t printPortrait = 0;    // saved
    int32_t printOutputType = 0;  // 0 "Full page", 1 "Frame"; saved
    int32_t printSource = 0;      // 0 atoms plot, 3 spectra plot
    int32_t printBitmapMode = 0;
    int32_t psPortrait = 0;       // saved
    int32_t psLandscape = 0;
    double printFrame[4] = {};    // inches: x offset, y offset, width, height; saved
    int32_t maxMemoryKB = 0;      // banded bitmaps, KB; saved
    int32_t printBackground = 0;  // saved (reset to 0 by the preference reader)
    int32_t printHold = 0;
    int32_t printColour = 0;      // saved
    int32_t outputBackground = 0;
    int32_t printDirectPs = 0;
    int32_t bitmapBackground = 0;
    double deviceDpi = 0;
    double deviceDpiCopy = 0;
    double outputDpi = 0;         // dots per inch of the current device; saved
    double psFactor = 0;
    int32_t outputDevice = 0;     // 0 PICT, 1 printer band, 2 EPS/PS, 4 PNG, 5 preview
    int32_t outputPortrait = 0;
    int32_t outputMonochrome = 0; // the current output is black and white (0 on the screen)
    int32_t psMonochrome = 0;     // PostScript output in black and white
    int32_t patternSeries = 0;    // fill patterns of black-and-white atoms: 0 fine, 32 coarse
    double dashLengthDots = 0;
    double dashLength = 0;        // NRVS "Dash length (in.):"; saved
    double rasterDashLengthDots = 0;
    double outputScale = 0;
    double psScale = 0;
    double settingsUnitFactor = 0; // inches to the unit shown by the output dialogs; saved
    int32_t outputPlotKind = 0;   // 0 atoms, 1 spectra
    int32_t frameUnits = 0;       // 1 dots, 2 inches, 3 centimetres; saved
    int32_t pictBitmapDepth = 0;
    int32_t pictDestination = 0;  // 0 file, else clipboard; saved
    int32_t pictMetafile = 0;     // 1 vector, 0 bitmap; saved
    int32_t pictSpare1 = 0;       // saved
    int32_t pictSpare2 = 0;       // saved
    int32_t pictPatterns = 0;     // "Patterns (b/w) only"; saved
    int32_t printCheck2 = 0;
    int32_t scalingMode = 0;      // 0 automatic
    int32_t pictColorDepth = 0;
    double pictDotsPerUnit = 0;   // saved
    double pictFrameWidth = 0;    // inches; saved
    double pictFrameHeight = 0;   // inches; saved
    double cmPerInch = 0;
    double drawOriginX = 0;
    double drawOriginY = 0;
    double psPageWidthDots = 0;
    int32_t rasterDepthCopy = 0;
    int32_t pictDialogChoice = 0;
    int32_t epsPreview = 0;
    // The EPS dialog's "Screen Preview": a preview adds nothing to the file on this platform,
    // the choice only sets epsPreview. Not saved.
    int32_t psScreenPreview = 0;
    // The PostScript settings' "Preview color", 0 "Screen", 1 "b/w (1-bit)": no output reads
    // it; the raster dialog's OK sets it back to 0. Not saved.
    int32_t psPreviewColor = 0;
    int32_t rasterPixelSize = 0;  // saved
    int32_t bitmapDepth = 0;      // saved
    int32_t screenDepth = 0;
    int32_t outputFailed = 0;     // an output writer or the symmetry-file reader failed
    double rasterDotsPerUnit = 0; // saved
    double rasterFrameWidth = 0;  // inches; saved
    double rasterFrameHeight = 0; // inches; saved
    double savedOriginY = 0;
    double savedOriginX = 0;
    int32_t psColourWord = 0;
    double psDpi = 0;             // 0 is taken as 300; saved
    double psFrame[4] = {};       // inches: width, height, x offset, y offset; saved
    double greyTable[11] = {};    // output grey for input 0.0, 0.1, ... 1.0; first eight saved
    int32_t psNoBackground = 0;   // saved
    int32_t psBackgroundCheck = 0;
    int32_t psDestination = 0;    // saved
    int32_t psOutputType = 0;     // saved
    int32_t psDepthChoice = 0;
    int32_t greyCorrection = 0;   // saved
    double psPrintableWidth = 0;
    double paperMarginX = 0;      // inches; saved
    double psPrintableHeight = 0;
    double paperMarginY = 0;      // inches; saved
    double paperWidth = 0;        // inches; saved
    double paperHeight = 0;       // inches; saved
    char psLine[128] = {};
    double currentRgb[3] = {};    // 0..1
    int32_t rasterOption = 0;
    int32_t plotterUnits = 0;
    char plotterPort[5] = {};     // saved
    char plotUnitNames[2][4] = {};
    double dashRatio = 0;         // NRVS "   Dash ratio:"; saved

    // ---- Plot view, data-set state and rotations ----
    double viewZoom = 0;
    double psOffsetX = 0;
    double psOffsetY = 0;
    int32_t viewScaleKind = 0;
    int32_t panelColour = 0;      // packed colour 200, 200, 200
    int32_t dataState = 0;        // 0 none, 1 after New/Open/Import, 2 after a calculation
    int32_t chooserSave1 = 0, chooserSave2 = 0;
    void* drawPort = nullptr;     // device the plot renderers draw on
    // Rotation arrays act on row vectors (base/matrix.h states the convention).
    double rotationAxis[3] = {};        // axis of the next rotateorient; any non-zero length
    double viewRotation[3][3] = {};     // pending turn of the model; the identity between operations
    double viewRotationCopy[3][3] = {}; // viewRotation before the last rotateorient
    double stepRotation[3][3] = {};     // the turn of the last rotateorient
    double modelRotation[3][3] = {};    // every turn applied since the last calculation
    unsigned char* pngRowBuffer = nullptr;
    uint8_t finalPass = 0;
    int32_t pngRowBytes = 0;
    int32_t plotCanvasWord = 0;
    int32_t bandFirstRow = 0, bandLastRow = 0;
    double viewScale[3] = {};

    // ---- Import choice list, cursors, saved view, sizes and point buffers ----
    std::string importChoiceLabels[kImportChoiceSlots];
    int32_t importChoiceCount = 0;
    int32_t importCodeTable[kImportChoiceCount] = {};
    wxCursor* crossCursor = nullptr;
    wxCursor* standardCursor = nullptr;
    wxCursor* hourglassCursor = nullptr;
    wxCursor* customCursor1 = nullptr;
    wxCursor* customCursor2 = nullptr;
    wxCursor* sizingCursor = nullptr;
    SavedView savedView{};
    int32_t maxRasterWidth = 0;
    int32_t maxRasterHeight = 0;
    ControlSize buttonSize{};      // 60 x 20
    ControlSize wideButtonSize{};  // -1 x 20
    ControlSize smallButtonSize{}; // 40 x 20
    int32_t listFontSize = 0;      // 6..18; saved in the preference group only
    int32_t controlHeight = 0;
    PlotPoint polyPointsA[kPolyPointCount] = {};
    PlotPoint polyPointsB[kPolyPointCount] = {};
    void* outputWindow = nullptr;
    void* offscreenWorld = nullptr;
    uint32_t creatorCode = 0;      // four characters "KELN"
};

extern AppStateBlock AppState;

// The preferences object (created at start-up, deleted at exit).
extern wxFileConfig* appConfig;

// Fills the import-format tables and the constants; once at start-up.
void appdefaults();
