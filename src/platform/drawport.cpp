// The current drawing port and the widening of 8-bit colours to the port's 16 bits.
#include "platform/drawport.h"

namespace {
DrawPort* currentPort = nullptr;

// An 8-bit component widened to 16 bits; values outside 0..255 are first clamped.
uint16_t widen(int c)
{
    constexpr int kWiden = 257; // 255 x 257 = 65535
    if (c < 0)
        c = 0;
    if (c > 255)
        c = 255;
    return static_cast<uint16_t>(c * kWiden);
}
} // namespace

DrawPort* SetCurrentDrawPort(DrawPort* port)
{
    DrawPort* old = currentPort;
    currentPort = port;
    return old;
}

DrawPort* CurrentDrawPort()
{
    return currentPort;
}

PortColour portcolour(int red, int green, int blue)
{
    return {widen(red), widen(green), widen(blue)};
}
