// The mode selection dialog. A mode picked with "Select Mode" (or a double click) is shown at
// once and stays after Cancel; only the secondary-atom choice waits for OK. The mode's
// displacement record is read whole before anything is stored, so a damaged file leaves the
// shown mode as it was.
#include "params/cmodes.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "model/mdsfile.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// The button and a double click on a list row both end in OnSelectMode.
wxBEGIN_EVENT_TABLE(Cmodes, Validialog)
    EVT_BUTTON(kModesSelectId, Cmodes::OnSelectMode)
    EVT_LISTBOX_DCLICK(kModesListId, Cmodes::OnListDClick)
wxEND_EVENT_TABLE()

namespace {

constexpr int kBorder = 4;
constexpr int kListHeight = 100; // pixels
constexpr int kCurrentWidth = 300;
constexpr int kCountWidth = 200;
constexpr int kShownLabelChars = 4;   // of the six a species label holds
constexpr int kNrvsValuesPerMode = 4; // average, x, y, z

// Reads only the first isotope configuration's array, the one the list shows. A missing array
// reads as 0, so the row still formats.
double modevalue(double* const (&arrays)[kIsoConfigs], int32_t index)
{
    return arrays[0] != nullptr ? arrays[0][index] : 0.0;
}

// Stops at the first NUL or after four characters, whichever comes first, so a full six-character
// label with no terminator is never read past its fourth byte. Returns an empty string when no
// labels are loaded.
wxString specieslabel(int32_t index)
{
    if (ModelData.modeSpeciesLabel == nullptr)
        return wxString();
    const char* label = ModelData.modeSpeciesLabel[index];
    return wxString::FromUTF8(label, strnlen(label, kShownLabelChars));
}

} // namespace

wxString modelistrow(int32_t mode, bool currentLine)
{
    const ModelDataBlock& m = ModelData;
    // Modes are numbered from 1 and the arrays from 0: mode 1 reads index 0.
    const int32_t i = mode - 1;
    const wxString label = specieslabel(i);
    wxString row = wxString::Format(" %3d %4s %6.1f   %9.3E   %9.3E", mode, label,
                                    modevalue(m.modeFreq, i), modevalue(m.modeIrIntensity, i),
                                    modevalue(m.modeRamanIntensity, i));
    // The current-line format has one more blank before the depolarisation ratio than a list row.
    row += wxString::Format(currentLine ? "   %5.2f" : "  %5.2f", modevalue(m.modeDepolRatio, i));
    // The NRVS column shows the first of the mode's four values (the average) in configuration 0.
    // Mode 3 has i = 2 and reads element 2 × 4 = 8.
    if (m.nrvsEnabled)
        row += wxString::Format("   %6.4f", m.modeNrvsFactor[0]
                                                ? m.modeNrvsFactor[0][i * kNrvsValuesPerMode]
                                                : 0.0);
    return row;
}

