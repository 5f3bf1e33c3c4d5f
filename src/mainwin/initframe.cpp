// The start-up window's frame: its menus, its command handlers, the help book it loads and
// what its closing leaves behind (the geometry for the next start).
#include "mainwin/initframe.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "mainwin/lifecycle.h"
#include "mainwin/initpanel.h"
#include "mainwin/sharedcommands.h"
#include "mainwin/myapp.h"
#include "mainwin/outputhooks.h"
#include "mainwin/cbutimport.h"
#include "mainwin/cmacmarg.h"
#include "dialogs/helppage.h"
#include "mainwin/textframe.h"
#include "output/printdialogs.h"
#include "platform/msgservice.h"
#include "platform/ui/proxyfile.h"

#include <wx/choice.h>
#include <wx/filehistory.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <vector>

// New, Open and Quit each answer both a menu item and a button. The recent-file range covers
// kRecentFileCount consecutive ids starting at kRecentFileFirstId.
wxBEGIN_EVENT_TABLE(InitFrame, wxFrame)
    EVT_BUTTON(kHelpButtonId, InitFrame::OnHelpButton)
    EVT_MENU(kNewMenuId, InitFrame::OnNew)
    EVT_MENU(kExitMenuId, InitFrame::OnQuit)
    EVT_MENU(kOpenMenuId, InitFrame::OnOpen)
    EVT_MENU(kAboutMenuId, InitFrame::OnAbout)
    EVT_MENU(kHelpTopicsMenuId, InitFrame::OnHelpTopics)
    EVT_CLOSE(InitFrame::OnCloseWindow)
    EVT_BUTTON(kQuitButtonId, InitFrame::OnQuit)
    EVT_MENU(kImportFileMenuId, InitFrame::OnImportFile)
    EVT_MENU(kPageSetupMenuId, InitFrame::OnPageSetup)
    EVT_MENU(kPageMarginsMenuId, InitFrame::OnPageMargins)
    EVT_MENU_RANGE(kRecentFileFirstId, kRecentFileFirstId + kRecentFileCount - 1,
                   InitFrame::OnRecentFile)
    EVT_MENU_RANGE(kSettingsFirstId, kSettingsLastId, InitFrame::OnSettingsMenu)
    EVT_BUTTON(kNewButtonId, InitFrame::OnNew)
    EVT_BUTTON(kOpenButtonId, InitFrame::OnOpen)
    EVT_BUTTON(kImportButtonId, InitFrame::OnImportButton)
    EVT_UPDATE_UI(kRecentFilesMenuId, InitFrame::OnUpdateRecentMenu)
wxEND_EVENT_TABLE()

namespace {

// The same question text is used by MainFrame::OnQuit when it has no save question to ask.
const char* const kQuitQuestion = "Are you sure you want to quit KELNARO? ";


// Text windows below the window close first, so that each asks its save question while its
// parents still stand.
void closetextwindows(wxWindow* ancestor)
{
    // The windows are gathered first and closed afterwards, because closing one can change the
    // list of top-level windows being walked. Windows already being deleted are skipped.
    std::vector<TextFrame*> windows;
    for (wxWindow* w : wxTopLevelWindows) {
        auto* textWindow = dynamic_cast<TextFrame*>(w);
        if (textWindow && !textWindow->IsBeingDeleted() && ancestor->IsDescendant(textWindow))
            windows.push_back(textWindow);
    }
    for (TextFrame* w : windows)
        w->Close(true);
}

} // namespace

InitFrame::InitFrame(wxWindow* parent, const wxString& title, const wxPoint& pos,
                     const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame"),
      helpController(wxHF_DEFAULT_STYLE, nullptr)
{
    clearpageformat();
    setproxyfile(this, AppState.appId.c_str());
    // Until the window is hidden or closed, the geometry kept is the position and size it was
    // created with.
    shownRect = {pos.x, pos.y, size.x, size.y, 0};
    BuildMenus();
    LoadHelpBook();
    // The controller is published even if LoadHelpBook failed; ShowHelpPage then asks a controller
    // that has no book.
    SetHelpController(&helpController);
}

InitFrame::~InitFrame()
{
    // The global pointer is cleared only while it still points at this frame's controller.
    if (GetHelpController() == &helpController)
        SetHelpController(nullptr);
    // The recent-file list outlives this menu.
    if (AppState.fileHistory && recentFilesMenu)
        AppState.fileHistory->RemoveMenu(recentFilesMenu);
}

void InitFrame::BuildMenus()
{
    const wxString name = wxString::FromUTF8(AppState.appName);
    fileMenu = new wxMenu;
    fileMenu->Append(kNewMenuId, "&New\tCtrl+N", "Enter data for a new " + name + " file");
    fileMenu->Append(kOpenMenuId, "&Open\tCtrl+O", "");
    fileMenu->AppendSeparator();
    recentFilesMenu = new wxMenu;
    fileMenu->Append(kRecentFilesMenuId, "&Open Recent File", recentFilesMenu);
    if (AppState.fileHistory) {
        // UseMenu makes later additions to the history appear in this menu, and AddFilesToMenu
        // lists the entries it already holds.
        AppState.fileHistory->UseMenu(recentFilesMenu);
        AppState.fileHistory->AddFilesToMenu(recentFilesMenu);
    }
    fileMenu->AppendSeparator();
    fileMenu->Append(kImportFileMenuId, "&Import File...", "Import a data file");
    fileMenu->AppendSeparator();
    fileMenu->Append(kPageSetupMenuId, "&Page Set&up...", "");
    fileMenu->AppendSeparator();
    fileMenu->Append(kExitMenuId, "E&xit\tCtrl+Q", "");

    settingsMenu = new wxMenu;
    for (int n = 0; n < kSettingsItemCount; ++n)
        settingsMenu->Append(kSettingsFirstId + n, kStartupSettingsItems[n].label, "");

    helpMenu = new wxMenu;
    helpMenu->Append(kHelpTopicsMenuId, "&" + name + " Help Topics...\tCtrl+H",
                     "Show Help Topics");
    helpMenu->AppendSeparator();
    helpMenu->Append(kAboutMenuId, "&About " + name + "...\tCtrl+A", "Show About dialog");

    menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(settingsMenu, "&Settings");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);
}

