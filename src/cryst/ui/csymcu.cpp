// The custom symmetry dialog. The operator lines are edited in place in the data set while
// the dialog is open; Cancel puts everything back. At most 48 lines of at most 31 characters
// are kept, whatever a data file held.
#include "cryst/ui/csymcu.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/snapshot.h"
#include "cryst/sgsetup.h"
#include "cryst/symops.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One id serves every static label and the list header, so none of them can be found by id.
constexpr int kLabelId = 9005;
constexpr int kSymbolId = 8136;
constexpr int kGetSymbolId = 8138;
constexpr int kChangeOptionId = 8866;
constexpr int kCentricId = 8206;
constexpr int kLatticeId = 8122;
constexpr int kAxisId = 8175;
constexpr int kListId = 8140;
constexpr int kEditId = 8052;
constexpr int kDeleteId = 8164;
constexpr int kAddId = 8142;

constexpr int kLatticeWidth = 38; // grown to the toolkit's best size
constexpr int kListLines = 8;     // operator lines the list shows at once
// The longest symbol of the space-group table and a long operator line: the fields show them
// whole.
const char* const kLongestSymbol = "P 42/n n m:2";
// The edit field's minimum width is measured on this text, so an operator of this length shows
// whole.
const char* const kLongestOperator = "-1/2+X-Y,-1/2+X,-1/6+Z";

// One line of the list: its number and its operator; the header follows the same layout.
std::string listline(const char* number, const std::string& text)
{
    // Room for a slot's text, the number padded to three places and two spaces; snprintf truncates
    // a longer result instead of overflowing. Example: number "7" and "-X,-Y,Z" give "  7
    // -X,-Y,Z".
    char line[kSymOpTextSize + 16];
    std::snprintf(line, sizeof line, "%3s  %s", number, text.c_str());
    return line;
}
constexpr int kItemBorder = 2;
constexpr int kSpacerBorder = 5;

constexpr int kLatticeCount = 7;
const char kLatticeLetters[] = "PABCFIR";
// The terminator's byte is left out, so a symbol typed up to this length still fits
// ModelData.spaceGroupHM in OnOk.
constexpr int kSymbolChars = static_cast<int>(sizeof ModelData.spaceGroupHM) - 1;

// Unique-axis codes of the data set (0 b, 1 a, 2 c) and radio positions (0 a, 1 b, 2 c).
int32_t axisposition(int32_t code)
{
    // Example: code 1 (a) gives position 0 and code 2 (c) gives 2; code 0 and any unknown code
    // give position 1 (b).
    return code == 1 ? 0 : code == 2 ? 2 : 1;
}
int32_t axiscode(int32_t position)
{
    // The inverse of axisposition for positions 0..2; any other position is stored as code 0 (b).
    return position == 0 ? 1 : position == 2 ? 2 : 0;
}

// An operator slot as text; a slot without its terminator gives its 31 characters.
std::string linetext(int n)
{
    // strnlen bounds the read, so a slot without a terminator cannot run into the next slot.
    return std::string(ModelData.symOpText[n], strnlen(ModelData.symOpText[n], kSymOpTextMax));
}

void storeline(int n, const wxString& text)
{
    // The text goes in as UTF-8 bytes, truncated to the slot size and always terminated.
    std::snprintf(ModelData.symOpText[n], kSymOpTextSize, "%s", text.utf8_str().data());
}

// The failure of a derivation from the operators, when the engine did not show it.
void reportopsfailure()
{
    // An empty engine message is taken as nothing to report.
    if (lastsgerror()[0] != '\0')
        errormessage("%s", lastsgerror());
}

// The count in this text matches kCustomLineMax and must change with it.
const char* const kTooManyLines =
    "No more than 48 symmetry operators may be entered - remove any lattice centerings";

} // namespace

