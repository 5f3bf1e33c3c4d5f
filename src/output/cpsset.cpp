// The PostScript settings dialog: lengths and resolution shown in the settings' unit and
// stored in inches on OK; the transfer table is edited in its own dialog.
#include "output/cpsset.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"
#include "output/ctransfer.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>


wxBEGIN_EVENT_TABLE(Cpsset, Validialog)
    EVT_BUTTON(kPssCustomId, Cpsset::OnSetCustomFunction)
wxEND_EVENT_TABLE()

namespace {

constexpr double kPsSetupFieldBound = 1e10; // the fields take any number
constexpr int kPsSetupLabelId = 18471;
constexpr int kPsSetupBlankLabelId = 18462;
constexpr int kItemBorder = 2;
constexpr int kRowBorder = 5;

// Inches to the unit the settings show; a factor of 0 or less is taken as inches.
double unitsperinch()
{
    // For a factor of 2.54, an 8.5 inch paper width shows as 21.59.
    return AppState.settingsUnitFactor > 0.0 ? AppState.settingsUnitFactor : 1.0;
}

// Two items in one column; the selection is 0 for a and 1 for b, as the radio validators in Run
// expect.
wxRadioBox* onecolumnbox(wxWindow* parent, int id, const char* title, const char* a,
                         const char* b)
{
    const wxString items[2] = {a, b};
    return new wxRadioBox(parent, id, title, wxDefaultPosition, wxDefaultSize, 2, items, 1,
                          wxRA_SPECIFY_COLS);
}

} // namespace

// All controls belong to this dialog. OK, Cancel and Help stand to the right of the resolution and
// transfer rows, with the page grid and preview choice below.
void Cpsset::BuildLayout()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const int centre = wxALL | wxALIGN_CENTER_VERTICAL;

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* dpiRow = new wxBoxSizer(wxHORIZONTAL);
    dpiRow->Add(new wxStaticText(this, kPssDpiLabelId, "Dots per inch:"), 0, centre,
                kItemBorder);
    dpiRow->Add(new wxTextCtrl(this, kPssDpiId, "IDC_EDITDPI", wxDefaultPosition,
                               wxSize(60, -1)),
                0, centre, kItemBorder);
    dpiRow->Add(20, 20);
    left->Add(dpiRow, 0, wxALL, kItemBorder);
    auto* transferRow = new wxBoxSizer(wxHORIZONTAL);
    transferRow->Add(onecolumnbox(this, kPssTransferId, "Transfer function", "Linear", "Custom"),
                     0, centre, kItemBorder);
    transferRow->AddSpacer(10);
    transferRow->Add(makebutton(this, kPssCustomId, "Set Custom Function...",
                                wxSize(AppState.wideButtonSize.x, AppState.wideButtonSize.y)),
                     0, centre, kItemBorder);
    left->Add(transferRow, 0, wxALL, kItemBorder);
    first->Add(left, 0, wxALL, kItemBorder);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, kItemBorder);
    buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0, wxALL, kItemBorder);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, kItemBorder);
    first->Add(buttons, 0, wxALL, kItemBorder);
    top->Add(first, 0, wxALL, kRowBorder);

    auto* second = new wxBoxSizer(wxHORIZONTAL);
    auto* page = new wxStaticBoxSizer(wxVERTICAL, this, "Page ( in. )  ");
    // Three columns: a label, the Across field and the Down field. The last row holds a blank
    // label and the two captions, which puts the captions under their fields.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    auto label = [&](int id, const char* text) {
        grid->Add(new wxStaticText(this, id, text), 0, centre | wxALIGN_RIGHT, kItemBorder);
    };
    auto field = [&](int id, const char* text, int width) {
        grid->Add(new wxTextCtrl(this, id, text, wxDefaultPosition, wxSize(width, -1)), 0,
                  centre, kItemBorder);
    };
    label(kPsSetupLabelId, "Size:");
    field(kPssSizeAcrossId, "IDC_EDITSZACR", 84);
    field(kPssSizeDownId, "IDC_EDITSZDWN", 81);
    label(kPsSetupLabelId, "Margin:");
    field(kPssMarginAcrossId, "IDC_EDITOFACR", 84);
    field(kPssMarginDownId, "IDC_EDITOFDWN", 81);
    label(kPsSetupBlankLabelId, "  ");
    grid->Add(new wxStaticText(this, kPsSetupLabelId, "Across"), 0, wxALL | wxALIGN_CENTER_HORIZONTAL,
              kItemBorder);
    grid->Add(new wxStaticText(this, kPsSetupLabelId, "Down"), 0, wxALL | wxALIGN_CENTER_HORIZONTAL,
              kItemBorder);
    page->Add(grid, 0, wxALL, kItemBorder);
    second->Add(page, 0, centre, kItemBorder);
    second->AddSpacer(10);
    second->Add(onecolumnbox(this, kPssPreviewColourId, "Preview color", "Screen", "b/w (1-bit)"),
                0, centre, kItemBorder);
    top->Add(second, 0, wxALL, kRowBorder);
    top->Add(new wxStaticText(this, kPsSetupLabelId, "Note: units (in/cm) for this dialog are set in the"),
             0, wxALL, kRowBorder);
    top->Add(new wxStaticText(this, kPsSetupLabelId,
                              "Settings/Preferences dialog not the PostScript dialog"),
             0, wxALL, kRowBorder);
    // Sizes the dialog to the sizer. Run calls this after Create and before binding validators to
    // these ids.
    SetSizerAndFit(top);
}

