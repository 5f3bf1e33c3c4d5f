// The recording drawing port of the tests: one text line per drawing operation.
#include "platform/recordport.h"

#include <algorithm>

// Each operation appends one line to ops: its keyword, then its integer arguments separated by
// spaces, so a test can compare the whole sequence.
void RecordingPort::SetPenSize(int width, int height)
{
    ops.push_back("pen " + std::to_string(width) + " " + std::to_string(height));
}

void RecordingPort::MoveTo(int x, int y)
{
    ops.push_back("move " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingPort::LineTo(int x, int y)
{
    ops.push_back("line " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingPort::SetForeColour(const PortColour& c)
{
    // The components go down in 16 bits, so portcolour(255, 0, 128) appears as "fore 65535 0
    // 32896".
    ops.push_back("fore " + std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                  std::to_string(c.blue));
}

void RecordingPort::SetBackColour(const PortColour& c)
{
    ops.push_back("back " + std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                  std::to_string(c.blue));
}

void RecordingPort::rect(const char* what, const PortRect& r)
{
    // The fields go down in PortRect's own order, top left bottom right, not as x, y pairs.
    ops.push_back(std::string(what) + " " + std::to_string(r.top) + " " + std::to_string(r.left) +
                  " " + std::to_string(r.bottom) + " " + std::to_string(r.right));
}

void RecordingPort::PaintRect(const PortRect& r)
{
    rect("paintrect", r);
}
void RecordingPort::EraseRect(const PortRect& r)
{
    rect("eraserect", r);
}
void RecordingPort::PaintOval(const PortRect& r)
{
    rect("paintoval", r);
}
void RecordingPort::FrameOval(const PortRect& r)
{
    rect("frameoval", r);
}

void RecordingPort::SetTextFont(const std::string& face)
{
    ops.push_back("font " + face);
}

void RecordingPort::SetTextSize(int size)
{
    // TextWidth scales with the size last set here.
    size_ = size;
    ops.push_back("size " + std::to_string(size));
}

int RecordingPort::TextWidth(const char*, int length)
{
    // Integer division; each character advances at least 1 unit, so with size 0 five characters
    // measure 5, and a negative length measures 0.
    return std::max(0, length) * std::max(1, kTextAdvance * size_ / 10);
}

void RecordingPort::DrawText(const char* text, int length)
{
    // A negative length records only "text "; the bytes are kept as given, NULs included.
    ops.push_back("text " + std::string(text, static_cast<size_t>(std::max(0, length))));
}
