// The PICT output dialog. The three frame fields hold one frame in the units chosen; a change
// of units converts them through inches, and OK turns them into dots for the writers.
#include "output/cpict.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"
#include "output/pictwrite.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// OK has its own handler so that Dots/unit is checked before the dialog closes; a units change
// converts the fields at once.
wxBEGIN_EVENT_TABLE(Cpict, Validialog)
    EVT_PAINT(Cpict::OnPaint)
    EVT_RADIOBOX(kPictUnitsId, Cpict::OnUnits)
    EVT_BUTTON(kOkId, Cpict::OnOk)
wxEND_EVENT_TABLE()

namespace {

// The codes match AppState.frameUnits and equal the units radio index + 1 (0 dots, 1 inches, 2
// centimetres).
constexpr int kPictUnitsDots = 1;
constexpr int kPictUnitsInches = 2;
constexpr int kPictUnitsCentimetres = 3;
// Dots per inch shown when none has been stored (or a stored one is 0 or less).
constexpr double kStartDotsPerInch = 72.0;
constexpr int kCoarsePatterns = 32;
// The fields take any value the binders can read; these bounds are not tested.
constexpr double kFieldBound = 1e10;
// The memory field is bound with the range test off, so this bound is not checked either.
constexpr int32_t kMemoryBound = 65535;
constexpr int kAcrossWidth = 78; // pixels
constexpr int kDotsWidth = 60;
constexpr int kMemoryWidth = 56;
constexpr int kPictBorder = 4;

// The order of items sets the index the radio validator stores.
wxRadioBox* radiorow(wxWindow* parent, int id, const char* label,
                     std::initializer_list<const char*> items, int columns)
{
    wxArrayString choices;
    for (const char* item : items)
        choices.Add(item);
    return new wxRadioBox(parent, id, label, wxDefaultPosition, wxDefaultSize, choices, columns,
                          wxRA_SPECIFY_COLS);
}

// The fields' values in units of u for a frame of w x h inches at d dots per inch.
void fieldsfor(int u, double w, double h, double d, double c, double& across, double& down,
               double& perUnit)
{
    // perUnit is dots per shown unit. With d = 72 and w = 4 inches: dots gives across 288 and
    // perUnit 1; inches gives 4 and 72; centimetres gives 4c and 72 / c. Any unit other than dots
    // and centimetres takes the inches branch.
    switch (u) {
    case kPictUnitsDots:
        across = d * w;
        down = d * h;
        perUnit = 1;
        break;
    case kPictUnitsCentimetres:
        across = c * w;
        down = c * h;
        perUnit = d / c;
        break;
    default:
        across = w;
        down = h;
        perUnit = d;
        break;
    }
}

} // namespace

bool Cpict::SetWindowTitle()
{
    // The title is the fixed prefix followed by the name Run received.
    SetTitle(wxString::FromUTF8("PICT File/Clipboard - ") + wxString::FromUTF8(windowName));
    return true;
}

