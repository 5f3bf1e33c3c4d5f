// What the two Urey-Bradley record editors share: one record of an array shown at a time,
// Last and Next with their save questions, Next past the end appending a record, OK storing
// the record shown and Cancel putting the array back as the editor found it.
#pragma once

#include "auto/speclimits.h"
#include "dialogs/validialog.h"
#include "model/ureybradley.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int kUbEditorTitleId = 9007;
constexpr int kUbEditorLastId = 8152;
constexpr int kUbEditorNextId = 8153;

class UbRecordEditor : public Validialog {
public:
    ~UbRecordEditor() override;

    // number: the 1-based record to show; isNew: the caller has just appended it. True after
    // OK. Does not open for a record outside the array; a new record is then dropped.
    bool Run(int32_t number, bool isNew, wxWindow* parent);

    void ShowTitle();
    bool IsChanged();
    // OK: the fields read as numbers (the validators) and lie in their ranges, the distance
    // window in order; the first that does not is named with its range and the dialog stays
    // open. Last and Next store as before (with their clamps).
    bool Validate() override;
    void OnNext(wxCommandEvent& event);
    void OnLast(wxCommandEvent& event);

    int32_t current = 0;  // 1-based record shown
    int32_t newCount = 0; // non-zero while the record shown was appended by this run
    bool freshRecord = false;

protected:
    // The array this editor works on.
    struct Array {
        int32_t& count;
        int32_t& capacity;
        int32_t& selection;
        const char* title;        // dialog title
        const char* helpKey;
        const char* noun;         // "polyhedron", "ligand-ligand bond"
        const char* growFailure;  // message when the array cannot grow
        const char* lastQuestion; // save question of Last
    };
    virtual Array Records() = 0;
    virtual bool Grow() = 0;
    // Initialises record current (growing an empty array first); false after the message.
    virtual bool InitNew() = 0;
    virtual void LoadMembers() = 0; // record current into the members
    virtual void Store() = 0;       // members into record current
    virtual bool Differs() = 0;     // members against record current
    virtual void BuildLayout() = 0; // controls and validators
    virtual void Drop(int32_t index) = 0; // removes a record (zeroing its slot)

    // A floating-point field whose text, when left as shown, keeps the stored full value.
    void KeepWhenUnedited(int id, double* member, std::function<double()> stored);
    // A number field whose value must lie in the range of what it holds; name as in messages.
    void CheckRange(int id, const char* name, SpecValue value);
    // Two distance fields of a window: while the high end is above 0, the low one may not
    // exceed it.
    void CheckWindow(int lowId, const char* lowName, int highId, const char* highName);

private:
    void ReadControls();
    void KeepUnedited();
    void ShowCurrent();
    void DropAppended();

    struct Kept {
        int id;
        double* member;
        std::function<double()> stored;
        wxString shown;
    };
    std::vector<Kept> kept_;
    struct Ranged {
        int id;
        const char* name;
        SpecValue value;
    };
    std::vector<Ranged> ranged_;
    struct Window {
        int lowId;
        const char* lowName;
        int highId;
        const char* highName;
    };
    std::vector<Window> windows_;
    // The number the field's validator read last (Validate reads every field).
    double FieldValue(int id);
    bool Refuse(int id, const std::string& text);

    wxDECLARE_EVENT_TABLE();
};
