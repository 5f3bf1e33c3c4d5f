// The editor pictures, drawn into a fresh bitmap on every call (no picture file is read):
// atoms are circles, bonds lines, angles arcs across their two bonds, shared atoms crosses.
#include "auto/diagrams.h"

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <cmath>

namespace {

struct Pt {
    int x, y;
};

void atom(wxDC& dc, Pt p, int r, const char* label)
{
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawCircle(p.x, p.y, r);
    if (label != nullptr) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(label, &w, &h);
        dc.DrawText(label, p.x - w / 2, p.y - h / 2);
    }
}

// A line between two circles of radius r, from rim to rim.
void bond(wxDC& dc, Pt a, Pt b, int r)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len <= 2 * r)
        return;
    const double ux = dx / len, uy = dy / len;
    dc.DrawLine(static_cast<int>(std::lround(a.x + ux * r)), static_cast<int>(std::lround(a.y + uy * r)),
                static_cast<int>(std::lround(b.x - ux * r)), static_cast<int>(std::lround(b.y - uy * r)));
}

wxBitmap blank(int w, int h, wxMemoryDC& dc)
{
    wxBitmap bitmap(w, h, 24);
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(wxFont(wxFontInfo(7).Family(wxFONTFAMILY_SWISS)));
    return bitmap;
}

// Four numbered atoms and the three bonds between them (pairs of atom indices).
wxBitmap fouratoms(int w, int h, const Pt (&p)[4], const int (&bonds)[3][2])
{
    wxMemoryDC dc;
    wxBitmap b = blank(w, h, dc);
    const int r = 7;
    for (const auto& pair : bonds)
        bond(dc, p[pair[0]], p[pair[1]], r);
    const char* const numbers[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i)
        atom(dc, p[i], r, numbers[i]);
    dc.SelectObject(wxNullBitmap);
    return b;
}

// The bond 1-2 and the plane 3-2-4.
wxBitmap psi()
{
    return fouratoms(52, 47, {{8, 23}, {26, 23}, {43, 8}, {43, 38}}, {{0, 1}, {1, 2}, {1, 3}});
}

// The chain 1-2-3-4.
wxBitmap tau()
{
    return fouratoms(65, 45, {{8, 8}, {22, 26}, {43, 26}, {57, 37}}, {{0, 1}, {1, 2}, {2, 3}});
}

