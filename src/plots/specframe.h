// The spectra window: the spectra plot below its choice bar, drawn into an off-screen bitmap in
// paint events, with the commands of the bar and the menus, the frequency read-out under the
// mouse, and the window state the program keeps while it runs.
#pragma once

#include "dialogs/windowservices.h"
#include "solve/spectralayout.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdint>
#include <string>

class wxCheckBox;
class wxDialog;
class wxChoice;
class wxMenu;
class wxMenuBar;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;

// Control ids of the bar.
enum UpperPanelId {
    kSpecIsoLabelId = 8710,
    kSpecIsoSpinId = 8910,
    kSpecLabelId = 9005,
    kSpecInfraredId = 8122,
    kSpecRamanId = 8232,
    kSpecNrvsId = 8234,
    kSpecOutputId = 8233,
    kSpecPedId = 8969,
    kSpecParametersId = 8894,
    kSpecHelpId = 18435,
};

// Menu ids of the window (the Settings and Window entries, Page Setup and About are the main
// window's own commands: the window hands them on).
enum SpecFrameMenuId {
    kSpecMenuClose = 18770,
    kSpecMenuPrint = 18776,
    kSpecMenuPageSetup = 18778,
    kSpecMenuPageMargins = 18779, // no menu item carries it
    kSpecMenuPostScript = 18782,
    kSpecMenuRaster = 18784,
    kSpecMenuPict = 18785,
    kSpecMenuTextFile = 18786,
    kSpecMenuSaveScreen = 18791,
    kSpecMenuSpectraParams = 18854,
    kSpecMenuNrvsParams = 18855,
    kSpecMenuReadObserved = 18856,
    kSpecMenuHelpTopics = 18862,
    kSpecMenuOutputWindow = 18890,
    kSpecMenuSpectraWindow = 18891,
    kSpecMenuBondsWindow = 18892,
    kSpecMenuAtomsWindow = 18893,
    kSpecMenuInteractionsWindow = 18894,
    kSpecMenuControlWindow = 18895,
    kSpecMenuAbout = 24561,
};

// Items of the Output choice, by selection index.
enum SpecOutputItem {
    kSpecOutputNone = 0,
    kSpecOutputRaster,
    kSpecOutputPict,
    kSpecOutputPostScript,
    kSpecOutputPrintCurrent,
    kSpecOutputPrintAll,
    kSpecOutputTextFile,
};

constexpr const char* kSpecBarHelpPage = "hidd_dlgbar2.htm";
constexpr const char* kSpecHelpTopicsPage = "hidd_formvw.htm";
constexpr int kSpecPrintCurrent = 1; // specPrintMode of "Print Current"
constexpr int kSpecPrintAll = 6;     // specPrintMode of "Print All"

// ---- Window state kept for the program run ----
extern int specRedraw;          // the next paint draws the plot into a new specBitmap
extern wxBitmap* specBitmap;    // the client area as last drawn; null before the first drawing
extern const int specBarHeight; // pixels; the bar's height, the plot's top
extern long specRenderCount;    // plot drawings of the window's paints

// The program's dialogs behind the window's commands (windowServices.spectraSlots): the
// spectra plotting parameters and the text file with spectral data.
SpectraWindowSlots spectrawindowslots();
// Says "<name>: this function is not available yet.".
void spectrawindownotyet(const char* name);

// The text of one component entry of the Infrared or Raman choice: species name and component
// name as "%-5s -  %-10s"; empty for a species outside 1..speciesCount or an unknown code.
std::string speciesentrytext(int32_t species, int32_t component, bool raman);

// The choice bar along the top of the window. Its controls' events pass up to the window.
class UpperPanel : public wxPanel {
public:
    UpperPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name);

    // Shows the selections stored in ModelData.specChoices and the PED flag.
    void ShowChoices();

    wxChoice* irChoice = nullptr;
    wxChoice* ramanChoice = nullptr;
    wxChoice* nrvsChoice = nullptr; // only when NRVS was on at construction
    wxChoice* outputChoice = nullptr;
    wxCheckBox* pedCheck = nullptr;
    wxSpinCtrl* isoSpin = nullptr; // only with two or three isotope configurations
    int32_t outputSelection = 0;
    int32_t isoConfigValue = 1; // 1-based configuration shown
    int gridColumns = 0;
};

class SpecFrame : public wxFrame {
public:
    SpecFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style = wxDEFAULT_FRAME_STYLE);
    ~SpecFrame() override;

    // Sets specRedraw and repaints the window.
    void Redraw();
    // Frequency (cm-1) at client x by the window's last screen drawing.
    double FrequencyAt(int x) const;

    void OnIsoConfig(wxSpinEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnPedCheck(wxCommandEvent& event);
    void OnInfraredChoice(wxCommandEvent& event);
    void OnRamanChoice(wxCommandEvent& event);
    void OnNrvsChoice(wxCommandEvent& event);
    void OnParameters(wxCommandEvent& event);
    void OnOutputChoice(wxCommandEvent& event);
    void OnDialogBarHelp(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnRasterFile(wxCommandEvent& event);
    void OnPostScriptOutput(wxCommandEvent& event);
    void OnPictClipboard(wxCommandEvent& event);
    void OnSpectralDataTextFile(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPrintCurrent(wxCommandEvent& event);
    void OnPrintAll(wxCommandEvent& event);
    void OnSaveScreen(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnHelpTopics(wxCommandEvent& event);
    // Page Setup, the page margins and About: the main window's commands, handed to it. The
    // Settings and Window entries have no row: an unhandled command, and its update, rises to
    // the parent, the main window, which serves them.
    void OnMainWindowCommand(wxCommandEvent& event);

    UpperPanel* dialogBar = nullptr;
    wxMenu* fileMenu = nullptr;
    wxMenu* windowMenu = nullptr;
    wxMenu* helpMenu = nullptr;
    wxMenu* settingsMenu = nullptr;
    wxMenuBar* menuBar = nullptr;
    // The plot size and wavenumber axis of the window's last screen drawing.
    int plotWidth = 0, plotHeight = 0;
    SpectraAxis axis;

private:
    void BuildMenus();
    void DrawPlot(wxDC& window);

    // The spectral-data export is running with its own infrared and Raman selections in
    // ModelData: the bar keeps showing the user's.
    bool exporting = false;

    wxDECLARE_EVENT_TABLE();
};

// The maker the main window calls: builds the window (not shown) at the geometry given.
wxFrame* makespectrawindow(wxWindow* parent, const wxString& title, const wxPoint& position,
                           const wxSize& size);

// The frequency read off the spectrum where the user pressed goes into a small box of the
// spectra window that does not block the program: a modal box that another window of the
// program covers leaves every click ignored with nothing in sight to answer. Each further
// press shows its value in the same box.

// Shows text in the read-out box of owner (made at the first press, centred over owner, then
// left where the user puts it) above owner, and returns the box.
wxDialog* showfrequencybox(wxWindow* owner, const wxString& text);
// The read-out box of owner while it is open, else null.
wxDialog* frequencybox(const wxWindow* owner);
// The text the box shows.
wxString frequencyboxtext(const wxDialog* box);
