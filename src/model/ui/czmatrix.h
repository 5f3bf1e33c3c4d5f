// The molecule builder "Construct Molecule from Z-matrix": ten lines of the program-wide
// Z-matrix store at a time, the orientation of the molecule, row editing, zmt files and the
// ZMAT.ATD listing. Add and Replace do their work in the subclass Czzmatrix.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

class wxCheckBox;
class wxFrame;
class wxSpinEvent;
class wxTextCtrl;

// Control ids of the builder.
constexpr int kZmatOrientationId = 10110; // + 0..8: position, vector, normal fields
constexpr int kZmatReplaceId = 10119;
constexpr int kZmatReadId = 10120;
constexpr int kZmatWriteId = 10121;
constexpr int kZmatShowId = 10124;
constexpr int kZmatSpinId = 10125;
constexpr int kZmatMoveDownId = 10126;
constexpr int kZmatInsertId = 10127;
constexpr int kZmatAddId = 10128;
constexpr int kZmatClearId = 10129;
constexpr int kZmatMoveUpId = 10130;
constexpr int kZmatDeleteId = 10131;
constexpr int kZmatFirstLineId = 10132; // + line: the line's check box
constexpr int kZmatDefaultsId = 18558;
constexpr int kZmatLines = 10;
// The text fields of the lines: kZmatFieldId + 10 * column + line, columns in table order.
constexpr int kZmatFieldId = 10300;
enum ZmatColumn { kColLabel, kColType, kColBond, kColDistance, kColAnglePartner, kColAngle,
                  kColDihedralPartner, kColDihedral, kZmatColumns };

// The ZMAT.ATD text window last opened by the builder.
extern wxFrame* zmatWindow;

class Czmatrix : public Validialog {
public:
    ~Czmatrix() override;

    // Runs the builder; true when it ended with OK (only Czzmatrix's Add and Replace do).
    bool Run(wxWindow* parent);
    void BuildLayout();
    // Stores the visible lines and the orientation fields into the store.
    void StoreFields();
    // Writes the store into the visible lines (and the stored orientation into the edit
    // copies, unless keepOrientation).
    void FillRows(bool keepOrientation = false);
    // Line numbers, the fields rows 1 to 3 do not use hidden, the selection mark.
    void UpdateRowState();

    void OnSpinUp(wxSpinEvent& event);
    void OnSpinDown(wxSpinEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnReadFile(wxCommandEvent& event);
    void OnWriteFile(wxCommandEvent& event);
    void OnShowResults(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnSelectRow(wxCommandEvent& event);
    virtual void OnReplaceAtoms(wxCommandEvent& event);
    virtual void OnAddAtoms(wxCommandEvent& event);

    int32_t visibleRows = kZmatLines;
    int32_t firstRow = 0;        // store index of the row in line 0
    double editOrientation[9] = {}; // the orientation fields' values as typed
    int32_t selectedLine = 0;    // 0..9; the selected row is firstRow + selectedLine

protected:
    wxCheckBox* lineCheck[kZmatLines] = {};
    wxTextCtrl* lineField[kZmatColumns][kZmatLines] = {};

private:
    // FillRows, UpdateRowState and a redraw.
    void RefreshRows();
    wxTextCtrl* Field(int column, int line) const { return lineField[column][line]; }

    wxDECLARE_EVENT_TABLE();
};
