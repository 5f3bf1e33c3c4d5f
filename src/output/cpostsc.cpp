// The PostScript output dialog: settings copied in, the frame converted between units, the
// page rectangle in dots worked out on OK and handed to the EPS writer.
#include "output/cpostsc.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"
#include "output/cpsset.h"
#include "output/epswriter.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Run passes the page rectangle in dots through this pointer once per accepted OK. A replacement
// needs the same five arguments, and Run does not look at the bool it returns.
EpsRequestWriter epsRequestWriter = writeepsfile;

wxBEGIN_EVENT_TABLE(Cpostsc, Validialog)
    EVT_BUTTON(kPsSettingsId, Cpostsc::OnSettings)
    EVT_RADIOBOX(kPsUnitsId, Cpostsc::OnUnits)
wxEND_EVENT_TABLE()

namespace {

constexpr double kLowestDpi = 50.0;   // below it the resolution is taken as unset
constexpr double kDefaultDpi = 300.0;
// The units radio box lists these codes in the same order, so its selection index is the code
// minus one.
constexpr int kPostScriptUnitsDots = 1, kPostScriptUnitsInches = 2, kPostScriptUnitsCentimetres = 3; // AppState.frameUnits
constexpr double kPostScriptFieldBound = 1e10;  // the frame fields take any number
constexpr int32_t kPostScriptMemoryBound = 65535;
constexpr int kPostScriptLabelId = 18471;

// Any resolution under 50, zero and negative included, becomes 300 dots per inch. Run and
// ConvertFrameUnits call this before they convert, so toinches never divides by a resolution under
// 50 there.
void repairresolution()
{
    if (AppState.psDpi < kLowestDpi)
        AppState.psDpi = kDefaultDpi;
}

// Inches into the units (AppState.frameUnits coding) and back.
double frominches(double inches, int units)
{
    // A code of 1 multiplies by the resolution and 3 by the centimetres per inch. Code 2, and any
    // code outside 1 to 3, returns the inches unchanged. With psDpi at 300, 2 inches come out as
    // 600 dots.
    switch (units) {
    case kPostScriptUnitsDots:
        return inches * AppState.psDpi;
    case kPostScriptUnitsCentimetres:
        return inches * AppState.cmPerInch;
    default:
        return inches;
    }
}

// The inverse of frominches, with the same fallback: 600 dots at 300 dots per inch give 2 inches,
// and an unknown code leaves the value as inches.
double toinches(double value, int units)
{
    switch (units) {
    case kPostScriptUnitsDots:
        return value / AppState.psDpi;
    case kPostScriptUnitsCentimetres:
        return value / AppState.cmPerInch;
    default:
        return value;
    }
}

wxRadioBox* onecolumnbox(wxWindow* parent, int id, const char* title,
                         std::initializer_list<const char*> items)
{
    wxArrayString labels;
    for (const char* item : items)
        labels.Add(item);
    return new wxRadioBox(parent, id, title, wxDefaultPosition, wxDefaultSize, labels, 1,
                          wxRA_SPECIFY_COLS);
}

} // namespace

