// The Cartesian force options dialog. The mode and the factor wait for OK; a file chosen with
// "Browse" is stored at once. The path is kept whole, whatever its length.
#include "params/ccartforce.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "platform/filechooserhook.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

// OK has its own handler, which validates and reads the fields before closing.
wxBEGIN_EVENT_TABLE(Ccartforce, Validialog)
    EVT_BUTTON(kCartBrowseId, Ccartforce::OnBrowse)
    EVT_BUTTON(kOkId, Ccartforce::OnOk)
wxEND_EVENT_TABLE()

namespace {

constexpr int kCartForceBorder = 4;
constexpr int kCartForceStaticId = 9005;
constexpr int kFactorLabelId = 8710;
constexpr int kCartForceFileWidth = 225;  // pixels
constexpr int kFactorWidth = 80; // pixels
constexpr int kBrowseWidth = 59; // pixels
// The factor takes any number; these bounds are not tested.
constexpr double kCartForceUntestedBound = 1e10;
// The path is stored as UTF-8 in a std::string, so no length limit applies.
void storepath(const wxString& path)
{
    AppState.cartesianForceFile = path.utf8_string();
}

} // namespace

Ccartforce::~Ccartforce() = default;

// Working copies are filled before the window is made; a failed Create returns false with nothing
// stored.
bool Ccartforce::Run(wxWindow* parent)
{
    fileName = wxString::FromUTF8(AppState.cartesianForceFile);
    mode = ModelData.cartForceMode;
    factor = ModelData.cartForceFactor;
    if (!Create(parent, "Cartesian Atomic Forces from File", "HIDD_CARTFORCE"))
        return false;
    BuildLayout();
    SetTextValidator(kCartFileId, &fileName);
    SetDblValidator(kCartFactorId, &factor, false, -kCartForceUntestedBound, kCartForceUntestedBound);
    SetRadioValidator(kCartModeId, &mode);
    // On Cancel the mode and factor stay as they were, but a file chosen with Browse is already
    // stored.
    if (RunModal() != kOkId)
        return false;
    // The file field is stored on OK, so a name edited after Browse replaces the chosen one.
    storepath(fileName);
    ModelData.cartForceMode = mode;
    ModelData.cartForceFactor = factor;
    return true;
}

void Ccartforce::BuildLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    const wxString choices[] = {"Do not use Cartesian forces",
                                "Use Cartesian forces, calculate bonds",
                                "Use Cartesian forces, no bonds"};
    row1->Add(new wxRadioBox(this, kCartModeId, "Choice", wxDefaultPosition, wxDefaultSize, 3,
                             choices, 1, wxRA_SPECIFY_COLS),
              0, wxALL, kCartForceBorder);
    row1->AddSpacer(20);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, kCartForceBorder);
    buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0, wxALL, kCartForceBorder);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, kCartForceBorder);
    row1->Add(buttons);
    top->Add(row1);

    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(new wxStaticText(this, kCartForceStaticId, "File:"), 0, centred, kCartForceBorder);
    row2->Add(new wxTextCtrl(this, kCartFileId, "", wxDefaultPosition, wxSize(kCartForceFileWidth, -1)), 0,
              centred, kCartForceBorder);
    row2->AddSpacer(10);
    // The Browse button takes the shared control height, not its own.
    row2->Add(makebutton(this, kCartBrowseId, "Browse",
                         wxSize(kBrowseWidth, AppState.controlHeight)),
              0, centred, kCartForceBorder);
    top->Add(row2);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(new wxStaticText(this, kFactorLabelId, "Factor to apply:   "), 0, centred, kCartForceBorder);
    row3->Add(new wxTextCtrl(this, kCartFactorId, "", wxDefaultPosition, wxSize(kFactorWidth, -1)),
              0, centred, kCartForceBorder);
    top->Add(row3);
    SetSizer(top);
    top->SetSizeHints(this);
}

void Ccartforce::OnBrowse(wxCommandEvent&)
{
    // What the user set before "Browse" stays on the screen (unless a field does not read).
    TransferDataFromWindow();
    // The chooser starts from an empty path, not from the stored file; if it is cancelled, nothing
    // changes.
    std::string path;
    if (!choosefile(ChooseMode::Open, "Specify a Cartesian Force File", "car",
                    "Cartesian Force Files", path))
        return;
    const wxString chosen = wxString::FromUTF8(path);
    // Stored at once, so the choice stands even if the dialog is then cancelled.
    storepath(chosen);
    fileName = chosen;
    TransferDataToWindow();
    Refresh();
}

void Ccartforce::OnOk(wxCommandEvent&)
{
    // A field that fails to validate or to read keeps the dialog open, with nothing written.
    if (!Validate() || !TransferDataFromWindow())
        return;
    EndModal(kOkId);
}

// True after OK, with the mode, the factor and the file all stored.
bool runcartforce(wxWindow* parent)
{
    Ccartforce dialog;
    return dialog.Run(parent);
}
