// The recording form of the drawing port for vector pictures: every drawing operation becomes
// a picture opcode. Text widths come from a measuring port (the toolkit's fonts in the
// program, the recording port's fixed widths in the tests).
#pragma once

#include "output/pictencode.h"
#include "platform/drawport.h"

#include <string>

class PictPort : public DrawPort {
public:
    // Records into the encoder; measure answers TextWidth and hears the font changes.
    PictPort(PictEncoder& encoder, DrawPort& measure);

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
    PictEncoder& encoder_;
    DrawPort& measure_;
    int x_ = 0, y_ = 0;
};
