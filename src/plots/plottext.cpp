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
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

int specPlotHeight = 0;

namespace {

// PostScript text at (x, y) of the plot, shown by the operator text show (" show " or
// " <room> <least scale> fitshow "), in the page's orientation.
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

// The smallest text a plot shrinks a line to: 5 points, and never under 7 dots, which is
// where the letters of the plot fonts stop being readable on a screen or in a raster file. A
// text whose own size is smaller keeps it.
constexpr int kLegibleDots = 7;
constexpr double kLegiblePoints = 5.0;

// Each try at a smaller size takes this much off the last one, so that a font whose width
// does not follow its size exactly still ends up inside the room.
constexpr double kShrinkStep = 0.95;

int legibledots(int device = kDeviceDc)
{
    const double given = device == kDevicePostScript ? AppState.psDpi : AppState.outputDpi;
    const double dpi = given > 0.0 ? given : kPointsPerInch;
    return std::max(kLegibleDots,
                    static_cast<int>(std::lround(kLegiblePoints * dpi / kPointsPerInch)));
}

// The longest leading part of text that is at most room wide, cut after a whole word where
// one fits (the blanks and commas before the cut dropped, never between a label ending in a
// colon and its value), else after whole characters.
std::string fittingpart(const std::string& text, int room,
                        const std::function<int(const std::string&)>& width)
{
    std::string best;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ')
            continue;
        size_t end = i;
        while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == ','))
            --end;
        // A label ("Min-trans:") goes with its value or not at all.
        if (end == 0 || text[end - 1] == ':')
            continue;
        const std::string part = text.substr(0, end);
        if (width(part) > room)
            break;
        best = part;
    }
    if (!best.empty())
        return best;
    size_t n = 0;
    while (n < text.size() && width(text.substr(0, n + 1)) <= room)
        ++n;
    return text.substr(0, n);
}

// The font's size in dots on the device context: its pixel height, or its line height when
// the font does not say.
int dcfontdots(wxDC& dc, const wxFont& font)
{
    const int pixels = font.GetPixelSize().y;
    if (pixels > 0)
        return pixels;
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("Ag", &w, &h, nullptr, nullptr, &font);
    return h;
}

// The text in the device context's font, shrunk until it fits in room dots but not below the
// legible size; what still does not fit is left out.
void drawfitteddc(wxDC& dc, const wxString& text, int x, int y, int room)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    if (w <= room) {
        dc.DrawText(text, x, y);
        return;
    }
    const wxFont kept = dc.GetFont();
    const int size = dcfontdots(dc, kept);
    const int floor = std::min(size, legibledots());
    double factor = static_cast<double>(room) / w;
    for (int tries = 0; tries < 40 && w > room; ++tries, factor *= kShrinkStep) {
        wxFont smaller = kept;
        const int dots = std::max(floor, static_cast<int>(size * factor));
        smaller.SetPixelSize(wxSize(0, dots));
        dc.SetFont(smaller);
        dc.GetTextExtent(text, &w, &h);
        if (dots == floor)
            break;
    }
    wxString shown = text;
    if (w > room) {
        const std::string latin1(text.To8BitData().data(), text.To8BitData().length());
        shown = wxString::From8BitData(fittingpart(latin1, room, [&dc](const std::string& part) {
                                           wxCoord pw = 0, ph = 0;
                                           dc.GetTextExtent(wxString::From8BitData(part.c_str()),
                                                            &pw, &ph);
                                           return static_cast<int>(pw);
                                       }).c_str());
    }
    dc.DrawText(shown, x, y);
    dc.SetFont(kept);
}