void Cpict::BuildLayout(wxWindow* parent, bool fit)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    auto* col1 = new wxBoxSizer(wxVERTICAL);
    // The controls are created on parent, which Run passes as the dialog itself, so FindWindow and
    // the validators reach them.
    col1->Add(radiorow(parent, kPictDestinationId, "Destination", {"PICT File", "Clipboard"}, 2),
              0, wxALL, kPictBorder);
    col1->Add(radiorow(parent, kPictImageTypeId, "Type of image", {"Metafile", "Bitmap"}, 2), 0,
              wxALL, kPictBorder);
    col1->Add(new wxCheckBox(parent, kPictBackgroundId, "Background (color only)"), 0, wxALL,
              kPictBorder);
    auto* col2 = new wxBoxSizer(wxVERTICAL);
    col2->Add(radiorow(parent, kPictColorId, "Color", {"B/w", "Color"}, 2), 0, wxALL, kPictBorder);
    col2->Add(radiorow(parent, kPictDepthId, "Color depth", {"16-bit", "32-bit"}, 2), 0, wxALL,
              kPictBorder);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const wxSize size(AppState.buttonSize.x, AppState.buttonSize.y);
    buttons->Add(makebutton(parent, kOkId, "OK", size), 0, wxALL | wxALIGN_RIGHT, kPictBorder);
    buttons->Add(makebutton(parent, kCancelId, "Cancel", size), 0, wxALL | wxALIGN_RIGHT,
                 kPictBorder);
    buttons->Add(makebutton(parent, kHelpId, "Help", size), 0, wxALL | wxALIGN_RIGHT, kPictBorder);
    row1->Add(col1);
    row1->Add(col2);
    row1->Add(buttons, 1, wxALIGN_TOP);
    top->Add(row1, 0, wxEXPAND);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(radiorow(parent, kPictUnitsId, "Units for frame", {"Dots", "Inches", "Centimeters"},
                       1),
              0, wxALL, kPictBorder);
    row2->Add(10, 20);
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, parent, "Frame size");
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    // The frame fields are children of the static box, not of the dialog.
    grid->Add(new wxTextCtrl(frame->GetStaticBox(), kPictAcrossId, "", wxDefaultPosition,
                             wxSize(kAcrossWidth, -1)),
              0, wxALL, kPictBorder);
    grid->Add(new wxTextCtrl(frame->GetStaticBox(), kPictDownId, "", wxDefaultPosition,
                             wxSize(kAcrossWidth, -1)),
              0, wxALL, kPictBorder);
    grid->Add(new wxStaticText(frame->GetStaticBox(), wxID_ANY, "Across"), 0,
              wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, kPictBorder);
    grid->Add(new wxStaticText(frame->GetStaticBox(), wxID_ANY, "Down"), 0,
              wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, kPictBorder);
    frame->Add(grid);
    row2->Add(frame, 0, wxALL, kPictBorder);
    top->Add(row2);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(new wxStaticText(parent, wxID_ANY, "Dots/unit: "), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, kPictBorder);
    row3->Add(new wxTextCtrl(parent, kPictDotsPerUnitId, "", wxDefaultPosition,
                             wxSize(kDotsWidth, -1)),
              0, wxALIGN_CENTER_VERTICAL | wxALL, kPictBorder);
    row3->Add(20, 20);
    row3->Add(radiorow(parent, kPictPatternsId, "Patterns (b/w) only", {"Fine", "Coarse"}, 2), 0,
              wxALL, kPictBorder);
    top->Add(row3);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    row4->Add(new wxStaticText(parent, wxID_ANY,
                               "Maximum memory for bitmaps (KB) - 0 to use all:"),
              0, wxALIGN_CENTER_VERTICAL | wxALL, kPictBorder);
    row4->Add(new wxTextCtrl(parent, kPictMemoryId, "", wxDefaultPosition,
                             wxSize(kMemoryWidth, -1)),
              0, wxALIGN_CENTER_VERTICAL | wxALL, kPictBorder);
    top->Add(row4);

    // Auto layout lets the sizer lay out again when the dialog is resized.
    parent->SetSizer(top);
    parent->SetAutoLayout(true);
    if (fit) {
        top->Fit(parent);
        top->SetSizeHints(parent);
    }
}

bool Cpict::dotsperunitok(double dotsPerUnit, int units)
{
    // Dot fields need no conversion factor, so any Dots/unit passes; other units need a positive
    // one, because the conversions divide by it.
    if (units == kPictUnitsDots || dotsPerUnit > 0)
        return true;
    showmessage("Dots/unit must be greater than 0", kCaptionError);
    // Focus goes to the offending field when it can be found.
    if (wxWindow* field = FindWindow(kPictDotsPerUnitId))
        field->SetFocus();
    return false;
}

