// The atoms plot's primitives on the three devices: atom circles with labels, lines, and the
// PostScript colour.
#include "plots/plotprimitives.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "base/strutil.h"
#include "output/latin1text.h"
#include "output/psemit.h"
#include "platform/drawport.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

int qdPenOffset = 0;

namespace {

// Port coordinates are clamped to this 16-bit range so a far-off point is pinned to the edge
// instead of overflowing.
constexpr int kPortCoordMin = -32768, kPortCoordMax = 32767; // the port's 16-bit coordinates
constexpr int kLabelBuffer = 16;

int portcoord(int c)
{
    return std::clamp(c, kPortCoordMin, kPortCoordMax);
}

// Null when no device context is set; every caller checks before drawing.
wxDC* currentdc()
{
    return static_cast<wxDC*>(AppState.drawPort);
}

// The text is centred on (cx, cy) by its measured extent.
void labelondc(wxDC& dc, const char* text, int cx, int cy)
{
    const wxString s = wxString::From8BitData(text);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(s, &w, &h);
    dc.DrawText(s, cx - w / 2, cy - h / 2);
}

void labelonport(DrawPort& port, const char* text, int cx, int cy)
{
    // At most labelMaxChars characters are drawn, a negative limit counting as zero; the text
    // starts half its width left of cx and sits labelHalfHeight / 2 below cy, e.g. 4 dots for a
    // half-height of 8.
    const int len = std::min(static_cast<int>(std::strlen(text)),
                             std::max(0, ModelData.labelMaxChars));
    const int tw = port.TextWidth(text, len);
    const int o = ModelData.atomFont.labelHalfHeight;
    port.MoveTo(portcoord(cx - tw / 2), portcoord(cy + o / 2));
    port.DrawText(text, len);
}

void labelonps(const char* text, int x, int y)
{
    // The offset is two thirds of the half-height, e.g. 6 for 9; a portrait page passes y + dy
    // then x to lab, a landscape page x - dy then y.
    const int dy = (2 * ModelData.atomFont.labelHalfHeight) / 3;
    pssetplotcolor(0, 0, 0);
    char tail[40];
    if (AppState.psPortrait != 0)
        std::snprintf(tail, sizeof tail, " %d %d lab", y + dy, x);
    else
        std::snprintf(tail, sizeof tail, " %d %d lab", x - dy, y);
    psputstring("", text, tail);
}

} // namespace

// Device y grows downwards, hence the minus: with origin (100, 100) and s = 10, (u, v) = (1.2, -2)
// gives (112, 120).
void plotdevicepoint(double u, double v, int* x, int* y)
{
    const double s = AppState.outputScale;
    *x = roundtoint(AppState.drawOriginX + s * u);
    *y = roundtoint(AppState.drawOriginY - s * v);
}

// The diameter is rounded apart from the corner, e.g. r = 0.5, s = 10 about (0, 0) with origin
// (100, 100) gives left and top 95, diameter 10.
void atomcirclebox(double r, double u, double v, int* left, int* top, int* diameter)
{
    const double s = AppState.outputScale;
    *diameter = roundtoint(2.0 * s * r);
    *left = roundtoint(AppState.drawOriginX + s * (u - r));
    *top = roundtoint(AppState.drawOriginY - s * (v + r));
}

void plotatomlabel(int n, char* text, int size)
{
    // A buffer under 16 bytes is left untouched, not even emptied.
    if (size < kLabelBuffer)
        return;
    text[0] = '\0';
    if (genat == nullptr || n < 1 || n > ModelData.totalAtomCount)
        return;
    if (ModelData.atomLabelMode == 1) {
        const char* label = genat[n - 1].label;
        const size_t len = strnlen(label, kAtomLabelSize - 1);
        std::memcpy(text, label, len);
        text[len] = '\0';
    } else if (ModelData.atomLabelMode == 2) {
        std::snprintf(text, static_cast<size_t>(size), "%d", n);
    } else {
        return;
    }
    trimblanks(text, 1, 1, 1, size);
}

