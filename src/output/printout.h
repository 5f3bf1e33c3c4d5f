// The printout of every print: pages drawn in dots of a chosen resolution whatever the
// printer context's own, on a page given as the printable area in points (72 per inch).
#pragma once

#include "output/psemit.h"

#include <wx/print.h>

#include <functional>

// A page rectangle in points, from the top-left corner of the printable area.
struct PageRectPoints {
    double top = 0, left = 0, bottom = 0, right = 0;
};

class PagePrintout : public wxPrintout {
public:
    // Number of pages for the page rectangle, worked out when printing starts.
    using Layout = std::function<int(const PageRectPoints& page)>;
    // Draws page n on the context (scaled so that one unit is one dot); false when the
    // content has ended with this page.
    using Drawer = std::function<bool(wxDC& dc, int page, const PageRectPoints& rect)>;
    // Dots per inch of the drawing, asked for each page.
    using Resolution = std::function<double()>;

    PagePrintout(const wxString& title, Resolution dotsPerInch, Layout layout, Drawer draw);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    // The page rectangle of the printer context (valid once printing has started).
    PageRectPoints PageRect();

private:
    Resolution dotsPerInch_;
    Layout layout_;
    Drawer draw_;
    bool prepared_ = false;
    bool ended_ = false;
    int pageCount_ = 0;
};
