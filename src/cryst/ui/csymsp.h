// The space-group dialog "Space-Group Symmetry": the symmetry of the data set from a
// Hermann-Mauguin symbol, a Hall symbol or a number, typed or taken from the HALL.DAT list.
#pragma once

#include "dialogs/validialog.h"

class wxListBox;

// The line of the HALL.DAT list last selected (0 at the start of each run).
extern int jsymline;

class Csymsp : public Validialog {
public:
    // 1 after OK with an accepted symbol, 0 after Cancel, "Change Option" or when the window
    // cannot be created. Cancel leaves the data set as it was when the dialog opened.
    int Run(wxWindow* parent);

    void CopyFromModel();
    void BuildLayout();
    // Fills the list from HALL.DAT and selects the line of ModelData.spaceGroupNumber;
    // 0 when the file cannot be opened.
    int FillGroupList();
    // Looks the symbol of the chosen kind up into the data set; false (data set unchanged)
    // when the look-up fails.
    bool ApplySymbol();

    void OnOk(wxCommandEvent& event);
    void OnChangeOption(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnResetList(wxCommandEvent& event);
    void OnSymbolKind(wxCommandEvent& event);
    void OnListDoubleClick(wxCommandEvent& event);

    wxListBox* groupList = nullptr;
    wxString hmText;
    wxString numberText;
    wxString hallText;
    int32_t symbolKind = 0;  // 0 Hermann-Mauguin, 1 Hall, 2 number
    int32_t volumeIndex = 0; // 0 Vol I (unique axis c), 1 Vol A (unique axis b)

private:
    void TakeLine();
    bool changeOption_ = false;

    wxDECLARE_EVENT_TABLE();
};