// Run calls this after Create and before it binds validators to these control ids.
void Cpostsc::BuildLayout(bool fit)
{
    const int border = AppState.sizerBorder;
    auto* top = new wxBoxSizer(wxVERTICAL);

    // Row 1: the check boxes and the three choices; the buttons on the right.
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(new wxCheckBox(this, kPsScreenPreviewId, "Screen Preview"), 0, wxALL, border);
    checks->Add(20, 10);
    checks->Add(new wxCheckBox(this, kPsColourId, "Color"), 0, wxALL, border);
    left->Add(checks, 0, wxALL, border);
    left->Add(new wxCheckBox(this, kPsBackgroundId, "Background (color only)"), 0, wxALL,
              border);
    auto* choices = new wxBoxSizer(wxHORIZONTAL);
    choices->Add(onecolumnbox(this, kPsDestinationId, "Destination", {"Printer", "File"}), 0,
                 wxALL, border);
    choices->Add(onecolumnbox(this, kPsOutputTypeId, "Output type", {"Full page", "Frame"}), 0,
                 wxALL, border);
    choices->Add(onecolumnbox(this, kPsOrientationId, "Orientation", {"Portrait", "Landscape"}),
                 0, wxALL, border);
    left->Add(choices, 0, wxALL, border);
    first->Add(left, 0, wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makestandardbutton(this, kOkId, "OK"), 0, wxALL, border);
    buttons->Add(makestandardbutton(this, kCancelId, "Cancel"), 0, wxALL, border);
    buttons->Add(makestandardbutton(this, kHelpId, "Help"), 0, wxALL, border);
    buttons->Add(makestandardbutton(this, kPsSettingsId, "Settings..."), 0, wxALL, border);
    first->Add(buttons, 0, wxALL, border);
    top->Add(first, 0, wxALL, border);

    // Row 2: the units and the frame.
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    // Kept as a member because no validator is bound to it. Run sets its selection and
    // ConvertFrameUnits reads it, and its three items follow the order of unitsIndex.
    unitsBox = onecolumnbox(this, kPsUnitsId, "Units for frame", {"Dots", "Inches", "Centimeters"});
    second->Add(unitsBox, 0, wxALL, border);
    auto* frameBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Frame");
    auto* labels = new wxBoxSizer(wxVERTICAL);
    labels->Add(new wxStaticText(this, kPostScriptLabelId, "Size:"), 1, wxALL | wxALIGN_RIGHT, border);
    labels->Add(new wxStaticText(this, kPostScriptLabelId, "Offset:"), 1, wxALL | wxALIGN_RIGHT, border);
    labels->AddSpacer(20);
    frameBox->Add(labels, 0, wxALL, border);
    // Builds one column of the frame box: the size field, then the offset field, then the caption.
    // Each column lines up with the Size and Offset labels.
    auto column = [&](int sizeId, int sizeWidth, int offsetId, const char* caption) {
        auto* c = new wxBoxSizer(wxVERTICAL);
        c->Add(new wxTextCtrl(this, sizeId, "", wxDefaultPosition, wxSize(sizeWidth, -1)), 0,
               wxALL, border);
        c->Add(new wxTextCtrl(this, offsetId, "", wxDefaultPosition, wxSize(81, -1)), 0, wxALL,
               border);
        c->Add(new wxStaticText(this, kPostScriptLabelId, caption), 0, wxALL | wxALIGN_CENTER, border);
        frameBox->Add(c, 0, wxALL, border);
    };
    column(kPsSizeAcrossId, 83, kPsOffsetAcrossId, "Across");
    column(kPsSizeDownId, 81, kPsOffsetDownId, "Down");
    second->Add(frameBox, 0, wxALL, border);
    top->Add(second, 0, wxALL, border);

    // Rows 3 and 4: kept for the dialog's other modes and hidden here.
    auto* third = new wxBoxSizer(wxHORIZONTAL);
    // Built so these ids exist. PrepareWindow hides them, but the memory field keeps its
    // validator.
    third->Add(new wxStaticText(this, kPsMemoryLabelId, "Maximum memory (kb) - 0 to use all:"),
               0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    third->Add(new wxTextCtrl(this, kPsMemoryId, "", wxDefaultPosition, wxSize(69, -1)), 0,
               wxALL, border);
    top->Add(third, 0, wxALL, border);
    top->Add(new wxStaticText(this, kPsNoteId,
                              "3D Mode - file will be a bitmap - background always included"),
             0, wxALL, border);

    if (fit)
        SetSizerAndFit(top);
    else
        SetSizer(top);
}

void Cpostsc::PrepareWindow()
{
    SetTitle(wxString::FromUTF8("EPS File Output - " + windowName));
    for (int id : {kPsMemoryLabelId, kPsNoteId, kPsMemoryId})
        if (wxWindow* w = FindWindow(id))
            w->Hide();
    // The dialog shrinks to the rows still shown.
    SetMinSize(wxDefaultSize);
    // Recomputes the minimum size from the sizer, which leaves the hidden windows out, now that
    // the reset above has dropped the old minimum.
    GetSizer()->SetSizeHints(this);
    Layout();
}

// Every change of units goes through inches: the fields are read in currentUnits, turned into
// inches, then into the selected units. For example, 600 dots at 300 dots per inch become 2
// inches, and 2 inches with cmPerInch at 2.54 become 5.08.
void Cpostsc::ConvertFrameUnits()
{
    // Pulls the fields into the four members while they still hold the old units; the result is
    // not checked.
    TransferDataFromWindow();
    unitsIndex = unitsBox != nullptr ? unitsBox->GetSelection() : unitsIndex;
    repairresolution();
    double* fields[4] = {&sizeAcross, &sizeDown, &offsetAcross, &offsetDown};
    for (int k = 0; k < 4; ++k) {
        frameInInches[k] = toinches(*fields[k], currentUnits);
        frameInUnits[k] = frominches(frameInInches[k], unitsIndex + 1);
        *fields[k] = frameInUnits[k];
    }
    // Set only after all four fields are converted, so the next change reads them in these units.
    currentUnits = unitsIndex + 1;
    TransferDataToWindow();
}

void Cpostsc::OnUnits(wxCommandEvent& /*event*/)
{
    ConvertFrameUnits();
    Refresh(true);
}

void Cpostsc::OnSettings(wxCommandEvent& /*event*/)
{
    // Whatever it stores goes to AppState on its own OK. The paper size and margins it stores are
    // what a full-page output reads later in Run.
    Cpsset settings;
    settings.Run(this);
}

bool Cpostsc::Run(int which, wxWindow* parent, const std::string& name)
{
    windowName = name;
    repairresolution();
    // Settings outside their codes open as the defaults would: inches, a file, a frame.
    const int units = AppState.frameUnits >= kPostScriptUnitsDots && AppState.frameUnits <= kPostScriptUnitsCentimetres
                          ? AppState.frameUnits
                          : kPostScriptUnitsInches;
    // psFrame holds the frame in inches. Each entry is shown in the stored units, so 2 inches show
    // as 600 in dots at 300 dots per inch.
    for (int k = 0; k < 4; ++k) {
        frameInInches[k] = AppState.psFrame[k];
        frameInUnits[k] = frominches(AppState.psFrame[k], units);
    }
    sizeAcross = frameInUnits[0];
    sizeDown = frameInUnits[1];
    offsetAcross = frameInUnits[2];
    offsetDown = frameInUnits[3];
    currentUnits = units;
    unitsIndex = units - 1;
    // The stored flags read the other way round: psMonochrome and psNoBackground are 0 when colour
    // and background are on.
    colour = AppState.psMonochrome == 0;
    screenPreview = AppState.psScreenPreview != 0;
    background = AppState.psNoBackground == 0;
    memoryKB = AppState.maxMemoryKB;
    // Any nonzero stored type opens as Frame, and a psPortrait of zero opens as Landscape.
    outputType = AppState.psOutputType == 0 ? 0 : 1;
    orientation = AppState.psPortrait != 0 ? 0 : 1;
    // A stored destination of 2 is rewritten as the printer in AppState itself. After that, any
    // nonzero value opens as File.
    if (AppState.psDestination == 2)
        AppState.psDestination = 0;
    destination = AppState.psDestination == 0 ? 0 : 1;

    if (!Create(parent, "PostScript Output", "STR_OUTPUT_POSTSCRIPT"))
        return false;
    BuildLayout(true);
    SetCheckValidator(kPsColourId, &colour);
    SetDblValidator(kPsOffsetAcrossId, &offsetAcross, false, -kPostScriptFieldBound, kPostScriptFieldBound);
    SetDblValidator(kPsOffsetDownId, &offsetDown, false, -kPostScriptFieldBound, kPostScriptFieldBound);
    SetDblValidator(kPsSizeAcrossId, &sizeAcross, false, -kPostScriptFieldBound, kPostScriptFieldBound);
    SetDblValidator(kPsSizeDownId, &sizeDown, false, -kPostScriptFieldBound, kPostScriptFieldBound);
    SetRadioValidator(kPsDestinationId, &destination);
    SetRadioValidator(kPsOrientationId, &orientation);
    SetRadioValidator(kPsOutputTypeId, &outputType);
    SetCheckValidator(kPsBackgroundId, &background);
    SetIntValidator(kPsMemoryId, &memoryKB, false, -kPostScriptMemoryBound, kPostScriptMemoryBound);
    SetCheckValidator(kPsScreenPreviewId, &screenPreview);
    unitsBox->SetSelection(unitsIndex);
    PrepareWindow();
    // Any close other than OK returns here, before any field value reaches AppState.
    if (RunModal() != kOkId)
        return false;

    // The frame in dots from the units the fields show.
    auto todots = [&](double v) {
        // Index 0 is already dots, 1 is inches times the resolution, and 2 is centimetres turned
        // into inches first. So 5.08 cm, with cmPerInch at 2.54 and 300 dots per inch, give 600
        // dots.
        return unitsIndex == 0   ? v
               : unitsIndex == 1 ? v * AppState.psDpi
                                 : v / AppState.cmPerInch * AppState.psDpi;
    };
    const double W = todots(sizeAcross), H = todots(sizeDown);
    const double X = todots(offsetAcross), Y = todots(offsetDown);
    const double frame[4] = {W, H, X, Y};
    for (int k = 0; k < 4; ++k)
        AppState.psFrame[k] = frame[k] / AppState.psDpi;
    AppState.frameUnits = unitsIndex + 1;
    AppState.psMonochrome = colour ? 0 : 1;
    AppState.psScreenPreview = screenPreview ? 1 : 0;
    AppState.maxMemoryKB = memoryKB;
    AppState.psOutputType = outputType;
    AppState.psPortrait = orientation == 0 ? 1 : 0;
    AppState.psDestination = destination;
    AppState.psNoBackground = background ? 0 : 1;
    AppState.psBackgroundCheck = background ? 1 : 0;

    double x = 0, y = 0, width = 0, height = 0;
    // Frame output swaps across and down for landscape. A 600 by 300 frame at offsets 30 and 60
    // goes to the writer as x 60, y 30, width 300 and height 600.
    if (outputType == 1) {
        if (AppState.psPortrait != 0) {
            x = X, y = Y, width = W, height = H;
        } else {
            x = Y, y = X, width = H, height = W;
        }
    } else {
        // Full page is the paper less a margin on each side, with x and y left at 0. An 8.5 in
        // width with 0.5 in margins leaves 7.5 in, or 2250 dots at 300 dots per inch.
        const double usableWidth = AppState.paperWidth - 2.0 * AppState.paperMarginX;
        const double usableHeight = AppState.paperHeight - 2.0 * AppState.paperMarginY;
        if (usableWidth <= 0.0 || usableHeight <= 0.0) {
            errormessage("The page margins leave no printable area on a %g x %g in. page.\n"
                         "Set smaller margins under \"Settings...\".",
                         AppState.paperWidth, AppState.paperHeight);
            return false;
        }
        width = usableWidth * AppState.psDpi;
        height = usableHeight * AppState.psDpi;
    }

    AppState.outputDevice = 2;
    AppState.outputPortrait = AppState.psPortrait;
    AppState.outputMonochrome = AppState.psMonochrome;
    // A preview goes with the EPS only when it is checked and the destination is a file (1).
    AppState.epsPreview = AppState.psScreenPreview != 0 && AppState.psDestination == 1 ? 1 : 0;
    // The writer runs with psFactor at 1, and the stored factor is put back afterwards.
    const double keptFactor = AppState.psFactor;
    AppState.psFactor = 1.0;
    epsRequestWriter(x, y, width, height, which);
    AppState.psFactor = keptFactor;
    return true;
}
