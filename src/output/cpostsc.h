// "PostScript Output": the dialog through which a plot window writes its plot as EPS to a
// file or to the printer, with the frame shown in dots, inches or centimetres.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>
#include <string>

class wxRadioBox;

// Control ids of the dialog.
enum CpostscId {
    kPsBackgroundId = 18481,
    kPsColourId = 18485,
    kPsDestinationId = 18468,
    kPsOutputTypeId = 18469,
    kPsOrientationId = 18490,
    kPsUnitsId = 18484,
    kPsOffsetAcrossId = 18486,
    kPsOffsetDownId = 18487,
    kPsSizeAcrossId = 18488,
    kPsSizeDownId = 18489,
    kPsMemoryId = 18491,
    kPsScreenPreviewId = 18492,
    kPsSettingsId = 18493,
    kPsMemoryLabelId = 18494,
    kPsNoteId = 18495,
};

// The writer the dialog calls on OK with the page rectangle in dots (writeepsfile unless a
// test replaces it).
using EpsRequestWriter = bool (*)(double x, double y, double width, double height, int which);
extern EpsRequestWriter epsRequestWriter;

class Cpostsc : public Validialog {
public:
    Cpostsc() = default;
    ~Cpostsc() override = default;

    // which: 0 atoms plot, 1 spectra plot; the window name goes into the title. True when OK
    // was pressed and the writer was called.
    bool Run(int which, wxWindow* parent, const std::string& windowName);

    void BuildLayout(bool fit);
    // The four frame fields from the units shown into the units now selected.
    void ConvertFrameUnits();
    // The title with the window's name; the memory row and the 3D note are hidden.
    void PrepareWindow();

    void OnSettings(wxCommandEvent& event);
    void OnUnits(wxCommandEvent& event);

private:
    bool colour = false;
    bool screenPreview = false;
    double offsetAcross = 0, offsetDown = 0, sizeAcross = 0, sizeDown = 0;
    int32_t destination = 0;  // 0 printer, 1 file
    int32_t orientation = 0;  // 0 portrait, 1 landscape
    int32_t outputType = 0;   // 0 full page, 1 frame
    int32_t unitsIndex = 0;   // 0 dots, 1 inches, 2 centimetres
    bool background = false;
    int32_t memoryKB = 0;
    double frameInUnits[4] = {};  // width, height, x offset, y offset in currentUnits
    double frameInInches[4] = {}; // the same in inches
    int32_t currentUnits = 2;     // 1 dots, 2 inches, 3 centimetres
    std::string windowName;
    wxRadioBox* unitsBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
