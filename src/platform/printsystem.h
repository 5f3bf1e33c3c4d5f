// The printing system under the print dialogs: the resolutions of a printer, the document
// formats it accepts, whether a destination is a printer at all, and printing a finished file.
// The program talks to CUPS through it (platform/ui/cupsprintsystem.h); tests install a
// scripted one.
#pragma once

#include <string>
#include <vector>

// One resolution a printer offers, dots per inch across and down.
struct PrintResolution {
    double x = 0, y = 0;
};

// A destination of the printing system: its name, its description (empty when it has none)
// and whether it is the default one.
struct PrintDestination {
    std::string name, info;
    bool isDefault = false;
};

// Status of every printing call: 0 done, 128 the user cancelled a dialog, any other value an
// error of the printing system (its reason comes with it where there is one).
constexpr int kPrintDone = 0;
constexpr int kPrintCancelled = 128;
constexpr int kPrintFailed = 1;

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // The printers of the system; none without a server, and then the reason (when the
    // system gives one) says why.
    virtual int Destinations(std::vector<PrintDestination>& out, std::string& reason) = 0;
    // The resolutions of the printer (an empty name: the default printer). A system without
    // a server or without that printer gives none and status 0.
    virtual int Resolutions(const std::string& printer, std::vector<PrintResolution>& out,
                            std::string& reason) = 0;
    // True when the destination of that name (an empty name: the default one) is a printer
    // of this system, not a file, a preview or a destination of the toolkit alone.
    virtual bool IsPrinter(const std::string& printer) = 0;
    // The document formats (MIME types) the printer accepts.
    virtual int DocumentFormats(const std::string& printer, std::vector<std::string>& out,
                                std::string& reason) = 0;
    // Sends the file at path to the printer as one job of the format; no shell is involved.
    virtual int PrintFile(const std::string& printer, const std::string& path,
                          const std::string& mimeType, const std::string& title,
                          std::string& reason) = 0;
};

// Installs a print system for the program (tests) and returns the one it replaces; null
// gives the platform's own back.
PrintSystem* InstallPrintSystem(PrintSystem* system);
// The installed print system, or null when the platform's own is in use.
PrintSystem* InstalledPrintSystem();
