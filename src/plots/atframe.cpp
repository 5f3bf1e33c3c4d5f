// The atoms plot window: construction, menus and event table, painting through the off-screen
// bitmap, sizing, closing, and the commands that do not turn the view.
#include "plots/atframe.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/helppage.h"
#include "dialogs/validators.h"
#include "dialogs/windowservices.h"
#include "model/applyrotation.h"
#include "manual/catcurs.h"
#include "manual/cgenat.h"
#include "model/plotorder.h"
#include "output/cpict.h"
#include "output/cpostsc.h"
#include "output/craster.h"
#include "output/pictwrite.h"
#include "output/printgraphics.h"
#include "params/catmparam.h"
#include "params/cmodes.h"
#include "platform/msgservice.h"
#include "plots/atomsplot.h"
#include "plots/dblpanel.h"
#include "plots/drawqdpage.h"
#include "plots/myevthandler.h"
#include "solve/molekel.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/layout.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

// Every atoms window shares this for the program run. Each constructor, the destructor and each
// full redraw in DrawPlot delete the old bitmap before replacing or clearing it, so only one lives
// at a time.
wxBitmap* atomsBitmap = nullptr;
int atomsRedraw = 0;
const int atomsBarWidth = kDblBarWidth;
int atomsPlotLeft = 0;
int atomsPlotWidth = 0, atomsPlotHeight = 0;
wxRect atomsPlotRect;
int dragBand = 0;
int rightDrag = 0;
bool dragging = false;
wxPoint dragStart;
int pickMarkerShown = 0;
// While this is false, OnReplot skips applyrotation and only redraws.
bool stepRotationMade = false;
long atomsRenderCount = 0;
PickMarkerBackground pickMarkerBackground;

// Pixels of plot the window keeps beside its bar however small it is made.
constexpr int kMinPlotSide = 200;

// Whole seconds from the toolkit's UTC clock, so any timing built on it moves in steps of one
// second.
long wallclockseconds()
{
    return static_cast<long>(wxGetUTCTime());
}

namespace {

// Dots per inch the screen plot is drawn at.
constexpr double kScreenDpi = 72.0;
// Replaces a negative displacement scale typed into the bar.
constexpr double kDefaultVectorScale = 50.0;
// Edge bands: this fraction of the half width of the plot.
constexpr double kDragBandFraction = 0.2;

// Each slot builds its dialog on the stack and runs it with the window as parent; the dialog
// object ends when the slot returns.
void runmodeselection(wxWindow* parent)
{
    Cmodes dialog;
    dialog.Run(parent);
}

void runatomplotparameters(wxWindow* parent)
{
    Catmparam dialog;
    dialog.Run(parent);
}

void rungeneratedatom(int32_t index, wxWindow* parent)
{
    Cgenat dialog;
    dialog.Run(index, parent);
}

void runatomsatcursor(int32_t count, const int32_t* indices, wxWindow* parent)
{
    Catcurs dialog;
    dialog.Run(count, indices, parent);
}

} // namespace

AtomsWindowSlots atomswindowslots()
{
    AtomsWindowSlots slots;
    slots.generatedAtom = rungeneratedatom;
    slots.atomsAtCursor = runatomsatcursor;
    slots.modeSelection = runmodeselection;
    slots.atomPlotParameters = runatomplotparameters;
    // The Molekel writer takes no window, so the parent is ignored.
    slots.molekelFile = [](wxWindow*) { writemolekelfile(); };
    return slots;
}

void atomswindownotyet(const char* name)
{
    infomessage("%s: this function is not available yet.", name);
}

