// The atom plot parameters dialog. Every value waits for OK in a working copy, except the
// label font, which the font chooser edits in place. The three colour swatches follow the
// boxes as they are typed; "Select Color..." starts the picker from what the boxes show.
#include "params/catmparam.h"

#include "base/colours.h"
#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/windowservices.h"
#include "model/ui/structurehooks.h"
#include "params/fontdescription.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

// Every text event from the nine channel boxes goes to one handler, so each keystroke in any box
// can repaint all three swatches; the buttons and the paint event have a handler each.
wxBEGIN_EVENT_TABLE(Catmparam, Validialog)
    EVT_BUTTON(kAtmFontId, Catmparam::OnFont)
    EVT_BUTTON(kAtmCellColourId, Catmparam::OnUnitCellColor)
    EVT_BUTTON(kAtmBackColourId, Catmparam::OnBackgroundColor)
    EVT_BUTTON(kAtmVectorColourId, Catmparam::OnVectorColor)
    EVT_PAINT(Catmparam::OnPaint)
    EVT_TEXT(kAtmCellBlueId, Catmparam::OnColorText)
    EVT_TEXT(kAtmCellGreenId, Catmparam::OnColorText)
    EVT_TEXT(kAtmCellRedId, Catmparam::OnColorText)
    EVT_TEXT(kAtmBackBlueId, Catmparam::OnColorText)
    EVT_TEXT(kAtmBackGreenId, Catmparam::OnColorText)
    EVT_TEXT(kAtmBackRedId, Catmparam::OnColorText)
    EVT_TEXT(kAtmVectorRedId, Catmparam::OnColorText)
    EVT_TEXT(kAtmVectorGreenId, Catmparam::OnColorText)
    EVT_TEXT(kAtmVectorBlueId, Catmparam::OnColorText)
wxEND_EVENT_TABLE()

