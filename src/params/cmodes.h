// The "Select Mode for Atoms Display" dialog: the modes of the last calculation with their
// frequency and intensities, the mode whose displacements the atoms plot shows, and how the
// secondary atoms are drawn.
#pragma once

#include "dialogs/validialog.h"

#include <wx/string.h>

#include <cstdint>

class wxListBox;

constexpr int kModesListId = 8140;
constexpr int kModesHeaderId = 9008;
constexpr int kModesCurrentId = 9007;
constexpr int kModesSelectId = 8489;
constexpr int kModesPrimaryId = 9018;
constexpr int kModesSecondaryCountId = 9019;
constexpr int kModesSecondaryId = 8220;

// A row of the mode list (mode m, 1-based, of the first isotope configuration); the current
// line differs by one blank before the depolarisation ratio.
wxString modelistrow(int32_t mode, bool currentLine);

// Reads the displacements of mode m (1-based) from the displacement file into atomVectors,
// secondary atoms copying their primary atom. The record is read whole into a buffer first:
// false (nothing changed) when the file cannot be positioned there, the position lies outside
// the file or the record is short.
bool readmodevectors(int32_t mode);

class Cmodes : public Validialog {
public:
    ~Cmodes() override;

    // True after OK, with the secondary-atom choice stored; a mode selected stays either way.
    bool Run(wxWindow* parent);
    void BuildLayout();
    int ShowModes();

    void OnSelectMode(wxCommandEvent& event);
    void OnListDClick(wxCommandEvent& event);

    wxListBox* modeList = nullptr;
    int32_t secondaryMode = 0;

private:
    wxDECLARE_EVENT_TABLE();
};

// Settings > Mode.
bool runmodes(wxWindow* parent);
