// The NRVS parameters dialog. The fixed-factor field and the "Avg." "Scale" field are twins:
// a readable number typed into one is copied into the other as typed. Reads and deletions of
// observed spectra act at once and refresh only the lists, so that values typed into the
// fields wait for OK or Cancel.
#include "params/cnrvs.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/binders.h"
#include "dialogs/dialoglayout.h"
#include "dialogs/validators.h"
#include "model/nrvsobs.h"
#include "params/creadobs.h"
#include "platform/msgservice.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

// Three read buttons for the average rows and four for the orientation rows. The seven delete
// buttons cover the three configurations first, then the four orientations, matching the offset
// ranges the handlers check.
wxBEGIN_EVENT_TABLE(Cnrvs, Validialog)
    EVT_BUTTON(kNrvsReadConfigId, Cnrvs::OnReadAverage)
    EVT_BUTTON(kNrvsReadConfigId + 1, Cnrvs::OnReadAverage)
    EVT_BUTTON(kNrvsReadConfigId + 2, Cnrvs::OnReadAverage)
    EVT_BUTTON(kNrvsReadOrientId, Cnrvs::OnReadOriented)
    EVT_BUTTON(kNrvsReadOrientId + 1, Cnrvs::OnReadOriented)
    EVT_BUTTON(kNrvsReadOrientId + 2, Cnrvs::OnReadOriented)
    EVT_BUTTON(kNrvsReadOrientId + 3, Cnrvs::OnReadOriented)
    EVT_BUTTON(kNrvsDeleteId, Cnrvs::OnDeleteData)
    EVT_BUTTON(kNrvsDeleteId + 1, Cnrvs::OnDeleteData)
    EVT_BUTTON(kNrvsDeleteId + 2, Cnrvs::OnDeleteData)
    EVT_BUTTON(kNrvsDeleteId + 3, Cnrvs::OnDeleteData)
    EVT_BUTTON(kNrvsDeleteId + 4, Cnrvs::OnDeleteData)
    EVT_BUTTON(kNrvsDeleteId + 5, Cnrvs::OnDeleteData)
    EVT_BUTTON(kNrvsDeleteId + 6, Cnrvs::OnDeleteData)
    EVT_TEXT(kNrvsAvgScaleId, Cnrvs::OnScaleText)
    EVT_TEXT(kNrvsFixedFactorId, Cnrvs::OnFixedFactorText)
wxEND_EVENT_TABLE()

namespace {

constexpr int kNrvsBorder = 3;
// Every static label shares this id unless given another, so only labels with their own ids can be
// changed later.
constexpr int kNrvsLabelId = 8710;
constexpr int kNrvsKind = 2;       // observed-spectrum kind of NRVS data
constexpr int kAverageRows = 3;    // rows "1-main", "2", "3"
constexpr int kOrientRows = 4;     // rows "Avg.", "x", "y", "z"
constexpr int kNrvsFieldWidth = 60;    // pixels
constexpr int kSourceWidth = 150;  // pixels; longer names are cut with an ellipsis
constexpr int kGridButtonWidth = 80; // pixels
// Fields without a limit test still carry these bounds.
constexpr int32_t kTypeBound = 65535;
constexpr double kNrvsUntestedBound = 1e10;
// Line shapes divide by the width and the dash loop advances by the dash length, so both
// must be above 0: the smallest values taken, cm-1 and inches.
constexpr double kLeastWidth = 0.001;
constexpr double kLeastDashLength = 0.001;
// The frequency is column 1; a line holds at most six numbers.
constexpr int32_t kFirstValueColumn = 2;
constexpr int32_t kLastValueColumn = 6;

// Used only in the read and delete questions. Entry 0 is never shown, because the average row has
// its own wording.
const char* const kAxisNames[kOrientRows] = {"Averaged", "x", "y", "z"};

wxStaticText* label(wxWindow* parent, const wxString& text, int id = kNrvsLabelId)
{
    return new wxStaticText(parent, id, text);
}

wxTextCtrl* field(wxWindow* parent, int id)
{
    return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(kNrvsFieldWidth, -1));
}

