// The start-up window: the first and last window of the program. It offers the commands that
// need no data set (New, Open, Import, recent files, settings, page set-up, help, quit) and
// owns the program's help controller.
#pragma once

#include "base/appstate.h"

#include <wx/frame.h>
#include <wx/html/helpctrl.h>

class InitPanel;
class wxMenu;
class wxMenuBar;

// Command and control ids of the start-up window (the main and text windows bind the shared
// ones to the same handlers).
constexpr int kNewMenuId = 18436;
constexpr int kOpenMenuId = 18438;
constexpr int kRecentFilesMenuId = 18443;
constexpr int kImportFileMenuId = 18440;
constexpr int kPageSetupMenuId = 18441;
constexpr int kPageMarginsMenuId = 18442;
constexpr int kExitMenuId = 18437;
constexpr int kSettingsFirstId = 24567; // Basic Parameters, Listing, Atom Plot, Spectra
constexpr int kSettingsLastId = 24575;  // ids after the fourth item have no items
constexpr int kHelpTopicsMenuId = 18439;
constexpr int kAboutMenuId = 24561;
constexpr int kNewButtonId = 18457;
constexpr int kOpenButtonId = 18458;
constexpr int kImportButtonId = 18459;
constexpr int kFormatChoiceId = 18472;
constexpr int kQuitButtonId = 18456;
constexpr int kHelpButtonId = 18460;

class InitFrame : public wxFrame {
public:
    InitFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);
    ~InitFrame() override;

    // Ends the program without a question: the start-up window closes by force, and with it
    // the main window and the text windows. The main window's Quit calls this.
    void QuitProgram();
    // Hiding keeps the geometry the window had while shown (stored when the program ends).
    bool Show(bool show = true) override;

    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnImportFile(wxCommandEvent& event);
    void OnImportButton(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnPageMargins(wxCommandEvent& event);
    void OnSettingsMenu(wxCommandEvent& event);
    void OnHelpTopics(wxCommandEvent& event);
    void OnHelpButton(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    // Quit button and Exit: asks "Are you sure you want to quit KELNARO? " first.
    void OnQuit(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    // The recent-file submenu is disabled while the list is empty.
    void OnUpdateRecentMenu(wxUpdateUIEvent& event);

    InitPanel* panel = nullptr;
    wxHtmlHelpController helpController; // the help controller of the whole program
    wxMenu* fileMenu = nullptr;
    wxMenu* helpMenu = nullptr;
    wxMenu* recentFilesMenu = nullptr;
    wxMenu* settingsMenu = nullptr;
    wxMenuBar* menuBar = nullptr;

private:
    void BuildMenus();
    void RememberGeometry();
    WindowRect shownRect{}; // outer geometry when last shown (or as created)
    void LoadHelpBook();

    wxDECLARE_EVENT_TABLE();
};

