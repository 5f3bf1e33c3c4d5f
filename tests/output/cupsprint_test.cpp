// Printing through a real CUPS scheduler started by the test (privatecupsd.h) with one queue
// "PDF" on cups-pdf: every print route of the program ends as a PDF file, read back with
// poppler's tools. The routes: the atoms and the spectra plot printed without and with the
// print dialog (GTK's print operation, its dialog answered by pressing Print once it shows
// the queue), a text window's Print, and PostScript to the printer (the program's printer
// choice, where the queue is picked). Each PDF has the pages and the paper expected; the
// atoms page carries the ink of the page routine's drawing on a memory bitmap; and the texts
// of every page (labels, title lines, axis numbers, the listing's lines in their order) come
// back out of the PDF by pdftotext.
#include "atomspage.h"
#include "graphicsprint.h"
#include "privatecupsd.h"
#include "printerchoice.h"

#include "base/appstate.h"
#include "mainwin/textframe.h"
#include "output/cgprint.h"
#include "output/epswriter.h"
#include "output/outputservices.h"
#include "output/printdialogs.h"
#include "output/printgraphics.h"
#include "output/printtext.h"
#include "plots/drawqdpage.h"
#include "plots/spectraplot.h"
#include "solve/spectralayout.h"
#include "solve/spectrum_fixture.h"
#include "support/recorder.h"
#include "support/ui/printexpect.h"
#include "support/ui/sendmenu.h"

#include <wx/choice.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kResolutionChoiceId = 18461; // of the print-graphics dialog
const double kLetter[2] = {612, 792};       // points
const double kA4[2] = {595, 842};

// The paper the user chooses in the page setup dialog.
ExpectPageSetup letterpagesetup()
{
    return ExpectPageSetup(wxID_OK, {}, [](wxPageSetupDialogData& data) {
        data.GetPrintData().SetPaperId(wxPAPER_LETTER);
        data.SetPaperId(wxPAPER_LETTER);
    });
}

// The print-graphics dialog with the 300-dpi entry of the queue's resolutions chosen.
wxExpectModal<Validialog> graphicsat300dpi()
{
    return wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
        auto* choice = d.Control<wxChoice>(kResolutionChoiceId);
        ASSERT_NE(choice, nullptr);
        const int at = choice->FindString(" 300x300");
        ASSERT_NE(at, wxNOT_FOUND) << "the queue offers no 300 dpi";
        d.Select(kResolutionChoiceId, at);
        d.Press(kOkId);
    });
}

// Pages and page size (points) of a PDF file by pdfinfo.
struct PdfShape {
    int pages = -1;
    double width = 0, height = 0;
};
PdfShape pdfshape(const std::string& pdf)
{
    PdfShape shape;
    const std::string info = commandoutput("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t pages = info.find("Pages:");
    if (pages != std::string::npos)
        shape.pages = std::atoi(info.c_str() + pages + 6);
    const size_t size = info.find("Page size:");
    if (size != std::string::npos)
        std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &shape.width, &shape.height);
    return shape;
}

void expectshape(const std::string& pdf, int pages, const double paper[2])
{
    const PdfShape shape = pdfshape(pdf);
    EXPECT_EQ(shape.pages, pages) << pdf;
    EXPECT_NEAR(shape.width, paper[0], 1.0) << pdf;
    EXPECT_NEAR(shape.height, paper[1], 1.0) << pdf;
}

// The text of the whole file, or of page n (from 1), blanks and line ends squeezed.
std::string pdftext(const std::string& pdf, int page = 0)
{
    const std::string pages =
        page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    std::string out;
    for (char c : commandoutput("pdftotext -enc UTF-8" + pages + " '" + pdf + "' -")) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// Dark pixels of page n (from 1) of a PDF rendered at 72 dpi, in the rows from top to bottom
// (points from the top of the page).
int darkpixels(const std::string& pdf, int page, const std::string& stem, int top = 0,
               int bottom = 1 << 20)
{
    commandoutput("pdftoppm -r 72 -gray -singlefile -f " + std::to_string(page) + " -l " +
                  std::to_string(page) + " '" + pdf + "' '" + stem + "'");
    const std::string image = readfile(stem + ".pgm");
    int width = 0, height = 0, maxValue = 0, offset = 0;
    if (std::sscanf(image.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &offset) != 3)
        return -1;
    const size_t start = static_cast<size_t>(offset) + 1;
    int dark = 0;
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = start + static_cast<size_t>(y) * width + x;
            dark += at < image.size() && static_cast<unsigned char>(image[at]) < 128 ? 1 : 0;
        }
    return dark;
}

