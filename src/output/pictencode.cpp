// Our PICT version 2 encoder, after the public description of the QuickDraw picture format:
// size word and frame, the version opcode, the extended header, opcodes whose data is padded
// to an even length, the bitmap opcodes with PackBits rows, and the end opcode.
#include "output/pictencode.h"

#include "output/rasterrows.h"

#include <algorithm>
#include <cmath>

namespace {

// The extended version 2 header: version -2, then the resolution and optimal source rectangle.
constexpr uint16_t kVersionTwo = 0x02FF;
constexpr uint16_t kExtendedVersion = 0xFFFE; // -2
// Pixel maps: the high bit of rowBytes marks a PixMap; baseAddr of a direct pixmap is 0xFF.
constexpr uint16_t kPixMapFlag = 0x8000;
constexpr uint32_t kDirectBaseAddr = 0x000000FF;
constexpr int kRGBDirect = 16;
constexpr uint16_t kSourceCopy = 0;
// Rows shorter than this are stored unpacked; rows longer than kByteCountLimit bytes give
// their packed length in a word instead of a byte.
constexpr int kPackedRowMinimum = 8;
constexpr int kByteCountLimit = 250;
// packType values: 1 unpacked, 3 PackBits on 16-bit pixels, 4 PackBits per component plane.
constexpr int kPackNone = 1;
constexpr int kPackWords = 3;
constexpr int kPackPlanes = 4;
constexpr size_t kPackRunMax = 128;
constexpr size_t kTextPieceMax = 255;
// Numbers given to the faces named in the picture.
constexpr uint16_t kFirstFontNumber = 1024;

// Out-of-range coordinates saturate instead of wrapping; for example, 40000 is written as 32767
// and -40000 as -32768.
int16_t clamp16(int v)
{
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// PackBits on a sequence of units; put writes one unit.
template <class T, class Put>
void packunits(const std::vector<T>& row, Put put, std::vector<uint8_t>& out)
{
    // A run of r equal units is written as the header byte 1 - r followed by one unit, and a
    // literal stretch as its length minus one followed by the units; for example, a run of 3 gives
    // header 0xFE.
    size_t i = 0;
    const size_t n = row.size();
    while (i < n) {
        size_t run = 1;
        // Runs stop at 128 units, the longest a header of -127 can express.
        while (i + run < n && run < kPackRunMax && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(static_cast<int8_t>(1 - static_cast<int>(run))));
            put(row[i], out);
            i += run;
            continue;
        }
        // Literals up to the next pair of equal units.
        size_t end = i + 1;
        // A literal stretch ends just before a pair of equal units so the pair can start a run;
        // for example, A B C C gives header 1 with A B, then header 0xFF with C.
        while (end < n && end - i < kPackRunMax && !(end + 1 < n && row[end] == row[end + 1]))
            ++end;
        out.push_back(static_cast<uint8_t>(end - i - 1));
        for (size_t k = i; k < end; ++k)
            put(row[k], out);
        i = end;
    }
}

} // namespace

std::vector<uint8_t> packbits(const std::vector<uint8_t>& row)
{
    std::vector<uint8_t> out;
    packunits(row, [](uint8_t b, std::vector<uint8_t>& o) { o.push_back(b); }, out);
    return out;
}

std::vector<uint8_t> packwords(const std::vector<uint16_t>& row)
{
    std::vector<uint8_t> out;
    // Each unit is one 16-bit pixel written high byte first, so the run and literal counts count
    // words, not bytes.
    packunits(
        row,
        [](uint16_t w, std::vector<uint8_t>& o) {
            o.push_back(static_cast<uint8_t>(w >> 8));
            o.push_back(static_cast<uint8_t>(w & 0xFF));
        },
        out);
    return out;
}

// The result is 16.16 fixed point; for example, 72 dpi gives 72 × 65536 = 0x00480000. Zero,
// negative and NaN inputs give 0, and values too large for 32 bits give 0xFFFFFFFF.
uint32_t PictEncoder::FixedResolution(double dpi)
{
    const double fixed = std::floor(dpi * 65536.0);
    if (!(fixed > 0))
        return 0;
    return fixed >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(fixed);
}

// The header must come first and in this order, and the size word at offset 0 must exist before
// Finish overwrites bytes 0 and 1.
PictEncoder::PictEncoder(const PortRect& frame, double dpi) : resolution_(FixedResolution(dpi))
{
    word(0); // size, filled in by Finish
    rect(frame);
    op(pictop::kVersion);
    word(kVersionTwo);
    op(pictop::kHeaderOp);
    word(kExtendedVersion);
    word(0);
    longword(resolution_); // hRes
    longword(resolution_); // vRes
    rect(frame);           // optimal source rectangle
    longword(0);
}

// All multi-byte values are big-endian, high byte first.
void PictEncoder::word(uint16_t w)
{
    bytes_.push_back(static_cast<uint8_t>(w >> 8));
    bytes_.push_back(static_cast<uint8_t>(w & 0xFF));
}

void PictEncoder::longword(uint32_t l)
{
    word(static_cast<uint16_t>(l >> 16));
    word(static_cast<uint16_t>(l & 0xFFFF));
}

