// The atoms plot window: the structure drawn beside its dialog bar, picking atoms with the
// mouse, turning the view (steps, drags, Revert, continuous rotation) and its commands, with
// the window state the program keeps while it runs.
#pragma once

#include "dialogs/windowservices.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <vector>

class DBLPanel;
class MyEvtHandler;
class wxMenu;
class wxMenuBar;

// Menu ids of the window (the Settings and Window entries, Page Setup, the page margins and
// About are the main window's own commands: they reach it from here).
enum AtFrameMenuId {
    kAtMenuClose = 18770,
    kAtMenuPrint = 18776,
    kAtMenuPageSetup = 18778,
    kAtMenuPageMargins = 18779, // no menu item carries it
    kAtMenuPostScript = 18782,
    kAtMenuRaster = 18784,
    kAtMenuPict = 18785,
    kAtMenuSaveScreen = 18791,
    kAtMenuMolekel = 18793,
    kAtMenuMode = 18852,
    kAtMenuAtomPlot = 18853,
    kAtMenuHelpTopics = 18862,
    kAtMenuOutputWindow = 18890,
    kAtMenuSpectraWindow = 18891,
    kAtMenuBondsWindow = 18892,
    kAtMenuAtomsWindow = 18893,
    kAtMenuInteractionsWindow = 18894,
    kAtMenuControlWindow = 18895,
    kAtMenuCartesianAxes = 18897,
    kAtMenuStructureVector = 18898,
    kAtMenuAlignFace = 18900,
    kAtMenuRemoveRotations = 18902,
    kAtMenuCurrentOrientation = 18903,
    kAtMenuContinuousRotation = 18904,
    kAtMenuAbout = 24561,
};

constexpr const char* kAtomsHelpPage = "hidd_formvw.htm";

// ---- Window state kept for the program run ----
extern wxBitmap* atomsBitmap;  // the plot area as last drawn (markers included); null before
extern int atomsRedraw;        // the next paint runs the renderer into a new atomsBitmap
extern const int atomsBarWidth; // pixels; the dialog bar's width
extern int atomsPlotLeft;      // client x of the plot area's left edge
extern int atomsPlotWidth, atomsPlotHeight; // pixels; the plot area of the last paint
extern wxRect atomsPlotRect;   // client pixels; the plot area
extern int dragBand;           // pixels; width of the left and top edge bands
extern int rightDrag;          // the press came from the right button (or Alt with the left)
extern bool dragging;          // a drag rotation is in progress
extern wxPoint dragStart;      // client pixels; the press, then the last turning drag step
extern int pickMarkerShown;    // pick markers are in atomsBitmap over a saved background
extern bool stepRotationMade;  // a step rotation was made since the program started
extern long atomsRenderCount;  // renderer runs of the window's paints

// The saved plot pixels under the pick markers; left and top in plot-area pixels.
struct PickMarkerBackground {
    wxBitmap* bitmap = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
};
extern PickMarkerBackground pickMarkerBackground;

// Whole seconds of the wall clock: the continuous rotation's frame timing
// (windowServices.atomsAnimationClock) in the program.
long wallclockseconds();

// The program's dialogs and writers behind the window's commands (windowServices.atomsSlots):
// generated atom data, atoms at the cursor, mode selection, atom plot parameters, the
// Molekel file.
AtomsWindowSlots atomswindowslots();
// Says "<name>: this function is not available yet.".
void atomswindownotyet(const char* name);

// The mapping of the last paint: plot-area pixel = (ox + s y, oy - s z) for a model point.
struct AtomsPlotMapping {
    double ox = 0, oy = 0, scale = 0;
};

