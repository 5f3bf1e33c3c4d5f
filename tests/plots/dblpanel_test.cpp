// The atoms window's dialog bar on a test frame: controls at their places with their images
// and texts, clicks passed up to the window, the axes indicator's geometry and pixels for unit
// axes, which half of an axis is thick, the indicator without results and without a cell, the
// turn by the pending rotation, and the mouse-mode box with its globals and cursors.
#include "plots/dblpanel.h"

#include "dialogs/appimages.h"
#include "plots/orientation_fixture.h"
#include "support/ui/screenshot.h"
#include "support/ui/waitfor.h"

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/sysopt.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <algorithm>
#include <string>

namespace {

class DialogBar : public OrientationDialogTest {
protected:
    wxFrame* frame = nullptr;
    // These initialisers read the globals before the constructor body zeros them, so the
    // destructor can restore the values that other tests expect.
    int32_t keptMode = atomsMouseMode, keptAction = atomsMouseAction;

    DialogBar()
    {
        // The cursors must exist before any bar is made, because the mouse-mode test compares the
        // frame's cursor with AppState.customCursor2 and AppState.crossCursor.
        CreateAppCursors();
        ModelData.initialRotation = 22.5;
        ModelData.atomPlotScale = 50.0;
        atomsMouseMode = 0;
        atomsMouseAction = 0;
        frame = new wxFrame(nullptr, wxID_ANY, "Atoms", wxPoint(20, 20), wxSize(400, 600));
    }
    ~DialogBar() override
    {
        // Destroy only schedules the deletion, and settleevents lets it happen before the cursors
        // are deleted. Bars made by makebar are children of the frame, so they go with it.
        frame->Destroy();
        settleevents();
        DeleteAppCursors();
        atomsMouseMode = keptMode;
        atomsMouseAction = keptAction;
    }
    DBLPanel* makebar()
    {
        auto* bar = new DBLPanel(frame, -1, wxPoint(0, 0), wxDefaultSize, wxSIMPLE_BORDER,
                                 "DialogBar");
        // The bar gets a fixed width of kDblBarWidth and a height of 560, so the control positions
        // in the places table and the 84 x 88 indicator rectangle are measured against the same
        // size in every run.
        bar->SetSize(0, 0, kDblBarWidth, 560);
        return bar;
    }
    // With results present and an identity cell with no atoms, the indicator axes a, b and c are
    // the unit x, y and z vectors.
    static void unitaxes()
    {
        AppState.resultsPresent = 1;
        unitmodel({});
    }
    // SetSelection on its own raises no event. The radio-box event is therefore built by hand and
    // sent through the box's own handler, as a click would send it, so that the bar's mode handler
    // runs.
    static void selectmode(DBLPanel* bar, int n)
    {
        bar->mouseModeBox->SetSelection(n);
        wxCommandEvent event(wxEVT_RADIOBOX, kDblMouseModeId);
        event.SetEventObject(bar->mouseModeBox);
        event.SetInt(n);
        bar->mouseModeBox->GetEventHandler()->ProcessEvent(event);
    }
};

bool samepixels(const wxBitmap& a, const wxBitmap& b)
{
    // Only the RGB bytes are compared, 3 per pixel, so alpha is ignored. Images of different sizes
    // count as different.
    const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
    if (x.GetSize() != y.GetSize())
        return false;
    return std::equal(x.GetData(), x.GetData() + 3 * x.GetWidth() * x.GetHeight(), y.GetData());
}

// Draws the indicator into an 84 x 88 white picture.
wxImage indicatorpicture(const DBLPanel* bar)
{
    // The 24-bit bitmap is cleared to white, so only the pen strokes and the grey square can count
    // as dark. Deselecting the bitmap before converting it finishes the drawing.
    wxBitmap bitmap(kDblBarWidth, 88, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawAxesIndicator(dc, bar->thinPen, bar->thickPen);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool dark(const wxImage& image, int x, int y)
{
    // A pixel is dark only when all three channels are below 96. The grey 192 and white 255 are
    // never dark.
    return image.GetRed(x, y) < 96 && image.GetGreen(x, y) < 96 && image.GetBlue(x, y) < 96;
}

// Dark pixels of column x (rows from..to) or of row y (columns from..to).
int darkincolumn(const wxImage& image, int x, int from, int to)
{
    int n = 0;
    for (int y = from; y <= to; ++y)
        n += dark(image, x, y);
    return n;
}
int darkinrow(const wxImage& image, int y, int from, int to)
{
    int n = 0;
    for (int x = from; x <= to; ++x)
        n += dark(image, x, y);
    return n;
}

} // namespace

TEST_F(DialogBar, ControlsSitAtTheirPlacesWithTheirImagesAndTexts)
{
    // The program makes its controls in the small variant.
    const wxString keptVariant = wxSystemOptions::GetOption("window-default-variant");
    // The small variant is set only while the bar is built and is restored right after, so
    // controls made later in other tests are not affected.
    wxSystemOptions::SetOption("window-default-variant", wxWINDOW_VARIANT_SMALL);
    DBLPanel* bar = makebar();
    wxSystemOptions::SetOption("window-default-variant", keptVariant);
    frame->Show();
    // Height -1 for the mouse-mode box means its height is not checked.
    const struct {
        int id, x, y, width, height;
    } places[] = {
        {kDblRotate1PlusId, 10, 88, 32, 32},  {kDblRotate1MinusId, 42, 88, 32, 32},
        {kDblRotate2PlusId, 10, 120, 32, 32}, {kDblRotate2MinusId, 42, 120, 32, 32},
        {kDblRotate3PlusId, 10, 152, 32, 32}, {kDblRotate3MinusId, 42, 152, 32, 32},
        {kDblStepFieldId, 8, 192, 36, 20},    {kDblDegreesId, 48, 192, 36, 20},
        {kDblScaleFieldId, 46, 214, 36, 20},  {kDblReplotId, 8, 239, 68, 20},
        {kDblRevertId, 8, 267, 68, 20},       {kDblModeId, 8, 295, 68, 20},
        {kDblParamsId, 8, 323, 68, 20},       {kDblPrintId, 8, 351, 68, 20},
        {kDblRasterId, 8, 379, 68, 20},       {kDblPictId, 8, 407, 68, 20},
        {kDblMouseModeId, 0, 435, 82, -1},    {kDblHelpId, 8, 495, 68, 20},
    };
    // Each control at its classic column and width, no higher than its classic place and no
    // lower than the classic height; where the toolkit's controls are taller, those below
    // move down, so that the column keeps its order and no control covers another.
    int previousBottom = 0, previousY = -1;
    for (const auto& p : places) {
        SCOPED_TRACE("control " + std::to_string(p.id));
        wxWindow* w = bar->FindWindow(p.id);
        ASSERT_NE(w, nullptr);
        const wxRect r = w->GetRect();
        EXPECT_EQ(r.x, p.x);
        EXPECT_EQ(r.width, p.width);
        EXPECT_GE(r.y, p.y);
        if (p.height > 0) {
            EXPECT_GE(r.height, p.height);
        }
        // The minus buttons at x 42 and the degrees label share the y of the control before them.
        // For example, the step field and the degrees label both sit at 192 or lower, together.
        // Every other control must start at or below the lowest bottom seen so far.
        if (p.x == 42 || p.id == kDblDegreesId) // beside the one before it
            EXPECT_EQ(r.y, previousY);
        else
            EXPECT_GE(r.y, previousBottom);
        previousY = r.y;
        // GetBottom is inclusive, hence the +1. The max keeps the bottom of the taller of two
        // side-by-side controls.
        previousBottom = std::max(previousBottom, r.GetBottom() + 1);
    }
    EXPECT_GE(bar->GetMinSize().y, previousBottom) << "the bar asks for its whole column";
    // These are the XPM numbers the six rotate buttons must show, in id order from
    // kDblRotate1PlusId. For example, 1-plus shows 12 and 1-minus shows 11.
    const int images[6] = {12, 11, 14, 13, 16, 15};
    for (int i = 0; i < 6; ++i) {
        auto* button = wxDynamicCast(bar->FindWindow(kDblRotate1PlusId + i), wxBitmapButton);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_TRUE(samepixels(button->GetBitmapLabel(), BitmapFromXpm(images[i]))) << i;
    }
    EXPECT_EQ(bar->stepField->GetValue(), "22.5");
    EXPECT_EQ(bar->scaleField->GetValue(), "50");
    EXPECT_EQ(bar->FindWindow(kDblDegreesId)->GetLabel(), "Deg.");
    EXPECT_EQ(bar->FindWindow(kDblPictId)->GetLabel(), "PICT");
    EXPECT_EQ(bar->mouseModeBox->GetString(0), "AtomID");
    EXPECT_EQ(bar->mouseModeBox->GetString(1), "Rotate");
    EXPECT_EQ(axesIndicatorRect, wxRect(0, 0, 84, 88));
    EXPECT_EQ(axesIndicatorCentre, 42.0);
    EXPECT_NEAR(axesIndicatorRadius, 28.35, 1e-12);

    unitaxes();
    bar->Refresh();
    settleevents();
    // The screenshot is taken only when the environment names a directory.
    if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR"))
        savewindowscreenshot(frame, std::string(dir) + "/dblpanel.png");
}

TEST_F(DialogBar, ButtonClicksPassUpToTheWindow)
{
    DBLPanel* bar = makebar();
    std::vector<int> reached;
    // Binding on the frame records each button event that propagates up past the bar, in arrival
    // order.
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { reached.push_back(e.GetId()); });
    for (int id : {kDblRotate2MinusId, kDblReplotId, kDblRevertId, kDblHelpId}) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        wxWindow* button = bar->FindWindow(id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(reached, (std::vector<int>{kDblRotate2MinusId, kDblReplotId, kDblRevertId, kDblHelpId}));
}

TEST_F(DialogBar, UnitAxesDrawBAcrossAndCUpwardsWithThickLabelledHalves)
{
    DBLPanel* bar = makebar();
    unitaxes();
    // For unit axes the reset scale equals the indicator radius of 28.35 checked earlier.
    ResetAxesIndicator();
    EXPECT_NEAR(axesIndicatorScale, 28.35, 1e-12);
    const AxesIndicatorPicture p = AxesIndicatorGeometry();
    EXPECT_EQ(p.labels[0], wxPoint(40, 36));
    EXPECT_EQ(p.labels[1], wxPoint(73, 36));
    EXPECT_EQ(p.labels[2], wxPoint(40, 3));
    const wxPoint m(42, 42);
    const struct {
        const char* name;
        int axis;
        wxPoint negative, positive;
    } axes[] = {
        {"a, along the line of sight", 0, m, m},
        {"b", 1, wxPoint(14, 42), wxPoint(70, 42)},
        {"c", 2, wxPoint(42, 70), wxPoint(42, 14)},
    };
    // Half [0] runs thin from the negative end to the centre, and half [1] runs thick from the
    // centre to the positive end. For b, 42 ± 28.35 rounds to 14 and 70. c points up, so its y
    // falls from 70 to 14. a lies along the line of sight and collapses to the centre.
    for (const auto& a : axes) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(p.lines[a.axis][0].from, a.negative);
        EXPECT_EQ(p.lines[a.axis][0].to, m);
        EXPECT_FALSE(p.lines[a.axis][0].thick);
        EXPECT_EQ(p.lines[a.axis][1].from, m);
        EXPECT_EQ(p.lines[a.axis][1].to, a.positive);
        EXPECT_TRUE(p.lines[a.axis][1].thick);
    }

    const wxImage picture = indicatorpicture(bar);
    // The grey square reaches column 80 and row 80 but leaves rows 84 to 87 of the 88-row picture
    // white.
    EXPECT_EQ(picture.GetRed(2, 80), 192); // light grey square
    EXPECT_EQ(picture.GetGreen(80, 2), 192);
    EXPECT_EQ(picture.GetBlue(2, 86), 255) << "the rectangle's last 4 rows stay unpainted";
    // b: one pixel wide left of the centre, two on the right; c: thin below, thick above.
    EXPECT_EQ(darkincolumn(picture, 24, 36, 48), 1);
    EXPECT_EQ(darkincolumn(picture, 60, 36, 48), 2);
    EXPECT_EQ(darkinrow(picture, 60, 36, 48), 1);
    EXPECT_EQ(darkinrow(picture, 24, 36, 48), 2);
    // The labels are drawn: dark pixels near b's label beyond the line's end.
    int labelPixels = 0;
    // Columns 73 to 83 lie beyond b's line end at x 70, where the label at (73, 36) is drawn.
    for (int x = 73; x < 84; ++x)
        labelPixels += darkincolumn(picture, x, 36, 52);
    EXPECT_GT(labelPixels, 3);
}

TEST_F(DialogBar, AnAxisInTheScreenPlaneCountsAsPointingAtTheViewer)
{
    makebar();
    const struct {
        const char* name;
        double depth;   // x component of b
        double epsilon; // AppState.epsilon
        bool labelledHalfThick;
    } cases[] = {
        {"in the plane", 0.0, 2e-7, true},
        {"in the plane, no tolerance", 0.0, 0.0, true},
        {"just behind, within the tolerance", -1e-7, 2e-7, true},
        {"behind", -0.3, 2e-7, false},
        {"in front", 0.3, 2e-7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The epsilon is set first. Afterwards only cellMatrix[1][0] changes, so b's depth is the
        // single thing that varies between cases.
        AppState.epsilon = c.epsilon;
        unitaxes();
        ModelData.cellMatrix[1][0] = c.depth;
        ResetAxesIndicator();
        const AxesIndicatorPicture p = AxesIndicatorGeometry();
        // In every case exactly one half of b is thick. A depth of zero, or a negative depth
        // within epsilon, counts as facing the viewer, like a positive one.
        EXPECT_EQ(p.lines[1][1].thick, c.labelledHalfThick);
        EXPECT_EQ(p.lines[1][0].thick, !c.labelledHalfThick);
    }
}

TEST_F(DialogBar, WithoutResultsOrWithoutACellTheLastIndicatorStays)
{
    makebar();
    unitaxes();
    ResetAxesIndicator();
    const double scale = axesIndicatorScale;
    for (int results : {0, 1}) {
        SCOPED_TRACE(results ? "all-zero cell" : "no results");
        AppState.resultsPresent = results;
        // When results are absent, a nonzero cell entry is set so that only the missing results
        // can be the reason the indicator stays. The second pass keeps results and leaves the cell
        // all zero.
        model({{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, {});
        if (results == 0)
            ModelData.cellMatrix[0][0] = 5.0;
        ResetAxesIndicator();
        // An unchanged scale shows that the reset kept the previous picture.
        EXPECT_EQ(axesIndicatorScale, scale);
        if (results == 0) {
            EXPECT_EQ(indicatorAxes[0][0], 1.0) << "the last axes are drawn";
        }
    }
    // A fresh indicator, before any reset, draws everything at the centre.
    axesIndicatorScale = 0;
    const AxesIndicatorPicture p = AxesIndicatorGeometry();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.labels[i], wxPoint(40, 36));
        EXPECT_EQ(p.lines[i][0].from, wxPoint(42, 42));
        EXPECT_EQ(p.lines[i][1].to, wxPoint(42, 42));
    }
}

TEST_F(DialogBar, ResetLeavesThePendingTurnAndTheStepTurnsTheAxes)
{
    makebar();
    unitaxes();
    // This leaves a 90-degree turn about a pending in AppState.viewRotation.
    rotateaboutaxis(0, 90.0); // pending: b goes up
    ResetAxesIndicator();
    EXPECT_FALSE(pendingisidentity()) << "painting never drops a pending turn";
    // Applying the pending turn maps b (0, 1, 0) to (0, 0, 1) and c (0, 0, 1) to (0, -1, 0), and
    // sets indicatorAxesCurrent to 1. indicatorCellAxes stays exactly unit b.
    TurnAxesIndicator();
    EXPECT_EQ(indicatorAxesCurrent, 1);
    expectnear3({indicatorAxes[1][0], indicatorAxes[1][1], indicatorAxes[1][2]}, {0, 0, 1}, 1e-12);
    expectnear3({indicatorAxes[2][0], indicatorAxes[2][1], indicatorAxes[2][2]}, {0, -1, 0}, 1e-12);
    expectnear3({indicatorCellAxes[1][0], indicatorCellAxes[1][1], indicatorCellAxes[1][2]},
                {0, 1, 0}, 0.0);
    // A new bar re-derives at its first paint.
    makebar();
    EXPECT_EQ(indicatorAxesCurrent, 0);
}

TEST_F(DialogBar, CursorBoxSetsTheModeActionAndCursorAndANewBarOpensAtTheLastMode)
{
    DBLPanel* bar = makebar();
    EXPECT_EQ(bar->mouseModeBox->GetSelection(), 0);
    // The edge-cursor flag is set so the test can show that selecting a mode clears it.
    atomsEdgeCursor = 1;
    selectmode(bar, 1);
    EXPECT_EQ(atomsMouseMode, 1);
    // Mode 1 sets action 4 and puts customCursor2 on the frame. Mode 0, later in this test, sets
    // action 0, the cross cursor on the frame and the standard cursor on the bar.
    EXPECT_EQ(atomsMouseAction, 4);
    EXPECT_EQ(atomsEdgeCursor, 0);
    EXPECT_TRUE(frame->GetCursor().IsSameAs(*AppState.customCursor2));
    // The new bar takes its initial selection from atomsMouseMode without raising an event, so the
    // globals stay as they were.
    DBLPanel* second = makebar();
    EXPECT_EQ(second->mouseModeBox->GetSelection(), 1);
    EXPECT_EQ(atomsMouseMode, 1) << "opening raises no event";
    selectmode(second, 0);
    EXPECT_EQ(atomsMouseMode, 0);
    EXPECT_EQ(atomsMouseAction, 0);
    EXPECT_TRUE(frame->GetCursor().IsSameAs(*AppState.crossCursor));
    EXPECT_TRUE(second->GetCursor().IsSameAs(*AppState.standardCursor));
}