bool readmodevectors(int32_t mode)
{
    const ModelDataBlock& m = ModelData;
    FILE* f = AppState.scratchFile;
    const int32_t primary = m.primaryAtomCount;
    // The mode must lie in 1 to the mode count of configuration 0, and the file, position table
    // and atomVectors must all exist. Any failure returns false with atomVectors unchanged.
    if (f == nullptr || m.modePositions == nullptr || atomVectors == nullptr || primary < 0 ||
        mode < 1 || mode > m.configModeCount[0])
        return false;
    const int64_t position = m.modePositions[mode - 1];
    // The record length depends only on the primary atom count.
    const int64_t bytes = mdsrecordbytes(primary);
    // Seeking to the end gives the file size, so a record that would run past the end is refused
    // before anything is read.
    if (position < 0 || fseeko(f, 0, SEEK_END) != 0)
        return false;
    const int64_t size = ftello(f);
    // The test is written as position > size - bytes rather than position + bytes > size. A file
    // shorter than one record makes size - bytes negative, and every position is then refused.
    if (size < 0 || position > size - bytes || fseeko(f, position, SEEK_SET) != 0)
        return false;
    std::vector<unsigned char> record(static_cast<size_t>(bytes));
    // The whole record is read into the buffer first. A short read returns false before
    // atomVectors is written.
    if (std::fread(record.data(), 1, record.size(), f) != record.size())
        return false;
    // Every secondary atom's primary index is checked before any copying, so a bad index also
    // leaves atomVectors unchanged.
    for (int32_t j = 0; j < m.secondaryAtomCount; ++j)
        if (m.iprim == nullptr || m.iprim[j] < 1 || m.iprim[j] > primary)
            return false;
    // Atom entries follow the MdsModeHead header, spaced kMdsAtomEntryBytes apart. Each begins
    // with four doubles: d takes the leading ones and extra takes the fourth.
    const unsigned char* atom = record.data() + sizeof(MdsModeHead);
    for (int32_t a = 0; a < primary; ++a, atom += kMdsAtomEntryBytes) {
        double v[4];
        // memcpy reads the doubles from bytes that need not be aligned for double.
        std::memcpy(v, atom, sizeof v);
        std::memcpy(atomVectors[a].d, v, sizeof atomVectors[a].d);
        atomVectors[a].extra = v[3];
    }
    for (int32_t j = 0; j < m.secondaryAtomCount; ++j)
        atomVectors[primary + j] = atomVectors[m.iprim[j] - 1];
    return true;
}

Cmodes::~Cmodes() = default;

bool Cmodes::Run(wxWindow* parent)
{
    if (!Create(parent, "Select Mode for Atoms Display", "HIDD_MODES"))
        return false;
    // A working copy, so Cancel leaves secondaryAtomMode as it was.
    secondaryMode = ModelData.secondaryAtomMode;
    BuildLayout();
    SetRadioValidator(kModesSecondaryId, &secondaryMode);
    // modeList stays null if no wxListBox carries the id. ShowModes and OnSelectMode both check
    // for that.
    modeList = wxDynamicCast(FindWindow(kModesListId), wxListBox);
    // The list and the current line get the same listing font, so the current line's columns line
    // up with the rows.
    if (modeList && AppState.listFont && AppState.listFont->IsOk()) {
        modeList->SetFont(*AppState.listFont);
        FindWindow(kModesCurrentId)->SetFont(*AppState.listFont);
    }
    // Without modes the list shows no row at all, not the blank line it was made with.
    if (modeList)
        modeList->Clear();
    // Fills the counts, the current line and the list before the dialog is shown.
    ShowModes();
    if (RunModal() != kOkId)
        return false;
    // Only the radio choice is committed here. selectedMode was already stored by OnSelectMode.
    ModelData.secondaryAtomMode = secondaryMode;
    return true;
}

void Cmodes::BuildLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(makehelpcancelokrow(this, kBorder), 0, wxALL, kBorder);
    // The heading's columns follow the field widths of modelistrow's format.
    top->Add(CreateHeadedListBox(this, kModesHeaderId, kModesListId,
                                 " No. Species Freq.     IR        Raman       Depol.   NRVS",
                                 kListHeight),
             0, wxALL, kBorder);
    // As wide as the list at least, so that the whole line shows in the listing font.
    top->Add(new wxStaticText(this, kModesCurrentId, "", wxDefaultPosition,
                              wxSize(std::max(kCurrentWidth, ListWidth()), -1)),
             0, wxALL, kBorder);
    // The current line in the list's font, so that its columns read like the rows.
    if (wxWindow* list = FindWindow(kModesListId))
        FindWindow(kModesCurrentId)->SetFont(list->GetFont());
    // Uses the application's wide button size rather than a standard button.
    top->Add(makebutton(this, kModesSelectId, "Select Mode",
                        wxSize(AppState.wideButtonSize.x, AppState.wideButtonSize.y)),
             0, wxALL, kBorder);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* counts = new wxBoxSizer(wxVERTICAL);
    counts->Add(new wxStaticText(this, kModesPrimaryId, "", wxDefaultPosition,
                                 wxSize(kCountWidth, -1)),
                0, wxALL, kBorder);
    counts->Add(new wxStaticText(this, kModesSecondaryCountId, "", wxDefaultPosition,
                                 wxSize(kCountWidth, -1)),
                0, wxALL, kBorder);
    row->Add(counts, 0, wxALIGN_CENTER_VERTICAL);
    const wxString choices[] = {"Secondary atoms same as primary", "Mark secondary atoms",
                                "Omit secondary atoms"};
    // Three choices in one column. The validator stores the chosen index, 0 to 2, in
    // secondaryMode.
    row->Add(new wxRadioBox(this, kModesSecondaryId, "Secondary atoms", wxDefaultPosition,
                            wxDefaultSize, 3, choices, 1, wxRA_SPECIFY_COLS),
             0, wxALL, kBorder);
    top->Add(row);
    SetSizer(top);
    top->SetSizeHints(this);
}

