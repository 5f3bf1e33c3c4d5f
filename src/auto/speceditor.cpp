// The shared specification editor. Edits go into the record array as they are typed; a field
// is stored only when what it shows differs from what it showed for the stored value, and the
// Badger limits are applied whenever a bond specification is stored.
#include "auto/speceditor.h"

#include "auto/diagrams.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/validators.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Fixed window ids used by every layout this frame builds; the ids of the edit-row fields and item
// fields come from setup instead, so one frame serves each kind of specification.
constexpr int kEditorTitleId = 8722;
constexpr int kSpecHeaderId = 8723;
constexpr int kSpecNumberId = 8724;
constexpr int kSpecListId = 8725;
constexpr int kNewSpecId = 8728;
constexpr int kDeleteSpecId = 8729;
constexpr int kMoveUpId = 8242;
constexpr int kMoveDownId = 8971;
constexpr int kEditorLabelId = 8710;
constexpr int kLineId = 8745;
constexpr int kGroupBoxId = 8746;
constexpr int kFconId = 8755; // the Fcon static where the editor shows one
constexpr int kGroupListId = 8757;
constexpr int kNewGroupId = 8759;
constexpr int kDeleteGroupId = 8760;
constexpr int kUnitsId = 8883;
constexpr int kPictureId = 8930;

// The choice entries used when setup.choiceItems is empty; LoadSpec shows a stored kind of 0 to 2
// as the matching entry and any other value as setup.choiceOutside.
const char* const kKindItems[] = {"In plane", "Perpen.", "Both"};

// The number a field holds, false when its text is not one (empty, a lone sign).
bool fieldnumber(wxTextCtrl* t, double& value)
{
    // Blanks at either end are stripped first, so " 2.5 " reads as 2.5; ToCDouble parses in the C
    // locale and must consume the whole text, so "1,5" is refused.
    return t != nullptr && t->GetValue().Strip(wxString::both).ToCDouble(&value);
}
// Whole-number version of fieldnumber that also refuses anything outside -65535 to 65535, the same
// range Run gives the item validators; value is left untouched on refusal.
bool fieldinteger(wxTextCtrl* t, int32_t& value)
{
    long v = 0;
    if (t == nullptr || !t->GetValue().Strip(wxString::both).ToLong(&v) || v < -65535 || v > 65535)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}
// Does nothing when the dialog has no window with that id, so callers need not check for labels a
// setup leaves out, such as the Fcon static.
void setlabel(wxWindow* parent, int id, const wxString& s)
{
    if (wxWindow* w = parent->FindWindow(id))
        w->SetLabel(s);
}
// The kinds drawn as check boxes; BuildLayout gives each of them an empty label column before its
// own label, matching the gap spacer it adds before the box itself.
bool ischeck(SpecFieldKind k)
{
    return k == SpecFieldKind::Refined || k == SpecFieldKind::Shown ||
           k == SpecFieldKind::Badger || k == SpecFieldKind::Flag;
}

} // namespace

// Scrolls so item n sits third from the top where it can: n = 5 puts item 3 first, n = 0 or 1 puts
// item 0 first, and a top past the last item is clamped to the last. A null or empty list is left
// alone.
void ScrollListToItem(wxListBox* list, int n)
{
    if (list == nullptr || list->GetCount() == 0)
        return;
    const int last = static_cast<int>(list->GetCount()) - 1;
    const int top = n - 2 < 0 ? 0 : n - 2;
    list->SetFirstItem(top > last ? last : top);
}

// Stored kind 0 and 1 map to their words; any other value, negative ones included, reads as
// "both".
const char* anglekindword(int32_t kind)
{
    return kind == 0 ? "in plane" : kind == 1 ? "perpend." : "both";
}