void Cpict::ConvertFrameUnits()
{
    // The new choice is taken before TransferDataFromWindow, which rereads every bound member,
    // unitsIndex among them.
    const int newUnits = unitsIndex + 1;
    TransferDataFromWindow();
    // A refused Dots/unit leaves the fields in their old units.
    if (!dotsperunitok(dotsPerUnitValue, fieldUnits)) {
        // The radio box is put back on the old units so that it matches the fields.
        unitsIndex = fieldUnits - 1;
        TransferDataToWindow();
        return;
    }
    unitsIndex = newUnits - 1;
    const double c = AppState.cmPerInch;
    double dotsX = acrossValue, dotsY = downValue;
    // The old fields become dots, and the stored dots per inch is updated. In inches, 4 at 300
    // Dots/unit gives 1200 dots and a stored 300; dot fields are taken as they are.
    if (fieldUnits == kPictUnitsInches) {
        AppState.pictDotsPerUnit = dotsPerUnitValue;
        dotsX = acrossValue * AppState.pictDotsPerUnit;
        dotsY = downValue * AppState.pictDotsPerUnit;
    } else if (fieldUnits == kPictUnitsCentimetres) {
        // Dots per centimetre times cmPerInch gives dots per inch.
        AppState.pictDotsPerUnit = c * dotsPerUnitValue;
        dotsX = acrossValue * AppState.pictDotsPerUnit / c;
        dotsY = downValue * AppState.pictDotsPerUnit / c;
    }
    // With the stored dots per inch, dots become inches; fieldsfor then gives the new units: 4
    // inches in centimetres is 4c, at 300 / c Dots/unit.
    const double d = AppState.pictDotsPerUnit;
    frameInchesX = dotsX / d;
    frameInchesY = dotsY / d;
    fieldsfor(unitsIndex + 1, frameInchesX, frameInchesY, d, c, acrossValue, downValue,
              dotsPerUnitValue);
    // Later conversions and checks now start from the new units.
    fieldUnits = unitsIndex + 1;
    TransferDataToWindow();
}

void Cpict::OnUnits(wxCommandEvent& event)
{
    unitsIndex = event.GetSelection();
    ConvertFrameUnits();
    SetWindowTitle();
    Refresh(true);
}

void Cpict::OnPaint(wxPaintEvent&)
{
    // A paint handler must create a wxPaintDC even if it draws nothing, so the damaged area counts
    // as painted.
    wxPaintDC dc(this);
}

void Cpict::OnOk(wxCommandEvent&)
{
    // If either step fails, the dialog stays open with the user's entries.
    if (!Validate() || !TransferDataFromWindow())
        return;
    // unitsIndex was just reread from the radio box, so the check uses the units on screen.
    if (!dotsperunitok(dotsPerUnitValue, unitsIndex + 1))
        return;
    // RunModal returns kOkId only after the checks pass, which is what Run tests before storing
    // anything.
    EndModal(kOkId);
}

