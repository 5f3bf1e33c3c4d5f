// The drawing port over a toolkit device context: the raster outputs (memory bitmaps,
// printer contexts) draw device-1 plots through it.
#pragma once

#include "platform/drawport.h"

#include <wx/dc.h>

// Keeps the current point, pen size, colours and font itself, and sets the pen and brush on the
// device context anew for each line, fill and oval frame.
class DcDrawPort : public DrawPort {
public:
    explicit DcDrawPort(wxDC& dc);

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
    void fill(const PortRect& rect, const wxColour& colour, bool oval);
    void applyfont();

    // Referenced, not owned: the context must outlive the port.
    wxDC& dc_;
    // Kept at least 1 by SetPenSize; lines and oval frames use the larger of the two, so a 1 by 3
    // pen draws 3 wide.
    int penWidth_ = 1, penHeight_ = 1;
    // The current point: LineTo moves it to the line's end, DrawText puts its baseline here and
    // moves x on by the text's width.
    int x_ = 0, y_ = 0;
    wxColour fore_{0, 0, 0}, back_{255, 255, 255};
    std::string face_;
    // Used as the font's pixel height, at least 1.
    int textSize_ = 12;
};
