// The print-graphics dialog: AppState's print settings copied in, edited through validators
// and stored on OK; the frame fields follow the units radio box at once.
#include "output/cgprint.h"

#include "base/appstate.h"
#include "dialogs/dialoglayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// BuildLayout sets this pointer and Run clears it once the modal loop ends; ConvertFrameUnits
// reads it, so it is valid only while the dialog is open.
wxRadioBox* outputUnitsBox = nullptr;

namespace {

// Validators and the units event find their controls by these numbers, so each id bound to a
// member must belong to one control only.
constexpr int kOutputTypeId = 18469;
constexpr int kColourId = 18485;
constexpr int kBackgroundId = 18481;
constexpr int kPrintModeId = 18536;
constexpr int kUnitsId = 18512;
constexpr int kSizeAcrossId = 18488;
constexpr int kSizeDownId = 18489;
constexpr int kOffsetAcrossId = 18486;
constexpr int kOffsetDownId = 18487;
constexpr int kBlankLabelId = 18462;
constexpr int kLabelId = 18471; // shared by the frame labels and the blank before the patterns
constexpr int kPatternSeriesId = 18468;
constexpr int kMemoryLabelId = 18513;
constexpr int kMemoryId = 18511;
constexpr int kResolutionLabelId = 18553;
constexpr int kResolutionId = 18461;

constexpr int kAcrossFieldWidth = 84; // pixels
constexpr int kDownFieldWidth = 81;
constexpr int kMemoryFieldWidth = 60;
constexpr int kResolutionWidth = 100;
constexpr int kBlankLabelHeight = 10;
constexpr int kUnitsGapWidth = 10, kUnitsGapHeight = 20;

// Frame fields take any number; the limits are passed with the range test off.
constexpr double kFrameBound = 1e10;
// Unlike the frame bounds, this limit is passed with the range test on, so memory entries outside
// 0 to 32000 are refused.
constexpr int32_t kMemoryLimitKB = 32000;
// The resolution choice shows at most this many entries of the printer's table.
constexpr int kShownResolutions = 10;
// Pattern-set offsets of the fine and coarse fill patterns.
constexpr int32_t kCoarsePatternOffset = 32;
// AppState.frameUnits: inches and centimetres.
constexpr int32_t kUnitsInches = 2;
// Run treats any other stored unit as inches, and OK stores only 2 or 3. A stored 1 (dots, used by
// the PICT dialog) opens here as inches and is saved back as 2.
constexpr int32_t kUnitsCentimetres = 3;


} // namespace

// Only the units box needs a handler; every other control is read through its validator when the
// dialog closes.
wxBEGIN_EVENT_TABLE(Cgprint, Validialog)
    EVT_RADIOBOX(kUnitsId, Cgprint::OnUnits)
wxEND_EVENT_TABLE()

