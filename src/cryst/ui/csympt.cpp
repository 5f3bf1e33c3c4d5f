// The point-group dialog. A crystallographic group is set through its representative space
// group; the other groups are read from their point-group files (.sym). A failed look-up or
// read leaves the data set as it was and the dialog open.
#include "cryst/ui/csympt.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/snapshot.h"
#include "app/symfile.h"
#include "cryst/pointgroups.h"
#include "cryst/ui/runsymmetrydialogs.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/filechooser.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kPointGroupChangeOptionId = 8805;
constexpr int kFirstEntryId = 8806; // + entry
constexpr int kFileFieldId = 8864;
constexpr int kBrowseId = 8865;
constexpr int kLinearLabelId = 8710;
constexpr int kFileFieldWidth = 190; // pixels
constexpr int kPointGroupSpacer = 20;

constexpr int kFirstFileCode = 101;
constexpr int kBrowsedCode = 200;
constexpr int kCrystalClassCodes = 32;

struct Entry {
    const char* label;
    int code;
};

// The 58 entries in radio-button order.
const Entry kEntries[kPointGroupEntries] = {
    {"C1", 1},   {"Ci", 2},    {"Cs", 3},    {"C2", 4},    {"C2v", 12},  {"C2h", 16},
    {"D2", 8},   {"D2h", 20},  {"D2d", 24},  {"C3", 5},    {"C3v", 13},  {"C3h", 17},
    {"D3", 9},   {"D3h", 21},  {"D3d", 25},  {"C4", 6},    {"C4v", 14},  {"C4h", 18},
    {"D4", 10},  {"D4h", 22},  {"D4d", 101}, {"S4", 26},   {"C5", 102},  {"C5v", 103},
    {"C5h", 104}, {"D5", 105}, {"D5h", 106}, {"D5d", 107}, {"C6", 7},    {"C6v", 15},
    {"C6h", 19}, {"D6", 11},   {"D6h", 23},  {"D6d", 108}, {"S6", 27},   {"C7", 109},
    {"C7v", 110}, {"C7h", 111}, {"D7", 112}, {"D7h", 113}, {"D7d", 114}, {"C8", 115},
    {"C8v", 116}, {"C8h", 117}, {"D8", 118}, {"D8h", 119}, {"D8d", 120}, {"S8", 121},
    {"T", 28},   {"Th", 29},   {"Td", 30},   {"O", 31},    {"Oh", 32},   {"I", 122},
    {"Ih", 123}, {"Non-centric", 124}, {"Centric", 125}, {"Read .sym file :  ", kBrowsedCode},
};

// The files of codes 101..125, in code order.
const char* const kFileNames[] = {
    "D4d", "C5",  "C5v", "C5h", "D5",  "D5h", "D5d", "D6d", "C7",  "C7v", "C7h", "D7", "D7h",
    "D7d", "C8",  "C8v", "C8h", "D8",  "D8h", "D8d", "S8",  "I",   "Ih",  "Civ", "Dih",
};
constexpr int kFileCount = sizeof kFileNames / sizeof kFileNames[0];
static_assert(kFileCount == 25, "one file per code 101..125");

// The columns of the table of groups: first and last entry of each.
const int kColumns[][2] = {{0, 2},   {3, 8},   {9, 14},  {15, 21}, {22, 27},
                           {28, 34}, {35, 40}, {41, 47}, {48, 54}};
constexpr int kNonCentricEntry = 55;
constexpr int kCentricEntry = 56;

template <size_t N>
void settext(char (&field)[N], const std::string& text)
{
    std::snprintf(field, N, "%s", text.c_str());
}

// Reads a point-group file given by its full path into the data set. The data set keeps at
// most 80 characters of the name; a longer path is read as it is, without the browse offer
// that a missing file of a name that fits gets. 1 when the symmetry was read.
int readbrowsedfile(const std::string& path)
{
    settext(ModelData.cartSymFileName, path);
    if (path.size() < sizeof ModelData.cartSymFileName)
        return readsymfile();
    return readsymfileat(path.c_str());
}

} // namespace

wxBEGIN_EVENT_TABLE(Csympt, Validialog)
    EVT_BUTTON(kOkId, Csympt::OnOk)
    EVT_BUTTON(kPointGroupChangeOptionId, Csympt::OnChangeOption)
    EVT_BUTTON(kBrowseId, Csympt::OnBrowse)
    EVT_RADIOBUTTON(wxID_ANY, Csympt::OnSelectGroup)
wxEND_EVENT_TABLE()

const char* Csympt::EntryLabel(int entry)
{
    return entry >= 0 && entry < kPointGroupEntries ? kEntries[entry].label : nullptr;
}

int Csympt::EntryCode(int entry)
{
    return entry >= 0 && entry < kPointGroupEntries ? kEntries[entry].code : 0;
}

const char* Csympt::CodeFileName(int code)
{
    return code >= kFirstFileCode && code < kFirstFileCode + kFileCount
               ? kFileNames[code - kFirstFileCode]
               : nullptr;
}