bool Cpict::Run(int whichPlot, wxWindow* parent, const wxString& name)
{
    windowName = name.utf8_string();
    // The negated test also replaces NaN, zero and negative values with 72.
    if (!(AppState.pictDotsPerUnit > 0))
        AppState.pictDotsPerUnit = kStartDotsPerInch;
    const double w = AppState.pictFrameWidth, h = AppState.pictFrameHeight;
    const double c = AppState.cmPerInch;
    int u = AppState.frameUnits;
    // Units outside 1..3 open as inches.
    if (u < kPictUnitsDots || u > kPictUnitsCentimetres)
        u = kPictUnitsInches;
    fieldsfor(u, w, h, AppState.pictDotsPerUnit, c, acrossValue, downValue, dotsPerUnitValue);
    // Until OK these hold the field values; OK sets them to dots.
    frameWorkX = acrossValue;
    frameWorkY = downValue;
    frameInchesX = w;
    frameInchesY = h;
    fieldUnits = u;
    unitsIndex = u - 1;
    destinationIndex = AppState.pictDestination ? 1 : 0;
    // Stored monochrome 1 opens on B/w (index 0), 0 on Color.
    colorIndex = 1 - pictChoices.monochrome;
    backgroundFlag = pictChoices.background != 0;
    imageTypeIndex = pictChoices.imageType;
    memoryKB = AppState.maxMemoryKB;
    patternIndex = AppState.patternSeries != 0 ? 1 : 0;
    depthIndex = AppState.pictColorDepth ? 1 : 0;

    if (!Create(parent, "Pict Files/Clipboard", "STR_OUTPUT_PICT"))
        return false;
    BuildLayout(this, true);
    SetRadioValidator(kPictDestinationId, &destinationIndex);
    SetRadioValidator(kPictImageTypeId, &imageTypeIndex);
    SetCheckValidator(kPictBackgroundId, &backgroundFlag);
    SetRadioValidator(kPictColorId, &colorIndex);
    SetRadioValidator(kPictDepthId, &depthIndex);
    // Here the units radio is bound through a validator, so each transfer reads or sets
    // unitsIndex.
    SetRadioValidator(kPictUnitsId, &unitsIndex);
    SetDblValidator(kPictAcrossId, &acrossValue, false, -kFieldBound, kFieldBound);
    SetDblValidator(kPictDownId, &downValue, false, -kFieldBound, kFieldBound);
    SetDblValidator(kPictDotsPerUnitId, &dotsPerUnitValue, false, -kFieldBound, kFieldBound);
    SetRadioValidator(kPictPatternsId, &patternIndex);
    SetIntValidator(kPictMemoryId, &memoryKB, false, -kMemoryBound, kMemoryBound);
    SetWindowTitle();
    if (RunModal() != kOkId)
        return false;

    // Called with 0 before the choices are stored and with 1 after the writer returns; Cancel or a
    // failed Create calls neither.
    pictoutputhook(0);
    AppState.pictDestination = destinationIndex;
    pictChoices.monochrome = colorIndex != 0 ? 0 : 1;
    AppState.frameUnits = unitsIndex + 1;
    pictChoices.background = backgroundFlag ? 1 : 0;
    pictChoices.imageType = imageTypeIndex;
    AppState.patternSeries = patternIndex != 0 ? kCoarsePatterns : 0;
    // Inches and centimetres pass through single precision; dots are taken in full.
    switch (unitsIndex) {
    case 0:
        frameWorkX = acrossValue;
        frameWorkY = downValue;
        break;
    case 1:
        AppState.pictDotsPerUnit = dotsPerUnitValue;
        frameWorkX = AppState.pictDotsPerUnit * static_cast<float>(acrossValue);
        frameWorkY = AppState.pictDotsPerUnit * static_cast<float>(downValue);
        break;
    default:
        AppState.pictDotsPerUnit = c * static_cast<float>(dotsPerUnitValue);
        frameWorkX = static_cast<float>(acrossValue) * AppState.pictDotsPerUnit / c;
        frameWorkY = static_cast<float>(downValue) * AppState.pictDotsPerUnit / c;
        break;
    }
    // The frame is stored in inches as dots / dots per inch: 1200 / 300 = 4.
    const double d = AppState.pictDotsPerUnit;
    AppState.pictFrameWidth = frameWorkX / d;
    AppState.pictFrameHeight = frameWorkY / d;
    AppState.maxMemoryKB = memoryKB;
    AppState.outputMonochrome = pictChoices.monochrome;
    // The draw origin is the frame centre in dots: 1200 x 900 gives 600, 450.
    AppState.drawOriginX = frameWorkX / 2;
    AppState.drawOriginY = frameWorkY / 2;
    AppState.pictColorDepth = depthIndex;
    AppState.outputDpi = d;
    // Monochrome overrides the depth radio with 1 bit; otherwise index 1 gives 32 bits and 0 gives
    // 16.
    bitDepth = AppState.outputMonochrome ? 1 : (depthIndex == 1 ? 32 : 16);

    // Any nonzero image type goes to the bitmap writer with float sizes and the chosen depth; 0
    // writes a metafile with the sizes in full precision.
    if (pictChoices.imageType != 0)
        writebitmappict(whichPlot, AppState.pictDestination, pictChoices.imageType,
                        static_cast<float>(frameWorkX), static_cast<float>(frameWorkY), bitDepth);
    else
        writemetafile(whichPlot, AppState.pictDestination, frameWorkX, frameWorkY);
    pictoutputhook(1);
    return true;
}
