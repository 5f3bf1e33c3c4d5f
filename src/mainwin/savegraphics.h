// "Save Graphics Window": whether a plot window's picture goes to a PICT file or to the
// clipboard.
#pragma once

class wxBitmap;
class wxWindow;

// Destinations of a saved plot picture.
constexpr int kPictToFile = 0;
constexpr int kPictToClipboard = 1;

// Asks for the destination (the last one chosen is preselected) and on OK hands the window's
// off-screen bitmap to the picture writer.
void SaveGraphicsWindow(wxWindow* window, wxBitmap* bitmap);

// The destination chosen last (kPictToFile when the program starts).
int LastGraphicsDestination();
