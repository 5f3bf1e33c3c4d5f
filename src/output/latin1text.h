// The character set of the texts the plots draw. Texts typed into the dialogs are stored as
// UTF-8, texts read from older data files as ISO Latin-1 bytes; every plot device draws
// Latin-1 (the PostScript fonts are re-encoded for it, the toolkit takes the bytes as such).
#pragma once

#include <string>

// The text as ISO Latin-1: a text that is well-formed UTF-8 and holds characters beyond ASCII
// is converted, a character outside Latin-1 becoming "?"; any other text is Latin-1 already.
std::string latin1text(const char* text);
