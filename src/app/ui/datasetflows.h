// The ways a data set comes into being (New, Open, a recent file, Import, a document handed
// to the program) and the main window that shows it.
#pragma once

class wxCommandEvent;

// The New command: the input dialogs in their fixed order, then the main window.
void DoNewDataSet();
// The Open command: the save question, the open dialog and the read.
void DoOpenDataFile();
// A recent-file menu command (ids 5051..5059): opens that entry of the recent-file list.
void DoOpenRecentFile(wxCommandEvent& event);
// The Import commands with an import code (the code table of the import-format list).
void DoImportFile(int importCode);
// Clears the data set and reads the data file at path; true on success (the reader reports
// its own failures).
bool loaddatafile(const char* path);
// Creates the main window for the current data set, or rebuilds it when it exists.
void ShowMainWindow();
