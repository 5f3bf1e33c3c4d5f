// The open and save dialogs through which the program asks for the name of a file of one kind.
#pragma once

#include "platform/filechooserhook.h" // ChooseMode

#include <string>

// The "show" choice of open dialogs, kept for the whole run: files with the wanted extension,
// text files, or all files.
constexpr int kShowWanted = 0;
constexpr int kShowText = 1;
constexpr int kShowAll = 2;

// Asks for a file of one kind; extension without its dot ("frc"), description such as
// "Force Files". True with the full path in path; false on Cancel (path is then unchanged).
// The current-output state of AppState is restored on every way out.
bool ChooseFile(ChooseMode mode, const std::string& title, const std::string& extension,
                const std::string& description, std::string& path);

// The open dialog with the three filters, starting in AppState.dataDirectory (or the start
// directory's "samples" folder when that does not exist).
bool NavChooseOpenFile(const std::string& title, const std::string& extension,
                       const std::string& popupLabel, std::string& path);

// The save dialog for a new file in the folder with the default name; the file is not created.
bool NavChooseSaveFile(const std::string& title, const std::string& folder,
                       const std::string& defaultName, std::string& path);

int FileShowChoice();
void SetFileShowChoice(int choice);

// "." and the extension in upper case: ".FRC" for "frc".
std::string filterkey(const std::string& extension);
// The file-name patterns of show choice 0 for a filter key: the name is longer than three
// characters and ends, without regard to case, in the last four characters of the key.
std::string wantedpatterns(const std::string& key);
// The patterns of show choice 1: the extensions of the program's text files.
std::string textpatterns();
