// The space-group dialog: three symbol fields with the radio buttons that pick the one OK
// uses, the HALL.DAT list of all settings, the monoclinic convention, and the immediate
// look-up of "Reset list". A look-up that fails leaves the data set as it was.
#include "cryst/ui/csymsp.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/snapshot.h"
#include "base/services.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "cryst/sgsetup.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "model/species.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int jsymline = 0;

namespace {

constexpr int kSpaceGroupChangeOptionId = 8049;
constexpr int kSelectId = 8625;
constexpr int kResetListId = 8804;
constexpr int kSpaceGroupListId = 8624;
constexpr int kHeaderId = 9006;
constexpr int kVolumeId = 8174;
constexpr int kFirstKindRadio = 8206; // + symbol kind: H-M, Hall, number
constexpr int kHmFieldId = 8136;
constexpr int kHallFieldId = 8623;
constexpr int kNumberFieldId = 8149;

constexpr int kRadioWidth = 100; // pixels
constexpr int kSpaceGroupListLines = 8;    // lines the list shows at once
constexpr int kSpaceGroupSpacer = 20;

// The longest texts of the HALL.DAT table in each field: the fields show them whole.
const char* const kLongestNumber = "68:1a-cb";
const char* const kLongestHm = "P 42/n n m:2";
const char* const kLongestHall = "P 64 2c (0 0 -1)";

// HALL.DAT: at most 127 characters a line; the fields in fixed columns counted from 0.
constexpr int kHallLineLength = 127;
struct Column {
    size_t first;
    size_t width;
    const char* title; // the list header's title of the column
};
constexpr Column kNumberColumn{3, 8, "Number"};
constexpr Column kHmColumn{14, 13, "H-M symbol"};
constexpr Column kHallColumn{28, 18, "Hall symbol"};
constexpr size_t kNumberSearchColumn = 3;

// The list header: each column's title where the list's lines (in the same fixed-pitch font)
// have that column, blanks to the end of the last column.
std::string listheader()
{
    std::string header(kHallColumn.first + kHallColumn.width, ' ');
    for (const Column& c : {kNumberColumn, kHmColumn, kHallColumn})
        header.replace(c.first, std::string(c.title).size(), c.title);
    return header;
}

// Widths of the data-set fields a symbol is stored in, without the terminator.
constexpr int kSpaceGroupSymbolChars = 39;
constexpr int kNumberChars = 31;

// The copy of the symbol that OK hands to the look-up (which may append to it).
char symbolBuffer[64];

std::string column(const std::string& line, Column c)
{
    if (line.size() <= c.first)
        return "";
    char field[32] = {};
    std::snprintf(field, sizeof field, "%s", line.substr(c.first, c.width).c_str());
    trimblanks(field, 1, 1, 0, static_cast<int>(sizeof field));
    return field;
}

// The text of the chosen kind, blanks removed and cut to its field, stored in that field of
// the data set and returned.
std::string storesymbol(int kind, const wxString& text)
{
    char trimmed[64] = {};
    std::snprintf(trimmed, sizeof trimmed, "%s", text.utf8_str().data());
    trimblanks(trimmed, 1, 1, 0, static_cast<int>(sizeof trimmed));
    char* field = ModelData.spaceGroupHM;
    int width = kSpaceGroupSymbolChars;
    if (kind == 1) {
        field = ModelData.spaceGroupHall;
    } else if (kind == 2) {
        field = ModelData.spaceGroupNumber;
        width = kNumberChars;
    }
    trimmed[width] = '\0';
    std::strcpy(field, trimmed);
    return trimmed;
}

} // namespace

wxBEGIN_EVENT_TABLE(Csymsp, Validialog)
    EVT_BUTTON(kOkId, Csymsp::OnOk)
    EVT_BUTTON(kSpaceGroupChangeOptionId, Csymsp::OnChangeOption)
    EVT_BUTTON(kSelectId, Csymsp::OnSelect)
    EVT_BUTTON(kResetListId, Csymsp::OnResetList)
    EVT_RADIOBUTTON(wxID_ANY, Csymsp::OnSymbolKind)
    EVT_LISTBOX_DCLICK(kSpaceGroupListId, Csymsp::OnListDoubleClick)
wxEND_EVENT_TABLE()

void Csymsp::CopyFromModel()
{
    hmText = wxString::FromUTF8(ModelData.spaceGroupHM);
    symbolKind = (ModelData.symbolKind >= 0 && ModelData.symbolKind <= 2) ? ModelData.symbolKind
                                                                          : 0;
    hallText = wxString::FromUTF8(ModelData.spaceGroupHall);
    numberText = wxString::FromUTF8(ModelData.spaceGroupNumber);
    volumeIndex = 1 - ModelData.itVolumeFlag;
}