// PICT rectangles list top, left, bottom, right, each clamped to a signed 16-bit value.
void PictEncoder::rect(const PortRect& r)
{
    word(static_cast<uint16_t>(clamp16(r.top)));
    word(static_cast<uint16_t>(clamp16(r.left)));
    word(static_cast<uint16_t>(clamp16(r.bottom)));
    word(static_cast<uint16_t>(clamp16(r.right)));
}

void PictEncoder::colour(const PortColour& c)
{
    word(c.red);
    word(c.green);
    word(c.blue);
}

// op calls this before every opcode, so each opcode starts on an even offset; an odd-length
// payload, such as a text piece or font name of odd length, gets one zero byte after it.
void PictEncoder::pad()
{
    if (bytes_.size() % 2)
        bytes_.push_back(0);
}

void PictEncoder::op(uint16_t code)
{
    pad();
    word(code);
}

void PictEncoder::Clip(const PortRect& r)
{
    op(pictop::kClip);
    word(10); // a rectangular region: its size word and bounding box
    rect(r);
}

void PictEncoder::PenSize(int width, int height)
{
    op(pictop::kPnSize);
    // PICT points and sizes give the vertical value before the horizontal, so height precedes
    // width here and y precedes x in Line and Text.
    word(static_cast<uint16_t>(clamp16(height)));
    word(static_cast<uint16_t>(clamp16(width)));
}

void PictEncoder::ForeColour(const PortColour& c)
{
    op(pictop::kRGBFgCol);
    colour(c);
}

void PictEncoder::BackColour(const PortColour& c)
{
    op(pictop::kRGBBkCol);
    colour(c);
}

void PictEncoder::Line(int x0, int y0, int x1, int y1)
{
    op(pictop::kLine);
    word(static_cast<uint16_t>(clamp16(y0)));
    word(static_cast<uint16_t>(clamp16(x0)));
    word(static_cast<uint16_t>(clamp16(y1)));
    word(static_cast<uint16_t>(clamp16(x1)));
}

// The face is cut to 255 bytes so its length fits in one byte. Each new face gets 1024 plus its
// index in faces_ (the third distinct face gets 1026), and its name opcode is written only the
// first time.
void PictEncoder::Font(const std::string& face)
{
    const std::string name = face.substr(0, kTextPieceMax);
    auto it = std::find(faces_.begin(), faces_.end(), name);
    // For a face not yet known, the iterator equals end, so the number is faces_.size(), the index
    // that push_back then gives the new name.
    const uint16_t number = static_cast<uint16_t>(kFirstFontNumber + (it - faces_.begin()));
    if (it == faces_.end()) {
        faces_.push_back(name);
        op(pictop::kFontName);
        // The data length covers the two-byte font number, the length byte and the name.
        word(static_cast<uint16_t>(3 + name.size())); // number, length byte, name
        word(number);
        bytes_.push_back(static_cast<uint8_t>(name.size()));
        bytes_.insert(bytes_.end(), name.begin(), name.end());
    }
    op(pictop::kTxFont);
    word(number);
}

void PictEncoder::TextSize(int size)
{
    op(pictop::kTxSize);
    word(static_cast<uint16_t>(clamp16(size)));
}

void PictEncoder::Text(int x, int y, const std::string& text)
{
    // Text longer than 255 bytes is split into several LongText opcodes, because each piece's
    // length must fit in one byte; for example, 600 bytes become pieces of 255, 255 and 90.
    for (size_t at = 0; at < text.size(); at += kTextPieceMax) {
        const size_t n = std::min(kTextPieceMax, text.size() - at);
        op(pictop::kLongText);
        word(static_cast<uint16_t>(clamp16(y)));
        word(static_cast<uint16_t>(clamp16(x)));
        bytes_.push_back(static_cast<uint8_t>(n));
        bytes_.insert(bytes_.end(), text.begin() + at, text.begin() + at + n);
    }
}

void PictEncoder::PaintRect(const PortRect& r)
{
    op(pictop::kPaintRect);
    rect(r);
}

void PictEncoder::EraseRect(const PortRect& r)
{
    op(pictop::kEraseRect);
    rect(r);
}

void PictEncoder::PaintOval(const PortRect& r)
{
    op(pictop::kPaintOval);
    rect(r);
}

void PictEncoder::FrameOval(const PortRect& r)
{
    op(pictop::kFrameOval);
    rect(r);
}

void PictEncoder::pixmapfields(int rowBytes, const PortRect& bounds, int packType,
                               int pixelType, int pixelSize, int cmpCount, int cmpSize)
{
    word(static_cast<uint16_t>(rowBytes | kPixMapFlag));
    rect(bounds);
    word(0); // pmVersion
    word(static_cast<uint16_t>(packType));
    longword(0); // packSize
    longword(resolution_);
    longword(resolution_);
    word(static_cast<uint16_t>(pixelType));
    word(static_cast<uint16_t>(pixelSize));
    word(static_cast<uint16_t>(cmpCount));
    word(static_cast<uint16_t>(cmpSize));
    longword(0); // planeBytes
    longword(0); // pmTable
    longword(0); // pmReserved
}

