// The ways a data set comes into being (New, Open, a recent file, Import, a document handed
// to the program), the question that protects unsaved changes, and the main window that
// shows the data set.
#pragma once

#include "dialogs/windowservices.h"

#include <string>

class wxCommandEvent;
class wxWindow;

// The New command: the input dialogs in their fixed order, then the main window. False when
// Cancel in the input-atoms dialog put the previous data set back (its windows are then left
// as they were) or no copy of it could be kept; true otherwise, also after Cancel at the save
// question.
bool DoNewDataSet();
// The Open command: the save question, the open dialog and the read.
void DoOpenDataFile();
// A recent-file menu command (ids 5051..5059): opens that entry of the recent-file list.
void DoOpenRecentFile(wxCommandEvent& event);
// The Import commands with an import code (the code table of the import-format list).
void DoImportFile(int importCode);
// Reads the data file at path into the data set; true on success. A file that cannot be
// read is reported by the reader and leaves the data set as it was.
bool loaddatafile(const char* path);
// Creates the main window for the current data set, or rebuilds it when it exists.
void ShowMainWindow();
// The import-options dialog every structure reader runs before it asks for its file; true
// on OK.
bool AskImportOptions();

// The recent-file list: a data file joins it (or moves to its top) when it has been opened or
// saved, and entries whose file no longer exists leave it (prunerecentfiles).
void rememberrecentfile(const std::string& path);
void prunerecentfiles();

// After Close no data set exists: its structure, force field and calculation arrays are
// released, and the atom types, isotope and species settings of the closed data set give
// way to the start-up ones, so that an Import or New then starts as after a fresh start.
void ReleaseClosedDataSet();

// While the main window shows a modified data set: "Save changes to file:" with the file's
// name, Yes, No and Cancel. True when the command may go on (No, or Yes and the data set was
// saved); false on Cancel and when the save failed or its file dialog was cancelled.
bool SaveChangesQuestion();

// The toolkit's file dialogs as the program's file chooser (platformServices.chooseFile): the
// open dialog to open a file, the save dialog to save one.
enum class ChooseMode;
bool guichooser(ChooseMode mode, const char* title, const char* extension, const char* kind,
                std::string& path);

// The program's dialogs of the New sequence and its import dispatcher
// (windowServices.dataSets).
DataSetDialogs datasetdialogs();
