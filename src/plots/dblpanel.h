// The atoms window's dialog bar: the axes indicator, the six step-rotation buttons, the step
// and scale fields, the command buttons and the mouse-mode box, with the globals the bar shares
// with the atoms window. The buttons have no handlers here: their clicks pass up to the window.
#pragma once

#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/pen.h>

#include <cstdint>

class wxDC;
class wxRadioBox;
class wxTextCtrl;

// Control ids of the bar.
constexpr int kDblRotate1PlusId = 8001;  // about x, + the step
constexpr int kDblRotate1MinusId = 8002; // about x, - the step
constexpr int kDblRotate2PlusId = 8003;  // about y
constexpr int kDblRotate2MinusId = 8004;
constexpr int kDblRotate3PlusId = 8005;  // about z
constexpr int kDblRotate3MinusId = 8006;
constexpr int kDblStepFieldId = 8007;
constexpr int kDblScaleFieldId = 8008;
constexpr int kDblDegreesId = 8044;
constexpr int kDblReplotId = 8010;
constexpr int kDblRevertId = 8994;
constexpr int kDblModeId = 8018;
constexpr int kDblParamsId = 8019;
constexpr int kDblPrintId = 8015;
constexpr int kDblRasterId = 8016;
constexpr int kDblPictId = 8017;
constexpr int kDblMouseModeId = 8031;
constexpr int kDblHelpId = 8020;

// Pixels: the bar's width, 2 x (32 + 6) + 8.
constexpr int kDblBarWidth = 84;
// The help page of the bar's Help button.
constexpr const char* kDialogBarHelpPage = "hidd_dlgbar1.htm";

// Shared with the atoms window; they last for the program run.
extern int32_t atomsMouseMode;   // 0 "AtomID", 1 "Rotate"; a new window opens in this mode
extern int32_t atomsMouseAction; // what a press in the plot starts: 0 a pick, 4 a drag rotation
extern uint8_t atomsEdgeCursor;  // Rotate mode shows the edge cursor (customCursor1)
extern wxRect axesIndicatorRect;     // bar pixels; the window repaints this after a turn
extern double axesIndicatorCentre;   // pixels; both coordinates of the indicator's centre
extern double axesIndicatorRadius;   // pixels; drawn half-length of the longest cell axis
extern double axesIndicatorScale;    // pixels per Angstrom
extern double indicatorCellAxes[3][3]; // the cell axes (rows, view frame) at the last reset
extern double indicatorAxes[3][3];     // the axes drawn: x line of sight, y right, z up
extern int32_t indicatorAxesCurrent;   // 1 while a step turn has set indicatorAxes itself

class DBLPanel : public wxPanel {
public:
    DBLPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
             const wxString& name);
    ~DBLPanel() override;

    void OnPaint(wxPaintEvent& event);
    void OnMouseMode(wxCommandEvent& event);

    wxTextCtrl* stepField = nullptr;  // step angle, degrees
    wxTextCtrl* scaleField = nullptr; // length factor of the mode's displacement vectors
    wxRadioBox* mouseModeBox = nullptr;
    wxPen thinPen;
    wxPen thickPen;

private:
    wxDECLARE_EVENT_TABLE();
};

// Re-derives the indicator from the model: the cell axes and the scale that makes the longest
// reach axesIndicatorRadius. Nothing without results; an all-zero cell keeps the last scale.
// The pending view rotation is not touched.
void ResetAxesIndicator();
// The indicator's axes become its cell axes turned by the pending view rotation (what
// applyrotation is about to do to the cell) and stay so until the next reset.
void TurnAxesIndicator();

// What the indicator draws, in bar pixels: per axis a, b, c the label's top-left corner, and
// two half-lines, from the negative end to the centre and from the centre to the labelled end,
// the half nearer the viewer thick.
struct AxesIndicatorLine {
    wxPoint from, to;
    bool thick;
};
struct AxesIndicatorPicture {
    wxPoint labels[3];
    AxesIndicatorLine lines[3][2];
};
AxesIndicatorPicture AxesIndicatorGeometry();
// Draws the indicator (background square, labels, lines) on dc in bar pixels.
void DrawAxesIndicator(wxDC& dc, const wxPen& thin, const wxPen& thick);
