// The PICT writers: the vector picture recorded from the plot's drawing, the screen copy of a
// window's bitmap, the file chooser step and the one routine that puts a finished picture into
// a file or onto the clipboard.
#include "output/pictwrite.h"
#include "output/outputservices.h"

#include "base/appstate.h"
#include "dialogs/filechooser.h"
#include "output/pictencode.h"
#include "output/pictport.h"
#include "output/rasterbands.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"
#include "platform/ui/dcport.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

DrawPort* textMeasure = nullptr;

constexpr const char* kTypePict = "PICT";
// The picture's coordinates are 16-bit: a frame side beyond this cannot be recorded.
constexpr int kLargestFrame = 32767;
// Output device while a picture is recorded.
constexpr int kDevicePicture = 5;
// Depth the bitmap writer records in AppState.bitmapDepth: the bands are drawn in 24 bits.
constexpr int kBitmapDrawDepth = 24;

// The frame of width x height dots: (0, 0, height, width), the sides truncated after a
// tolerance of 0.0001 dot.
PortRect pictframe(double width, double height)
{
    return PortRect{0, 0, static_cast<int>(height + 0.0001), static_cast<int>(width + 0.0001)};
}

// Refuses a frame that is empty or too large for the picture's coordinates.
bool framefits(const PortRect& frame)
{
    const int w = frame.right, h = frame.bottom;
    if (w >= 1 && h >= 1 && w <= kLargestFrame && h <= kLargestFrame)
        return true;
    errormessage("A PICT picture of %d x %d dots cannot be made: each side must be 1 to %d dots.",
                 w, h, kLargestFrame);
    return false;
}

bool drawerinstalled()
{
    if (outputServices.plotBands)
        return true;
    errormessage("The plots cannot be drawn into a picture here.");
    return false;
}

// Dots per inch recorded in a picture: AppState.pictDotsPerUnit, or the screen's 72 while
// none is set (before the PICT dialog first opened).
double pictresolution()
{
    constexpr double kScreenDotsPerInch = 72.0;
    return AppState.pictDotsPerUnit > 0 ? AppState.pictDotsPerUnit : kScreenDotsPerInch;
}

// The centre of the picture, as the pixel counts halved in single precision.
void setpictorigin(double width, double height)
{
    const int n = static_cast<int>(width + 0.5) - 1;
    const int m = static_cast<int>(height + 0.5) - 1;
    AppState.drawOriginX = static_cast<float>(n + 1) / 2.0f;
    AppState.drawOriginY = static_cast<float>(m + 1) / 2.0f;
}

// Plot `which` drawn on a memory bitmap of the frame: what the clipboard receives.
wxImage drawnimage(int which, const PortRect& frame, int background)
{
    wxBitmap bitmap(frame.right, frame.bottom, 24);
    if (!bitmap.IsOk())
        return wxImage(); // refused by savepict as a clipboard failure
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DcDrawPort port(dc);
        DrawPort* old = SetCurrentDrawPort(&port);
        outputServices.plotBands(which, frame, frame, background);
        SetCurrentDrawPort(old);
    }
    return bitmap.ConvertToImage();
}

// Records plot `which` as a vector picture; the image is drawn too for the clipboard.
bool recordvector(int which, double width, double height, bool forClipboard,
                  PictPicture& picture)
{
    const PortRect frame = pictframe(width, height);
    if (!framefits(frame) || !drawerinstalled())
        return false;
    setpictorigin(width, height);
    PictEncoder encoder(frame, pictresolution());
    encoder.Clip(frame);
    AppState.outputDevice = kDevicePicture;
    {
        wxBitmap scratch(1, 1, 24);
        wxMemoryDC dc(scratch);
        DcDrawPort fonts(dc);
        PictPort port(encoder, textMeasure ? *textMeasure : static_cast<DrawPort&>(fonts));
        DrawPort* old = SetCurrentDrawPort(&port);
        outputServices.plotBands(which, frame, frame, pictChoices.background);
        SetCurrentDrawPort(old);
    }
    picture.bytes = encoder.Finish();
    if (forClipboard) {
        setpictorigin(width, height);
        picture.image = drawnimage(which, frame, pictChoices.background);
    }
    AppState.outputDevice = 0;
    return true;
}

// Copies the rows of a band into the clipboard's image (rows below the frame are left out).
void copyrows(const BandRows& band, int width, wxImage& image)
{
    const int w = std::min(width, image.GetWidth());
    for (int row = band.firstRow; row <= band.lastRow && row < image.GetHeight(); ++row)
        std::copy(band.row(row), band.row(row) + 3 * w,
                  image.GetData() + 3 * static_cast<size_t>(row) * image.GetWidth());
}

// Records plot `which` band by band: each band is clipped to its rows and copied in as one
// bitmap opcode, 1 bit deep for black and white, else of the depth asked for.
bool recordbitmap(int which, float width, float height, int depth, bool forClipboard,
                  PictPicture& picture)
{
    AppState.bitmapDepth = kBitmapDrawDepth;
    const PortRect frame = pictframe(width, height);
    if (!framefits(frame) || !drawerinstalled())
        return false;
    BandRaster raster;
    // The bands are planned for the depth asked for, also when they are written 1 bit deep.
    if (!raster.Allocate(width, height, depth))
        return false;
    const int bits = AppState.outputMonochrome ? 1 : depth;
    const int w = raster.Plan().width;
    PictEncoder encoder(frame, pictresolution());
    wxImage image;
    if (forClipboard)
        image.Create(frame.right, frame.bottom);
    AppState.outputDevice = kDevicePicture;
    auto centre = [&] {
        AppState.drawOriginX = width / 2.0;
        AppState.drawOriginY = height / 2.0;
    };
    centre();
    const bool drawn = raster.Draw(which, [&](const BandRows& band) {
        const PortRect dest{band.firstRow, 0, band.lastRow + 1, w};
        encoder.Clip(dest);
        encoder.Pixels(PictPixels{w, band.lastRow - band.firstRow + 1, band.rgb}, bits, dest);
        if (forClipboard)
            copyrows(band, w, image);
        centre();
        return true;
    });
    AppState.outputDevice = 0;
    if (!drawn)
        return false;
    picture.bytes = encoder.Finish();
    picture.image = image;
    return true;
}