// The window's commands, its bar's buttons (their clicks rise from the bar), and its paint,
// size, close and mouse events. Page Setup, the page margins (no menu item carries them) and
// About are the main window's commands, handed to it. The Settings and Window entries have no
// row: an unhandled command rises to the parent, the main window, which serves them and
// enables the Window entries through its update rules.
wxBEGIN_EVENT_TABLE(AtFrame, wxFrame)
    EVT_MENU(kAtMenuClose, AtFrame::OnClose)
    EVT_MENU(kAtMenuPrint, AtFrame::OnPrint)
    EVT_MENU(kAtMenuPageSetup, AtFrame::OnMainWindowCommand)
    EVT_MENU(kAtMenuPageMargins, AtFrame::OnMainWindowCommand)
    EVT_MENU(kAtMenuRaster, AtFrame::OnRasterFile)
    EVT_MENU(kAtMenuPostScript, AtFrame::OnPostScriptOutput)
    EVT_MENU(kAtMenuPict, AtFrame::OnPictClipboard)
    EVT_MENU(kAtMenuSaveScreen, AtFrame::OnSaveScreen)
    EVT_MENU(kAtMenuMolekel, AtFrame::OnMolekelFile)
    EVT_MENU(kAtMenuAlignFace, AtFrame::OnAlignFace)
    EVT_MENU(kAtMenuCartesianAxes, AtFrame::OnCartesianAxes)
    EVT_MENU(kAtMenuContinuousRotation, AtFrame::OnContinuousRotation)
    EVT_MENU(kAtMenuCurrentOrientation, AtFrame::OnCurrentOrientation)
    EVT_MENU(kAtMenuRemoveRotations, AtFrame::OnRemoveRotations)
    EVT_MENU(kAtMenuStructureVector, AtFrame::OnStructureVector)
    EVT_BUTTON(kDblRotate1PlusId, AtFrame::OnRotate1Plus)
    EVT_BUTTON(kDblRotate1MinusId, AtFrame::OnRotate1Minus)
    EVT_BUTTON(kDblRotate2PlusId, AtFrame::OnRotate2Plus)
    EVT_BUTTON(kDblRotate2MinusId, AtFrame::OnRotate2Minus)
    EVT_BUTTON(kDblRotate3PlusId, AtFrame::OnRotate3Plus)
    EVT_BUTTON(kDblRotate3MinusId, AtFrame::OnRotate3Minus)
    EVT_BUTTON(kDblReplotId, AtFrame::OnReplot)
    EVT_BUTTON(kDblRevertId, AtFrame::OnRevert)
    EVT_BUTTON(kDblHelpId, AtFrame::OnDialogBarHelp)
    EVT_BUTTON(kDblModeId, AtFrame::OnModeButton)
    EVT_BUTTON(kDblParamsId, AtFrame::OnParamsButton)
    EVT_BUTTON(kDblPrintId, AtFrame::OnPrintButton)
    EVT_BUTTON(kDblRasterId, AtFrame::OnRasterButton)
    EVT_BUTTON(kDblPictId, AtFrame::OnPictButton)
    EVT_PAINT(AtFrame::OnPaint)
    EVT_SIZE(AtFrame::OnSize)
    EVT_CLOSE(AtFrame::OnCloseWindow)
    EVT_LEFT_DOWN(AtFrame::OnLeftDown)
    EVT_LEFT_UP(AtFrame::OnLeftUp)
    EVT_RIGHT_DOWN(AtFrame::OnRightDown)
    EVT_RIGHT_UP(AtFrame::OnRightUp)
    EVT_MOTION(AtFrame::OnMotion)
    EVT_LEFT_DCLICK(AtFrame::OnLeftDClick)
    EVT_MENU(kAtMenuHelpTopics, AtFrame::OnHelpTopics)
    EVT_MENU(kAtMenuAbout, AtFrame::OnMainWindowCommand)
    // The toolkit takes the mouse back from a drag (a dialog opening, say): the drag ends.
    EVT_MOUSE_CAPTURE_LOST(AtFrame::OnCaptureLost)
wxEND_EVENT_TABLE()

AtFrame::AtFrame(wxWindow* parent, const wxString& title, const wxPoint& position,
                 const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    // The window state lives in globals that outlive any one window, so a new window clears what a
    // previous one left: no animation or drag, no bitmap, a full render at the first paint and no
    // pick markers.
    atomsAnimating = false;
    dragging = false;
    delete atomsBitmap;
    atomsBitmap = nullptr;
    atomsRedraw = 0;
    pickMarkerShown = 0;
    // -1 marks each remembered pick slot as holding no atom.
    for (int32_t& a : ModelData.lastPickedAtoms)
        a = -1;
    SetTitle(title);

    dialogBar = new DBLPanel(this, -1, wxPoint(0, 0), wxDefaultSize, wxSIMPLE_BORDER, "DialogBar");
    ConstrainDialogBar();

    // Mouse mode 1 takes the second custom cursor and any other mode takes the cross; a cursor
    // that was never loaded leaves the default.
    wxCursor* cursor = atomsMouseMode == 1 ? AppState.customCursor2 : AppState.crossCursor;
    if (cursor)
        SetCursor(*cursor);
    atomsEdgeCursor = 0;
    BuildMenus();
    // Never shorter than the bar's column of controls, nor without room for a plot.
    SetMinClientSize(wxSize(kDblBarWidth + kMinPlotSide, dialogBar->GetMinSize().y));
}