// A label followed by its control, both vertically centred, in a row of their own.
wxSizer* labelled(wxWindow* parent, const wxString& text, wxWindow* control)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label(parent, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, kNrvsBorder);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, kNrvsBorder);
    return row;
}

// With wxRA_SPECIFY_ROWS and a major dimension of 1, all choices lie in a single row.
wxRadioBox* radiorow(wxWindow* parent, int id, const wxString& title,
                     std::initializer_list<wxString> items)
{
    const wxArrayString choices(items.size(), items.begin());
    return new wxRadioBox(parent, id, title, wxDefaultPosition, wxDefaultSize, choices, 1,
                          wxRA_SPECIFY_ROWS);
}

// Takes its height from AppState.controlHeight, so grid buttons match the height of the other
// controls.
wxSize gridbutton()
{
    return wxSize(kGridButtonWidth, AppState.controlHeight);
}

// The source and count labels and the two buttons that end a grid row.
void adddatacolumns(wxWindow* parent, wxFlexGridSizer* grid, int sourceId, int countId,
                    int readId, const wxString& readLabel, int deleteId,
                    const wxString& deleteLabel)
{
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    // Fixed width with no auto-resize. A long file name is cut with an ellipsis instead of
    // widening the grid column.
    auto* source = new wxStaticText(parent, sourceId, "No data", wxDefaultPosition,
                                    wxSize(kSourceWidth, -1),
                                    wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    grid->Add(source, 0, centred, kNrvsBorder);
    // The count uses the listing font so the digits line up. "   0" shows until UpdateDataList
    // writes the real count.
    auto* count = new wxStaticText(parent, countId, "   0");
    count->SetFont(listingfont());
    grid->Add(count, 0, centred | wxALIGN_RIGHT, kNrvsBorder);
    grid->Add(makebutton(parent, readId, readLabel, gridbutton()), 0, centred, kNrvsBorder);
    grid->Add(makebutton(parent, deleteId, deleteLabel, gridbutton()), 0, centred, kNrvsBorder);
}

// Fills the heading row of the grid. Each call gives as many texts as the grid has columns (5 and
// 9), so the data rows begin on a new grid row.
void headers(wxWindow* parent, wxFlexGridSizer* grid, std::initializer_list<const char*> texts)
{
    // The counts are right-aligned numbers, and so is their heading.
    for (const char* t : texts)
        grid->Add(label(parent, t), 0,
                  wxALIGN_BOTTOM | wxALL | (std::string(t) == "No." ? wxALIGN_RIGHT : 0),
                  kNrvsBorder);
}

// True only when the user answers OK.
bool ask(const std::string& text, const char* caption)
{
    return showmessage(text, caption, MsgButtons::OkCancel) == MsgAnswer::Ok;
}

// ", from column <n> of the file - click OK to proceed"
std::string fromcolumn(int32_t column)
{
    return ", from column " + std::to_string(column) + " of the file - click OK to proceed";
}

// Asks only when slot j of configuration c already holds data. An empty slot, or a count of 0 or
// less, needs no confirmation.
bool overwriteagreed(int c, int j)
{
    return ModelData.obsSpecYCount[c][kNrvsKind][j] <= 0 ||
           ask("Data for this configuration are already present - do you want to write over?",
               "");
}

} // namespace

Cnrvs::~Cnrvs() = default;

