// The stored page format, the page setup and print dialogs, the page loop of one print and
// printing a finished file by its MIME type.
#include "output/printdialogs.h"
#include "output/outputservices.h"

#include "base/appstate.h"
#include "output/cprdest.h"
#include "platform/msgservice.h"
#include "platform/ui/cupsprintsystem.h"

#include <wx/log.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <vector>

// Empty until createdefaultpageformat or a page setup fills it; each routine that needs a format
// creates one from the defaults when it finds it empty.
PageFormat pageFormat;

namespace {

// The pages the print dialog offers.
constexpr int kFirstOfferedPage = 1;
constexpr int kLastOfferedPage = 9999;

// The status of a modal dialog's answer.
int dialogstatus(int answer)
{
    // OK gives done and Cancel gives cancelled; any other answer from the dialog counts as a
    // failure.
    if (answer == wxID_OK)
        return kPrintDone;
    if (answer == wxID_CANCEL)
        return kPrintCancelled;
    return kPrintFailed;
}

// The toolkit's print says why it failed only in its log: the errors it logs while a print
// runs are kept here instead of shown.
class PrintErrors : public wxLog {
public:
    // The constructor makes this log the active target and keeps the one it replaces; the
    // destructor puts that one back. Errors are therefore collected only while the object lives,
    // which is the scope around one print. Copying is deleted so that two objects cannot restore
    // the same target.
    PrintErrors() : previous_(wxLog::SetActiveTarget(this)) {}
    ~PrintErrors() override { wxLog::SetActiveTarget(previous_); }
    PrintErrors(const PrintErrors&) = delete;
    PrintErrors& operator=(const PrintErrors&) = delete;

    std::string Text() const { return text_; }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override
    {
        // wxLog levels grow as severity falls (fatal error, error, warning, then message, info and
        // debug), so only errors and warnings are kept.
        if (level > wxLOG_Warning)
            return;
        // Messages are joined with "; ": the errors "A" and then "B" give "A; B".
        if (!text_.empty())
            text_ += "; ";
        text_ += message.utf8_string();
    }

private:
    wxLog* previous_;
    std::string text_;
};

} // namespace

std::string printername(const std::string& printer)
{
    return printer.empty() ? "the default printer" : "\"" + printer + "\"";
}

void reportprintfailure(const std::string& printer, const std::string& reason)
{
    errormessage("Printing on %s failed: %s", printername(printer).c_str(), reason.c_str());
}

void clearpageformat()
{
    pageFormat.reset();
}

int createdefaultpageformat(PageFormat& format)
{
    wxPrintData defaults;
    // The hook is optional; without it the toolkit's own defaults stand. Creating the format never
    // fails, so the result is always done.
    if (outputServices.printDefaults)
        outputServices.printDefaults(defaults);
    format = std::make_unique<wxPageSetupDialogData>(defaults);
    return kPrintDone;
}

int pagesetupdialog(PageFormat& format)
{
    int status = kPrintDone;
    // The format is created only when it is empty; a format that already exists is shown as it is.
    if (!format)
        status = createdefaultpageformat(format);
    if (status != kPrintDone)
        return status;
    wxPageSetupDialog dialog(nullptr, format.get());
    status = dialogstatus(dialog.ShowModal());
    // The dialog's data is copied back only on OK, so a cancel or a failure leaves the format
    // unchanged.
    if (status == kPrintDone)
        *format = dialog.GetPageSetupDialogData();
    return status;
}

void pagesetup()
{
    if (!pageFormat)
        createdefaultpageformat(pageFormat);
    // The status is dropped on purpose, so a cancel or an error shows nothing.
    pagesetupdialog(pageFormat);
}

void createprintsettings(const PageFormat& format, PrintSettings& settings)
{
    wxPrintData data;
    // The format's print data goes in first and the hook runs after it, so any field the hook sets
    // replaces the one from the page setup.
    if (format)
        data = format->GetPrintData();
    if (outputServices.printDefaults)
        outputServices.printDefaults(data);
    settings.data = wxPrintDialogData(data);
    // This is off by default; only printdialog turns it on.
    settings.askUser = false;
}

