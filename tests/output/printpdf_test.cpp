// Printing for real under the test display: GTK's file printer writes the pages to a PDF,
// which poppler's tools read back (page count, text, pixels). The dialogs are answered by the
// test driver; the print system is scripted.
#include "output/printdialogs.h"
#include "output/outputservices.h"
#include "output/printgraphics.h"
#include "output/printtext.h"

#include "atomspage.h"
#include "graphicsprint.h"
#include "base/appstate.h"
#include "dialogs/validialog.h"
#include "platform/drawport.h"
#include "plots/drawqdpage.h"
#include "support/recorder.h"
#include "support/scriptedprintsystem.h"
#include "support/ui/printexpect.h"
#include "output/psemit.h"
#include "printerchoice.h"

#include <array>
#include <filesystem>

namespace {

std::string pdfFolder;

void topdf(wxPrintData& data)
{
    printtopdf(data, pdfFolder, "print");
}

// Paints black far beyond any frame: what shows on paper is what the clip lets through.
void paintblack(double, double, double, double, int, int, int, int)
{
    if (DrawPort* port = CurrentDrawPort()) {
        port->SetForeColour(portcolour(0, 0, 0));
        port->PaintRect({-100000, -100000, 100000, 100000});
    }
}

class PrintToPdf : public testing::Test {
protected:
    void SetUp() override
    {
        usefileprintbackendonly();
        pdfFolder = dir.path();
        outputServices.printDefaults = topdf;
        clearpageformat();
        AppState.showPrintDialog = 1;
        framedprintsettings(0);
        AppState.marginTop = 0.5;
        AppState.marginBottom = 0.5;
        AppState.marginLeft = 0.5;
        AppState.textFont.size = 10;
        system.resolutions = {{300, 300}};
    }
    void TearDown() override
    {
        outputServices.printDefaults = nullptr;
        clearpageformat();
    }

    std::string pdf() const { return dir.file("print.pdf"); }
    bool printed() const { return std::filesystem::exists(pdf()); }
    int pages() const { return pdfpagecount(pdf()); }
    std::vector<std::string> pagetexts() const { return pdfpagetexts(pdf()); }

    ScopedAppState state;
    ScopedRecorder messages;
    ScriptedPrintSystem system;
    TempDir dir;
};

auto okdialog = [] {
    return wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) { d.Press(kOkId); });
};

// One "Direct PostScript" print of the plot to the printer "Office": the page setup chooses
// letter paper, the print dialog is confirmed; earlier jobs are forgotten.
void printdirectonletter(ScriptedPrintSystem& system)
{
    system.jobs.clear();
    clearpageformat();
    wxTEST_DIALOG(printgraphics(paintblack), okdialog(),
                  ExpectPageSetup(wxID_OK, {},
                                  [](wxPageSetupDialogData& data) {
                                      data.GetPrintData().SetPaperId(wxPAPER_LETTER);
                                      data.SetPaperId(wxPAPER_LETTER);
                                  }),
                  chooseprinter("Office"));
}

