// The manual bond editor: force constants put on explicit pairs of generated atoms, a list of
// specifications with its edit row and the pair list of the selected one, every edit written
// into the data set at once and the whole array put back on Cancel.
#pragma once

#include "base/modeldata.h"
#include "dialogs/validialog.h"
#include "model/speclist.h"

#include <wx/string.h>

#include <cstdint>

class wxListBox;
class wxStaticBox;

class XBonds_byat : public Validialog {
public:
    XBonds_byat();
    ~XBonds_byat() override;

    // True after OK; false on Cancel (the specifications come back as they were when Run
    // began), when the window cannot be made, or when a first specification cannot be added.
    // The caller marks the data set modified and rebuilds the force-constant table.
    bool Run(wxWindow* parent);
    // Appends a specification with the defaults and selects it; works before Run too.
    bool AddSpec();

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

    int32_t SelectedSpec() const { return selSpec; }
    int32_t SelectedGroup() const { return selGroup; }

private:
    void BuildLayout();
    void FillLists();
    void FillGroupList();
    void LoadSpec();
    void LoadGroup();
    void ShowFields();
    void StoreSpec();
    void StoreGroup();
    void Move(int step);
    bool HasSpec() const { return selSpec >= 0 && selSpec < ModelData.manBondCount; }

    int32_t selSpec = 0;
    int32_t selGroup = 0;
    bool ready = false;

    // Edit copies bound to the controls.
    double force = 0, polar = 0;
    bool lsq = false, show = true, badger = false;
    int32_t badgerIndex = 9;
    double d0 = 1.5;
    int32_t atom1 = 0, atom2 = 0;
    // The texts the number fields showed for the stored values: a field is stored only when
    // its text differs, so that opening never shortens a value.
    wxString shownForce, shownPolar, shownAtom1, shownAtom2;

    SpecListBackup<ManBondSpec, AtomTuple2> backup;

    wxListBox* specList = nullptr;
    wxListBox* groupList = nullptr;
    wxStaticBox* groupBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The "Manual Bonds" slot of the Forces menu.
bool runmanualbonds(wxWindow* parent);