// Copies the NRVS, model and application settings into the members the validators edit. Run calls
// this before the window exists.
void Cnrvs::LoadValues()
{
    const NrvsParams& p = nrvsParams;
    const ModelDataBlock& m = ModelData;
    lineShape = p.lineShape;
    column = m.obsColumn;
    lineWidth = p.lineWidth;
    barsOnly = m.nrvsBarsOnly != 0;
    barScale = m.nrvsBarScale;
    normalization = p.normalization;
    voigtFraction = p.voigtFraction;
    dashLength = AppState.dashLength;
    dashRatio = AppState.dashRatio;
    useDashes = m.nrvsUseDashes != 0;
    fixedFactor = p.averageScale;
    activeType = p.activeType;
    showOrientation = m.specChoices[8];
    // Writes to nrvsOrientations directly, so configurations 2 and 3 take averageScale as their
    // average-row scale as soon as the dialog opens, even if it is then cancelled.
    for (int c = 1; c < kIsoConfigs; ++c)
        nrvsOrientations[c][0].scale = p.averageScale;
    for (int j = 0; j < kOrientRows; ++j) {
        const NrvsOrientation& o = nrvsOrientations[0][j];
        theta[j] = o.theta;
        phi[j] = o.phi;
        scale[j] = o.scale;
        lsq[j] = o.lsq != 0;
    }
    // scale[0] comes from averageScale, not from the orientation record, so the "Avg." Scale field
    // and the fixed-factor field start equal.
    scale[0] = p.averageScale;
    units = m.obsUnits;
}

bool Cnrvs::Run(wxWindow* parent)
{
    LoadValues();
    // CopyTwin does nothing while ready is false, so text events raised while the controls are
    // being made are ignored.
    ready = false;
    if (!Create(parent, "NRVS Parameters", "NRVS"))
        return false;
    // The dialog itself is the parent, and it is fitted. The controls must exist before the
    // validators are bound by id.
    BuildLayout(this, true);
    SetIntValidator(kNrvsActiveTypeId, &activeType, false, -kTypeBound, kTypeBound);
    SetRadioValidator(kNrvsNormalizationId, &normalization);
    SetDblValidator(kNrvsFixedFactorId, &fixedFactor, false, -kNrvsUntestedBound, kNrvsUntestedBound);
    SetRadioValidator(kNrvsLineShapeId, &lineShape);
    // Only the fields passed true test their bounds: width at least 0.001, Voigt fraction and dash
    // ratio 0 to 1, dash length at least 0.001, and column 2 to 6. Any value outside these is
    // refused on OK.
    SetDblValidator(kNrvsWidthId, &lineWidth, true, kLeastWidth, kNrvsUntestedBound);
    SetDblValidator(kNrvsVoigtId, &voigtFraction, true, 0.0, 1.0);
    SetCheckValidator(kNrvsDashesId, &useDashes);
    SetDblValidator(kNrvsDashLengthId, &dashLength, true, kLeastDashLength, kNrvsUntestedBound);
    SetDblValidator(kNrvsDashRatioId, &dashRatio, true, 0.0, 1.0);
    SetCheckValidator(kNrvsBarsOnlyId, &barsOnly);
    SetDblValidator(kNrvsBarScaleId, &barScale, false, -kNrvsUntestedBound, kNrvsUntestedBound);
    SetChoiceValidator(kNrvsShowOrientationId, &showOrientation);
    SetRadioValidator(kNrvsUnitsId, &units);
    SetIntValidator(kNrvsColumnId, &column, true, kFirstValueColumn, kLastValueColumn);
    SetCheckValidator(kNrvsFirstLsqId, &lsq[0]);
    SetDblValidator(kNrvsAvgScaleId, &scale[0], false, -kNrvsUntestedBound, kNrvsUntestedBound);
    for (int j = 1; j < kOrientRows; ++j) {
        // Each of the x, y and z rows has three fields in a row of ids: theta, phi, then scale.
        // For j = 3 (z), they are kNrvsFirstAngleId + 6, + 7 and + 8.
        const int id = kNrvsFirstAngleId + 3 * (j - 1);
        SetDblValidator(id, &theta[j], false, -kNrvsUntestedBound, kNrvsUntestedBound);
        SetDblValidator(id + 1, &phi[j], false, -kNrvsUntestedBound, kNrvsUntestedBound);
        SetDblValidator(id + 2, &scale[j], false, -kNrvsUntestedBound, kNrvsUntestedBound);
        SetCheckValidator(kNrvsFirstLsqId + j, &lsq[j]);
    }
    // Shows the source and count of every observed spectrum before the dialog opens.
    UpdateDataList();
    ready = true;
    if (RunModal() != kOkId)
        return false;

    NrvsParams& p = nrvsParams;
    ModelDataBlock& m = ModelData;
    p.lineShape = lineShape;
    m.obsColumn = column;
    p.lineWidth = lineWidth;
    // Stored first, then overwritten by scale[0] below, so averageScale ends up with the "Avg."
    // Scale value. The two fields normally agree through CopyTwin.
    p.averageScale = fixedFactor;
    p.voigtFraction = voigtFraction;
    p.activeType = activeType;
    m.nrvsBarsOnly = barsOnly ? 1 : 0;
    m.nrvsBarScale = barScale;
    p.normalization = normalization;
    AppState.dashLength = dashLength;
    AppState.dashRatio = dashRatio;
    m.nrvsUseDashes = useDashes ? 1 : 0;
    m.specChoices[8] = showOrientation;
    // The average record's theta and phi are not shown and stay as they are.
    for (int j = 0; j < kOrientRows; ++j) {
        NrvsOrientation& o = nrvsOrientations[0][j];
        if (j > 0) {
            o.theta = theta[j];
            o.phi = phi[j];
        }
        o.scale = scale[j];
        o.lsq = lsq[j] ? 1 : 0;
    }
    p.averageScale = scale[0];
    m.obsUnits = units;
    // Called after the orientation records and averageScale are stored, so it works on the new
    // values.
    prepnrvsorientations();
    // Every OK marks the data set modified, whether or not a value changed.
    AppState.dataModified = 1;
    return true;
}