void Csymsp::BuildLayout()
{
    const int border = AppState.sizerBorder;
    const wxSize wide(AppState.wideButtonSize.x, AppState.wideButtonSize.y);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    // Radio buttons in one column and fields in the next, so that the fields line up; each
    // field as wide as the longest symbol of its kind (or the one it holds).
    auto* fields = new wxFlexGridSizer(2, 0, 0);
    const struct {
        const char* label;
        int fieldId;
        const char* longest;
        const wxString& current;
    } kinds[] = {{"H-M Symbol:", kHmFieldId, kLongestHm, hmText},
                 {"Hall Symbol:", kHallFieldId, kLongestHall, hallText},
                 {"Number:", kNumberFieldId, kLongestNumber, numberText}};
    wxSize fieldSize(0, -1);
    std::vector<wxTextCtrl*> made;
    for (int k = 0; k < 3; ++k) {
        auto* radio = new wxRadioButton(this, kFirstKindRadio + k, kinds[k].label,
                                        wxDefaultPosition, wxDefaultSize,
                                        k == 0 ? wxRB_GROUP : 0);
        radio->SetMinSize(atleastbest(wxSize(kRadioWidth, -1), radio->GetBestSize()));
        fields->Add(radio, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* field = new wxTextCtrl(this, kinds[k].fieldId, "");
        made.push_back(field);
        fieldSize.x =
            std::max(fieldSize.x, fieldsizefor(field, {kinds[k].longest, kinds[k].current}).x);
        fields->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    }
    for (wxTextCtrl* field : made)
        field->SetMinSize(fieldSize);
    row1->Add(fields, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    row1->Add(makebutton(this, kResetListId, "Reset list", wide), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, border);
    row1->Add(kSpaceGroupSpacer, kSpaceGroupSpacer, 0, wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, border);
    buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0, wxALL, border);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, border);
    buttons->Add(makebutton(this, kSpaceGroupChangeOptionId, "Change Option", wide), 0, wxALL, border);
    row1->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    top->Add(row1, 0, wxALL, border);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(CreateHeadedListBox(this, kHeaderId, kSpaceGroupListId, listheader(),
                                  listheightforlines(this, kSpaceGroupListLines)),
              0, wxALL, border);
    row2->Add(makebutton(this, kSelectId, "Select", wide), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              border);
    top->Add(row2, 0, wxALL, border);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    const wxString volumes[] = {"Vol I (mono - c assumed)", "Vol A (mono - b assumed)"};
    row3->Add(new wxRadioBox(this, kVolumeId, "International Tables Volume", wxDefaultPosition,
                             wxDefaultSize, 2, volumes, 2, wxRA_SPECIFY_COLS),
              0, wxALL, border);
    row3->Add(kSpaceGroupSpacer, kSpaceGroupSpacer, 0, wxALL, border);
    top->Add(row3, 0, wxALL, border);
    SetSizerAndFit(top);
}

int Csymsp::FillGroupList()
{
    if (auto* header = wxDynamicCast(FindWindow(kHeaderId), wxStaticText)) {
        header->SetFont(listingfont());
        header->SetLabel(listheader());
    }
    if (groupList == nullptr)
        return 0;
    groupList->SetFont(listingfont());
    groupList->Clear();
    FILE* file = std::fopen(startdirpath("HALL.DAT").c_str(), "r");
    if (file == nullptr) {
        errormessage("Unable to find or open HALL.DAT file.");
        return 0;
    }
    const std::string number = ModelData.spaceGroupNumber;
    bool found = number.empty();
    int damagedLine = 0; // 1-based number of the first line too short to hold an entry
    char line[kHallLineLength + 1];
    for (int n = 0; readtextline(line, file) != nullptr; ++n) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        groupList->Append(wxString::FromUTF8(text));
        // A line that ends before the number column is no entry: the table is damaged.
        if (text.size() <= kNumberColumn.first) {
            if (damagedLine == 0)
                damagedLine = n + 1;
            continue;
        }
        if (found)
            continue;
        size_t at = kNumberSearchColumn;
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (text.compare(at, number.size(), number) == 0) {
            jsymline = n;
            found = true;
        }
    }
    std::fclose(file);
    if (damagedLine != 0)
        errormessage("HALL.DAT, line %d: the line is too short to hold a space group; the "
                     "table is damaged and its list may be incomplete.",
                     damagedLine);
    const int count = static_cast<int>(groupList->GetCount());
    if (jsymline >= count || jsymline < 0)
        jsymline = 0;
    if (count > 0)
        groupList->SetSelection(jsymline);
    return 1;
}