// Every edit-row control routes to OnSpecChanged and every item field to OnGroupChanged; both
// handlers return at once while ready is false, which keeps the dialog's own updates from being
// stored back.
wxBEGIN_EVENT_TABLE(SpecEditorFrame, Validialog)
    EVT_BUTTON(kMoveUpId, SpecEditorFrame::OnMoveUp)
    EVT_BUTTON(kMoveDownId, SpecEditorFrame::OnMoveDown)
    EVT_BUTTON(kNewSpecId, SpecEditorFrame::OnNewSpec)
    EVT_BUTTON(kNewGroupId, SpecEditorFrame::OnNewGroup)
    EVT_BUTTON(kDeleteSpecId, SpecEditorFrame::OnDeleteSpec)
    EVT_BUTTON(kDeleteGroupId, SpecEditorFrame::OnDeleteGroup)
    EVT_LISTBOX(kSpecListId, SpecEditorFrame::OnSelectSpec)
    EVT_LISTBOX_DCLICK(kSpecListId, SpecEditorFrame::OnSelectSpec)
    EVT_LISTBOX(kGroupListId, SpecEditorFrame::OnSelectGroup)
    EVT_LISTBOX_DCLICK(kGroupListId, SpecEditorFrame::OnSelectGroup)
    // The edit row: force, polar., the distance and angle windows, kind, the check boxes.
    EVT_TEXT(8749, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8750, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8751, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8752, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8913, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8914, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8915, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8916, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8922, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8923, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8924, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8925, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8926, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8927, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8932, SpecEditorFrame::OnSpecChanged)
    EVT_TEXT(8933, SpecEditorFrame::OnSpecChanged)
    EVT_CHOICE(8921, SpecEditorFrame::OnSpecChanged)
    EVT_CHECKBOX(8747, SpecEditorFrame::OnSpecChanged)
    EVT_CHECKBOX(8748, SpecEditorFrame::OnSpecChanged)
    EVT_CHECKBOX(8931, SpecEditorFrame::OnSpecChanged)
    // The item fields: two atoms (8753, 8754), three (8917-8919), four (8753, 8754, 8928,
    // 8929), an interaction's item (8934-8937) or coordinate pair (8940, 8941).
    EVT_TEXT(8753, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8754, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8917, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8918, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8919, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8928, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8929, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8934, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8935, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8936, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8937, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8940, SpecEditorFrame::OnGroupChanged)
    EVT_TEXT(8941, SpecEditorFrame::OnGroupChanged)
wxEND_EVENT_TABLE()

SpecEditorFrame::SpecEditorFrame(const SpecFrameSetup& frameSetup, std::unique_ptr<SpecRecords> recordArray)
    : setup(frameSetup), records(std::move(recordArray))
{
}

SpecEditorFrame::~SpecEditorFrame() = default;

// Appends an empty record and selects it with its first item, loading both into the edit copies;
// the caller still has to show them. On failure the setup's growth message is shown and the
// selection is not moved.
bool SpecEditorFrame::AddSpec()
{
    if (!records->Append()) {
        showmessage(setup.specGrowFailure, kCaptionError);
        return false;
    }
    // The new record is last: after three existing records selSpec becomes 3.
    selSpec = records->Count() - 1;
    selGroup = 0;
    LoadSpec();
    LoadGroup();
    return true;
}

// Null when no item is selected, so callers fall back to zeros; otherwise the item's value array
// inside the records.
int32_t* SpecEditorFrame::SelectedItem()
{
    return HasItem() ? records->Values(selSpec, selGroup) : nullptr;
}

// Copies the selected record into the edit copies the validators are bound to, converting each
// field by its kind; with no record every field takes its empty default, which leaves Shown ticked
// and the other boxes clear.
void SpecEditorFrame::LoadSpec()
{
    const bool has = HasSpec();
    for (size_t i = 0; i < setup.fields.size(); ++i) {
        const SpecField& f = setup.fields[i];
        switch (f.kind) {
        case SpecFieldKind::Number:
            reals[i] = has ? records->Real(selSpec, f.slot) : 0.0;
            break;
        case SpecFieldKind::Refined:
            // Refined is ticked when the stored integer is 0 and cleared for any other value;
            // StoreSpec writes the inverse back, 0 for ticked and 1 for cleared.
            flags[i] = has && records->Integer(selSpec, f.slot) == 0;
            break;
        case SpecFieldKind::Shown:
            flags[i] = !has || records->Integer(selSpec, f.slot) == 0;
            break;
        case SpecFieldKind::Badger:
            // Any positive stored value ticks the box; StoreSpec writes 3 for ticked and 0 for
            // cleared.
            flags[i] = has && records->Integer(selSpec, f.slot) > 0;
            break;
        case SpecFieldKind::Flag:
            // Plain flag: nonzero is ticked, and StoreSpec stores 1 or 0.
            flags[i] = has && records->Integer(selSpec, f.slot) != 0;
            break;
        case SpecFieldKind::Choice: {
            const int32_t kind = has ? records->Integer(selSpec, f.slot) : 0;
            // A stored kind outside 0 to 2, say 7, selects setup.choiceOutside rather than an
            // index the choice does not have.
            choices[i] = kind >= 0 && kind <= 2 ? kind : setup.choiceOutside;
            break;
        }
        }
    }
}

// One value per item field, taken from the selected item, or zeros when no item is selected.
void SpecEditorFrame::LoadGroup()
{
    const int32_t* item = SelectedItem();
    for (size_t k = 0; k < setup.itemIds.size(); ++k)
        atoms[k] = item ? item[k] : 0;
}

