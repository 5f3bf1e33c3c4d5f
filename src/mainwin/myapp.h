// The application object: start-up, the documents handed to the program, and shutdown.
#pragma once

#include <wx/app.h>

#include <string>

class InitFrame;
class TextFrame;

class MyApp : public wxApp {
public:
    // Frees every array of the data set and the toolkit objects the program keeps.
    ~MyApp() override;
    // Start-up: the settings, the start-up window, then the documents named on the command
    // line (each handed over as the Finder would hand it).
    bool OnInit() override;
    // Writes the "scrptr" settings and the recent-file list, and closes the preferences.
    int OnExit() override;
    // A document handed to the running program.
    virtual void MacOpenFile(const wxString& fileName);

    wxString fileToOpen; // path of the last document handed over
};

// The toolkit objects of AppState (cursors, file history, fonts); freeall releases them at the
// very end through coreServices.releaseGuiObjects.
void releaseguiobjects();

extern InitFrame* topFrame;    // the start-up window; null before start-up and after it closed
extern bool finderTextOpen;    // open flag of the text windows of handed-over text files
extern TextFrame* lastTextFrame; // the newest of those text windows

// "KELNARO": names the preferences object.
wxString ProgramName();

// The seventeen start-up steps, from the preferences object to the shown start-up window,
// which is returned (and kept in topFrame). The program folder is programFolder, or the
// working directory at start-up when it is empty; it stays fixed while the program runs.
InitFrame* StartProgram(const std::string& programFolder = std::string());
// The shutdown: the "scrptr" group and the recent-file list are written, the preferences
// closed. Returns 0.
int ShutdownProgram();

// A handed-over document: opened by OpenFinderFile while the start-up window exists,
// otherwise left alone (false).
bool HandOverDocument(const wxString& path);
// Opens a document by the ending of its name, in any case of letters: ".knr" as a data file
// (asking first when calculation results would be replaced), ".knd" in a new text window;
// anything else is ignored.
void OpenFinderFile(const wxString& path);