// The parent argument lets the same layout be built in any window. Size hints are set only when
// fit is true.
void Cnrvs::BuildLayout(wxWindow* parent, bool fit)
{
    const int centred = wxALIGN_CENTER_VERTICAL | wxALL;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(labelled(parent, "Active atom type number:  ", field(parent, kNrvsActiveTypeId)),
              0, wxALIGN_CENTER_VERTICAL);
    row1->AddStretchSpacer();
    row1->Add(makehelpcancelokrow(parent, kNrvsBorder), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row1, 0, wxEXPAND);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(radiorow(parent, kNrvsNormalizationId, "Normalization",
                       {"Max to full", "Integ. inten.", "Fixed factor  -"}),
              0, centred, kNrvsBorder);
    // Bottom-aligned with a wider border, so it sits beside the last choice, "Fixed factor  -".
    row2->Add(field(parent, kNrvsFixedFactorId), 0, wxALIGN_BOTTOM | wxALL, kNrvsBorder + 4);
    top->Add(row2);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(radiorow(parent, kNrvsLineShapeId, "Line shape",
                       {"Gaussian", "Lorentzian", "Voigt"}),
              0, centred, kNrvsBorder);
    auto* widths = new wxBoxSizer(wxVERTICAL);
    widths->Add(labelled(parent, "Width (hwhh in cm-1):  ", field(parent, kNrvsWidthId)), 0,
                wxALIGN_RIGHT);
    widths->Add(labelled(parent, "Gaussian in Voigt (0-1);   ", field(parent, kNrvsVoigtId)),
                0, wxALIGN_RIGHT);
    row3->Add(widths, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row3);

    auto* row4 = new wxBoxSizer(wxHORIZONTAL);
    row4->Add(new wxCheckBox(parent, kNrvsDashesId, "Use dashes in b/w"), 0, centred, kNrvsBorder);
    row4->Add(labelled(parent, "Dash length (in.):", field(parent, kNrvsDashLengthId)), 0,
              wxALIGN_CENTER_VERTICAL);
    row4->Add(labelled(parent, "   Dash ratio:", field(parent, kNrvsDashRatioId)), 0,
              wxALIGN_CENTER_VERTICAL);
    top->Add(row4);

    auto* row5 = new wxBoxSizer(wxHORIZONTAL);
    row5->Add(new wxCheckBox(parent, kNrvsBarsOnlyId, "Show bars only (no curve)"), 0, centred,
              kNrvsBorder);
    row5->Add(labelled(parent, "Scale for bars:", field(parent, kNrvsBarScaleId)), 0,
              wxALIGN_CENTER_VERTICAL);
    top->Add(row5);

    auto* row6 = new wxBoxSizer(wxHORIZONTAL);
    const wxString shown[] = {"None", "Average", "x", "y", "z"};
    row6->Add(labelled(parent, "Orientation to show in Spectra Window:  ",
                       new wxChoice(parent, kNrvsShowOrientationId, wxDefaultPosition,
                                    wxDefaultSize, 5, shown)),
              0, wxALIGN_CENTER_VERTICAL);
    row6->AddStretchSpacer();
    row6->Add(radiorow(parent, kNrvsUnitsId, "Units for input data", {"eV", "cm-1"}), 0,
              centred, kNrvsBorder);
    top->Add(row6, 0, wxEXPAND);

    auto* averages = new wxStaticBoxSizer(
        wxVERTICAL, parent, "Observed spatial average spectra ( for isotopes if present )");
    // Five columns: the configuration label, the source, the count and the two buttons.
    auto* grid1 = new wxFlexGridSizer(5, 0, 0);
    headers(parent, grid1, {"Iso config", "Data from", "No.", "Read file", "Delete Data"});
    const char* configRows[kAverageRows] = {"1-main", "2", "3"};
    for (int c = 0; c < kAverageRows; ++c) {
        grid1->Add(label(parent, configRows[c]), 0, centred, kNrvsBorder);
        // The source, count, read and delete ids of configuration c are each the base id plus c.
        adddatacolumns(parent, grid1, kNrvsConfigSourceId + c, kNrvsConfigCountId + c,
                       kNrvsReadConfigId + c, wxString::Format("Read %d", c + 1),
                       kNrvsDeleteId + c, wxString::Format("Delete %d", c + 1));
    }
    averages->Add(grid1);
    top->Add(averages, 0, wxEXPAND | wxALL, kNrvsBorder);

    auto* row8 = new wxBoxSizer(wxHORIZONTAL);
    row8->Add(labelled(parent, "Read from column number: ", field(parent, kNrvsColumnId)), 0,
              wxALIGN_CENTER_VERTICAL);
    row8->Add(label(parent, "Column number applies to\nRead buttons below as well.\n"
                            "Frequency is assumed to be\nin column 1."),
              0, centred, kNrvsBorder);
    top->Add(row8);

    auto* orientations = new wxStaticBoxSizer(
        wxVERTICAL, parent, "Observed spectra for orientations, main isotope configuration");
    // Nine columns: the orientation label, theta, phi, LstSq, scale, source, count and the two
    // buttons.
    auto* grid2 = new wxFlexGridSizer(9, 0, 0);
    headers(parent, grid2, {"Orient.", "Theta", "Phi", "LstSq", "Scale", "Data from", "No.",
                            "Read File", "Delete data"});
    const char* orientRows[kOrientRows] = {"Avg.", "x", "y", "z"};
    for (int j = 0; j < kOrientRows; ++j) {
        grid2->Add(label(parent, orientRows[j]), 0, centred, kNrvsBorder);
        // The average row has no angles, so two dash labels fill its theta and phi cells to keep
        // the grid columns aligned.
        if (j == 0) {
            grid2->Add(label(parent, "-----"), 0, wxALIGN_CENTER | wxALL, kNrvsBorder);
            grid2->Add(label(parent, "-----"), 0, wxALIGN_CENTER | wxALL, kNrvsBorder);
        } else {
            const int id = kNrvsFirstAngleId + 3 * (j - 1);
            grid2->Add(field(parent, id), 0, centred, kNrvsBorder);
            grid2->Add(field(parent, id + 1), 0, centred, kNrvsBorder);
        }
        grid2->Add(new wxCheckBox(parent, kNrvsFirstLsqId + j, ""), 0, wxALIGN_CENTER | wxALL,
                   kNrvsBorder);
        // The scale field of row j > 0 is the third of its triple: j = 1 gives kNrvsFirstAngleId +
        // 2, the id Run binds to scale[1].
        grid2->Add(field(parent, j == 0 ? kNrvsAvgScaleId : kNrvsFirstAngleId + 3 * j - 1), 0,
                   centred, kNrvsBorder);
        const wxString axis = j == 0 ? wxString("Avg.") : wxString(orientRows[j]);
        adddatacolumns(parent, grid2, kNrvsOrientSourceId + j, kNrvsOrientCountId + j,
                       kNrvsReadOrientId + j, "Read " + axis, kNrvsDeleteId + kAverageRows + j,
                       "Delete " + axis);
    }
    orientations->Add(grid2);
    top->Add(orientations, 0, wxEXPAND | wxALL, kNrvsBorder);

    parent->SetSizer(top);
    if (fit)
        top->SetSizeHints(parent);
}