// Shows the edit copies in the controls without raising change events.
void SpecEditorFrame::ShowFields()
{
    for (size_t i = 0; i < setup.fields.size(); ++i) {
        wxWindow* w = FindWindow(setup.fields[i].id);
        if (setup.fields[i].kind == SpecFieldKind::Number) {
            // The exact text shown is kept so StoreSpec can tell typing from the formatted stored
            // value; the comparison is textual, so retyping the same number in another form still
            // stores it.
            shownText[i] = wxString::FromUTF8(formatg(reals[i])); // as the validators show it
            if (auto* t = wxDynamicCast(w, wxTextCtrl))
                t->ChangeValue(shownText[i]);
        } else if (setup.fields[i].kind == SpecFieldKind::Choice) {
            shownChoice[i] = choices[i];
            if (auto* c = wxDynamicCast(w, wxChoice))
                c->SetSelection(choices[i]);
        } else {
            shownFlag[i] = flags[i];
            if (auto* c = wxDynamicCast(w, wxCheckBox))
                c->SetValue(flags[i]);
        }
    }
    for (size_t k = 0; k < setup.itemIds.size(); ++k) {
        // Item values are shown in plain decimal, the form StoreGroup compares against.
        shownAtom[k] = wxString::Format("%d", atoms[k]);
        if (auto* t = wxDynamicCast(FindWindow(setup.itemIds[k]), wxTextCtrl))
            t->ChangeValue(shownAtom[k]);
    }
}

// Takes what the user changed in the edit row into the selected record, field by field in
// the order of the row; a number field that holds no number ends the reading there.
void SpecEditorFrame::StoreSpec()
{
    if (!HasSpec())
        return;
    bool changed = false;
    const SpecField* badger = nullptr;
    size_t badgerField = 0;
    for (size_t i = 0; i < setup.fields.size(); ++i) {
        const SpecField& f = setup.fields[i];
        wxWindow* w = FindWindow(f.id);
        // The Badger field is remembered even when its window is missing, since its limits are
        // applied after the loop whenever anything in the row changed.
        if (f.kind == SpecFieldKind::Badger) {
            badger = &f;
            badgerField = i;
        }
        if (w == nullptr)
            continue;
        if (f.kind == SpecFieldKind::Number) {
            auto* t = wxDynamicCast(w, wxTextCtrl);
            double v = 0;
            // An unreadable number stops the loop: fields after it keep their stored values until
            // the text reads again, while fields before it have already been stored.
            if (!fieldnumber(t, v))
                break;
            // Only text that differs from what was last shown is stored, so a record is not
            // rewritten with the formatted copy of its own value.
            if (t->GetValue() != shownText[i]) {
                reals[i] = v;
                records->Real(selSpec, f.slot) = v;
                shownText[i] = t->GetValue();
                changed = true;
            }
        } else if (f.kind == SpecFieldKind::Choice) {
            auto* c = wxDynamicCast(w, wxChoice);
            // wxNOT_FOUND, from a missing control or an empty selection, leaves the stored kind as
            // it is.
            const int sel = c ? c->GetSelection() : wxNOT_FOUND;
            if (sel != wxNOT_FOUND && sel != shownChoice[i]) {
                choices[i] = sel;
                shownChoice[i] = sel;
                records->Integer(selSpec, f.slot) = sel;
                changed = true;
            }
        } else if (auto* c = wxDynamicCast(w, wxCheckBox); c && c->GetValue() != shownFlag[i]) {
            flags[i] = c->GetValue();
            shownFlag[i] = flags[i];
            // Flag stores ticked as 1; Refined and Shown store ticked as 0, the inverse of how
            // LoadSpec reads them. The Badger slot is written only after the loop.
            if (f.kind == SpecFieldKind::Flag)
                records->Integer(selSpec, f.slot) = flags[i] ? 1 : 0;
            else if (f.kind != SpecFieldKind::Badger)
                records->Integer(selSpec, f.slot) = flags[i] ? 0 : 1;
            changed = true;
        }
    }
    // The Badger slot and its two companion values are rewritten only when some field changed, and
    // only for setups that have a Badger field.
    if (!changed || badger == nullptr)
        return;
    int32_t& index = records->Integer(selSpec, badger->slot2);
    double& d0 = records->Real(selSpec, badger->slot3);
    // Clamps the stored values in place: an index of 0 becomes 1 and 15 becomes 12, a distance of
    // 0.2 becomes 0.5 and 7 becomes 5.0.
    index = index < 1 ? 1 : index > 12 ? 12 : index;
    d0 = d0 < 0.5 ? 0.5 : d0 > 5.0 ? 5.0 : d0;
    // Ticked stores 3 and cleared 0; LoadSpec reads any positive value back as ticked.
    records->Integer(selSpec, badger->slot) = flags[badgerField] ? 3 : 0;
}

// Stores each item field whose text changed and reads as an integer in range into both atoms and
// the record; an unreadable field is skipped on its own, unlike StoreSpec, which stops at the
// first one.
void SpecEditorFrame::StoreGroup()
{
    if (!HasItem())
        return;
    int32_t* item = records->Values(selSpec, selGroup);
    for (size_t k = 0; k < setup.itemIds.size(); ++k) {
        auto* t = wxDynamicCast(FindWindow(setup.itemIds[k]), wxTextCtrl);
        int32_t v = 0;
        if (t && t->GetValue() != shownAtom[k] && fieldinteger(t, v)) {
            atoms[k] = v;
            item[k] = v;
            shownAtom[k] = t->GetValue();
        }
    }
}

