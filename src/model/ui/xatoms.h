// The input-atom list editor "Input Atoms": the list of the asymmetric input atoms, the edit
// row of the current atom, New, Delete, Delete Range, Rotate, and the doors to the atoms-file
// reader, the coordination dialog and the Z-matrix builder. Cancel puts the whole data set
// back as it was when the dialog opened.
#pragma once

#include "base/snapshot.h"
#include "model/ui/recordlistdialog.h"

#include <cstdint>
#include <string>

// Control ids of the dialog.
constexpr int kAtomsLabelId = 8714;
constexpr int kAtomsTypeId = 8715;
constexpr int kAtomsXId = 8716; // + 0, 1, 2: x, y, z
constexpr int kAtomsRangeFirstId = 8719;
constexpr int kAtomsRangeLastId = 8720;
constexpr int kAtomsAngleId = 8721;
constexpr int kAtomsTotalId = 8722;
constexpr int kAtomsHeaderId = 8723;
constexpr int kAtomsNumberId = 8724;
constexpr int kAtomsListId = 8725;
constexpr int kAtomsCoordinationId = 8726;
constexpr int kAtomsReadFileId = 8727;
constexpr int kAtomsNewId = 8728;
constexpr int kAtomsDeleteId = 8729;
constexpr int kAtomsDeleteRangeId = 8730;
constexpr int kAtomsRotateId = 8731;
constexpr int kAtomsAxisId = 8122;
constexpr int kAtomsZMatrixId = 8996;

// The list line of input atom i (0-based).
std::string inputatomline(int32_t i);

class XAtoms : public RecordListDialog {
public:
    XAtoms();
    ~XAtoms() override;

    // True after OK (or a coordination listing that ended the dialog); false after Cancel,
    // when the copy for Cancel cannot be made, or when the window or the first atom cannot be
    // made. On false the data set is as it was before.
    bool Run(wxWindow* parent);
    void BuildLayout(wxWindow* parent, bool fit);
    void LoadCurrentAtom();
    void StoreCurrentAtom();
    bool AddAtom();
    void FillList();

    void OnRotate(wxCommandEvent& event);
    void OnReadFile(wxCommandEvent& event);
    void OnZMatrix(wxCommandEvent& event);
    void OnCoordination(wxCommandEvent& event);

    wxString editLabel;
    int32_t editType = 6;
    double editX = 0, editY = 0, editZ = 0;
    double rotateAngle = 0;  // degrees
    int32_t rotateAxis = 2;  // 0 x, 1 y, 2 z
    int32_t currentAtom = 0; // 0-based

private:
    int32_t RecordCount() const override;
    int32_t& CurrentRecord() override { return currentAtom; }
    bool AddRecord() override { return AddAtom(); }
    void RemoveRecords(int32_t first, int32_t count) override;
    void LoadCurrentRecord() override { LoadCurrentAtom(); }
    void StoreEditRow() override;
    void RefreshList() override;

    wxWindow* totalText = nullptr;
    wxWindow* numberText = nullptr;
    DataSetSnapshot inputAtomsBackup; // the data set as it was when the dialog opened

    wxDECLARE_EVENT_TABLE();
};

// The runner of the New command's input-atoms step.
bool runinputatoms(wxWindow* parent);
