// The shared run, navigation and save questions of the Urey-Bradley record editors.
#include "auto/ubeditor.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"

#include <wx/textctrl.h>

#include <memory>
#include <utility>

wxBEGIN_EVENT_TABLE(UbRecordEditor, Validialog)
    EVT_BUTTON(kUbEditorLastId, UbRecordEditor::OnLast)
    EVT_BUTTON(kUbEditorNextId, UbRecordEditor::OnNext)
wxEND_EVENT_TABLE()

UbRecordEditor::~UbRecordEditor() = default;

void UbRecordEditor::KeepWhenUnedited(int id, double* member, std::function<double()> stored)
{
    kept_.push_back({id, member, std::move(stored), wxString()});
}

// Controls into the members; a field left as shown keeps the stored value in full.
void UbRecordEditor::ReadControls()
{
    TransferDataFromWindow();
    KeepUnedited();
}

// Members of fields left as shown back to the stored values.
void UbRecordEditor::KeepUnedited()
{
    for (const Kept& k : kept_) {
        auto* field = wxDynamicCast(FindWindow(k.id), wxTextCtrl);
        if (field != nullptr && field->GetValue() == k.shown)
            *k.member = k.stored();
    }
}

// Record current into the members and the controls, with the title.
void UbRecordEditor::ShowCurrent()
{
    LoadMembers();
    TransferDataToWindow();
    for (Kept& k : kept_) {
        auto* field = wxDynamicCast(FindWindow(k.id), wxTextCtrl);
        k.shown = field != nullptr ? field->GetValue() : wxString();
    }
    ShowTitle();
    Refresh();
}

void UbRecordEditor::DropAppended()
{
    Array a = Records();
    if (a.count > 0)
        Drop(a.count - 1);
}

void UbRecordEditor::ShowTitle()
{
    const Array a = Records();
    SetControlLabel(kUbEditorTitleId, wxString::Format("%s Urey-Bradley %s number %d",
                                                       newCount != 0 ? "Add" : "Revise", a.noun,
                                                       current));
    SetControlLabel(kUbEditorNextId, current < a.count ? "Next" : "New");
}

bool UbRecordEditor::IsChanged()
{
    ReadControls();
    return Differs();
}

bool UbRecordEditor::Run(int32_t number, bool isNew, wxWindow* parent)
{
    Array a = Records();
    if (number < 1 || number > a.count) {
        if (isNew && a.count > 0)
            DropAppended();
        return false;
    }
    // What Cancel puts back: the array before the caller appended its record.
    std::unique_ptr<UbSnapshot> opening;
    if (isNew) {
        DropAppended();
        opening = std::make_unique<UbSnapshot>();
        ++a.count; // the zeroed slot is the new record again
    } else {
        opening = std::make_unique<UbSnapshot>();
    }
    if (!Create(parent, a.title, a.helpKey)) {
        opening->restore();
        return false;
    }
    current = number;
    newCount = isNew ? 1 : 0;
    freshRecord = false;
    if (isNew && InitNew())
        freshRecord = true;
    BuildLayout();
    ShowCurrent();
    if (RunModal() == kOkId) { // the controls are in the members
        KeepUnedited();
        Store();
        return true;
    }
    opening->restore();
    return false;
}

void UbRecordEditor::OnNext(wxCommandEvent&)
{
    Array a = Records();
    if (current >= a.count) {
        if (current >= a.capacity && !Grow()) {
            errormessage("%s", a.growFailure);
            return;
        }
        ++a.count;
        ++newCount;
    }
    ReadControls();
    if (Differs() || freshRecord) {
        const std::string q = std::string("Save changes to current Urey-Bradley ") + a.noun + " ?";
        if (showmessage(q, "", MsgButtons::YesNo) == MsgAnswer::Yes)
            Store();
        freshRecord = false;
    }
    ++current;
    ++a.selection;
    if (newCount != 0 && InitNew())
        freshRecord = true;
    ShowCurrent();
}

void UbRecordEditor::OnLast(wxCommandEvent&)
{
    if (current < 2)
        return;
    Array a = Records();
    if (IsChanged() || freshRecord) {
        if (showmessage(a.lastQuestion, "", MsgButtons::YesNo) == MsgAnswer::Yes) {
            ReadControls();
            Store();
        } else if (newCount != 0) {
            DropAppended();
        }
        freshRecord = false;
    } else if (newCount != 0) {
        DropAppended();
    }
    newCount = 0;
    --current;
    --a.selection;
    ShowCurrent();
}