// The text at the port's size, or a smaller one where it would not fit in room dots, but not
// below the legible size; what still does not fit is left out.
void drawfittedport(DrawPort& port, const char* text, int x, int y, int room, int size)
{
    std::string shown(text);
    int w = port.TextWidth(text, static_cast<int>(shown.size()));
    int fitted = size;
    if (w > room && w > 0) {
        const int floor = std::min(size, legibledots());
        fitted = std::max(floor,
                          static_cast<int>(std::floor(size * static_cast<double>(room) / w)));
        port.SetTextSize(fitted);
        while (fitted > floor && port.TextWidth(text, static_cast<int>(shown.size())) > room)
            port.SetTextSize(--fitted);
        if (port.TextWidth(text, static_cast<int>(shown.size())) > room)
            shown = fittingpart(shown, room, [&port](const std::string& part) {
                return port.TextWidth(part.c_str(), static_cast<int>(part.size()));
            });
    }
    port.MoveTo(x, y);
    port.DrawText(shown.c_str(), static_cast<int>(shown.size()));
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
        // The printer measures the text in its own font: "fitshow" shrinks it to the room,
        // down to the legible size, and leaves out what does not fit then.
        const double least = size > 0
                                 ? std::min(1.0, legibledots(device) / static_cast<double>(size))
                                 : 1.0;
        char scale[32];
        std::snprintf(scale, sizeof scale, " %.3f fitshow ", least);
        pstext(latin1.c_str(), x, y, " " + std::to_string(room) + scale);
        break;
    }
    default:
        break;
    }
}

std::vector<std::string> wrapplottext(int device, const char* text, int room, int size)
{
    if (text == nullptr)
        return {};
    const std::string whole(text);
    auto wrapped = [&](const std::function<int(const std::string&)>& width) {
        std::vector<std::string> lines;
        std::string rest = whole;
        while (!rest.empty()) {
            std::string part = fittingpart(rest, room, width);
            if (part.empty())
                part = rest; // not a character fits: the line is cut when drawn
            lines.push_back(part);
            rest.erase(0, part.size());
            rest.erase(0, rest.find_first_not_of(" ,"));
            if (rest.find_first_not_of(" ,") == std::string::npos)
                rest.clear();
        }
        return lines;
    };
    switch (device) {
    case kDeviceDc: {
        auto* dc = static_cast<wxDC*>(AppState.drawPort);
        if (dc == nullptr || room <= 0)
            break;
        const wxFont font = dc->GetFont();
        wxFont smallest = font;
        smallest.SetPixelSize(wxSize(0, std::min(dcfontdots(*dc, font), legibledots())));
        auto width = [dc](const wxFont& f) {
            return [dc, &f](const std::string& part) {
                wxCoord w = 0, h = 0;
                dc->GetTextExtent(wxString::From8BitData(latin1text(part.c_str()).c_str()), &w, &h,
                                  nullptr, nullptr, &f);
                return static_cast<int>(w);
            };
        };
        if (width(font)(whole) <= room || width(smallest)(whole) <= room)
            break;
        return wrapped(width(smallest));
    }
    case kDevicePort: {
        DrawPort* port = CurrentDrawPort();
        if (port == nullptr || room <= 0)
            break;
        auto width = [port](const std::string& part) {
            const std::string latin1 = latin1text(part.c_str());
            return port->TextWidth(latin1.c_str(), static_cast<int>(latin1.size()));
        };
        if (width(whole) <= room)
            break;
        port->SetTextSize(std::min(size, legibledots()));
        std::vector<std::string> lines = width(whole) <= room ? std::vector<std::string>{whole}
                                                              : wrapped(width);
        port->SetTextSize(size);
        return lines;
    }
    default:
        break;
    }
    return {whole};
}

int legibletextsize(int size)
{
    return std::min(size, legibledots());
}

void setplottextsize(int device, int size)
{
    switch (device) {
    case kDeviceDc:
        if (auto* dc = static_cast<wxDC*>(AppState.drawPort)) {
            wxFont font = dc->GetFont();
            font.SetPixelSize(wxSize(0, std::max(1, size)));
            dc->SetFont(font);
        }
        break;
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort())
            port->SetTextSize(std::max(1, size));
        break;
    default:
        break;
    }
}
