// The Overall Forces List. Rows: the primary force constants (value and flag in fcons and
// fconInfo), then the automatic and the manual interactions (value and flag in their
// specification records). A stored flag of 0 means refined, shown as a ticked box.
#include "manual/cbiglist.h"

#include "auto/speclimits.h"
#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "model/fcontable.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Three parallel tables with one entry per line of the page: line i uses the label
// kBiglistLabelIds[i], the value field kBiglistValueIds[i] and the check box kBiglistCheckIds[i].
const int kBiglistLabelIds[kBiglistLines] = {9008, 9009, 9010, 9011, 9012,
                                             9013, 9014, 9015, 9016, 9017};
const int kBiglistValueIds[kBiglistLines] = {8136, 8149, 8150, 8151, 8901,
                                             8902, 8903, 8904, 8905, 8900};
const int kBiglistCheckIds[kBiglistLines] = {8173, 8792, 8793, 8794, 8795,
                                             8796, 8797, 8798, 8799, 8899};

wxBEGIN_EVENT_TABLE(Cbiglist, Validialog)
    EVT_BUTTON(kBiglistLast10Id, Cbiglist::OnLast10)
    EVT_BUTTON(kBiglistNext10Id, Cbiglist::OnNext10)
    EVT_BUTTON(kBiglistSetAllId, Cbiglist::OnSetAll)
    EVT_BUTTON(kBiglistClearAllId, Cbiglist::OnClearAll)
wxEND_EVENT_TABLE()

namespace {

constexpr int kColumnHeaderId = 9027;
constexpr int kForceHeaderId = 8722;
constexpr int kLsqHeaderId = 8723;
constexpr int kHeadingWidth = 200;
constexpr int kValueWidth = 60;
constexpr int kPageButtonWidth = 70;
constexpr int kFlagButtonWidth = 80;
constexpr int kBorder = 5;
// Sizes each row label before any page is loaded.
constexpr const char* kSizingText = "999 Angle 999 999 999 999 999 999 999 999 999";

// The value and the flag of a row, wherever the row keeps them.
struct RowSource {
    double* value;
    int32_t* flag;
};

// row is 0-based across the whole table. The first fconCount rows are primary constants, the next
// autoInteractionCount rows are automatic interactions, and the rest are manual ones. With 5
// primary and 3 automatic rows, row 6 maps to autoInteractions[1] and row 9 to manInteractions[1].
// Callers pass only rows below fconTotal.
RowSource rowsource(int row)
{
    ModelDataBlock& m = ModelData;
    if (row < m.fconCount)
        return {&fcons[row].value, &m.fconInfo[row].lsq};
    row -= m.fconCount;
    if (row < m.autoInteractionCount)
        return {&autoInteractions[row].force, &autoInteractions[row].lsq};
    row -= m.autoInteractionCount;
    return {&manInteractions[row].force, &manInteractions[row].lsq};
}

// The flags of the interaction records into their descriptor rows, automatic ones first.
void interactionflagsintorows()
{
    ModelDataBlock& m = ModelData;
    int32_t row = m.fconCount;
    // Both loops stop at fconTotal, so no descriptor row past the table is written.
    for (int32_t i = 0; i < m.autoInteractionCount && row < m.fconTotal; ++i, ++row)
        m.fconInfo[row].lsq = autoInteractions[i].lsq;
    for (int32_t i = 0; i < m.manInteractionCount && row < m.fconTotal; ++i, ++row)
        m.fconInfo[row].lsq = manInteractions[i].lsq;
}

wxString fieldtext(wxWindow* dialog, int id)
{
    // An empty string comes back when no text control has that id.
    auto* field = wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
    return field ? field->GetValue() : wxString();
}

} // namespace

Cbiglist::~Cbiglist() = default;

void Cbiglist::LoadPage()
{
    // The table is rebuilt first, so fconTotal and the row labels match the current records.
    buildfcontable();
    for (int i = 0; i < kBiglistLines; ++i) {
        Line& line = loaded[i];
        const int row = firstShown + i;
        // Lines past the last row are reset to a default Line. The edit copies mirror the loaded
        // values because the validators read and write them.
        if (row < ModelData.fconTotal) {
            // The row number is printed 1-based and at most 58 characters of the label are taken.
            std::snprintf(line.text, sizeof line.text, "%3d %.58s", row + 1,
                          ModelData.fconInfo[row].label);
            const RowSource s = rowsource(row);
            line.value = *s.value;
            line.checked = *s.flag == 0;
        } else {
            line = Line{};
        }
        editChecked[i] = line.checked;
        editValue[i] = line.value;
    }
}