// The packed length is one byte when rowBytes is at most 250 and a word above that; for example, a
// 32-bit row 100 pixels wide has rowBytes 400 and takes a word.
void PictEncoder::rowdata(const std::vector<uint8_t>& packed, int rowBytes)
{
    if (rowBytes > kByteCountLimit)
        word(static_cast<uint16_t>(packed.size()));
    else
        bytes_.push_back(static_cast<uint8_t>(packed.size()));
    bytes_.insert(bytes_.end(), packed.begin(), packed.end());
}

void PictEncoder::Pixels(const PictPixels& px, int depth, const PortRect& dest)
{
    // Empty or absent pixel data writes no opcode at all.
    if (px.width <= 0 || px.rows <= 0 || !px.rgb)
        return;
    // bounds has the pixel map's own size, placed at the top-left corner of dest.
    const PortRect bounds{dest.top, dest.left, dest.top + px.rows, dest.left + px.width};
    const size_t w = static_cast<size_t>(px.width);
    auto pixel = [&](int row, size_t x) { return px.rgb + 3 * (static_cast<size_t>(row) * w + x); };
    if (depth == 1) {
        // One bit per pixel, rounded up to whole 16-bit words; for example, a width of 20 gives 4
        // row bytes.
        const int rowBytes = ((px.width + 15) / 16) * 2;
        op(pictop::kPackBitsRect);
        pixmapfields(rowBytes, bounds, 0, 0, 1, 1, 1);
        longword(0); // ctSeed
        word(0);     // ctFlags
        // The colour table has two entries, index 0 white and index 1 black, so a zero bit paints
        // white.
        word(1);     // entries - 1
        word(0);
        colour(PortColour{65535, 65535, 65535});
        word(1);
        colour(PortColour{0, 0, 0});
        rect(bounds);
        rect(dest);
        word(kSourceCopy);
        for (int row = 0; row < px.rows; ++row) {
            // The packed row, padded with white to the picture's even row length.
            std::vector<uint8_t> bits(static_cast<size_t>(rowBytes), 0);
            packrow(1, pixel(row, 0), px.width, bits.data());
            if (rowBytes < kPackedRowMinimum)
                bytes_.insert(bytes_.end(), bits.begin(), bits.end());
            else
                rowdata(packbits(bits), rowBytes);
        }
        return;
    }
    // Depth 32 stores 4 bytes a pixel with 8 bits a component; any other depth but 1 stores 2
    // bytes a pixel with 5 bits a component.
    const bool deep = depth == 32;
    const int rowBytes = px.width * (deep ? 4 : 2);
    // Packing starts at 8 row bytes, which means 2 or more pixels at 32 bits and 4 or more at 16
    // bits.
    const bool packed = rowBytes >= kPackedRowMinimum;
    op(pictop::kDirectBitsRect);
    longword(kDirectBaseAddr);
    pixmapfields(rowBytes, bounds, packed ? (deep ? kPackPlanes : kPackWords) : kPackNone,
                 kRGBDirect, deep ? 32 : 16, 3, deep ? 8 : 5);
    rect(bounds);
    rect(dest);
    word(kSourceCopy);
    for (int row = 0; row < px.rows; ++row) {
        if (deep) {
            if (!packed) {
                for (size_t x = 0; x < w; ++x) {
                    const unsigned char* p = pixel(row, x);
                    // Each unpacked 32-bit pixel is written as the long word 0x00RRGGBB.
                    longword((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
                }
                continue;
            }
            // The packed 32-bit row holds three planes of w bytes each, all reds, then all greens,
            // then all blues, packed as one sequence of 3 × w bytes.
            std::vector<uint8_t> planes(3 * w);
            for (size_t x = 0; x < w; ++x) {
                const unsigned char* p = pixel(row, x);
                planes[x] = p[0];
                planes[w + x] = p[1];
                planes[2 * w + x] = p[2];
            }
            rowdata(packbits(planes), rowBytes);
        } else {
            std::vector<uint8_t> bytes(2 * w);
            // The two bytes packrow gives each pixel are rejoined as big-endian words, so
            // packwords finds runs of equal pixels and not of equal bytes.
            packrow(16, pixel(row, 0), px.width, bytes.data());
            std::vector<uint16_t> words(w);
            for (size_t x = 0; x < w; ++x)
                words[x] = static_cast<uint16_t>(bytes[2 * x] << 8 | bytes[2 * x + 1]);
            if (!packed) {
                for (uint16_t v : words)
                    word(v);
                continue;
            }
            rowdata(packwords(words), rowBytes);
        }
    }
}

// The end opcode is appended only once, so repeated calls return the same bytes. The size word
// keeps only the low 16 bits of the length; for example, 70000 bytes stores 0x1170.
std::vector<uint8_t> PictEncoder::Finish()
{
    if (!finished_) {
        op(pictop::kOpEndPic);
        finished_ = true;
        const size_t size = bytes_.size();
        bytes_[0] = static_cast<uint8_t>((size >> 8) & 0xFF);
        bytes_[1] = static_cast<uint8_t>(size & 0xFF);
    }
    return bytes_;
}