// Formats one list line with setup.itemLine, passing the 1-based item number and two, three or
// four values by the count of item fields; any count other than 2 or 3 passes four, so the format
// has to expect the same number of values.
wxString SpecEditorFrame::ItemLine(int32_t item)
{
    const int32_t* v = records->Values(selSpec, item);
    switch (setup.itemIds.size()) {
    case 2:
        return wxString::Format(setup.itemLine, item + 1, v[0], v[1]);
    case 3:
        return wxString::Format(setup.itemLine, item + 1, v[0], v[1], v[2]);
    default:
        return wxString::Format(setup.itemLine, item + 1, v[0], v[1], v[2], v[3]);
    }
}

// Sets the title and number labels, rebuilds the record list from the records, clamps selSpec into
// range, then rebuilds the item list; with no records selSpec ends at 0.
void SpecEditorFrame::FillLists()
{
    const int32_t n = records->Count();
    setlabel(this, kEditorTitleId, wxString::Format(setup.totalFormat, n));
    setlabel(this, kSpecNumberId, wxString::Format("%3d", selSpec + 1));
    if (setup.showFcon)
        setlabel(this, kFconId,
                 wxString::Format("%3d", setup.fconOf ? setup.fconOf(selSpec)
                                                      : specfcon(setup.fconKind, selSpec + 1)));
    if (groupBox)
        groupBox->SetLabel(
            wxString::Format(setup.groupBoxFormat, HasSpec() ? records->Items(selSpec) : 0));
    if (specList) {
        specList->Clear();
        for (int32_t i = 0; i < n; ++i)
            specList->Append(records->Line(i));
    }
    // With no records this sets -1, which the next test raises to 0.
    if (selSpec >= n)
        selSpec = n - 1;
    if (selSpec < 0)
        selSpec = 0;
    if (specList && n > 0) {
        specList->SetSelection(selSpec);
        if (setup.scrollSpecs)
            ScrollListToItem(specList, selSpec);
    }
    FillGroupList();
}

// Shows the item number, then lists the selected record's items and clamps selGroup the same way
// FillLists clamps selSpec; with no record the list stays empty and selGroup is not touched.
void SpecEditorFrame::FillGroupList()
{
    setlabel(this, setup.groupNumberId, wxString::Format("%3d", selGroup + 1));
    if (!groupList)
        return;
    groupList->Clear();
    if (!HasSpec())
        return;
    const int32_t used = records->Items(selSpec);
    for (int32_t k = 0; k < used; ++k)
        groupList->Append(ItemLine(k));
    if (selGroup >= used)
        selGroup = used - 1;
    if (selGroup < 0)
        selGroup = 0;
    if (used > 0) {
        groupList->SetSelection(selGroup);
        if (setup.scrollItems)
            ScrollListToItem(groupList, selGroup);
    }
}

// Shows the selection's values (loaded first when asked) and refills the lists, with the
// change handlers off.
void SpecEditorFrame::ShowSelection(bool load)
{
    // Cleared first so the handlers ignore anything the refill raises, and set again at the end;
    // callers that cleared it earlier rely on this to turn it back on.
    ready = false;
    if (load) {
        LoadSpec();
        LoadGroup();
    }
    ShowFields();
    FillLists();
    ready = true;
}

void SpecEditorFrame::OnNewSpec(wxCommandEvent&)
{
    // Adds only while every number and item field passes its validator; typed values already reach
    // the record through the change handlers, so no store is needed before the selection moves.
    if (!EditRowReads())
        return;
    // ready goes false before AddSpec so nothing it changes runs the handlers;
    // ShowSelection(false) then shows what AddSpec already loaded.
    ready = false;
    AddSpec();
    ShowSelection(false);
}

void SpecEditorFrame::OnNewGroup(wxCommandEvent&)
{
    if (!HasSpec() || !EditRowReads())
        return;
    ready = false;
    // On failure the message is shown and ready is set again here, because ShowSelection, which
    // would otherwise restore it, is not reached.
    if (!records->AppendItem(selSpec)) {
        showmessage(setup.itemGrowFailure, kCaptionError);
        ready = true;
        return;
    }
    // The new item is last: a record with two items gets selGroup 2.
    selGroup = records->Items(selSpec) - 1;
    LoadGroup();
    ShowSelection(false);
}

// Runs the validators of the number fields, and of the item fields when an item is selected,
// stopping at the first that refuses; check boxes and the choice are not checked here.
bool SpecEditorFrame::EditRowReads()
{
    std::vector<int> ids;
    for (const SpecField& f : setup.fields)
        if (f.kind == SpecFieldKind::Number)
            ids.push_back(f.id);
    if (HasItem())
        ids.insert(ids.end(), setup.itemIds.begin(), setup.itemIds.end());
    for (int id : ids) {
        wxWindow* w = FindWindow(id);
        wxValidator* v = w != nullptr ? w->GetValidator() : nullptr;
        if (v != nullptr && !v->Validate(this))
            return false;
    }
    return true;
}

