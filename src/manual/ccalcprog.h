// The calculation's progress window: a heading, three status lines taken from ModelData at
// each progress point, and a Cancel button whose press is reported once.
#pragma once

#include "model/calcprogress.h"

#include <wx/dialog.h>

#include <chrono>

class wxStaticText;

// Ids of the window's texts.
enum {
    kProgressHeading = 8722,
    kProgressLine1 = 8723,
    kProgressLine2 = 8724,
    kProgressLine3 = 8755,
};

class Ccalcprog : public wxDialog, public CalcProgress {
public:
    // Builds the window hidden, resets the progress lines and polls once.
    explicit Ccalcprog(wxWindow* parent);
    ~Ccalcprog() override;

    // The three lines of ModelData into the window; false (nothing refreshed) once after a
    // Cancel, and the press is forgotten.
    bool UpdateProgress() override;
    // Dispatches the pending events once.
    void Yield() override;
    // Asks for a refresh when the lines were last shown a tenth of a second ago or more.
    bool Passed(CalcStep step, int64_t done, int64_t total) override;

    // The Cancel button and the close box: records the press, the window stays.
    void OnCancel(wxCommandEvent& event);
    // Escape: noted for the calculation's next checkpoint, which asks whether to stop.
    void OnCharHook(wxKeyEvent& event);

private:
    bool cancelled_ = false;
    std::chrono::steady_clock::time_point shown_; // the lines were last refreshed
    wxStaticText* heading_ = nullptr;
    wxStaticText* line1_ = nullptr;
    wxStaticText* line2_ = nullptr;
    wxStaticText* line3_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
