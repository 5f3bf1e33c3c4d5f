// The "PNG Raster Files" dialog: pixel size, frame size and its units, nominal resolution,
// fill patterns and memory budget of PNG output; on OK it writes the plot.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

class wxRadioBox;

constexpr int kRasterPixelSizeId = 18496;
constexpr int kRasterUnitsId = 18484;
constexpr int kRasterAcrossId = 18477;
constexpr int kRasterDownId = 18478;
constexpr int kRasterCompressId = 18483;
constexpr int kRasterResolutionId = 18465;
constexpr int kRasterDotsPerUnitId = 18497;
constexpr int kRasterPatternsId = 18498;
constexpr int kRasterMemoryId = 18491;
constexpr int kRasterLabelId = 18471;

// Items of the pixel-size box.
constexpr int kRasterMonoItem = 0;
constexpr int kRaster8BitItem = 1;
constexpr int kRaster16BitItem = 2;
constexpr int kRaster24BitItem = 3;

class Craster : public Validialog {
public:
    Craster();
    ~Craster() override;

    // Shows the dialog for plot which (0 atoms, 1 spectra) of the window named windowName;
    // after OK stores the settings and writes the PNG file. True after OK.
    bool Run(int which, wxWindow* parent, const wxString& windowName);
    void BuildLayout(wxWindow* parent, bool fit);
    void OnUnits(wxCommandEvent& event);
    // Converts the frame fields from the units they are shown in to the units now selected;
    // false (units kept, message shown) when a field is not a number or the dots per unit
    // are 0 or less.
    bool ConvertFrameUnits();
    void PrepareWindow();
    bool Validate() override;

    int32_t pixelSizeIndex = 0;
    double frameAcross = 0, frameDown = 0; // in the shown units
    double dotsPerUnitField = 0;           // dots per shown unit
    int32_t unitsIndex = 0;                // 0 dots, 1 inches, 2 centimetres
    int32_t patternIndex = 0;              // 0 fine, 1 coarse
    int32_t memoryKB = 0;
    bool compressFlag = false;
    int currentUnits = 0;      // units of the shown fields: 1 dots, 2 inches, 3 centimetres
    double frameInches[2] = {}; // width, height
    double dpiWork = 0;         // dots per inch; keeps AppState.outputDpi while writing
    int screenDepth = 0;        // bits a pixel of the main screen; above 14 counts as 32
    wxString windowName;
    wxRadioBox* outputUnitsBox = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
