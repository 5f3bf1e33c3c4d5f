// The PICT output dialog: destination, vector or bitmap, colour, depth, the frame in dots,
// inches or centimetres with its dots per unit, patterns and the memory for bitmap bands; on
// OK it stores the choices and runs the matching picture writer.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>
#include <string>

class Cpict : public Validialog {
public:
    Cpict() = default;
    ~Cpict() override = default;

    // whichPlot 0 atoms, 1 spectra; true after a writer was called.
    bool Run(int whichPlot, wxWindow* parent, const wxString& windowName);
    void BuildLayout(wxWindow* parent, bool fit);
    void ConvertFrameUnits();
    bool SetWindowTitle();

    // The bitmap depth the last OK chose (1, 16 or 32).
    int BitDepth() const { return bitDepth; }

    double acrossValue = 0;
    double downValue = 0;
    int32_t destinationIndex = 0;
    int32_t colorIndex = 1;
    int32_t unitsIndex = 1;
    int32_t imageTypeIndex = 0;
    int32_t patternIndex = 0;
    int32_t depthIndex = 0;
    double dotsPerUnitValue = 0;
    int32_t memoryKB = 0;
    bool backgroundFlag = true;
    double frameWorkX = 0, frameWorkY = 0;
    double frameInchesX = 0, frameInchesY = 0;
    int fieldUnits = 2;
    int bitDepth = 16;
    std::string windowName;

private:
    void OnPaint(wxPaintEvent& event);
    void OnUnits(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    // False (with the message) when the fields would give 0 or fewer dots per inch.
    bool dotsperunitok(double dotsPerUnit, int units);

    wxDECLARE_EVENT_TABLE();
};

// Control ids of the dialog.
constexpr int kPictDestinationId = 18468;
constexpr int kPictImageTypeId = 18536;
constexpr int kPictBackgroundId = 18481;
constexpr int kPictColorId = 18469;
constexpr int kPictDepthId = 18552;
constexpr int kPictUnitsId = 18484;
constexpr int kPictAcrossId = 18477;
constexpr int kPictDownId = 18478;
constexpr int kPictDotsPerUnitId = 18467;
constexpr int kPictPatternsId = 18498;
constexpr int kPictMemoryId = 18551;
