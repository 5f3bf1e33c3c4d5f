// The stored XPM images of the program (generated into xpm_images.cpp by
// tools/make_xpm_images.py).
#pragma once

// XPM text of button image n (11-16); null for a number without an image.
const char* const* xpmimagedata(int n);
// XPM text of custom cursor n (1 or 2); null otherwise.
const char* const* xpmcursordata(int n);
