// The molecule builder. The table's fields are read and written here, line by line, against
// the store of model/zmatrix; the orientation fields are bound to edit copies that reach the
// store at every row operation. The store's routines do the work; the handlers only ask,
// store the fields and show the result.
#include "model/ui/czmatrix.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/filechooser.h"
#include "dialogs/windowservices.h"
#include "model/zmatrix.h"
#include "platform/msgservice.h"
#include "platform/ui/textmetrics.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

wxFrame* zmatWindow = nullptr;

namespace {

// One id shared by every static text; these controls raise no events that the table handles.
constexpr int kStaticTextId = 18462;
constexpr int kGap = 20;              // pixels
constexpr int kOrientationFieldWidth = 60;
constexpr int kClearButtonWidth = 60;
constexpr int kSpinGapHeight = 50;
constexpr int kSpinHeight = 80;
constexpr int kSpinMax = 100;
// The spin button rests in the middle of its range, so that both arrows always raise events.
constexpr int kSpinRest = kSpinMax / 2;
// Limit for the nine orientation validators, wide enough to take any typed number.
constexpr double kOrientationLimit = 1e10;

const char* const kTitle = "Construct Molecule from Z-matrix";
const char* const kWindowTitle = "Z-matrix and Converted Atoms (File: ZMAT.atd)";

// The sample text whose width in the listing font sizes each column's fields.
const char* const kColumnSample[kZmatColumns] = {"WWWWWWxx", "9999xx", "9999xx", "12.3456xx",
                                                 "9999xx",   "12.3456xx", "9999xx",
                                                 "12.3456xx"};
// One entry more than there are columns: the first heading sits over the check box column, and the
// two arrays form two heading rows.
const char* const kHeading1[kZmatColumns + 1] = {"", "", "", "Bond", "Bond", "Angle", "Angle",
                                                 "Dihedral", "Dihedral"};
const char* const kHeading2[kZmatColumns + 1] = {"No.", "Label", "Type", "Connect", "Distance",
                                                 "Connect", "Angle", "Connect", "Angle"};

// A field's integer: a text that is not wholly a decimal number (blanks in front allowed)
// gives 0.
int32_t fieldint(const wxString& text)
{
    // Example: " 12" gives 12, while "12 " gives 0 because strtol stops at the trailing blank, and
    // "" gives 0 because nothing is read.
    const std::string s = text.utf8_string();
    char* end = nullptr;
    // Cleared so that ERANGE can only come from this call.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return 0;
    return static_cast<int32_t>(v);
}

// A field's number: 0 unless the whole text is a finite decimal number.
double fielddouble(const wxString& text)
{
    const std::string s = text.utf8_string();
    char* end = nullptr;
    // Example: "1e400" overflows to infinity and "nan" reads as not-a-number; both fail isfinite
    // and give 0.
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v))
        return 0.0;
    return v;
}

wxStaticText* statictext(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, kStaticTextId, text);
}

} // namespace

wxBEGIN_EVENT_TABLE(Czmatrix, Validialog)
    EVT_SPIN_UP(kZmatSpinId, Czmatrix::OnSpinUp)
    EVT_SPIN_DOWN(kZmatSpinId, Czmatrix::OnSpinDown)
    EVT_BUTTON(kZmatMoveUpId, Czmatrix::OnMoveUp)
    EVT_BUTTON(kZmatMoveDownId, Czmatrix::OnMoveDown)
    EVT_BUTTON(kZmatInsertId, Czmatrix::OnInsert)
    EVT_BUTTON(kZmatDeleteId, Czmatrix::OnDelete)
    EVT_BUTTON(kZmatReplaceId, Czmatrix::OnReplaceAtoms)
    EVT_BUTTON(kZmatReadId, Czmatrix::OnReadFile)
    EVT_BUTTON(kZmatWriteId, Czmatrix::OnWriteFile)
    EVT_BUTTON(kZmatShowId, Czmatrix::OnShowResults)
    EVT_BUTTON(kZmatAddId, Czmatrix::OnAddAtoms)
    EVT_BUTTON(kZmatDefaultsId, Czmatrix::OnDefaults)
    EVT_BUTTON(kZmatClearId, Czmatrix::OnClear)
    EVT_COMMAND_RANGE(kZmatFirstLineId, kZmatFirstLineId + kZmatLines - 1,
                      wxEVT_CHECKBOX, Czmatrix::OnSelectRow)
wxEND_EVENT_TABLE()

Czmatrix::~Czmatrix() = default;