bool Csymsp::ApplySymbol()
{
    DataSetSnapshot before;
    if (!before.Take())
        return false;
    ModelData.symbolKind = symbolKind;
    ModelData.itVolumeFlag = 1 - volumeIndex;
    std::snprintf(symbolBuffer, sizeof symbolBuffer, "%s",
                  storesymbol(symbolKind, symbolKind == 0   ? hmText
                                          : symbolKind == 1 ? hallText
                                                            : numberText)
                      .c_str());
    showbusy(1);
    const int failed = spacegroupfromsymbol(symbolBuffer, symbolKind, ModelData.itVolumeFlag);
    showbusy(0);
    if (failed) {
        before.Restore();
        return false;
    }
    before.Discard();
    ModelData.symMatricesSet = 0;
    ModelData.symOption = 1;
    jsymop = 1;
    setpointgroupnames();
    return true;
}

int Csymsp::Run(wxWindow* parent)
{
    jsymline = 0;
    changeOption_ = false;
    CopyFromModel();
    DataSetSnapshot opened;
    if (!opened.Take())
        return 0;
    if (!Create(parent, "Space-Group Symmetry", "HIDD_INPUT1_SYMSPACE"))
        return 0;
    BuildLayout();
    SetTextValidator(kHmFieldId, &hmText);
    SetTextValidator(kNumberFieldId, &numberText);
    SetTextValidator(kHallFieldId, &hallText);
    SetRadioValidator(kVolumeId, &volumeIndex);
    groupList = wxDynamicCast(FindWindow(kSpaceGroupListId), wxListBox);
    if (auto* radio = wxDynamicCast(FindWindow(kFirstKindRadio + symbolKind), wxRadioButton))
        radio->SetValue(true);
    FillGroupList();
    const int code = RunModal();
    // OK and "Change option" keep what the dialog set; Cancel puts the data set back.
    if (code == kOkId || changeOption_)
        opened.Discard();
    else
        opened.Restore();
    return code == kOkId ? 1 : 0;
}

void Csymsp::OnOk(wxCommandEvent&)
{
    if (!Validate() || !TransferDataFromWindow())
        return;
    // A symbol that the look-up refuses has been reported by it; the dialog stays open.
    if (ApplySymbol())
        EndModal(kOkId);
}

void Csymsp::OnChangeOption(wxCommandEvent&)
{
    jsymop = 0;
    changeOption_ = true;
    EndModal(kCancelId);
}

void Csymsp::TakeLine()
{
    if (groupList == nullptr)
        return;
    const int selection = groupList->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    jsymline = selection;
    const std::string line = groupList->GetString(selection).utf8_string();
    TransferDataFromWindow();
    numberText = wxString::FromUTF8(column(line, kNumberColumn));
    hmText = wxString::FromUTF8(column(line, kHmColumn));
    hallText = wxString::FromUTF8(column(line, kHallColumn));
    TransferDataToWindow();
    Refresh();
}

void Csymsp::OnSelect(wxCommandEvent&)
{
    TakeLine();
}

void Csymsp::OnListDoubleClick(wxCommandEvent&)
{
    TakeLine();
}

void Csymsp::OnSymbolKind(wxCommandEvent& event)
{
    const int kind = event.GetId() - kFirstKindRadio;
    if (kind < 0 || kind > 2)
        return;
    if (auto* radio = wxDynamicCast(FindWindow(kFirstKindRadio + kind), wxRadioButton))
        radio->SetValue(true);
    symbolKind = kind;
}

void Csymsp::OnResetList(wxCommandEvent&)
{
    DataSetSnapshot before;
    if (!before.Take())
        return;
    TransferDataFromWindow();
    ModelData.symbolKind = symbolKind;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s",
                  storesymbol(symbolKind, symbolKind == 0   ? hmText
                                          : symbolKind == 1 ? hallText
                                                            : numberText)
                      .c_str());
    // The look-up takes the convention stored in the data set, not the radio box's.
    if (spacegroupfromsymbol(buffer, symbolKind, ModelData.itVolumeFlag) != 0)
        before.Restore();
    else
        before.Discard();
    hmText = wxString::FromUTF8(ModelData.spaceGroupHM);
    numberText = wxString::FromUTF8(ModelData.spaceGroupNumber);
    hallText = wxString::FromUTF8(ModelData.spaceGroupHall);
    TransferDataToWindow();
    FillGroupList();
    Refresh();
}
