// The "Title/Axes" dialog: the data set's title, the unit cell and the three lattice
// translation flags; OK stores them and lets the model derive the crystal system and propose
// pre-calculation rotations.
#pragma once

#include "dialogs/validialog.h"

constexpr int kTitleFieldId = 8121;
constexpr int kCellFieldId = 8130;      // + 0..5: a, b, c, alpha, beta, gamma
constexpr int kTranslationBoxId = 8691; // + 0..2: a-axis, b-axis, c-axis

// The title as the data set keeps it: line breaks and tabs become blanks, at most 80
// characters.
wxString onelinetitle(const wxString& text);

class Ctitleaxes : public Validialog {
public:
    ~Ctitleaxes() override;

    // True after OK (the model then holds the new values), false after Cancel or when the
    // window cannot be made (the model unchanged).
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    // OK: the fields must read and lie within their limits, and the angles must make a cell
    // of positive volume.
    void OnOk(wxCommandEvent& event);

    double editA = 0, editB = 0, editC = 0;             // Angstrom
    double editAlpha = 0, editBeta = 0, editGamma = 0; // degrees
    wxString editTitle;
    bool translateA = false, translateB = false, translateC = false; // translations used

private:
    wxDECLARE_EVENT_TABLE();
};

// The runner of the New command's first step.
bool runtitleaxes(wxWindow* parent);
