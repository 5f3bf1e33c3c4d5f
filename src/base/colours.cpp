// Packing and unpacking of colours.
#include "base/colours.h"

namespace {

constexpr double kHighByte = 0.00390625; // 1/256: a 16-bit component to its high byte
constexpr int kWordWrap = 65536;         // a negative 16-bit component is taken + 65536
// Byte to 16-bit component; the factor the colours were always widened with (255 gives
// 65535, 1 gives 257), slightly above 257 and kept so.
constexpr double kWiden = 257.001;

} // namespace

int32_t packrgb(int red, int green, int blue)
{
    // Unsigned arithmetic: components out of range wrap rather than overflow.
    uint32_t v = static_cast<uint32_t>(red) + 256u * static_cast<uint32_t>(green) +
                 65536u * static_cast<uint32_t>(blue);
    return static_cast<int32_t>(v);
}

int rgbpart(int32_t packed, int index)
{
    if (index < 0 || index > 2)
        return 0;
    return static_cast<int>((static_cast<uint32_t>(packed) >> (8 * index)) & 0xFFu);
}

int32_t packrgb16(int red, int green, int blue)
{
    auto highbyte = [](int v) {
        if (v < 0)
            v += kWordWrap;
        return static_cast<int>(v * kHighByte);
    };
    return packrgb(highbyte(red), highbyte(green), highbyte(blue));
}

RgbRecord makergbcolor(int32_t packed)
{
    auto widen = [packed](int index) {
        return static_cast<uint16_t>(static_cast<int>(rgbpart(packed, index) * kWiden));
    };
    return RgbRecord{widen(0), widen(1), widen(2)};
}

RgbRecord* makergbcolor(RgbRecord* out, int32_t packed)
{
    if (out)
        *out = makergbcolor(packed);
    return out;
}