namespace {

constexpr int kBorder = 4;
constexpr int kStaticId = 9005;      // labels no code refers to
constexpr int kColourLabelId = 9017; // the "Color (RGB):" labels
constexpr int kNumberWidth = 60;     // pixels
// Width in pixels of each of the nine channel boxes, narrower than the kNumberWidth of the other
// number fields.
constexpr int kChannelWidth = 40;
// Line thicknesses and the atom radius take any number; these bounds are not tested.
constexpr double kUntestedBound = 1e10;
constexpr int kChannelWidening = 257; // 8-bit channel c as the 16-bit c x 257
const wxPoint kPickerPlace(50, 60);   // screen point of the colour picker
// Reserves the description's width before the real text replaces it.
const char* const kFontPlaceholder = "Times new roman xxxxxxxxxxxxxxxxx - 21 pt";

// The channel boxes pass kChannelFieldText here; every other number field keeps the kRealFieldText
// default.
wxTextCtrl* numberbox(wxWindow* parent, int id, int width, const char* longest = kRealFieldText)
{
    return makenumberfield(parent, id, width, {longest});
}

// Labels keep the shared kStaticId unless, like the colour labels, they are given their own id.
wxStaticText* label(wxWindow* parent, const wxString& text, int id = kStaticId)
{
    return new wxStaticText(parent, id, text);
}

// Each side of AppState.smallButtonSize that is not positive falls back on its own: a stored size
// of 0 by 25 gives a swatch of 40 by 25.
wxSize swatchsize()
{
    const ControlSize& s = AppState.smallButtonSize;
    return wxSize(s.x > 0 ? s.x : 40, s.y > 0 ? s.y : 20);
}

// "Color (RGB):", the three boxes, the swatch and "Select Color...".
wxSizer* colourrow(wxWindow* parent, const int (&ids)[3], int swatchId, int buttonId)
{
    // Callers pass ids as red, green, blue, so the boxes run left to right in that order; the same
    // ids bind the boxes to the channel indexes 0, 1 and 2 in Run.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label(parent, "Color (RGB):", kColourLabelId), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             kBorder);
    for (int id : ids)
        row->Add(numberbox(parent, id, kChannelWidth, kChannelFieldText), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    // The swatch is an empty text whose area paintSwatch fills, found by swatchId; OnColorText
    // invalidates its rectangle to force that repaint.
    row->Add(new wxStaticText(parent, swatchId, "", wxDefaultPosition, swatchsize()), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    row->Add(new wxButton(parent, buttonId, "Select Color..."), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             kBorder);
    return row;
}

// Copies all three channels at once, for the copies between ModelData and the working triples.
void copytriple(int32_t (&to)[3], const int32_t (&from)[3])
{
    std::memcpy(to, from, sizeof to);
}

// Equal only when red, green and blue all match.
bool sametriple(const int32_t (&a)[3], const int32_t (&b)[3])
{
    return std::memcmp(a, b, sizeof a) == 0;
}

// Compares the whole record byte by byte, so any differing byte counts as a changed font.
bool samefont(const FontRecord& a, const FontRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

Catmparam::~Catmparam() = default;

bool Catmparam::Run(wxWindow* parent)
{
    // ready stays false while the controls are made and filled, so OnColorText ignores the text
    // events that this raises; changed is reset so Changed reports only this run.
    ready = false;
    changed = false;
    // If the window cannot be made, nothing is read or written and Changed stays false.
    if (!Create(parent, "Atom Plot Parameters", "HIDD_ATMPARAM"))
        return false;
    const ModelDataBlock& m = ModelData;
    // The font is kept aside because OnFont edits ModelData.atomFont in place, past the working
    // copies; this snapshot is the only way to see afterwards whether the chooser changed it.
    const FontRecord openingFont = m.atomFont;
    bondLine = m.lineBond;
    rimLine = m.lineRim;
    vectorLine = m.lineVector;
    cellLine = m.lineUnitCell;
    secondaryMode = m.secondaryAtomMode;
    atomRadius = m.atomRadius;
    // The stored flags are integers; any non-zero value reads as checked.
    title = m.atomPlotTitle != 0;
    labelMode = m.atomLabelMode;
    windowFraction = m.atomPlotFraction;
    showCell = m.showUnitCell != 0;
    cellShade = m.unitCellShade;
    copytriple(cellColour, m.unitCellColour);
    copytriple(backgroundColour, m.backgroundColour);
    copytriple(vectorColour, m.vectorColour);
    labelBackground = m.labelBackground != 0;

    // The layout comes first because the validators below name their controls by the ids it
    // creates.
    BuildLayout(this, true);
    SetDblValidator(kAtmBondLineId, &bondLine, false, -kUntestedBound, kUntestedBound);
    SetDblValidator(kAtmRimLineId, &rimLine, false, -kUntestedBound, kUntestedBound);
    SetDblValidator(kAtmVectorLineId, &vectorLine, false, -kUntestedBound, kUntestedBound);
    SetRadioValidator(kAtmSecondaryId, &secondaryMode);
    SetDblValidator(kAtmRadiusId, &atomRadius, false, -kUntestedBound, kUntestedBound);
    SetCheckValidator(kAtmTitleId, &title);
    SetRadioValidator(kAtmLabelOptionId, &labelMode);
    // Only the fraction and the nine channel boxes pass true, so only their ranges, 0 to 1 and 0
    // to 255, are enforced; the line thicknesses and the radius take any number.
    SetDblValidator(kAtmFractionId, &windowFraction, true, 0.0, 1.0);
    SetCheckValidator(kAtmShowCellId, &showCell);
    SetChoiceValidator(kAtmCellShadeId, &cellShade);
    // Blue is bound before green here; the binding order has no effect, as each box goes to its
    // own channel index.
    SetIntValidator(kAtmCellRedId, &cellColour[0], true, 0, 255);
    SetIntValidator(kAtmCellBlueId, &cellColour[2], true, 0, 255);
    SetIntValidator(kAtmCellGreenId, &cellColour[1], true, 0, 255);
    SetDblValidator(kAtmCellLineId, &cellLine, false, -kUntestedBound, kUntestedBound);
    SetCheckValidator(kAtmLabelBackgroundId, &labelBackground);
    SetIntValidator(kAtmBackRedId, &backgroundColour[0], true, 0, 255);
    SetIntValidator(kAtmBackGreenId, &backgroundColour[1], true, 0, 255);
    SetIntValidator(kAtmBackBlueId, &backgroundColour[2], true, 0, 255);
    SetIntValidator(kAtmVectorRedId, &vectorColour[0], true, 0, 255);
    SetIntValidator(kAtmVectorGreenId, &vectorColour[1], true, 0, 255);
    SetIntValidator(kAtmVectorBlueId, &vectorColour[2], true, 0, 255);
    // Puts the real face name and size in place of the placeholder that reserved the label's
    // width.
    ShowFont();
    // From here on, typing in a channel box repaints the swatches.
    ready = true;
    const bool ok = RunModal() == kOkId;
    // This is set before the OK test because Cancel cannot undo a font the chooser already wrote;
    // a cancelled run can still report Changed.
    changed = !samefont(openingFont, ModelData.atomFont);
    // On Cancel every other value in ModelData is left as it was.
    if (!ok)
        return false;

    ModelDataBlock& w = ModelData;
    // Compared before writing back; the booleans are compared as 0 or 1, so a stored title flag of
    // 2 with the box checked counts as a change and is rewritten as 1.
    changed = changed || w.lineBond != bondLine || w.lineRim != rimLine ||
              w.lineVector != vectorLine || w.lineUnitCell != cellLine ||
              w.secondaryAtomMode != secondaryMode || w.atomRadius != atomRadius ||
              w.atomPlotTitle != (title ? 1 : 0) || w.atomLabelMode != labelMode ||
              w.atomPlotFraction != windowFraction || w.showUnitCell != (showCell ? 1 : 0) ||
              w.unitCellShade != cellShade || !sametriple(w.unitCellColour, cellColour) ||
              !sametriple(w.backgroundColour, backgroundColour) ||
              !sametriple(w.vectorColour, vectorColour) ||
              w.labelBackground != (labelBackground ? 1 : 0);
    w.lineBond = bondLine;
    w.lineRim = rimLine;
    w.lineVector = vectorLine;
    w.lineUnitCell = cellLine;
    w.secondaryAtomMode = secondaryMode;
    w.atomRadius = atomRadius;
    w.atomPlotTitle = title ? 1 : 0;
    w.atomLabelMode = labelMode;
    w.atomPlotFraction = windowFraction;
    w.showUnitCell = showCell ? 1 : 0;
    w.unitCellShade = cellShade;
    copytriple(w.unitCellColour, cellColour);
    copytriple(w.backgroundColour, backgroundColour);
    copytriple(w.vectorColour, vectorColour);
    w.labelBackground = labelBackground ? 1 : 0;
    return true;
}

void Catmparam::ShowFont()
{
    // The stored face name is read as UTF-8; kAtmFontDescriptionId is the label built by
    // BuildLayout.
    ShowFontDescription(this, wxString::FromUTF8(ModelData.atomFont.faceName),
                        ModelData.atomFont.size, kAtmFontDescriptionId);
}

// parent receives every control and the top sizer; fit makes the sizer set the window's size
// hints.
void Catmparam::BuildLayout(wxWindow* parent, bool fit)
{
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);

    // First row: secondary atoms; buttons, scale, radius and title.
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    const wxString secondary[] = {"Secondary atoms same as primary", "Mark secondary atoms",
                                  "Omit secondary atoms"};
    // One column of three choices, bound to secondaryMode by Run.
    row1->Add(new wxRadioBox(parent, kAtmSecondaryId, "Secondary atoms", wxDefaultPosition,
                             wxDefaultSize, 3, secondary, 1, wxRA_SPECIFY_COLS),
              0, wxALL, kBorder);
    row1->AddSpacer(10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Help, Cancel and OK sit at the top right, above the scale and radius fields.
    column->Add(makehelpcancelokrow(parent, kBorder), 0, wxALIGN_RIGHT);
    auto* fraction = new wxBoxSizer(wxHORIZONTAL);
    fraction->Add(label(parent, "Scale to fraction of window:"), 0, centred, kBorder);
    fraction->Add(numberbox(parent, kAtmFractionId, kNumberWidth), 0, centred, kBorder);
    column->Add(fraction);
    auto* radius = new wxBoxSizer(wxHORIZONTAL);
    radius->Add(label(parent, "Atom radius (A):"), 0, centred, kBorder);
    radius->Add(numberbox(parent, kAtmRadiusId, kNumberWidth), 0, centred, kBorder);
    radius->AddSpacer(10);
    radius->Add(new wxCheckBox(parent, kAtmTitleId, "Title"), 0, centred, kBorder);
    column->Add(radius);
    row1->Add(column);
    top->Add(row1);

    // Second row: atom labels and unit cell; line thicknesses.
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    auto* groups = new wxBoxSizer(wxVERTICAL);
    auto* labels = new wxStaticBoxSizer(wxVERTICAL, parent, "Atom labels");
    auto* option = new wxBoxSizer(wxHORIZONTAL);
    const wxString modes[] = {"None", "Name", "Number"};
    // Three options laid out in one row, beside the label-background check box.
    option->Add(new wxRadioBox(parent, kAtmLabelOptionId, "Option", wxDefaultPosition,
                               wxDefaultSize, 3, modes, 1, wxRA_SPECIFY_ROWS),
                0, centred, kBorder);
    option->Add(new wxCheckBox(parent, kAtmLabelBackgroundId, "Backgr."), 0, centred, kBorder);
    labels->Add(option);
    auto* font = new wxBoxSizer(wxHORIZONTAL);
    font->Add(new wxButton(parent, kAtmFontId, "Font"), 0, centred, kBorder);
    // The placeholder is wider than most descriptions, so the label has room before ShowFont
    // replaces it.
    font->Add(new wxStaticText(parent, kAtmFontDescriptionId, kFontPlaceholder), 0, centred,
              kBorder);
    labels->Add(font);
    groups->Add(labels, 0, wxEXPAND | wxALL, kBorder);

    auto* cell = new wxStaticBoxSizer(wxVERTICAL, parent, "Unit cell");
    auto* shade = new wxBoxSizer(wxHORIZONTAL);
    shade->Add(new wxCheckBox(parent, kAtmShowCellId, "Show unit cell"), 0, centred, kBorder);
    shade->AddSpacer(10);
    shade->Add(label(parent, "Gray shade:"), 0, centred, kBorder);
    wxString shades[16];
    // Sixteen choices, 0 to 15; the two ends then get "white" and "black" added to their numbers.
    for (int i = 0; i < 16; ++i)
        shades[i] = wxString::Format("%d", i);
    shades[0] = "0 white";
    shades[15] = "15  black";
    shade->Add(new wxChoice(parent, kAtmCellShadeId, wxDefaultPosition, wxDefaultSize, 16, shades),
               0, centred, kBorder);
    cell->Add(shade);
    cell->Add(colourrow(parent, {kAtmCellRedId, kAtmCellGreenId, kAtmCellBlueId}, kAtmCellSwatchId,
                        kAtmCellColourId));
    groups->Add(cell, 0, wxEXPAND | wxALL, kBorder);
    row2->Add(groups);

    auto* lines = new wxStaticBoxSizer(wxVERTICAL, parent, "Line thicknesses (in.)");
    // Two columns: each label sits left of its box.
    auto* grid = new wxFlexGridSizer(2);
    const struct {
        const char* text;
        int id;
    } lineBoxes[] = {{"Atom rims:", kAtmRimLineId},
                     {"Bonds:", kAtmBondLineId},
                     {"Vectors:", kAtmVectorLineId},
                     {"Unit cell:", kAtmCellLineId}};
    // Rows appear in the table's order, rims first, not in the order of the ids.
    for (const auto& b : lineBoxes) {
        grid->Add(label(parent, b.text), 0, centred, kBorder);
        grid->Add(numberbox(parent, b.id, kNumberWidth), 0, centred, kBorder);
    }
    lines->Add(grid);
    row2->Add(lines, 0, wxALL, kBorder);
    top->Add(row2);

    auto* background = new wxStaticBoxSizer(wxVERTICAL, parent, "Background color");
    background->Add(colourrow(parent, {kAtmBackRedId, kAtmBackGreenId, kAtmBackBlueId},
                              kAtmBackSwatchId, kAtmBackColourId));
    top->Add(background, 0, wxEXPAND | wxALL, kBorder);
    auto* vector = new wxStaticBoxSizer(wxVERTICAL, parent, "Vector color");
    vector->Add(colourrow(parent, {kAtmVectorRedId, kAtmVectorGreenId, kAtmVectorBlueId},
                          kAtmVectorSwatchId, kAtmVectorColourId));
    top->Add(vector, 0, wxEXPAND | wxALL, kBorder);

    // The sizer tree is handed to parent; without fit the window keeps the size it has.
    parent->SetSizer(top);
    if (fit)
        top->SetSizeHints(parent);
}

void Catmparam::OnFont(wxCommandEvent&)
{
    // The chooser writes ModelData.atomFont directly, so its choice stands even if the dialog is
    // then cancelled; with no chooser hook, the notAvailable hook, if present, reports that Font
    // is missing.
    if (windowServices.atomPlotFont)
        windowServices.atomPlotFont("atoms labels", ModelData.atomFont, this);
    else if (windowServices.structureInput.notAvailable)
        windowServices.structureInput.notAvailable("Font");
    // The description is rebuilt in every case, whether or not a hook ran.
    ShowFont();
    Refresh(true);
}

void Catmparam::PickColour(int32_t (&triple)[3], const char* prompt)
{
    // Reads the boxes first, so the picker starts from what is shown, not from the last stored
    // triple.
    TransferDataFromWindow();
    int32_t packed = packrgb(triple[0], triple[1], triple[2]);
    uint16_t rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<uint16_t>(rgbpart(packed, i) * kChannelWidening);
    // If the hook is missing or returns false, packed keeps the value built from the boxes, and
    // the triple is rewritten from it unchanged.
    if (windowServices.structureInput.pickColour &&
        windowServices.structureInput.pickColour(this, prompt, kPickerPlace, rgb))
        packed = packrgb16(rgb[0], rgb[1], rgb[2]);
    for (int i = 0; i < 3; ++i)
        triple[i] = rgbpart(packed, i);
    // ready is cleared so that the text events raised by filling the boxes do not make OnColorText
    // read the boxes back while they are half updated.
    ready = false;
    TransferDataToWindow();
    ready = true;
    // Full repaint, so the swatch shows the picked colour.
    Refresh(true);
}

void Catmparam::OnUnitCellColor(wxCommandEvent&)
{
    PickColour(cellColour, "Unit-cell color");
}

void Catmparam::OnBackgroundColor(wxCommandEvent&)
{
    PickColour(backgroundColour, "Background color");
}

void Catmparam::OnVectorColor(wxCommandEvent&)
{
    PickColour(vectorColour, "Vector color");
}

void Catmparam::OnPaint(wxPaintEvent&)
{
    // A paint handler must build a wxPaintDC for its window, even when no swatch hook is set.
    wxPaintDC dc(this);
    PaintSwatches(dc);
}

void Catmparam::PaintSwatches(wxDC& dc)
{
    // Reads the boxes first so the swatches show typed values before OK; without the paint hook
    // nothing is drawn.
    TransferDataFromWindow();
    if (!windowServices.structureInput.paintSwatch)
        return;
    windowServices.structureInput.paintSwatch(dc, this, cellColour[0], cellColour[1], cellColour[2],
                                              kAtmCellSwatchId);
    windowServices.structureInput.paintSwatch(dc, this, backgroundColour[0], backgroundColour[1],
                                              backgroundColour[2], kAtmBackSwatchId);
    windowServices.structureInput.paintSwatch(dc, this, vectorColour[0], vectorColour[1],
                                              vectorColour[2], kAtmVectorSwatchId);
}

void Catmparam::OnColorText(wxCommandEvent&)
{
    // Events raised before Run finishes filling the controls, or during PickColour's rewrite, are
    // skipped.
    if (!ready)
        return;
    TransferDataFromWindow();
    // Invalidates only the three swatch rectangles without erasing them; the painting itself
    // happens in OnPaint.
    for (int id : {kAtmCellSwatchId, kAtmBackSwatchId, kAtmVectorSwatchId})
        if (wxWindow* swatch = FindWindow(id))
            RefreshRect(swatch->GetRect(), false);
}

bool runatomplotparams(wxWindow* parent, bool dataSetLoaded)
{
    Catmparam dialog;
    const bool ok = dialog.Run(parent);
    // Changed is tested even after Cancel, since a font set by the chooser is kept; the data set
    // can thus be marked modified by a cancelled run.
    if (dataSetLoaded && dialog.Changed())
        AppState.dataModified = 1;
    return ok;
}
