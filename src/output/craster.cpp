// The "PNG Raster Files" dialog. The frame fields are shown in dots, inches or centimetres;
// a change of units converts them through the frame in inches and the resolution in dots per
// inch. On OK the settings go to AppState and the PNG writer draws the plot.
#include "output/craster.h"

#include "base/appstate.h"
#include "base/roundtoint.h"
#include "dialogs/dialoglayout.h"
#include "output/pngwriter.h"
#include "platform/msgservice.h"

#include <wx/checkbox.h>
#include <wx/gdicmn.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(Craster, Validialog)
    EVT_RADIOBOX(kRasterUnitsId, Craster::OnUnits)
wxEND_EVENT_TABLE()

namespace {

constexpr int kRasterBorder = 4;
constexpr int kRasterUnitsDots = 1, kRasterUnitsInches = 2, kRasterUnitsCm = 3;
// Frame fields take any number; these bounds are not tested.
constexpr double kUntestedBound = 1e10;
constexpr int32_t kMemoryLimit = 65535; // KB; not tested either
constexpr int kRasterCoarsePatterns = 32;     // AppState.patternSeries of "Coarse"
// A screen of more bits a pixel than this counts as 32 bits.
constexpr int kDirectColourDepth = 14;
// Only a screen of exactly this depth shows the 8-bit item (see PrepareWindow).
constexpr int kIndexedScreenDepth = 8;
constexpr int kRasterAcrossWidth = 90, kDownWidth = 90, kDpiWidth = 80, kRasterMemoryWidth = 92;
constexpr int kRasterResolutionWidth = 350;

int depthofitem(int item)
{
    // Item i of the pixel size box maps to depths[i], because the box lists 1, 8, 16 and 24 bits
    // in that order. An index outside 0 to 3 falls back to the entry at kRaster24BitItem.
    static const int depths[] = {1, 8, 16, 24};
    return depths[item >= 0 && item < 4 ? item : kRaster24BitItem];
}

int itemofdepth(int depth)
{
    // Depths other than 1, 8 and 16, such as 32 or 4, open on the 24-bit item.
    switch (depth) {
    case 1:
        return kRasterMonoItem;
    case 8:
        return kRaster8BitItem;
    case 16:
        return kRaster16BitItem;
    default:
        return kRaster24BitItem;
    }
}

wxTextCtrl* field(wxWindow* parent, int id, int width, const char* name)
{
    return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(width, -1), 0,
                          wxDefaultValidator, name);
}

wxSizer* labelled(wxWindow* parent, const wxString& text, wxWindow* control)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, kRasterLabelId, text), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             kRasterBorder);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, kRasterBorder);
    return row;
}

// The frame and the resolution as the fields of units 1, 2 or 3 show them.
void showframe(int units, const double (&inches)[2], double dpi, double& across, double& down,
               double& perUnit)
{
    // perUnit is what the resolution field shows: 1 in dots, dots per inch in inches, and dots per
    // centimetre in centimetres. At 300 dots per inch, a 4 by 3 inch frame shows as 1200 by 900 in
    // dots. With cmPerInch at 2.54 it shows as 10.16 by 7.62, with about 118.11 per unit.
    const double cm = AppState.cmPerInch;
    if (units == kRasterUnitsDots) {
        across = inches[0] * dpi;
        down = inches[1] * dpi;
        perUnit = 1.0;
    } else if (units == kRasterUnitsCm) {
        across = inches[0] * cm;
        down = inches[1] * cm;
        perUnit = dpi / cm;
    } else {
        across = inches[0];
        down = inches[1];
        perUnit = dpi;
    }
}

} // namespace

Craster::Craster() = default;
Craster::~Craster() = default;

