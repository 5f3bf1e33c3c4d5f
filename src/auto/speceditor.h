// The frame that the specification editors share (manual bonds, angles, tau and psi by
// generated atoms, automatic bonds and angles by atom types): a list of specifications with
// an edit row, the item list of the selected one, every edit written at once, Cancel copy.
#pragma once

#include "auto/speclimits.h"
#include "dialogs/validialog.h"
#include "model/speclist.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class wxListBox;
class wxSizer;
class wxStaticBox;

// Scrolls the list so that line max(n - 2, 0) (0-based) is the first one shown; neither the
// selection nor the lines change. Every automatic editor scrolls its lists with it.
void ScrollListToItem(wxListBox* list, int n);

// The word of an angle kind in a specification list: "in plane" (0), "perpend." (1), "both"
// (any other value).
const char* anglekindword(int32_t kind);

// The record array an editor works on, reached without knowing the record type.
class SpecRecords {
public:
    virtual ~SpecRecords() = default;
    virtual int32_t Count() const = 0;
    // Appends a record with the editor's defaults and one item of zeros.
    virtual bool Append() = 0;
    virtual bool Delete(int32_t index) = 0;
    virtual bool Swap(int32_t a, int32_t b) = 0;
    // Items in use of a record, never more than its room.
    virtual int32_t Items(int32_t index) const = 0;
    virtual bool AppendItem(int32_t index) = 0;
    virtual bool DeleteItem(int32_t index, int32_t item) = 0;
    virtual int32_t* Values(int32_t index, int32_t item) = 0;
    virtual double& Real(int32_t index, int slot) = 0;
    virtual int32_t& Integer(int32_t index, int slot) = 0;
    // The specification list's line of a record (index 0-based).
    virtual wxString Line(int32_t index) const = 0;
    virtual bool Take() = 0;
    virtual bool Restore() = 0;
    virtual void Discard() = 0;
};

// SpecRecords on one of the data set's arrays. The fields the edit row shows are named by
// member pointers: doubles by their slot in reals, integers by their slot in ints; keepRoom
// makes the Cancel copy keep the room of every item list.
template <class Spec, class Item>
class SpecArray : public SpecRecords {
public:
    using LineFormat = std::function<wxString(int32_t index, const Spec&)>;
    SpecArray(Spec*& array, int32_t& count, int32_t& capacity, Item* Spec::*list,
              const Spec& defaults, std::vector<double Spec::*> reals,
              std::vector<int32_t Spec::*> ints, LineFormat line, bool keepRoom = false)
        : array_(array), count_(count), capacity_(capacity), list_(list), defaults_(defaults),
          reals_(std::move(reals)), ints_(std::move(ints)), line_(std::move(line)),
          backup_(array, count, capacity, list, keepRoom)
    {
    }
    int32_t Count() const override { return count_; }
    bool Append() override
    {
        return appendspec(array_, count_, capacity_, list_, defaults_, Item{});
    }
    bool Delete(int32_t index) override { return deletespec(array_, count_, list_, index); }
    bool Swap(int32_t a, int32_t b) override { return swapspecs(array_, count_, a, b); }
    int32_t Items(int32_t index) const override
    {
        const Spec& s = array_[index];
        const int32_t used = s.count < s.capacity ? s.count : s.capacity;
        return s.*list_ == nullptr || used < 0 ? 0 : used;
    }
    bool AppendItem(int32_t index) override { return appenditem(array_[index], list_, Item{}); }
    bool DeleteItem(int32_t index, int32_t item) override
    {
        return deleteitem(array_[index], list_, item);
    }
    int32_t* Values(int32_t index, int32_t item) override
    {
        return tuplevalues((array_[index].*list_)[item]);
    }
    double& Real(int32_t index, int slot) override { return array_[index].*reals_[slot]; }
    int32_t& Integer(int32_t index, int slot) override { return array_[index].*ints_[slot]; }
    wxString Line(int32_t index) const override { return line_(index, array_[index]); }
    bool Take() override { return backup_.Take(); }
    bool Restore() override { return backup_.Restore(); }
    void Discard() override { backup_.Discard(); }

private:
    Spec*& array_;
    int32_t& count_;
    int32_t& capacity_;
    Item* Spec::*list_;
    Spec defaults_;
    std::vector<double Spec::*> reals_;
    std::vector<int32_t Spec::*> ints_;
    LineFormat line_;
    SpecListBackup<Spec, Item> backup_;
};

