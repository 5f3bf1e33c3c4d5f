// The atoms-list dialog. The two texts move into the data set only when a read starts: OK and
// Cancel alone change nothing.
#include "import/ui/catfile.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "dialogs/dialoglayout.h"
#include "import/atomlist.h"
#include "platform/filechooserhook.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

namespace {

// The two text IDs tie each control to its member through SetTextValidator in Run; the two button
// IDs route clicks through the event table below.
constexpr int kFileNameId = 8136;
constexpr int kBrowseId = 8137;
constexpr int kReadNamedFileId = 8325;
constexpr int kFieldStringId = 8732;
constexpr int kFieldStringWidth = 374;
constexpr int kFileNameWidth = 317;
constexpr int kAtFileSpacer = 20;
constexpr int kAtFileItemBorder = 2;

// A text into a fixed field of the data set, cut to the field.
template <size_t N>
void store(char (&field)[N], const wxString& text)
{
    copyfield(field, std::string(text.utf8_str()));
}

// The path into ModelData.atomsFileName; false after "File name too long" (a cut path would
// name another file).
bool storepath(const wxString& path)
{
    const std::string text(path.utf8_str());
    // A path as long as the field is refused as well as a longer one, so the stored name is never
    // a cut path; the dialog then stays open.
    if (text.size() >= sizeof ModelData.atomsFileName) {
        errormessage("File name too long: %s", text.c_str());
        return false;
    }
    copyfield(ModelData.atomsFileName, text);
    return true;
}

wxString fieldtext(const char* field, size_t size)
{
    // strnlen bounds the read by the field size, so a field filled to its end without a zero still
    // gives at most size bytes; an empty field gives an empty text.
    return wxString::FromUTF8(std::string(field, strnlen(field, size)));
}

} // namespace

// Only the two read buttons are routed here; the OK, Cancel and Help row from makehelpcancelokrow
// has no entries in this table.
wxBEGIN_EVENT_TABLE(Catfile, Validialog)
    EVT_BUTTON(kReadNamedFileId, Catfile::OnReadNamedFile)
    EVT_BUTTON(kBrowseId, Catfile::OnBrowse)
wxEND_EVENT_TABLE()

void Catfile::BuildLayout(wxWindow* parent)
{
    const int border = AppState.sizerBorder;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(makehelpcancelokrow(parent, kAtFileItemBorder), 0, wxALIGN_RIGHT | wxALL, border);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, "Field string");
    box->Add(new wxTextCtrl(box->GetStaticBox(), kFieldStringId, "", wxDefaultPosition,
                            wxSize(kFieldStringWidth, -1)),
             0, wxALL, kAtFileItemBorder);
    auto* grid = new wxGridSizer(2);
    // The four texts fill the two-column grid in two rows; the trailing blanks on the COO text pad
    // its column.
    for (const char* text : {"LAB - atom label", "TYP - atom type (atomic number)",
                             "COO - coordinates (three numbers)     ", "DUM - skip this field"})
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, text), 0, wxALL, kAtFileItemBorder);
    box->Add(grid, 0, wxALL, kAtFileItemBorder);
    top->Add(box, 0, wxEXPAND | wxALL, border);

    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(new wxStaticText(parent, wxID_ANY, "File name:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, kAtFileItemBorder);
    fileRow->Add(new wxTextCtrl(parent, kFileNameId, "", wxDefaultPosition,
                                wxSize(kFileNameWidth, -1)),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, kAtFileItemBorder);
    top->Add(fileRow, 0, wxALL, border);

    const wxSize wide(AppState.wideButtonSize.x, AppState.wideButtonSize.y);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(makebutton(parent, kReadNamedFileId, "Read Named File...", wide), 0, wxALL,
                 kAtFileItemBorder);
    buttons->Add(kAtFileSpacer, kAtFileSpacer);
    buttons->Add(makebutton(parent, kBrowseId, "Browse...", wide), 0, wxALL, kAtFileItemBorder);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, border);
    top->Add(kAtFileSpacer, kAtFileSpacer);
    parent->SetSizerAndFit(top);
}

bool Catfile::Run(wxWindow* parent)
{
    // When the window cannot be created nothing is loaded or read, and the caller gets false.
    if (!Create(parent, "Read Atoms List from File", "HIDD_ATFILE"))
        return false;
    // Both texts are loaded from ModelData on every run, so the dialog opens with what the last
    // read stored.
    fileName = fieldtext(ModelData.atomsFileName, sizeof ModelData.atomsFileName);
    fieldString = fieldtext(ModelData.atomsFieldString, sizeof ModelData.atomsFieldString);
    BuildLayout(this);
    // The validators need the controls, so they come after BuildLayout; TransferDataToWindow then
    // shows the loaded texts.
    SetTextValidator(kFileNameId, &fileName);
    SetTextValidator(kFieldStringId, &fieldString);
    TransferDataToWindow();
    // The read handlers also end with kOkId, so a read started from either button returns true,
    // whatever the reader reported.
    return RunModal() == kOkId;
}

void Catfile::StoreFieldString()
{
    // TransferDataFromWindow refreshes both members, so OnReadNamedFile uses the file name typed
    // in the control, not the loaded one.
    TransferDataFromWindow();
    store(ModelData.atomsFieldString, fieldString);
}

void Catfile::OnReadNamedFile(wxCommandEvent&)
{
    // The field string is stored before the path is checked, so a refused path leaves the new
    // field string in ModelData.
    StoreFieldString();
    if (!storepath(fileName))
        return;
    // readatomlist works from the texts just stored in ModelData, and the dialog closes with OK
    // whether or not the read succeeds.
    readatomlist();
    EndModal(kOkId);
}

void Catfile::OnBrowse(wxCommandEvent&)
{
    StoreFieldString();
    std::string path;
    // A cancelled choice returns with the dialog still open, but the field string is already
    // stored.
    if (!choosefile(ChooseMode::Open, "Open an MERIX Input (.inp) File", "inp", "Atom input files",
                    path))
        return;
    // The chosen path replaces ModelData.atomsFileName; the file-name text control is ignored on
    // this route.
    if (!storepath(wxString::FromUTF8(path)))
        return;
    readatomlist();
    EndModal(kOkId);
}

bool runcatfile(wxWindow* parent)
{
    Catfile dialog;
    return dialog.Run(parent);
}
