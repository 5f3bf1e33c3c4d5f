// Packed colours and their 16-bit components.
#include "base/colours.h"

#include <gtest/gtest.h>

TEST(PackRgb, BytesInPlace)
{
    // Red sits in the low byte, green in byte 1 and blue in byte 2: 255 + 128 × 256 + 0 = 33023.
    EXPECT_EQ(packrgb(255, 128, 0), 33023);
    EXPECT_EQ(packrgb(200, 200, 200), 200 | 200 << 8 | 200 << 16);
    EXPECT_EQ(packrgb(0, 0, 255), 0xFF0000);
    const struct {
        int index, part;
    } cases[] = {{0, 255}, {1, 128}, {2, 0}, {3, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(rgbpart(33023, c.index), c.part) << "index " << c.index;
    // Every byte value survives the round trip in every position.
    for (int v = 0; v < 256; ++v) {
        // Using v, 255 - v and v / 2 keeps the three bytes different for most v, so a swapped
        // position would show up.
        int32_t p = packrgb(v, 255 - v, v / 2);
        EXPECT_EQ(rgbpart(p, 0), v);
        EXPECT_EQ(rgbpart(p, 1), 255 - v);
        EXPECT_EQ(rgbpart(p, 2), v / 2);
    }
}

TEST(PackRgb16, HighBytesOfSignedOrUnsignedComponents)
{
    // Only the high byte of each 16-bit component is kept: -1 is 0xFFFF giving 255, 32768 is
    // 0x8000 giving 128, and 255 is 0x00FF giving 0.
    int32_t p = packrgb16(-1, 32768, 255);
    EXPECT_EQ(rgbpart(p, 0), 255);
    EXPECT_EQ(rgbpart(p, 1), 128);
    EXPECT_EQ(rgbpart(p, 2), 0);
    EXPECT_EQ(packrgb16(65535, 0, 256), packrgb(255, 0, 1));
    EXPECT_EQ(packrgb16(-32768, 511, 65280), packrgb(128, 1, 255));
}

TEST(MakeRgbColor, WidensEachByte)
{
    const struct {
        int32_t packed;
        uint16_t red, green, blue;
    } cases[] = {
        {255, 65535, 0, 0},
        {packrgb(1, 2, 128), 257, 514, 32896},
        {packrgb(0, 255, 255), 0, 65535, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        RgbRecord r = makergbcolor(c.packed);
        EXPECT_EQ(r.red, c.red);
        EXPECT_EQ(r.green, c.green);
        EXPECT_EQ(r.blue, c.blue);
        RgbRecord out{};
        EXPECT_EQ(makergbcolor(&out, c.packed), &out);
        EXPECT_EQ(out.blue, c.blue);
    }
    // Widening then narrowing gives every byte back.
    for (int v = 0; v < 256; ++v) {
        RgbRecord r = makergbcolor(packrgb(v, v, v));
        // The high byte of v × 257 is v, so narrowing gives back exactly the byte that was
        // widened.
        EXPECT_EQ(packrgb16(r.red, r.green, r.blue), packrgb(v, v, v)) << v;
    }
}
