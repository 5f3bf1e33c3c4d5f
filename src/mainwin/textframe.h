// The text window: one text file (a listing or any text handed to the program) in an
// editable text control, with Save, Save As, Print, Font and the clipboard commands. Its
// opener keeps the window's geometry record and an open flag.
#pragma once

#include "base/appstate.h"

#include <wx/frame.h>

#include <string>

class wxMenu;
class wxMenuBar;
class wxTextCtrl;

// Command ids of the text window.
constexpr int kTextCloseId = 18449;
constexpr int kTextSaveId = 18450;
constexpr int kTextSaveAsId = 18451;
constexpr int kTextPrintId = 18444;
constexpr int kTextCutId = 18445;
constexpr int kTextCopyId = 18446;
constexpr int kTextPasteId = 18447;
constexpr int kTextSelectAllId = 18448;
constexpr int kTextFontId = 18455;

// The path of the text file most recently put into a text window (construction, LoadFile,
// Print); the text printer prints the file named here.
extern std::string lastTextFilePath;

class TextFrame : public wxFrame {
public:
    // Opens and shows the window on the file at path, placed from the geometry record (a
    // clamped copy; the record itself changes only when the window closes), and sets *openFlag.
    // A record not placed yet puts the window beside the parent's window instead, the cascade
    // step given (windowrect.h). The style is always the toolkit's default frame style.
    TextFrame(WindowRect* geometry, bool* openFlag, const wxString& path, wxWindow* parent,
              wxWindowID id, const wxString& title, int cascade = 0,
              long style = wxDEFAULT_FRAME_STYLE);
    // Asks whether to save edited text, writes the geometry record, clears the open flag.
    ~TextFrame() override;

    // Replaces the whole text with the file at path (not modified afterwards); a file that
    // cannot be read leaves the text as it was. A file of more than a few megabytes is shown
    // as its first and last parts, read-only, with a line naming the file and its size; Save As
    // then copies the whole file.
    void LoadFile(const wxString& path);

    void OnClose(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnPageMargins(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnUpdateCut(wxUpdateUIEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnHelpTopics(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    // The Window menu's items are enabled only when there is a window to act on them.
    void OnUpdateWindowMenu(wxUpdateUIEvent& event);

    wxTextCtrl* text = nullptr;
    wxString filePath; // Save writes here
    wxMenu* fileMenu = nullptr;
    wxMenu* editMenu = nullptr;
    wxMenu* helpMenu = nullptr;
    wxMenu* windowMenu = nullptr;
    wxMenuBar* menuBar = nullptr;
    int posX = 0, posY = 0, width = 0, height = 0; // taken from the window when it goes
    WindowRect* geometry = nullptr;                 // the opener's record
    bool* openFlag = nullptr;                       // the opener's flag

private:
    void BuildMenus();
    // The text font (AppState.textFont, size made positive) in black over the whole text.
    void ApplyTextFont();
    // Writes the text to path beside-and-rename; false after a message.
    bool SaveText(const wxString& path);
    // When the text was edited: "Save changes to file:" (Yes, No), asked once.
    void AskSaveChanges();

    bool latin1 = false;  // the file was not UTF-8 and is written back byte for byte
    bool excerpt = false; // only the first and last parts of a long file are shown (read-only)

    wxDECLARE_EVENT_TABLE();
};

// The text window the dialogs of the core subsystems open (windowServices.textWindow): with
// *openFlag set reloads *window from path and raises it, otherwise makes a text window there.
void showtextwindow(wxFrame** window, bool* openFlag, WindowRect* geometry, const wxString& path,
                    wxWindow* parent, const wxString& title);