bool Craster::Run(int which, wxWindow* parent, const wxString& name)
{
    AppStateBlock& A = AppState;
    screenDepth = wxDisplayDepth();
    if (screenDepth > kDirectColourDepth)
        screenDepth = 32;
    // The rounded depth is also stored in AppState.screenDepth.
    A.screenDepth = screenDepth;
    windowName = name;
    pixelSizeIndex = itemofdepth(A.bitmapDepth);
    patternIndex = A.patternSeries != 0 ? 1 : 0;
    // Stored units outside 1 to 3 open as inches.
    currentUnits = A.frameUnits >= kRasterUnitsDots && A.frameUnits <= kRasterUnitsCm ? A.frameUnits
                                                                           : kRasterUnitsInches;
    frameInches[0] = A.rasterFrameWidth;
    frameInches[1] = A.rasterFrameHeight;
    showframe(currentUnits, frameInches, A.rasterDotsPerUnit, frameAcross, frameDown,
              dotsPerUnitField);
    unitsIndex = currentUnits - 1;
    // dpiWork holds the resolution in dots per inch that showframe uses after a change of units.
    dpiWork = A.rasterDotsPerUnit;
    memoryKB = A.maxMemoryKB;
    // The compress box always opens unchecked, and PrepareWindow hides it.
    compressFlag = false;

    if (!Create(parent, "PNG Raster Files", "STR_OUTPUT_RASTER"))
        return false;
    BuildLayout(this, true);
    SetRadioValidator(kRasterPixelSizeId, &pixelSizeIndex);
    SetRadioValidator(kRasterPatternsId, &patternIndex);
    SetDblValidator(kRasterAcrossId, &frameAcross, false, -kUntestedBound, kUntestedBound);
    SetDblValidator(kRasterDownId, &frameDown, false, -kUntestedBound, kUntestedBound);
    SetDblValidator(kRasterDotsPerUnitId, &dotsPerUnitField, false, -kUntestedBound,
                    kUntestedBound);
    SetCheckValidator(kRasterCompressId, &compressFlag);
    SetIntValidator(kRasterMemoryId, &memoryKB, false, -kMemoryLimit, kMemoryLimit);
    // No validator is bound to the units box; its selection is set here and read after OK.
    outputUnitsBox->SetSelection(unitsIndex);
    PrepareWindow();
    if (RunModal() != kOkId)
        return false;

    // ConvertFrameUnits moves the fields along with every accepted change of units, so the fields
    // are in the units selected now.
    unitsIndex = outputUnitsBox->GetSelection();
    A.maxMemoryKB = memoryKB;
    A.bitmapDepth = depthofitem(pixelSizeIndex);
    A.frameUnits = unitsIndex + 1;
    A.patternSeries = patternIndex == 1 ? kRasterCoarsePatterns : 0;
    double across = frameAcross, down = frameDown;
    // In dots the stored resolution stays and the field shows 1, and in inches the field is the
    // resolution. In centimetres the field is dots per centimetre, so 118.11 with cmPerInch at
    // 2.54 stores about 300.
    if (unitsIndex == kRasterUnitsInches - 1)
        A.rasterDotsPerUnit = dotsPerUnitField;
    else if (unitsIndex == kRasterUnitsCm - 1)
        A.rasterDotsPerUnit = A.cmPerInch * dotsPerUnitField;
    // The frame in dots: 10.16 cm at 118.11 dots per centimetre give about 1200.
    if (unitsIndex != kRasterUnitsDots - 1) {
        across = dotsPerUnitField * frameAcross;
        down = dotsPerUnitField * frameDown;
    }
    // Stored in inches: 1200 dots at 300 dots per inch give 4.
    A.rasterFrameWidth = across / A.rasterDotsPerUnit;
    A.rasterFrameHeight = down / A.rasterDotsPerUnit;

    A.outputPortrait = 1;
    A.epsPreview = 0;
    A.psPreviewColor = 0;
    // dpiWork now keeps outputDpi and keptDeviceDpi keeps the device resolution. Both are set to
    // the raster resolution for the write and put back afterwards.
    dpiWork = A.outputDpi;
    const double keptDeviceDpi = A.deviceDpi;
    A.outputDpi = A.deviceDpi = A.rasterDotsPerUnit;
    A.outputMonochrome = A.bitmapDepth == 1 ? 1 : 0;
    // The depth passed is 1 for a black-and-white image and the chosen depth otherwise.
    writepngfile(which, across, down, A.outputMonochrome ? 1 : A.bitmapDepth);
    A.outputDpi = dpiWork;
    A.deviceDpi = keptDeviceDpi;
    return true;
}

