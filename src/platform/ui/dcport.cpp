// The drawing port over a toolkit device context. The port's pen hangs below and to the
// right of its path; a toolkit pen is centred on it, so lines are moved by half the pen.
#include "platform/ui/dcport.h"

#include <wx/font.h>

#include <algorithm>

namespace {
wxColour tocolour(const PortColour& c)
{
    return wxColour(static_cast<unsigned char>(c.red >> 8),
                    static_cast<unsigned char>(c.green >> 8),
                    static_cast<unsigned char>(c.blue >> 8));
}

wxString totext(const char* text, int length)
{
    return wxString::From8BitData(text, static_cast<size_t>(std::max(0, length)));
}
} // namespace

DcDrawPort::DcDrawPort(wxDC& dc) : dc_(dc) {}

void DcDrawPort::SetPenSize(int width, int height)
{
    penWidth_ = std::max(1, width);
    penHeight_ = std::max(1, height);
}

void DcDrawPort::MoveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

void DcDrawPort::LineTo(int x, int y)
{
    const int w = std::max(penWidth_, penHeight_);
    const int shift = (w - 1) / 2; // centre of a pen hanging right and down from the path
    dc_.SetPen(wxPen(fore_, w, wxPENSTYLE_SOLID));
    if (x == x_ && y == y_)
        dc_.DrawPoint(x + shift, y + shift);
    else
        dc_.DrawLine(x_ + shift, y_ + shift, x + shift, y + shift);
    x_ = x;
    y_ = y;
}

void DcDrawPort::SetForeColour(const PortColour& c)
{
    fore_ = tocolour(c);
}
void DcDrawPort::SetBackColour(const PortColour& c)
{
    back_ = tocolour(c);
}

void DcDrawPort::fill(const PortRect& r, const wxColour& colour, bool oval)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    if (oval)
        dc_.DrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top);
    else
        dc_.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void DcDrawPort::PaintRect(const PortRect& r)
{
    fill(r, fore_, false);
}
void DcDrawPort::EraseRect(const PortRect& r)
{
    fill(r, back_, false);
}
void DcDrawPort::PaintOval(const PortRect& r)
{
    fill(r, fore_, true);
}

void DcDrawPort::FrameOval(const PortRect& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const int w = std::max(penWidth_, penHeight_);
    dc_.SetPen(wxPen(fore_, w, wxPENSTYLE_SOLID));
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    // The outline lies inside the rectangle: its centre line is half a pen in from the edge.
    const int in = w / 2;
    dc_.DrawEllipse(r.left + in, r.top + in, std::max(1, r.right - r.left - w + 1),
                    std::max(1, r.bottom - r.top - w + 1));
}

void DcDrawPort::applyfont()
{
    wxFont font(wxFontInfo(wxSize(0, std::max(1, textSize_))).FaceName(wxString(face_)));
    if (!font.IsOk())
        font = *wxNORMAL_FONT;
    dc_.SetFont(font);
}

void DcDrawPort::SetTextFont(const std::string& face)
{
    face_ = face;
    applyfont();
}

void DcDrawPort::SetTextSize(int size)
{
    textSize_ = size;
    applyfont();
}

int DcDrawPort::TextWidth(const char* text, int length)
{
    wxCoord w = 0, h = 0;
    dc_.GetTextExtent(totext(text, length), &w, &h);
    return w;
}

void DcDrawPort::DrawText(const char* text, int length)
{
    const wxString s = totext(text, length);
    wxCoord w = 0, h = 0, descent = 0;
    dc_.GetTextExtent(s, &w, &h, &descent);
    dc_.SetTextForeground(fore_);
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc_.DrawText(s, x_, y_ - (h - descent));
    x_ += w;
}
