// The atoms window's dialog bar: controls in one column, the axes indicator and the mouse mode.
// The controls keep the classic places where they fit; where the toolkit's controls are taller
// than the classic 20 pixels, every control below moves down, so that none covers another.
#include "plots/dblpanel.h"

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "dialogs/appimages.h"
#include "dialogs/binders.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

int32_t atomsMouseMode = 0;
int32_t atomsMouseAction = 0;
uint8_t atomsEdgeCursor = 0;
wxRect axesIndicatorRect;
double axesIndicatorCentre = 0;
double axesIndicatorRadius = 0;
double axesIndicatorScale = 0;
double indicatorCellAxes[3][3] = {};
double indicatorAxes[3][3] = {};
int32_t indicatorAxesCurrent = 0;

wxBEGIN_EVENT_TABLE(DBLPanel, wxPanel)
    EVT_PAINT(DBLPanel::OnPaint)
    EVT_RADIOBOX(kDblMouseModeId, DBLPanel::OnMouseMode)
wxEND_EVENT_TABLE()

namespace {

// The longest cell axis reaches this fraction of the half-width from the centre.
constexpr double kIndicatorReach = 0.675;
// The indicator square is the top of a rectangle this much taller.
constexpr int kIndicatorHeight = 88;
constexpr int kIndicatorMargin = 4; // pixels of the rectangle below the square
// Labels sit this many pixels beyond an axis's end at the indicator's full radius, and are
// moved by these offsets to put the letter's middle there.
constexpr double kLabelPush = 8.0;
constexpr double kLabelShiftX = -4.0, kLabelShiftY = -8.0;
constexpr int kLabelNudge = 2;
const char* const kAxisLabels[3] = {"a", "b", "c"};

// Layout: image buttons, text lines and command buttons in bar pixels.
constexpr int kImageSize = 32;
constexpr int kLeftColumn = 10, kRightColumn = 42;
constexpr int kLineHeight = 20;
constexpr int kButtonX = 8, kButtonWidth = 68;
constexpr int kPanelFieldWidth = 36;
constexpr int kRadioBoxWidth = 82;
enum class Mode { AtomId = 0, Rotate = 1 };
constexpr int32_t kActionPick = 0;
constexpr int32_t kActionDrag = 4;

struct ImageButton {
    int id, image, x, y;
};
const ImageButton kImageButtons[] = {
    {kDblRotate1PlusId, kImageTurnAnticlockwise, kLeftColumn, 88},
    {kDblRotate1MinusId, kImageTurnClockwise, kRightColumn, 88},
    {kDblRotate2PlusId, kImageArrowDown, kLeftColumn, 120},
    {kDblRotate2MinusId, kImageArrowUp, kRightColumn, 120},
    {kDblRotate3PlusId, kImageArrowRight, kLeftColumn, 152},
    {kDblRotate3MinusId, kImageArrowLeft, kRightColumn, 152},
};
constexpr int kFieldsY = 192;    // classic top of the step-angle line
constexpr int kFieldsPitch = 22; // classic step from the step-angle line to the scale line
constexpr int kDegreesX = 48;    // "Deg." after the step field (8 + 36 + 4)

struct CommandButton {
    int id;
    const char* label;
};
const CommandButton kCommandButtons[] = {
    {kDblReplotId, "Replot"},  {kDblRevertId, "Revert"}, {kDblModeId, "Mode"},
    {kDblParamsId, "Params."}, {kDblPrintId, "Print"},   {kDblRasterId, "Raster"},
    {kDblPictId, "PICT"},
};
constexpr int kFirstButtonY = 239; // classic top of "Replot"
constexpr int kButtonGap = 8;      // classic gap between the command buttons (pitch 28)
constexpr int kMouseModeGap = 8;   // classic gap above the mouse-mode box (435 - 407 - 20)
constexpr int kHelpGap = 8;        // and between the box and Help
constexpr int kBottomMargin = 4;

// The height of a control of the classic height, grown to what the toolkit needs.
int tallenough(wxWindow* control)
{
    return std::max(kLineHeight, control->GetBestSize().y);
}

wxString formatplain(double value)
{
    return wxString::Format("%g", value);
}

} // namespace