// Adds a resolution check to the base validation. In dots the field is ignored and the stored
// resolution is checked. Otherwise the text is read with ToCDouble, so it needs a dot as decimal
// point, and text that does not parse counts as 0.
bool Craster::Validate()
{
    if (!Validialog::Validate())
        return false;
    // The resolution the frame is reckoned in: the field, or the stored one when in dots.
    double perUnit = AppState.rasterDotsPerUnit;
    if (outputUnitsBox && outputUnitsBox->GetSelection() != kRasterUnitsDots - 1) {
        perUnit = 0;
        auto* dpi = wxDynamicCast(FindWindow(kRasterDotsPerUnitId), wxTextCtrl);
        if (!dpi || !dpi->GetValue().ToCDouble(&perUnit))
            perUnit = 0;
    }
    // The negated test also rejects NaN.
    if (!(perUnit > 0)) {
        errormessage("Nominal dots per unit: the value must be more than 0");
        return false;
    }
    return true;
}

void Craster::PrepareWindow()
{
    SetTitle("PNG Raster (Bitmap) File - " + windowName);
    const AppStateBlock& A = AppState;
    const double perInch = A.settingsUnitFactor > 0 ? A.settingsUnitFactor : 1.0;
    SetControlLabel(kRasterResolutionId,
                    wxString::Format("Current screen resolution (dots per %s): %d", "inch",
                                     roundtoint(perInch * A.outputDpi)));
    if (auto* compress = FindWindow(kRasterCompressId))
        compress->Hide();
    if (auto* sizes = wxDynamicCast(FindWindow(kRasterPixelSizeId), wxRadioBox)) {
        // The 16-bit item is always hidden; the 8-bit item shows only on an 8-bit screen.
        sizes->Show(kRaster16BitItem, false);
        sizes->Show(kRaster8BitItem, screenDepth == kIndexedScreenDepth);
        // The box and the dialog close up over the hidden items.
        sizes->InvalidateBestSize();
        // Recomputes the dialog's minimum size without the hidden items.
        if (wxSizer* sizer = GetSizer())
            sizer->SetSizeHints(this);
    }
}

void Craster::OnUnits(wxCommandEvent& /*event*/)
{
    ConvertFrameUnits();
    // Runs again after the conversion to refresh the resolution label and the hidden items.
    PrepareWindow();
    Refresh(true);
}

// Returns false and puts the units box back on the old units when the fields fail validation or
// transfer, or the resolution is not above 0. Both failure paths keep the box in step with
// currentUnits, the units the fields are in.
bool Craster::ConvertFrameUnits()
{
    AppStateBlock& A = AppState;
    const int chosen = outputUnitsBox->GetSelection();
    if (!Validialog::Validate() || !TransferDataFromWindow()) {
        outputUnitsBox->SetSelection(currentUnits - 1);
        return false;
    }
    // The fields in their units, as dots and the resolution in dots per inch.
    double perInch = A.rasterDotsPerUnit;
    // Dots per inch from the old units: the stored value in dots, the field in inches, and the
    // field times cmPerInch in centimetres.
    if (currentUnits == kRasterUnitsInches)
        perInch = dotsPerUnitField;
    else if (currentUnits == kRasterUnitsCm)
        perInch = A.cmPerInch * dotsPerUnitField;
    if (!(perInch > 0)) {
        errormessage("Nominal dots per unit: the value must be more than 0");
        outputUnitsBox->SetSelection(currentUnits - 1);
        return false;
    }
    // Dots per field unit: 1 in dots, and the resolution field otherwise.
    const double dotsPerField = currentUnits == kRasterUnitsDots ? 1.0 : dotsPerUnitField;
    // Leaving dots keeps the stored resolution. From inches or centimetres, the field's resolution
    // becomes the stored one before the frame is divided by it.
    if (currentUnits != kRasterUnitsDots) {
        dpiWork = perInch;
        A.rasterDotsPerUnit = perInch;
    }
    // For example, 1200 dots across at 300 dots per inch give 4 inches, which showframe then shows
    // in the chosen units.
    frameInches[0] = dotsPerField * frameAcross / A.rasterDotsPerUnit;
    frameInches[1] = dotsPerField * frameDown / A.rasterDotsPerUnit;
    unitsIndex = chosen;
    currentUnits = unitsIndex + 1;
    showframe(currentUnits, frameInches, dpiWork, frameAcross, frameDown, dotsPerUnitField);
    TransferDataToWindow();
    return true;
}