// The pieces of one interaction drawing.
struct Sketch {
    wxDC& dc;
    static constexpr int r = 4;
    void thick(Pt a, Pt b)
    {
        dc.SetPen(wxPen(*wxBLACK, 3));
        bond(dc, a, b, r);
        dc.SetPen(*wxBLACK_PEN);
    }
    void thin(Pt a, Pt b) { bond(dc, a, b, r); }
    // An arc across the two bonds centre-a and centre-b.
    void arc(Pt c, Pt a, Pt b)
    {
        const double rad = 14;
        const double a1 = std::atan2(a.y - c.y, a.x - c.x), a2 = std::atan2(b.y - c.y, b.x - c.x);
        auto at = [&](double ang) {
            return Pt{static_cast<int>(std::lround(c.x + rad * std::cos(ang))),
                      static_cast<int>(std::lround(c.y + rad * std::sin(ang)))};
        };
        double from = a1, to = a2;
        double span = to - from;
        while (span > M_PI)
            span -= 2 * M_PI;
        while (span < -M_PI)
            span += 2 * M_PI;
        const int steps = 12;
        Pt prev = at(from);
        for (int i = 1; i <= steps; ++i) {
            Pt next = at(from + span * i / steps);
            dc.DrawLine(prev.x, prev.y, next.x, next.y);
            prev = next;
        }
    }
    void circle(Pt p) { atom(dc, p, r, nullptr); }
    void cross(Pt p)
    {
        dc.DrawLine(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
        dc.DrawLine(p.x - 3, p.y + 3, p.x + 4, p.y - 4);
    }
    void digit(Pt p, const char* d) { dc.DrawText(d, p.x, p.y); }
};

wxBitmap interaction()
{
    wxMemoryDC dc;
    wxBitmap b = blank(447, 164, dc);
    Sketch s{dc};
    dc.DrawText("Bond/Angle", 4, 30);
    dc.DrawText("Angle/Angle", 4, 110);
    // Angle legs a - c - e drawn thin with an arc; the other coordinate thick.
    auto angle = [&](Pt c, Pt a, Pt e) {
        s.thin(c, a);
        s.thin(c, e);
        s.arc(c, a, e);
    };
    int x = 90;
    const int top = 10, low = 90;
    // Bond/Angle 0: the bond is a leg of the angle.
    {
        Pt c{x + 30, top + 40}, a{x, top + 10}, e{x + 60, top + 10};
        angle(c, a, e);
        s.thick(c, a);
        for (Pt p : {c, a, e})
            s.circle(p);
        s.cross(c);
        s.cross(a);
        s.digit({x + 27, top + 52}, "0");
    }
    x += 100;
    // Bond/Angle 0: the bond leaves the centre away from the angle.
    {
        Pt c{x + 30, top + 30}, a{x, top + 5}, e{x + 60, top + 5}, o{x + 30, top + 55};
        angle(c, a, e);
        s.thick(c, o);
        for (Pt p : {c, a, e, o})
            s.circle(p);
        s.cross(c);
        s.digit({x + 45, top + 52}, "0");
    }
    x += 100;
    // Bond/Angle 1: the bond leaves an end atom.
    {
        Pt c{x + 30, top + 40}, a{x, top + 10}, e{x + 60, top + 10}, o{x + 90, top + 40};
        angle(c, a, e);
        s.thick(e, o);
        for (Pt p : {c, a, e, o})
            s.circle(p);
        s.cross(e);
        s.digit({x + 27, top + 52}, "1");
    }
    // Angle/Angle row: five drawings.
    x = 90;
    // 0: same centre, one shared end.
    {
        Pt c{x + 25, low + 45}, a{x, low + 15}, e{x + 25, low + 5}, f{x + 50, low + 15};
        angle(c, a, e);
        angle(c, e, f);
        for (Pt p : {c, a, e, f})
            s.circle(p);
        s.cross(c);
        s.cross(e);
        s.digit({x + 22, low + 55}, "0");
    }
    x += 65;
    // 1: each centre is an end of the other.
    {
        Pt a{x, low + 10}, c1{x + 15, low + 40}, c2{x + 45, low + 40}, e{x + 60, low + 10};
        angle(c1, a, c2);
        angle(c2, c1, e);
        for (Pt p : {a, c1, c2, e})
            s.circle(p);
        s.cross(c1);
        s.cross(c2);
        s.digit({x + 27, low + 55}, "1");
    }
    x += 70;
    // 0: same centre, no common end.
    {
        Pt c{x + 25, low + 30}, a{x, low + 5}, e{x + 50, low + 5}, f{x, low + 55}, g{x + 50, low + 55};
        angle(c, a, e);
        angle(c, f, g);
        for (Pt p : {c, a, e, f, g})
            s.circle(p);
        s.cross(c);
        s.digit({x + 60, low + 50}, "0");
    }
    x += 75;
    // 1: one centre is an end of the other.
    {
        Pt c1{x + 20, low + 40}, a{x, low + 10}, c2{x + 45, low + 40}, e{x + 70, low + 40},
            f{x + 60, low + 10};
        angle(c1, a, c2);
        angle(c2, e, f);
        for (Pt p : {c1, a, c2, e, f})
            s.circle(p);
        s.cross(c2);
        s.digit({x + 30, low + 55}, "1");
    }
    x += 80;
    // 2: only an end atom shared, different centres.
    {
        Pt a{x + 2, low + 10}, c1{x + 14, low + 40}, sh{x + 31, low + 15}, c2{x + 48, low + 40},
            e{x + 60, low + 10};
        angle(c1, a, sh);
        angle(c2, sh, e);
        for (Pt p : {a, c1, sh, c2, e})
            s.circle(p);
        s.cross(sh);
        s.digit({x + 28, low + 55}, "2");
    }
    dc.SelectObject(wxNullBitmap);
    return b;
}

// The drawing in two colours only: whatever the toolkit smoothed becomes black or white.
wxBitmap twocolour(const wxBitmap& drawn)
{
    wxImage im = drawn.ConvertToImage();
    unsigned char* rgb = im.GetData();
    const long n = static_cast<long>(im.GetWidth()) * im.GetHeight();
    for (long i = 0; i < n; ++i, rgb += 3) {
        const unsigned char v = rgb[0] + rgb[1] + rgb[2] < 600 ? 0 : 255;
        rgb[0] = rgb[1] = rgb[2] = v;
    }
    return wxBitmap(im, 24);
}

} // namespace

wxBitmap MakeDiagramBitmap(int picture)
{
    switch (picture) {
    case kPsiDiagram:
        return twocolour(psi());
    case kTauDiagram:
        return twocolour(tau());
    case kInteractionDiagram:
        return twocolour(interaction());
    default:
        return wxNullBitmap;
    }
}