// A control of the edit row of the selected specification.
enum class SpecFieldKind {
    Number,  // text field of a double (slot in reals)
    Refined, // least squares: ticked for a stored 0, stores 0 or 1 (slot in ints)
    Shown,   // show: ticked for a stored hide of 0, stores 0 or 1 (slot in ints)
    Badger,  // Badger's rule: on for a mode above 0, stores 3 or 0 (slot in ints); below the
             // item box, with the setting (slot2 in ints) and d0 (slot3 in reals) kept in range
    Choice,  // the kind "In plane", "Perpen.", "Both" or the setup's choice items (slot in ints)
    Flag,    // ticked for a stored value other than 0, stores 1 or 0 (slot in ints)
};

struct SpecField {
    int id;
    const char* label;
    SpecFieldKind kind;
    int slot;
    int slot2 = 0;
    int slot3 = 0;
    SpecValue value = SpecValue::Force; // what a Number field holds: its range at OK
};

// A Number field that holds a distance or an angle rather than a force constant.
inline SpecField numberfield(int id, const char* label, int slot, SpecValue value)
{
    SpecField field{id, label, SpecFieldKind::Number, slot};
    field.value = value;
    return field;
}

// Everything that tells one editor from another: texts, ids, fields and extras.
struct SpecFrameSetup {
    const char* title = "";
    const char* helpKey = "";
    const char* totalFormat = "";  // "... - %d total" with the number of specifications
    const char* totalInitial = ""; // the title's text before the first fill
    int totalWidth = -1;           // pixels, -1 natural
    const char* specHeader = "";
    bool moves = false;           // Move Up and Move Down beside the list
    int sideButtonWidth = -1;     // pixels of the buttons beside the list, -1 standard
    const char* editHeading = ""; // "Edit selected bond"
    const char* noun = "";        // "bond" in "Do you want to delete bond no. %d ?"
    std::vector<SpecField> fields;
    int checkGap = 20;     // width of the space before each check box of the edit row
    bool showFcon = false; // a Fcon column and static (8755)
    FconKind fconKind = FconKind::AutoBond;
    const char* groupBoxInitial = "";
    const char* groupBoxFormat = ""; // "... - %d total" with the items of the selected one
    int groupHeaderId = 8755;
    const char* groupHeader = "";
    int groupHeight = 60;
    int groupNumberId = 8756;
    const char* groupNumberInitial = "99";
    int groupNumberWidth = 20; // -1 natural
    std::vector<int> itemIds;
    std::vector<const char*> itemLabels;
    const char* itemLine = ""; // format of an item line: its number, then its values
    bool scrollSpecs = false;  // scroll the lists to the selected line
    bool scrollItems = false;
    bool units = false; // the angle units radio beside the item box
    int picture = -1;   // MakeDiagramBitmap index below the item box, -1 none
    std::vector<const char*> pictureLines;
    // Messages when the array or an item list cannot grow (an item list may also be full),
    // and the caption of "Can't delete last specification".
    const char* specGrowFailure = "New allocation for input bonds failed";
    const char* itemGrowFailure = "New allocation for bond specs failed";
    const char* lastItemCaption = "Error";
    // Entries of a Choice field other than the angle kinds, and the entry a stored value
    // outside them shows (-1: none, the record keeping its value until one is picked).
    std::vector<const char*> choiceItems{};
    int choiceOutside = 2;
    // The Fcon number of the record at an index (0-based), when not one of the FconKind.
    std::function<int32_t(int32_t index)> fconOf{};
    // What each item field holds (one per itemIds): the range of its values at OK.
    std::vector<SpecValue> itemValues{};
    // The values of one item must differ at OK: the two atoms of a bond (a bond from an atom
    // to itself has no length). Angles and torsions may repeat an atom.
    bool itemsDiffer = false;
    // Windows of Number fields, as (low slot, high slot) in reals: while the high end is
    // above 0 (0 stands for the default), the low end may not exceed it.
    std::vector<std::pair<int, int>> windows{};
};

