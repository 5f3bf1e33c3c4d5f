// Windows opened from a modal dialog that stay usable while the dialog runs: a listing shown
// beside the dialog that opened it can be scrolled, saved and closed without ending it.
#pragma once

class wxWindow;

// Lets the top-level window take input while a modal dialog runs. GTK holds the input of
// every window of the dialog's window group during the modal run, so the window is given a
// group of its own; where the toolkit has no such groups nothing needs doing.
void freefrommodal(wxWindow* topLevel);
