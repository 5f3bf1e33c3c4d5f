// The EPS writer: header comments, prolog, page transformation, the plot and the page end,
// into a safely saved file or a private temporary file for the printer.
#include "output/epswriter.h"
#include "output/outputservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "base/services.h"
#include "base/strutil.h"
#include "output/latin1text.h"
#include "output/printdialogs.h"
#include "output/printout.h"
#include "output/psemit.h"
#include "platform/filechooserhook.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The file goes to the printer the user picks, on a page format made for this print alone.
int printbymime(const std::string& path, const char* mimeType)
{
    PageFormat format;
    return printfilebymime(path, mimeType, format);
}

constexpr double kDefaultDpi = 300.0;
constexpr double kLowestDpi = 30.0;     // below it the resolution is taken as unset
constexpr double kShortestPaper = 1.0;  // inches; shorter paper is taken as unset
constexpr double kLetterWidth = 8.5;    // inches
constexpr double kLetterHeight = 11.0;  // inches
constexpr int kTitleField = 63;         // the title comment pads its text to this width

const char* const kOpenFailed = "Error opening PostScript output file";
const char* const kWriteFailed = "Writing the PostScript output file failed";

// The title comment: the title given for the file, else the data set's title that the plot
// shows, in the Latin-1 of the page's texts and without the blanks the title field ends in.
std::string epstitle()
{
    std::string title(AppState.epsTitle, strnlen(AppState.epsTitle, sizeof AppState.epsTitle));
    if (title.empty())
        title = latin1text(ModelData.title);
    while (!title.empty() && (title.back() == ' ' || title.back() == '\n' || title.back() == '\r'))
        title.pop_back();
    return title;
}

// The bounding box in points on the page, from the frame in dots.
void writeboundingbox(double x, double y, double width, double height)
{
    const double d = AppState.psDpi;
    const double mX = AppState.paperMarginX;
    const double top = AppState.paperHeight - AppState.paperMarginY;
    const double right = AppState.paperWidth - AppState.paperMarginX;
    int llx = 0, urx = 0;
    if (AppState.psPortrait != 0) {
        llx = roundtoint(kPointsPerInch * (mX + x / d));
        urx = roundtoint(kPointsPerInch * (mX + (x + width) / d));
    } else {
        llx = roundtoint(kPointsPerInch * (right - (x + width) / d));
        urx = roundtoint(kPointsPerInch * (right - x / d));
    }
    const int lly = roundtoint(kPointsPerInch * (top - (y + height) / d));
    const int ury = roundtoint(kPointsPerInch * (top - y / d));
    psputformatted("%%%%BoundingBox: %d %d %d %d", llx, lly, urx, ury);
}

void writeheadercomments(double x, double y, double width, double height)
{
    writeboundingbox(x, y, width, height);
    // Version and build date are text, never a format.
    psputline("%%Creator: " + AppState.versionTitle + AppState.buildDate);
    char timeText[kTimeDateTextSize] = {};
    char dateText[kTimeDateTextSize] = {};
    timeanddate(timeText, dateText);
    psputformatted("%%%%CreationDate: %9s  Time: %9s", dateText, timeText);
    psputformatted("%%%%Title: %-*s", kTitleField, epstitle().c_str());
}

// "%10.2f%10.2f translate", with a blank between the numbers where the second fills its
// field (they would otherwise run together into one token).
void writetranslate(double across, double down)
{
    char first[64], second[64];
    std::snprintf(first, sizeof first, "%10.2f", across);
    std::snprintf(second, sizeof second, "%10.2f", down);
    const char* gap = second[0] == ' ' ? "" : " ";
    psputline(std::string(first) + gap + second + " translate");
}

void writepagetransformation(double x, double y, double width)
{
    const int X = roundtoint(x);
    const int Y = roundtoint(y);
    const int W = roundtoint(width);
    const double d = AppState.psDpi;
    const double top = AppState.paperHeight - AppState.paperMarginY;
    const double right = AppState.paperWidth - AppState.paperMarginX;
    const double s = kPointsPerInch / d;
    psputformatted("%7.4f %7.4f scale", s, -s);
    const double down = -(d * top - Y);
    if (AppState.psPortrait != 0)
        writetranslate(X + d * AppState.paperMarginX, down);
    else
        writetranslate(d * right - (X + W), down);
}

