// The atom-type table editor "Atom Types": the list of atom types, the edit row of the
// current type with its colour and grey shade, New, Delete, Delete Range, Clear, Defaults,
// the colour picker and the door to the isotope dialog. Cancel puts the whole data set back
// as it was when the dialog opened.
#pragma once

#include "base/snapshot.h"
#include "model/ui/recordlistdialog.h"

#include <cstdint>
#include <string>

class wxPaintEvent;

constexpr int kTypesRedId = 8154; // + 0, 1, 2: red, green, blue
constexpr int kTypesSwatchId = 8157;
constexpr int kTypesColourId = 8158;
constexpr int kTypesShadeId = 8159;
constexpr int kTypesTypeId = 8715;
constexpr int kTypesRangeFirstId = 8719;
constexpr int kTypesRangeLastId = 8720;
constexpr int kTypesListId = 8725;
constexpr int kTypesNewId = 8728;
constexpr int kTypesDeleteId = 8729;
constexpr int kTypesDeleteRangeId = 8730;
constexpr int kTypesMassId = 8733;
constexpr int kTypesChargeId = 8734;
constexpr int kTypesRadiusId = 8735;
constexpr int kTypesUseChargeId = 8736;
constexpr int kTypesHeaderId = 8737;
constexpr int kTypesNumberId = 8738;
constexpr int kTypesClearId = 8739;
constexpr int kTypesDefaultsId = 8740;
constexpr int kTypesInUseId = 8741;
constexpr int kTypesIsotopesId = 8995;

// The list line of atom type i (0-based).
std::string atomtypeline(int32_t i);

class XTypes : public RecordListDialog {
public:
    XTypes();
    ~XTypes() override;

    // True after OK; false after Cancel, when the copy for Cancel cannot be made, or when the
    // window or the first type cannot be made. On false the data set is as it was before.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    void LoadCurrentType();
    // Stores the edit members into the current type; a colour component outside 0-255 is not
    // stored (the type keeps its last valid value, and OK refuses the field).
    void StoreCurrentType();
    bool AddType();

    void OnClear(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnSelectColour(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnIsotopes(wxCommandEvent& event);

    int32_t editTypeNumber = 0;
    double editMass = 1, editCharge = 1, editRadius = 1;
    int32_t editRed = 0, editGreen = 0, editBlue = 0; // 0-255
    int32_t editShade = 0;                            // 0 white .. 15 black
    bool editUseCharge = false;
    int32_t currentType = 0; // 0-based

private:
    int32_t RecordCount() const override;
    int32_t& CurrentRecord() override { return currentType; }
    bool AddRecord() override { return AddType(); }
    void RemoveRecords(int32_t first, int32_t count) override;
    void LoadCurrentRecord() override { LoadCurrentType(); }
    void StoreEditRow() override;
    void RefreshList() override;

    wxWindow* numberText = nullptr;
    wxWindow* inUseText = nullptr;
    DataSetSnapshot atomTypesBackup; // the data set as it was when the dialog opened

    wxDECLARE_EVENT_TABLE();
};

// The runner of the New command's atom-types step.
bool runatomtypes(wxWindow* parent);