void Craster::BuildLayout(wxWindow* parent, bool fit)
{
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    // The items follow the order of depthofitem, and the units items below follow the codes 1 to
    // 3, less one.
    const wxString sizes[] = {"Black and White (1-bit)", "Color - 8-bit",
                              "Color - 16-bit (wxgen.bmp only)", "Color - 24-bit"};
    row1->Add(new wxRadioBox(parent, kRasterPixelSizeId, "Pixel size", wxDefaultPosition,
                             wxDefaultSize, 4, sizes, 1, wxRA_SPECIFY_COLS),
              0, wxALL, kRasterBorder);
    row1->Add(makehelpcancelokrow(parent, kRasterBorder), 0, wxALL, kRasterBorder);
    top->Add(row1);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    const wxString units[] = {"Dots", "Inches", "Centimeters"};
    outputUnitsBox = new wxRadioBox(parent, kRasterUnitsId, "Units for frame", wxDefaultPosition,
                                    wxDefaultSize, 3, units, 1, wxRA_SPECIFY_COLS);
    row2->Add(outputUnitsBox, 0, wxALL, kRasterBorder);
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, parent, "Frame size");
    frame->Add(labelled(parent, "Across", field(parent, kRasterAcrossId, kRasterAcrossWidth,
                                                "IDC_EDITACROSS")));
    frame->Add(labelled(parent, "Down", field(parent, kRasterDownId, kDownWidth, "IDC_EDITDOWN")));
    row2->Add(frame, 0, wxALL, kRasterBorder);
    row2->Add(new wxCheckBox(parent, kRasterCompressId, "Compress (.TIF, .BMP 4- and 8-bit only)"),
              0, centred, kRasterBorder);
    top->Add(row2);

    // Placeholder text; PrepareWindow sets the real label.
    top->Add(new wxStaticText(parent, kRasterResolutionId, "Static0", wxDefaultPosition,
                              wxSize(kRasterResolutionWidth, -1)),
             0, wxALL, kRasterBorder);
    top->Add(labelled(parent, "Nominal dots per unit:",
                      field(parent, kRasterDotsPerUnitId, kDpiWidth, "IDC_EDITDPI")));
    const wxString patterns[] = {"Fine", "Coarse"};
    top->Add(new wxRadioBox(parent, kRasterPatternsId, "Patterns (b/w only)", wxDefaultPosition,
                            wxDefaultSize, 2, patterns, 1, wxRA_SPECIFY_ROWS),
             0, wxALL, kRasterBorder);
    top->Add(labelled(parent, "Maximum memory (kb) - 0 to use all:",
                      field(parent, kRasterMemoryId, kRasterMemoryWidth, "IDC_EDITMAX")));
    parent->SetSizer(top);
    // Without fit the sizer is still set, but the minimum size is left alone.
    if (fit)
        top->SetSizeHints(parent);
}
