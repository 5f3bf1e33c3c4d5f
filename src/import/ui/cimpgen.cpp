// The import options dialog. The options live in AppState and last from one import to the
// next within a run; boxes that do not apply to a format are disabled and keep their value.
#include "import/ui/cimpgen.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"

#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

namespace
{

constexpr int kHeadingId = 9007;
constexpr int kExtensionLabelId = 9005;
constexpr int kExtensionId = 8136;
constexpr int kSymmetryId = 8220;
constexpr int kTypeId = 8272;
constexpr int kImportAsId = 8206;
constexpr int kExtensionWidth = 45;
constexpr int kImportGenItemBorder = 2;
// A stored extension is at most four characters, the dot included.
constexpr int kExtensionChars = 4;

// Formats whose readers take the symmetry as they find it (SHELX, DBWS, LHPM, ICSD-CAN/SND,
// ICSD-Original, ORTEP, XTLVIEW, RIETAN, GSAS, Am Mineral, PDB, IZA, both GAUSSIAN).
const int kFixedSymmetry[] = {2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 22, 23, 24};
// Formats without a type text (both GAUSSIAN).
const int kNoTypeChoice[] = {23, 24};
// Formats that may come in as a molecule (CCDC FDAT, CIF).
const int kMoleculeChoice[] = {1, 3};

// A linear search, adequate for lists of up to 14 codes.
template <size_t N> bool listed(const int (&codes)[N], int code)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

int currentcode()
{
    const int code = AppState.importFormat;
    // An out-of-range format, such as -3 or kImportCodeCount, falls back to 0, so indexing
    // importExtensions and importFormatNames stays within bounds.
    return code >= 0 && code < kImportCodeCount ? code : 0;
}

} // namespace

// The table is empty: the dialog only reads its controls through the validators.
wxBEGIN_EVENT_TABLE(Cimpgen, Validialog) wxEND_EVENT_TABLE()

    wxString importextension(const wxString& typed)
{
    wxString text = typed;
    // A text that already starts with "." is only cut, so ".abcde" gives ".abcd".
    if (text.empty() || text[0] != '.')
        text = "." + text.Left(kExtensionChars - 1);
    return text.Left(kExtensionChars);
}

void Cimpgen::BuildLayout(wxWindow* parent, bool fit)
{
    const int all = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(parent, kHeadingId, "Static0"), 0, wxALIGN_LEFT | wxALL,
             AppState.sizerBorder);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, kExtensionLabelId, "File extension: "), 0, all, kImportGenItemBorder);
    row->Add(
        new wxTextCtrl(parent, kExtensionId, "", wxDefaultPosition, wxSize(kExtensionWidth, -1)), 0,
        all, kImportGenItemBorder);
    top->Add(row, 0, wxALIGN_LEFT | wxALL, AppState.sizerBorder);

    // The radio validator stores the chosen index: 0 for xyz positions, 1 for a symbol.
    const wxString symmetry[] = {"Positions as xyz", "Symbol (Hall, H-M, number)"};
    top->Add(new wxRadioBox(parent, kSymmetryId, "Symmetry source", wxDefaultPosition,
                            wxDefaultSize, 2, symmetry, 1, wxRA_SPECIFY_COLS),
             0, wxEXPAND | wxALL, AppState.sizerBorder);
    top->Add(makehelpcancelokrow(parent, kImportGenItemBorder), 0, wxALIGN_RIGHT | wxALL,
             AppState.sizerBorder);
    // Each choice names the text the element is looked up from.
    const wxString types[] = {"Label", "Type"};
    top->Add(new wxRadioBox(parent, kTypeId, "Get atom type numbers from", wxDefaultPosition,
                            wxDefaultSize, 2, types, 1, wxRA_SPECIFY_COLS),
             0, wxEXPAND | wxALL, AppState.sizerBorder);
    const wxString as[] = {"Crystal", "Molecule"};
    top->Add(new wxRadioBox(parent, kImportAsId, "Import as", wxDefaultPosition, wxDefaultSize, 2,
                            as, 1, wxRA_SPECIFY_COLS),
             0, wxEXPAND | wxALL, AppState.sizerBorder);
    if (fit)
        parent->SetSizerAndFit(top);
    else
        parent->SetSizer(top);
}

void Cimpgen::EnableOptions()
{
    const int code = currentcode();
    // Example: code 23 is in all three exclusion lists and disables all three boxes; code 3
    // enables all three.
    if (wxWindow* w = FindWindow(kSymmetryId))
        w->Enable(!listed(kFixedSymmetry, code));
    if (wxWindow* w = FindWindow(kTypeId))
        w->Enable(!listed(kNoTypeChoice, code));
    if (wxWindow* w = FindWindow(kImportAsId))
        w->Enable(listed(kMoleculeChoice, code));
    SetControlLabel(
        kHeadingId,
        wxString::Format("Import %s file", wxString::FromUTF8(AppState.importFormatNames[code])));
}

bool Cimpgen::Run(wxWindow* parent)
{
    if (!Create(parent, "Import File", "HIDD_IMPGEN"))
        return false;
    const int code = currentcode();
    const char* stored = AppState.importExtensions[code];
    // strnlen bounds the read by the field, so an extension filling the whole field without a zero
    // still converts safely.
    extension = wxString::FromUTF8(
        std::string(stored, strnlen(stored, sizeof AppState.importExtensions[code])));
    symmetrySource = AppState.importSymmetrySource;
    typeSource = AppState.importTypeSource;
    asMolecule = AppState.importAsMolecule;
    BuildLayout(this, true);
    SetTextValidator(kExtensionId, &extension);
    SetRadioValidator(kSymmetryId, &symmetrySource);
    SetRadioValidator(kTypeId, &typeSource);
    SetRadioValidator(kImportAsId, &asMolecule);
    TransferDataToWindow();
    // This runs after TransferDataToWindow, so the disabled boxes still show the stored options.
    EnableOptions();
    // On Cancel the function returns before anything is written, leaving AppState untouched.
    if (RunModal() != kOkId)
        return false;
    // The typed text is normalised first; snprintf then cuts it to the field size and
    // zero-terminates it.
    const std::string text = importextension(extension).utf8_str().data();
    std::snprintf(AppState.importExtensions[code], sizeof AppState.importExtensions[code], "%s",
                  text.c_str());
    // A disabled box writes back the value it was loaded with, so only the enabled options can
    // change.
    AppState.importSymmetrySource = symmetrySource;
    AppState.importTypeSource = typeSource;
    AppState.importAsMolecule = asMolecule;
    return true;
}

bool runimportoptions(wxWindow* parent)
{
    Cimpgen dialog;
    return dialog.Run(parent);
}
