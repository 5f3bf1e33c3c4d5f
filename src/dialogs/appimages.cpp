// Button images from the stored XPM texts, and the program's cursors.
#include "dialogs/appimages.h"

#include "base/appstate.h"
#include "dialogs/xpm_images.h"

#include <wx/cursor.h>
#include <wx/image.h>

namespace {

// Hot spot of both custom cursors, pixels from the top-left corner.
constexpr int kCursorHotSpot = 8;

// Makes a heap cursor from the custom image n, or null when stored cursor n has no data; AppState
// owns the result until DeleteAppCursors frees it.
wxCursor* makecustomcursor(int n)
{
    wxImage image = CustomCursorImage(n);
    return image.IsOk() ? new wxCursor(image) : nullptr;
}

} // namespace

wxImage CustomCursorImage(int n)
{
    const char* const* data = xpmcursordata(n);
    // A number without stored cursor data gives an empty image, which makecustomcursor reads as
    // failure through IsOk.
    if (!data)
        return wxImage();
    wxImage image = wxBitmap(data).ConvertToImage();
    // The hot spot travels as image options, so the wxCursor built from this image takes it from
    // there.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, kCursorHotSpot);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, kCursorHotSpot);
    return image;
}

wxBitmap BitmapFromXpm(int n)
{
    const char* const* data = xpmimagedata(n);
    return data ? wxBitmap(data) : wxNullBitmap;
}

void CreateAppCursors()
{
    AppState.customCursor1 = makecustomcursor(1);
    AppState.customCursor2 = makecustomcursor(2);
    // The stock cursors belong to the toolkit; they are only stored here, and DeleteAppCursors
    // never deletes them.
    AppState.crossCursor = const_cast<wxCursor*>(wxCROSS_CURSOR);
    AppState.standardCursor = const_cast<wxCursor*>(wxSTANDARD_CURSOR);
}

void DeleteAppCursors()
{
    delete AppState.customCursor1;
    delete AppState.customCursor2;
    // Nulling after the delete makes a second call delete nothing.
    AppState.customCursor1 = nullptr;
    AppState.customCursor2 = nullptr;
}
