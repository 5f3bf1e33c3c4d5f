// Packed colours: one integer with red in bits 0-7, green in 8-15 and blue in 16-23, and the
// conversions to and from 16-bit colour components.
#pragma once

#include <cstdint>

// A colour as three 16-bit components (0..65535).
struct RgbRecord {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

// red + 256 green + 65536 blue, for components 0..255.
int32_t packrgb(int red, int green, int blue);
// Red (index 0), green (1) or blue (2) of a packed colour; 0 for any other index.
int rgbpart(int32_t packed, int index);
// The packed colour of the high bytes of three 16-bit components (a negative value is taken
// + 65536 first, as components held in signed 16-bit words come).
int32_t packrgb16(int red, int green, int blue);
// The three bytes of a packed colour widened to 16 bits (times 257.001, truncated).
RgbRecord makergbcolor(int32_t packed);
RgbRecord* makergbcolor(RgbRecord* out, int32_t packed);
