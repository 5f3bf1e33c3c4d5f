// Printing a finished file by its MIME type: the print dialog lists the printers of the print
// system (scripted here) and the chosen one takes the file when it accepts the type; every
// print that does not happen says which printer and why, or was cancelled.
#include "output/printdialogs.h"

#include "printerchoice.h"
#include "support/recorder.h"
#include "support/scriptedprintsystem.h"

#include <wx/stattext.h>

#include <cstdio>
#include <fstream>

namespace {

class PrintFileByMime : public testing::Test {
protected:
    void SetUp() override
    {
        system.printers = {"", "Office", "Lab"};
        system.defaultPrinter = "Lab";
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

TEST_F(PrintFileByMime, ChosenPrinterAcceptingTheTypeGetsTheFile)
{
    int status = -1;
    wxTEST_DIALOG(status = printfilebymime(path, "application/postscript", format),
                  chooseprinter("Office", [](Validialog&, DialogDriver& d) {
                      // The dialog opens on the default printer and describes it.
                      EXPECT_EQ(d.Control<wxChoice>(kPrinterChoiceId)->GetStringSelection(),
                                "Lab");
                      EXPECT_EQ(d.Control<wxStaticText>(kPrinterInfoId)->GetLabel(),
                                "Lab in the test (the default printer)");
                      d.Screenshot("print_printer_choice");
                  }));
    EXPECT_EQ(status, kPrintDone);
    ASSERT_EQ(system.jobs.size(), 1u);
    EXPECT_EQ(system.jobs[0].printer, "Office");
    EXPECT_EQ(system.jobs[0].mimeType, "application/postscript");
    EXPECT_EQ(system.jobs[0].contents, "%!PS-Adobe-3.0 EPSF-3.0\nend showpage\n");
    EXPECT_TRUE(format) << "a default page format is made for the print";
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PrintFileByMime, CancelPrintsNothingAndSaysSo)
{
    int status = -1;
    wxTEST_DIALOG(status = printfilebymime(path, "application/postscript", format),
                  cancelprinterchoice());
    EXPECT_EQ(status, kPrintCancelled);
    EXPECT_TRUE(system.jobs.empty());
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// Each way a chosen print can fail: nothing printed, a status that is no success, one message
// naming the printer and the reason.
TEST_F(PrintFileByMime, EveryFailureNamesThePrinterAndWhy)
{
    struct Case {
        const char* name;
        std::vector<std::string> formats;
        int printStatus;
        const char* message;
    } cases[] = {
        {"printer without the type",
         {"application/pdf", "image/urf"},
         kPrintDone,
         "Printing on \"Office\" failed: Mime type application/postscript isn't supported by "
         "the printer"},
        {"print system refuses the job",
         {"application/postscript"},
         1001,
         "Printing on \"Office\" failed: printer is out of paper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        system.jobs.clear();
        system.formats = c.formats;
        system.printStatus = c.printStatus;
        system.failureReason = "printer is out of paper";
        int status = kPrintDone;
        wxTEST_DIALOG(status = printfilebymime(path, "application/postscript", format),
                      chooseprinter("Office"));
        EXPECT_NE(status, kPrintDone);
        EXPECT_NE(status, kPrintCancelled);
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_EQ(messages.log[0].text, c.message);
        EXPECT_EQ(messages.log[0].caption, "Error");
    }
}

TEST_F(PrintFileByMime, WithoutAnyPrinterNoDialogComesUpAndTheMessageSaysWhy)
{
    system.printers.clear();
    const int status = printfilebymime(path, "application/postscript", format);
    EXPECT_EQ(status, kPrintFailed);
    EXPECT_TRUE(system.jobs.empty());
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text.rfind("There is no printer to print on.", 0), 0u)
        << messages.log[0].text;
}

} // namespace