void Cbiglist::ShowPage()
{
    if (AppState.listFont && AppState.listFont->IsOk()) {
        for (int id : {kColumnHeaderId, kForceHeaderId, kLsqHeaderId})
            if (wxWindow* w = FindWindow(id))
                w->SetFont(*AppState.listFont);
        for (int id : kBiglistLabelIds)
            if (wxWindow* w = FindWindow(id))
                w->SetFont(*AppState.listFont);
    }
    LoadPage();
    // The validators write the edit copies into the controls. shownText then records each field's
    // text as formatted, so ReadControls can recognise a field the user left untouched and keep
    // the stored value's full precision.
    TransferDataToWindow();
    for (int i = 0; i < kBiglistLines; ++i)
        shownText[i] = fieldtext(this, kBiglistValueIds[i]);
    const int total = ModelData.fconTotal;
    // With firstShown 10 and 14 rows, the heading reads "Showing coordinates 11 through 14 of 14".
    SetControlLabel(kBiglistHeadingId,
                    wxString::Format("Showing coordinates %d through %d of %d", firstShown + 1,
                                     std::min(firstShown + kBiglistLines, total), total));
    for (int i = 0; i < kBiglistLines; ++i) {
        SetControlLabel(kBiglistLabelIds[i], wxString::FromUTF8(loaded[i].text));
        // Lines past the last constant of the last page show nothing to edit.
        const bool used = firstShown + i < total;
        // Hidden controls keep their space (wxRESERVE_SPACE_EVEN_IF_HIDDEN in the layout), so the
        // page does not shift.
        for (int id : {kBiglistValueIds[i], kBiglistCheckIds[i]})
            if (wxWindow* w = FindWindow(id))
                w->Show(used);
    }
}

// Reads the boxes and fields into the edit copies. A field still showing its loaded text
// keeps the full stored value; one that does not read as a number keeps its edit value.
void Cbiglist::ReadControls()
{
    for (int i = 0; i < kBiglistLines; ++i) {
        if (auto* box = wxDynamicCast(FindWindow(kBiglistCheckIds[i]), wxCheckBox))
            editChecked[i] = box->GetValue();
        const wxString text = fieldtext(this, kBiglistValueIds[i]);
        double v = 0.0;
        if (text == shownText[i])
            editValue[i] = loaded[i].value;
        else if (text.Strip(wxString::both).ToCDouble(&v))
            editValue[i] = v;
    }
}

// Writes the page's edit copies into each row's source, storing flag 0 for a ticked box and 1
// otherwise. The descriptor row's flag is updated for interaction rows. loaded is updated too, so
// a later AskSaveChanges on this page sees no change.
void Cbiglist::StorePage()
{
    ReadControls();
    ModelDataBlock& m = ModelData;
    for (int i = 0; i < kBiglistLines; ++i) {
        loaded[i].checked = editChecked[i];
        loaded[i].value = editValue[i];
        const int row = firstShown + i;
        if (row >= m.fconTotal)
            continue;
        const RowSource s = rowsource(row);
        *s.value = editValue[i];
        *s.flag = editChecked[i] ? 0 : 1;
        if (row >= m.fconCount)
            m.fconInfo[row].lsq = *s.flag;
    }
    // copyfconsback(1) runs after the primary values and flags are written. The interaction flags
    // are then copied into their descriptor rows.
    copyfconsback(1);
    interactionflagsintorows();
}