// The average rows read orientation slot 0 of each configuration, and the orientation rows read
// configuration 0's four slots. The "1-main" and "Avg." rows therefore both show the same slot.
void Cnrvs::UpdateDataList()
{
    const ModelDataBlock& m = ModelData;
    auto show = [&](int sourceId, int countId, int c, int j) {
        const int32_t n = m.obsSpecYCount[c][kNrvsKind][j];
        // The source name shows only when the count is above 0. Otherwise the row reads "No data".
        SetControlLabel(sourceId, n > 0 ? wxString::FromUTF8(m.obsSpecSource[c][kNrvsKind][j].c_str())
                                        : wxString("No data"));
        SetControlLabel(countId, wxString::Format("%4d", n));
    };
    for (int c = 0; c < kAverageRows; ++c)
        show(kNrvsConfigSourceId + c, kNrvsConfigCountId + c, c, 0);
    for (int j = 0; j < kOrientRows; ++j)
        show(kNrvsOrientSourceId + j, kNrvsOrientCountId + j, 0, j);
}

// Validates and takes only the column field and the units box, without closing the dialog, so a
// read uses the values on the screen. Returns false when either control or validator is missing or
// the column is invalid.
bool Cnrvs::StoreReadSettings()
{
    wxWindow* columnField = FindWindow(kNrvsColumnId);
    wxWindow* unitsBox = FindWindow(kNrvsUnitsId);
    if (!columnField || !unitsBox || !columnField->GetValidator() ||
        !unitsBox->GetValidator())
        return false;
    // A column outside 2 to 6 stops the read here, before any question is asked.
    if (!columnField->GetValidator()->Validate(this) ||
        !columnField->GetValidator()->TransferFromWindow())
        return false;
    // The units box needs no validation, only the transfer.
    unitsBox->GetValidator()->TransferFromWindow();
    ModelData.obsColumn = column;
    ModelData.obsUnits = units;
    nrvsParams.inputUnits = 0;
    return true;
}

