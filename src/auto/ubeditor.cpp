// The shared run, navigation and save questions of the Urey-Bradley record editors.
#include "auto/ubeditor.h"

#include "base/modeldata.h"
#include "dialogs/validators.h"
#include "platform/msgservice.h"

#include <wx/textctrl.h>

#include <memory>
#include <utility>

// Last and Next are the dialog's only buttons with handlers here; OK and Cancel are left to the
// base dialog and Run.
wxBEGIN_EVENT_TABLE(UbRecordEditor, Validialog)
    EVT_BUTTON(kUbEditorLastId, UbRecordEditor::OnLast)
    EVT_BUTTON(kUbEditorNextId, UbRecordEditor::OnNext)
wxEND_EVENT_TABLE()

UbRecordEditor::~UbRecordEditor() = default;

void UbRecordEditor::KeepWhenUnedited(int id, double* member, std::function<double()> stored)
{
    // The shown text starts empty and is set by each ShowCurrent, so a field counts as unedited
    // only against the text of the record shown last.
    kept_.push_back({id, member, std::move(stored), wxString()});
}

void UbRecordEditor::CheckRange(int id, const char* name, SpecValue value)
{
    ranged_.push_back({id, name, value});
}

void UbRecordEditor::CheckWindow(int lowId, const char* lowName, int highId, const char* highName)
{
    windows_.push_back({lowId, lowName, highId, highName});
}

// Relies on Validate having made every validator read its field first; a field with neither a
// double nor an integer validator, or an unknown id, reads as 0.
double UbRecordEditor::FieldValue(int id)
{
    wxWindow* w = FindWindow(id);
    wxValidator* v = w != nullptr ? w->GetValidator() : nullptr;
    if (auto* d = dynamic_cast<wxDblValidator*>(v))
        return d->Value();
    if (auto* i = dynamic_cast<wxIntValidator*>(v))
        return i->Value();
    return 0.0;
}

bool UbRecordEditor::Refuse(int id, const std::string& text)
{
    if (wxWindow* w = FindWindow(id))
        w->SetFocus();
    showmessage(text, kCaptionError);
    return false;
}

bool UbRecordEditor::Validate()
{
    // The base check runs first so that every validator holds the number typed before the ranges
    // are tested.
    if (!Validialog::Validate())
        return false;
    for (const Ranged& r : ranged_) {
        const double v = FieldValue(r.id);
        const SpecRange range = specrange(r.value);
        // Written as a negated test so that a NaN, which fails both comparisons, is also refused.
        if (!(v >= range.low && v <= range.high))
            return Refuse(r.id, std::string(r.name) + ": " + outsiderange(v, range));
    }
    for (const Window& w : windows_) {
        const double low = FieldValue(w.lowId), high = FieldValue(w.highId);
        // A high end of 0 stands for the default and turns the check off: low 3 with high 2.5 is
        // refused, low 3 with high 0 passes.
        if (high > 0 && low > high)
            return Refuse(w.lowId, std::string(w.lowName) + " " + formatg(low) + " is above " +
                                       w.highName + " " + formatg(high) + ": the window needs " +
                                       w.lowName + " at most " + w.highName);
    }
    return true;
}

// Controls into the members; a field left as shown keeps the stored value in full.
void UbRecordEditor::ReadControls()
{
    // The transfer writes the field's rounded text into the member; KeepUnedited must follow it to
    // put the full stored value back.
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
    // Taken after TransferDataToWindow so that each kept text is exactly what the validator
    // formatted for the stored value.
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
    // Removes the array's last record, which is the appended one while newCount is non-zero.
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
    // Outside 1..count nothing opens, and a record the caller appended is removed so that it does
    // not stay behind.
    if (number < 1 || number > a.count) {
        if (isNew && a.count > 0)
            DropAppended();
        return false;
    }
    // What Cancel puts back: the array before the caller appended its record.
    std::unique_ptr<UbSnapshot> opening;
    if (isNew) {
        // The appended record is dropped before the snapshot, so Cancel restores the array without
        // it; the count is then raised again over the zeroed slot.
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
    // A record InitNew filled counts as fresh, so Next and Last ask to save it even when no field
    // was edited.
    if (isNew && InitNew())
        freshRecord = true;
    BuildLayout();
    ShowCurrent();
    if (RunModal() == kOkId) { // the controls are in the members
        // The unedited fields get their full stored values back before Store writes the record.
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
    // Next past the end appends: with count 3 and current 3, the count becomes 4 and record 4 is
    // shown as new after growing at capacity.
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
    // selection is a reference into the data set, so the caller's selection follows the record
    // shown.
    ++a.selection;
    if (newCount != 0 && InitNew())
        freshRecord = true;
    ShowCurrent();
}

void UbRecordEditor::OnLast(wxCommandEvent&)
{
    // Record 1 has no record before it.
    if (current < 2)
        return;
    Array a = Records();
    if (IsChanged() || freshRecord) {
        if (showmessage(a.lastQuestion, "", MsgButtons::YesNo) == MsgAnswer::Yes) {
            ReadControls();
            Store();
        } else if (newCount != 0) {
            // Declining the save on an appended record removes it instead of keeping it.
            DropAppended();
        }
        freshRecord = false;
    } else if (newCount != 0) {
        DropAppended();
    }
    // After stepping back the record shown was already in the array, so it is no longer new.
    newCount = 0;
    --current;
    --a.selection;
    ShowCurrent();
}
