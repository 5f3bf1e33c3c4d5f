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