void Cnrvs::OnReadAverage(wxCommandEvent& event)
{
    // The offset of the button's id gives the configuration: "Read 2" gives c = 1.
    const int c = event.GetId() - kNrvsReadConfigId;
    if (c < 0 || c >= kAverageRows || !StoreReadSettings())
        return;
    ModelDataBlock& m = ModelData;
    const std::string whom =
        c == 0 ? std::string("the main configuration") : "isotope configuration " + std::to_string(c + 1);
    if (!ask("You have chosen to read average NRVS data for " + whom +
                 fromcolumn(m.obsColumn),
             "") ||
        !overwriteagreed(c, 0))
        return;
    // readobserved is called with currentIsoConfig set to c, and the previous value is put back
    // afterwards.
    const int32_t current = m.currentIsoConfig;
    m.currentIsoConfig = c;
    readobserved(kNrvsKind, 0);
    m.currentIsoConfig = current;
    AppState.dataModified = 1;
    UpdateDataList();
    Refresh();
}

void Cnrvs::OnReadOriented(wxCommandEvent& event)
{
    const int j = event.GetId() - kNrvsReadOrientId;
    if (j < 0 || j >= kOrientRows)
        return;
    // Set before the settings are checked, so the chosen row stays recorded even when the column
    // is refused or the user cancels.
    nrvsParams.readOrientation = j;
    if (!StoreReadSettings())
        return;
    ModelDataBlock& m = ModelData;
    const std::string which =
        j == 0 ? std::string("averaged orientation") : std::string(kAxisNames[j]) + " - axis";
    if (!ask("You have chosen to read oriented NRVS data for the " + which +
                 fromcolumn(m.obsColumn),
             "") ||
        !overwriteagreed(0, j))
        return;
    // Unlike OnReadAverage, the previous configuration is not restored: currentIsoConfig stays 0.
    m.currentIsoConfig = 0;
    readobserved(kNrvsKind, 1);
    AppState.dataModified = 1;
    UpdateDataList();
    Refresh();
}