void drawatomcircle(int device, double r, double u, double v, int n)
{
    const double s = AppState.outputScale;
    const double ox = AppState.drawOriginX, oy = AppState.drawOriginY;
    int psx = 0, psy = 0;
    switch (device) {
    case kDeviceDc:
        if (wxDC* dc = currentdc()) {
            int left = 0, top = 0, d = 0;
            atomcirclebox(r, u, v, &left, &top, &d);
            dc->DrawEllipse(left, top, d, d);
        }
        break;
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort()) {
            // The rectangle is top, left, bottom, right, each edge rounded and clamped separately.
            const PortRect rect = {portcoord(roundtoint(oy - s * (v + r))),
                                   portcoord(roundtoint(ox + s * (u - r))),
                                   portcoord(roundtoint(oy - s * (v - r))),
                                   portcoord(roundtoint(ox + s * (u + r)))};
            port->PaintOval(rect);
            port->SetForeColour(portcolour(0, 0, 0));
            port->FrameOval(rect);
        }
        break;
    case kDevicePostScript: {
        // psx and psy are kept for the label, which on PostScript is placed from them rather than
        // from plotdevicepoint.
        psplotpoint(u, v, &psx, &psy);
        const int radius = roundtoint(s * r);
        psnewpath();
        std::snprintf(AppState.psLine, sizeof AppState.psLine, "%5d %5d %5d 0.0 360.0 a", psx, psy,
                      radius);
        psputline();
        psclosepath();
        // Filling consumes the path, so gsave and grestore keep it for the black stroke that
        // outlines the same circle.
        psgsave();
        psfill();
        psgrestore();
        pssetplotcolor(0, 0, 0);
        psstroke();
        break;
    }
    default:
        // An unknown device draws neither circle nor label.
        return;
    }

    char label[kLabelBuffer];
    plotatomlabel(n, label, sizeof label);
    // Mode 0 returns before any drawing; an out-of-range atom in another mode still goes on with
    // an empty label.
    if (ModelData.atomLabelMode == 0)
        return;
    // The label is converted to Latin-1 before it goes to any device.
    const std::string latin1 = latin1text(label);
    const char* text = latin1.c_str();
    int cx = 0, cy = 0;
    plotdevicepoint(u, v, &cx, &cy);
    if (device == kDeviceDc) {
        if (wxDC* dc = currentdc())
            labelondc(*dc, text, cx, cy);
    } else if (device == kDevicePort) {
        if (DrawPort* port = CurrentDrawPort())
            labelonport(*port, text, cx, cy);
    } else {
        labelonps(text, psx, psy);
    }
}

namespace {
// The device ends of a line on devices 0 and 1.
struct DeviceLine {
    int x1, y1, x2, y2;
};

DeviceLine devicelineof(double ua, double va, double ub, double vb)
{
    DeviceLine l{};
    plotdevicepoint(ua, va, &l.x1, &l.y1);
    plotdevicepoint(ub, vb, &l.x2, &l.y2);
    return l;
}
} // namespace

void drawlinedc(double ua, double va, double ub, double vb)
{
    if (wxDC* dc = currentdc()) {
        const DeviceLine l = devicelineof(ua, va, ub, vb);
        dc->DrawLine(l.x1, l.y1, l.x2, l.y2);
    }
}

void drawlineqd(double ua, double va, double ub, double vb)
{
    if (DrawPort* port = CurrentDrawPort()) {
        const DeviceLine l = devicelineof(ua, va, ub, vb);
        const int q = qdPenOffset;
        port->MoveTo(portcoord(l.x1 - q), portcoord(l.y1 - q));
        port->LineTo(portcoord(l.x2 - q), portcoord(l.y2 - q));
    }
}

void drawplotline(int device, double ua, double va, double ub, double vb)
{
    switch (device) {
    case kDeviceDc:
        drawlinedc(ua, va, ub, vb);
        break;
    case kDevicePort:
        drawlineqd(ua, va, ub, vb);
        break;
    case kDevicePostScript:
        psplotmoveto(&ua, &va);
        psplotlineto(&ub, &vb);
        // Each line is stroked at once, so it takes the colour and width current at this call.
        psstroke();
        break;
    default:
        break;
    }
}

void pssetplotcolor(double red, double green, double blue)
{
    // In black-and-white output every colour becomes gray 0, and AppState.currentRgb keeps its
    // last value.
    if (AppState.psMonochrome != 0) {
        pssetgray(0.0);
        return;
    }
    // pssetrgbcolor takes no arguments, so the 0-1 components go through AppState.currentRgb, e.g.
    // 128 gives about 0.502.
    AppState.currentRgb[0] = red / 255.0;
    AppState.currentRgb[1] = green / 255.0;
    AppState.currentRgb[2] = blue / 255.0;
    pssetrgbcolor();
}
