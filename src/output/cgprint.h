// The print-graphics dialog: full page or frame, colour, print mode, the frame's size and
// offset in inches or centimetres, the pattern series, the memory limit of bitmap work and
// the printer resolution, all kept in AppState and stored on OK.
#pragma once

#include "dialogs/validialog.h"

class wxRadioBox;

// The units radio box of whichever graphics-output dialog is open (one at a time).
extern wxRadioBox* outputUnitsBox;

class Cgprint : public Validialog {
public:
    // Title by AppState.printSource ("Print Structure Image" for 0, "Print Vibrational
    // Spectra" otherwise); true after OK with the settings stored.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    // The frame fields shown again in the units now chosen (through inches).
    void ConvertFrameUnits();
    void OnUnits(wxCommandEvent& event);

private:
    double frameWork[4] = {}; // width, height, x offset, y offset in the shown units
    int32_t shownUnits = 0;   // 0 inches, 1 centimetres
    double offsetAcross = 0, sizeAcross = 0, offsetDown = 0, sizeDown = 0;
    int32_t outputType = 0;   // 0 full page, 1 frame
    int32_t unitsChoice = 0;  // 0 inches, 1 centimetres
    int32_t patternSeries = 0; // 0 fine, 1 coarse
    bool backgroundBox = false;
    bool colourBox = false;
    int32_t memoryKB = 0;
    int32_t resolutionChoice = 0; // entry of the printer resolution table
    int32_t printMode = 0;        // 0 standard, 1 direct PostScript, 2 bitmap

    wxDECLARE_EVENT_TABLE();
};