TEST_F(PrintToPdf, FramedPlotLiesInItsSquareOnOnePage)
{
    wxTEST_DIALOG(printgraphics(paintblack), okdialog(), ExpectPageSetup(),
                  ExpectPrintDialog(ExpectPrintDialog::Print, true));
    ASSERT_TRUE(printed()) << messages.Texts();
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(AppState.deviceDpi, 300.0);
    // At 36 dpi the 4-inch square 1 in across and 2 in down covers (36, 72)-(180, 216).
    const GreyImage page = renderpdfpage(pdf(), 36, dir.file("page"));
    ASSERT_GT(page.width, 230);
    ASSERT_GT(page.height, 230);
    struct Probe {
        int x, y;
        bool dark;
    } probes[] = {{38, 74, true},   {178, 214, true}, {108, 144, true}, {33, 144, false},
                  {183, 144, false}, {108, 69, false}, {108, 219, false}, {5, 5, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(page.dark(p.x, p.y), p.dark) << p.x << ", " << p.y;
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// The page the drawing entry was given, whole dots.
int pageW = 0, pageH = 0;

// Paints exactly the page rectangle it is given, and keeps its size.
void paintpage(double, double, double, double, int, int, int w, int h)
{
    pageW = w;
    pageH = h;
    if (DrawPort* port = CurrentDrawPort()) {
        port->SetForeColour(portcolour(0, 0, 0));
        port->PaintRect({0, 0, h, w});
    }
}

// The box of the dark pixels of a page: left, top, right, bottom (exclusive); all 0 if none.
std::array<int, 4> inkbox(const GreyImage& page)
{
    std::array<int, 4> box = {page.width, page.height, 0, 0};
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.dark(x, y)) {
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x + 1);
                box[3] = std::max(box[3], y + 1);
            }
    return box[2] > 0 ? box : std::array<int, 4>{0, 0, 0, 0};
}

// "Full page": the plot fills the printable area of the paper, from its top-left corner to its
// bottom-right one (GTK's file printer prints to the paper's edges).
TEST_F(PrintToPdf, FullPageFillsThePrintableArea)
{
    AppState.printOutputType = 0;
    wxTEST_DIALOG(printgraphics(paintpage), okdialog(), ExpectPageSetup(),
                  ExpectPrintDialog(ExpectPrintDialog::Print, true));
    ASSERT_TRUE(printed()) << messages.Texts();
    constexpr int kDpi = 36;
    const GreyImage page = renderpdfpage(pdf(), kDpi, dir.file("page"));
    const std::array<int, 4> box = inkbox(page);
    EXPECT_LE(box[0], 1);
    EXPECT_LE(box[1], 1);
    EXPECT_GE(box[2], page.width - 1);
    EXPECT_GE(box[3], page.height - 1);
    // The page given to the drawing is the paper at the printer's 300 dpi.
    EXPECT_NEAR(pageW, page.width * 300.0 / kDpi, 300.0 / kDpi * 2);
    EXPECT_NEAR(pageH, page.height * 300.0 / kDpi, 300.0 / kDpi * 2);
}

// What the PostScript drawer of a direct print was given: plot and frame size in dots.
int psWhich = -1;
double psWidth = 0, psHeight = 0;

void notepsplot(int which, double, double, double width, double height)
{
    psWhich = which;
    psWidth = width;
    psHeight = height;
    psputline("% the plot");
}

// "Direct PostScript" sends the program's own PostScript of the plot to the printer chosen in
// the program's printer choice, as one job of type application/postscript, and the toolkit
// prints nothing: the full page within the PostScript margins on the page setup's paper, or
// the frame at its offsets from the corner of that area.
TEST_F(PrintToPdf, DirectPostScriptSendsThePostScriptOfThePlot)
{
    system.printers = {"Office"};
    system.defaultPrinter = "Office";
    const EpsPlotDrawer keptDrawer = outputServices.plotEps;
    outputServices.plotEps = notepsplot;
    AppState.printDirectPs = 1;
    AppState.psDpi = 300.0;
    AppState.paperMarginX = 0.25;
    AppState.paperMarginY = 0.5;
    const struct {
        const char* name;
        int32_t frame;
        double width, height; // dots at 300 dpi
        const char* translate;
    } cases[] = {
        // Letter paper: 8.5 x 11 in less the margins; the top of the area 10.5 in up.
        {"full page", 0, 300 * 8.0, 300 * 10.0, "     75.00  -3150.00 translate"},
        // The 4-inch frame 1 in across and 2 in down from the corner of the area.
        {"frame", 1, 1200, 1200, "    375.00  -2550.00 translate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.printOutputType = c.frame;
        AppState.printSource = 3;
        printdirectonletter(system);
        EXPECT_FALSE(printed()) << "the toolkit printed a page too";
        ASSERT_EQ(system.jobs.size(), 1u) << messages.Texts();
        const ScriptedPrintSystem::Job& job = system.jobs[0];
        EXPECT_EQ(job.printer, "Office");
        EXPECT_EQ(job.mimeType, "application/postscript");
        // A document that asks for the letter paper of the page setup (612 x 792 points).
        EXPECT_EQ(job.contents.rfind("%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n",
                                     0),
                  0u)
            << job.contents.substr(0, 200);
        EXPECT_NE(job.contents.find(c.translate), std::string::npos) << job.contents;
        EXPECT_NE(job.contents.find("% the plot\nend showpage"), std::string::npos);
        EXPECT_EQ(psWhich, 1);
        EXPECT_NEAR(psWidth, c.width, 0.5);
        EXPECT_NEAR(psHeight, c.height, 0.5);
    }
    outputServices.plotEps = keptDrawer;
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// "Direct PostScript" fills the frame with the plot's background only when the print
// dialog's "Background" box is ticked, whatever the PostScript output's own box was left at;
// that box is the same after the print.
TEST_F(PrintToPdf, DirectPostScriptBackgroundFollowsThePrintDialogsBox)
{
    system.printers = {"Office"};
    system.defaultPrinter = "Office";
    AppState.printDirectPs = 1;
    AppState.printColour = 1;
    AppState.psDpi = 300.0;
    AppState.printSource = 0;
    AppState.printOutputType = 1;
    for (const int printBox : {0, 1}) {
        for (const int postScriptBox : {0, 1}) {
            SCOPED_TRACE("print box " + std::to_string(printBox) + ", PostScript box " +
                         std::to_string(postScriptBox));
            AppState.bitmapBackground = printBox;
            AppState.psBackgroundCheck = postScriptBox;
            printdirectonletter(system);
            ASSERT_EQ(system.jobs.size(), 1u) << messages.Texts();
            const std::string& ps = system.jobs[0].contents;
            EXPECT_EQ(ps.find("\n clippath\n") != std::string::npos, printBox == 1)
                << ps.substr(0, 4000);
            EXPECT_EQ(AppState.psBackgroundCheck, postScriptBox);
        }
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PrintToPdf, CancelInTheDialogsPrintsNothing)
{
    wxTEST_DIALOG(printgraphics(paintblack),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      d.Press(kCancelId);
                  }));
    EXPECT_FALSE(printed());
    EXPECT_FALSE(pageFormat) << "no page setup after a cancelled print dialog";

    wxTEST_DIALOG(printgraphics(paintblack), okdialog(), ExpectPageSetup(wxID_CANCEL));
    EXPECT_FALSE(printed());

    // The cancelled page setup left the default page format, so the next print goes on to
    // the print dialog.
    wxTEST_DIALOG(printgraphics(paintblack), okdialog(),
                  ExpectPrintDialog(ExpectPrintDialog::Cancel, true));
    EXPECT_FALSE(printed());
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PrintToPdf, PrinterThatCannotBeAskedKeepsTheSettingsAndSaysWhy)
{
    system.resolutionStatus = 1005;
    system.failureReason = "the printer does not answer";
    wxTEST_DIALOG(printgraphics(paintblack),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      d.Select(18469, 0); // full page
                      d.Press(kOkId);
                  }));
    EXPECT_EQ(AppState.printOutputType, 0);
    EXPECT_FALSE(printed());
    EXPECT_FALSE(pageFormat);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text,
              "Printing on the default printer failed: the printer does not answer");
}

