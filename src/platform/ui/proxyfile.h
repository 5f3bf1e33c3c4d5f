// The file a document window represents: the title-bar proxy of platforms that show one, and
// the window's modified mark.
#pragma once

class wxWindow;

// Makes the window (when it is a top-level window) represent the file at path and marks it
// not modified; other windows are left alone.
void setproxyfile(wxWindow* window, const char* path);
