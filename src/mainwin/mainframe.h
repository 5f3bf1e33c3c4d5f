// The main window of a data set: menus, the event table through which every command of the
// data set enters, the control window, the listing windows and the plot windows' lifetime.
#pragma once

#include "base/appstate.h"

#include <wx/frame.h>

#include <vector>

class MainPanel;
class TextFrame;
class wxMenu;
class wxMenuBar;

// Menu command ids of the main window.
enum MainFrameId {
    // File
    kMenuNew = 18768,
    kMenuOpen = 18769,
    kMenuSave = 18773,
    kMenuSaveAs = 18774,
    kMenuClose = 18770,
    kMenuRecent = 18795,       // the recent-file submenu; items 5051..5059
    kMenuImport = 18775,
    kMenuPageSetup = 18778,
    kMenuPageMargins = 18779,  // no item carries it
    kMenuQuit = 18772,
    // Input
    kMenuTitleAxes = 18863,
    kMenuSymmetry = 18864,
    kMenuRotations = 18866,
    kMenuInputAtoms = 18865,
    kMenuAtomTypes = 18867,
    kMenuIsotopes = 18871,
    kMenuSpecies = 18868,
    kMenuObserved = 18869,
    kMenuRemoveSymmetry = 18870,
    // Forces
    kMenuBonds = 18872,
    kMenuAngles = 18873,
    kMenuTau = 18874,
    kMenuPsi = 18875,
    kMenuManualForces = 18888, // submenu
    kMenuManBonds = 18884,
    kMenuManAngles = 18885,
    kMenuManTau = 18886,
    kMenuManPsi = 18887,
    kMenuUreyBradley = 18876,
    kMenuInterAuto = 18877,
    kMenuInterManual = 18878,
    kMenuWriteForceFile = 18879,
    kMenuReadForceFile = 18880,
    kMenuUseCartesian = 18881,
    kMenuWriteCartesian = 18882,
    kMenuConvertCartesian = 18883,
    // Settings
    kMenuBasic = 18850,
    kMenuListing = 18851,
    kMenuMode = 18852,
    kMenuAtomPlot = 18853,
    kMenuSpectraParams = 18854,
    kMenuNrvsParams = 18855,
    kMenuReadObserved = 18856,
    kMenuReadDefaults = 18858,
    kMenuSaveDefaults = 18859,
    kMenuReadArchive = 18860,
    kMenuSaveArchive = 18861,
    // Window
    kMenuControlWindow = 18895,
    kMenuOutputWindow = 18890,
    kMenuAtomsWindow = 18893,
    kMenuSpectrumWindow = 18891,
    kMenuBondsWindow = 18892,
    kMenuInteractionsWindow = 18894,
    kMenuMeanSquaresWindow = 18896, // no item carries it
    // Help
    kMenuHelpTopics = 18862,
    kMenuAbout = 24561,
};

class MainFrame : public wxFrame {
public:
    MainFrame(wxWindow* parent, const wxString& title, const wxPoint& position,
              const wxSize& size);
    ~MainFrame() override;

    // Replaces the control window by a new one loaded from the model and re-creates the
    // plot windows when plots is true and results are present.
    void RebuildWindows(bool plots);
    // Opens the atoms and spectra windows whose plot options are on.
    void ShowPlotWindows();
    // Opens one plot window unless it is open; true when it is open afterwards.
    enum class PlotWindow { Atoms, Spectra };
    bool ShowPlotWindow(PlotWindow which);
    // A new control window of that size in place of the current one (the old one goes
    // once the event that asked for this has been handled).
    void ReplacePanel(const wxSize& size);
    // Sizes the frame for its control window: grown where it is too small, back to its
    // former size after a larger control window. Called again once the frame is shown, when
    // the toolkit knows the controls' real sizes.
    void FitPanel();

    // Saves to AppState.dataFilePath, or asks for a path when there is none. False when
    // nothing was saved (the reason has been shown); AppState.dataModified then stays set.
    bool SaveDataFile();
    // Asks for a path and saves there; false on Cancel or failure.
    bool SaveDataFileAs();

