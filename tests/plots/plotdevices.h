// Drawing the atoms plot in the tests: into the recording port, into PostScript lines, or into
// a memory bitmap of a given size, with the frame set up as the plot windows do.
#pragma once

#include "base/appstate.h"
#include "base/modeldata.h"
#include "output/pscapture.h"
#include "platform/recordport.h"
#include "platform/ui/dcport.h"
#include "plots/atomsplot.h"
#include "plots/plotprimitives.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>
#include <vector>

// Half sizes and the height of a frame of width x height device units.
inline void setframe(int width, int height)
{
    AppState.drawOriginX = width / 2.0;
    AppState.drawOriginY = height / 2.0;
    ModelData.plotHeight = height;
}

// The operations of one drawing on the recording port (device 1).
inline std::vector<std::string> portdrawing(int width, int height, int background = 1)
{
    RecordingPort port;
    DrawPort* old = SetCurrentDrawPort(&port);
    setframe(width, height);
    drawatomsplot(background, kDevicePort);
    SetCurrentDrawPort(old);
    return port.ops;
}

// The PostScript lines of one drawing (device 2), the frame given in dots.
inline std::vector<std::string> psdrawing(int width, int height)
{
    PsCapture ps;
    AppState.drawOriginX = height / 2.0; // the PostScript frame keeps them this way round
    AppState.drawOriginY = width / 2.0;
    ModelData.plotHeight = height;
    drawatomsplot(0, kDevicePostScript);
    return ps.lines();
}

// One drawing on a memory bitmap (device 0), returned as an image.
inline wxImage dcdrawing(int width, int height, const char* screenshotName = nullptr)
{
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        AppState.drawPort = &dc;
        setframe(width, height);
        drawatomsplot(1, kDeviceDc);
        AppState.drawPort = nullptr;
    }
    wxImage image = bitmap.ConvertToImage();
    if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR"); dir && screenshotName) {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        image.SaveFile(wxString::Format("%s/%s.png", dir, screenshotName), wxBITMAP_TYPE_PNG);
    }
    return image;
}

// One drawing on a memory bitmap through the drawing port of the raster and picture files
// (device 1), returned as an image.
inline wxImage portimage(int width, int height)
{
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        DcDrawPort port(dc);
        DrawPort* old = SetCurrentDrawPort(&port);
        setframe(width, height);
        drawatomsplot(1, kDevicePort);
        SetCurrentDrawPort(old);
    }
    return bitmap.ConvertToImage();
}

// Number of lines that start with the word.
inline int countops(const std::vector<std::string>& ops, const std::string& word)
{
    int n = 0;
    for (const std::string& op : ops)
        if (op.compare(0, word.size() + 1, word + " ") == 0 || op == word)
            ++n;
    return n;
}
