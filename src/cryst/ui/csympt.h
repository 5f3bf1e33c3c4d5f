// The point-group dialog "Symmetry - Point Group from Table": the 32 crystallographic point
// groups, the groups of the program's point-group files, the two linear groups and a
// point-group file of the user's choice.
#pragma once

#include "dialogs/validialog.h"

constexpr int kPointGroupEntries = 58;
constexpr int kBrowsedEntry = 57; // "Read .sym file :  ": the file named in the field

class Csympt : public Validialog {
public:
    // 1 after OK (the symmetry of the chosen group set), 0 after Cancel, "Change Symmetry
    // Option" or when the window cannot be created. Cancel leaves the data set as it was when
    // the dialog opened.
    int Run(wxWindow* parent);
    void BuildLayout();
    // Sets the symmetry of the chosen entry; false (data set unchanged) when the file cannot
    // be read or the representative space group not assigned.
    bool ApplyGroup();

    void OnOk(wxCommandEvent& event);
    void OnChangeOption(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnSelectGroup(wxCommandEvent& event);

    wxString fileName;
    int32_t groupIndex = 0; // entry 0..57

    // Label and code of an entry: codes 1..32 are point-group numbers, 101..125 the files of
    // the program's point-group folder, 200 the file named in the field.
    static const char* EntryLabel(int entry);
    static int EntryCode(int entry);
    // The file (without ".sym") of a code 101..125; null for any other code.
    static const char* CodeFileName(int code);

private:
    bool changeOption_ = false;

    wxDECLARE_EVENT_TABLE();
};
