// The list editors of the structure input (Input Atoms, Atom Types): one record array shown
// as a list, the edit row of the current record, New, Delete and Delete Range. The handlers
// of the list are the same for each; a dialog says how its records are counted, added,
// removed, loaded into the edit row and stored from it.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

class wxCommandEvent;
class wxListBox;

// The words and fields a list editor's questions and its range use.
struct RecordListWords {
    const char* record;  // one record, in "Do you want to delete atom no. 3 ?"
    const char* records; // the records, in "Delete input atoms numbers 1 through 3 ?"
    int rangeFirstId;    // the fields of Delete Range
    int rangeLastId;
};

class RecordListDialog : public Validialog {
public:
    explicit RecordListDialog(const RecordListWords& words);

    // A new record after the last, made current.
    void OnNew(wxCommandEvent& event);
    // The selected record removed after the user's OK; a beep when none is selected.
    void OnDelete(wxCommandEvent& event);
    // The records rangeFirst to rangeLast (cut to the last record) removed after the user's Yes.
    void OnDeleteRange(wxCommandEvent& event);
    // The edit row stored into the current record, then the selected record made current.
    void OnSelectRecord(wxCommandEvent& event);
    // An edit of the row goes straight into the current record and its list line.
    void OnEditRecord(wxCommandEvent& event);

    int32_t rangeFirst = 0; // 1-based
    int32_t rangeLast = 0;

protected:
    // The number of records (0 while the array is missing) and the current one (0-based).
    virtual int32_t RecordCount() const = 0;
    virtual int32_t& CurrentRecord() = 0;
    // Appends a record with its fresh values and makes it current; false (having said why)
    // when no room can be made.
    virtual bool AddRecord() = 0;
    // Removes count records from first (0-based) on.
    virtual void RemoveRecords(int32_t first, int32_t count) = 0;
    // The current record into the edit members, and the edit row's controls into the
    // current record.
    virtual void LoadCurrentRecord() = 0;
    virtual void StoreEditRow() = 0;
    // The list lines and the labels around the list, from the records.
    virtual void RefreshList() = 0;

    // The current record brought into the list (the last one when beyond it, 0 when none),
    // its fields reloaded and written to the controls, and the list rebuilt.
    void ShowCurrentAfterChange();
    // The list's selected row when it names a record, else -1.
    int SelectedRecord() const;

    wxListBox* recordList = nullptr;
    bool updatesEnabled = false; // off while the dialog itself writes the controls

private:
    RecordListWords words_;
};
