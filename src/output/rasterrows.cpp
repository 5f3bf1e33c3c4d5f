// Packing drawn pixel rows into the row layouts of 1-, 8-, 16- and 32-bit images.
#include "output/rasterrows.h"

#include <cstring>

namespace {

// A pixel is black in a 1-bit row when red + green + blue is below half of 3 x 255.
constexpr int kHalfIntensitySum = 3 * 128;
// 8 x 8 x 4 levels make exactly 256 palette entries: 3 bits red, 3 green, 2 blue.
constexpr int kPaletteRedLevels = 8, kPaletteGreenLevels = 8, kPaletteBlueLevels = 4;

void packmono(const unsigned char* rgb, int width, unsigned char* out)
{
    // Bits are only ever set, so the row is cleared first. The leftmost pixel is the top bit: with
    // width 10, pixel 9 sets mask 0x40 in byte 1.
    std::memset(out, 0, static_cast<size_t>((width + 7) / 8));
    for (int x = 0; x < width; ++x, rgb += 3)
        if (rgb[0] + rgb[1] + rgb[2] < kHalfIntensitySum)
            out[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
}

void packindexed(const unsigned char* rgb, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x, rgb += 3)
        out[x] = static_cast<unsigned char>((rgb[0] >> 5) << 5 | (rgb[1] >> 5) << 2 | rgb[2] >> 6);
}

void pack555(const unsigned char* rgb, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x, rgb += 3, out += 2) {
        // Five bits each, top bit zero, high byte first: white gives 0x7FFF, written as 0x7F 0xFF.
        const unsigned v = static_cast<unsigned>(rgb[0] >> 3) << 10 |
                           static_cast<unsigned>(rgb[1] >> 3) << 5 | rgb[2] >> 3;
        out[0] = static_cast<unsigned char>(v >> 8);
        out[1] = static_cast<unsigned char>(v & 0xFF);
    }
}

void packfillered(const unsigned char* rgb, int width, unsigned char* out)
{
    for (int x = 0; x < width; ++x, rgb += 3, out += 4) {
        // The leading byte is zero, then red, green and blue.
        out[0] = 0;
        out[1] = rgb[0];
        out[2] = rgb[1];
        out[3] = rgb[2];
    }
}

// Level i of n spread over 0..255.
unsigned char level(int i, int n)
{
    // n must be above 1; level(7, 8) is 255 and level(1, 4) is 85.
    return static_cast<unsigned char>(i * 255 / (n - 1));
}

} // namespace

int packedrowbytes(int depth, int width)
{
    switch (depth) {
    case 1:
        return (width + 7) / 8;
    case 8:
        return width;
    case 16:
        return 2 * width;
    // Any depth other than 1, 8 or 16 counts as 32 bits, as in packrow's default.
    default:
        return 4 * width;
    }
}

void packrow(int depth, const unsigned char* rgb, int width, unsigned char* out)
{
    switch (depth) {
    case 1:
        packmono(rgb, width, out);
        break;
    case 8:
        packindexed(rgb, width, out);
        break;
    case 16:
        pack555(rgb, width, out);
        break;
    default:
        packfillered(rgb, width, out);
        break;
    }
}

void rasterpalette(unsigned char (&palette)[256][3])
{
    // Entry i decodes packindexed's byte: index 0x49 gives (72, 72, 85) and 0xFF gives white.
    for (int i = 0; i < 256; ++i) {
        palette[i][0] = level(i >> 5, kPaletteRedLevels);
        palette[i][1] = level((i >> 2) & 7, kPaletteGreenLevels);
        palette[i][2] = level(i & 3, kPaletteBlueLevels);
    }
}