// Returns 1 to save (also when nothing changed), 2 to discard and 0 to stay. The change test runs
// before ReadControls, which updates the edit copies whatever the answer.
int Cbiglist::AskSaveChanges()
{
    bool changed = false;
    for (int i = 0; i < kBiglistLines; ++i) {
        auto* box = wxDynamicCast(FindWindow(kBiglistCheckIds[i]), wxCheckBox);
        if ((box && box->GetValue() != loaded[i].checked) ||
            fieldtext(this, kBiglistValueIds[i]) != shownText[i])
            changed = true;
    }
    ReadControls();
    if (!changed)
        return 1;
    switch (showmessage("Save changes in current list?", "", MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        return 1;
    case MsgAnswer::No:
        return 2;
    default:
        return 0;
    }
}

void Cbiglist::Page(int step)
{
    const int answer = AskSaveChanges();
    if (answer == 0 || (answer == 1 && !Validate()))
        return; // a value out of range stays on its page for mending
    // With answer 2 the edits on this page are dropped when the page changes.
    if (answer == 1)
        StorePage();
    // Paging back from row 0 stays at 0.
    firstShown = std::max(0, firstShown + step);
    ShowPage();
    Refresh();
}

void Cbiglist::OnNext10(wxCommandEvent&)
{
    // With 25 rows and 10 lines, paging stops at firstShown 20, which shows rows 21 to 25.
    if (firstShown >= ModelData.fconTotal - kBiglistLines)
        return;
    Page(kBiglistLines);
}

void Cbiglist::OnLast10(wxCommandEvent&)
{
    if (firstShown <= 0)
        return;
    Page(-kBiglistLines);
}

// Asks for confirmation and validates the page, then stores its edits before overwriting the
// flags, so edited values are kept. Every descriptor row is set and passed on through
// copyfconsback(1); the interaction records are set directly. ShowPage then reloads the page.
void Cbiglist::SetEveryFlag(int32_t flag, const char* question)
{
    if (showmessage(question, "", MsgButtons::OkCancel) != MsgAnswer::Ok || !Validate())
        return;
    StorePage();
    ModelDataBlock& m = ModelData;
    for (int32_t row = 0; row < m.fconTotal; ++row)
        m.fconInfo[row].lsq = flag;
    copyfconsback(1);
    for (int32_t i = 0; i < m.autoInteractionCount; ++i)
        autoInteractions[i].lsq = flag;
    for (int32_t i = 0; i < m.manInteractionCount; ++i)
        manInteractions[i].lsq = flag;
    ShowPage();
    Refresh();
}

void Cbiglist::OnSetAll(wxCommandEvent&)
{
    SetEveryFlag(0, "Set all least-squares flags?");
}

void Cbiglist::OnClearAll(wxCommandEvent&)
{
    SetEveryFlag(1, "Clear all least-squares flags?");
}

// A snapshot taken when the dialog opens and used by RestoreOpeningValues on cancel: primary
// values, every descriptor flag, and each interaction's force and flag.
void Cbiglist::KeepOpeningValues()
{
    const ModelDataBlock& m = ModelData;
    openValues.assign(m.fconCount, 0.0);
    for (int32_t r = 0; r < m.fconCount; ++r)
        openValues[r] = fcons[r].value;
    openFlags.assign(m.fconTotal, 0);
    for (int32_t r = 0; r < m.fconTotal; ++r)
        openFlags[r] = m.fconInfo[r].lsq;
    openAutoForce.clear();
    openAutoFlags.clear();
    for (int32_t i = 0; i < m.autoInteractionCount; ++i) {
        openAutoForce.push_back(autoInteractions[i].force);
        openAutoFlags.push_back(autoInteractions[i].lsq);
    }
    openManForce.clear();
    openManFlags.clear();
    for (int32_t i = 0; i < m.manInteractionCount; ++i) {
        openManForce.push_back(manInteractions[i].force);
        openManFlags.push_back(manInteractions[i].lsq);
    }
}

void Cbiglist::RestoreOpeningValues()
{
    ModelDataBlock& m = ModelData;
    // Paging rebuilt the table from the same records: its rows are the rows kept.
    buildfcontable();
    // When the rebuilt table has a different size from the snapshot, nothing is restored.
    if (m.fconCount != static_cast<int32_t>(openValues.size()) ||
        m.fconTotal != static_cast<int32_t>(openFlags.size()))
        return;
    for (int32_t r = 0; r < m.fconCount; ++r)
        fcons[r].value = openValues[r];
    for (int32_t r = 0; r < m.fconTotal; ++r)
        m.fconInfo[r].lsq = openFlags[r];
    copyfconsback(1);
    for (int32_t i = 0; i < m.autoInteractionCount; ++i) {
        autoInteractions[i].force = openAutoForce[i];
        autoInteractions[i].lsq = openAutoFlags[i];
    }
    for (int32_t i = 0; i < m.manInteractionCount; ++i) {
        manInteractions[i].force = openManForce[i];
        manInteractions[i].lsq = openManFlags[i];
    }
}

void Cbiglist::BuildLayout()
{
    const int border = AppState.sizerBorder;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* heading = new wxStaticText(this, kBiglistHeadingId, "");
    // At least wide enough for three-digit row numbers in this toolkit's font.
    heading->SetInitialSize(
        atleastbest(wxSize(kHeadingWidth, -1),
                    heading->GetTextExtent("Showing coordinates 999 through 999 of 999") +
                        wxSize(4, 0)));
    top->Add(heading, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    top->Add(makehelpcancelokrow(this, border), 0, wxALIGN_CENTER_VERTICAL);

    // Three columns: row label, value field and least-squares box.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    const wxSize headerHeight(-1, AppState.wideButtonSize.y);
    grid->Add(new wxStaticText(this, kColumnHeaderId, "No.  Type        Type numbers",
                               wxDefaultPosition, headerHeight),
              0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, kForceHeaderId, "Force", wxDefaultPosition, headerHeight), 0,
              wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    grid->Add(new wxStaticText(this, kLsqHeaderId, "Lstsq", wxDefaultPosition, headerHeight), 0,
              wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    for (int i = 0; i < kBiglistLines; ++i) {
        auto* label = new wxStaticText(this, kBiglistLabelIds[i], kSizingText);
        if (AppState.listFont && AppState.listFont->IsOk()) {
            label->SetFont(*AppState.listFont);
            label->SetInitialSize(label->GetBestSize());
        }
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
        auto* field = new wxTextCtrl(this, kBiglistValueIds[i], "");
        field->SetInitialSize(atleastbest(wxSize(kValueWidth, -1), field->GetBestSize()));
        grid->Add(field, 0, wxALIGN_CENTER | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
        grid->Add(new wxCheckBox(this, kBiglistCheckIds[i], ""), 0,
                  wxALIGN_CENTER | wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, kBorder);
    }

    const wxSize pageButton(kPageButtonWidth, AppState.controlHeight);
    const wxSize flagButton(kFlagButtonWidth, AppState.controlHeight);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makebutton(this, kBiglistLast10Id, "Last 10", pageButton), 0,
                 wxALIGN_CENTER | wxALL, border);
    // The flag buttons are children of the static box, as the box sizer expects.
    auto* flags = new wxStaticBoxSizer(wxVERTICAL, this, "Least squares");
    flags->Add(makebutton(flags->GetStaticBox(), kBiglistClearAllId, "Clear All", flagButton), 0,
               wxALIGN_CENTER | wxALL, border);
    flags->Add(makebutton(flags->GetStaticBox(), kBiglistSetAllId, "Set All", flagButton), 0,
               wxALIGN_CENTER | wxALL, border);
    buttons->Add(flags, 0, wxALIGN_CENTER | wxALL, border);
    buttons->Add(makebutton(this, kBiglistNext10Id, "Next 10", pageButton), 0,
                 wxALIGN_CENTER | wxALL, border);

    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(grid, 0, wxALIGN_CENTER_VERTICAL);
    second->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    sizer->Add(second, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
    SetSizerAndFit(sizer);
}

// LoadPage rebuilds the table before the snapshot is taken. The validators bind each line to its
// edit copies, with values limited to ±kForceLimit. OK stores the current page; any other answer
// restores the snapshot.
bool Cbiglist::Run(wxWindow* parent)
{
    firstShown = 0;
    if (!Create(parent, "Overall Forces List", "HIDD_BIGLIST"))
        return false;
    LoadPage();
    KeepOpeningValues();
    BuildLayout();
    for (int i = 0; i < kBiglistLines; ++i) {
        SetCheckValidator(kBiglistCheckIds[i], &editChecked[i]);
        SetDblValidator(kBiglistValueIds[i], &editValue[i], true, -kForceLimit, kForceLimit);
    }
    ShowPage();
    if (RunModal() == kOkId) {
        StorePage();
        return true;
    }
    RestoreOpeningValues();
    return false;
}

// Runs the list once in a dialog that lives only for the call.
bool runforcelist(wxWindow* parent)
{
    Cbiglist dialog;
    return dialog.Run(parent);
}
