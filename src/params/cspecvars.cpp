// The spectra plotting parameters dialog. The fields wait for OK in working copies; the font,
// the NRVS parameters and the observed spectra are stored at once by their own dialogs. OK
// stores the fields first and then reads the four curve lists in order: a faulty list stops
// there with the fields and the lists before it already stored, and the dialog stays open.
// The lists are checked against the force constants only while the PED curves are on.
#include "params/cspecvars.h"

#include "base/modeldata.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/windowservices.h"
#include "dialogs/validators.h"
#include "model/pedcurvetext.h"
#include "model/ui/structurehooks.h"
#include "params/cnrvs.h"
#include "params/creadobs.h"
#include "params/fontdescription.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

// OK goes to OnOK rather than straight to closing, so the checks and the curve reading run first
// and can keep the dialog open.
wxBEGIN_EVENT_TABLE(Cspecvars, Validialog)
    EVT_BUTTON(kOkId, Cspecvars::OnOK)
    EVT_BUTTON(kSpecFontId, Cspecvars::OnFont)
    EVT_BUTTON(kSpecNrvsParamsId, Cspecvars::OnNrvsParams)
    EVT_BUTTON(kSpecReadObservedId, Cspecvars::OnReadObserved)
wxEND_EVENT_TABLE()

namespace {

constexpr int kSpecVarsBorder = 3;
// Every label shares one id, because no code looks them up.
constexpr int kStaticId = 9005;  // labels no code refers to
constexpr int kNumberWidth = 60; // pixels
constexpr int kChannelWidth = 40;
constexpr int kCurveWidth = 220;
// The number fields take any number; these bounds are handed over but not tested.
constexpr double kSpecVarsUntestedBound = 1e10;
constexpr int32_t kPedWidthLimit = 65535;
// Reserves the description's width before the real text replaces it.
const char* const kFontPlaceholder = "Times new roman xxxxxxxxxxxxxxxxx - 21 pt";

wxTextCtrl* numberbox(wxWindow* parent, int id, int width = kNumberWidth,
                      const char* longest = kRealFieldText)
{
    return makenumberfield(parent, id, width, {longest});
}

wxStaticText* specvarslabel(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, kStaticId, text);
}

// Labels right-aligned before their fields, two columns.
wxSizer* labelledgrid(wxWindow* parent, std::initializer_list<std::pair<const char*, int>> rows)
{
    auto* grid = new wxFlexGridSizer(2);
    for (const auto& r : rows) {
        grid->Add(specvarslabel(parent, r.first), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
                  kSpecVarsBorder);
        grid->Add(numberbox(parent, r.second), 0, wxALIGN_CENTER_VERTICAL | wxALL, kSpecVarsBorder);
    }
    return grid;
}

