// The stored page format, the page setup and print dialogs, the page loop of one print and
// printing a finished file by its MIME type.
#include "output/printdialogs.h"
#include "output/outputservices.h"

#include "base/appstate.h"
#include "platform/msgservice.h"
#include "platform/ui/cupsprintsystem.h"

#include <wx/print.h>
#include <wx/printdlg.h>

#include <algorithm>

PageFormat pageFormat;

namespace {

// The pages the print dialog offers.
constexpr int kFirstOfferedPage = 1;
constexpr int kLastOfferedPage = 9999;

// The status of a modal dialog's answer.
int dialogstatus(int answer)
{
    if (answer == wxID_OK)
        return kPrintDone;
    if (answer == wxID_CANCEL)
        return kPrintCancelled;
    return kPrintFailed;
}

} // namespace

void reportprintfailure(const std::string& reason)
{
    errormessage("Printing failed: %s", reason.c_str());
}

void clearpageformat()
{
    pageFormat.reset();
}

int createdefaultpageformat(PageFormat& format)
{
    wxPrintData defaults;
    if (outputServices.printDefaults)
        outputServices.printDefaults(defaults);
    format = std::make_unique<wxPageSetupDialogData>(defaults);
    return kPrintDone;
}

int pagesetupdialog(PageFormat& format)
{
    int status = kPrintDone;
    if (!format)
        status = createdefaultpageformat(format);
    if (status != kPrintDone)
        return status;
    wxPageSetupDialog dialog(nullptr, format.get());
    status = dialogstatus(dialog.ShowModal());
    if (status == kPrintDone)
        *format = dialog.GetPageSetupDialogData();
    return status;
}

void pagesetup()
{
    if (!pageFormat)
        createdefaultpageformat(pageFormat);
    pagesetupdialog(pageFormat);
}

void createprintsettings(const PageFormat& format, PrintSettings& settings)
{
    wxPrintData data;
    if (format)
        data = format->GetPrintData();
    if (outputServices.printDefaults)
        outputServices.printDefaults(data);
    settings.data = wxPrintDialogData(data);
    settings.askUser = false;
}

int printdialog(PrintSettings& settings)
{
    settings.data.SetMinPage(kFirstOfferedPage);
    settings.data.SetMaxPage(kLastOfferedPage);
    settings.askUser = AppState.showPrintDialog != 0;
    return kPrintDone;
}

int runprintdialog(PrintSettings& settings)
{
    wxPrintDialog dialog(nullptr, &settings.data);
    const int status = dialogstatus(dialog.ShowModal());
    if (status == kPrintDone)
        settings.data = dialog.GetPrintDialogData();
    return status;
}

int runprintjob(wxPrintout& printout, PrintSettings& settings)
{
    // Without the dialog the toolkit prints only on a real printer of the printing system
    // (GTK passes over its file and preview destinations then), so anything else is refused
    // here rather than left to wait for a printer that never comes.
    const std::string printer(settings.data.GetPrintData().GetPrinterName().utf8_str());
    if (!settings.askUser && !printsystem().IsPrinter(printer)) {
        reportprintfailure(printer.empty() ? "there is no default printer; choose one in the print "
                                        "dialog"
                                      : "there is no printer \"" + printer + "\"");
        return kPrintFailed;
    }
    wxPrinter device(&settings.data);
    if (device.Print(nullptr, &printout, settings.askUser)) {
        settings.data = device.GetPrintDialogData();
        return kPrintDone;
    }
    if (wxPrinter::GetLastError() == wxPRINTER_CANCELLED)
        return kPrintCancelled;
    reportprintfailure("the printing system did not take the pages");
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
    if (runprintdialog(settings) != kPrintDone)
        return kPrintDone;
    PrintSystem& system = printsystem();
    const std::string printer(settings.data.GetPrintData().GetPrinterName().utf8_str());
    if (!system.IsPrinter(printer))
        return kPrintDone;
    std::vector<std::string> formats;
    std::string reason;
    int status = system.DocumentFormats(printer, formats, reason);
    if (status != kPrintDone) {
        reportprintfailure(reason);
        return status;
    }
    if (std::find(formats.begin(), formats.end(), mimeType) == formats.end()) {
        infomessage("Mime type %s isn't supported by the printer", mimeType.c_str());
        return kPrintDone;
    }
    status = system.PrintFile(printer, path, mimeType, AppState.appName, reason);
    if (status != kPrintDone)
        reportprintfailure(reason);
    return status;
}