AtFrame::~AtFrame()
{
    // The rotation and any drag are ended first. Then the shared bitmaps are freed and reset so a
    // later window starts from nothing.
    StopContinuousRotation();
    if (HasCapture())
        ReleaseMouse();
    dragging = false;
    delete atomsBitmap;
    atomsBitmap = nullptr;
    delete pickMarkerBackground.bitmap;
    pickMarkerBackground = PickMarkerBackground{};
    pickMarkerShown = 0;
    const wxPoint p = GetPosition();
    const wxSize s = GetSize();
    WindowRect& r = ModelData.atomsWindowRect;
    // The outer frame's position and size, not the client area, are stored in ModelData.
    r.x = p.x, r.y = p.y, r.width = s.x, r.height = s.y;
    // The gone notice is optional: without a registered callback nothing else hears of the
    // closing.
    if (windowServices.atomsWindowGone)
        windowServices.atomsWindowGone();
}

void AtFrame::ConstrainDialogBar()
{
    // The bar is pinned to the left, top and bottom edges at a fixed width. SetAutoLayout makes
    // each Layout call, as in OnSize, apply these constraints.
    auto* c = new wxLayoutConstraints;
    c->left.SameAs(this, wxLeft);
    c->top.SameAs(this, wxTop);
    c->bottom.SameAs(this, wxBottom);
    c->width.Absolute(atomsBarWidth);
    dialogBar->SetConstraints(c);
    SetAutoLayout(true);
}

void AtFrame::BuildMenus()
{
    fileMenu = new wxMenu;
    fileMenu->Append(kAtMenuClose, "&Close\tCtrl+W");
    fileMenu->AppendSeparator();
    fileMenu->Append(kAtMenuPrint, "&Print\tCtrl+P");
    fileMenu->Append(kAtMenuPageSetup, "&Page Set&up...");
    fileMenu->AppendSeparator();
    fileMenu->Append(kAtMenuRaster, "&Raster File...");
    fileMenu->Append(kAtMenuPict, "PICT-Clipboard");
    fileMenu->Append(kAtMenuPostScript, "&PostScript Output...");
    fileMenu->Append(kAtMenuSaveScreen, "&Save Screen");
    fileMenu->Append(kAtMenuMolekel, "&Molekel File");

    rotateMenu = new wxMenu;
    rotateMenu->Append(kAtMenuCartesianAxes, "&Cartesian Axes...");
    rotateMenu->Append(kAtMenuStructureVector, "Structure &Vector...");
    rotateMenu->Append(kAtMenuAlignFace, "&Align Face or Vector...");
    rotateMenu->Append(kAtMenuRemoveRotations, "&Remove Rotations...");
    rotateMenu->Append(kAtMenuCurrentOrientation, "C&urrent Orientation...");
    rotateMenu->Append(kAtMenuContinuousRotation, "C&ontinuous Rotation...");

    settingsMenu = new wxMenu;
    settingsMenu->Append(kAtMenuMode, "&Mode...");
    settingsMenu->Append(kAtMenuAtomPlot, "&Atom Plot Parameters...");

    windowMenu = new wxMenu;
    windowMenu->Append(kAtMenuControlWindow, "&Control Window...");
    windowMenu->Append(kAtMenuOutputWindow, "&Output Window...");
    windowMenu->Append(kAtMenuAtomsWindow, "&Atoms Plot Window...");
    windowMenu->Append(kAtMenuSpectraWindow, "&Spectra Plot Window...");
    windowMenu->Append(kAtMenuBondsWindow, "&Bonds & Angles Window...");
    windowMenu->Append(kAtMenuInteractionsWindow, "&Interactions Window...");

    helpMenu = new wxMenu;
    helpMenu->Append(kAtMenuHelpTopics, "&KELNARO Help Topics...\tCtrl+H", "Show Help Topics");
    helpMenu->AppendSeparator();
    helpMenu->Append(kAtMenuAbout, "&About KELNARO...\tCtrl+A", "Show about dialog");

    menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(rotateMenu, "&Rotate");
    menuBar->Append(settingsMenu, "&Settings");
    menuBar->Append(windowMenu, "&Window");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);
}