DBLPanel::DBLPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    const wxString stepText = formatplain(ModelData.initialRotation);
    axesIndicatorCentre = kDblBarWidth / 2.0;
    axesIndicatorRadius = kIndicatorReach * axesIndicatorCentre;
    axesIndicatorRect = wxRect(0, 0, kDblBarWidth, kIndicatorHeight);

    for (const ImageButton& b : kImageButtons)
        new wxBitmapButton(this, b.id, BitmapFromXpm(b.image), wxPoint(b.x, b.y),
                           wxSize(kImageSize, kImageSize), wxBU_AUTODRAW | wxBORDER_NONE);
    // The step-angle and scale lines, each as tall as its field needs.
    int y = kFieldsY;
    stepField = new wxTextCtrl(this, kDblStepFieldId, stepText, wxPoint(8, y),
                               wxSize(kPanelFieldWidth, kLineHeight));
    int line = tallenough(stepField);
    stepField->SetSize(wxSize(kPanelFieldWidth, line));
    auto* degrees = new wxStaticText(this, kDblDegreesId, "Deg.", wxPoint(kDegreesX, y));
    degrees->SetSize(wxSize(kDblBarWidth - kDegreesX, line));
    y += std::max(kFieldsPitch, line + 2);
    scaleField = new wxTextCtrl(this, kDblScaleFieldId, formatplain(ModelData.atomPlotScale),
                                wxPoint(46, y), wxSize(kPanelFieldWidth, kLineHeight));
    line = tallenough(scaleField);
    scaleField->SetSize(wxSize(kPanelFieldWidth, line));
    new wxStaticText(this, wxID_ANY, "Scale:", wxPoint(4, y), wxSize(42, line));
    y = std::max(kFirstButtonY, y + line + kButtonGap);
    for (const CommandButton& b : kCommandButtons) {
        auto* button = new wxButton(this, b.id, b.label, wxPoint(kButtonX, y),
                                    wxSize(kButtonWidth, kLineHeight));
        line = tallenough(button);
        button->SetSize(wxSize(kButtonWidth, line));
        y += line + kButtonGap;
    }
    const wxString modes[] = {"AtomID", "Rotate"};
    y += kMouseModeGap - kButtonGap;
    mouseModeBox = new wxRadioBox(this, kDblMouseModeId, "Cursor", wxPoint(0, y),
                                  wxSize(kRadioBoxWidth, -1), 2, modes, 1, wxRA_SPECIFY_COLS);
    y += mouseModeBox->GetSize().y + kHelpGap;
    auto* help = new wxButton(this, kDblHelpId, "Help", wxPoint(kButtonX, y),
                              wxSize(kButtonWidth, kLineHeight));
    line = tallenough(help);
    help->SetSize(wxSize(kButtonWidth, line));
    // The bar asks for the height of its column: the window is never shorter.
    SetMinSize(wxSize(kDblBarWidth, y + line + kBottomMargin));

    if (atomsMouseMode == 0 || atomsMouseMode == 1)
        mouseModeBox->SetSelection(atomsMouseMode); // raises no event
    indicatorAxesCurrent = 0;
    if (AppState.standardCursor)
        SetCursor(*AppState.standardCursor);
    thinPen = wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID);
    thickPen = wxPen(*wxBLACK, 2, wxPENSTYLE_SOLID);
}

DBLPanel::~DBLPanel() = default;

void DBLPanel::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    if (indicatorAxesCurrent == 0)
        ResetAxesIndicator();
    DrawAxesIndicator(dc, thinPen, thickPen);
}

void DBLPanel::OnMouseMode(wxCommandEvent& event)
{
    wxWindow* window = GetParent();
    if (mouseModeBox->GetSelection() == static_cast<int>(Mode::AtomId)) {
        if (window && AppState.crossCursor)
            window->SetCursor(*AppState.crossCursor);
        atomsMouseAction = kActionPick;
        atomsMouseMode = static_cast<int32_t>(Mode::AtomId);
    } else {
        if (window && AppState.customCursor2)
            window->SetCursor(*AppState.customCursor2);
        atomsEdgeCursor = 0;
        atomsMouseAction = kActionDrag;
        atomsMouseMode = static_cast<int32_t>(Mode::Rotate);
    }
}

void ResetAxesIndicator()
{
    if (AppState.resultsPresent == 0)
        return;
    double longest = 0.0; // squared Angstrom
    for (int i = 0; i < 3; ++i) {
        double squared = 0.0;
        for (int j = 0; j < 3; ++j) {
            indicatorCellAxes[i][j] = indicatorAxes[i][j] = ModelData.cellMatrix[i][j];
            squared += ModelData.cellMatrix[i][j] * ModelData.cellMatrix[i][j];
        }
        if (squared > longest)
            longest = squared;
    }
    if (longest > 0.0)
        axesIndicatorScale = axesIndicatorRadius / std::sqrt(longest);
}

void TurnAxesIndicator()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            indicatorAxes[i][j] = indicatorCellAxes[i][j];
    matmul3(AppState.viewRotation, indicatorAxes); // rows turn as the cell's rows will
    indicatorAxesCurrent = 1;
}

AxesIndicatorPicture AxesIndicatorGeometry()
{
    const double c = axesIndicatorCentre, s = axesIndicatorScale;
    const double k = kLabelPush / c;
    const int m = static_cast<int>(c + 0.5);
    const wxPoint centre(m, m);
    AxesIndicatorPicture p;
    for (int i = 0; i < 3; ++i) {
        const double d = indicatorAxes[i][0], u = indicatorAxes[i][1], v = indicatorAxes[i][2];
        p.labels[i] = wxPoint(roundtoint(c + s * u) + roundtoint(s * k * u + kLabelShiftX) + kLabelNudge,
                              roundtoint(c - s * v) + roundtoint(kLabelShiftY - s * k * v) + kLabelNudge);
        const wxPoint negative(roundtoint(c - s * u), roundtoint(c + s * v));
        const wxPoint positive(roundtoint(c + s * u), roundtoint(c - s * v));
        // An axis in the screen plane counts as pointing at the viewer.
        const bool towardsViewer = d >= 0.0 || d > -AppState.epsilon;
        p.lines[i][0] = {negative, centre, !towardsViewer};
        p.lines[i][1] = {centre, positive, towardsViewer};
    }
    return p;
}

void DrawAxesIndicator(wxDC& dc, const wxPen& thin, const wxPen& thick)
{
    dc.SetPen(*wxLIGHT_GREY_PEN);
    dc.SetBrush(*wxLIGHT_GREY_BRUSH);
    dc.DrawRectangle(axesIndicatorRect.x, axesIndicatorRect.y, axesIndicatorRect.width,
                     axesIndicatorRect.height - kIndicatorMargin);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(listingfont());
    dc.SetTextForeground(*wxBLACK);
    const AxesIndicatorPicture p = AxesIndicatorGeometry();
    for (int i = 0; i < 3; ++i)
        dc.DrawText(kAxisLabels[i], p.labels[i]);
    for (int i = 0; i < 3; ++i) {
        for (const AxesIndicatorLine& line : p.lines[i]) {
            dc.SetPen(line.thick ? thick : thin);
            dc.DrawLine(line.from, line.to);
        }
    }
}
