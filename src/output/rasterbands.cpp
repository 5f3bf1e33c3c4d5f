// Banded off-screen drawing into a 24-bit toolkit bitmap through the drawing port.
#include "output/rasterbands.h"
#include "output/outputservices.h"

#include "base/appstate.h"
#include "platform/msgservice.h"
#include "platform/ui/dcport.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>


namespace {
constexpr int kBandBitmapDepth = 24;
// The toolkit draws into bitmaps through cairo, whose image surfaces are at most this many
// pixels in each direction: wider images are refused, taller bands are cut to it.
constexpr int kMaxBandSide = 32767;
} // namespace

BandRaster::BandRaster() = default;

BandRaster::~BandRaster()
{
    Release();
}

void BandRaster::Release()
{
    if (AppState.offscreenWorld == bitmap_.get())
        AppState.offscreenWorld = nullptr;
    bitmap_.reset();
}

bool BandRaster::Allocate(double width, double height, int depth)
{
    Release();
    if (!planbands(width, height, depth, AppState.maxMemoryKB, plan_))
        return false;
    if (plan_.width > kMaxBandSide) {
        errormessage("The image is %d pixels wide - at most %d can be drawn", plan_.width,
                     kMaxBandSide);
        return false;
    }
    plan_.firstRows = std::min(plan_.firstRows, kMaxBandSide);
    const bool made = allocateband(plan_, [this](int w, int rows) {
        bitmap_ = std::make_unique<wxBitmap>(w, rows, kBandBitmapDepth);
        if (bitmap_->IsOk())
            return true;
        bitmap_.reset();
        return false;
    });
    AppState.offscreenWorld = made ? bitmap_.get() : nullptr;
    return made;
}

bool BandRaster::Draw(int which, const BandConsumer& consumer)
{
    if (!bitmap_ || !outputServices.plotBands)
        return false;
    const int width = plan_.width;
    return walkbands(plan_, [&](int first, int last) {
        {
            wxMemoryDC dc(*bitmap_);
            // Edges are not smoothed: a smoothed edge can come out a level apart in bands that
            // start on different rows, and 1-bit images want whole pixels anyway.
            if (wxGraphicsContext* gc = dc.GetGraphicsContext())
                gc->SetAntialiasMode(wxANTIALIAS_NONE);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // Local coordinates of the band bitmap become image coordinates.
            dc.SetDeviceOrigin(0, -first);
            DcDrawPort port(dc);
            DrawPort* previous = SetCurrentDrawPort(&port);
            const double keptOriginY = AppState.drawOriginY;
            const PortRect band{first, 0, last + 1, width};
            outputServices.plotBands(which, band, band, 1);
            AppState.drawOriginY = keptOriginY;
            SetCurrentDrawPort(previous);
            dc.SelectObject(wxNullBitmap);
        }
        const wxImage image = bitmap_->ConvertToImage();
        if (!image.IsOk())
            return false;
        BandRows rows;
        rows.rgb = image.GetData();
        rows.width = width;
        rows.firstRow = first;
        rows.lastRow = last;
        return consumer(rows);
    });
}