wxBEGIN_EVENT_TABLE(Csymcu, Validialog)
    EVT_BUTTON(kOkId, Csymcu::OnOk)
    EVT_BUTTON(kAddId, Csymcu::OnAddLine)
    EVT_BUTTON(kChangeOptionId, Csymcu::OnChangeOption)
    EVT_BUTTON(kDeleteId, Csymcu::OnDeleteLine)
    EVT_BUTTON(kGetSymbolId, Csymcu::OnGetSymbol)
    EVT_TEXT(kEditId, Csymcu::OnEditLine)
    EVT_LISTBOX(kListId, Csymcu::OnSelectLine)
wxEND_EVENT_TABLE()

void Csymcu::BuildLayout(wxWindow* parent, bool fit)
{
    const int border = AppState.sizerBorder;
    const wxSize wide(AppState.wideButtonSize.x, AppState.wideButtonSize.y);
    const int both = wxALIGN_CENTER_VERTICAL | wxALL;
    // Every button of this dialog gets the application's wide size and the sizer border.
    auto button = [&](wxSizer* row, int id, const char* label) {
        row->Add(makebutton(parent, id, label, wide), 0, both, border);
    };
    auto label = [&](wxSizer* row, const char* text, int flags) {
        row->Add(new wxStaticText(parent, kLabelId, text), 0, flags, kItemBorder);
    };
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    label(row1, "Symbol:", both);
    auto* symbolField = new wxTextCtrl(parent, kSymbolId, "");
    // The field is wide enough for both the longest table symbol and the symbol it opens with.
    symbolField->SetMinSize(fieldsizefor(symbolField, {kLongestSymbol, symbol}));
    symbolField->SetMaxLength(kSymbolChars);
    row1->Add(symbolField, 0, both, kItemBorder);
    button(row1, kGetSymbolId, "Get Symbol");
    row1->Add(30, 20, 0, wxALL, border);
    button(row1, kHelpId, "Help");
    button(row1, kCancelId, "Cancel");
    button(row1, kOkId, "OK");
    top->Add(row1, 0, wxALIGN_RIGHT | wxALL, border);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    // These empty spacers push the option button to the right of the row.
    row2->Add(100, 20, 0, wxALL, kSpacerBorder);
    row2->Add(50, 20, 0, wxALL, kSpacerBorder);
    row2->Add(50, 20, 0, wxALL, kSpacerBorder);
    button(row2, kChangeOptionId, "Change Symmetry Option...");
    top->Add(row2, 0, wxALIGN_LEFT | wxALL, 0);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    const wxString centric[] = {"Centric", "Acentric"};
    row3->Add(new wxRadioBox(parent, kCentricId, "Inversion center", wxDefaultPosition,
                             wxDefaultSize, 2, centric, 2, wxRA_SPECIFY_COLS),
              0, both, kItemBorder);
    row3->Add(20, 20, 0, wxALL, kSpacerBorder);
    label(row3, "Bravais lattice:", both);
    wxString letters[kLatticeCount];
    for (int i = 0; i < kLatticeCount; ++i)
        letters[i] = wxString(kLatticeLetters[i]);
    auto* choice = new wxChoice(parent, kLatticeId, wxDefaultPosition, wxDefaultSize,
                                kLatticeCount, letters);
    // The choice is at least kLatticeWidth wide and never narrower than the toolkit's best size.
    choice->SetMinSize(atleastbest(wxSize(kLatticeWidth, -1), choice->GetBestSize()));
    row3->Add(choice, 0, both, kItemBorder);
    top->Add(row3, 0, wxALIGN_LEFT | wxALL, kItemBorder);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    label(row4, "Monoclinic - unique axis:", both);
    const wxString axes[] = {"a", "b", "c"};
    row4->Add(new wxRadioBox(parent, kAxisId, "Unique axis", wxDefaultPosition, wxDefaultSize,
                             3, axes, 3, wxRA_SPECIFY_COLS),
              0, both, kItemBorder);
    top->Add(row4, 0, wxALIGN_LEFT | wxALL, kItemBorder);

    auto* row5 = new wxBoxSizer(wxHORIZONTAL);
    // The header and the lines share one fixed-pitch layout, so the header's title stands
    // over the operators; the list is as wide as the longest line a slot can hold.
    const wxString header = wxString::FromUTF8(listline("", "Operations"));
    // The widest line a slot can give is measured: a two-digit number and 31 characters.
    const int lineWidth = listheaderwidth(
        parent, wxString::FromUTF8(listline("48", std::string(kSymOpTextMax, 'X'))));
    auto* heading = makelistheader(parent, kLabelId, header, lineWidth);
    // The inset lines the header's text up with the list's text.
    row5->AddSpacer(kListTextInset);
    row5->Add(heading, 0, both, kItemBorder);
    top->Add(row5, 0, wxALIGN_LEFT | wxALL, kSpacerBorder);

    auto* row6 = new wxBoxSizer(wxHORIZONTAL);
    auto* list = new wxListBox(parent, kListId, wxDefaultPosition,
                               wxSize(lineWidth, listheightforlines(parent, kListLines)), 0,
                               nullptr, wxLB_SINGLE);
    list->SetFont(listingfont());
    row6->Add(list, 0, both, kItemBorder);
    auto* editColumn = new wxBoxSizer(wxVERTICAL);
    const int across = wxALIGN_CENTER_HORIZONTAL | wxALL;
    label(editColumn, "Edit selected operation", across);
    auto* edit = new wxTextCtrl(parent, kEditId, "");
    edit->SetMinSize(fieldsizefor(edit, {kLongestOperator}));
    // The limit matches a slot, so typing cannot exceed what storeline keeps.
    edit->SetMaxLength(kSymOpTextMax);
    editColumn->Add(edit, 0, across, kItemBorder);
    row6->Add(editColumn, 0, both, kSpacerBorder);
    top->Add(row6, 0, wxALIGN_LEFT | wxALL, kSpacerBorder);

    auto* row7 = new wxBoxSizer(wxHORIZONTAL);
    button(row7, kDeleteId, "Delete Line...");
    row7->Add(20, 20, 0, wxALL, border);
    button(row7, kAddId, "Add Line...");
    top->Add(row7, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    // Only with fit does the window size itself to the layout.
    if (fit)
        parent->SetSizerAndFit(top);
    else
        parent->SetSizer(top);
}

bool Csymcu::FillOperatorList()
{
    // The list only exists after Run has built it and set listReady, so earlier calls do nothing.
    if (!listReady || operatorList == nullptr)
        return false;
    operatorList->Clear();
    for (int n = 0; n < ModelData.symOpCount; ++n) {
        operatorList->Append(
            wxString::FromUTF8(listline(std::to_string(n + 1).c_str(), linetext(n))));
    }
    if (static_cast<int>(operatorList->GetCount()) <= selectedLine)
        selectedLine = 0;
    // An empty list gets no selection, and selectedLine stays 0.
    if (ModelData.symOpCount > 0)
        operatorList->SetSelection(selectedLine);
    return true;
}

void Csymcu::ShowMembers()
{
    // While showing_ is set, the edit field's text events from the transfer are not taken as
    // typing.
    showing_ = true;
    TransferDataToWindow();
    showing_ = false;
}

void Csymcu::StoreLattice() const
{
    // A lattice the choice cannot show (S or T of a Hall symbol) stays as it is.
    if (lattice < 0 || lattice >= kLatticeCount)
        return;
    // The data set counts lattices from 1. Example: lattice 5 stores index 6 and the letter 'I'.
    ModelData.latticeIndex = lattice + 1;
    ModelData.centringLetter[0] = kLatticeLetters[lattice];
    ModelData.centringLetter[1] = '\0';
}

void Csymcu::TakeModelSymbols()
{
    symbol = wxString::FromUTF8(ModelData.spaceGroupHM);
    centricChoice = ModelData.acentric ? 1 : 0;
    // A latticeIndex above 7 gives a lattice outside the choice, which StoreLattice then leaves
    // alone.
    lattice = ModelData.latticeIndex - 1;
    inversionFlag = ModelData.inversionFlag != 0;
}

bool Csymcu::Run(wxWindow* parent)
{
    changeOption_ = false;
    // The snapshot is taken before the clamps below, so Cancel also undoes them.
    DataSetSnapshot opened;
    if (!opened.Take())
        return false;
    if (ModelData.latticeIndex < 1)
        ModelData.latticeIndex = 1;
    TakeModelSymbols();
    uniqueAxis = axisposition(ModelData.uniqueAxis);
    // Lines past the limit are dropped from the count; the Cancel restore brings them back.
    if (ModelData.symOpCount > kCustomLineMax) {
        errormessage("%s", kTooManyLines);
        ModelData.symOpCount = kCustomLineMax;
    }
    if (ModelData.symOpCount < 0)
        ModelData.symOpCount = 0;
    // The character at index 31 is forced to a terminator, so every kept slot reads as at most 31
    // characters.
    for (int n = 0; n < ModelData.symOpCount; ++n)
        ModelData.symOpText[n][kSymOpTextMax] = '\0';
    editLine = ModelData.symOpCount > 0 ? wxString::FromUTF8(linetext(0)) : wxString();
    // FillOperatorList and OnEditLine do nothing until the list exists.
    listReady = false;
    if (!Create(parent, "Symmetry - Custom", "HIDD_INPUT1_SYMCUSTOM")) {
        opened.Restore();
        return false;
    }
    BuildLayout(this, true);
    // Validators are attached while showing_ is set, so their first transfer is not taken as
    // typing.
    showing_ = true;
    SetTextValidator(kSymbolId, &symbol);
    SetRadioValidator(kCentricId, &centricChoice);
    SetRadioValidator(kAxisId, &uniqueAxis);
    SetChoiceValidator(kLatticeId, &lattice);
    SetTextValidator(kEditId, &editLine);
    ShowMembers();
    operatorList = wxDynamicCast(FindWindow(kListId), wxListBox);
    listReady = true;
    selectedLine = 0;
    FillOperatorList();
    // Cancel and Help are not in this dialog's table.
    const int code = RunModal();
    // OK and "Change option" keep what the dialog set; Cancel puts the data set back.
    if (code == kOkId || changeOption_)
        opened.Discard();
    else
        opened.Restore();
    return code == kOkId;
}

void Csymcu::OnOk(wxCommandEvent&)
{
    if (!Validate() || !TransferDataFromWindow())
        return;
    // The snapshot is taken after the line edits, which are already in the data set, so a refused
    // OK undoes only the symbol, lattice, axis and option set below.
    DataSetSnapshot before;
    if (!before.Take())
        return;
    // jsymop is saved by hand because the snapshot covers only ModelData.
    const int savedOption = jsymop;
    std::snprintf(ModelData.spaceGroupHM, sizeof ModelData.spaceGroupHM, "%s",
                  symbol.utf8_str().data());
    ModelData.acentric = centricChoice;
    StoreLattice();
    // Code 4 is the custom option of the symmetry chooser.
    ModelData.symOption = 4;
    jsymop = 4;
    ModelData.inversionFlag = inversionFlag ? 1 : 0;
    ModelData.uniqueAxis = axiscode(uniqueAxis);
    // A centric list that holds its inverted operators is checked by the derivation; one it
    // refuses keeps the dialog open.
    if (inversionFlag && centricChoice == 0 && spacegroupfromops() != 1) {
        reportopsfailure();
        before.Restore();
        jsymop = savedOption;
        return;
    }
    parsesymops();
    // A line that does not read as an operator has been reported by its number; the user
    // corrects it in the dialog, and nothing is kept until every line reads.
    if (ModelData.symMatCount < ModelData.symOpCount) {
        before.Restore();
        jsymop = savedOption;
        return;
    }
    before.Discard();
    EndModal(kOkId);
}

void Csymcu::OnSelectLine(wxCommandEvent&)
{
    if (operatorList == nullptr)
        return;
    const int selection = operatorList->GetSelection();
    if (selection == wxNOT_FOUND || selection >= ModelData.symOpCount)
        return;
    // The other fields are read into the members first, because ShowMembers rewrites every control
    // from the members.
    TransferDataFromWindow();
    selectedLine = selection;
    editLine = wxString::FromUTF8(linetext(selection));
    ShowMembers();
}

void Csymcu::OnEditLine(wxCommandEvent&)
{
    // This skips events raised while the list is being built and events from the program's own
    // transfers.
    if (!listReady || showing_)
        return;
    TransferDataFromWindow();
    // Typing into the field of an empty list starts its first line.
    if (ModelData.symOpCount == 0 && !editLine.empty()) {
        ModelData.symOpCount = 1;
        selectedLine = 0;
    }
    // With an empty list and an empty field, selectedLine is at the count and nothing is stored.
    if (selectedLine >= ModelData.symOpCount)
        return;
    // Each keystroke is written to the slot at once and shown in the list; only Cancel undoes it.
    storeline(selectedLine, editLine);
    FillOperatorList();
    operatorList->Refresh();
}

void Csymcu::OnAddLine(wxCommandEvent&)
{
    if (ModelData.symOpCount >= kCustomLineMax) {
        errormessage("%s", kTooManyLines);
        return;
    }
    TransferDataFromWindow();
    ++ModelData.symOpCount;
    selectedLine = ModelData.symOpCount - 1;
    // The new slot is emptied because it may still hold the text of a deleted line.
    ModelData.symOpText[selectedLine][0] = '\0';
    editLine.clear();
    FillOperatorList();
    ShowMembers();
    Refresh();
}

void Csymcu::OnDeleteLine(wxCommandEvent&)
{
    if (operatorList == nullptr)
        return;
    const int selection = operatorList->GetSelection();
    if (selection == wxNOT_FOUND || selection >= ModelData.symOpCount)
        return;
    char question[64];
    std::snprintf(question, sizeof question, "Delete symmetry line number %d ?", selection + 1);
    if (showmessage(question, "", MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    TransferDataFromWindow();
    // Each later slot moves up one place, terminator and all, and the last slot keeps its stale
    // copy outside the count.
    for (int n = selection; n + 1 < ModelData.symOpCount; ++n)
        std::memcpy(ModelData.symOpText[n], ModelData.symOpText[n + 1], kSymOpTextSize);
    --ModelData.symOpCount;
    selectedLine = selection;
    FillOperatorList();
    editLine = ModelData.symOpCount > 0 ? wxString::FromUTF8(linetext(selectedLine))
                                        : wxString();
    ShowMembers();
    Refresh();
}

void Csymcu::OnGetSymbol(wxCommandEvent&)
{
    TransferDataFromWindow();
    DataSetSnapshot before;
    if (!before.Take())
        return;
    // Only the centric choice and the lattice are given to the derivation; the typed symbol is not
    // stored.
    ModelData.acentric = centricChoice;
    StoreLattice();
    if (spacegroupfromops() != 1) {
        reportopsfailure();
        before.Restore();
    } else {
        before.Discard();
    }
    // The members are read back from the data set whether the derivation succeeded or was undone.
    TakeModelSymbols();
    // The list is rebuilt from the data set as it now stands after the derivation or the restore.
    FillOperatorList();
    editLine = selectedLine < ModelData.symOpCount ? wxString::FromUTF8(linetext(selectedLine))
                                                   : wxString();
    ShowMembers();
    Refresh();
}

void Csymcu::OnChangeOption(wxCommandEvent&)
{
    // changeOption_ makes Run keep the edited data set. EndModal(0) makes Run return false, and
    // the result of the derivation is not checked.
    jsymop = 0;
    changeOption_ = true;
    spacegroupfromops();
    EndModal(0);
}
