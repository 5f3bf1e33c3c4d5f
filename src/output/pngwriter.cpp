// The PNG raster writer: band plan and band bitmap, the file through a temporary file, and the
// three libpng steps (header, rows of each band, end). libpng reports its errors by a long
// jump to the point set in each step; the steps keep only plain data in their frames.
#include "output/pngwriter.h"

#include "base/appstate.h"
#include "base/roundtoint.h"
#include "dialogs/filechooser.h"
#include "output/rasterbands.h"
#include "output/rasterrows.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace {

// Inches in a metre, as the pixel size has always been written (the true value is 39.3700787).
constexpr double kInchesPerMetre = 39.3700887;
// The output device number of PNG raster output.
constexpr int kRasterDevice = 4;
// Number of palette entries written for 8-bit images, filled from rasterpalette in writepngheader.
constexpr int kPaletteSize = 256;
constexpr int kBitsOf555 = 5;
constexpr int k555Scale = 8; // a 5-bit component c becomes c x 8 (0..248)

// State shared by writepngheader, writepngrows and finishpng, which must run in that order. The
// header creates both structs and releasepng destroys them.
png_structp pngWriter = nullptr;
png_infop pngInfo = nullptr;
png_color pngPalette[kPaletteSize];
// Each 2-byte 16-bit pixel becomes 3 bytes, so a row needs 1.5 x pngRowBytes. writepngrows sizes
// this buffer at twice that.
std::vector<unsigned char> workRow; // one 16-bit row as blue, green, red bytes

// Both pointers are nulled after destruction, so calling this again is harmless.
void releasepng()
{
    if (pngWriter)
        png_destroy_write_struct(&pngWriter, pngInfo ? &pngInfo : nullptr);
    pngWriter = nullptr;
    pngInfo = nullptr;
}

// Depth of the band bitmap the budget is reckoned in, and the image's depth class.
struct PngDepths {
    int band = 0;
    int image = 0;
};

// Depth 1 maps to {1, 1}, and 8 and 16 keep their own value. Anything above 16, such as 24, draws
// 32-bit bands for a 24-bit image. Other depths such as 4 are refused.
bool pngdepths(int depth, PngDepths& d)
{
    if (depth == 1)
        d = {1, 1};
    else if (depth > 16)
        d = {32, 24};
    else if (depth == 8 || depth == 16)
        d = {depth, depth};
    else {
        errormessage("A PNG file of %d bits a pixel cannot be written - use 1, 8, 16 or 24",
                     depth);
        return false;
    }
    return true;
}

// The origin is half the planned pixel size in float. For example, a 101 x 50 plan gives 50.5 and
// 25.
void setdrawingorigin(const BandPlan& plan)
{
    AppState.drawOriginX = static_cast<float>(plan.width) / 2.0f;
    AppState.drawOriginY = static_cast<float>(plan.height) / 2.0f;
}

// Steps before the file: depth, resolution, band plan and band bitmap. False after the
// message of a refusal.
bool preparepng(double width, double height, int depth, BandRaster& raster)
{
    PngDepths d;
    if (!pngdepths(depth, d))
        return false;
    // The test is written negated so that a NaN resolution is refused too.
    if (!(AppState.rasterDotsPerUnit > 0.0)) {
        errormessage("Dots per unit must be more than 0 - nothing written");
        return false;
    }
    // bitmapDepth is set here and read later by writeband, writepngheader and writepngrows.
    AppState.bitmapDepth = d.image;
    if (!raster.Allocate(width, height, d.band))
        return false;
    setdrawingorigin(raster.Plan());
    return true;
}

// Packs the rows of a drawn band for the image's depth and writes them.
bool writeband(const BandRows& band, std::vector<unsigned char>& packed)
{
    // 24-bit images are packed 4 bytes a pixel. The filler that writepngheader sets for depth 24
    // strips the extra byte before each pixel.
    const int packDepth = AppState.bitmapDepth == 24 ? 32 : AppState.bitmapDepth;
    const int rowBytes = packedrowbytes(packDepth, band.width);
    const int rows = band.lastRow - band.firstRow + 1;
    packed.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
        packrow(packDepth, band.row(band.firstRow + r), band.width,
                packed.data() + static_cast<size_t>(r) * rowBytes);
    // writepngrows takes its row count from AppState.bandFirstRow and bandLastRow, not from band,
    // so these must match the band being written.
    AppState.pngRowBuffer = packed.data();
    AppState.pngRowBytes = rowBytes;
    return writepngrows();
}

