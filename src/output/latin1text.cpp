// Stored texts to ISO Latin-1 for the plot devices.
#include "output/latin1text.h"

#include <cstring>
#include <vector>

namespace {

// Decodes well-formed UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF) into
// code points; false at the first byte that breaks it.
bool decodeutf8(const unsigned char* s, size_t n, std::vector<char32_t>& out)
{
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int follow = 0;
        char32_t cp = 0, lowest = 0;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, so the range
            // starts at 0xC2; lowest catches the overlong three- and four-byte forms later.
            follow = 1, cp = c & 0x1F, lowest = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2, cp = c & 0x0F, lowest = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3, cp = c & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte would sit at i + follow, which must be inside the text; for
        // example, n = 2, i = 0 and follow = 2 is rejected.
        if (follow > 0 && i + static_cast<size_t>(follow) >= n)
            return false;
        for (int k = 1; k <= follow; ++k) {
            const unsigned char f = s[i + static_cast<size_t>(k)];
            if ((f & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (f & 0x3F);
        }
        // For example, E0 80 80 decodes to 0, which is below 0x800 and so rejected, and ED A0 80
        // decodes to 0xD800, a surrogate, and is also rejected.
        if (follow > 0 && (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            return false;
        out.push_back(cp);
        i += static_cast<size_t>(follow) + 1;
    }
    return true;
}

} // namespace

std::string latin1text(const char* text)
{
    if (text == nullptr)
        return std::string();
    const size_t n = std::strlen(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; ++i)
        ascii = bytes[i] < 0x80;
    std::vector<char32_t> points;
    // Pure ASCII is returned unchanged without decoding, and a text that fails to decode is taken
    // to be Latin-1 bytes already; points filled before the failure are discarded.
    if (ascii || !decodeutf8(bytes, n, points))
        return std::string(text, n);
    std::string out;
    out.reserve(points.size());
    for (const char32_t cp : points)
        out += cp < 0x100 ? static_cast<char>(static_cast<unsigned char>(cp)) : '?';
    return out;
}