// The whole record is compared byte by byte, so any byte that differs counts as a new font,
// including bytes past the face name's terminator.
bool samefont(const FontRecord& a, const FontRecord& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

Cspecvars::Cspecvars() = default;
Cspecvars::~Cspecvars() = default;

bool Cspecvars::Run(wxWindow* parent)
{
    // This is reset for each run, because Store sets it and Run reads it after the modal loop.
    stored = false;
    if (!Create(parent, "Spectra Plotting Parameters", "HIDD_SPECVARS"))
        return false;
    const ModelDataBlock& m = ModelData;
    // The font picker writes ModelData.specFont at once, so this copy is the only way to see
    // afterwards whether the font changed.
    const FontRecord openingFont = m.specFont;
    minTransIr = m.specMinTransIr;
    dispScale = m.dispScale;
    hScale = m.specHScale;
    drawLineWidth = m.specDrawLineWidth;
    ramanFactorA = m.ramanFactorA;
    ramanFactorB = m.ramanFactorB;
    maxIntIr = m.specMaxIntIr;
    maxIntRaman = m.specMaxIntRaman;
    irResonanceUp = m.irResonanceUp;
    printTitle = m.specPrintTitle != 0;
    printSpecies = m.specPrintSpecies != 0;
    lineWidthIr = m.specLineWidthIr;
    lineWidthRaman = m.specLineWidthRaman;
    lowLimit = m.specLowLimit;
    highLimit = m.specHighLimit;
    pedLineWidth = m.pedLineWidth;
    pedMode = m.specKind;
    // All four curves' red, green and blue channels go across as one block: 4 × 3 int32_t values,
    // 48 bytes.
    std::memcpy(curveColour, m.pedCurveColour, sizeof curveColour);
    for (int k = 0; k < kPedCurves; ++k)
        curveText[k] = wxString::FromUTF8(pedcurvetext(k));

    // The controls must exist before any validator is bound to their ids.
    BuildLayout(this, true);
    const double u = kSpecVarsUntestedBound;
    SetDblValidator(kSpecMinTransId, &minTransIr, false, -u, u);
    SetDblValidator(kSpecDispScaleId, &dispScale, false, -u, u);
    SetDblValidator(kSpecHScaleId, &hScale, false, -u, u);
    SetDblValidator(kSpecDrawWidthId, &drawLineWidth, false, -u, u);
    SetDblValidator(kSpecRamanAId, &ramanFactorA, false, -u, u);
    SetDblValidator(kSpecRamanBId, &ramanFactorB, false, -u, u);
    SetDblValidator(kSpecMaxIrId, &maxIntIr, false, -u, u);
    SetDblValidator(kSpecMaxRamanId, &maxIntRaman, false, -u, u);
    SetRadioValidator(kSpecIrModeId, &irResonanceUp);
    SetCheckValidator(kSpecPrintTitleId, &printTitle);
    SetCheckValidator(kSpecPrintSpeciesId, &printSpecies);
    SetDblValidator(kSpecWidthIrId, &lineWidthIr, false, -u, u);
    SetDblValidator(kSpecWidthRamanId, &lineWidthRaman, false, -u, u);
    SetDblValidator(kSpecLowId, &lowLimit, false, -u, u);
    SetDblValidator(kSpecHighId, &highLimit, false, -u, u);
    // The PED curves are drawn with this width in cm-1 as their divisor: at least 1.
    SetIntValidator(kSpecPedWidthId, &pedLineWidth, true, 1, kPedWidthLimit);
    SetChoiceValidator(kSpecPedModeId, &pedMode);
    for (int k = 0; k < kPedCurves; ++k) {
        SetTextValidator(kSpecCurveIds[k], &curveText[k]);
        for (int i = 0; i < 3; ++i)
            SetIntValidator(kSpecCurveColourIds[k][i], &curveColour[k][i], true, 0, 255);
    }
    // This puts the real face and size in place of kFontPlaceholder.
    ShowFont();
    const bool ok = RunModal() == kOkId;
    // The data set can be marked even when Run returns false. For example, OK with a faulty curve
    // 2 runs Store and leaves the dialog open; a Cancel then returns false, but stored is set. A
    // font changed and then cancelled also marks it, since the picker wrote it at once.
    if (marksDataSet && (stored || !samefont(openingFont, ModelData.specFont)))
        AppState.dataModified = 1;
    return ok;
}

void Cspecvars::ShowFont()
{
    ShowFontDescription(this, wxString::FromUTF8(ModelData.specFont.faceName),
                        ModelData.specFont.size, kSpecFontDescriptionId);
}

void Cspecvars::BuildLayout(wxWindow* parent, bool fit)
{
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(labelledgrid(parent, {{"Minimum transmission, infrared: ", kSpecMinTransId},
                                    {"Atomic motion scaling factor: ", kSpecDispScaleId},
                                    {"Horiz. scale factor (100/cm/in.): ", kSpecHScaleId},
                                    {"Drawing line width (in.): ", kSpecDrawWidthId},
                                    {"Raman intensity factors - A (spher.): ", kSpecRamanAId},
                                    {"B (anisotropy): ", kSpecRamanBId},
                                    {"Maximum intensities - Infrared: ", kSpecMaxIrId},
                                    {"Raman: ", kSpecMaxRamanId}}));
    // Item 0 is "Resonance down" and item 1 "Resonance up"; the radio validator ties the selection
    // to irResonanceUp.
    const wxString irModes[] = {"Resonance down", "Resonance up"};
    left->Add(new wxRadioBox(parent, kSpecIrModeId, "Infrared mode", wxDefaultPosition,
                             wxDefaultSize, 2, irModes, 1, wxRA_SPECIFY_ROWS),
              0, wxALL, kSpecVarsBorder);
    columns->Add(left);
    columns->AddSpacer(10);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(makehelpcancelokrow(parent, kSpecVarsBorder), 0, wxALIGN_RIGHT);
    auto* title = new wxBoxSizer(wxHORIZONTAL);
    title->Add(new wxCheckBox(parent, kSpecPrintTitleId, "Print title"), 0, centred, kSpecVarsBorder);
    title->AddSpacer(10);
    title->Add(makestandardbutton(parent, kSpecFontId, "Font"), 0, centred, kSpecVarsBorder);
    right->Add(title);
    right->Add(new wxStaticText(parent, kSpecFontDescriptionId, kFontPlaceholder), 0, wxALL,
               kSpecVarsBorder);
    right->Add(new wxCheckBox(parent, kSpecPrintSpeciesId, "Print species, component"), 0, wxALL,
               kSpecVarsBorder);
    auto* widths = new wxStaticBoxSizer(wxHORIZONTAL, parent, "Line widths");
    widths->Add(specvarslabel(parent, "Infrared:"), 0, centred, kSpecVarsBorder);
    widths->Add(numberbox(parent, kSpecWidthIrId), 0, centred, kSpecVarsBorder);
    widths->Add(specvarslabel(parent, "Raman:"), 0, centred, kSpecVarsBorder);
    widths->Add(numberbox(parent, kSpecWidthRamanId), 0, centred, kSpecVarsBorder);
    right->Add(widths, 0, wxALL, kSpecVarsBorder);
    right->Add(labelledgrid(parent, {{"Limit wavenumbers - Minimum:", kSpecLowId},
                                     {"Maximum:", kSpecHighId}}));
    right->Add(new wxButton(parent, kSpecNrvsParamsId, "NRVS Parameters"), 0, wxALL, kSpecVarsBorder);
    right->Add(new wxButton(parent, kSpecReadObservedId, "Read Observed"), 0, wxALL, kSpecVarsBorder);
    columns->Add(right);
    top->Add(columns);

    auto* ped = new wxStaticBoxSizer(wxVERTICAL, parent, "PED Curves");
    auto* pedRow = new wxBoxSizer(wxHORIZONTAL);
    pedRow->Add(specvarslabel(parent, "Line width:  "), 0, centred, kSpecVarsBorder);
    pedRow->Add(numberbox(parent, kSpecPedWidthId, kNumberWidth, kNumberFieldText), 0, centred,
                kSpecVarsBorder);
    pedRow->AddSpacer(20);
    pedRow->Add(specvarslabel(parent, "Mode:  "), 0, centred, kSpecVarsBorder);
    // The choice's order gives pedMode its values, from 0 for raw fractions to 3 for NRVS.
    const wxString modes[] = {"Raw fractions", "Infrared", "Raman", "NRVS"};
    pedRow->Add(new wxChoice(parent, kSpecPedModeId, wxDefaultPosition, wxDefaultSize, 4, modes), 0,
                centred, kSpecVarsBorder);
    ped->Add(pedRow);
    // Label, list, a gap and the three colour channels of each curve.
    auto* grid = new wxFlexGridSizer(4);
    // The header row of the four-column grid: blank, "FCONs", blank above the gap, and the colour
    // heading.
    grid->AddSpacer(1);
    grid->Add(specvarslabel(parent, "FCONs"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kSpecVarsBorder);
    grid->AddSpacer(1);
    grid->Add(specvarslabel(parent, "Color - RGB, 0-255"), 0, wxALL, kSpecVarsBorder);
    // Each curve fills the same four cells: label, list field, a gap of 10 and the three channel
    // fields.
    for (int k = 0; k < kPedCurves; ++k) {
        grid->Add(specvarslabel(parent, wxString::Format("Curve %d: ", k + 1)), 0, centred, kSpecVarsBorder);
        grid->Add(new wxTextCtrl(parent, kSpecCurveIds[k], "", wxDefaultPosition,
                                 wxSize(kCurveWidth, -1)),
                  0, centred, kSpecVarsBorder);
        grid->AddSpacer(10);
        auto* channels = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 0; i < 3; ++i)
            channels->Add(numberbox(parent, kSpecCurveColourIds[k][i], kChannelWidth,
                                    kChannelFieldText),
                          0, centred, kSpecVarsBorder);
        grid->Add(channels);
    }
    ped->Add(grid);
    top->Add(ped, 0, wxEXPAND | wxALL, kSpecVarsBorder);

    parent->SetSizer(top);
    // Without fit, the sizer is set but no minimum size is taken from it.
    if (fit)
        top->SetSizeHints(parent);
}

// Written as !(value > 0.0) so that a NaN is refused as well as 0 and negatives. A Raman width of
// 0 gives a message that names the Raman field and the value 0.
bool Cspecvars::CheckPositive() const
{
    const struct {
        double value;
        const char* name;
    } fields[] = {{lineWidthIr, "Line widths - Infrared: "},
                  {lineWidthRaman, "Line widths - Raman: "}};
    for (const auto& f : fields)
        if (!(f.value > 0.0)) {
            errormessage("%sValue of %s must be above 0", f.name, formatg(f.value).c_str());
            return false;
        }
    return true;
}

void Cspecvars::Store()
{
    ModelDataBlock& m = ModelData;
    m.ramanFactorA = ramanFactorA;
    m.ramanFactorB = ramanFactorB;
    m.specHScale = hScale;
    m.specHighLimit = highLimit;
    m.specLowLimit = lowLimit;
    m.specMinTransIr = minTransIr;
    m.specMaxIntIr = maxIntIr;
    m.specMaxIntRaman = maxIntRaman;
    m.dispScale = dispScale;
    m.specLineWidthIr = lineWidthIr;
    m.specLineWidthRaman = lineWidthRaman;
    m.specDrawLineWidth = drawLineWidth;
    m.specPrintSpecies = printSpecies ? 1 : 0;
    m.specPrintTitle = printTitle ? 1 : 0;
    m.irResonanceUp = irResonanceUp;
    std::memcpy(m.pedCurveColour, curveColour, sizeof curveColour);
    m.pedLineWidth = pedLineWidth;
    m.specKind = pedMode;
    stored = true;
}

void Cspecvars::OnOK(wxCommandEvent&)
{
    // Any of the three failing leaves ModelData untouched and the dialog open. CheckPositive sees
    // the working copies only after TransferDataFromWindow has filled them.
    if (!Validate() || !TransferDataFromWindow() || !CheckPositive())
        return;
    // Store runs before the curves are read, so every field, including the colours, PED width and
    // mode, is in ModelData even if a curve fails below.
    Store();
    // The lists must name existing force constants only while the curves are drawn: with the
    // curves off, the lists are kept as typed and the other fields can still be changed.
    const bool curvesOn = ModelData.pedCurvesOn != 0;
    for (int k = 0; k < kPedCurves; ++k)
        if (!readpedcurvetext(k, std::string(curveText[k].utf8_str()), curvesOn))
            return;
    // The dialog closes only after all four curves have been read.
    EndModal(kOkId);
}

void Cspecvars::OnFont(wxCommandEvent&)
{
    // The picker writes ModelData.specFont directly, so a font chosen here outlasts a Cancel of
    // this dialog. With neither service set, the button does nothing but redraw.
    if (windowServices.spectraFont)
        windowServices.spectraFont("spectra", ModelData.specFont, this);
    else if (windowServices.structureInput.notAvailable)
        windowServices.structureInput.notAvailable("Font");
    // The description is refreshed whether or not a picker ran, so it always shows what ModelData
    // holds.
    ShowFont();
    Refresh(true);
}

void Cspecvars::OnNrvsParams(wxCommandEvent&)
{
    // The NRVS parameters open only while nrvsEnabled is set; otherwise a warning is shown.
    if (ModelData.nrvsEnabled == 0) {
        warningmessage("To change NRVS parameters, check the NRVS box in the Control Window");
        return;
    }
    runnrvsparams(this);
}

void Cspecvars::OnReadObserved(wxCommandEvent&)
{
    // The result of runreadobs is not used. Its reads store at once, apart from this dialog's OK
    // and Cancel.
    runreadobs(this);
}

bool runspectraparams(wxWindow* parent, bool dataSetLoaded)
{
    Cspecvars dialog;
    // This replaces the default of true, so with no data set loaded neither OK nor a font change
    // marks anything modified.
    dialog.marksDataSet = dataSetLoaded;
    return dialog.Run(parent);
}
