// The observed wavenumber editor. The grid shows the work rows of one species; leaving the
// species, the configuration or the dialog (OK) stores them into the model. A value the user
// types is kept as typed; one not touched keeps its stored value, whatever the grid shows.
#include "params/cfobs2.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "model/species.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

// Only buttons, the isotope spin, grid label clicks and grid cell selection reach this dialog;
// values typed into cells have no handler and are read back by ReadGrid before most actions that
// store or rebuild the rows.
wxBEGIN_EVENT_TABLE(Cfobs2, Validialog)
    EVT_BUTTON(kOkId, Cfobs2::OnOk)
    EVT_BUTTON(kFobsPageDownId, Cfobs2::OnPageDown)
    EVT_BUTTON(kFobsPageUpId, Cfobs2::OnPageUp)
    EVT_SPINCTRL(kFobsIsoSpinId, Cfobs2::OnIsoConfig)
    EVT_BUTTON(kFobsLastSpeciesId, Cfobs2::OnLastSpecies)
    EVT_BUTTON(kFobsNextSpeciesId, Cfobs2::OnNextSpecies)
    EVT_BUTTON(kFobsUpId, Cfobs2::OnMoveUp)
    EVT_BUTTON(kFobsDownId, Cfobs2::OnMoveDown)
    EVT_BUTTON(kFobsBeforeId, Cfobs2::OnInsertBefore)
    EVT_BUTTON(kFobsAfterId, Cfobs2::OnInsertAfter)
    EVT_BUTTON(kFobsDeleteId, Cfobs2::OnDelete)
    EVT_BUTTON(kFobsDeleteAllId, Cfobs2::OnDeleteAll)
    EVT_BUTTON(kFobsAllId, Cfobs2::OnSelectAll)
    EVT_BUTTON(kFobsNoneId, Cfobs2::OnSelectNone)
    EVT_BUTTON(kFobsBrowseId, Cfobs2::OnBrowse)
    EVT_BUTTON(kFobsReadId, Cfobs2::OnRead)
    EVT_BUTTON(kFobsWriteId, Cfobs2::OnWriteFile)
    EVT_GRID_LABEL_LEFT_CLICK(Cfobs2::OnLabelClick)
    EVT_GRID_SELECT_CELL(Cfobs2::OnSelectCell)
wxEND_EVENT_TABLE()