void InitFrame::LoadHelpBook()
{
    // The help window reads its saved placement from the application's configuration;
    // OnCloseWindow writes it back there.
    helpController.UseConfig(appConfig, wxEmptyString);
    const wxString book = wxString::FromUTF8(startdirpath("html/" + AppState.helpProject));
    bool added = false;
    {
        wxLogNull quiet; // the failure is reported below, in the program's words
        // The existence check runs first, so AddBook is never called for a missing file.
        added = wxFileExists(book) && helpController.AddBook(wxFileName(book), false);
    }
    if (!added)
        errormessage("Failed adding book html/%s", AppState.helpProject.c_str());
    // The help controller replaces %s in this format with the title of the page shown.
    helpController.SetTitleFormat(wxString::FromUTF8(AppState.appName) + " Help: %s");
}

bool InitFrame::Show(bool show)
{
    // Geometry is recorded only when a shown window is being hidden, while its outer size can
    // still be read.
    if (!show && IsShown())
        RememberGeometry();
    return wxFrame::Show(show);
}

void InitFrame::RememberGeometry()
{
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    shownRect = {pos.x, pos.y, size.x, size.y, 0};
}

void InitFrame::QuitProgram()
{
    // Closing with force makes the close event unvetoable, yet OnCloseWindow still returns early
    // when CloseVetoHook is nonzero.
    Close(true);
}

void InitFrame::OnNew(wxCommandEvent&)
{
    DoNewDataSet();
}

void InitFrame::OnOpen(wxCommandEvent&)
{
    DoOpenDataFile();
}

void InitFrame::OnRecentFile(wxCommandEvent& event)
{
    DoOpenRecentFile(event);
}

void InitFrame::OnImportFile(wxCommandEvent&)
{
    Cbutimport chooser;
    int code = chooser.Run(this);
    if (code >= 0)
        ImportWithFormat(code);
}

void InitFrame::OnImportButton(wxCommandEvent&)
{
    // Without a panel or a format choice control, the position is -1 and nothing is imported.
    int position = panel && panel->formatChoice ? panel->formatChoice->GetSelection() : -1;
    // No selection (a remembered position outside the list) imports nothing.
    if (position < 0 || position >= kImportChoiceCount)
        return;
    // The chosen position is remembered, and the import uses the code at that position in
    // importCodeTable rather than the position itself.
    AppState.importFormatIndex = position;
    ImportWithFormat(AppState.importCodeTable[position]);
}

void InitFrame::OnUpdateRecentMenu(wxUpdateUIEvent& event)
{
    // The recent-files submenu is greyed out while the history is empty.
    event.Enable(hasrecentfiles());
}

void InitFrame::OnPageSetup(wxCommandEvent&)
{
    pagesetup();
}

void InitFrame::OnPageMargins(wxCommandEvent& event)
{
    // The dialog's parent is the window that sent the event when there is one; for other senders,
    // such as a menu, the cast gives null and this frame is used instead.
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    RunPageMargins(window ? window : this);
}

void InitFrame::OnSettingsMenu(wxCommandEvent& event)
{
    // The id becomes a zero-based item index: kSettingsFirstId + 2 gives item 2.
    SettingsMenuCommand(event.GetId() - kSettingsFirstId);
}

void InitFrame::OnHelpTopics(wxCommandEvent&)
{
    ShowHelpPage("index.htm");
}

void InitFrame::OnHelpButton(wxCommandEvent&)
{
    ShowHelpPage("index.htm");
}

void InitFrame::OnAbout(wxCommandEvent&)
{
    ShowAboutBox();
}

void InitFrame::OnQuit(wxCommandEvent&)
{
    // Only a Yes answer quits; No and any other answer leave the program running.
    if (showmessage(kQuitQuestion, "", MsgButtons::YesNo) == MsgAnswer::Yes)
        QuitProgram();
}

void InitFrame::OnCloseWindow(wxCloseEvent&)
{
    // A nonzero hook result stops the close entirely, so nothing below runs and the window stays.
    if (CloseVetoHook() != 0)
        return;
    // Text windows under this frame close before the help state and geometry are saved.
    closetextwindows(this);
    if (helpController.GetFrame())
        helpController.Quit();
    // The help window keeps its place in the preferences now: the preferences object is
    // gone by the time this window is deleted.
    if (appConfig)
        helpController.WriteCustomization(appConfig, wxEmptyString);
    // After the customization has been written, the controller is detached from the configuration
    // so that it no longer uses it.
    helpController.UseConfig(nullptr, wxEmptyString);
    // A hidden frame does not know its outer size (the toolkit reports the client area): the
    // geometry kept is the one the window had when it was last shown.
    if (IsShown())
        RememberGeometry();
    AppState.startupWindowRect = shownRect;
    // This is the same guard as the destructor's: a controller published by someone else is left
    // in place.
    if (GetHelpController() == &helpController)
        SetHelpController(nullptr);
    Destroy();
    // Destroy on a top-level window only schedules its deletion, so this frame can still be
    // compared with topFrame afterwards.
    if (topFrame == this)
        topFrame = nullptr;
}