void Cgprint::BuildLayout(wxWindow* parent, bool fit)
{
    const int border = AppState.sizerBorder;
    const wxSize wide(AppState.wideButtonSize.x, AppState.wideButtonSize.y);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    // The order of the strings sets the index the radio validator stores: 0 full page, 1 frame, as
    // Run and the stored AppState.printOutputType expect.
    const wxString outputTypes[] = {"Full page", "Frame"};
    row1->Add(new wxRadioBox(this, kOutputTypeId, "Output type", wxDefaultPosition,
                             wxDefaultSize, 2, outputTypes, 1, wxRA_SPECIFY_COLS),
              0, wxALL, border);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(new wxCheckBox(this, kColourId, "Color "), 0, wxALL, border);
    boxes->Add(new wxCheckBox(this, kBackgroundId, "Background"), 0, wxALL, border);
    middle->Add(boxes);
    // Index 0 standard, 1 direct PostScript, 2 bitmap; Run builds printMode and splits it back
    // into two flags in this order.
    const wxString modes[] = {"Standard", "Direct PostScript", "Bitmap"};
    middle->Add(new wxRadioBox(this, kPrintModeId, "Print Mode", wxDefaultPosition,
                               wxDefaultSize, 3, modes, 1, wxRA_SPECIFY_COLS),
                0, wxALL, border);
    row1->Add(middle);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(makebutton(this, kOkId, "OK", wide), 0, wxALL | wxEXPAND, border);
    buttons->Add(makebutton(this, kCancelId, "Cancel", wide), 0, wxALL | wxEXPAND, border);
    buttons->Add(makebutton(this, kHelpId, "Help", wide), 0, wxALL | wxEXPAND, border);
    row1->Add(buttons);
    top->Add(row1);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    const wxString units[] = {"Inches", "Centimeters"};
    // Kept in the global so that ConvertFrameUnits can read the new selection.
    outputUnitsBox = new wxRadioBox(this, kUnitsId, "Units for frame", wxDefaultPosition,
                                    wxDefaultSize, 2, units, 1, wxRA_SPECIFY_COLS);
    row2->Add(outputUnitsBox, 0, wxALL, border);
    row2->Add(kUnitsGapWidth, kUnitsGapHeight);
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, "Frame");
    // Three columns: each row is a label and the across and down fields, and a last row puts a
    // blank cell and the Across and Down captions under the fields.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    // Fields are created empty; the validators set in Run fill them from the members.
    auto field = [&](int id, int width) {
        grid->Add(new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(width, -1)), 0,
                  wxALL, border);
    };
    auto label = [&](int id, const char* text, int height = -1) {
        grid->Add(new wxStaticText(this, id, text, wxDefaultPosition, wxSize(-1, height)), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, border);
    };
    label(kLabelId, "Size:");
    field(kSizeAcrossId, kAcrossFieldWidth);
    field(kSizeDownId, kDownFieldWidth);
    label(kLabelId, "Offset:");
    field(kOffsetAcrossId, kAcrossFieldWidth);
    field(kOffsetDownId, kDownFieldWidth);
    // The blank first cell makes the captions line up under the field columns.
    label(kBlankLabelId, "  ", kBlankLabelHeight);
    label(kLabelId, "Across");
    label(kLabelId, "Down");
    frame->Add(grid);
    row2->Add(frame, 0, wxALL, border);
    top->Add(row2);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(new wxStaticText(this, kLabelId, "    "), 0, wxALL | wxALIGN_CENTER_VERTICAL,
              border);
    const wxString patterns[] = {"Fine", "Coarse"};
    row3->Add(new wxRadioBox(this, kPatternSeriesId, "Pattern series", wxDefaultPosition,
                             wxDefaultSize, 2, patterns, 1, wxRA_SPECIFY_ROWS),
              0, wxALL, border);
    top->Add(row3);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    row4->Add(new wxStaticText(this, kMemoryLabelId,
                               "Maximum memory for bitmap mode (kb) - 0 to use all:"),
              0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    row4->Add(new wxTextCtrl(this, kMemoryId, "", wxDefaultPosition,
                             wxSize(kMemoryFieldWidth, -1)),
              0, wxALL, border);
    top->Add(row4);

    auto* row5 = new wxBoxSizer(wxHORIZONTAL);
    row5->Add(new wxStaticText(this, kResolutionLabelId, "Printer resolution in dpi (x, y): "),
              0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    auto* choice = new wxChoice(this, kResolutionId, wxDefaultPosition,
                                wxSize(kResolutionWidth, -1));
    // The count is clamped to 0..10, so a negative count gives an empty choice and only the first
    // ten entries are listed. Run computes the same number for the starting selection, so both
    // must agree.
    const int shown = std::min<int>(std::max<int>(AppState.printerResCount, 0), kShownResolutions);
    for (int i = 0; i < shown; ++i)
        choice->Append(wxString::Format(" %dx%d", static_cast<int>(AppState.printerResX[i]),
                                        static_cast<int>(AppState.printerResY[i])));
    row5->Add(choice, 0, wxALL, border);
    top->Add(row5);

    SetSizer(top);
    // Without fit the sizer is set but the window keeps its size.
    if (fit) {
        top->Fit(this);
        top->SetSizeHints(this);
    }
}

bool Cgprint::Run(wxWindow* parent)
{
    // Any nonzero stored series (the coarse offset 32) opens as Coarse.
    patternSeries = AppState.patternSeries != 0 ? 1 : 0;
    const double* f = AppState.printFrame; // x offset, y offset, width, height
    // The frame is stored in inches and shown in centimetres when that is the stored unit, by
    // multiplying by cmPerInch: 4 inches appears as 4 x cmPerInch.
    const double scale = AppState.frameUnits == kUnitsCentimetres ? AppState.cmPerInch : 1.0;
    shownUnits = AppState.frameUnits == kUnitsCentimetres ? 1 : 0;
    frameWork[0] = f[2] * scale;
    frameWork[1] = f[3] * scale;
    frameWork[2] = f[0] * scale;
    frameWork[3] = f[1] * scale;
    unitsChoice = shownUnits;
    offsetAcross = frameWork[2];
    sizeAcross = frameWork[0];
    offsetDown = frameWork[3];
    sizeDown = frameWork[1];
    outputType = AppState.printOutputType;
    backgroundBox = AppState.bitmapBackground != 0;
    colourBox = AppState.printColour != 0;
    memoryKB = AppState.maxMemoryKB;
    // The choice opens on an entry it shows; none when the table is empty.
    const int shown = std::min<int>(std::max<int>(AppState.printerResCount, 0), kShownResolutions);
    // The index is clamped to the shown entries, so a stored 12 with ten entries opens on 9; an
    // empty table gives -1.
    resolutionChoice = shown == 0 ? -1 : std::clamp<int32_t>(AppState.printerResIndex, 0, shown - 1);
    // When both stored flags are set, direct PostScript wins.
    printMode = AppState.printDirectPs ? 1 : (AppState.printBitmapMode ? 2 : 0);
    const char* title = AppState.printSource == 0 ? "Print Structure Image"
                                                  : "Print Vibrational Spectra";
    // If Create fails, nothing in AppState is changed.
    if (!Create(parent, title, "HIDD_PRINTGRAPH"))
        return false;
    BuildLayout(this, true);
    // The validators must be set after BuildLayout, because the controls they bind have to exist.
    SetDblValidator(kOffsetAcrossId, &offsetAcross, false, -kFrameBound, kFrameBound);
    SetDblValidator(kSizeAcrossId, &sizeAcross, false, -kFrameBound, kFrameBound);
    SetDblValidator(kOffsetDownId, &offsetDown, false, -kFrameBound, kFrameBound);
    SetDblValidator(kSizeDownId, &sizeDown, false, -kFrameBound, kFrameBound);
    SetRadioValidator(kOutputTypeId, &outputType);
    SetRadioValidator(kPatternSeriesId, &patternSeries);
    SetCheckValidator(kBackgroundId, &backgroundBox);
    SetCheckValidator(kColourId, &colourBox);
    SetIntValidator(kMemoryId, &memoryKB, true, 0, kMemoryLimitKB);
    SetChoiceValidator(kResolutionId, &resolutionChoice);
    SetRadioValidator(kPrintModeId, &printMode);
    // The units box is set directly, not through a validator; ConvertFrameUnits reads its
    // selection itself.
    outputUnitsBox->SetSelection(unitsChoice);
    const int answer = RunModal();
    // Cleared as soon as the modal loop returns, so the global cannot reach this dialog's box
    // later.
    outputUnitsBox = nullptr;
    if (answer != kOkId)
        return false;
    // ConvertFrameUnits keeps the fields in the units selected, so dividing by cmPerInch for
    // centimetres turns them back into inches.
    const double back = unitsChoice == 1 ? AppState.cmPerInch : 1.0;
    AppState.printFrame[0] = offsetAcross / back;
    AppState.printFrame[1] = offsetDown / back;
    AppState.printFrame[2] = sizeAcross / back;
    AppState.printFrame[3] = sizeDown / back;
    // Coarse is stored as the pattern-set offset 32, fine as 0.
    AppState.patternSeries = patternSeries == 1 ? kCoarsePatternOffset : 0;
    AppState.printOutputType = outputType;
    AppState.frameUnits = unitsChoice == 1 ? kUnitsCentimetres : kUnitsInches;
    AppState.bitmapBackground = backgroundBox ? 1 : 0;
    AppState.printColour = colourBox ? 1 : 0;
    // At most one of the two flags ends up set; Standard clears both.
    AppState.printBitmapMode = printMode == 2 ? 1 : 0;
    AppState.printDirectPs = printMode == 1 ? 1 : 0;
    AppState.printerResIndex = resolutionChoice;
    AppState.maxMemoryKB = memoryKB;
    return true;
}

void Cgprint::ConvertFrameUnits()
{
    // The fields are read first, so values typed in before the switch are converted as well.
    TransferDataFromWindow();
    // shownUnits still names the old units at this point, which the step into inches needs.
    unitsChoice = outputUnitsBox->GetSelection();
    // The old units go to inches, then inches to the new ones: 10 in centimetre fields becomes 10
    // / cmPerInch inches, then 10 again if centimetres are chosen again.
    const double toInches = shownUnits == 1 ? AppState.cmPerInch : 1.0;
    frameWork[0] = sizeAcross / toInches;
    frameWork[1] = sizeDown / toInches;
    frameWork[2] = offsetAcross / toInches;
    frameWork[3] = offsetDown / toInches;
    const double fromInches = unitsChoice == 1 ? AppState.cmPerInch : 1.0;
    sizeAcross = frameWork[0] * fromInches;
    sizeDown = frameWork[1] * fromInches;
    offsetAcross = frameWork[2] * fromInches;
    offsetDown = frameWork[3] * fromInches;
    // The next switch then starts from the units now shown.
    shownUnits = unitsChoice;
    TransferDataToWindow();
}

void Cgprint::OnUnits(wxCommandEvent&)
{
    ConvertFrameUnits();
    // Repaints the dialog after the fields have been rewritten.
    Refresh();
}
