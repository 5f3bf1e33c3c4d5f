// Print tests: expectations for the system page setup and print dialogs, a GTK print run that
// goes to a PDF file through the toolkit's "Print to File" printer, and poppler's readings of
// that file.
//
// On GTK the print dialog and the print are one toolkit operation whose dialog passes the
// modal hook even when it is not shown, so every print meets one of these expectations.
#pragma once

#include "support/ui/dialogdriver.h"

#include <wx/printdlg.h>

#include <functional>
#include <string>
#include <vector>

// Makes GTK list only its file printer (no waiting for a CUPS server that is not there).
// Call before the first print dialog of the program.
void usefileprintbackendonly();
// Sets the GTK print back ends to list ("file,cups") and returns the list it replaces.
std::string setprintbackends(const std::string& list);

// Print settings that send a print made through the dialog to dir/basename.pdf.
void printtopdf(wxPrintData& data, const std::string& dir, const std::string& basename);

// The page setup dialog: the check sees the data it opens with, the change edits the data the
// user would choose, then OK (or the answer given).
class ExpectPageSetup : public wxExpectModalBase<wxPageSetupDialogBase, ExpectPageSetup> {
public:
    using Edit = std::function<void(wxPageSetupDialogData&)>;
    explicit ExpectPageSetup(int answer = wxID_OK, Edit check = {}, Edit change = {})
        : answer_(answer), check_(std::move(check)), change_(std::move(change))
    {
    }

protected:
    int OnInvoked(wxPageSetupDialogBase* dlg) const override;

private:
    int answer_;
    Edit check_, change_;
};

// The print dialog met by a print. shown tells whether the dialog was to come up (a print
// without the dialog still passes the hook). With PickPrinter the user picks the printer
// named; with Print the real GTK dialog runs and its Print button is pressed once it has
// chosen its printer (the one named, when a name is given), so the pages go where the
// settings send them; with Run a print without the dialog runs as it is.
class ExpectPrintDialog : public wxExpectModalBase<wxPrintDialogBase, ExpectPrintDialog> {
public:
    enum Action { Cancel, PickPrinter, Print, Run };
    ExpectPrintDialog(Action action, bool shown, std::string printer = "")
        : action_(action), shown_(shown), printer_(std::move(printer))
    {
    }

protected:
    int OnInvoked(wxPrintDialogBase* dlg) const override;

private:
    Action action_;
    bool shown_;
    std::string printer_;
};

// The output of a shell command line of the test (poppler's tools), "" when it fails.
std::string commandoutput(const std::string& command);
// Pages of a PDF file by pdfinfo; -1 when it cannot be read.
int pdfpagecount(const std::string& pdf);
// The text of each page of a PDF file by pdftotext (layout kept).
std::vector<std::string> pdfpagetexts(const std::string& pdf);

// A grey image of a printed page.
struct GreyImage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool dark(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};
// The first page of a PDF rendered in grey at dpi by pdftoppm (through the file stem.pgm).
GreyImage renderpdfpage(const std::string& pdf, int dpi, const std::string& stem);