    bool outputOpen = false;       // the output listing window is open
    bool coordOpen = false;        // the coordination listing window is open
    bool interactionsOpen = false; // never set: no command opens that window
    bool meanSquaresOpen = false;  // the mean-square listing window is open
    TextFrame* outputFrame = nullptr;
    TextFrame* coordFrame = nullptr;
    TextFrame* interactionsFrame = nullptr;
    TextFrame* meanSquaresFrame = nullptr;
    MainPanel* panel = nullptr;

    wxMenu* fileMenu = nullptr;
    wxMenu* helpMenu = nullptr;
    wxMenu* windowMenu = nullptr;
    wxMenu* recentMenu = nullptr;
    wxMenu* settingsMenu = nullptr;
    wxMenu* inputMenu = nullptr;
    wxMenu* forcesMenu = nullptr;
    wxMenu* manualMenu = nullptr;
    wxMenuBar* menuBar = nullptr;

    // ---- File commands ----
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnCloseFile(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnImportFile(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnPageMargins(wxCommandEvent& event);

    // ---- Window, activation, help ----
    void OnWindowMenu(wxCommandEvent& event);
    void OnUpdateWindowMenu(wxUpdateUIEvent& event);
    void OnUpdateCheckMark(wxUpdateUIEvent& event);
    // The recent-file submenu is disabled while the list is empty.
    void OnUpdateRecentMenu(wxUpdateUIEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    // ---- Control window ----
    void OnLeastSquaresMode(wxCommandEvent& event);
    void OnNrvsCheck(wxCommandEvent& event);
    void OnNrvsParamsButton(wxCommandEvent& event);
    void OnSetCartesianFile(wxCommandEvent& event);

    // ---- Calculation and the model-editing commands ----
    void OnCalculate(wxCommandEvent& event);
    void OnMeanSquares(wxCommandEvent& event);
    // Asks for the mean-square parameters, writes MNSQ.KND and shows it.
    void RunMeanSquares();
    // Each runs its entry of the command table (mainframe_commands.cpp); the general ones
    // serve the commands without a handler of their own.
    void OnInputMenu(wxCommandEvent& event);
    void OnSymmetry(wxCommandEvent& event);
    void OnInputAtoms(wxCommandEvent& event);
    void OnRemoveSymmetry(wxCommandEvent& event);
    void OnForcesMenu(wxCommandEvent& event);
    void OnBonds(wxCommandEvent& event);
    void OnAngles(wxCommandEvent& event);
    void OnTau(wxCommandEvent& event);
    void OnPsi(wxCommandEvent& event);
    void OnManualBonds(wxCommandEvent& event);
    void OnManualAngles(wxCommandEvent& event);
    void OnManualTau(wxCommandEvent& event);
    void OnManualPsi(wxCommandEvent& event);
    void OnWriteCartesianFile(wxCommandEvent& event);
    void OnForceList(wxCommandEvent& event);
    void OnSettingsMenu(wxCommandEvent& event);
    void OnMode(wxCommandEvent& event);
    void OnAtomPlotParams(wxCommandEvent& event);
    void OnSpectraParams(wxCommandEvent& event);
    void OnNrvsParams(wxCommandEvent& event);
    void OnReadObservedSpectra(wxCommandEvent& event);
    void OnPanelDialogButton(wxCommandEvent& event);

private:
    void BuildMenus();
    void DeleteRetiredPanels();

    std::vector<wxWindow*> retiredPanels; // replaced control windows awaiting deletion
    bool saveQuestionAnswered = false;    // Close asked the save question of its close event
    wxSize grownFrom = wxDefaultSize;     // client size before a panel made the frame grow
    wxSize grownTo = wxDefaultSize;       // client size the last panel was given

    wxDECLARE_EVENT_TABLE();
};

// The main window, present while a data set is shown.
extern MainFrame* mainFrame;

// The atoms plot window and the spectra window, each present only while it is open.
extern wxFrame* atFrame;
extern wxFrame* specFrame;

// Closes the atoms and spectra windows (when open) and clears their globals.
void ClosePlotWindows();
// Closes the spectra window alone.
void CloseSpectraWindow();
// Stops a continuous rotation of the atoms window: the commands that end the plot windows (or
// the data set under them) call it before anything else, so that no frame turns the model
// while they ask their questions or work.
void EndAtomsRotation();

// Tells the user that a command's function is not part of the program yet: every such message
// of the program has this one wording, "<command>: this function is not available yet.".
void notavailable(const char* command);
