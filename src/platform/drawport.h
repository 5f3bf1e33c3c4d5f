// The drawing port of the raster and picture outputs: a small set of drawing operations in
// device units (y down) with 16-bit colour components, and the one current port they go to.
// Implementations draw on a toolkit device context or record the operations for tests.
#pragma once

#include <cstdint>
#include <string>

// A colour of three 16-bit components (0..65535); an 8-bit component c is c x 257.
struct PortColour {
    uint16_t red, green, blue;
};

// A rectangle of device units; right and bottom lie just outside it.
struct PortRect {
    int top, left, bottom, right;
};

class DrawPort {
public:
    virtual ~DrawPort() = default;
    // Pen of width x height device units; it hangs below and to the right of the path.
    virtual void SetPenSize(int width, int height) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line from the pen position in the fore colour; the pen ends at (x, y).
    virtual void LineTo(int x, int y) = 0;
    virtual void SetForeColour(const PortColour& colour) = 0;
    virtual void SetBackColour(const PortColour& colour) = 0;
    virtual void PaintRect(const PortRect& rect) = 0; // fore colour
    virtual void EraseRect(const PortRect& rect) = 0; // back colour
    virtual void PaintOval(const PortRect& rect) = 0; // the oval in the rectangle, fore colour
    virtual void FrameOval(const PortRect& rect) = 0; // its outline, pen size, fore colour
    virtual void SetTextFont(const std::string& face) = 0;
    virtual void SetTextSize(int size) = 0; // device units
    // Width of the first length characters of the text in the current font.
    virtual int TextWidth(const char* text, int length) = 0;
    // Draws the first length characters with their baseline at the pen position, in the fore
    // colour; the pen moves on by their width.
    virtual void DrawText(const char* text, int length) = 0;
};

// The port the drawing routines of device 1 draw on; null when there is none. SetCurrentDrawPort
// returns the port it replaces.
DrawPort* SetCurrentDrawPort(DrawPort* port);
DrawPort* CurrentDrawPort();

// The 16-bit colour of 8-bit components (each times 257).
PortColour portcolour(int red, int green, int blue);
