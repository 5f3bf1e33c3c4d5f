// Text printing: the text of a text window page by page in the text windows' font, in points
// from the top-left corner of the printable area, with "Page %d" at the foot of each page.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

class wxDC;

// The layout of one text print (points, 72 per inch).
struct TextPrintState {
    int pageCount = 0;
    int leftMargin = 0;
    int pageWidth = 0;
    int textHeight = 0; // the printable height less the top and bottom margins
    int bottomMargin = 0;
    int topMargin = 0;
    bool atFirstLine = true;
    int lineCount = 0;  // lines of the text plus 1
    int lineIndex = 0;  // lines drawn so far
    int lineHeight = 0;
    int linesPerPage = 0;
};
extern TextPrintState textPrintState;

// Lays the text out on the page whose width and full height are in textPrintState, with the
// margins of AppState, a line height and the number of lines. False when the page has no room
// for one line (no page count then).
bool layouttextpages(int lineHeight, int lines);
int textpagecount();
// The lowest top of a further line on a page (a line is taken while y <= the limit and its
// baseline then lies at y + lineHeight), and the baseline of the footer.
int textlinelimit(int lineHeight);
int textfooterbaseline(int lineHeight);
// Draws page n of the lines on the context (one unit one point); false when the text has
// ended on this page.
bool printtextpage(wxDC& dc, int n, const std::vector<std::string>& lines);
// The lines of a text as a text window holds it (a final line end starts no line).
std::vector<std::string> textlines(const wxString& text);
// Prints the text after the page setup (when no page format is stored) and the print dialog
// (when AppState.showPrintDialog is set); returns 0. A page too small for one line says so
// and prints nothing.
int printtextfile(const wxString& text);