// Moves selSpec and selGroup to the offending record and item, focuses the field named by id and
// shows text as an error; it returns false so CheckRecords can return the call directly.
bool SpecEditorFrame::RefuseAt(int32_t index, int32_t item, int id, const std::string& text)
{
    ready = false;
    selSpec = index;
    selGroup = item;
    Refresh(true);
    if (wxWindow* w = FindWindow(id))
        w->SetFocus();
    showmessage(text, kCaptionError);
    return false;
}

// Walks every record in order and refuses at the first problem: a number outside its range, a
// window whose low end exceeds a positive high end, then an item value outside its range or, when
// itemsDiffer is set, equal to an earlier value of the same item.
bool SpecEditorFrame::CheckRecords()
{
    const int32_t n = records->Count();
    for (int32_t i = 0; i < n; ++i) {
        const std::string record = std::string(setup.noun) + " no. " + std::to_string(i + 1);
        for (const SpecField& f : setup.fields) {
            if (f.kind != SpecFieldKind::Number)
                continue;
            const double v = records->Real(i, f.slot);
            const SpecRange r = specrange(f.value);
            // Written as a negated in-range test so that a NaN also counts as outside the range.
            if (!(v >= r.low && v <= r.high))
                return RefuseAt(i, 0, f.id, record + " - " + f.label + ": " + outsiderange(v, r));
        }
        for (const auto& [lowSlot, highSlot] : setup.windows) {
            const SpecField* low = nullptr;
            const SpecField* high = nullptr;
            for (const SpecField& f : setup.fields) {
                if (f.kind == SpecFieldKind::Number && f.slot == lowSlot)
                    low = &f;
                if (f.kind == SpecFieldKind::Number && f.slot == highSlot)
                    high = &f;
            }
            // A window is skipped unless both of its slots belong to number fields of this setup.
            if (low == nullptr || high == nullptr)
                continue;
            const double a = records->Real(i, lowSlot), b = records->Real(i, highSlot);
            // A high end of 0 or less turns the window off: low 3 with high 0 passes, low 3 with
            // high 2 is refused.
            if (b > 0 && a > b)
                return RefuseAt(i, 0, low->id,
                                record + " - " + low->label + " " + formatg(a) + " is above " +
                                    high->label + " " + formatg(b) + ": the window needs " +
                                    low->label + " at most " + high->label);
        }
        const int32_t items = records->Items(i);
        for (int32_t k = 0; k < items; ++k) {
            const int32_t* values = records->Values(i, k);
            const std::string where = record + ", group " + std::to_string(k + 1) + " - ";
            // Only as many values as both itemIds and itemValues describe are checked.
            for (size_t j = 0; j < setup.itemIds.size() && j < setup.itemValues.size(); ++j) {
                const SpecRange r = specrange(setup.itemValues[j]);
                if (values[j] < r.low || values[j] > r.high)
                    return RefuseAt(i, k, setup.itemIds[j],
                                    where + setup.itemLabels[j] + ": " +
                                        outsiderange(values[j], r));
                if (!setup.itemsDiffer)
                    continue;
                // Each value is compared only with earlier ones, so for the values 5, 7, 5 the
                // third is reported as equal to the first.
                for (size_t e = 0; e < j; ++e)
                    if (values[e] == values[j])
                        return RefuseAt(i, k, setup.itemIds[j],
                                        where + setup.itemLabels[e] + " and " +
                                            setup.itemLabels[j] + " are the same (" +
                                            std::to_string(values[j]) + "): they must differ");
            }
        }
    }
    return true;
}

// Runs the base validators, then stores the edit row and the item straight into the records and
// checks all of them; ready is saved and restored around the stores so they cannot start the
// change handlers.
bool SpecEditorFrame::Validate()
{
    if (!Validialog::Validate())
        return false;
    const bool wasReady = ready;
    ready = false;
    StoreSpec();
    StoreGroup();
    ready = wasReady;
    return CheckRecords();
}

void SpecEditorFrame::OnSelectSpec(wxCommandEvent&)
{
    if (!ready || !specList || specList->GetSelection() == wxNOT_FOUND)
        return;
    // A field that fails its validator keeps the old selection, so the typed text stays on the
    // record it was typed for.
    if (!EditRowReads()) {
        // What was typed stays in its field, on the specification it was typed for.
        specList->SetSelection(selSpec);
        return;
    }
    // The current edits are stored before switching; the newly selected record is then shown with
    // its first item.
    ready = false;
    StoreSpec();
    StoreGroup();
    selSpec = specList->GetSelection();
    selGroup = 0;
    ShowSelection(true);
}