// ---- PAINTING ----

void AtFrame::Replot()
{
    // The flag is set before the refresh so the paint that follows renders anew instead of copying
    // the old bitmap. Only the area right of the bar is invalidated, clamped to at least 1 by 1 so
    // a window no wider than the bar still gives a valid rectangle. Update then paints it now
    // rather than at the next idle.
    atomsRedraw = 1;
    const wxSize client = GetClientSize();
    RefreshRect(wxRect(atomsBarWidth, 0, std::max(client.x - atomsBarWidth, 1),
                       std::max(client.y, 1)),
                false);
    Update();
}

void AtFrame::OnPaint(wxPaintEvent& event)
{
    wxPaintDC dc(this);
    DrawPlot(dc);
}

void AtFrame::DrawPlot(wxDC& window)
{
    // Until the data state passes 1 there is nothing to plot, so the whole client area is cleared
    // to the window's background.
    if (AppState.dataState <= 1 || dialogBar == nullptr) {
        window.SetBackground(wxBrush(GetBackgroundColour()));
        window.Clear();
        return;
    }
    double scale = 0.0;
    // When the field cannot be read the scale is 0. A negative value is replaced by 50, so "-3"
    // draws at 50 while 0 stays 0.
    if (!scanleadingdouble(dialogBar->scaleField->GetValue().ToStdString(), scale))
        scale = 0.0;
    ModelData.atomPlotScale = scale < 0.0 ? kDefaultVectorScale : scale;
    AppState.drawPort = &window;
    ModelData.plotTitleEnabled = 1;

    // The plot area is the client area right of the bar, and its centre becomes the drawing
    // origin: a 600 by 400 plot area puts the origin at (300, 200).
    atomsPlotLeft = atomsBarWidth;
    const wxSize client = GetClientSize();
    atomsPlotRect = wxRect(atomsPlotLeft, 0, client.x - atomsBarWidth, client.y);
    AppState.outputMonochrome = 0;
    atomsPlotWidth = client.x - atomsBarWidth;
    atomsPlotHeight = client.y;
    AppState.drawOriginX = atomsPlotWidth / 2.0;
    AppState.drawOriginY = atomsPlotHeight / 2.0;
    ModelData.plotHeight = atomsPlotHeight;
    // The edge bands are a fifth of the half width: with the origin at x 300 they are 60 pixels
    // wide.
    dragBand = static_cast<int>(kDragBandFraction * AppState.drawOriginX);
    AppState.outputDpi = kScreenDpi;
    AppState.outputScale = fitatomsview(AppState.drawOriginX, AppState.drawOriginY);
    // The origin and scale of this paint are recorded together, matching the bitmap drawn below.
    mapping = {AppState.drawOriginX, AppState.drawOriginY, AppState.outputScale};
    // A plot area with no width or height draws nothing. The globals above are already updated and
    // atomsRedraw stays as it was, so the next paint with room still renders.
    if (atomsPlotWidth <= 0 || atomsPlotHeight <= 0)
        return;

    // Only a requested redraw runs the renderer; every other paint copies the saved bitmap. A new
    // bitmap has no pick markers, hence the reset.
    if (atomsRedraw) {
        pickMarkerShown = 0;
        delete atomsBitmap;
        atomsBitmap = new wxBitmap(atomsPlotWidth, atomsPlotHeight);
        {
            // The memory context is scoped so the bitmap is released from it before it is drawn.
            // drawPort is pointed back at the window before that context is destroyed.
            wxMemoryDC memory(*atomsBitmap);
            AppState.drawPort = &memory;
            ++atomsRenderCount;
            drawatomsplot(1, 0);
            AppState.drawPort = &window;
        }
        atomsRedraw = 0;
    }
    // A bitmap that failed to build is not drawn, and the flag makes the next paint try again.
    if (atomsBitmap && atomsBitmap->IsOk()) {
        window.DrawBitmap(*atomsBitmap, atomsPlotLeft, 0, false);
    } else {
        atomsRedraw = 1;
    }
}

