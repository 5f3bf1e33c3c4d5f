// Graphics printing: the printer's resolution table, the print-graphics dialog, the page
// format and print settings, and the one page with the plot placed by the frame settings.
#include "output/printgraphics.h"

#include "base/appstate.h"
#include "base/roundtoint.h"
#include "output/cgprint.h"
#include "output/epswriter.h"
#include "output/printdialogs.h"
#include "platform/ui/cupsprintsystem.h"

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/paper.h>

#include <algorithm>
#include <cmath>

namespace {

// Resolutions the program takes from a printer, dpi; others are printed at kFallbackDpi.
constexpr int kLowestDpi = 72;
constexpr int kHighestDpi = 1200;
constexpr int kFallbackDpi = 300;
// The resolution of a printer that reports none (the printing system's points).
constexpr double kPointDpi = 72.0;

int tabledpi(double reported)
{
    const int dpi = static_cast<int>(reported);
    return dpi >= kLowestDpi && dpi <= kHighestDpi ? dpi : kFallbackDpi;
}

// The index of the chosen entry, brought into the table.
int chosenentry()
{
    const int i = AppState.printerResIndex;
    return i >= 0 && i < AppState.printerResCount ? i : 0;
}

constexpr double kMillimetresPerInch = 25.4;

// The PostScript settings a direct PostScript print sets for itself and gives back after.
struct KeptPostScriptPage {
    double width = AppState.paperWidth, height = AppState.paperHeight;
    int32_t portrait = AppState.psPortrait, monochrome = AppState.psMonochrome;
    int32_t background = AppState.psBackgroundCheck;
    ~KeptPostScriptPage()
    {
        AppState.paperWidth = width;
        AppState.paperHeight = height;
        AppState.psPortrait = portrait;
        AppState.psMonochrome = monochrome;
        AppState.psBackgroundCheck = background;
    }
};

// "Direct PostScript": the plot goes to the printer as the program's own PostScript (the page
// the PostScript output writes for the printer), not as the toolkit's picture of the page.
// The paper is the page setup's, the margins the PostScript settings'; the plot fills the
// area within the margins ("Full page") or lies in the frame, whose offsets count from the
// corner of that area. The page is upright, in colour or black and white as chosen, with the
// plot's background where the dialog's "Background" box asks for it (not the PostScript
// output's own box).
void printdirectpostscript()
{
    KeptPostScriptPage kept;
    // The paper by its type (sizes in tenths of a millimetre), else the format's own size in
    // whole millimetres.
    if (pageFormat) {
        const wxPrintPaperType* type = wxThePrintPaperDatabase
                                           ? wxThePrintPaperDatabase->FindPaperType(
                                                 pageFormat->GetPrintData().GetPaperId())
                                           : nullptr;
        const wxSize mm = pageFormat->GetPaperSize();
        if (type != nullptr && type->GetWidth() > 0 && type->GetHeight() > 0) {
            AppState.paperWidth = type->GetWidth() / (10.0 * kMillimetresPerInch);
            AppState.paperHeight = type->GetHeight() / (10.0 * kMillimetresPerInch);
        } else if (mm.x > 0 && mm.y > 0) {
            AppState.paperWidth = mm.x / kMillimetresPerInch;
            AppState.paperHeight = mm.y / kMillimetresPerInch;
        }
    }
    AppState.psPortrait = 1;
    AppState.psMonochrome = AppState.printColour ? 0 : 1;
    AppState.psBackgroundCheck = AppState.bitmapBackground != 0 ? 1 : 0;
    repairepspage();
    const double d = AppState.psDpi;
    double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
    if (AppState.printOutputType) {
        const double* f = AppState.printFrame; // x offset, y offset, width, height, inches
        x = d * f[0];
        y = d * f[1];
        w = d * f[2];
        h = d * f[3];
    } else {
        w = d * (AppState.paperWidth - 2.0 * AppState.paperMarginX);
        h = d * (AppState.paperHeight - 2.0 * AppState.paperMarginY);
    }
    // The printer is asked for the paper the page was laid out on.
    const PrinterPaper paper{AppState.paperWidth * kPointsPerInch,
                             AppState.paperHeight * kPointsPerInch};
    printepspage(x, y, w, h, AppState.printSource == 0 ? 0 : 1, &paper);
}

} // namespace