void SpecEditorFrame::OnSelectGroup(wxCommandEvent&)
{
    if (!ready || !HasSpec() || !groupList || groupList->GetSelection() == wxNOT_FOUND)
        return;
    // Only the item fields are stored on switching; the record's own fields are kept current by
    // OnSpecChanged.
    if (!EditRowReads()) {
        groupList->SetSelection(selGroup);
        return;
    }
    ready = false;
    StoreGroup();
    selGroup = groupList->GetSelection();
    LoadGroup();
    ShowSelection(false);
}

// Stores on every keystroke or click so that the list line, which FillLists rebuilds from the
// records, follows the typing.
void SpecEditorFrame::OnSpecChanged(wxCommandEvent&)
{
    if (!ready || !HasSpec())
        return;
    ready = false;
    StoreSpec();
    FillLists();
    ready = true;
}

// Same as OnSpecChanged for the item fields, so the item list and the record list both follow the
// typing.
void SpecEditorFrame::OnGroupChanged(wxCommandEvent&)
{
    if (!ready || !HasSpec())
        return;
    ready = false;
    StoreGroup();
    FillLists();
    ready = true;
}

void SpecEditorFrame::OnDeleteSpec(wxCommandEvent&)
{
    // Beeps when no record is selected; otherwise asks before deleting.
    if (!HasSpec() || !specList || specList->GetSelection() == wxNOT_FOUND) {
        Messages().Beep();
        return;
    }
    const int line = specList->GetSelection();
    const wxString question = wxString::Format("Do you want to delete %s no. %d ?", setup.noun,
                                               line + 1);
    if (showmessage(question.ToStdString(), "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    records->Delete(line);
    const int32_t n = records->Count();
    // Deleting index 3 of five records keeps index 3, now the record that followed; deleting index
    // 4 of five selects the new last, index 3; deleting the only record leaves selSpec at 0 with
    // no record.
    selSpec = line < n ? line : (n > 0 ? n - 1 : 0);
    // The item selection is clamped to the items of the record now selected, and reset to 0 when
    // there is no record.
    if (HasSpec() && selGroup >= records->Items(selSpec))
        selGroup = records->Items(selSpec) - 1;
    if (selGroup < 0 || !HasSpec())
        selGroup = 0;
    ShowSelection(true);
}

void SpecEditorFrame::OnDeleteGroup(wxCommandEvent&)
{
    if (!HasSpec() || !groupList || groupList->GetSelection() == wxNOT_FOUND) {
        Messages().Beep();
        return;
    }
    const int32_t used = records->Items(selSpec);
    // Every record keeps at least one item: with fewer than two the delete is refused with a
    // message.
    if (used < 2) {
        showmessage("Can't delete last specification", setup.lastItemCaption);
        return;
    }
    const int line = groupList->GetSelection();
    if (line >= used) {
        Messages().Beep();
        return;
    }
    const wxString question = wxString::Format("Do you want to delete specification no. %d ?",
                                               line + 1);
    if (showmessage(question.ToStdString(), "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    records->DeleteItem(selSpec, line);
    // Deleting the last item moves the selection back one; otherwise the same index now shows the
    // item that followed.
    if (selGroup >= records->Items(selSpec))
        selGroup = records->Items(selSpec) - 1;
    LoadGroup();
    ShowSelection(false);
}

// Refuses while a field fails its validator, then stores the edits, swaps the record with its
// neighbour and follows it; when Swap returns false the selection stays put.
void SpecEditorFrame::Move(int step)
{
    if (!HasSpec() || !EditRowReads())
        return;
    StoreSpec();
    StoreGroup();
    if (records->Swap(selSpec, selSpec + step))
        selSpec += step;
    ShowSelection(true);
}

void SpecEditorFrame::OnMoveUp(wxCommandEvent&)
{
    Move(-1);
}

void SpecEditorFrame::OnMoveDown(wxCommandEvent&)
{
    Move(1);
}

// Builds the dialog from setup: title and buttons, the record list with its buttons, the edit-row
// grid, the item box, any Badger check boxes and an optional picture. Run calls it after the edit
// copies are loaded and before the validators are bound to the windows it makes.
void SpecEditorFrame::BuildLayout()
{
    const int border = AppState.sizerBorder;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* band = new wxBoxSizer(wxHORIZONTAL);
    auto* upper = new wxBoxSizer(wxVERTICAL);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    titleRow->Add(new wxStaticText(this, kEditorTitleId, setup.totalInitial, wxDefaultPosition,
                                   wxSize(setup.totalWidth, -1)),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    titleRow->AddStretchSpacer();
    titleRow->Add(makehelpcancelokrow(this, border));
    upper->Add(titleRow, 0, wxEXPAND);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(CreateHeadedListBox(this, kSpecHeaderId, kSpecListId, setup.specHeader, 100), 0,
                 wxALL, 5);
    auto* specButtons = new wxBoxSizer(wxVERTICAL);
    // A positive sideButtonWidth fixes the button width, taking the application's control height
    // when it is known; otherwise the standard button size is used.
    const wxSize side = setup.sideButtonWidth > 0
                            ? wxSize(setup.sideButtonWidth,
                                     AppState.controlHeight > 0 ? AppState.controlHeight : -1)
                            : wxSize(AppState.buttonSize.x, AppState.buttonSize.y);
    std::vector<std::pair<int, const char*>> buttons = {{kNewSpecId, "New"},
                                                        {kDeleteSpecId, "Delete"}};
    if (setup.moves) {
        buttons.emplace_back(kMoveUpId, "Move Up");
        buttons.emplace_back(kMoveDownId, "Move Down");
    }
    for (const auto& [id, label] : buttons)
        specButtons->Add(makebutton(this, id, label, side), 0, wxALL, border);
    listRow->Add(specButtons);
    upper->Add(listRow);

    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    heading->Add(new wxStaticLine(this, kLineId, wxDefaultPosition, wxSize(70, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    heading->Add(new wxStaticText(this, kEditorLabelId, setup.editHeading), 0, wxALL, 5);
    heading->Add(new wxStaticLine(this, kLineId, wxDefaultPosition, wxSize(70, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    upper->Add(heading);

    // The edit row: labels above, the number of the selected one (and its Fcon), the fields.
    std::vector<const char*> labels = {"No."};
    if (setup.showFcon)
        labels.push_back("Fcon");
    for (const SpecField& f : setup.fields) {
        if (f.kind == SpecFieldKind::Badger)
            continue;
        if (ischeck(f.kind))
            labels.push_back("");
        labels.push_back(f.label);
    }
    // One column per label, so the second row lines up the number, Fcon and each field under its
    // label; each check box takes two columns, the gap spacer and the box.
    auto* grid = new wxFlexGridSizer(static_cast<int>(labels.size()), 0, 0);
    for (const char* label : labels)
        grid->Add(new wxStaticText(this, kEditorLabelId, label), 0, wxLEFT | wxRIGHT, 5);
    // The placeholder text is replaced by FillLists before the dialog is shown.
    grid->Add(new wxStaticText(this, kSpecNumberId, "ID_TEXT3", wxDefaultPosition, wxSize(40, -1)),
              0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (setup.showFcon)
        grid->Add(new wxStaticText(this, kFconId, "ID_TEXT3", wxDefaultPosition, wxSize(40, -1)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (const SpecField& f : setup.fields) {
        switch (f.kind) {
        case SpecFieldKind::Number:
            grid->Add(makenumberfield(this, f.id, 60, {kRealFieldText}), 0, wxALL, 5);
            break;
        case SpecFieldKind::Choice: {
            wxArrayString kinds;
            // The three default kinds are used only when the setup lists no entries of its own.
            if (setup.choiceItems.empty())
                for (const char* k : kKindItems)
                    kinds.Add(k);
            for (const char* k : setup.choiceItems)
                kinds.Add(k);
            auto* choice = new wxChoice(this, f.id, wxDefaultPosition, wxSize(80, -1), kinds);
            choice->SetMinSize(atleastbest(wxSize(80, -1), choice->GetBestSize()));
            grid->Add(choice, 0, wxALL, 5);
            break;
        }
        case SpecFieldKind::Badger:
            break;
        default:
            grid->Add(setup.checkGap, 20);
            grid->Add(new wxCheckBox(this, f.id, ""), 0, wxALIGN_CENTER | wxALL, 5);
        }
    }
    upper->Add(grid);
    band->Add(upper, 1, wxEXPAND);
    AddBeside(band);
    top->Add(band, 0, wxEXPAND);

    // The item box: list, the fields of the selected item, New and Delete.
    groupBox = new wxStaticBox(this, kGroupBoxId, setup.groupBoxInitial);
    auto* box = new wxStaticBoxSizer(groupBox, wxHORIZONTAL);
    box->Add(CreateHeadedListBox(this, setup.groupHeaderId, kGroupListId, setup.groupHeader,
                                 setup.groupHeight),
             0, wxALL, 5);
    // One column for the item number plus one per item field, matching the label row above it.
    auto* itemGrid = new wxFlexGridSizer(static_cast<int>(setup.itemIds.size()) + 1, 0, 0);
    itemGrid->Add(new wxStaticText(this, kEditorLabelId, "No."), 0, wxLEFT | wxRIGHT, 5);
    for (const char* label : setup.itemLabels)
        itemGrid->Add(new wxStaticText(this, kEditorLabelId, label), 0, wxLEFT | wxRIGHT, 5);
    itemGrid->Add(new wxStaticText(this, setup.groupNumberId, setup.groupNumberInitial,
                                   wxDefaultPosition, wxSize(setup.groupNumberWidth, -1)),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (size_t k = 0; k < setup.itemIds.size(); ++k) {
        // Atom types may be negative (every type of an element); numbers of atoms, coordinates
        // and force constants are not.
        const bool signedValue = k < setup.itemValues.size() &&
                                 specrange(setup.itemValues[k]).low < 0;
        itemGrid->Add(makenumberfield(this, setup.itemIds[k], 40,
                                      {signedValue ? kSignedNumberFieldText : kNumberFieldText}),
                      0, wxALL, 5);
    }
    auto* itemSide = new wxBoxSizer(wxVERTICAL);
    itemSide->Add(itemGrid);
    auto* itemButtons = new wxBoxSizer(wxHORIZONTAL);
    itemButtons->Add(makestandardbutton(this, kNewGroupId, "New"), 0, wxALL, border);
    itemButtons->Add(makestandardbutton(this, kDeleteGroupId, "Delete"), 0, wxALL, border);
    itemSide->Add(itemButtons);
    box->Add(itemSide);
    // With units, the item box shares a row with the unit radio box instead of spanning the
    // dialog's width.
    if (setup.units) {
        auto* boxRow = new wxBoxSizer(wxHORIZONTAL);
        boxRow->Add(box, 0, wxALL, 5);
        const wxString unitItems[] = {"md-A", "md/A"};
        boxRow->Add(new wxRadioBox(this, kUnitsId, "Units for angles", wxDefaultPosition,
                                   wxDefaultSize, 2, unitItems, 1, wxRA_SPECIFY_COLS),
                    0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        top->Add(boxRow);
    } else {
        top->Add(box, 0, wxEXPAND | wxALL, 5);
    }

    // Badger fields have no column in the edit row; their check boxes sit below the item box with
    // their own label.
    for (const SpecField& f : setup.fields)
        if (f.kind == SpecFieldKind::Badger)
            top->Add(new wxCheckBox(this, f.id, f.label), 0, wxALL, 5);

    // A negative picture number means the setup has no picture row.
    if (setup.picture >= 0) {
        auto* pictureRow = new wxBoxSizer(wxHORIZONTAL);
        pictureRow->Add(new wxStaticBitmap(this, kPictureId, MakeDiagramBitmap(setup.picture)), 0,
                        wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* lines = new wxBoxSizer(wxVERTICAL);
        for (const char* text : setup.pictureLines)
            lines->Add(new wxStaticText(this, kEditorLabelId, text), 0, wxLEFT | wxRIGHT, 5);
        pictureRow->Add(lines, 0, wxALIGN_CENTER_VERTICAL);
        top->Add(pictureRow);
    }
    SetSizerAndFit(top);
}

// Takes a working copy of the records and makes sure there is at least one record, then runs the
// dialog modally; OK ends with Discard and keeps the edits, while cancel or a failed Create ends
// with Restore.
bool SpecEditorFrame::Run(wxWindow* parent)
{
    // The unit choice is copied from ModelData here and written back only on OK.
    if (setup.units)
        units = ModelData.angleForceUnits;
    if (!records->Take()) {
        errormessage("%s", setup.specGrowFailure);
        return false;
    }
    // A list with no records gets an empty one so the edit row always has something to show.
    if (records->Count() == 0 && !AddSpec()) {
        records->Discard();
        return false;
    }
    ready = false;
    if (!Create(parent, setup.title, setup.helpKey)) {
        records->Restore();
        return false;
    }
    // Validators are bound after BuildLayout, since they attach to the windows it creates by id,
    // and point at the edit copies that LoadSpec and LoadGroup have just filled.
    selSpec = 0;
    selGroup = 0;
    LoadSpec();
    LoadGroup();
    BuildLayout();
    for (size_t i = 0; i < setup.fields.size(); ++i) {
        const SpecField& f = setup.fields[i];
        if (f.kind == SpecFieldKind::Number)
            SetDblValidator(f.id, &reals[i], false, -1e10, 1e10);
        else if (f.kind == SpecFieldKind::Choice)
            SetChoiceValidator(f.id, &choices[i]);
        else
            SetCheckValidator(f.id, &flags[i]);
    }
    for (size_t k = 0; k < setup.itemIds.size(); ++k)
        SetIntValidator(setup.itemIds[k], &atoms[k], false, -65535, 65535);
    if (setup.units)
        SetRadioValidator(kUnitsId, &units);
    specList = wxDynamicCast(FindWindow(kSpecListId), wxListBox);
    groupList = wxDynamicCast(FindWindow(kGroupListId), wxListBox);
    if (AppState.listFont) {
        if (specList)
            specList->SetFont(*AppState.listFont);
        if (groupList)
            groupList->SetFont(*AppState.listFont);
    }
    // ShowFields records the shown texts StoreSpec compares against; ready must be true before the
    // dialog runs, or every handler would ignore input.
    ShowFields();
    ready = true;
    FillLists();
    if (RunModal() == kOkId) {
        records->Discard();
        if (setup.units)
            ModelData.angleForceUnits = units;
        return true;
    }
    records->Restore();
    return false;
}