class SpecEditorFrame : public Validialog {
public:
    SpecEditorFrame(const SpecFrameSetup& setup, std::unique_ptr<SpecRecords> records);
    ~SpecEditorFrame() override;

    // True after OK; false on Cancel (the specifications come back as they were when Run
    // began), when the window cannot be made, or when a first specification cannot be added.
    // The caller marks the data set modified and rebuilds the force-constant table.
    bool Run(wxWindow* parent);
    // Appends a specification with the defaults and selects it; works before Run too.
    bool AddSpec();
    // The selected specification's item values, for a caller that fills a group it added.
    int32_t* SelectedItem();

    void OnNewSpec(wxCommandEvent& event);
    void OnNewGroup(wxCommandEvent& event);
    void OnSelectSpec(wxCommandEvent& event);
    void OnSelectGroup(wxCommandEvent& event);
    void OnSpecChanged(wxCommandEvent& event);
    void OnGroupChanged(wxCommandEvent& event);
    void OnDeleteSpec(wxCommandEvent& event);
    void OnDeleteGroup(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);

    // OK: the fields read as numbers (the validators), and every value of every record lies
    // in its range (speclimits.h); the first that does not is selected, named with its range
    // and the dialog stays open.
    bool Validate() override;

    int32_t SelectedSpec() const { return selSpec; }
    int32_t SelectedGroup() const { return selGroup; }

protected:
    // Lets an editor put controls of its own to the right of the specification list and edit
    // row; they are made once, after the frame's own controls.
    virtual void AddBeside(wxSizer* band) { (void)band; }

private:
    static constexpr int kMaxFields = 8;
    static constexpr int kMaxItem = 4;

    void BuildLayout();
    void FillLists();
    void FillGroupList();
    void LoadSpec();
    void LoadGroup();
    void ShowFields();
    void StoreSpec();
    void StoreGroup();
    void ShowSelection(bool load);
    void Move(int step);
    // The number fields of the edit row and the item row read as numbers; the first that does
    // not is refused by its validator, so that leaving the row does not drop what was typed.
    bool EditRowReads();
    bool CheckRecords();
    // Selects record index and item (the row of the refused value), shows it, puts the focus
    // on the field with the id and shows the refusal; false.
    bool RefuseAt(int32_t index, int32_t item, int id, const std::string& text);
    bool HasSpec() const { return selSpec >= 0 && selSpec < records->Count(); }
    bool HasItem() const
    {
        return HasSpec() && selGroup >= 0 && selGroup < records->Items(selSpec);
    }
    wxString ItemLine(int32_t item);

    const SpecFrameSetup& setup;
    std::unique_ptr<SpecRecords> records;
    int32_t selSpec = 0;
    int32_t selGroup = 0;
    bool ready = false;

    // Edit copies bound to the controls, by field position, and what each field shows for the
    // stored value: a field is stored only when it differs, so that opening never shortens a
    // value.
    double reals[kMaxFields]{};
    bool flags[kMaxFields]{};
    int32_t choices[kMaxFields]{};
    wxString shownText[kMaxFields];
    bool shownFlag[kMaxFields]{};
    int32_t shownChoice[kMaxFields]{};
    int32_t atoms[kMaxItem]{};
    wxString shownAtom[kMaxItem];
    int32_t units = 0;

    wxListBox* specList = nullptr;
    wxListBox* groupList = nullptr;
    wxStaticBox* groupBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
