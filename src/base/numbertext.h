// Numbers in the fixed formats of the listings, "%W.PE" and "%W.Pf", appended to a text exactly
// as the C library's printf writes them, without printf's parsing of the format and locking of
// the stream for every number: the per-mode listing of a large crystal holds millions of them.
#pragma once

#include <string>

// Appends x as printf("%W.PE") would write it: at least width characters, right-aligned,
// precision digits after the point (0 to 9), the exponent with a sign and at least two digits.
void appendscientific(std::string& text, double x, int width, int precision);

// Appends x as printf("%W.Pf") would write it (precision 0 to 9).
void appendfixed(std::string& text, double x, int width, int precision);
