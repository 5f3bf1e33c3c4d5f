// The picture-recording drawing port: operations in, opcodes out, the pen followed here.
#include "output/pictport.h"

#include <algorithm>

PictPort::PictPort(PictEncoder& encoder, DrawPort& measure) : encoder_(encoder), measure_(measure)
{
}

// The measuring port gets the same pen size as the encoder, so its state follows what is being
// recorded.
void PictPort::SetPenSize(int width, int height)
{
    encoder_.PenSize(width, height);
    measure_.SetPenSize(width, height);
}

// No opcode is written here. Only the pen position is kept, and the next LineTo or DrawText starts
// from it.
void PictPort::MoveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

// The line runs from the kept pen position to (x, y), and that end point becomes the new pen
// position.
void PictPort::LineTo(int x, int y)
{
    encoder_.Line(x_, y_, x, y);
    x_ = x;
    y_ = y;
}

void PictPort::SetForeColour(const PortColour& colour)
{
    encoder_.ForeColour(colour);
}

void PictPort::SetBackColour(const PortColour& colour)
{
    encoder_.BackColour(colour);
}

void PictPort::PaintRect(const PortRect& rect)
{
    encoder_.PaintRect(rect);
}

void PictPort::EraseRect(const PortRect& rect)
{
    encoder_.EraseRect(rect);
}

void PictPort::PaintOval(const PortRect& rect)
{
    encoder_.PaintOval(rect);
}

void PictPort::FrameOval(const PortRect& rect)
{
    encoder_.FrameOval(rect);
}

// The measuring port hears every font change, so later TextWidth answers match the face being
// recorded.
void PictPort::SetTextFont(const std::string& face)
{
    encoder_.Font(face);
    measure_.SetTextFont(face);
}

void PictPort::SetTextSize(int size)
{
    encoder_.TextSize(size);
    measure_.SetTextSize(size);
}

int PictPort::TextWidth(const char* text, int length)
{
    return measure_.TextWidth(text, length);
}

void PictPort::DrawText(const char* text, int length)
{
    // A negative length is taken as 0. The text goes out at the pen, and the pen moves on by the
    // measured width because the encoder does not move it. For example, "abc" drawn at x 10 and
    // measured 18 wide leaves the pen at x 28.
    const int n = std::max(0, length);
    encoder_.Text(x_, y_, std::string(text, static_cast<size_t>(n)));
    x_ += measure_.TextWidth(text, n);
}
