// The main window's Window menu and its enable rules, the check marks of the Input and
// Forces menus, activation, help, and the rebuild of the control and plot windows.
#include "mainwin/mainframe.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/windowservices.h"
#include "mainwin/initframe.h"
#include "mainwin/sharedcommands.h"
#include "mainwin/windowrect.h"
#include "dialogs/helppage.h"
#include "mainwin/mainpanel.h"
#include "mainwin/textframe.h"
#include "platform/msgservice.h"

#include <algorithm>

namespace {

// The Input and Forces items that carry a check mark while their count is 1 or more.
struct CheckRule {
    int id;
    const int32_t* count;
};

const CheckRule kCheckRules[] = {
    {kMenuInputAtoms, &ModelData.inputAtomCount},
    {kMenuObserved, &ModelData.obsFreqCount},
    {kMenuBonds, &ModelData.autoBondCount},
    {kMenuAngles, &ModelData.autoAngleCount},
    {kMenuTau, &ModelData.autoTauCount},
    {kMenuPsi, &ModelData.autoPsiCount},
    {kMenuManBonds, &ModelData.manBondCount},
    {kMenuManAngles, &ModelData.manAngleCount},
    {kMenuManTau, &ModelData.manTauCount},
    {kMenuManPsi, &ModelData.manPsiCount},
    {kMenuUreyBradley, &ModelData.ubPolyhedronCount}, // polyhedra, not Urey-Bradley bonds
    {kMenuInterAuto, &ModelData.autoInteractionCount},
    {kMenuInterManual, &ModelData.manInteractionCount},
};

// Selects the window: it becomes active and comes above the others.
void bringtofront(wxWindow* window)
{
    if (!window)
        return;
    window->Show(true);
    window->Raise();
    window->SetFocus();
}

// The plot-window geometry of the record, clamped for a new window.
void placefromrect(const WindowRect& stored, wxPoint& position, wxSize& size)
{
    const WindowRect r = clampwindowrect(stored, kStartupFallbackWidth, kStartupFallbackHeight);
    position = wxPoint(r.x, r.y);
    size = wxSize(r.width, r.height);
}

// A plot window made at its stored place, moved beside the main window while its record is
// not placed yet, and never smaller than its controls; then shown.
void showplotwindow(wxFrame* frame, const WindowRect& stored, wxWindow* main, int cascade)
{
    if (frame == nullptr)
        return;
    const wxRect r = openingrect(stored, kStartupFallbackWidth, kStartupFallbackHeight, main,
                                 frame->GetMinSize(), cascade);
    frame->SetSize(r);
    frame->Show(true);
    // Shown, the window knows its menu bar and frame: its client area is grown where the
    // controls still need more.
    const wxSize need = frame->GetMinClientSize(), have = frame->GetClientSize();
    if (have.x < need.x || have.y < need.y)
        frame->SetClientSize(wxSize(std::max(have.x, need.x), std::max(have.y, need.y)));
}

} // namespace

void MainFrame::OnWindowMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kMenuControlWindow:
        bringtofront(this);
        break;
    case kMenuOutputWindow:
        if (outputOpen)
            bringtofront(outputFrame);
        break;
    case kMenuAtomsWindow:
        if (!atFrame)
            ShowPlotWindow(PlotWindow::Atoms);
        bringtofront(atFrame);
        break;
    case kMenuSpectrumWindow:
        if (!specFrame)
            ShowPlotWindow(PlotWindow::Spectra);
        bringtofront(specFrame);
        break;
    case kMenuBondsWindow:
        if (coordOpen)
            bringtofront(coordFrame);
        break;
    case kMenuMeanSquaresWindow:
        if (meanSquaresOpen)
            bringtofront(meanSquaresFrame);
        break;
    default: // the interactions window: no command opens one
        break;
    }
}

void MainFrame::OnUpdateWindowMenu(wxUpdateUIEvent& event)
{
    switch (event.GetId()) {
    case kMenuOutputWindow:
        event.Enable(outputOpen);
        break;
    // A plot window that was closed opens again while there are results to draw.
    case kMenuAtomsWindow:
        event.Enable(atFrame != nullptr ||
                     (AppState.resultsPresent != 0 && windowServices.atomsWindowMaker));
        break;
    case kMenuSpectrumWindow:
        event.Enable(specFrame != nullptr ||
                     (AppState.resultsPresent != 0 && windowServices.spectraWindowMaker));
        break;
    case kMenuBondsWindow:
        event.Enable(coordOpen);
        break;
    case kMenuInteractionsWindow:
        event.Enable(interactionsOpen);
        break;
    case kMenuMeanSquaresWindow:
        event.Enable(meanSquaresOpen);
        break;
    default:
        break;
    }
}

void MainFrame::OnUpdateCheckMark(wxUpdateUIEvent& event)
{
    for (const CheckRule& rule : kCheckRules) {
        if (rule.id == event.GetId()) {
            event.Check(*rule.count >= 1);
            return;
        }
    }
}

void MainFrame::OnUpdateRecentMenu(wxUpdateUIEvent& event)
{
    event.Enable(hasrecentfiles());
}

void MainFrame::OnActivate(wxActivateEvent& event)
{
    if (panel)
        panel->TransferQuietly(event.GetActive());
    event.Skip();
}

void MainFrame::OnHelp(wxCommandEvent&)
{
    ShowHelpPage("hidd_formvw.htm");
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    ShowAboutBox();
}

void MainFrame::RebuildWindows(bool plots)
{
    Messages().Beep();
    ReplacePanel(wxSize(800, 600));
    panel->SetControlLabel(kPanelFileName, wxString::FromUTF8(AppState.dataFilePath));

    ClosePlotWindows();
    if (plots && AppState.resultsPresent != 0)
        ShowPlotWindows();
    SendSizeEvent();
}

void MainFrame::ShowPlotWindows()
{
    if (ModelData.atomsPlotOn)
        ShowPlotWindow(PlotWindow::Atoms);
    if (ModelData.spectraPlotOn && ShowPlotWindow(PlotWindow::Spectra))
        Raise();
}

bool MainFrame::ShowPlotWindow(PlotWindow which)
{
    wxPoint position;
    wxSize size;
    if (which == PlotWindow::Atoms) {
        if (atFrame || !windowServices.atomsWindowMaker)
            return atFrame != nullptr;
        placefromrect(ModelData.atomsWindowRect, position, size);
        atFrame = windowServices.atomsWindowMaker(this, "Kelnaro Atoms Window", position, size);
        showplotwindow(atFrame, ModelData.atomsWindowRect, this, kCascadeAtoms);
        return atFrame != nullptr;
    }
    if (specFrame || !windowServices.spectraWindowMaker)
        return specFrame != nullptr;
    placefromrect(ModelData.spectraWindowRect, position, size);
    specFrame = windowServices.spectraWindowMaker(this, "Kelnaro Spectra Window", position, size);
    showplotwindow(specFrame, ModelData.spectraWindowRect, this, kCascadeSpectra);
    return specFrame != nullptr;
}