// The folder of private temporary files: $TMPDIR when set, else /tmp.
std::string temporaryfolder()
{
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir != nullptr && *dir != '\0' ? dir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void reportopenfailure(int error)
{
    errormessage("%s\n%s", kOpenFailed, std::strerror(error));
}

} // namespace

EpsFilePrinter epsFilePrinter = printbymime;

void repairepspage()
{
    if (AppState.psDpi < kLowestDpi)
        AppState.psDpi = kDefaultDpi;
    if (AppState.paperWidth < kShortestPaper)
        AppState.paperWidth = kLetterWidth;
    if (AppState.paperHeight < kShortestPaper)
        AppState.paperHeight = kLetterHeight;
}

bool writeepstext(std::FILE* file, bool withComments, double x, double y, double width,
                  double height, int which, const PrinterPaper* paper)
{
    std::FILE* previous = AppState.psFile;
    AppState.psFile = file;
    if (paper != nullptr) {
        // A page that chooses its paper is a PostScript document, no longer an EPS file.
        psputline("%!PS-Adobe-3.0");
        psputformatted("<< /PageSize [%g %g] >> setpagedevice", paper->width, paper->height);
    } else {
        psputline("%!PS-Adobe-3.0 EPSF-3.0");
    }
    if (withComments)
        writeheadercomments(x, y, width, height);
    psputline("true setstrokeadjust");
    psprolog();
    writepagetransformation(x, y, width);
    AppState.outputPortrait = AppState.psPortrait;
    if (outputServices.plotEps != nullptr)
        outputServices.plotEps(which, x, y, width, height);
    psputline("end showpage");
    AppState.psFile = previous;
    return std::ferror(file) == 0;
}

bool writeepsfileto(const std::string& path, double x, double y, double width, double height,
                    int which)
{
    repairepspage();
    AppState.outputDevice = 2;
    donebeep();
    const bool saved = savefile(
        path,
        [&](std::FILE* f) { return writeepstext(f, true, x, y, width, height, which); },
        kOpenFailed, kWriteFailed);
    if (!saved)
        return false;
    setfiletype(kTypeEps, kCreatorOther, path.c_str());
    donebeep();
    return true;
}

bool printepspage(double x, double y, double width, double height, int which,
                  const PrinterPaper* paper)
{
    repairepspage();
    AppState.outputDevice = 2;
    if (epsFilePrinter == nullptr) {
        infomessage("PostScript to the printer: this function is not available yet.");
        return false;
    }
    std::string name = temporaryfolder() + "/kelnaro-print-XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) {
        reportopenfailure(errno);
        return false;
    }
    name = buffer.data();
    std::FILE* f = fdopen(fd, "w");
    if (f == nullptr) {
        const int error = errno;
        close(fd);
        unlink(name.c_str());
        reportopenfailure(error);
        return false;
    }
    donebeep();
    errno = 0;
    const bool written = writeepstext(f, false, x, y, width, height, which, paper);
    int error = errno;
    const bool closed = std::fclose(f) == 0;
    if (!closed && error == 0)
        error = errno;
    if (!written || !closed) {
        unlink(name.c_str());
        errormessage("%s\n%s", kWriteFailed, std::strerror(error != 0 ? error : EIO));
        return false;
    }
    setfiletype(kTypeText, kCreatorOther, name.c_str());
    // A cancelled dialog or a refused print prints nothing (the printer said why); only a
    // page the printing system took counts as done.
    const int status = epsFilePrinter(name, kPostScriptMime);
    unlink(name.c_str());
    if (status != 0)
        return false;
    donebeep();
    return true;
}

bool writeepsfile(double x, double y, double width, double height, int which)
{
    if (AppState.psDestination == 0)
        return printepspage(x, y, width, height, which);
    std::string path;
    if (!choosefile(ChooseMode::Save, "Write an EPS File", "eps", "EPS files", path) ||
        path.empty()) {
        showmessage("Failed to open file", kCaptionMessage);
        return false;
    }
    return writeepsfileto(path, x, y, width, height, which);
}
