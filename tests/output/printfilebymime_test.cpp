// Printing a finished file by its MIME type: the print dialog picks the destination, the
// print system (scripted here) takes the file when the printer accepts the type.
#include "output/printdialogs.h"

#include "support/ui/printexpect.h"
#include "support/recorder.h"
#include "support/scriptedprintsystem.h"

#include <cstdio>
#include <fstream>

namespace {

class PrintFileByMime : public testing::Test {
protected:
    void SetUp() override
    {
        system.printers = {"", "Office"};
        path = dir.path() + "/plot.eps";
        std::ofstream(path) << "%!PS-Adobe-3.0 EPSF-3.0\nend showpage\n";
    }

    ScopedAppState state;
    ScopedRecorder messages;
    ScriptedPrintSystem system;
    TempDir dir;
    std::string path;
    PageFormat format;
};

TEST_F(PrintFileByMime, PrinterAcceptingTheTypeGetsTheFile)
{
    int status = -1;
    wxTEST_DIALOG(status = printfilebymime(path, "application/postscript", format),
                  ExpectPrintDialog(ExpectPrintDialog::PickPrinter, true, "Office"));
    EXPECT_EQ(status, kPrintDone);
    ASSERT_EQ(system.jobs.size(), 1u);
    EXPECT_EQ(system.jobs[0].printer, "Office");
    EXPECT_EQ(system.jobs[0].mimeType, "application/postscript");
    EXPECT_EQ(system.jobs[0].contents, "%!PS-Adobe-3.0 EPSF-3.0\nend showpage\n");
    EXPECT_TRUE(format) << "a default page format is made for the print";
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PrintFileByMime, NothingIsPrintedWhenTheDialogDoesNotEndOnAPrinter)
{
    struct Case {
        const char* name;
        ExpectPrintDialog::Action action;
        const char* printer;
    } cases[] = {
        {"cancel", ExpectPrintDialog::Cancel, ""},
        {"to a file", ExpectPrintDialog::PickPrinter, "Print to File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        wxTEST_DIALOG(status = printfilebymime(path, "application/postscript", format),
                      ExpectPrintDialog(c.action, true, c.printer));
        EXPECT_EQ(status, kPrintDone);
        EXPECT_TRUE(system.jobs.empty());
        EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    }
}

TEST_F(PrintFileByMime, PrinterWithoutTheTypeSaysSoAndPrintsNothing)
{
    system.formats = {"application/pdf", "image/urf"};
    int status = -1;
    wxTEST_DIALOG(status = printfilebymime(path, "application/postscript", format),
                  ExpectPrintDialog(ExpectPrintDialog::PickPrinter, true, "Office"));
    EXPECT_EQ(status, kPrintDone);
    EXPECT_TRUE(system.jobs.empty());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text,
              "Mime type application/postscript isn't supported by the printer");
}

TEST_F(PrintFileByMime, PrintSystemErrorIsReportedWithItsReason)
{
    system.printStatus = 1001;
    system.failureReason = "printer is out of paper";
    int status = -1;
    wxTEST_DIALOG(status = printfilebymime(path, "application/postscript", format),
                  ExpectPrintDialog(ExpectPrintDialog::PickPrinter, true, "Office"));
    EXPECT_EQ(status, 1001);
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "Printing failed: printer is out of paper");
    EXPECT_EQ(messages.log[0].caption, "Error");
}

} // namespace