TEST_F(PrintToPdf, WithoutThePrintDialogSettingNoDialogComesUp)
{
    AppState.showPrintDialog = 0;
    outputServices.printDefaults = nullptr;
    system.printers = {""};
    // The page setup has been chosen; the print goes to the printer without a dialog (the
    // toolkit's run of it is stopped here, as nothing could take the pages).
    pageFormat = std::make_unique<wxPageSetupDialogData>();
    wxTEST_DIALOG(printgraphics(paintblack), okdialog(),
                  ExpectPrintDialog(ExpectPrintDialog::Cancel, false));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// Without a printer of the printing system the print does not give up: the print dialog comes
// up, and its file printer writes the page.
TEST_F(PrintToPdf, WithoutAPrinterThePrintDialogOffersTheFile)
{
    AppState.showPrintDialog = 0;
    system.printers.clear();
    for (int source : {0, 3}) {
        SCOPED_TRACE(source);
        std::filesystem::remove(pdf());
        AppState.printSource = source;
        wxTEST_DIALOG(printgraphics(source == 0 ? paintblack : drawqdpage), okdialog(),
                      ExpectPageSetup(), ExpectPrintDialog(ExpectPrintDialog::Print, true));
        clearpageformat();
        ASSERT_TRUE(printed()) << messages.Texts();
        EXPECT_EQ(pages(), 1);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PrintToPdf, PageSetupKeepsItsChoicesUntilTheFormatIsForgotten)
{
    wxTEST_DIALOG(pagesetup(), ExpectPageSetup(wxID_OK, {}, [](wxPageSetupDialogData& data) {
                      data.GetPrintData().SetOrientation(wxLANDSCAPE);
                      data.SetMarginTopLeft(wxPoint(17, 23));
                  }));
    wxTEST_DIALOG(pagesetup(), ExpectPageSetup(wxID_CANCEL, [](wxPageSetupDialogData& data) {
                      EXPECT_EQ(data.GetPrintData().GetOrientation(), wxLANDSCAPE);
                      EXPECT_EQ(data.GetMarginTopLeft(), wxPoint(17, 23));
                  }));
    // As after a new main window: the next print asks for the page setup again.
    clearpageformat();
    wxTEST_DIALOG(printgraphics(paintblack), okdialog(),
                  ExpectPageSetup(wxID_CANCEL, [](wxPageSetupDialogData& data) {
                      EXPECT_EQ(data.GetPrintData().GetOrientation(), wxPORTRAIT);
                  }));
}

TEST_F(PrintToPdf, HundredLinesFillTwoPagesInOrderWithTheirFooters)
{
    wxString text;
    for (int i = 1; i <= 100; ++i)
        text += wxString::Format("line %03d of the listing\n", i);
    wxTEST_DIALOG(printtextfile(text), ExpectPageSetup(),
                  ExpectPrintDialog(ExpectPrintDialog::Print, true));
    ASSERT_TRUE(printed()) << messages.Texts();
    const std::vector<std::string> texts = pagetexts();
    ASSERT_EQ(texts.size(), size_t(textpagecount()));
    ASSERT_GE(texts.size(), 2u);
    int next = 1;
    for (size_t p = 0; p < texts.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_NE(texts[p].find("Page " + std::to_string(p + 1)), std::string::npos);
        // The lines in order; a full page holds one more line than the layout counts.
        int onPage = 0;
        for (size_t at = texts[p].find("line "); at != std::string::npos;
             at = texts[p].find("line ", at + 1)) {
            EXPECT_EQ(std::atoi(texts[p].c_str() + at + 5), next);
            ++next;
            ++onPage;
        }
        if (p + 1 < texts.size()) {
            EXPECT_EQ(onPage, textPrintState.linesPerPage + 1);
        }
    }
    EXPECT_EQ(next, 101);
}

TEST_F(PrintToPdf, EmptyTextPrintsOnePageWithItsFooter)
{
    wxTEST_DIALOG(printtextfile(""), ExpectPageSetup(),
                  ExpectPrintDialog(ExpectPrintDialog::Print, true));
    ASSERT_TRUE(printed()) << messages.Texts();
    const std::vector<std::string> texts = pagetexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Page 1"), std::string::npos);
}

} // namespace

namespace {

TEST_F(PrintToPdf, EachPlotPrintsOnePage)
{
    AppState.printOutputType = 0;
    for (int source : {0, 3}) {
        SCOPED_TRACE(source);
        std::filesystem::remove(pdf());
        AppState.printSource = source;
        wxTEST_DIALOG(printgraphics(drawqdpage), okdialog(), ExpectPageSetup(),
                      ExpectPrintDialog(ExpectPrintDialog::Print, true));
        clearpageformat();
        ASSERT_TRUE(printed()) << messages.Texts();
        EXPECT_EQ(pages(), 1);
        EXPECT_EQ(AppState.outputDevice, 1);
    }
}

} // namespace

namespace {

// The atoms page on paper: GTK's file printer at 300 dpi, a 4-inch frame 1 inch across and 2
// down from the corner of the printable area.
class AtomsPageToPdf : public AtomsPageTest {
protected:
    AtomsPageToPdf()
    {
        usefileprintbackendonly();
        pdfFolder = dir.path();
        outputServices.printDefaults = topdf;
        clearpageformat();
        system.resolutions = {{300, 300}};
        AppState.showPrintDialog = 1;
        framedprintsettings(0);
    }
    ~AtomsPageToPdf() override
    {
        outputServices.printDefaults = nullptr;
        clearpageformat();
    }

    ScopedRecorder messages;
    ScriptedPrintSystem system;
    TempDir dir;
};

TEST_F(AtomsPageToPdf, PrintedPageCarriesTheInkOfItsBitmapReference)
{
    wxTEST_DIALOG(printgraphics(drawqdpage), okdialog(), ExpectPageSetup(),
                  ExpectPrintDialog(ExpectPrintDialog::Print, true));
    const std::string pdf = dir.file("print.pdf");
    ASSERT_EQ(pdfpagecount(pdf), 1) << messages.Texts();
    const GreyImage page = renderpdfpage(pdf, 300, dir.file("page"));
    const GreyImage reference = atomspagereference(1200, 1200, 300);
    const InkMatch ink = matchink(page, reference, 300, 600, 24);
    EXPECT_GT(ink.referenceInk, 4000);
    EXPECT_GE(ink.referenceFound, 0.97) << "at " << ink.x << ", " << ink.y;
    EXPECT_GE(ink.pageFound, 0.97) << "at " << ink.x << ", " << ink.y;
    // GTK's file printer keeps the labels and titles as text.
    const std::vector<std::string> texts = pdfpagetexts(pdf);
    ASSERT_EQ(texts.size(), 1u);
    for (const char* text : {"Bent triatomic on paper", "Mode No. 1,", "Freq: 1595.0", "O1", "H2",
                             "H3"})
        EXPECT_NE(texts[0].find(text), std::string::npos) << text << " in\n" << texts[0];
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

} // namespace