// The GTK print back ends that list the scheduler's queues, for one test.
struct CupsBackends {
    std::string kept = setprintbackends("file,cups");
    ~CupsBackends() { setprintbackends(kept); }
};

// A plot printed through GTK's print operation with the paper and resolution chosen, with or
// without the print dialog; the PDF files the queue made of it.
std::vector<std::string> printplot(PrivateCupsd& cups, bool dialog)
{
    clearpageformat();
    AppState.showPrintDialog = dialog ? 1 : 0;
    wxTEST_DIALOG(printgraphics(drawqdpage), graphicsat300dpi(), letterpagesetup(),
                  ExpectPrintDialog(dialog ? ExpectPrintDialog::Print : ExpectPrintDialog::Run,
                                    dialog, "PDF"));
    return cups.NewPdfs();
}

// What every route shares: the scheduler, the messages and the page format of a new window.
struct CupsRun {
    PrivateCupsd cups;
    ScopedRecorder messages;
    TempDir dir;
    CupsRun() { clearpageformat(); }
    ~CupsRun()
    {
        outputServices.printDefaults = nullptr;
        clearpageformat();
    }
    std::string Why() const
    {
        return "\nproblems: " + cups.Problems() + "\nmessages: " + messages.Texts() +
               "\nscheduler log: " + cups.LogTail();
    }
};

// The plot printed without and then with the print dialog: each print arrives as one letter
// page, which check then reads.
void printplotbothways(CupsRun& run, const std::function<void(const std::string& pdf)>& check)
{
    CupsBackends backends;
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "with the print dialog" : "without the print dialog");
        const std::vector<std::string> pdfs = printplot(run.cups, dialog);
        ASSERT_EQ(pdfs.size(), 1u) << run.Why();
        expectshape(pdfs[0], 1, kLetter);
        check(pdfs[0]);
    }
}

class AtomsPageThroughCups : public AtomsPageTest {
protected:
    CupsRun run;

    AtomsPageThroughCups() { framedprintsettings(0); }
};

