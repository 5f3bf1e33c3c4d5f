// The printout: the page rectangle from the printer context, the page count from the layout,
// and each page drawn through the drawing port of the renderers in dots of the resolution.
#include "output/printout.h"

#include "platform/drawport.h"
#include "platform/ui/dcport.h"
#include "platform/ui/textmetrics.h"

#include <wx/brush.h>

namespace {

// The pages the print dialog offers before the layout is known.
constexpr int kOfferedPages = 9999;

// The drawing port of a printed page. GTK's printer context draws an ellipse inside a saved
// graphics state: the colour it sets there for the outline is undone when the ellipse ends,
// while its record of the current colour keeps it. The next line, disc or text in that
// colour then goes out in the colour that was in force before (after an outlined atom: none
// at all), and labels, titles and bonds went missing from printed pages. Selecting the
// transparent brush after every ellipse sets the colour and the record alike again.
class PrinterDrawPort : public DcDrawPort {
public:
    explicit PrinterDrawPort(wxDC& dc) : DcDrawPort(dc), dc_(dc) {}

    void PaintOval(const PortRect& rect) override
    {
        DcDrawPort::PaintOval(rect);
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    }
    void FrameOval(const PortRect& rect) override
    {
        DcDrawPort::FrameOval(rect);
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    }

private:
    wxDC& dc_;
};

} // namespace

PagePrintout::PagePrintout(const wxString& title, Resolution dotsPerInch, Layout layout,
                           Drawer draw)
    : wxPrintout(title), dotsPerInch_(std::move(dotsPerInch)), layout_(std::move(layout)),
      draw_(std::move(draw))
{
}

PageRectPoints PagePrintout::PageRect()
{
    int w = 0, h = 0, ppiX = 0, ppiY = 0;
    GetPageSizePixels(&w, &h);
    GetPPIPrinter(&ppiX, &ppiY);
    PageRectPoints r;
    if (ppiX > 0 && ppiY > 0) {
        r.right = w * kPointsPerInch / ppiX;
        r.bottom = h * kPointsPerInch / ppiY;
    }
    return r;
}

void PagePrintout::OnPreparePrinting()
{
    // The layout measures text on the printer context at the page's resolution.
    wxDC* dc = GetDC();
    const double dpi = dotsPerInch_();
    wxDC* previousDc = nullptr;
    if (dc && dpi > 0) {
        int ppiX = 0, ppiY = 0;
        GetPPIPrinter(&ppiX, &ppiY);
        dc->SetUserScale(ppiX / dpi, ppiY / dpi);
        previousDc = SetCurrentPort(dc);
    }
    pageCount_ = layout_(PageRect());
    if (dc && dpi > 0)
        SetCurrentPort(previousDc);
    prepared_ = true;
    ended_ = false;
}

bool PagePrintout::HasPage(int page)
{
    return !ended_ && page >= 1 && page <= (prepared_ ? pageCount_ : kOfferedPages);
}

void PagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = prepared_ ? pageCount_ : kOfferedPages;
    *pageFrom = 1;
    *pageTo = prepared_ ? pageCount_ : kOfferedPages;
}

bool PagePrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    const double dpi = dotsPerInch_();
    if (!dc || dpi <= 0)
        return false;
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    dc->SetUserScale(ppiX / dpi, ppiY / dpi);
    dc->SetDeviceOrigin(0, 0);
    PrinterDrawPort port(*dc);
    DrawPort* previousPort = SetCurrentDrawPort(&port);
    wxDC* previousDc = SetCurrentPort(dc);
    const bool more = draw_(*dc, page, PageRect());
    SetCurrentPort(previousDc);
    SetCurrentDrawPort(previousPort);
    dc->DestroyClippingRegion();
    if (!more)
        ended_ = true;
    return true;
}