namespace {

// Spacing in pixels around every control that the layout adds.
constexpr int kFobsBorder = 5;
constexpr const char* kFrqTitleRead = "Read an Observed Frequency File";
constexpr const char* kFrqTitleWrite = "Write an Observed Frequency File";
constexpr const char* kFrqKind = "Obs. Freq. Files";

// Formats a value at width 8 with one decimal, so 3942.457 gives "  3942.5"; FillGrid keeps these
// texts in shownObserved, and ReadGrid treats a cell that still equals its text as untouched.
wxString cell(double value)
{
    return wxString::Format("%8.1f", value);
}

// The whole text as a number (leading blanks allowed, nothing after it).
bool wholenumber(const wxString& text, double& value)
{
    // strtod skips leading blanks itself. The end test rejects input with no digits ("abc", end
    // left at the start) and input with trailing text ("12.5 " or "12x", end not at the
    // terminator), so value is set only on a full match and is left alone otherwise.
    const std::string s = text.ToStdString();
    if (s.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0')
        return false;
    value = v;
    return true;
}

} // namespace

Cfobs2::~Cfobs2() = default;

bool Cfobs2::Run(int firstSpecies, wxWindow* parent)
{
    // The snapshot is taken before currentIsoConfig is reset to the first configuration, so the
    // early returns and Cancel can put back the configuration the caller had.
    opening = copyobslists();
    ModelData.currentIsoConfig = 0;
    // With no species counted by the calculation there is nothing to edit; only the configuration
    // has changed so far, so only it is put back.
    if (ModelData.cartSymSpeciesCount == 0) {
        ModelData.currentIsoConfig = opening.currentIsoConfig;
        warningmessage("No species determined yet - try again after calculation");
        return false;
    }
    // A window that cannot be made undoes the snapshot just as Cancel does.
    if (!Create(parent, "Observed Wavenumbers", "HIDD_FOBS")) {
        restoreobslists(opening);
        return false;
    }
    // Clamps to a valid index: with 16 species, firstSpecies 20 becomes 15 and -1 becomes 0.
    speciesIndex = std::max(0, std::min<int32_t>(firstSpecies, ModelData.speciesCount - 1));
    // Order matters here. LoadSpecies fills fileName, readScope and isoSpin before the validators
    // bind them, the validators need the controls that BuildLayout makes, and FillGrid needs the
    // grid, which is null until BuildLayout creates it.
    LoadSpecies();
    BuildLayout();
    SetTextValidator(kFobsFileId, &fileName);
    SetRadioValidator(kFobsScopeId, &readScope);
    SetSpinValidator(kFobsIsoSpinId, &isoSpin);
    FillGrid();
    // On this path OnOk has already stored the rows; any other end code restores the snapshot.
    if (RunModal() == kOkId)
        return true;
    restoreobslists(opening);
    return false;
}

void Cfobs2::LoadSpecies()
{
    // Used on the first load and on a configuration switch. Besides loading the rows, it resets
    // the file field to the last used path and the scope to all species. It sets the spin to the
    // 1-based configuration (index 0 shows 1) and forgets the selected row.
    ReloadSpecies();
    fileName = wxString::FromUTF8(frqFilePath);
    readScope = 0;
    isoSpin = ModelData.currentIsoConfig + 1;
    selectedRow = -1;
}

void Cfobs2::ReloadSpecies()
{
    // Loads rows only, so the file name, scope, spin and selection stay as they are. It reads the
    // current configuration, so currentIsoConfig must be set before the call.
    work = loadobsrows(speciesIndex, ModelData.currentIsoConfig);
    recountobserved();
}

void Cfobs2::FillGrid()
{
    setupspecies();
    const SpeciesRecord& r = ModelData.species[speciesIndex];
    // The name is trimmed on both sides, giving e.g. "Species no. 3 - H2O - 3 modes"; " -
    // degeneracy 2" is added only when the degeneracy is above 1.
    wxString header = wxString::Format("Species no. %d - %s - %d modes", speciesIndex + 1,
                                       wxString::FromUTF8(r.name).Trim(false).Trim(true), work.rowCount);
    if (r.degeneracy > 1)
        header += wxString::Format(" - degeneracy %d", r.degeneracy);
    SetControlLabel(kFobsHeaderId, header);
    // filling keeps OnSelectCell from toggling a flag while rows are deleted and appended, since
    // that can move the grid cursor onto column 2.
    filling = true;
    grid->ClearSelection();
    if (grid->GetNumberRows() > 0)
        grid->DeleteRows(0, grid->GetNumberRows());
    grid->AppendRows(work.rowCount);
    // One recorded text per row, rebuilt together with the rows, so that ReadGrid can tell which
    // cells are untouched.
    shownObserved.assign(static_cast<size_t>(work.rowCount), wxString());
    for (int i = 0; i < work.rowCount; ++i) {
        // Calculated and Lstsq are read-only; the flag changes when its cell is selected, not by
        // typing.
        grid->SetReadOnly(i, 0);
        grid->SetReadOnly(i, 2);
        grid->SetCellValue(i, 0, cell(work.rows[i].calculated));
        shownObserved[i] = cell(work.rows[i].observed);
        grid->SetCellValue(i, 1, shownObserved[i]);
        grid->SetCellValue(i, 2, work.rows[i].lsq ? "Yes" : "No");
    }
    filling = false;
    grid->ForceRefresh();
}

bool Cfobs2::ReadGrid()
{
    // Commits a cell that is still being edited so its text is counted; without this, the last
    // value typed would be missed.
    if (grid->IsCellEditControlEnabled())
        grid->SaveEditControlValue();
    bool ok = true;
    for (int i = 0; i < work.rowCount; ++i) {
        const wxString text = grid->GetCellValue(i, 1);
        // Comparing with the filled text keeps full precision: a stored 3942.457 shows as "
        // 3942.5", and parsing that back would cut it to 3942.5.
        if (i < static_cast<int>(shownObserved.size()) && text == shownObserved[i])
            continue; // not edited: the stored value stays
        double v = 0.0;
        // A bad cell is reported and keeps its old value. The loop goes on, so every bad cell is
        // reported and the good ones are still taken.
        if (!wholenumber(text, v)) {
            errormessage("Conversion error: %s", text.utf8_str().data());
            ok = false;
            continue;
        }
        work.rows[i].observed = v;
        // obsCount only grows here. Typing 1200 into row 5 (index 4) with obsCount 3 makes it 5;
        // setting a value to zero does not lower it.
        if (v > 0.1 && work.obsCount < i + 1)
            work.obsCount = i + 1;
    }
    for (int i = 0; i < work.rowCount; ++i)
        work.rows[i].lsq = grid->GetCellValue(i, 2) == "No" ? 0 : 1;
    return ok;
}

bool Cfobs2::StoreSpecies()
{
    // Writes the work rows under the species and configuration that are current now, so a caller
    // that switches either one must call this before changing it.
    return storeobsrows(work, speciesIndex, ModelData.currentIsoConfig);
}

void Cfobs2::Refill()
{
    // FillGrid redraws the rows; Refresh repaints the dialog, including the header label whose
    // text FillGrid changed.
    FillGrid();
    Refresh();
}

void Cfobs2::InsertRow(bool after)
{
    // insertobsrow returns the new row's index. If that index falls outside the rows, nothing is
    // selected, but selectedRow still holds it and CheckSelection will refuse it.
    const int r = insertobsrow(work, selectedRow, after);
    Refill();
    if (r < work.rowCount)
        grid->SelectRow(r);
    selectedRow = r;
}

int Cfobs2::CheckSelection()
{
    // selectedRow is set by a row-label click or by the row actions, not by clicking a cell, so a
    // cell cursor on its own is no selection.
    if (selectedRow < 0 || selectedRow >= work.rowCount) {
        errormessage("No row selected - click on a number at the left");
        return -1;
    }
    return selectedRow;
}

void Cfobs2::ReadFrqFile(const std::string& path)
{
    // Scope index 1 ("This species only") passes the shown species; index 0 passes -1 for all
    // species, matching the radio box order in BuildLayout.
    readfrqfile(path, readScope == 1 ? speciesIndex : -1);
}

void Cfobs2::OnOk(wxCommandEvent&)
{
    // A cell that holds no number keeps the dialog open so it can be corrected; the message has
    // already been shown.
    if (!ReadGrid())
        return;
    // The rows are stored before validation, so a failed validation still leaves them in the
    // model; a later Cancel undoes this through the snapshot.
    StoreSpecies();
    if (!Validate() || !TransferDataFromWindow())
        return;
    EndModal(kOkId);
}

void Cfobs2::Page(int direction)
{
    // Paging moves the grid cursor, so nothing happens when there is no cursor row (-1).
    if (grid->GetGridCursorRow() < 0)
        return;
    if (direction > 0)
        grid->MovePageDown();
    else
        grid->MovePageUp();
}

void Cfobs2::OnPageDown(wxCommandEvent&)
{
    Page(1);
}

void Cfobs2::OnPageUp(wxCommandEvent&)
{
    Page(-1);
}

void Cfobs2::OnIsoConfig(wxSpinEvent&)
{
    // Reads the spin into isoSpin first. The rows are then read and stored while currentIsoConfig
    // still names the old configuration, so they land there. A conversion error is shown but does
    // not stop the switch.
    TransferDataFromWindow();
    ReadGrid();
    StoreSpecies();
    // Turns the 1-based spin into an index clamped to 0..kIsoConfigs-1; a spin of 2 gives index 1.
    ModelData.currentIsoConfig = std::max(0, std::min(isoSpin - 1, kIsoConfigs - 1));
    LoadSpecies();
    Refill();
}

void Cfobs2::ChangeSpecies(int step)
{
    // The current species is stored under its own index before speciesIndex moves.
    ReadGrid();
    StoreSpecies();
    // Clamped at both ends, so stepping back from species 0 stays at 0 and only stores and reloads
    // it. selectedRow is not reset, so a remembered row stays selected if the new species has that
    // many rows.
    speciesIndex = std::max(0, std::min<int32_t>(speciesIndex + step, ModelData.speciesCount - 1));
    ReloadSpecies();
    Refill();
}

void Cfobs2::OnLastSpecies(wxCommandEvent&)
{
    ChangeSpecies(-1);
}

void Cfobs2::OnNextSpecies(wxCommandEvent&)
{
    ChangeSpecies(1);
}

void Cfobs2::OnMoveUp(wxCommandEvent&)
{
    const int r = CheckSelection();
    // r < 1 rejects both "no selection" (-1) and the top row, which has nothing above it.
    if (r < 1)
        return;
    // Reading first makes typed values travel with their rows; the grid is then redrawn from the
    // swapped rows and the selection follows the moved row.
    ReadGrid();
    swapobsrows(work, r - 1, r);
    Refill();
    grid->SelectRow(r - 1);
    grid->MakeCellVisible(r - 1, 0);
    selectedRow = r - 1;
}

void Cfobs2::OnMoveDown(wxCommandEvent&)
{
    const int r = CheckSelection();
    // The last row has nothing below it to swap with.
    if (r < 0 || r >= work.rowCount - 1)
        return;
    ReadGrid();
    swapobsrows(work, r, r + 1);
    Refill();
    grid->SelectRow(r + 1);
    grid->MakeCellVisible(r + 1, 0);
    selectedRow = r + 1;
}

void Cfobs2::OnInsertBefore(wxCommandEvent&)
{
    const int r = CheckSelection();
    if (r < 0)
        return;
    const std::string q = wxString::Format(
        "Insert new observed before (at) number %d? Last observed may be deleted.", r + 1)
                              .ToStdString();
    if (showmessage(q, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    // The grid is read only after the user agrees; a refusal leaves typed values in the cells
    // unread.
    ReadGrid();
    InsertRow(false);
}

void Cfobs2::OnInsertAfter(wxCommandEvent&)
{
    const int r = CheckSelection();
    if (r < 0)
        return;
    const std::string q = wxString::Format(
        "Insert new observed after number %d? Last observed may be deleted.", r + 1)
                              .ToStdString();
    if (showmessage(q, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    // Inserting after the row gives the new row the index below the selected one.
    ReadGrid();
    InsertRow(true);
}

void Cfobs2::OnDelete(wxCommandEvent&)
{
    const int r = CheckSelection();
    if (r < 0)
        return;
    const std::string q =
        wxString::Format("Do you want to delete observed frequency number %d?", r + 1)
            .ToStdString();
    if (showmessage(q, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    // Read before deleting so that edits in the other rows are kept. selectedRow stays r, which
    // then names the row that followed, or falls outside the rows after deleting the last one.
    ReadGrid();
    deleteobsrow(work, r);
    Refill();
}

void Cfobs2::OnDeleteAll(wxCommandEvent&)
{
    if (showmessage("Do you really want to delete ALL observed frequencies for this species?",
                    "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    ReadGrid();
    // Every row is emptied and flagged for least-squares again, but the row count is unchanged.
    for (ObservedFreq& f : work.rows) {
        f.observed = 0.0;
        f.lsq = 1;
    }
    work.obsCount = 0;
    // The model's count for this species and configuration is cleared at once; the emptied rows
    // reach the model only with the next StoreSpecies.
    ModelData.species[speciesIndex].obsCount[ModelData.currentIsoConfig] = 0;
    recountobserved();
    Refill();
}

void Cfobs2::SetEveryFlag(int32_t flag, const char* question)
{
    if (showmessage(question, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    // ReadGrid has already stored every typed number in work, but Refill would show each one
    // rounded to one decimal.
    ReadGrid();
    for (int i = 0; i < work.rowCount; ++i)
        work.rows[i].lsq = flag;
    // The typed values stay on screen as typed.
    const std::vector<wxString> typed = [&] {
        std::vector<wxString> t;
        for (int i = 0; i < work.rowCount; ++i)
            t.push_back(grid->GetCellValue(i, 1));
        return t;
    }();
    Refill();
    // A typed text is put back only where the user changed the cell and the rounded stored value
    // differs from it. Typed 3942.457 is stored, refilled as "  3942.5" and shown again as
    // 3942.457. A text that failed to convert is also put back, so the next ReadGrid reports it
    // again.
    for (int i = 0; i < work.rowCount; ++i)
        if (typed[i] != shownObserved[i] && cell(work.rows[i].observed) != typed[i])
            grid->SetCellValue(i, 1, typed[i]);
}

void Cfobs2::OnSelectAll(wxCommandEvent&)
{
    SetEveryFlag(1, "Select all non-zero frequencies in this species for least-squares?");
}

void Cfobs2::OnSelectNone(wxCommandEvent&)
{
    SetEveryFlag(0, "De-select all frequencies in this species for least-squares?");
}

void Cfobs2::OnBrowse(wxCommandEvent&)
{
    // Reads the scope from the radio box before the file is read.
    TransferDataFromWindow();
    std::string path = frqFilePath;
    // A cancelled chooser or an empty path leaves everything as it was.
    if (!choosefile(ChooseMode::Open, kFrqTitleRead, "frq", kFrqKind, path) || path.empty())
        return;
    frqFilePath = path;
    ReadFrqFile(frqFilePath);
    fileName = wxString::FromUTF8(frqFilePath);
    // The grid is not read before the file, so the rows are reloaded from the model and any cells
    // typed since the last store show what the file left there.
    ReloadSpecies();
    Refill();
    // Shows the chosen path in the file field.
    TransferDataToWindow();
}

void Cfobs2::OnRead(wxCommandEvent&)
{
    TransferDataFromWindow();
    // Unlike Browse, the path comes from the file field as typed, and it becomes the path that
    // Browse and Write File start from.
    frqFilePath = fileName.utf8_str().data();
    ReadFrqFile(frqFilePath);
    ReloadSpecies();
    Refill();
}

void Cfobs2::OnWriteFile(wxCommandEvent&)
{
    std::string path = frqFilePath;
    if (!choosefile(ChooseMode::Save, kFrqTitleWrite, "frq", kFrqKind, path) || path.empty())
        return;
    // The file holds what the grid shows: the species is stored as leaving it would.
    if (ReadGrid() && StoreSpecies())
        ReloadSpecies();
    // Refill runs even when a cell failed to convert. In that case nothing was stored: the failed
    // cell returns to its last good value, while the good edits stay in work.
    Refill();
    writefrqfile(path);
}

void Cfobs2::OnLabelClick(wxGridEvent& event)
{
    // A click on a column label reports row -1 and keeps the old selection; Skip lets the grid
    // still select the clicked row.
    if (event.GetRow() != -1)
        selectedRow = event.GetRow();
    event.Skip();
}

void Cfobs2::OnSelectCell(wxGridEvent& event)
{
    // Skipped first so that the grid moves its cursor whatever follows.
    event.Skip();
    if (filling || event.GetCol() != 2)
        return;
    const int i = event.GetRow();
    if (i < 0 || i >= work.rowCount)
        return;
    // Toggles the flag in work and in the cell together, so a later ReadGrid reads back the same
    // flag; selecting the cell again toggles it again.
    work.rows[i].lsq = work.rows[i].lsq ? 0 : 1;
    grid->SetCellValue(i, 2, work.rows[i].lsq ? "Yes" : "No");
    Messages().Beep();
}

void Cfobs2::BuildLayout()
{
    auto* left = new wxBoxSizer(wxVERTICAL);
    // The placeholder is about as long as the longest header, so the label is sized for it before
    // FillGrid sets the real text.
    left->Add(new wxStaticText(this, kFobsHeaderId, "Species no. 16 - XXXXXXX - 999 modes"
                                                    " - degeneracy 3"),
              0, wxALL, kFobsBorder);
    grid = new wxGrid(this, kFobsGridId, wxDefaultPosition, wxSize(330, 300));
    // Starts with no rows; FillGrid appends one per work row.
    grid->CreateGrid(0, 3);
    grid->SetColLabelValue(0, "Calculated");
    grid->SetColLabelValue(1, "Observed");
    grid->SetColLabelValue(2, "Lstsq");
    // Observed values show with one decimal, rounded, but are typed and kept whole: a plain
    // text editor, so that 3942.457 is stored as typed and not cut to the shown precision.
    auto* observedColumn = new wxGridCellAttr;
    observedColumn->SetRenderer(new wxGridCellFloatRenderer(8, 1));
    observedColumn->SetEditor(new wxGridCellTextEditor);
    observedColumn->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    grid->SetColAttr(1, observedColumn);
    grid->SetRowLabelSize(40);
    left->Add(grid, 1, wxALL | wxEXPAND, kFobsBorder);
    auto* pages = new wxBoxSizer(wxHORIZONTAL);
    pages->Add(new wxButton(this, kFobsPageDownId, "Page Down"), 0, wxALL, kFobsBorder);
    pages->Add(new wxButton(this, kFobsPageUpId, "Page Up"), 0, wxALL, kFobsBorder);
    left->Add(pages);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(makehelpcancelokrow(this, kFobsBorder));
    auto* iso = new wxBoxSizer(wxHORIZONTAL);
    iso->Add(new wxStaticText(this, wxID_ANY, "Isotope Configuration: "), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, kFobsBorder);
    // Ranges from 1 to 3, one value per isotope configuration; isoSpin holds the 1-based value.
    iso->Add(new wxSpinCtrl(this, kFobsIsoSpinId, "1", wxDefaultPosition, wxDefaultSize,
                            wxSP_ARROW_KEYS, 1, 3, 1),
             0, wxALL, kFobsBorder);
    right->Add(iso);
    auto* species = new wxBoxSizer(wxHORIZONTAL);
    species->Add(new wxButton(this, kFobsLastSpeciesId, "Last Species"), 0, wxALL, kFobsBorder);
    species->Add(new wxButton(this, kFobsNextSpeciesId, "Next Species"), 0, wxALL, kFobsBorder);
    right->Add(species);

    auto* act = new wxStaticBoxSizer(wxVERTICAL, this, "Act on selected row");
    // Controls in the static box are created as children of the box itself.
    wxWindow* box = act->GetStaticBox();
    auto line = [&](const char* label, std::initializer_list<std::pair<int, const char*>> bs) {
        auto* s = new wxBoxSizer(wxHORIZONTAL);
        s->Add(new wxStaticText(box, wxID_ANY, label), 1, wxALL | wxALIGN_CENTER_VERTICAL,
               kFobsBorder);
        for (const auto& b : bs)
            s->Add(new wxButton(box, b.first, b.second), 0, wxALL, kFobsBorder);
        act->Add(s, 0, wxEXPAND);
    };
    line("Move current selection  ", {{kFobsUpId, "Up"}, {kFobsDownId, "Down"}});
    line("Insert new row", {{kFobsBeforeId, "Before"}, {kFobsAfterId, "After"}});
    line("Delete selection", {{kFobsDeleteId, "Delete"}});
    right->Add(act, 0, wxALL | wxEXPAND, kFobsBorder);
    right->Add(new wxButton(this, kFobsDeleteAllId, "Delete All"), 0, wxALL, kFobsBorder);
    auto* lsq = new wxBoxSizer(wxHORIZONTAL);
    lsq->Add(new wxStaticText(this, wxID_ANY, "Least-squares      "), 0,
             wxALL | wxALIGN_CENTER_VERTICAL, kFobsBorder);
    lsq->Add(new wxButton(this, kFobsAllId, "All"), 0, wxALL, kFobsBorder);
    lsq->Add(new wxButton(this, kFobsNoneId, "None"), 0, wxALL, kFobsBorder);
    right->Add(lsq);

    auto* read = new wxStaticBoxSizer(wxVERTICAL, this, "Read file");
    wxWindow* rbox = read->GetStaticBox();
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(new wxStaticText(rbox, wxID_ANY, "File:"), 0, wxALL | wxALIGN_CENTER_VERTICAL,
              kFobsBorder);
    file->Add(new wxTextCtrl(rbox, kFobsFileId, "", wxDefaultPosition, wxSize(160, -1)), 1,
              wxALL, kFobsBorder);
    read->Add(file, 0, wxEXPAND);
    // This order gives readScope 0 for all species and 1 for this species only, as ReadFrqFile
    // expects.
    const wxString scopes[] = {"All species", "This species only"};
    read->Add(new wxRadioBox(rbox, kFobsScopeId, "Containing", wxDefaultPosition,
                             wxDefaultSize, 2, scopes, 1),
              0, wxALL, kFobsBorder);
    auto* rb = new wxBoxSizer(wxHORIZONTAL);
    rb->Add(new wxButton(rbox, kFobsBrowseId, "Browse"), 0, wxALL, kFobsBorder);
    rb->Add(new wxButton(rbox, kFobsReadId, "Read"), 0, wxALL, kFobsBorder);
    read->Add(rb);
    right->Add(read, 0, wxALL | wxEXPAND, kFobsBorder);
    right->Add(new wxButton(this, kFobsWriteId, "Write File"), 0, wxALL, kFobsBorder);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND);
    top->Add(right);
    SetSizerAndFit(top);
}

bool runobserved(wxWindow* parent)
{
    // Always opens at the first species.
    Cfobs2 dialog;
    return dialog.Run(0, parent);
}