bool Czmatrix::Run(wxWindow* parent)
{
    // Each opening starts at the top of the table with the first line selected.
    visibleRows = kZmatLines;
    firstRow = 0;
    selectedLine = 0;
    // The store is given room before the window is made; if that fails the dialog is not shown.
    if (zmatCapacity == 0 && !growzmatrix())
        return false;
    if (!Create(parent, kTitle, "ZMATRIX"))
        return false;
    // On the first opening the default orientation goes only into the edit copy, and FillRows is
    // told to keep it; it reaches the store at the next StoreFields.
    const bool first = zmatFirstOpen;
    if (first) {
        defaultzmatorientation(editOrientation);
        zmatFirstOpen = false;
    } else {
        std::memcpy(editOrientation, zmatOrientation, sizeof editOrientation);
    }
    // The order matters: controls first, then validators bound to them, then the table fields
    // written directly, then the orientation fields through the validators, then the line labels.
    BuildLayout();
    for (int i = 0; i < 9; ++i)
        SetDblValidator(kZmatOrientationId + i, &editOrientation[i], false, -kOrientationLimit,
                        kOrientationLimit);
    FillRows(first);
    TransferDataToWindow();
    UpdateRowState();
    // The Done button carries kCancelId, so closing with Done returns false.
    return RunModal() == kOkId;
}

