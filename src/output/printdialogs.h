// What all printing shares: the stored page format, the Page Setup command, the system's page
// setup and print dialogs with the program's defaults, the page loop of one print through a
// printout, and printing a finished file on a printer by its MIME type.
//
// Every routine returns a status: 0 (kPrintDone), 128 (kPrintCancelled) when the user
// cancelled a dialog, any other value an error of the printing system.
#pragma once

#include "platform/printsystem.h"

#include <wx/cmndata.h>

#include <memory>
#include <string>

class wxPrintout;

// A page format (paper, orientation, margins of the page setup); empty means none yet.
using PageFormat = std::unique_ptr<wxPageSetupDialogData>;

// The one stored page format of the program, shared by graphics printing, text printing and
// every window's Page Setup command; empty until the first page setup or print.
extern PageFormat pageFormat;

// The print settings of one print. On GTK the system print dialog and the print are one
// operation of the toolkit, so a print dialog asked for by `printdialog` comes up when the
// page loop starts (askUser).
struct PrintSettings {
    wxPrintDialogData data;
    bool askUser = false;
};

// Fills print settings with the defaults of the current printer: the entry
// outputServices.printDefaults (outputservices.h).
using PrintDefaultsHook = void (*)(wxPrintData& data);

// The printer as messages name it: "the default printer" for an empty name, else the name in
// quotes.
std::string printername(const std::string& printer);
// Reports an error of the printing system on the printer with its reason ("Printing on
// "Office" failed: ...").
void reportprintfailure(const std::string& printer, const std::string& reason);

// Forgets the stored page format; the next page setup or print starts from the printer's
// defaults. The start-up window and the main window call it when they are created.
void clearpageformat();
// The Page Setup command of every window: the system page setup dialog on the stored page
// format; a cancel or an error shows nothing.
void pagesetup();
// The system page setup dialog on a page format, made with the defaults when empty.
int pagesetupdialog(PageFormat& format);
// A new page format with the printer's defaults.
int createdefaultpageformat(PageFormat& format);
// New print settings with the defaults, on the paper of the page format when there is one.
void createprintsettings(const PageFormat& format, PrintSettings& settings);
// Offers the pages 1 to 9999 and, when AppState.showPrintDialog is set, asks for the system
// print dialog with the print; with it clear the settings keep the pages the caller set.
int printdialog(PrintSettings& settings);
// The print dialog of a finished file: the printers of the printing system, the one of the
// settings (else the default one) chosen first; the settings take the printer chosen. 128
// when cancelled; without any printer a message says so and nothing is shown.
int runprintdialog(PrintSettings& settings);
// The page loop of one print: the printout's pages on the printer of the settings, after the
// toolkit's print dialog when askUser or when the settings name no printer of the printing
// system (then the dialog lets the user pick one, or a file). A cancel gives 128 and shows
// nothing; a failure is reported with the printer and the reason.
int runprintjob(wxPrintout& printout, PrintSettings& settings);
// Prints the finished file at path on the printer the user picks in the print dialog, when
// that printer accepts the MIME type; format is made with the defaults when empty. 0 when the
// printing system took the file; 128 when the dialog was cancelled; any other status when
// nothing was printed, with a message naming the printer and why (a printer without the type:
// "Mime type %s isn't supported by the printer").
int printfilebymime(const std::string& path, const std::string& mimeType, PageFormat& format);