int printdialog(PrintSettings& settings)
{
    settings.data.SetMinPage(kFirstOfferedPage);
    settings.data.SetMaxPage(kLastOfferedPage);
    // Nothing is shown here: the flag only tells runprintjob to let the toolkit show its dialog.
    // The result is always done.
    settings.askUser = AppState.showPrintDialog != 0;
    return kPrintDone;
}

int runprintdialog(PrintSettings& settings)
{
    std::vector<PrintDestination> printers;
    std::string reason;
    const int status = printsystem().Destinations(printers, reason);
    if (status != kPrintDone) {
        // The printer name is empty here, so the message names "the default printer".
        reportprintfailure("", reason);
        return status;
    }
    if (printers.empty()) {
        // A reason can come with a successful lookup; when it does, it follows a colon in the
        // message.
        errormessage("There is no printer to print on%s%s. Set one up in the printing system "
                     "(CUPS), or write a file instead.",
                     reason.empty() ? "" : ": ", reason.c_str());
        return kPrintFailed;
    }
    std::string printer(settings.data.GetPrintData().GetPrinterName().utf8_str());
    Cprdest dialog;
    // Run starts with the current printer selected and writes the chosen one back into printer;
    // false means the user cancelled.
    if (!dialog.Run(nullptr, printers, printer))
        return kPrintCancelled;
    settings.data.GetPrintData().SetPrinterName(wxString::FromUTF8(printer));
    return kPrintDone;
}

int runprintjob(wxPrintout& printout, PrintSettings& settings)
{
    // Without the dialog the toolkit prints only on a printer of the printing system (GTK
    // passes over its file and preview destinations then): where there is none, or the one
    // named is gone, the print dialog comes up, which also offers printing to a file.
    const std::string printer(settings.data.GetPrintData().GetPrinterName().utf8_str());
    if (!settings.askUser && !printsystem().IsPrinter(printer))
        settings.askUser = true;
    wxPrinter device(&settings.data);
    // This must be created before Print so that it collects what the toolkit logs during the
    // print; it is destroyed on return, which restores the previous log.
    PrintErrors errors;
    if (device.Print(nullptr, &printout, settings.askUser)) {
        // The settings take the device's final data, so a printer picked in the toolkit dialog is
        // kept for the next print.
        settings.data = device.GetPrintDialogData();
        return kPrintDone;
    }
    if (wxPrinter::GetLastError() == wxPRINTER_CANCELLED)
        return kPrintCancelled;
    // The message names the printer picked in the dialog and, failing that, the one from the
    // settings; the logged errors are the reason, or a fixed text when nothing was logged.
    const std::string chosen(device.GetPrintDialogData().GetPrintData().GetPrinterName().utf8_str());
    reportprintfailure(chosen.empty() ? printer : chosen,
                       errors.Text().empty() ? "the printing system did not take the pages"
                                             : errors.Text());
    return kPrintFailed;
}

int printfilebymime(const std::string& path, const std::string& mimeType, PageFormat& format)
{
    PrintSettings settings;
    if (!format) {
        const int status = createdefaultpageformat(format);
        if (status != kPrintDone)
            return status;
    }
    createprintsettings(format, settings);
    int status = runprintdialog(settings);
    if (status != kPrintDone)
        return status;
    PrintSystem& system = printsystem();
    const std::string printer(settings.data.GetPrintData().GetPrinterName().utf8_str());
    std::vector<std::string> formats;
    std::string reason;
    status = system.DocumentFormats(printer, formats, reason);
    if (status != kPrintDone) {
        reportprintfailure(printer, reason);
        return status;
    }
    // The MIME type has to match one of the printer's formats exactly, as the same string.
    if (std::find(formats.begin(), formats.end(), mimeType) == formats.end()) {
        errormessage("Printing on %s failed: Mime type %s isn't supported by the printer",
                     printername(printer).c_str(), mimeType.c_str());
        return kPrintFailed;
    }
    status = system.PrintFile(printer, path, mimeType, AppState.appName, reason);
    if (status != kPrintDone)
        reportprintfailure(printer, reason);
    return status;
}