void AtFrame::OnSize(wxSizeEvent& event)
{
    if (dialogBar == nullptr)
        return;
    // Layout applies the bar's constraints. The plot rectangle keeps atomsPlotLeft from the last
    // paint and takes the new client size, then the plot is repainted in full.
    Layout();
    const wxSize client = GetClientSize();
    atomsPlotRect = wxRect(atomsPlotLeft, 0, client.x - atomsBarWidth, client.y);
    Replot();
    // The bar is refreshed too, with its background erased.
    dialogBar->Refresh(true);
}

// ---- CLOSING ----

void AtFrame::OnClose(wxCommandEvent& event)
{
    Close(true);
}

void AtFrame::OnCloseWindow(wxCloseEvent& event)
{
    // The rotation and any mouse capture end before the window is hidden and handed to Destroy,
    // which deletes it later; the destructor repeats both steps.
    StopContinuousRotation();
    if (HasCapture())
        ReleaseMouse();
    Hide();
    Destroy();
}

// ---- COMMANDS ----

void AtFrame::OnPrint(wxCommandEvent& event)
{
    AppState.printSource = 0;
    printgraphics(drawqdpage);
}

void AtFrame::OnRasterFile(wxCommandEvent& event)
{
    Craster dialog;
    dialog.Run(0, this, "Atoms Window");
}

void AtFrame::OnPostScriptOutput(wxCommandEvent& event)
{
    Cpostsc dialog;
    dialog.Run(0, this, "Atoms Window");
}

void AtFrame::OnPictClipboard(wxCommandEvent& event)
{
    Cpict dialog;
    dialog.Run(0, this, "Atoms Window");
}

void AtFrame::OnSaveScreen(wxCommandEvent& event)
{
    // Hands over the shared off-screen bitmap, which is null before the first paint renders.
    savescreen(this, atomsBitmap);
}

void AtFrame::OnMolekelFile(wxCommandEvent& event)
{
    // A slot left unset gives the not-available notice instead.
    if (windowServices.atomsSlots.molekelFile)
        windowServices.atomsSlots.molekelFile(this);
    else
        atomswindownotyet("Molekel File");
}

void AtFrame::OnReplot(wxCommandEvent& event)
{
    // Pending rotations are applied only after a step rotation has been made. Then the plot
    // renders again and the indicator is redrawn with erasing.
    if (stepRotationMade)
        applyrotation();
    Replot();
    RefreshIndicator(true);
}

void AtFrame::OnDialogBarHelp(wxCommandEvent& event)
{
    ShowHelpPage(kDialogBarHelpPage);
}

void AtFrame::OnHelpTopics(wxCommandEvent& event)
{
    ShowHelpPage(kAtomsHelpPage);
}

void AtFrame::OnModeButton(wxCommandEvent& event)
{
    if (windowServices.atomsSlots.modeSelection)
        windowServices.atomsSlots.modeSelection(this);
    else
        atomswindownotyet("Mode");
    // The plot is redrawn whatever the dialog did, by going through the Replot button's handler.
    OnReplot(event);
}

void AtFrame::OnParamsButton(wxCommandEvent& event)
{
    if (windowServices.atomsSlots.atomPlotParameters)
        windowServices.atomsSlots.atomPlotParameters(this);
    else
        atomswindownotyet("Atom Plot Parameters");
    // The data is marked modified whatever the dialog's outcome, before the redraw.
    AppState.dataModified = 1;
    OnReplot(event);
}

void AtFrame::OnPrintButton(wxCommandEvent& event)
{
    // The bar's output buttons reuse the menu handlers, so both paths behave alike.
    OnPrint(event);
}

void AtFrame::OnRasterButton(wxCommandEvent& event)
{
    OnRasterFile(event);
}

void AtFrame::OnPictButton(wxCommandEvent& event)
{
    OnPictClipboard(event);
}

void AtFrame::OnMainWindowCommand(wxCommandEvent& event)
{
    // The parent's handler processes the same event object; a window without a parent drops the
    // command.
    if (wxWindow* main = GetParent())
        main->GetEventHandler()->ProcessEvent(event);
}

wxFrame* makeatomswindow(wxWindow* parent, const wxString& title, const wxPoint& position,
                         const wxSize& size)
{
    // The frame is built but not shown.
    return new AtFrame(parent, title, position, size);
}