void fillresolutiontable(const std::vector<PrintResolution>& found)
{
    const int count = std::min<int>(static_cast<int>(found.size()), kPrinterResLimit);
    for (int i = 0; i < count; ++i) {
        AppState.printerResX[i] = tabledpi(found[i].x);
        AppState.printerResY[i] = tabledpi(found[i].y);
    }
    AppState.printerResCount = count;
}

double printresolution()
{
    return AppState.printerResCount > 0 ? AppState.printerResX[chosenentry()] : kPointDpi;
}

GraphicsPage graphicspagegeometry(const PageRectPoints& page)
{
    AppState.printPortrait = 1;
    AppState.outputMonochrome = AppState.printColour ? 0 : 1;
    AppState.deviceDpi = printresolution();
    const double dpi = AppState.deviceDpi;
    int width = static_cast<int>(page.right - page.left);
    int height = static_cast<int>(page.bottom - page.top);
    width = static_cast<int>(dpi / kPointsPerInch * width);
    height = static_cast<int>(dpi / kPointsPerInch * height);
    AppState.psFactor = 1.0;
    AppState.outputDpi = dpi;
    AppState.outputDevice = 1;
    AppState.outputPortrait = AppState.printPortrait;

    GraphicsPage g;
    if (AppState.printOutputType) {
        const double* f = AppState.printFrame; // x offset, y offset, width, height, inches
        g.w = static_cast<float>(dpi * f[2]);
        g.h = static_cast<float>(dpi * f[3]);
        g.x = static_cast<float>(dpi * f[0]);
        g.y = static_cast<float>(dpi * f[1]);
        g.frame = true;
        g.clip = AppState.printDirectPs == 0;
    } else {
        g.w = static_cast<float>(width);
        g.h = static_cast<float>(height);
    }
    g.X = roundtoint(g.x);
    g.Y = roundtoint(g.y);
    g.W = roundtoint(g.w);
    g.H = roundtoint(g.h);
    return g;
}

int graphicspagecount(const PageRectPoints&)
{
    return 1;
}

void printpage(wxDC& dc, const PageRectPoints& page, PlotPageDrawer draw)
{
    const GraphicsPage g = graphicspagegeometry(page);
    if (g.frame) {
        double sx = 1, sy = 1;
        dc.GetUserScale(&sx, &sy);
        dc.SetDeviceOrigin(static_cast<wxCoord>(std::lround(g.X * sx)),
                           static_cast<wxCoord>(std::lround(g.Y * sy)));
        if (g.clip)
            dc.SetClippingRegion(0, 0, g.W, g.H);
    }
    if (draw)
        draw(g.x, g.y, g.w, g.h, g.X, g.Y, g.W, g.H);
}

int printpages(PrintSettings& settings, PlotPageDrawer draw)
{
    PagePrintout printout(
        wxString::FromUTF8(AppState.appName), [] { return printresolution(); },
        [](const PageRectPoints& page) { return graphicspagecount(page); },
        [draw](wxDC& dc, int, const PageRectPoints& page) {
            printpage(dc, page, draw);
            return false;
        });
    return runprintjob(printout, settings);
}

int printgraphics(PlotPageDrawer draw)
{
    // The printer of the stored page format, or the default one.
    const std::string printer =
        pageFormat ? std::string(pageFormat->GetPrintData().GetPrinterName().utf8_str()) : "";
    std::vector<PrintResolution> found;
    std::string reason;
    int status = printsystem().Resolutions(printer, found, reason);
    fillresolutiontable(status == kPrintDone ? found : std::vector<PrintResolution>());
    {
        Cgprint dialog;
        if (!dialog.Run(nullptr))
            return 0;
    }
    // The printer could not be asked: the settings are kept, nothing is printed.
    if (status != kPrintDone)
        reportprintfailure(printer, reason);
    if (!pageFormat && status == kPrintDone)
        status = pagesetupdialog(pageFormat);
    if (AppState.printDirectPs) {
        if (status == kPrintDone)
            printdirectpostscript();
        return 0;
    }
    PrintSettings settings;
    createprintsettings(pageFormat, settings);
    settings.data.SetFromPage(1);
    settings.data.SetToPage(1);
    if (status == kPrintDone)
        status = printdialog(settings);
    if (status == kPrintDone && AppState.printerResCount != 0) {
        const int dpi = AppState.printerResX[chosenentry()];
        settings.data.GetPrintData().SetQuality(dpi);
        pageFormat->GetPrintData().SetQuality(dpi);
    }
    if (status == kPrintDone)
        printpages(settings, draw);
    return 0;
}
