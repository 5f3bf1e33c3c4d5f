// The custom symmetry dialog "Symmetry - Custom": a symbol, centric or acentric, the Bravais
// lattice, the monoclinic unique axis and the operator lines, with the space group derived
// from the lines on request.
#pragma once

#include "dialogs/validialog.h"

class wxListBox;

// Most operator lines the dialog keeps.
constexpr int kCustomLineMax = 48;

class Csymcu : public Validialog {
public:
    // True after OK (symmetry option 4, matrices built from the lines); false after Cancel,
    // "Change Symmetry Option..." or when the window cannot be created. Cancel leaves the
    // data set as it was when the dialog opened.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    // Rebuilds the list from the operator lines; false while the list does not exist.
    bool FillOperatorList();

    void OnOk(wxCommandEvent& event);
    void OnAddLine(wxCommandEvent& event);
    void OnChangeOption(wxCommandEvent& event);
    void OnDeleteLine(wxCommandEvent& event);
    void OnGetSymbol(wxCommandEvent& event);
    void OnEditLine(wxCommandEvent& event);
    void OnSelectLine(wxCommandEvent& event);

    wxListBox* operatorList = nullptr;
    wxString symbol;
    int32_t centricChoice = 0; // 0 Centric, 1 Acentric (the coding of ModelData.acentric)
    int32_t uniqueAxis = 1;    // radio position: 0 a, 1 b, 2 c
    int32_t lattice = 0;       // 0..6 for P, A, B, C, F, I, R
    wxString editLine;
    bool listReady = false;
    bool inversionFlag = false;
    int selectedLine = 0; // 0-based

private:
    // Copies the members into the controls without the edit field's handler taking it for
    // typing.
    void ShowMembers();
    // Stores the lattice choice in the data set (index and centring letter).
    void StoreLattice() const;
    void TakeModelSymbols();
    bool changeOption_ = false;
    bool showing_ = false;

    wxDECLARE_EVENT_TABLE();
};