// Writes the whole image into the open file; false after a reported failure.
bool writepngstream(std::FILE* file, int which, BandRaster& raster)
{
    const BandPlan& plan = raster.Plan();
    AppState.auxFile = file;
    AppState.outputDevice = kRasterDevice;
    // Bands are drawn only after a good header, and finishpng runs only if every band was written.
    // releasepng follows either way; it does nothing after a successful finish.
    bool ok = writepngheader(plan.width, plan.height);
    if (!ok) {
        errormessage("PNG initialization failed - file aborted");
    } else {
        std::vector<unsigned char> packed;
        ok = raster.Draw(which, [&](const BandRows& band) { return writeband(band, packed); });
        ok = ok && finishpng();
        releasepng();
        if (!ok)
            errormessage("PNG writing failed - file aborted");
    }
    // This state is cleared on success and on failure alike.
    AppState.pngRowBuffer = nullptr;
    AppState.pngRowBytes = 0;
    AppState.auxFile = nullptr;
    AppState.outputDevice = 0;
    return ok;
}

bool writepngbands(const std::string& path, int which, BandRaster& raster)
{
    setdrawingorigin(raster.Plan());
    AppState.savedOriginY = AppState.drawOriginX;
    AppState.savedOriginX = AppState.drawOriginY;
    if (!confirmbands(raster.Plan()))
        return false;
    // writepngstream already shows its own message when it fails. The flag keeps reportsavefailure
    // for failures of safesave itself, such as opening or writing the file.
    bool reported = false;
    const SaveResult result = safesave(path, [&](std::FILE* file) {
        const bool ok = writepngstream(file, which, raster);
        reported = !ok;
        return ok;
    });
    // The band bitmap is released before the result is checked, on both paths.
    raster.Release();
    if (!result.ok()) {
        if (!reported)
            reportsavefailure(result, "Error in fopen", "Error writing the PNG file");
        return false;
    }
    setfiletype(kTypePng, kCreatorOther, path.c_str());
    return true;
}

} // namespace

// For example, 72 dpi gives 72 x 39.3700887 = 2834.65, which rounds to 2835.
int pngpixelspermetre(double dotsPerInch)
{
    return roundtoint(dotsPerInch * kInchesPerMetre);
}

