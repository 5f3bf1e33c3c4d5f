// Encapsulated PostScript of one plot: to a file chosen by the user (written beside it and
// renamed when complete) or to the printer through a private temporary file.
//
// The frame is given in dots at AppState.psDpi, x and y from the top-left corner of the
// margins; which is 0 for the atoms plot and 1 for the spectra plot. In landscape the caller
// passes the frame already turned (across and down exchanged).
#pragma once

#include <cstdio>
#include <string>

// Draws the page content of plot which after the page transformation: the entry
// outputServices.plotEps (outputservices.h).
using EpsPlotDrawer = void (*)(int which, double x, double y, double width, double height);

// Prints a finished file of the MIME type on the printer the user picks; returns the print
// system's status (0 the printing system took the file, 128 the user cancelled, anything else
// an error it reported). printfilebymime unless a test replaces it; while none is installed
// the printer destination says it is not available.
using EpsFilePrinter = int (*)(const std::string& path, const char* mimeType);
extern EpsFilePrinter epsFilePrinter;

// The MIME type the printer is handed.
constexpr const char* kPostScriptMime = "application/postscript";

// By AppState.psDestination: 1 asks for a file ("Write an EPS File") and writes it, 0 sends
// the page to the printer. Repairs the page settings first (resolution below 30 dpi to 300,
// paper narrower than an inch to 8.5, shorter to 11). False when nothing was written or
// printed (a message said why, or the user cancelled).
bool writeepsfile(double x, double y, double width, double height, int which);

// The file destination without the chooser: writes the EPS file at path through a temporary
// file beside it; an old file stays unless the new one is complete.
bool writeepsfileto(const std::string& path, double x, double y, double width, double height,
                    int which);

// The printer destination: the page without the four header comments goes to a private
// temporary file in the system's temporary folder, is handed to epsFilePrinter and removed.
// True only when the printing system took it.
// A page for the printer that names its paper (width and height in points) asks the printer
// for that paper size; without it the printer takes its own.
struct PrinterPaper {
    double width = 0, height = 0;
};
bool printepspage(double x, double y, double width, double height, int which,
                  const PrinterPaper* paper = nullptr);

// The whole PostScript text of one page into an open stream; the header comments (bounding
// box, creator, creation date, title) only when withComments is set. Expects repaired page
// settings. False when the stream reports a write error.
bool writeepstext(std::FILE* file, bool withComments, double x, double y, double width,
                  double height, int which, const PrinterPaper* paper = nullptr);

// The page settings an EPS request repairs before it divides by them.
void repairepspage();
