// The main window: construction with its six menus, the event table through which every
// command of a data set enters, and the replacement of its control window.
#include "mainwin/mainframe.h"

#include "base/appstate.h"
#include "mainwin/lifecycle.h"
#include "mainwin/initframe.h"
#include "mainwin/myapp.h"
#include "mainwin/windowmenu.h"
#include "mainwin/mainpanel.h"
#include "output/printdialogs.h"
#include "platform/ui/proxyfile.h"

#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>

// Null while only the start-up window is up. ShowMainWindow sets it when it creates a frame, and
// the destructor clears it only while it still points at the frame being destroyed.
// SaveChangesQuestion treats null as nothing to save.
MainFrame* mainFrame = nullptr;

namespace {

// The range the event table sends to OnRecentFile. DoOpenRecentFile subtracts the first id to get
// the history entry, so 5053 opens entry 2.
constexpr int kRecentFirstId = kRecentFileFirstId;                        // 5051
constexpr int kRecentLastId = kRecentFileFirstId + kRecentFileCount - 1; // 5059

// The control window's size when the frame makes it.
const wxSize kPanelSize(800, 600);

// One row of a menu table, turned into a menu item by appenditems.
struct MenuItem {
    // Label, help and kind of a separator row are never read.
    int id;             // 0: a separator
    const char* label;
    const char* help;
    wxItemKind kind;
};

// Short names that keep the table rows readable. Check items get their marks from
// OnUpdateCheckMark, not from the click.
constexpr wxItemKind kNormal = wxITEM_NORMAL;
constexpr wxItemKind kCheck = wxITEM_CHECK;

// The Input menu, with two separators. Input Atoms and Observed are check items, matching their
// EVT_UPDATE_UI entries.
const MenuItem kInputItems[] = {
    {kMenuTitleAxes, "&Title/Axes...", "", kNormal},
    {kMenuSymmetry, "&Symmetry...", "", kNormal},
    {kMenuRotations, "&Rotations...", "", kNormal},
    {kMenuInputAtoms, "&Input Atoms...", "", kCheck},
    {kMenuAtomTypes, "&Atom Types...", "", kNormal},
    {kMenuIsotopes, "&Isotopes...", "", kNormal},
    {0, nullptr, nullptr, kNormal},
    {kMenuSpecies, "&Species...", "", kNormal},
    {kMenuObserved, "&Observed...", "", kCheck},
    {0, nullptr, nullptr, kNormal},
    {kMenuRemoveSymmetry, "&Remove Symmetry...", "", kNormal},
};

// The automatic force items go straight into the Forces menu. The manual ones below have the same
// labels and are told apart only by their submenu and ids.
const MenuItem kAutoForceItems[] = {
    {kMenuBonds, "&Bonds...", "", kCheck},
    {kMenuAngles, "&Angles...", "", kCheck},
    {kMenuTau, "&Tau Torsion Angles...", "", kCheck},
    {kMenuPsi, "&Psi Bond-Plane Angles...", "", kCheck},
};

// Appended to the Manual Forces submenu, not to the Forces menu itself.
const MenuItem kManualForceItems[] = {
    {kMenuManBonds, "&Bonds...", "", kCheck},
    {kMenuManAngles, "&Angles...", "", kCheck},
    {kMenuManTau, "&Tau Torsion Angles...", "", kCheck},
    {kMenuManPsi, "&Psi Bond-Plane Angles...", "", kCheck},
};

// The part of the Forces menu after the Manual Forces submenu. Only the first three rows carry
// check marks.
const MenuItem kOtherForceItems[] = {
    {kMenuUreyBradley, "&Urey-Bradley...", "", kCheck},
    {kMenuInterAuto, "&Interactions - Automatic...", "", kCheck},
    {kMenuInterManual, "&Interactions - Manual...", "", kCheck},
    {kMenuWriteForceFile, "&Write Force File...", "", kNormal},
    {kMenuReadForceFile, "&Read Force File...", "", kNormal},
    {kMenuUseCartesian, "&Use Cartesian Forces...", "", kNormal},
    {kMenuWriteCartesian, "&Write Cartesian File...", "", kNormal},
    {kMenuConvertCartesian, "&Convert Cartesian to Internal...", "", kNormal},
};

// The Settings menu. The Mode, Atom Plot, Spectra, NRVS and Read Observed items have their own
// handlers; the rest share OnSettingsMenu.
const MenuItem kSettingsItems[] = {
    {kMenuBasic, "&Basic Parameters...", "", kNormal},
    {kMenuListing, "&Listing...", "", kNormal},
    {kMenuMode, "&Mode...", "", kNormal},
    {kMenuAtomPlot, "&Atom Plot Parameters...", "", kNormal},
    {kMenuSpectraParams, "&Spectra Parameters...", "", kNormal},
    {kMenuNrvsParams, "&NRVS Parameters...", "", kNormal},
    {kMenuReadObserved, "Read &Observed Spectra...", "", kNormal},
    {kMenuReadDefaults, "&Read Defaults...", "", kNormal},
    {kMenuSaveDefaults, "&Save Defaults...", "", kNormal},
    {kMenuReadArchive, "&Read archi&ve SCRPTR and DEFAULTS...", "", kNormal},
    {kMenuSaveArchive, "&Save archive SCRPTR and &DEFAULTS...", "", kNormal},
};

// N comes from the array itself, so a row added to a table needs no count kept elsewhere.
template <size_t N>
void appenditems(wxMenu* menu, const MenuItem (&items)[N])
{
    for (const MenuItem& item : items) {
        if (item.id == 0)
            menu->AppendSeparator();
        else
            menu->Append(item.id, item.label, item.help, item.kind);
    }
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    // File
    EVT_MENU(kMenuNew, MainFrame::OnNew)
    EVT_MENU(kMenuOpen, MainFrame::OnOpen)
    EVT_MENU(kMenuSave, MainFrame::OnSave)
    EVT_MENU(kMenuSaveAs, MainFrame::OnSaveAs)
    EVT_MENU(kMenuClose, MainFrame::OnCloseFile)
    EVT_MENU_RANGE(kRecentFirstId, kRecentLastId, MainFrame::OnRecentFile)
    EVT_MENU(kMenuImport, MainFrame::OnImportFile)
    EVT_MENU(kMenuPageSetup, MainFrame::OnPageSetup)
    EVT_MENU(kMenuPageMargins, MainFrame::OnPageMargins)
    EVT_MENU(kMenuQuit, MainFrame::OnQuit)
    // Input
    EVT_MENU(kMenuTitleAxes, MainFrame::OnInputMenu)
    EVT_MENU(kMenuSymmetry, MainFrame::OnSymmetry)
    EVT_MENU(kMenuRotations, MainFrame::OnInputMenu)
    EVT_MENU(kMenuInputAtoms, MainFrame::OnInputAtoms)
    EVT_MENU(kMenuAtomTypes, MainFrame::OnInputMenu)
    EVT_MENU(kMenuIsotopes, MainFrame::OnInputMenu)
    EVT_MENU(kMenuSpecies, MainFrame::OnInputMenu)
    EVT_MENU(kMenuObserved, MainFrame::OnInputMenu)
    EVT_MENU(kMenuRemoveSymmetry, MainFrame::OnRemoveSymmetry)
    // Forces
    EVT_MENU(kMenuBonds, MainFrame::OnBonds)
    EVT_MENU(kMenuAngles, MainFrame::OnAngles)
    EVT_MENU(kMenuTau, MainFrame::OnTau)
    EVT_MENU(kMenuPsi, MainFrame::OnPsi)
    EVT_MENU(kMenuManBonds, MainFrame::OnManualBonds)
    EVT_MENU(kMenuManAngles, MainFrame::OnManualAngles)
    EVT_MENU(kMenuManTau, MainFrame::OnManualTau)
    EVT_MENU(kMenuManPsi, MainFrame::OnManualPsi)
    EVT_MENU(kMenuUreyBradley, MainFrame::OnForcesMenu)
    EVT_MENU(kMenuInterAuto, MainFrame::OnForcesMenu)
    EVT_MENU(kMenuInterManual, MainFrame::OnForcesMenu)
    EVT_MENU(kMenuWriteForceFile, MainFrame::OnForcesMenu)
    EVT_MENU(kMenuReadForceFile, MainFrame::OnForcesMenu)
    EVT_MENU(kMenuUseCartesian, MainFrame::OnForcesMenu)
    EVT_MENU(kMenuWriteCartesian, MainFrame::OnWriteCartesianFile)
    EVT_MENU(kMenuConvertCartesian, MainFrame::OnForcesMenu)
    // Settings
    EVT_MENU(kMenuBasic, MainFrame::OnSettingsMenu)
    EVT_MENU(kMenuListing, MainFrame::OnSettingsMenu)
    EVT_MENU(kMenuMode, MainFrame::OnMode)
    EVT_MENU(kMenuAtomPlot, MainFrame::OnAtomPlotParams)
    EVT_MENU(kMenuSpectraParams, MainFrame::OnSpectraParams)
    EVT_MENU(kMenuNrvsParams, MainFrame::OnNrvsParams)
    EVT_MENU(kMenuReadObserved, MainFrame::OnReadObservedSpectra)
    EVT_MENU(kMenuReadDefaults, MainFrame::OnSettingsMenu)
    EVT_MENU(kMenuSaveDefaults, MainFrame::OnSettingsMenu)
    EVT_MENU(kMenuReadArchive, MainFrame::OnSettingsMenu)
    EVT_MENU(kMenuSaveArchive, MainFrame::OnSettingsMenu)
    // Window
    EVT_MENU(kMenuControlWindow, MainFrame::OnWindowMenu)
    EVT_MENU(kMenuOutputWindow, MainFrame::OnWindowMenu)
    EVT_MENU(kMenuAtomsWindow, MainFrame::OnWindowMenu)
    EVT_MENU(kMenuSpectrumWindow, MainFrame::OnWindowMenu)
    EVT_MENU(kMenuBondsWindow, MainFrame::OnWindowMenu)
    EVT_MENU(kMenuInteractionsWindow, MainFrame::OnWindowMenu)
    EVT_MENU(kMenuMeanSquaresWindow, MainFrame::OnWindowMenu)
    // Help
    EVT_MENU(kMenuHelpTopics, MainFrame::OnHelp)
    EVT_MENU(kMenuAbout, MainFrame::OnAbout)
    // Check marks of the Input and Forces menus
    EVT_UPDATE_UI(kMenuInputAtoms, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuObserved, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuBonds, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuAngles, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuTau, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuPsi, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuManBonds, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuManAngles, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuManTau, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuManPsi, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuUreyBradley, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuInterAuto, MainFrame::OnUpdateCheckMark)
    EVT_UPDATE_UI(kMenuInterManual, MainFrame::OnUpdateCheckMark)
    // Window items that are enabled only while their window is open
    EVT_UPDATE_UI(kMenuOutputWindow, MainFrame::OnUpdateWindowMenu)
    EVT_UPDATE_UI(kMenuAtomsWindow, MainFrame::OnUpdateWindowMenu)
    EVT_UPDATE_UI(kMenuSpectrumWindow, MainFrame::OnUpdateWindowMenu)
    EVT_UPDATE_UI(kMenuBondsWindow, MainFrame::OnUpdateWindowMenu)
    EVT_UPDATE_UI(kMenuInteractionsWindow, MainFrame::OnUpdateWindowMenu)
    EVT_UPDATE_UI(kMenuMeanSquaresWindow, MainFrame::OnUpdateWindowMenu)
    EVT_UPDATE_UI(kMenuRecent, MainFrame::OnUpdateRecentMenu)
    // Control window
    EVT_BUTTON(kPanelCalculate, MainFrame::OnCalculate)
    EVT_BUTTON(kPanelOpen, MainFrame::OnOpen)
    EVT_BUTTON(kPanelClose, MainFrame::OnCloseFile)
    EVT_BUTTON(kPanelSave, MainFrame::OnSave)
    EVT_BUTTON(kPanelSaveAs, MainFrame::OnSaveAs)
    EVT_BUTTON(kPanelHelp, MainFrame::OnHelp)
    EVT_BUTTON(kPanelListings, MainFrame::OnPanelDialogButton)
    EVT_BUTTON(kPanelSpectraParams, MainFrame::OnPanelDialogButton)
    EVT_BUTTON(kPanelAtomsParams, MainFrame::OnPanelDialogButton)
    EVT_BUTTON(kPanelSetFile, MainFrame::OnSetCartesianFile)
    EVT_BUTTON(kPanelMeanSquares, MainFrame::OnMeanSquares)
    EVT_BUTTON(kPanelIsotopes, MainFrame::OnPanelDialogButton)
    EVT_BUTTON(kPanelForceList, MainFrame::OnForceList)
    EVT_BUTTON(kPanelNrvsParams, MainFrame::OnNrvsParamsButton)
    EVT_CHECKBOX(kPanelNrvs, MainFrame::OnNrvsCheck)
    EVT_RADIOBOX(kPanelLeastSquares, MainFrame::OnLeastSquaresMode)
    // The frame
    EVT_CLOSE(MainFrame::OnCloseWindow)
    EVT_ACTIVATE(MainFrame::OnActivate)
wxEND_EVENT_TABLE()
// clang-format on

MainFrame::MainFrame(wxWindow* parent, const wxString& title, const wxPoint& position,
                     const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    atFrame = nullptr;
    specFrame = nullptr;
    // The control window is the frame's one sizer item, so that a replaced panel that is still
    // waiting for deletion takes no part in the layout.
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // Must follow SetSizer: ReplacePanel adds the new panel to GetSizer() and fits the frame to
    // it.
    ReplacePanel(kPanelSize);
    // The application-menu About item is a Mac matter; the stored page format is forgotten.
    clearpageformat();
    setproxyfile(this, AppState.dataFilePath.c_str());
    BuildMenus();
    // The start-up window stays hidden while a main window exists. The destructor shows it again.
    if (topFrame)
        topFrame->Show(false);
}

// Also runs when the start-up window is destroyed by force (Quit), because this frame is its
// child. In that case OnCloseWindow never ran, so the cleanup here must not depend on it.
MainFrame::~MainFrame()
{
    // The plot windows are children of this frame; they go first so that their globals
    // never outlive them.
    ClosePlotWindows();
    // A frame that goes with the start-up window (Quit) never ran its close handler.
    if (AppState.fileHistory && recentMenu)
        AppState.fileHistory->RemoveMenu(recentMenu);
    // When the start-up window is the one going away, showing it again would act on a window being
    // torn down.
    if (topFrame && !topFrame->IsBeingDeleted())
        topFrame->Show(true);
    // A newer main window may already be stored in mainFrame; only this frame's own entry is
    // cleared.
    if (mainFrame == this)
        mainFrame = nullptr;
}

// The frame keeps a pointer to each menu. recentMenu is handed to the file history here and taken
// back in the destructor.
void MainFrame::BuildMenus()
{
    fileMenu = new wxMenu;
    fileMenu->Append(kMenuNew, "&New\tCtrl+N", "Enter data for a new KELNARO file");
    fileMenu->Append(kMenuOpen, "&Open\tCtrl+O");
    fileMenu->Append(kMenuSave, "&Save\tCtrl+S");
    fileMenu->Append(kMenuSaveAs, "&Save As");
    fileMenu->Append(kMenuClose, "&Close\tCtrl+X");
    fileMenu->AppendSeparator();
    recentMenu = new wxMenu;
    fileMenu->Append(kMenuRecent, "&Open Recent File", recentMenu);
    // UseMenu lets the history update this submenu as files are added or removed later.
    // AddFilesToMenu fills it with the entries already present. Without a history the submenu
    // stays empty.
    if (AppState.fileHistory) {
        AppState.fileHistory->UseMenu(recentMenu);
        AppState.fileHistory->AddFilesToMenu(recentMenu);
    }
    fileMenu->AppendSeparator();
    fileMenu->Append(kMenuImport, "&Import File", "Import a data file");
    fileMenu->AppendSeparator();
    fileMenu->Append(kMenuPageSetup, "&Page Set&up...");
    fileMenu->AppendSeparator();
    fileMenu->Append(kMenuQuit, "Quit\tCtrl+Q");

    inputMenu = new wxMenu;
    appenditems(inputMenu, kInputItems);

    forcesMenu = new wxMenu;
    appenditems(forcesMenu, kAutoForceItems);
    forcesMenu->AppendSeparator();
    manualMenu = new wxMenu;
    appenditems(manualMenu, kManualForceItems);
    // The manual force items form a submenu placed between the automatic items and the other force
    // items.
    forcesMenu->Append(kMenuManualForces, "&Manual Forces", manualMenu);
    forcesMenu->AppendSeparator();
    appenditems(forcesMenu, kOtherForceItems);

    settingsMenu = new wxMenu;
    appenditems(settingsMenu, kSettingsItems);

    windowMenu = new wxMenu;
    BuildWindowMenu(windowMenu);

    helpMenu = new wxMenu;
    helpMenu->Append(kMenuHelpTopics, "&KELNARO Help Topics...\tCtrl+H", "Show Help Topics");
    helpMenu->AppendSeparator();
    helpMenu->Append(kMenuAbout, "&About KELNARO...\tCtrl+A", "Show About dialog");

    menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(inputMenu, "&Input");
    menuBar->Append(forcesMenu, "&Forces");
    menuBar->Append(settingsMenu, "&Settings");
    menuBar->Append(windowMenu, "&Window");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);
}

// Called once by the constructor with 800x600, and by ShowMainWindow with 800x1000 to rebuild the
// control window for a new data set.
void MainFrame::ReplacePanel(const wxSize& size)
{
    // The old panel may be the source of the event being handled (its Open button, its NRVS
    // check box): it is hidden and taken out of the layout now and deleted afterwards.
    if (panel) {
        panel->Hide();
        GetSizer()->Detach(panel);
        retiredPanels.push_back(panel);
        panel = nullptr;
        // The deletion runs after the current event handler has returned. Deleting now could
        // destroy the control whose event is still being handled.
        CallAfter(&MainFrame::DeleteRetiredPanels);
    }
    panel = new MainPanel(this, wxID_ANY, wxPoint(0, 0), size, 0, "Kelnaro Main");
    GetSizer()->Add(panel, 1, wxEXPAND);
    FitPanel();
}

// Example: have 600x500 and need 800x700 gives want 800x700, grownFrom 600x500 and grownTo
// 800x700. If the next panel needs 400x400 and the client is still 800x700, have becomes 600x500
// again and the frame shrinks back. If the user resized the frame in between, have no longer
// equals grownTo, so the user's size is kept.
void MainFrame::FitPanel()
{
    // The frame grows where its size is too small for the new panel, so that no control is
    // cut off. A frame grown for an earlier, larger panel and not resized since goes back to
    // the size it had before that growth, as far as the new panel allows.
    const wxSize need = panel->GetBestSize();
    wxSize have = GetClientSize();
    if (grownFrom != wxDefaultSize && have == grownTo)
        have = grownFrom;
    const wxSize want(std::max(have.x, need.x), std::max(have.y, need.y));
    // Clears the old minimum first. Otherwise the minimum from a larger earlier panel would stop
    // SetClientSize from shrinking the frame.
    SetMinClientSize(wxDefaultSize);
    if (want != GetClientSize())
        SetClientSize(want);
    // The new minimum keeps the user from dragging the frame smaller than the panel needs.
    SetMinClientSize(need);
    // Growth is recorded only when the size actually changed. An unchanged size stores
    // wxDefaultSize, which turns off the shrink-back in the next call.
    grownFrom = want != have ? have : wxDefaultSize;
    grownTo = GetClientSize();
    Layout();
}

// Each ReplacePanel queues one call. The first call deletes every retired panel and empties the
// list, so the later calls find nothing left to delete.
void MainFrame::DeleteRetiredPanels()
{
    for (wxWindow* old : retiredPanels)
        delete old;
    retiredPanels.clear();
}
