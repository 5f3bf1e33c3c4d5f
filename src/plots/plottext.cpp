// One line of plot text on the device context, the drawing port or PostScript.
#include "plots/plottext.h"

#include "base/appstate.h"
#include "output/latin1text.h"
#include "output/psemit.h"
#include "platform/drawport.h"
#include "plots/plotprimitives.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

int specPlotHeight = 0;

namespace {

// PostScript text at (x, y) of the plot, shown by the operator text show (" show " or
// " <room> fitshow "), in the page's orientation.
void pstext(const char* text, int x, int y, const std::string& show)
{
    if (AppState.psPortrait != 0) {
        psmoveto(x, y);
        psputstring("1 -1 scale ", text, (show + "1 -1 scale ").c_str());
    } else {
        psmoveto(specPlotHeight - y, x);
        psputstring("1 -1 scale -90 rotate ", text, (show + "90 rotate 1 -1 scale ").c_str());
    }
}

} // namespace

void drawplottext(int device, const char* text, int x, int y)
{
    if (text == nullptr)
        return;
    const std::string latin1 = latin1text(text);
    text = latin1.c_str();
    switch (device) {
    case kDeviceDc:
        if (auto* dc = static_cast<wxDC*>(AppState.drawPort))
            dc->DrawText(wxString::From8BitData(text), x, y);
        break;
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort()) {
            port->MoveTo(x, y);
            port->DrawText(text, static_cast<int>(std::strlen(text)));
        }
        break;
    case kDevicePostScript:
        pstext(text, x, y, " show ");
        break;
    default:
        break;
    }
}

namespace {

// Each try at a smaller size takes this much off the last one, so that a font whose width
// does not follow its size exactly still ends up inside the room.
constexpr double kShrinkStep = 0.95;

// The text in the device context's font, shrunk until it fits in room dots.
void drawfitteddc(wxDC& dc, const wxString& text, int x, int y, int room)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    if (w <= room) {
        dc.DrawText(text, x, y);
        return;
    }
    const wxFont kept = dc.GetFont();
    double factor = static_cast<double>(room) / w;
    for (int tries = 0; tries < 40 && w > room; ++tries, factor *= kShrinkStep) {
        dc.SetFont(kept.Scaled(static_cast<float>(factor)));
        dc.GetTextExtent(text, &w, &h);
    }
    dc.DrawText(text, x, y);
    dc.SetFont(kept);
}

// The text at the port's size, or a smaller one where it would not fit in room dots.
void drawfittedport(DrawPort& port, const char* text, int x, int y, int room, int size)
{
    const int length = static_cast<int>(std::strlen(text));
    int w = port.TextWidth(text, length);
    int fitted = size;
    if (w > room && w > 0) {
        fitted = std::max(1, static_cast<int>(std::floor(size * static_cast<double>(room) / w)));
        port.SetTextSize(fitted);
        while (fitted > 1 && port.TextWidth(text, length) > room)
            port.SetTextSize(--fitted);
    }
    port.MoveTo(x, y);
    port.DrawText(text, length);
    if (fitted != size)
        port.SetTextSize(size);
}

} // namespace

void drawplottextfit(int device, const char* text, int x, int y, int room, int size)
{
    if (text == nullptr)
        return;
    if (room <= 0) {
        drawplottext(device, text, x, y);
        return;
    }
    const std::string latin1 = latin1text(text);
    switch (device) {
    case kDeviceDc:
        if (auto* dc = static_cast<wxDC*>(AppState.drawPort))
            drawfitteddc(*dc, wxString::From8BitData(latin1.c_str()), x, y, room);
        break;
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort())
            drawfittedport(*port, latin1.c_str(), x, y, room, size);
        break;
    case kDevicePostScript: {
        // The printer measures the text in its own font: "fitshow" shrinks it to the room.
        pstext(latin1.c_str(), x, y, " " + std::to_string(room) + " fitshow ");
        break;
    }
    default:
        break;
    }
}
