// A drawing port that keeps a text line per operation instead of drawing: the tests compare
// these lines with the drawing they expect.
#pragma once

#include "platform/drawport.h"

#include <string>
#include <vector>

// Lines: "pen W H", "move X Y", "line X Y", "fore R G B", "back R G B" (16-bit components),
// "paintrect T L B R", "eraserect T L B R", "paintoval T L B R", "frameoval T L B R",
// "font FACE", "size N", "text CHARS". A text is kTextAdvance x size / 10 units wide per
// character (at least 1 per character), so that widths are known in advance.
class RecordingPort : public DrawPort {
public:
    static constexpr int kTextAdvance = 6;

    std::vector<std::string> ops;

    void SetPenSize(int width, int height) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetForeColour(const PortColour& colour) override;
    void SetBackColour(const PortColour& colour) override;
    void PaintRect(const PortRect& rect) override;
    void EraseRect(const PortRect& rect) override;
    void PaintOval(const PortRect& rect) override;
    void FrameOval(const PortRect& rect) override;
    void SetTextFont(const std::string& face) override;
    void SetTextSize(int size) override;
    int TextWidth(const char* text, int length) override;
    void DrawText(const char* text, int length) override;

private:
    void rect(const char* what, const PortRect& r);
    int size_ = 12;
};