void Cpsset::OnSetCustomFunction(wxCommandEvent& /*event*/)
{
    Ctransfer transfer;
    transfer.Run(this);
}

// Every length and the resolution are multiplied by the same factor to show and divided by it on
// OK, so a field left alone returns the stored value unchanged.
bool Cpsset::Run(wxWindow* parent)
{
    // Read once, so a factor changed while the dialog is open does not skew the values stored on
    // OK.
    const double u = unitsperinch();
    dotsPerUnit = AppState.psDpi * u;
    marginAcross = AppState.paperMarginX * u;
    marginDown = AppState.paperMarginY * u;
    sizeAcross = AppState.paperWidth * u;
    sizeDown = AppState.paperHeight * u;
    // Any nonzero stored correction shows as Custom, and OK then stores it as 1.
    transferChoice = AppState.greyCorrection == 0 ? 0 : 1;
    // Likewise, any nonzero preview colour shows as b/w and is stored as 1.
    previewChoice = AppState.psPreviewColor == 0 ? 0 : 1;
    if (!Create(parent, "PostScript Settings", "STR_OUTPUT_PSSET"))
        return false;
    BuildLayout();
    // Zero and negative values pass these bounds.
    SetDblValidator(kPssDpiId, &dotsPerUnit, false, -kPsSetupFieldBound, kPsSetupFieldBound);
    SetDblValidator(kPssMarginAcrossId, &marginAcross, false, -kPsSetupFieldBound, kPsSetupFieldBound);
    SetDblValidator(kPssMarginDownId, &marginDown, false, -kPsSetupFieldBound, kPsSetupFieldBound);
    SetDblValidator(kPssSizeAcrossId, &sizeAcross, false, -kPsSetupFieldBound, kPsSetupFieldBound);
    SetDblValidator(kPssSizeDownId, &sizeDown, false, -kPsSetupFieldBound, kPsSetupFieldBound);
    SetRadioValidator(kPssTransferId, &transferChoice);
    SetRadioValidator(kPssPreviewColourId, &previewChoice);
    // Cancel returns before anything is stored.
    if (RunModal() != kOkId)
        return false;
    // Back to inches: a width shown as 21.59 with the factor 2.54 stores 8.5.
    AppState.psDpi = dotsPerUnit / u;
    AppState.paperWidth = sizeAcross / u;
    AppState.paperHeight = sizeDown / u;
    AppState.paperMarginX = marginAcross / u;
    AppState.paperMarginY = marginDown / u;
    AppState.greyCorrection = transferChoice;
    AppState.psPreviewColor = previewChoice;
    return true;
}