// Always returns 1. The list is rebuilt from scratch on each call, and the row of selectedMode is
// selected, or row 0 when it lies outside the list. With selectedMode 0 and 12 modes, row 0 (mode
// 1) is selected.
int Cmodes::ShowModes()
{
    const ModelDataBlock& m = ModelData;
    SetControlLabel(kModesPrimaryId, wxString::Format("Primary atoms: %d", m.primaryAtomCount));
    SetControlLabel(kModesSecondaryCountId,
                    wxString::Format("Secondary atoms: %d", m.secondaryAtomCount));
    const int32_t modes = m.configModeCount[0];
    // With no modes, the list is left as it is, which Run has already cleared.
    if (m.modesLoaded == 0 || modes == 0) {
        SetControlLabel(kModesCurrentId, "No mode selected - no file open");
        return 1;
    }
    const int32_t current = m.selectedMode;
    SetControlLabel(kModesCurrentId,
                    current >= 1 && current <= modes ? modelistrow(current, true) : wxString());
    if (!modeList)
        return 1;
    modeList->Clear();
    for (int32_t i = 1; i <= modes; ++i)
        modeList->Append(modelistrow(i, false));
    const int rows = static_cast<int>(modeList->GetCount());
    if (rows > 0)
        modeList->SetSelection(current >= 1 && current <= rows ? current - 1 : 0);
    return 1;
}

void Cmodes::OnSelectMode(wxCommandEvent&)
{
    // The secondary-atom choice on the screen is kept, though not yet stored.
    TransferDataFromWindow();
    // wxNOT_FOUND when there is no list or no row is selected. With modes loaded, the handler then
    // returns without a message.
    const int row = modeList ? modeList->GetSelection() : wxNOT_FOUND;
    if (ModelData.modesLoaded) {
        if (row == wxNOT_FOUND)
            return;
        // Rows count from 0 and modes from 1: row 0 is mode 1.
        const int32_t mode = row + 1;
        // selectedMode changes only when the whole record was read. After a failure, the shown
        // mode and its displacements stay as they were.
        if (readmodevectors(mode))
            ModelData.selectedMode = mode;
        else
            errormessage("Mode selection failed");
    } else {
        // With no modes file, the selection is cleared to 0, which ShowModes shows as no mode.
        ModelData.selectedMode = 0;
        errormessage("No modes file loaded");
    }
    // Puts the working copy back into the radio box before the labels and list are rebuilt.
    TransferDataToWindow();
    ShowModes();
    Refresh();
}

void Cmodes::OnListDClick(wxCommandEvent& event)
{
    // The same path as the "Select Mode" button, acting on the list's current selection.
    OnSelectMode(event);
}

bool runmodes(wxWindow* parent)
{
    // A stack dialog, destroyed when runmodes returns.
    Cmodes dialog;
    return dialog.Run(parent);
}
