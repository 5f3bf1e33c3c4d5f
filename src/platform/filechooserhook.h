// The program's file chooser as the core sees it: the windows install the toolkit's dialogs
// as platformServices.chooseFile (platform/platformservices.h), tests a stand-in, and with none
// installed nothing is ever chosen.
#pragma once

#include <string>

// What the file is chosen for.
enum class ChooseMode {
    Open, // an existing file to read
    Save  // a file name to write to (the chooser asks before replacing a file)
};

// Asks for a file of one kind: title, extension without its dot ("frc"), a description of the
// kind ("Force Files"). True with the chosen path; false when cancelled.
using FileChooserHook = bool (*)(ChooseMode mode, const char* title, const char* extension,
                                 const char* kindDescription, std::string& path);

// Runs the installed chooser; false when none is installed or the choice was cancelled.
bool choosefile(ChooseMode mode, const char* title, const char* extension,
                const char* kindDescription, std::string& path);