bool writepngheader(int width, int height)
{
    releasepng();
    pngWriter = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!pngWriter)
        return false;
    pngInfo = png_create_info_struct(pngWriter);
    if (!pngInfo) {
        releasepng();
        return false;
    }
    // Any libpng error in the calls below jumps back here. Each step sets its own jump point,
    // since an earlier step's frame is gone by then.
    if (setjmp(png_jmpbuf(pngWriter))) {
        releasepng();
        return false;
    }
    png_init_io(pngWriter, AppState.auxFile);
    const int ppm = pngpixelspermetre(AppState.rasterDotsPerUnit);
    // A resolution that rounds to 0 or below is written as 0.
    const png_uint_32 perMetre = ppm > 0 ? static_cast<png_uint_32>(ppm) : 0;
    png_set_pHYs(pngWriter, pngInfo, perMetre, perMetre, PNG_RESOLUTION_METER);
    const int depth = AppState.bitmapDepth;
    const png_uint_32 w = static_cast<png_uint_32>(width), h = static_cast<png_uint_32>(height);
    if (depth == 1) {
        png_set_IHDR(pngWriter, pngInfo, w, h, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    } else if (depth == 8) {
        png_set_IHDR(pngWriter, pngInfo, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        unsigned char palette[kPaletteSize][3];
        rasterpalette(palette);
        for (int i = 0; i < kPaletteSize; ++i)
            pngPalette[i] = png_color{palette[i][0], palette[i][1], palette[i][2]};
        png_set_PLTE(pngWriter, pngInfo, pngPalette, kPaletteSize);
    } else {
        png_set_IHDR(pngWriter, pngInfo, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // 16-bit images are written as 8-bit RGB. sBIT records that only 5 bits of each component
        // carry data.
        if (depth == 16) {
            png_color_8 significant;
            std::memset(&significant, 0, sizeof significant);
            significant.red = significant.green = significant.blue = kBitsOf555;
            png_set_sBIT(pngWriter, pngInfo, &significant);
        }
    }
    png_text text[2];
    std::memset(text, 0, sizeof text);
    text[0].compression = PNG_TEXT_COMPRESSION_NONE;
    text[0].key = const_cast<char*>("Title");
    text[0].text = AppState.epsTitle;
    text[1].compression = PNG_TEXT_COMPRESSION_NONE;
    text[1].key = const_cast<char*>("Software");
    text[1].text = const_cast<char*>(AppState.versionTitle.c_str());
    png_set_text(pngWriter, pngInfo, text, 2);
    png_write_info(pngWriter, pngInfo);
    // These transforms follow png_write_info. Depth 1 is inverted so a set bit comes out black in
    // the greyscale file. Depth 24 skips the leading filler byte. Depth 16 swaps to the blue,
    // green, red order of workRow.
    if (depth == 1)
        png_set_invert_mono(pngWriter);
    else if (depth == 24)
        png_set_filler(pngWriter, 0, PNG_FILLER_BEFORE);
    else if (depth == 16)
        png_set_bgr(pngWriter);
    return true;
}

bool writepngrows()
{
    // Without a writer or row buffer this fails before any jump point is set.
    if (!pngWriter || !AppState.pngRowBuffer)
        return false;
    const bool from555 = AppState.bitmapDepth == 16;
    if (from555)
        workRow.resize(2 * static_cast<size_t>(AppState.pngRowBytes));
    const int rows = AppState.bandLastRow - AppState.bandFirstRow + 1;
    if (setjmp(png_jmpbuf(pngWriter))) {
        releasepng();
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        unsigned char* row =
            AppState.pngRowBuffer + static_cast<size_t>(r) * static_cast<size_t>(AppState.pngRowBytes);
        if (from555) {
            unsigned char* out = workRow.data();
            for (int p = 0; p < AppState.pngRowBytes / 2; ++p) {
                // Each pixel is two big-endian bytes holding 5-bit fields. For example, bytes 0x7C
                // 0x00 give blue 0, green 0 and red 31 x 8 = 248.
                const unsigned v = static_cast<unsigned>(row[2 * p]) << 8 | row[2 * p + 1];
                *out++ = static_cast<unsigned char>((v & 31) * k555Scale);
                *out++ = static_cast<unsigned char>(((v >> 5) & 31) * k555Scale);
                *out++ = static_cast<unsigned char>(((v >> 10) & 31) * k555Scale);
            }
            row = workRow.data();
        }
        png_write_row(pngWriter, row);
    }
    return true;
}

bool finishpng()
{
    if (!pngWriter)
        return false;
    if (setjmp(png_jmpbuf(pngWriter))) {
        releasepng();
        return false;
    }
    png_write_end(pngWriter, pngInfo);
    // finishpng releases the writer itself, so the caller's releasepng is then a no-op.
    releasepng();
    return true;
}

bool writepngfileto(const std::string& path, int which, double width, double height, int depth)
{
    BandRaster raster;
    if (!preparepng(width, height, depth, raster))
        return false;
    return writepngbands(path, which, raster);
}

void writepngfile(int which, double width, double height, int depth)
{
    BandRaster raster;
    // The depth and resolution are checked before the file chooser opens, so a refused setting
    // never asks for a name.
    if (!preparepng(width, height, depth, raster))
        return;
    std::string path;
    // An empty path counts as a cancelled choice.
    if (!ChooseFile(ChooseMode::Save, "Write a .PNG Raster File", "png", "PNG files", path) ||
        path.empty()) {
        infomessage("Failed to open file");
        return;
    }
    writepngbands(path, which, raster);
}