void Czmatrix::BuildLayout()
{
    const int border = AppState.sizerBorder;
    const wxSize wide(AppState.wideButtonSize.x, AppState.wideButtonSize.y);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto gap = [](wxSizer* s) { s->Add(kGap, kGap); };
    auto button = [&](wxSizer* s, int id, const char* label) {
        s->Add(makebutton(this, id, label, wide), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    };
    auto text = [&](wxSizer* s, const char* label) {
        s->Add(statictext(this, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    };

    // Row 1: the actions.
    auto* actions = new wxFlexGridSizer(7, 0, 0);
    button(actions, kZmatAddId, "Add");
    text(actions, "atoms to list");
    gap(actions);
    button(actions, kZmatReplaceId, "Replace");
    text(actions, "all atoms in list");
    gap(actions);
    button(actions, kCancelId, "Done");
    button(actions, kZmatReadId, "Read");
    text(actions, "z-matrix file");
    gap(actions);
    button(actions, kZmatWriteId, "Write");
    text(actions, "z-matrix file");
    gap(actions);
    gap(actions);
    button(actions, kZmatShowId, "Show");
    text(actions, "results in window");
    for (int i = 0; i < 4; ++i)
        gap(actions);
    button(actions, kHelpId, "Help");
    top->Add(actions, 0, wxALL, border);

    // Row 2: the orientation.
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Orientation");
    // A label and three fields per row; the fields' ids run kZmatOrientationId + 3 × row + column,
    // which is the order of editOrientation.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    const char* const rowLabels[3] = {"Atom 1 position", "Atoms 1-2 vector",
                                      "Atoms 1-2-3 plane normal   "};
    for (int r = 0; r < 3; ++r) {
        grid->Add(new wxStaticText(box->GetStaticBox(), kStaticTextId, rowLabels[r]), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, border);
        for (int c = 0; c < 3; ++c)
            grid->Add(makenumberfield(box->GetStaticBox(), kZmatOrientationId + 3 * r + c,
                                      kOrientationFieldWidth, {kRealFieldText}),
                      0, wxALL, border);
    }
    box->Add(grid, 0, wxALL, border);
    box->Add(makebutton(box->GetStaticBox(), kZmatDefaultsId, "Defaults", wide), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, border);
    top->Add(box, 0, wxALL, border);

    // Rows 3 and 4: Clear and the selection buttons.
    auto* clear = new wxBoxSizer(wxHORIZONTAL);
    text(clear, "Z-Matrix");
    gap(clear);
    clear->Add(makebutton(this, kZmatClearId, "Clear",
                          wxSize(kClearButtonWidth, AppState.controlHeight)),
               0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    top->Add(clear, 0, wxALL, border);
    auto* selection = new wxBoxSizer(wxHORIZONTAL);
    text(selection, "Selection:");
    button(selection, kZmatMoveUpId, " Move Up ");
    button(selection, kZmatMoveDownId, " Move Down ");
    button(selection, kZmatInsertId, " Insert ");
    button(selection, kZmatDeleteId, " Delete ");
    top->Add(selection, 0, wxALL, border);

    // Row 5: the table and the spin button.
    auto* table = new wxFlexGridSizer(kZmatColumns + 1, 0, 0);
    for (const char* const* heading : {kHeading1, kHeading2})
        for (int c = 0; c <= kZmatColumns; ++c)
            table->Add(statictext(this, heading[c]), 0, wxALL | wxALIGN_CENTER, border);
    const int checkWidth = listingtextwidth(this, "999xxx");
    for (int line = 0; line < kZmatLines; ++line) {
        // The label "999" only reserves room; UpdateRowState replaces it with the row number.
        lineCheck[line] = new wxCheckBox(this, kZmatFirstLineId + line, "999");
        lineCheck[line]->SetMinSize(wxSize(checkWidth, -1));
        table->Add(lineCheck[line], 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
        for (int c = 0; c < kZmatColumns; ++c) {
            // The id is kZmatFieldId + 10 × column + line, so ids stay distinct only while
            // kZmatLines is at most 10.
            lineField[c][line] =
                new wxTextCtrl(this, kZmatFieldId + 10 * c + line, "", wxDefaultPosition,
                               wxSize(listingtextwidth(this, kColumnSample[c]), -1));
            table->Add(lineField[c][line], 0, wxALL, border);
        }
    }
    auto* spinColumn = new wxBoxSizer(wxVERTICAL);
    spinColumn->Add(kGap, kSpinGapHeight);
    auto* spin = new wxSpinButton(this, kZmatSpinId, wxDefaultPosition,
                                  wxSize(-1, kSpinHeight), wxSP_VERTICAL);
    spin->SetRange(0, kSpinMax);
    spin->SetValue(kSpinRest);
    spinColumn->Add(spin, 0, wxALL, border);
    auto* tableRow = new wxBoxSizer(wxHORIZONTAL);
    tableRow->Add(table, 0, wxALL, border);
    tableRow->Add(spinColumn, 0, wxALL, border);
    top->Add(tableRow, 0, wxALL, border);
    SetSizerAndFit(top);
}

// Only the edit copy of the orientation is reloaded here; the fields on screen show it once a
// caller runs TransferDataToWindow.
void Czmatrix::FillRows(bool keepOrientation)
{
    if (!keepOrientation)
        std::memcpy(editOrientation, zmatOrientation, sizeof editOrientation);
    for (int line = 0; line < kZmatLines; ++line) {
        const int r = firstRow + line;
        // Lines whose controls are not made yet are passed over.
        if (!Field(kColLabel, line))
            continue;
        // Lines past the last stored row are blanked.
        if (r < 0 || r >= zmatCount) {
            for (int c = 0; c < kZmatColumns; ++c)
                Field(c, line)->ChangeValue("");
            continue;
        }
        const ZmatRow& row = zmatRows[r];
        // The label is copied into a zero-filled buffer so it ends with a zero even when the
        // stored label has none, provided kZmatLabelSize exceeds kZmatLabelChars.
        char label[kZmatLabelSize] = {};
        std::memcpy(label, row.label, kZmatLabelChars);
        Field(kColLabel, line)->ChangeValue(wxString::FromAscii(label));
        Field(kColType, line)->ChangeValue(wxString::Format("%d", row.type));
        Field(kColBond, line)->ChangeValue(wxString::Format("%d", row.bondPartner));
        // "%f" shows six decimals, so a distance of 1.5 reads "1.500000".
        Field(kColDistance, line)->ChangeValue(wxString::Format("%f", row.distance));
        Field(kColAnglePartner, line)->ChangeValue(wxString::Format("%d", row.anglePartner));
        Field(kColAngle, line)->ChangeValue(wxString::Format("%f", row.angle));
        Field(kColDihedralPartner, line)
            ->ChangeValue(wxString::Format("%d", row.dihedralPartner));
        Field(kColDihedral, line)->ChangeValue(wxString::Format("%f", row.dihedral));
    }
}

// All boxes are unchecked and then the selected one is rechecked, so at most one is checked; the
// labels show 1-based row numbers.
void Czmatrix::UpdateRowState()
{
    for (int line = 0; line < kZmatLines; ++line) {
        if (!lineCheck[line])
            continue;
        lineCheck[line]->SetLabel(wxString::Format("%d", firstRow + line + 1));
        lineCheck[line]->SetValue(false);
        if (line < 3) {
            const int r = firstRow + line;
            for (int c : {kColBond, kColDistance})
                Field(c, line)->Show(r != 0);
            for (int c : {kColAnglePartner, kColAngle})
                Field(c, line)->Show(r >= 2);
            for (int c : {kColDihedralPartner, kColDihedral})
                Field(c, line)->Show(r >= 3);
        }
    }
    if (selectedLine >= 0 && selectedLine < kZmatLines && lineCheck[selectedLine])
        lineCheck[selectedLine]->SetValue(true);
    // Re-lays the sizers after fields have been shown or hidden.
    Layout();
}

void Czmatrix::StoreFields()
{
    TransferDataFromWindow();
    // Returns true when the store replaced the vector or normal; the screen is then brought in
    // line with the stored values.
    if (storezmatorientation(editOrientation)) {
        // A replaced vector or normal is shown as stored.
        std::memcpy(&editOrientation[kZmatVector], &zmatOrientation[kZmatVector],
                    6 * sizeof(double));
        TransferDataToWindow();
        UpdateRowState();
        Refresh();
    }
    bool refused = false;
    for (int line = 0; line < kZmatLines; ++line) {
        if (!Field(kColLabel, line))
            continue;
        // A line with no label, type or bond partner is left alone, so blank lines past the end do
        // not lengthen the store.
        if (Field(kColLabel, line)->GetValue().empty() &&
            Field(kColType, line)->GetValue().empty() && Field(kColBond, line)->GetValue().empty())
            continue;
        const int r = firstRow + line;
        // Example: with zmatCount 5 and text typed on a line showing row 7, rows 5 and 6 are
        // zeroed and zmatCount becomes 8.
        if (r >= zmatCount) {
            if (!growzmatrixfor(r))
                return;
            // Rows that come into use without a line of their own are empty.
            std::memset(&zmatRows[zmatCount], 0,
                        static_cast<size_t>(r - zmatCount) * sizeof(ZmatRow));
            zmatCount = r + 1;
        }
        // Starts from the stored row, so any members not read from the fields keep their stored
        // values.
        ZmatRow row = zmatRows[r];
        std::memset(row.label, 0, sizeof row.label);
        // At most kZmatLabelChars characters are taken, and any non-ASCII character becomes '_'.
        const std::string label = Field(kColLabel, line)->GetValue().Left(kZmatLabelChars)
                                      .ToAscii('_').data();
        std::memcpy(row.label, label.c_str(), std::min<size_t>(label.size(), kZmatLabelChars));
        row.type = fieldint(Field(kColType, line)->GetValue());
        row.bondPartner = fieldint(Field(kColBond, line)->GetValue());
        row.anglePartner = fieldint(Field(kColAnglePartner, line)->GetValue());
        row.dihedralPartner = fieldint(Field(kColDihedralPartner, line)->GetValue());
        row.distance = fielddouble(Field(kColDistance, line)->GetValue());
        row.angle = fielddouble(Field(kColAngle, line)->GetValue());
        row.dihedral = fielddouble(Field(kColDihedral, line)->GetValue());
        // A row outside the physical ranges keeps what the store held; the first one is named.
        const std::string problem = zmatrowproblem(row);
        if (!problem.empty()) {
            // Only the first refused row of a call is reported; later ones are kept back without a
            // message.
            if (!refused)
                errormessage("Z-matrix row %d: %s - the row keeps its stored values", r + 1,
                             problem.c_str());
            refused = true;
            continue;
        }
        zmatRows[r] = row;
    }
}

void Czmatrix::RefreshRows()
{
    FillRows();
    UpdateRowState();
    Refresh();
}

// THE HANDLERS

void Czmatrix::OnSelectRow(wxCommandEvent& event)
{
    int line = event.GetId() - kZmatFirstLineId;
    if (firstRow + line > zmatCount - 1)
        line = zmatCount - firstRow - 1;
    selectedLine = line < 0 ? 0 : line;
    UpdateRowState();
    Refresh();
}

void Czmatrix::OnSpinUp(wxSpinEvent&)
{
    // The spin button is put back to its rest value, so the next press raises an event again.
    if (auto* spin = wxDynamicCast(FindWindow(kZmatSpinId), wxSpinButton))
        spin->SetValue(kSpinRest);
    if (firstRow <= 0)
        return;
    // Stored before firstRow changes, because each line maps to row firstRow + line; storing after
    // the scroll would write the text into the wrong rows.
    StoreFields();
    --firstRow;
    // The selection moves down one line so it stays on the same row while that row is visible,
    // stopping at the bottom line.
    if (selectedLine < kZmatLines - 1)
        ++selectedLine;
    RefreshRows();
}

void Czmatrix::OnSpinDown(wxSpinEvent&)
{
    if (auto* spin = wxDynamicCast(FindWindow(kZmatSpinId), wxSpinButton))
        spin->SetValue(kSpinRest);
    // Scrolling stops once the last row is on the top line.
    if (firstRow >= zmatCount - 1)
        return;
    // The store is made large enough for a full page of rows below the new top before scrolling.
    if (!growzmatrixfor(firstRow + kZmatLines))
        return;
    // As in OnSpinUp, the fields are stored against the old firstRow.
    StoreFields();
    ++firstRow;
    if (selectedLine > 0)
        --selectedLine;
    RefreshRows();
}

void Czmatrix::OnMoveUp(wxCommandEvent&)
{
    StoreFields();
    const int p = firstRow + selectedLine;
    if (p > 0 && swapzmatrows(p - 1)) {
        // Refilled before any scroll, so that the StoreFields inside OnSpinUp reads the swapped
        // rows back instead of writing the old text over the swap.
        FillRows();
        if (selectedLine == 0) {
            wxSpinEvent up;
            OnSpinUp(up);
        } else {
            --selectedLine;
        }
    }
    UpdateRowState();
    Refresh();
}

void Czmatrix::OnMoveDown(wxCommandEvent&)
{
    StoreFields();
    const int p = firstRow + selectedLine;
    if (swapzmatrows(p)) {
        // Refilled first for the same reason as in OnMoveUp, before OnSpinDown stores the fields.
        FillRows();
        if (selectedLine >= kZmatLines - 1) {
            wxSpinEvent down;
            OnSpinDown(down);
        } else {
            ++selectedLine;
        }
    }
    UpdateRowState();
    Refresh();
}

void Czmatrix::OnInsert(wxCommandEvent&)
{
    // Room is made first; if the store cannot grow, nothing is stored or inserted.
    if (zmatCount >= zmatCapacity && !growzmatrix())
        return;
    StoreFields();
    insertzmatrow(firstRow + selectedLine);
    RefreshRows();
}

void Czmatrix::OnDelete(wxCommandEvent&)
{
    StoreFields();
    const int p = firstRow + selectedLine;
    // RefreshRows runs whether or not the deletion is confirmed, so the stored fields are shown
    // again in either case.
    if (showmessage(wxString::Format("Delete atom number %d?", p + 1).utf8_string(), "",
                    MsgButtons::OkCancel) == MsgAnswer::Ok)
        deletezmatrow(p);
    RefreshRows();
}

void Czmatrix::OnClear(wxCommandEvent&)
{
    // Two confirmations are needed before the whole store is cleared.
    if (showmessage("Delete ALL Z-matrix elements?", "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    if (showmessage("Are you absolutely sure you want to delete ALL Z-matrix elements?", "",
                    MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    clearzmatrix();
    selectedLine = 0;
    RefreshRows();
}

void Czmatrix::OnDefaults(wxCommandEvent&)
{
    // Only the edit copy and its fields change; the store gets the defaults at the next
    // StoreFields.
    defaultzmatorientation(editOrientation);
    TransferDataToWindow();
}

void Czmatrix::OnReadFile(wxCommandEvent&)
{
    std::string path;
    // The fields are not stored first; after a cancelled choice or a successful read, the table is
    // redrawn from the store.
    if (ChooseFile(ChooseMode::Open, "Read a Z-Matrix File", "zmt", "Z-Matrix files", path) &&
        !readzmatfile(path))
        return; // the store and the dialog stay as they were
    FillRows();
    TransferDataToWindow();
    UpdateRowState();
    Refresh();
}

void Czmatrix::OnWriteFile(wxCommandEvent&)
{
    // Stored first, so the file holds what the table shows.
    StoreFields();
    std::string path;
    if (ChooseFile(ChooseMode::Save, "Write a Z-Matrix File", "zmt", "Z-Matrix files", path))
        writezmatfile(path);
}

void Czmatrix::OnShowResults(wxCommandEvent&)
{
    StoreFields();
    // The listing goes to ZMAT.ATD under the start directory; the window opens only if the listing
    // was written and a text window service exists.
    const std::string path = startdirpath("ZMAT.ATD");
    if (!writezmatlisting(path) || !windowServices.textWindow)
        return;
    windowServices.textWindow(&zmatWindow, &zmatWindowOpen, &AppState.zmatrixWindowRect,
                              wxString::FromUTF8(path), this, kWindowTitle);
}

void Czmatrix::OnReplaceAtoms(wxCommandEvent&) {}

void Czmatrix::OnAddAtoms(wxCommandEvent&) {}
