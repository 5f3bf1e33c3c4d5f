// The window a dialog or message box belongs to on screen: the one that opened it when that
// is shown, else the window the user works in, and the dialog placed centred over it.
#pragma once

class wxWindow;

// preferred when it is shown; else the active top window, else the first shown top-level
// window (the start-up window hides while the main window is up). Null when none is shown.
wxWindow* shownowner(wxWindow* preferred);
// Moves the top-level window so that it is centred over the shown owner of preferred (on the
// screen when there is none), kept on the owner's display.
void centreonowner(wxWindow* window, wxWindow* preferred);
