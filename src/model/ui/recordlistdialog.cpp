// The list handlers shared by the structure input's list editors.
#include "model/ui/recordlistdialog.h"

#include "model/ui/structurehooks.h"
#include "platform/msgservice.h"

#include <wx/listbox.h>

#include <cstdio>

// Only the pointers in the words are copied, so the strings they point at must outlive the dialog.
RecordListDialog::RecordListDialog(const RecordListWords& words) : words_(words) {}

int RecordListDialog::SelectedRecord() const
{
    if (!recordList)
        return -1;
    const int s = recordList->GetSelection();
    // A selected row that names no record, or no selection at all, gives -1.
    return s >= 0 && s < RecordCount() ? s : -1;
}

void RecordListDialog::ShowCurrentAfterChange()
{
    int32_t& current = CurrentRecord();
    const int32_t count = RecordCount();
    // Clamped into the records: with 3 records a current of 5 becomes 2, and with none it becomes
    // 0.
    if (current >= count)
        current = count > 0 ? count - 1 : 0;
    if (current < 0)
        current = 0;
    LoadCurrentRecord();
    // Updates stay off while the controls are written, so the text events this raises reach
    // OnEditRecord and OnSelectRecord and are ignored instead of storing a half-written row.
    updatesEnabled = false;
    TransferDataToWindow();
    RefreshList();
    Refresh();
    Update();
    updatesEnabled = true;
}

void RecordListDialog::OnNew(wxCommandEvent&)
{
    updatesEnabled = false;
    // AddRecord has already made the new record current and loaded it; on failure it has told the
    // user, and the controls are left as they were.
    if (AddRecord()) {
        TransferDataToWindow();
        RefreshList();
        Refresh();
    }
    updatesEnabled = true;
}

void RecordListDialog::OnDelete(wxCommandEvent&)
{
    // With no record, or no row selected, there is nothing to delete.
    const int s = SelectedRecord();
    if (RecordCount() <= 0 || s < 0) {
        Messages().Beep();
        return;
    }
    char question[96];
    std::snprintf(question, sizeof question, "Do you want to delete %s no. %d ?", words_.record,
                  s + 1);
    if (showmessage(question, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    RemoveRecords(s, 1);
    const int32_t count = RecordCount();
    // After a removal the last record becomes current: with 5 records, deleting no. 2 leaves 4 and
    // makes index 3 current.
    CurrentRecord() = count > 0 ? count - 1 : 0;
    ShowCurrentAfterChange();
}

void RecordListDialog::OnDeleteRange(wxCommandEvent&)
{
    transferfields(this, {words_.rangeFirstId, words_.rangeLastId});
    const int32_t count = RecordCount();
    // Only a first number beyond the records is refused with a message, e.g. 6 with 4 records.
    if (count < rangeFirst) {
        char refusal[96];
        std::snprintf(refusal, sizeof refusal, "Low limit greater than number of %s",
                      words_.records);
        showmessage(refusal, kCaptionError);
        return;
    }
    // The last number is cut to the count: with 4 records, 2 to 9 becomes 2 to 4, so k is 3 and
    // indexes 1 to 3 go; a first below 1 or a last before the first returns without a word.
    const int32_t last = rangeLast > count ? count : rangeLast;
    const int32_t k = last - rangeFirst + 1;
    if (rangeFirst < 1 || k < 1)
        return;
    char question[128];
    std::snprintf(question, sizeof question, "Delete %s numbers %d through %d ?", words_.records,
                  rangeFirst, last);
    if (showmessage(question, "", MsgButtons::YesNo) == MsgAnswer::Yes)
        RemoveRecords(rangeFirst - 1, k);
    // Reached after No as well, so the view is rebuilt either way.
    ShowCurrentAfterChange();
}

void RecordListDialog::OnSelectRecord(wxCommandEvent&)
{
    if (!updatesEnabled)
        return;
    const int s = SelectedRecord();
    if (s < 0)
        return;
    updatesEnabled = false;
    // The edit row goes into the old current record before the switch, so its typing is not lost.
    StoreEditRow();
    CurrentRecord() = s;
    LoadCurrentRecord();
    TransferDataToWindow();
    RefreshList();
    Refresh();
    if (recordList)
        recordList->Update();
    updatesEnabled = true;
}

void RecordListDialog::OnEditRecord(wxCommandEvent&)
{
    if (!updatesEnabled || RecordCount() <= 0)
        return;
    StoreEditRow();
    // Rebuilding the list writes no field, so no change event comes back.
    RefreshList();
    if (recordList)
        recordList->Update();
    // A sample drawn from the fields (the type's colour) follows what was typed.
    Refresh();
}