class AtFrame : public wxFrame {
public:
    AtFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);
    ~AtFrame() override;

    // Redraws the plot at once: sets atomsRedraw and paints the plot area now.
    void Replot();
    void ReplotAfterRotation();
    void ConstrainDialogBar();

    // Step rotation code 0..5: about x, y, z by +, - the bar's step angle.
    void RotateStep(int code);
    // The continuous rotation: its timer starts with the guard pushed in front of the window;
    // stopping it stops the timer and pops and deletes the guard (a closing window does so
    // first, and so do the main window's commands that end the plot windows).
    void RunContinuousRotation();
    // One tick of the frame timer: the next frame once the shown one has stayed its time.
    void AnimationTick();
    void StopContinuousRotation();
    // The rotation's timer runs or its guard is pushed.
    bool RotationActive() const { return frameTimer.IsRunning() || guard != nullptr; }
    // A press at client (x, y): starts a drag or picks the atoms there.
    void HandleMouseDown(int x, int y);
    void PickAtomsAt(int x, int y) { HandleMouseDown(x, y); }
    // The atoms (0-based) whose drawn circles hold client (x, y), front-most first.
    std::vector<int32_t> AtomsAt(int x, int y) const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnRasterFile(wxCommandEvent& event);
    void OnPostScriptOutput(wxCommandEvent& event);
    void OnPictClipboard(wxCommandEvent& event);
    void OnSaveScreen(wxCommandEvent& event);
    void OnMolekelFile(wxCommandEvent& event);
    void OnAlignFace(wxCommandEvent& event);
    void OnCartesianAxes(wxCommandEvent& event);
    void OnContinuousRotation(wxCommandEvent& event);
    void OnCurrentOrientation(wxCommandEvent& event);
    void OnRemoveRotations(wxCommandEvent& event);
    void OnStructureVector(wxCommandEvent& event);
    void OnRotate1Plus(wxCommandEvent& event);
    void OnRotate1Minus(wxCommandEvent& event);
    void OnRotate2Plus(wxCommandEvent& event);
    void OnRotate2Minus(wxCommandEvent& event);
    void OnRotate3Plus(wxCommandEvent& event);
    void OnRotate3Minus(wxCommandEvent& event);
    void OnReplot(wxCommandEvent& event);
    void OnRevert(wxCommandEvent& event);
    void OnDialogBarHelp(wxCommandEvent& event);
    void OnModeButton(wxCommandEvent& event);
    void OnParamsButton(wxCommandEvent& event);
    void OnPrintButton(wxCommandEvent& event);
    void OnRasterButton(wxCommandEvent& event);
    void OnPictButton(wxCommandEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnHelpTopics(wxCommandEvent& event);
    // Page Setup, the page margins and About: the main window's commands, handed to it.
    void OnMainWindowCommand(wxCommandEvent& event);

    DBLPanel* dialogBar = nullptr;
    wxMenu* fileMenu = nullptr;
    wxMenu* rotateMenu = nullptr;
    wxMenu* windowMenu = nullptr;
    wxMenu* helpMenu = nullptr;
    wxMenu* settingsMenu = nullptr;
    wxMenuBar* menuBar = nullptr;
    AtomsPlotMapping mapping;

private:
    class FrameTimer : public wxTimer {
    public:
        explicit FrameTimer(AtFrame* frame) : owner(frame) {}
        void Notify() override { owner->AnimationTick(); }
        AtFrame* owner;
    };

    void BuildMenus();
    void DrawPlot(wxDC& window);
    void EndDrag();
    void SetRotateCursor(int x, int y);
    void DragRotate(int x, int y);
    void MarkAtoms(const std::vector<int32_t>& hits, double r);
    void RefreshIndicator(bool erase);

    FrameTimer frameTimer{this};
    MyEvtHandler* guard = nullptr;
    double frameRotation[3][3] = {}; // one frame of the continuous rotation
    long frameShownAt = 0;           // clock seconds; when the last frame was drawn
    bool frameDue = true;            // the first frame runs at the first tick

    wxDECLARE_EVENT_TABLE();
};

// The maker the main window calls: bounds the geometry, builds the window (not shown).
wxFrame* makeatomswindow(wxWindow* parent, const wxString& title, const wxPoint& position,
                         const wxSize& size);
