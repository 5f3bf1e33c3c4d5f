// The main window's data-set file commands: New, Open, Save, Save As, Close, Quit and the
// close box, with the commands it shares with the start-up window.
#include "mainwin/mainframe.h"
#include "dialogs/pathfiledialog.h"

#include "base/appstate.h"
#include "app/datafile.h"
#include "base/strutil.h"
#include "mainwin/initframe.h"
#include "mainwin/sharedcommands.h"
#include "mainwin/lifecycle.h"
#include "mainwin/myapp.h"
#include "mainwin/cbutimport.h"
#include "mainwin/mainpanel.h"
#include "output/printdialogs.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filehistory.h>

#include <wx/utils.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The folder a Save As starts in: the folder of the last data file opened or saved (this
// session, then the recent-file list, then the stored data folder), else the user's home; never
// the folder the program runs in merely because nothing was chosen yet.
wxString savefolder()
{
    std::vector<wxString> candidates = {wxString::FromUTF8(AppState.lastDirectory.c_str())};
    if (AppState.fileHistory && AppState.fileHistory->GetCount() > 0)
        candidates.push_back(wxFileName(AppState.fileHistory->GetHistoryFile(0)).GetPath());
    candidates.push_back(wxString::FromUTF8(AppState.dataDirectory.c_str()));
    for (const wxString& folder : candidates)
        if (!folder.empty() && wxFileName::DirExists(folder))
            return folder;
    return wxGetHomeDir();
}

bool inrecentfiles(const std::string& path)
{
    const wxFileHistory* history = AppState.fileHistory;
    if (!history)
        return true; // no list to join
    for (size_t i = 0; i < history->GetCount(); ++i)
        if (history->GetHistoryFile(i) == wxString::FromUTF8(path))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// SAVING
// ---------------------------------------------------------------------------

bool MainFrame::SaveDataFile()
{
    if (AppState.dataFilePath.empty())
        return SaveDataFileAs();
    if (panel && !panel->StoreToModel())
        return false;
    if (writedatafile(AppState.dataFilePath.c_str()) == 0)
        return false; // the writer has said why; the data set stays marked modified
    setfiletype(kTypeText, kCreatorOwn, AppState.dataFilePath.c_str());
    AppState.dataModified = 0;
    // The first save of an imported structure makes the file the list can offer.
    if (!inrecentfiles(AppState.dataFilePath))
        rememberrecentfile(AppState.dataFilePath);
    return true;
}

bool MainFrame::SaveDataFileAs()
{
    if (panel && !panel->StoreToModel())
        return false;
    PathFileDialog dialog(
        this, "Save a KELNARO Data File", savefolder(), wxString::FromUTF8(AppState.dataFileName),
        "KELNARO data files (*.knr)|*.knr;*.KNR", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    wxString answer = dialog.GetPath();
    if (answer.empty())
        return false;
    // The default extension of the selector: a name typed without one gets ".knr".
    if (wxFileName(answer).GetExt().empty())
        answer += ".knr";
    const std::string path(answer.utf8_str());
    // The data set takes the new name only once it has been written there.
    if (writedatafile(path.c_str()) == 0)
        return false;

    AppState.dataFileName = nameof(path);
    AppState.lastDirectory = folderof(path);
    AppState.dataDirectory = AppState.lastDirectory;
    AppState.dataFilePath = path;
    if (panel)
        panel->SetControlLabel(kPanelFileName, answer);
    SetTitle("KELNARO [" + wxString::FromUTF8(AppState.dataFileName) + "]");
    AppState.dataModified = 0;
    if (AppState.fileHistory)
        AppState.fileHistory->AddFileToHistory(answer);
    setfiletype(kTypeText, kCreatorOwn, AppState.dataFilePath.c_str());
    return true;
}

// ---------------------------------------------------------------------------
// COMMANDS
// ---------------------------------------------------------------------------

void MainFrame::OnNew(wxCommandEvent&)
{
    EndAtomsRotation();
    // A New left in its input-atoms step has put the previous data set back: its windows
    // stay. Otherwise the control window shows the model and no plot window stays.
    if (!DoNewDataSet() || mainFrame != this)
        return;
    panel->LoadFromModel();
    panel->TransferDataToWindow();
    RebuildWindows(false);
}

void MainFrame::OnOpen(wxCommandEvent&)
{
    EndAtomsRotation();
    DoOpenDataFile();
    if (mainFrame == this && panel)
        panel->SetCartesianLabel();
}

void MainFrame::OnSave(wxCommandEvent&)
{
    SaveDataFile();
}

void MainFrame::OnSaveAs(wxCommandEvent&)
{
    SaveDataFileAs();
}

void MainFrame::OnCloseFile(wxCommandEvent&)
{
    EndAtomsRotation();
    if (panel && !panel->StoreToModel())
        return;
    if (!SaveChangesQuestion())
        return;
    AppState.dataState = 0;
    // The question has been answered for this Close: the close event does not ask it again.
    saveQuestionAnswered = true;
    Close(false);
    saveQuestionAnswered = false;
}

void MainFrame::OnCloseWindow(wxCloseEvent& event)
{
    EndAtomsRotation();
    if (!saveQuestionAnswered && !SaveChangesQuestion() && event.CanVeto()) {
        event.Veto();
        return;
    }
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    AppState.mainWindowRect.x = position.x;
    AppState.mainWindowRect.y = position.y;
    AppState.mainWindowRect.width = size.x;
    AppState.mainWindowRect.height = size.y;
    if (AppState.fileHistory && recentMenu)
        AppState.fileHistory->RemoveMenu(recentMenu);
    recentMenu = nullptr;
    AppState.dataState = 0;
    // The plot windows go first: they draw from the arrays released next.
    ClosePlotWindows();
    ReleaseClosedDataSet();
    prunerecentfiles();
    Destroy();
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    EndAtomsRotation();
    // Quitting takes the main window with it without its close question, so unsaved
    // changes are offered for saving first. An answer to that question (Yes or No) already
    // says to go on: only without it is the user asked whether to quit.
    if (mainFrame == this && AppState.dataModified) {
        if (!SaveChangesQuestion())
            return;
    } else if (showmessage("Are you sure you want to quit KELNARO? ", "", MsgButtons::YesNo) !=
               MsgAnswer::Yes) {
        return;
    }
    if (topFrame)
        topFrame->QuitProgram();
    else
        Destroy();
}

// ---------------------------------------------------------------------------
// COMMANDS SHARED WITH THE START-UP WINDOW
// ---------------------------------------------------------------------------

void MainFrame::OnRecentFile(wxCommandEvent& event)
{
    EndAtomsRotation();
    DoOpenRecentFile(event);
}

void MainFrame::OnImportFile(wxCommandEvent&)
{
    EndAtomsRotation();
    Cbutimport dialog;
    const int code = dialog.Run(this);
    if (code >= 0)
        ImportWithFormat(code);
}

void MainFrame::OnPageSetup(wxCommandEvent&)
{
    pagesetup();
}

void MainFrame::OnPageMargins(wxCommandEvent&)
{
    RunPageMargins(this);
}
