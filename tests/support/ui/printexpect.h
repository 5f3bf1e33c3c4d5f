// Print tests: expectations for the system page setup and print dialogs, and a GTK print run
// that goes to a PDF file through the toolkit's "Print to File" printer.
//
// On GTK the print dialog and the print are one toolkit operation whose dialog passes the
// modal hook even when it is not shown, so every print meets one of these expectations.
#pragma once

#include "support/ui/dialogdriver.h"

#include <wx/printdlg.h>

#include <functional>
#include <string>

// Makes GTK list only its file printer (no waiting for a CUPS server that is not there).
// Call before the first print dialog of the program.
void usefileprintbackendonly();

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

// The print dialog met by a print or by `runprintdialog`. shown tells whether the dialog was
// to come up (a print without the dialog still passes the hook). With OK and a printer name
// the user picks that printer; with Print the real GTK dialog runs and its Print button is
// pressed, so the pages go where the settings send them.
class ExpectPrintDialog : public wxExpectModalBase<wxPrintDialogBase, ExpectPrintDialog> {
public:
    enum Action { Cancel, PickPrinter, Print };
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