TEST_F(AtomsPageThroughCups, ArrivesWithTheInkOfItsBitmapReference)
{
    if (!run.cups.Running())
        GTEST_SKIP() << "no scheduler of the test's own: " << run.cups.Reason();
    printplotbothways(run, [this](const std::string& pdf) {
        ASSERT_EQ(AppState.deviceDpi, 300.0);
        // The 4-inch frame 1 inch across and 2 down on the page, as the page routine draws
        // it on a bitmap: at 300 dpi 1200 dots square at (300, 600).
        const GreyImage page = renderpdfpage(pdf, 300, run.dir.file("page"));
        const GreyImage reference = atomspagereference(1200, 1200, 300);
        const InkMatch ink = matchink(page, reference, 300, 600, 24);
        EXPECT_GT(ink.referenceInk, 4000);
        // Without its labels and title lines the page keeps only 93% of the reference's ink.
        EXPECT_GE(ink.referenceFound, 0.98) << "at " << ink.x << ", " << ink.y;
        EXPECT_GE(ink.pageFound, 0.95) << "at " << ink.x << ", " << ink.y;
        // The labels and both title lines as text (the mode line is cut at the frame).
        const std::string text = pdftext(pdf);
        for (const char* expected : {"O1", "H2", "H3", "Bent triatomic on paper", "Mode No. 1",
                                     "Freq: 1595.0, IR: 2.5E-01"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in: " << text;
        EXPECT_TRUE(run.messages.log.empty()) << run.Why();
    });
}

class SpectraThroughCups : public SpectrumDataSet {
protected:
    CupsRun run;
    int32_t keptPrintMode = specPrintMode;
    EpsPlotDrawer keptDrawer = outputServices.plotEps;

    SpectraThroughCups()
    {
        specPrintMode = 1;
        plotoneinfraredmode();
        ModelData.specPrintTitle = 1;
        std::snprintf(ModelData.title, sizeof ModelData.title, "Spectrum through the scheduler");
        framedprintsettings(3);
        AppState.printOutputType = 0; // the full page
        AppState.appName = "KELNARO";
        outputServices.plotEps = drawpsplot;
    }
    ~SpectraThroughCups() override
    {
        specPrintMode = keptPrintMode;
        outputServices.plotEps = keptDrawer;
    }
};

TEST_F(SpectraThroughCups, PlotArrivesWithAndWithoutTheDialog)
{
    if (!run.cups.Running())
        GTEST_SKIP() << "no scheduler of the test's own: " << run.cups.Reason();
    printplotbothways(run, [this](const std::string& pdf) {
        // The title and legend lines at the top of the page, the axes and the curve below.
        EXPECT_GT(darkpixels(pdf, 1, run.dir.file("top"), 0, 40), 150);
        EXPECT_GT(darkpixels(pdf, 1, run.dir.file("all")), 400);
        const std::string text = pdftext(pdf);
        for (const char* expected : {"Spectrum through the scheduler", "IR: Species: AV.",
                                     "Width: 30.0", " 0 100 200"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in: " << text;
    });
    EXPECT_TRUE(run.messages.log.empty()) << run.Why();
}

TEST_F(SpectraThroughCups, PostScriptToThePrinterArrivesWithItsText)
{
    if (!run.cups.Running())
        GTEST_SKIP() << "no scheduler of the test's own: " << run.cups.Reason();
    AppState.psDestination = 0;
    AppState.psPortrait = 1;
    AppState.outputPortrait = 1;
    AppState.psDpi = 300.0;
    AppState.paperWidth = 8.5;
    AppState.paperHeight = 11.0;
    AppState.paperMarginX = 0.25;
    AppState.paperMarginY = 0.5;
    bool written = false;
    wxTEST_DIALOG(written = writeepsfile(0.0, 0.0, 1200.0, 900.0, 1), chooseprinter("PDF"));
    EXPECT_TRUE(written) << run.Why();
    const std::vector<std::string> pdfs = run.cups.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u) << run.Why();
    // The queue's own paper: the PostScript names none.
    expectshape(pdfs[0], 1, kA4);
    // PostScript keeps its text through the scheduler.
    const std::string text = pdftext(pdfs[0]);
    EXPECT_NE(text.find("Spectrum through the scheduler"), std::string::npos) << text;
    EXPECT_TRUE(run.messages.log.empty()) << run.Why();
}

// "Direct PostScript" in the print-graphics dialog: the plot reaches the queue as the
// program's PostScript (its Times-Roman text, set by Ghostscript in the queue's PDF), on the
// letter paper of the page setup, filling the page within the PostScript margins.
TEST_F(SpectraThroughCups, DirectPostScriptArrivesAsPostScriptOnThePaperOfThePageSetup)
{
    if (!run.cups.Running())
        GTEST_SKIP() << "no scheduler of the test's own: " << run.cups.Reason();
    AppState.printDirectPs = 1;
    AppState.psDpi = 300.0;
    AppState.paperMarginX = 0.25;
    AppState.paperMarginY = 0.5;
    wxTEST_DIALOG(printgraphics(drawqdpage), graphicsat300dpi(), letterpagesetup(),
                  chooseprinter("PDF"));
    const std::vector<std::string> pdfs = run.cups.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u) << run.Why();
    expectshape(pdfs[0], 1, kLetter);
    const std::string text = pdftext(pdfs[0]);
    for (const char* expected :
         {"Spectrum through the scheduler", "IR: Species: AV.", " 0 100 200"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in: " << text;
    const std::string fonts = commandoutput("pdffonts '" + pdfs[0] + "' 2>/dev/null");
    EXPECT_TRUE(fonts.find("Times") != std::string::npos ||
                fonts.find("NimbusRom") != std::string::npos)
        << fonts;
    // At 72 dpi the page is 612 x 792: the title half an inch from the top, the wavenumbers
    // down to half an inch from the bottom, nothing in the margins.
    EXPECT_GT(darkpixels(pdfs[0], 1, run.dir.file("top"), 36, 60), 100);
    EXPECT_GT(darkpixels(pdfs[0], 1, run.dir.file("bottom"), 700, 756), 20);
    EXPECT_EQ(darkpixels(pdfs[0], 1, run.dir.file("above"), 0, 35), 0);
    EXPECT_EQ(darkpixels(pdfs[0], 1, run.dir.file("below"), 757, 792), 0);
    EXPECT_TRUE(run.messages.log.empty()) << run.Why();
}

// A queue that refuses jobs drops the PostScript: the print is not reported done, and the
// message names the printer and gives the scheduler's reason.
TEST_F(SpectraThroughCups, PostScriptRefusedByTheQueueSaysWhereAndWhy)
{
    if (!run.cups.Running())
        GTEST_SKIP() << "no scheduler of the test's own: " << run.cups.Reason();
    ASSERT_TRUE(run.cups.RejectJobs("Out of paper in the test")) << run.Why();
    AppState.psDestination = 0;
    bool written = true;
    wxTEST_DIALOG(written = writeepsfile(0.0, 0.0, 1200.0, 900.0, 1), chooseprinter("PDF"));
    EXPECT_FALSE(written);
    ASSERT_EQ(run.messages.log.size(), 1u) << run.Why();
    const std::string& text = run.messages.log[0].text;
    EXPECT_EQ(text.rfind("Printing on \"PDF\" failed: ", 0), 0u) << text;
    // CUPS's words for a queue that refuses jobs.
    EXPECT_NE(text.find("not accepting jobs"), std::string::npos) << text;
}

class TextWindowThroughCups : public testing::Test {
protected:
    ScopedAppState state;
    CupsRun run;
};

TEST_F(TextWindowThroughCups, ListingArrivesPageByPage)
{
    if (!run.cups.Running())
        GTEST_SKIP() << "no scheduler of the test's own: " << run.cups.Reason();
    CupsBackends backends;
    std::string listing;
    for (int i = 1; i <= 200; ++i)
        listing += "Listing line " + std::to_string(i) + " of the calculation\n";
    const std::string path = run.dir.write("listing.knd", listing);
    AppState.appName = "KELNARO";
    AppState.textFont = FontRecord{};
    AppState.textFont.size = 10;
    std::snprintf(AppState.textFont.faceName, sizeof AppState.textFont.faceName, "Courier");
    AppState.marginTop = AppState.marginBottom = AppState.marginLeft = 0.5;
    WindowRect rect{40, 60, 520, 360, 0};
    bool open = false;
    auto* window = new TextFrame(&rect, &open, wxString::FromUTF8(path), nullptr, wxID_ANY,
                                 "Kelnaro Output");
    pumpevents(20);
    wxTEST_DIALOG(sendmenu(window, kTextPrintId), letterpagesetup(),
                  ExpectPrintDialog(ExpectPrintDialog::Print, true, "PDF"));
    window->Destroy();
    pumpevents(10);
    const std::vector<std::string> pdfs = run.cups.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u) << run.Why();
    ASSERT_GE(textpagecount(), 4);
    expectshape(pdfs[0], textpagecount(), kLetter);
    // Every line of the listing once, in its order, each page headed by its number and
    // carrying lines of its own.
    int next = 1;
    for (int p = 1; p <= textpagecount(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const std::string text = pdftext(pdfs[0], p);
        EXPECT_NE(text.find("Page " + std::to_string(p)), std::string::npos) << text;
        const int first = next;
        for (size_t at = text.find("Listing line "); at != std::string::npos;
             at = text.find("Listing line ", at + 1)) {
            EXPECT_EQ(std::atoi(text.c_str() + at + 13), next) << text;
            ++next;
        }
        EXPECT_GT(next, first) << text;
    }
    EXPECT_EQ(next, 201);
    EXPECT_TRUE(run.messages.log.empty()) << run.Why();
}

} // namespace
