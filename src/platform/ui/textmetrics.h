// Text metrics through the toolkit: the width of a text in the list font (for sizing list
// headers) and the size of a text in the font of the current drawing port of the graphics
// output, which stands in for the current QuickDraw port.
#pragma once

class wxDC;
class wxWindow;

// Width in pixels of text in AppState.listFont (the window's own font while no list font
// exists), measured on a client device context of the window.
int listingtextwidth(wxWindow* window, const char* text);

// The device context that the graphics output currently draws on; null when none. Returns the
// port it replaces.
wxDC* SetCurrentPort(wxDC* port);
wxDC* CurrentPort();

// Size of text in the font of the current port (a screen context with the normal GUI font
// when there is none): height = ascent + descent + leading, width = the drawn width. Each
// result is written only when its pointer is given.
void qdtextsize(const char* text, int* width, int* height);
