// Our PICT version 2 encoder: the picture header, drawing opcodes with even-padded data, bitmap
// opcodes (PackBitsRect, DirectBitsRect) and the end opcode, built from the public description
// of the QuickDraw picture format. Big-endian throughout; a point is stored v (y) before h (x).
#pragma once

#include "platform/drawport.h"

#include <cstdint>
#include <string>
#include <vector>

// Opcodes written by the encoder.
namespace pictop {
constexpr uint16_t kClip = 0x0001;
constexpr uint16_t kTxFont = 0x0003;
constexpr uint16_t kPnSize = 0x0007;
constexpr uint16_t kTxSize = 0x000D;
constexpr uint16_t kVersion = 0x0011;
constexpr uint16_t kRGBFgCol = 0x001A;
constexpr uint16_t kRGBBkCol = 0x001B;
constexpr uint16_t kLine = 0x0020;
constexpr uint16_t kLongText = 0x0028;
constexpr uint16_t kFontName = 0x002C;
constexpr uint16_t kPaintRect = 0x0031;
constexpr uint16_t kEraseRect = 0x0032;
constexpr uint16_t kFrameOval = 0x0050;
constexpr uint16_t kPaintOval = 0x0051;
constexpr uint16_t kPackBitsRect = 0x0098;
constexpr uint16_t kDirectBitsRect = 0x009A;
constexpr uint16_t kOpEndPic = 0x00FF;
constexpr uint16_t kHeaderOp = 0x0C00;
} // namespace pictop

// Pixels handed to the bitmap opcodes: red, green and blue bytes, `width` pixels a row, `rows`
// rows one after the other (the layout of a toolkit image).
struct PictPixels {
    int width = 0;
    int rows = 0;
    const unsigned char* rgb = nullptr;
};

// Builds one picture in memory. The frame is (top, left, bottom, right) in dots; dpi is the
// resolution recorded in the header (its 16.16 fixed-point value truncated).
class PictEncoder {
public:
    PictEncoder(const PortRect& frame, double dpi);

    // The drawing opcodes.
    void Clip(const PortRect& rect);
    void PenSize(int width, int height);
    void ForeColour(const PortColour& colour);
    void BackColour(const PortColour& colour);
    void Line(int x0, int y0, int x1, int y1);
    // The font by name: a font-name opcode the first time a face is used, then its number.
    void Font(const std::string& face);
    void TextSize(int size);
    // Text with its baseline starting at (x, y); long texts go out in pieces of 255 bytes,
    // each placed at the same point (the reader's pen is not moved by the encoder).
    void Text(int x, int y, const std::string& text);
    void PaintRect(const PortRect& rect);
    void EraseRect(const PortRect& rect);
    void PaintOval(const PortRect& rect);
    void FrameOval(const PortRect& rect);

    // Pixels as destination rectangle dest (its height = pixels.rows, width = pixels.width):
    // depth 1 as a PackBitsRect with a two-colour table (white 0, black 1; a pixel is black
    // when its grey is below one half), 16 or 32 as a DirectBitsRect.
    void Pixels(const PictPixels& pixels, int depth, const PortRect& dest);

    // Ends the picture (0x00FF) and fills in the size word; the encoder takes no more opcodes.
    std::vector<uint8_t> Finish();

    // The resolution as 16.16 fixed point: dpi x 65536 truncated.
    static uint32_t FixedResolution(double dpi);

private:
    void op(uint16_t code);
    void pad();
    void word(uint16_t w);
    void longword(uint32_t l);
    void rect(const PortRect& r);
    void colour(const PortColour& c);
    void pixmapfields(int rowBytes, const PortRect& bounds, int packType, int pixelType,
                      int pixelSize, int cmpCount, int cmpSize);
    void rowdata(const std::vector<uint8_t>& packed, int rowBytes);

    std::vector<uint8_t> bytes_;
    std::vector<std::string> faces_;
    uint32_t resolution_;
    bool finished_ = false;
};

// PackBits of a byte row (runs of 2 or more equal bytes as repeats, the rest as literals).
std::vector<uint8_t> packbits(const std::vector<uint8_t>& row);
// The same on 16-bit words (the unit of a 16-bit DirectBitsRect row).
std::vector<uint8_t> packwords(const std::vector<uint16_t>& row);
