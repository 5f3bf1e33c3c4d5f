// Text printing: the page layout from the margins and the font's line height, the pages with
// their footers, and the print of a text window's text.
#include "output/printtext.h"

#include "base/appstate.h"
#include "base/fontrecord.h"
#include "base/roundtoint.h"
#include "output/printdialogs.h"
#include "output/printout.h"
#include "platform/msgservice.h"
#include "platform/ui/textmetrics.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <cstdlib>

TextPrintState textPrintState;

namespace {

constexpr int kSmallestFontPoints = 6;
// The text that gives the line height: tall capitals and deep descenders.
const char* const kLineSample = "QXkmmjj";

// Reading state of the lines: the next line to read.
size_t nextLine = 0;

// The text windows' font at its size (made positive, at least 6 points) on the context.
void selecttextfont(wxDC& dc)
{
    const FontRecord& record = AppState.textFont;
    const int size = std::max(std::abs(static_cast<int>(record.size)), kSmallestFontPoints);
    wxFont font(wxFontInfo(size).Family(wxFONTFAMILY_MODERN)
                    .FaceName(wxString::FromUTF8(platformfacename(record.faceName))));
    dc.SetFont(font);
}

// Draws text with its baseline at y.
void drawatbaseline(wxDC& dc, const wxString& text, int x, int y)
{
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    dc.GetTextExtent(text, &w, &h, &descent, &leading);
    dc.DrawText(text, x, y - (h - descent));
}

// The next line, or an empty one past the end (end set).
std::string readline(const std::vector<std::string>& lines, bool& end)
{
    end = nextLine >= lines.size();
    return end ? std::string() : lines[nextLine++];
}

} // namespace

bool layouttextpages(int lineHeight, int lines)
{
    TextPrintState& s = textPrintState;
    s.topMargin = roundtoint(AppState.marginTop * kPointsPerInch);
    s.bottomMargin = roundtoint(AppState.marginBottom * kPointsPerInch);
    s.leftMargin = roundtoint(AppState.marginLeft * kPointsPerInch);
    s.textHeight = s.textHeight - s.topMargin - s.bottomMargin;
    s.lineIndex = 0;
    s.atFirstLine = true;
    s.lineHeight = lineHeight;
    s.linesPerPage = lineHeight > 0 ? (s.textHeight - 3 * lineHeight) / lineHeight : 0;
    s.lineCount = lines + 1;
    if (s.linesPerPage <= 0) {
        s.pageCount = 0;
        return false;
    }
    s.pageCount = (s.lineCount - 1) / s.linesPerPage + 1;
    return true;
}

int textpagecount()
{
    return textPrintState.pageCount;
}

int textlinelimit(int lineHeight)
{
    return textPrintState.topMargin + textPrintState.textHeight - 3 * lineHeight;
}

int textfooterbaseline(int lineHeight)
{
    return (textPrintState.topMargin + textPrintState.textHeight) - 4 * lineHeight / 3;
}

bool printtextpage(wxDC& dc, int n, const std::vector<std::string>& lines)
{
    TextPrintState& s = textPrintState;
    selecttextfont(dc);
    const wxString footer = wxString::Format("Page %d", n);
    int w = 0, h = 0;
    qdtextsize(footer.utf8_str(), &w, &h);
    dc.SetTextForeground(*wxBLACK);
    drawatbaseline(dc, footer, (s.pageWidth - w) / 2, textfooterbaseline(h));

    int y = s.topMargin;
    const int limit = textlinelimit(h);
    bool end = false;
    if (s.atFirstLine && n != 1) {
        // A print that starts after page 1 passes over the lines of the pages before it.
        for (int page = 1; page < n; ++page) {
            while (y <= limit) {
                readline(lines, end);
                if (end)
                    return false;
                y += h;
            }
            y = s.topMargin;
        }
    }
    while (y <= limit) {
        if (s.atFirstLine) {
            nextLine = 0;
            s.atFirstLine = false;
        }
        const std::string line = readline(lines, end);
        y += h;
        drawatbaseline(dc, wxString::FromUTF8(line), s.leftMargin, y);
        if (end)
            return false;
        if (++s.lineIndex >= s.lineCount)
            return false;
    }
    return true;
}

std::vector<std::string> textlines(const wxString& text)
{
    std::vector<std::string> lines;
    const std::string all(text.utf8_str());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

int printtextfile(const wxString& text)
{
    const std::vector<std::string> lines = textlines(text);
    // A cancelled page setup still leaves a default page format; the print goes on.
    if (!pageFormat)
        pagesetupdialog(pageFormat);
    PrintSettings settings;
    createprintsettings(pageFormat, settings);
    if (printdialog(settings) != kPrintDone)
        return 0;
    printtextpages(settings, lines);
    return 0;
}

int printtextpages(PrintSettings& settings, const std::vector<std::string>& lines)
{
    bool tooSmall = false;
    PagePrintout printout(
        wxString::FromUTF8(AppState.appName), [] { return kPointsPerInch; },
        [&](const PageRectPoints& page) {
            textPrintState.pageWidth = roundtoint(page.right - page.left);
            textPrintState.textHeight = roundtoint(page.bottom - page.top);
            int height = 0;
            if (wxDC* dc = CurrentPort())
                selecttextfont(*dc);
            qdtextsize(kLineSample, nullptr, &height);
            tooSmall = !layouttextpages(height, static_cast<int>(lines.size()));
            return tooSmall ? 0 : textpagecount();
        },
        [&](wxDC& dc, int n, const PageRectPoints&) { return printtextpage(dc, n, lines); });
    const int status = runprintjob(printout, settings);
    if (tooSmall)
        errormessage("The page has no room for one line of text: nothing was printed.");
    return status;
}