void Csympt::BuildLayout()
{
    const int border = AppState.sizerBorder;
    const wxSize wide(AppState.wideButtonSize.x, AppState.wideButtonSize.y);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(makebutton(this, kPointGroupChangeOptionId, "Change Symmetry Option", wide), 0,
                 wxALL, border);
    buttons->Add(makehelpcancelokrow(this, border), 0, wxALL, 0);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, border);

    // All radio buttons of the dialog form one group, started by C1.
    auto radio = [&](int entry) {
        return new wxRadioButton(this, kFirstEntryId + entry, kEntries[entry].label,
                                 wxDefaultPosition, wxDefaultSize, entry == 0 ? wxRB_GROUP : 0);
    };
    auto* table = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& c : kColumns) {
        auto* col = new wxBoxSizer(wxVERTICAL);
        for (int entry = c[0]; entry <= c[1]; ++entry)
            col->Add(radio(entry), 0, wxALL, border);
        table->Add(col, 0, wxALL, border);
    }
    top->Add(table, 0, wxALL, border);

    auto* linear = new wxBoxSizer(wxHORIZONTAL);
    linear->Add(new wxStaticText(this, kLinearLabelId, "Linar groups -   "), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, border);
    linear->Add(radio(kNonCentricEntry), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    linear->Add(radio(kCentricEntry), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    top->Add(linear, 0, wxALL, border);

    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(radio(kBrowsedEntry), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    file->Add(new wxTextCtrl(this, kFileFieldId, "", wxDefaultPosition,
                             wxSize(kFileFieldWidth, -1)),
              0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    file->Add(makebutton(this, kBrowseId, "Browse", wide), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              border);
    file->Add(kPointGroupSpacer, kPointGroupSpacer, 0, wxALL, border);
    top->Add(file, 0, wxALL, border);
    SetSizerAndFit(top);
}

bool Csympt::ApplyGroup()
{
    DataSetSnapshot before;
    if (!before.Take())
        return false;
    const int savedOption = jsymop;
    ModelData.pointGroupListIndex = groupIndex;
    const int code = EntryCode(groupIndex);
    bool done = false;
    if (code >= 1 && code <= kCrystalClassCodes) {
        ModelData.pointGroupNumber = code;
        ModelData.symOption = 2;
        jsymop = 2;
        ModelData.cryPointGroupIndex = pointGroupClassIndex(code);
        done = pointgroupspacegroup() == 1;
    } else {
        ModelData.symOption = 3;
        jsymop = 3;
        if (const char* name = CodeFileName(code)) {
            settext(ModelData.cartSymFileName, std::string(name) + ".sym");
            done = readsymfile() == 1;
        } else {
            done = readbrowsedfile(fileName.utf8_string()) == 1;
        }
    }
    if (done) {
        before.Discard();
    } else {
        before.Restore();
        jsymop = savedOption;
    }
    return done;
}

int Csympt::Run(wxWindow* parent)
{
    changeOption_ = false;
    fileName = wxString::FromUTF8(ModelData.cartSymFileName);
    groupIndex = ModelData.pointGroupListIndex;
    if (groupIndex < 0 || groupIndex >= kPointGroupEntries)
        groupIndex = 0;
    DataSetSnapshot opened;
    if (!opened.Take())
        return 0;
    if (!Create(parent, "Symmetry - Point Group from Table", "HIDD_INPUT1_SYMPOINTS"))
        return 0;
    BuildLayout();
    SetTextValidator(kFileFieldId, &fileName);
    if (auto* r = wxDynamicCast(FindWindow(kFirstEntryId + groupIndex), wxRadioButton))
        r->SetValue(true);
    const int code = RunModal();
    // OK and "Change option" keep what the dialog set; Cancel puts the data set back.
    if (code == kOkId || changeOption_)
        opened.Discard();
    else
        opened.Restore();
    return code == kOkId ? 1 : 0;
}

void Csympt::OnOk(wxCommandEvent&)
{
    if (!Validate() || !TransferDataFromWindow())
        return;
    // A file that cannot be read or a group without a space group has been reported; the
    // dialog stays open.
    if (ApplyGroup())
        EndModal(kOkId);
}

void Csympt::OnChangeOption(wxCommandEvent&)
{
    jsymop = 0;
    changeOption_ = true;
    EndModal(kCancelId);
}

void Csympt::OnSelectGroup(wxCommandEvent& event)
{
    const int entry = event.GetId() - kFirstEntryId;
    if (entry < 0 || entry >= kPointGroupEntries)
        return;
    groupIndex = entry;
    if (auto* r = wxDynamicCast(FindWindow(event.GetId()), wxRadioButton))
        r->SetValue(true);
}

// The browsed file is read at once, as the file of "Read .sym file", which the browse
// chooses: a full path is never looked for in the program's point-group folder.
void Csympt::OnBrowse(wxCommandEvent&)
{
    std::string path;
    if (!ChooseFile(ChooseMode::Open, "Read a Symmetry File", "sym", "Symmetry Files", path))
        return;
    DataSetSnapshot before;
    if (!before.Take())
        return;
    TransferDataFromWindow();
    groupIndex = kBrowsedEntry;
    if (auto* r = wxDynamicCast(FindWindow(kFirstEntryId + kBrowsedEntry), wxRadioButton))
        r->SetValue(true);
    ModelData.pointGroupListIndex = groupIndex;
    if (readbrowsedfile(path) != 1)
        before.Restore();
    else
        before.Discard();
    fileName = wxString::FromUTF8(path);
    TransferDataToWindow();
    Refresh();
}
