// Windows opened from a modal dialog that stay usable while the dialog runs: a listing shown
// beside the dialog that opened it can be scrolled, saved and closed without ending it.
#pragma once

class wxWindow;

// Lets the top-level window, opened by the modal dialog that is its parent, take input while
// that dialog runs: clicks and keys, the commands of its menu bar and its close box. Other
// windows stay blocked by the dialog. GTK holds the input of every window of the dialog's
// window group during the modal run, so the window is given a group of its own; and wx drops
// the menu commands and close requests of every window that is not a dialog while any modal
// dialog runs, so this window's are delivered here while its opener runs. Where the toolkit
// does none of this nothing needs doing.
void freefrommodal(wxWindow* topLevel);
