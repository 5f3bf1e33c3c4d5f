// The text window as the dialogs of the core subsystems open it. The window itself belongs to
// the main window's part of the program, which installs the hook when it starts.
#pragma once

#include "base/appstate.h"

#include <wx/string.h>

class wxFrame;
class wxWindow;

// Shows the text file at path: when *openFlag is set, reloads *window from it; otherwise opens
// a text window (placed from *geometry, its open flag openFlag, child of parent, with the
// title) and stores it in *window.
using TextWindowHook = void (*)(wxFrame** window, bool* openFlag, WindowRect* geometry,
                                const wxString& path, wxWindow* parent, const wxString& title);
// Null until the main window's part installs it; a dialog then shows no window.
extern TextWindowHook textWindowHook;