void Cnrvs::OnDeleteData(wxCommandEvent& event)
{
    const int i = event.GetId() - kNrvsDeleteId;
    if (i < 0 || i >= kAverageRows + kOrientRows)
        return;
    // Ids 0 to 2 map to configuration i, slot 0. Ids 3 to 6 map to configuration 0, slot i - 3: i
    // = 5 gives c = 0, j = 2 (y). Both i = 0 and i = 3 reach slot [0][kind][0].
    const int c = i < kAverageRows ? i : 0;
    const int j = i < kAverageRows ? 0 : i - kAverageRows;
    ModelDataBlock& m = ModelData;
    // An empty slot is reported and nothing is asked or freed.
    if (m.obsSpecYCount[c][kNrvsKind][j] <= 0) {
        warningmessage("There are no data for this configuration");
        return;
    }
    std::string question;
    if (i < kAverageRows)
        question = "You have chosen to DELETE average NRVS data for " +
                   (c == 0 ? std::string("the main configuration")
                           : "isotope configuration " + std::to_string(c + 1) +
                                 " - click OK to proceed");
    else
        question = std::string("You have chosen to DELETE NRVS data for the main isotope configuration") +
                   ",  " + kAxisNames[j] + " orientation - click OK to proceed";
    // Both questions must be answered OK before anything is freed.
    if (!ask(question, kCaptionWarning) ||
        !ask("Are you ABSOLUTELY SURE you want to DELETE?", kCaptionWarning))
        return;
    freerecords(m.obsSpecY[c][kNrvsKind][j]);
    m.obsSpecYCount[c][kNrvsKind][j] = 0;
    m.obsSpecYCapacity[c][kNrvsKind][j] = 0;
    // The configuration's shared frequency records are freed only when none of its four slots
    // holds data any longer.
    bool anyLeft = false;
    for (int k = 0; k < kOrientRows; ++k)
        anyLeft = anyLeft || m.obsSpecYCount[c][kNrvsKind][k] > 0;
    if (!anyLeft) {
        freerecords(m.obsSpecX[c][kNrvsKind]);
        m.obsSpecXCount[c][kNrvsKind] = 0;
        m.obsSpecXCapacity[c][kNrvsKind] = 0;
    }
    AppState.dataModified = 1;
    UpdateDataList();
    Refresh();
}

// Copies the source text into the twin only while ready and only when a number can be read from
// its start. The text is copied as typed, not the parsed value.
void Cnrvs::CopyTwin(int from, int to)
{
    if (!ready)
        return;
    auto* source = wxDynamicCast(FindWindow(from), wxTextCtrl);
    auto* target = wxDynamicCast(FindWindow(to), wxTextCtrl);
    double value = 0;
    if (!source || !target || !scanleadingdouble(source->GetValue().utf8_string(), value))
        return;
    // No event: the twin's handler must not answer.
    target->ChangeValue(source->GetValue());
}

void Cnrvs::OnScaleText(wxCommandEvent&)
{
    CopyTwin(kNrvsAvgScaleId, kNrvsFixedFactorId);
}

void Cnrvs::OnFixedFactorText(wxCommandEvent&)
{
    CopyTwin(kNrvsFixedFactorId, kNrvsAvgScaleId);
}

bool runnrvsparams(wxWindow* parent)
{
    // A stack dialog, destroyed when runnrvsparams returns.
    Cnrvs dialog;
    return dialog.Run(parent);
}