// The window's bitmap as one 32-bit picture: clip to its bounds, black fore colour, its pixels.
bool recordscreen(wxBitmap* bitmap, bool forClipboard, PictPicture& picture)
{
    const wxImage image = bitmap->ConvertToImage();
    const PortRect bounds{0, 0, image.GetHeight(), image.GetWidth()};
    if (!framefits(bounds))
        return false;
    PictEncoder encoder(bounds, pictresolution());
    encoder.Clip(bounds);
    encoder.ForeColour(PortColour{0, 0, 0});
    encoder.Pixels(PictPixels{image.GetWidth(), image.GetHeight(), image.GetData()}, 32, bounds);
    picture.bytes = encoder.Finish();
    if (forClipboard)
        picture.image = image;
    return true;
}

bool hasscreenbitmap(wxBitmap* bitmap)
{
    if (bitmap && bitmap->IsOk())
        return true;
    infomessage("The window has not been drawn yet: there is nothing to save.");
    return false;
}

} // namespace

PictRunChoices pictChoices;

void pictoutputhook(int) {}

void SetPictTextMeasure(DrawPort* measure)
{
    textMeasure = measure;
}

int openpictfile(std::string& path)
{
    if (NavChooseSaveFile("Write a PICT File", AppState.lastDirectory, "untitled.pict", path))
        return 0;
    showmessage("Failed to open file", kCaptionMessage);
    return 1;
}

int savepict(const PictPicture& picture, const std::string& path, int toClipboard)
{
    if (toClipboard) {
        bool done = false;
        // The toolkit hands bitmaps to the clipboard as PNG.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (picture.image.IsOk() && wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            done = wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(picture.image)));
            wxTheClipboard->Close();
        }
        if (!done) {
            errormessage("The Clipboard did not take the drawing.");
            return -1;
        }
        showmessage("The drawing is now in the Clipboard", kCaptionMessage);
        return 0;
    }
    const SaveResult result = safesave(path, [&](std::FILE* file) {
        const std::vector<uint8_t> zeros(kPictFileHeaderBytes, 0);
        return std::fwrite(zeros.data(), 1, zeros.size(), file) == zeros.size() &&
               std::fwrite(picture.bytes.data(), 1, picture.bytes.size(), file) ==
                   picture.bytes.size();
    });
    if (!result.ok()) {
        reportsavefailure(result, "WritePict failed", "WritePict failed");
        return result.error ? result.error : -1;
    }
    setfiletype(kTypePict, kCreatorOther, path.c_str());
    return 0;
}

bool writemetafileto(int which, const std::string& path, double width, double height)
{
    PictPicture picture;
    if (!recordvector(which, width, height, false, picture))
        return false;
    return savepict(picture, path, 0) == 0;
}

void writemetafile(int which, int toClipboard, double width, double height)
{
    std::string path;
    if (!toClipboard && openpictfile(path) != 0) {
        errormessage("Metafile open failed");
        return;
    }
    PictPicture picture;
    if (recordvector(which, width, height, toClipboard != 0, picture))
        savepict(picture, path, toClipboard);
}

bool writebitmappictto(int which, const std::string& path, float width, float height, int depth)
{
    PictPicture picture;
    if (!recordbitmap(which, width, height, depth, false, picture))
        return false;
    return savepict(picture, path, 0) == 0;
}

void writebitmappict(int which, int toClipboard, int, float width, float height, int depth)
{
    std::string path;
    if (!toClipboard && openpictfile(path) != 0) {
        errormessage("Metafile open failed");
        return;
    }
    PictPicture picture;
    if (recordbitmap(which, width, height, depth, toClipboard != 0, picture))
        savepict(picture, path, toClipboard);
}

bool savescreenpictto(const std::string& path, wxBitmap* bitmap)
{
    PictPicture picture;
    if (!hasscreenbitmap(bitmap) || !recordscreen(bitmap, false, picture))
        return false;
    const bool saved = savepict(picture, path, 0) == 0;
    AppState.outputDevice = 0;
    return saved;
}

void savescreenpict(int toClipboard, wxBitmap* bitmap)
{
    if (!hasscreenbitmap(bitmap))
        return;
    std::string path;
    if (!toClipboard && openpictfile(path) != 0) {
        errormessage("Pict file open failed");
        return;
    }
    PictPicture picture;
    if (recordscreen(bitmap, toClipboard != 0, picture))
        savepict(picture, path, toClipboard);
    AppState.outputDevice = 0;
}

void savescreenpictfor(wxWindow*, int destination, wxBitmap* bitmap)
{
    savescreenpict(destination, bitmap);
}

void savescreen(wxWindow* window, wxBitmap* bitmap)
{
    if (outputServices.saveScreen)
        outputServices.saveScreen(window, bitmap);
    else
        infomessage("Save Screen: this function is not available yet.");
}
