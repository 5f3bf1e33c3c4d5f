// "PostScript Settings": resolution, transfer function, paper size and margins of PostScript
// output, opened from the PostScript output dialog.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

// Control ids of the dialog.
enum CpssetId {
    kPssDpiLabelId = 18466,
    kPssDpiId = 18497,
    kPssTransferId = 18468,
    kPssCustomId = 18539,
    kPssMarginAcrossId = 18486,
    kPssMarginDownId = 18487,
    kPssSizeAcrossId = 18488,
    kPssSizeDownId = 18489,
    kPssPreviewColourId = 18536,
};

class Cpsset : public Validialog {
public:
    Cpsset() = default;
    ~Cpsset() override = default;

    // True when closed with OK and the settings were stored.
    bool Run(wxWindow* parent);
    void BuildLayout();
    // "Set Custom Function...": the transfer table dialog, which stores on its own OK.
    void OnSetCustomFunction(wxCommandEvent& event);

private:
    double dotsPerUnit = 0, marginAcross = 0, marginDown = 0, sizeAcross = 0, sizeDown = 0;
    int32_t transferChoice = 0;
    int32_t previewChoice = 0;

    wxDECLARE_EVENT_TABLE();
};
