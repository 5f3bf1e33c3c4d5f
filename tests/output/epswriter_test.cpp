// The EPS writer: the header, page transformation and plot of both plots in both
// orientations, checked by hand-derived numbers and by Ghostscript; an escaped long title; a
// very fine resolution; a folder that cannot be written; the printer destination through a
// private temporary file; the custom grey transfer table applied to black-and-white output.
#include "output/epswriter.h"
#include "output/outputservices.h"
#include "platform/platformservices.h"

#include "model/plotmodel.h"
#include "output/pscapture.h"
#include "output/psemit.h"
#include "platform/filechooserhook.h"
#include "plots/spectraplot.h"
#include "printerchoice.h"
#include "pssettings.h"
#include "solve/spectralayout.h"
#include "solve/spectrum_fixture.h"
#include "support/recorder.h"
#include "support/scriptedprintsystem.h"
#include "support/ui/printexpect.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string filetext(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool haveghostscript()
{
    return std::system("gs -v > /dev/null 2>&1") == 0;
}

// A folder of its own for one test, removed with what it holds.
class TempFolder {
public:
    TempFolder()
    {
        char name[] = "/tmp/epswriterXXXXXX";
        if (mkdtemp(name) != nullptr)
            path_ = name;
    }
    ~TempFolder()
    {
        if (!path_.empty() && std::getenv("KELNARO_KEEP_TEST_FILES") == nullptr) {
            chmod(path_.c_str(), 0700);
            std::system(("rm -rf '" + path_ + "'").c_str());
        }
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The page of the examples: letter paper, margins 0.25 and 0.5 in., 300 dpi.
void letterpage(bool portrait)
{
    pssettingsdefaults();
    AppState.psPortrait = portrait ? 1 : 0;
    AppState.versionTitle = "KELNARO V2.3 ";
    AppState.buildDate = "(08/29/11)";
    std::memset(AppState.epsTitle, 0, sizeof AppState.epsTitle);
}

// The prolog as the emitters write it for the current orientation.
std::vector<std::string> prologlines()
{
    PsCapture ps;
    psprolog();
    return ps.lines();
}

// What Ghostscript's bbox device finds drawn, in points (its fine box): llx, lly, urx, ury;
// false when it failed.
bool drawnbox(const std::string& eps, const std::string& folder, double box[4])
{
    const std::string log = folder + "/bbox.log";
    const std::string run = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + eps + "' > '" +
                            log + "' 2>&1";
    if (std::system(run.c_str()) != 0)
        return false;
    const std::string text = filetext(log);
    const size_t at = text.find("%%HiResBoundingBox:");
    return at != std::string::npos &&
           std::sscanf(text.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0],
                       &box[1], &box[2], &box[3]) == 4;
}

// The drawn box lies inside the declared one (the fine box carries float rounding).
void expectinside(const double drawn[4], const int declared[4])
{
    constexpr double kSlack = 0.01; // points
    EXPECT_GE(drawn[0], declared[0] - kSlack);
    EXPECT_GE(drawn[1], declared[1] - kSlack);
    EXPECT_LE(drawn[2], declared[2] + kSlack);
    EXPECT_LE(drawn[3], declared[3] + kSlack);
}

// Cropped to its box by Ghostscript at 72 dpi, the page is a picture of width x width pixels
// with more than minDark dark ones.
void expectdarkpicture(const std::string& eps, const std::string& png, int width, int minDark)
{
    const std::string run = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m "
                            "-sOutputFile='" + png + "' '" + eps + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(image.GetWidth(), width);
    EXPECT_EQ(image.GetHeight(), width);
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            dark += image.GetRed(x, y) < 128 ? 1 : 0;
    EXPECT_GT(dark, minDark);
}

// The EPS file rendered by Ghostscript, cropped to its box at 72 dpi.
wxImage renderedeps(const std::string& eps, const std::string& png)
{
    const std::string run = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m "
                            "-sOutputFile='" +
                            png + "' '" + eps + "' > /dev/null 2>&1";
    if (std::system(run.c_str()) != 0)
        return wxImage();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    image.LoadFile(png, wxBITMAP_TYPE_PNG);
    return image;
}

// The rightmost column with ink (a dark pixel) in rows [top, bottom), or -1.
int rightmostink(const wxImage& image, int top, int bottom)
{
    int right = -1;
    for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128)
                right = std::max(right, x);
    return right;
}

// Swaps the installed plot drawer and printer for one test.
struct ScopedEpsHooks {
    EpsPlotDrawer drawer = outputServices.plotEps;
    EpsFilePrinter printer = epsFilePrinter;
    FileChooserHook chooser = platformServices.chooseFile;
    ScopedEpsHooks() { outputServices.plotEps = drawpsplot; }
    ~ScopedEpsHooks()
    {
        outputServices.plotEps = drawer;
        epsFilePrinter = printer;
        platformServices.chooseFile = chooser;
    }
};

// One infrared mode at 100 cm-1 plotted 0 to 200 cm-1, as the spectra plot tests draw it.
class SpectraEps : public SpectrumDataSet {
protected:
    ScopedEpsHooks hooks;
    TempFolder folder;
    int32_t savedPrintMode = specPrintMode;

    SpectraEps()
    {
        specPrintMode = 1;
        plotoneinfraredmode();
        letterpage(true);
    }
    ~SpectraEps() override { specPrintMode = savedPrintMode; }

    // The lines drawpsplot gives for the frame by itself.
    std::vector<std::string> plotlines(int which, double width, double height)
    {
        AppState.outputPortrait = AppState.psPortrait;
        PsCapture ps;
        drawpsplot(which, 0.0, 0.0, width, height);
        return ps.lines();
    }
};

struct OrientationCase {
    const char* name;
    bool portrait;
    const char* box;
    const char* translate;
};

const OrientationCase kOrientations[] = {
    {"portrait", true, "%%BoundingBox: 18 468 306 756", "     75.00  -3150.00 translate"},
    {"landscape", false, "%%BoundingBox: 306 468 594 756", "   1275.00  -3150.00 translate"},
};

TEST_F(SpectraEps, FourInchFrameGivesTheHeaderTransformationAndPlotInOrder)
{
    std::snprintf(ModelData.title, sizeof ModelData.title, "%s", "Water - one band   ");
    const std::string titleComment = "%%Title: Water - one band";
    for (const OrientationCase& c : kOrientations) {
        SCOPED_TRACE(c.name);
        letterpage(c.portrait);
        const std::vector<std::string> prolog = prologlines();
        const std::vector<std::string> plot = plotlines(1, 1200.0, 1200.0);
        ASSERT_GT(plot.size(), 20u);
        const std::string path = folder.file(std::string(c.name) + ".eps");
        ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 1200.0, 1200.0, 1)) << messages.Texts();
        const std::vector<std::string> lines = filelines(path);
        ASSERT_EQ(lines.size(), 6 + prolog.size() + 2 + plot.size() + 1);
        EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
        EXPECT_EQ(lines[1], c.box);
        EXPECT_EQ(lines[2], "%%Creator: KELNARO V2.3 (08/29/11)");
        EXPECT_TRUE(std::regex_match(lines[3], std::regex("%%CreationDate: +[ 0-9]{1,2}/[ 0-9]{2}/"
                                                          "[ 0-9]{2}  Time: +[ 0-9]{1,2}:[ 0-9]{2}:"
                                                          "[ 0-9]{2}")))
            << lines[3];
        EXPECT_EQ(lines[4], titleComment + std::string(9 + 63 - titleComment.size(), ' '));
        EXPECT_EQ(lines[5], "true setstrokeadjust");
        size_t at = 6;
        for (const std::string& p : prolog)
            EXPECT_EQ(lines[at++], p);
        EXPECT_EQ(lines[at++], " 0.2400 -0.2400 scale");
        EXPECT_EQ(lines[at++], c.translate);
        for (const std::string& p : plot)
            ASSERT_EQ(lines[at++], p) << "plot line " << at;
        EXPECT_EQ(lines[at], "end showpage");
        EXPECT_EQ(AppState.outputDevice, 2);
        EXPECT_EQ(AppState.outputPortrait, AppState.psPortrait);
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// The creator line carries the version as text: a "%" in it stays one character.
TEST_F(SpectraEps, VersionTextIsNeverAFormat)
{
    AppState.versionTitle = "V%s%d%n ";
    AppState.buildDate = "(100%)";
    const std::string path = folder.file("creator.eps");
    ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 1200.0, 1200.0, 1));
    EXPECT_EQ(filelines(path).at(2), "%%Creator: V%s%d%n (100%)");
}

TEST_F(SpectraEps, GhostscriptFindsTheDrawingInsideTheDeclaredBox)
{
    if (!haveghostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    for (const OrientationCase& c : kOrientations) {
        SCOPED_TRACE(c.name);
        letterpage(c.portrait);
        const std::string path = folder.file(std::string(c.name) + ".eps");
        ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 1200.0, 1200.0, 1));
        int declared[4] = {};
        double drawn[4] = {};
        ASSERT_EQ(std::sscanf(filelines(path).at(1).c_str(), "%%%%BoundingBox: %d %d %d %d",
                              &declared[0], &declared[1], &declared[2], &declared[3]),
                  4);
        ASSERT_TRUE(drawnbox(path, folder.path(), drawn)) << filetext(folder.file("bbox.log"));
        expectinside(drawn, declared);
        EXPECT_GT(drawn[2] - drawn[0], 100); // most of the four inches (288 points) is drawn
        EXPECT_GT(drawn[3] - drawn[1], 100);

        expectdarkpicture(path, folder.file(std::string(c.name) + ".png"), 288, 200);
    }
}

TEST_F(SpectraEps, LongTitleWithParenthesesAndBackslashComesBackAsText)
{
    if (!haveghostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    std::string title = "Title (one) \\ two ";
    while (title.size() < 80)
        title += "x";
    std::snprintf(ModelData.title, sizeof ModelData.title, "%s", title.c_str());
    ModelData.specPrintTitle = 1;
    const std::string path = folder.file("title.eps");
    ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 2400.0, 1800.0, 1));
    const std::string txt = folder.file("title.txt");
    const std::string run = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile='" +
                            txt + "' '" + path + "' > '" + folder.file("gs.log") + "' 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << filetext(folder.file("gs.log"));
    std::string flat;
    for (char ch : filetext(txt))
        if (ch != '\n' && ch != '\r')
            flat += ch;
    EXPECT_NE(flat.find("Title (one) \\ two"), std::string::npos) << flat;
}

// The text of an EPS file as Ghostscript's ps2pdf and poppler's pdftotext give it (UTF-8).
std::string textofeps(const std::string& eps, const TempFolder& folder)
{
    const std::string pdf = eps + ".pdf", log = folder.file("ps2pdf.log");
    const std::string run = "ps2pdf -dEPSCrop '" + eps + "' '" + pdf + "' > '" + log + "' 2>&1";
    if (std::system(run.c_str()) != 0)
        return "ps2pdf failed: " + filetext(log);
    return commandoutput("pdftotext -enc UTF-8 '" + pdf + "' -");
}

// Letters beyond ASCII in a title, stored as the data file gave them (ISO Latin-1 bytes) or as
// the Title dialog keeps them (UTF-8), come back from the EPS file and a PDF made of it.
TEST_F(SpectraEps, TitleLettersBeyondAsciiSurviveIntoThePdf)
{
    if (!haveghostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    struct Case {
        const char* name;
        const char* stored;
        const char* shown; // UTF-8
    } cases[] = {
        {"Latin-1 bytes",
         "Gr\xfc"
         "\xdf"
         "e \xe4\xf6\xfc \xe9",
         "Grüße äöü é"},
        {"UTF-8", "Grüße äöü é", "Grüße äöü é"},
        {"UTF-8 beyond Latin-1", "Tr\xc3\xb6ge \xce\xb1\xce\xb2", "Tröge ??"},
        // The hyphen stays a hyphen: Latin-1's code 45 is no minus sign (U+2212) on the page.
        {"hyphen", "Mn-O layer, 2-fold", "Mn-O layer, 2-fold"},
    };
    ModelData.specPrintTitle = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(ModelData.title, sizeof ModelData.title, "%s", c.stored);
        const std::string path = folder.file(std::string(c.name) + ".eps");
        ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 2400.0, 1800.0, 1)) << messages.Texts();
        const std::string text = textofeps(path, folder);
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
    }
}

// A title and legend lines longer than the frame is wide end inside it, a margin as wide as
// the axis' left one short of its right edge, in Ghostscript's rendering of the file: they
// are set smaller, not cut at the frame.
TEST_F(SpectraEps, LongTitleAndLegendEndInsideTheFrame)
{
    if (!haveghostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    std::snprintf(ModelData.title, sizeof ModelData.title, "%s",
                  "A title of eighty characters, MnO2-layer in P 21/c, with much more to say here");
    ModelData.specPrintTitle = 1;
    ModelData.specFont.size = 12;
    // 3 x 2 inches at 300 dpi: the axis runs from 100 dots (24 points) to 24 points before the
    // right edge of the 216-point frame.
    const std::string path = folder.file("narrow.eps");
    ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 900.0, 600.0, 1)) << messages.Texts();
    const wxImage image = renderedeps(path, folder.file("narrow.png"));
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), 216);
    // The title and the legend line fill the top 40 points; the axis lies below them.
    const int right = rightmostink(image, 0, 40);
    EXPECT_GT(right, 120) << "no text found";
    EXPECT_LE(right, 216 - 24 + 1) << "the header reaches the frame's margin";
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SpectraEps, FineResolutionKeepsTheTranslateNumbersApart)
{
    AppState.psDpi = 10000.0;
    const std::string path = folder.file("fine.eps");
    ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 40000.0, 40000.0, 1));
    const std::vector<std::string> lines = filelines(path);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[1], "%%BoundingBox: 18 468 306 756");
    const std::string translate = "   2500.00 -105000.00 translate";
    bool found = false;
    for (const std::string& l : lines)
        found = found || l == translate;
    EXPECT_TRUE(found);
    if (!haveghostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    double drawn[4] = {};
    ASSERT_TRUE(drawnbox(path, folder.path(), drawn)) << filetext(folder.file("bbox.log"));
    const int declared[4] = {18, 468, 306, 756};
    expectinside(drawn, declared);
    EXPECT_GT(drawn[2] - drawn[0], 100);
}

TEST_F(SpectraEps, ZeroResolutionIsRepairedBeforeItDivides)
{
    AppState.psDpi = 0.0;
    AppState.paperWidth = 0.5;
    AppState.paperHeight = 0.0;
    const std::string path = folder.file("repaired.eps");
    ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 1200.0, 1200.0, 1));
    EXPECT_EQ(AppState.psDpi, 300.0);
    EXPECT_EQ(AppState.paperWidth, 8.5);
    EXPECT_EQ(AppState.paperHeight, 11.0);
    EXPECT_EQ(filelines(path).at(1), "%%BoundingBox: 18 468 306 756");
}

TEST_F(SpectraEps, UnwritableDestinationGivesAMessageAndNoFile)
{
    struct Case {
        const char* name;
        std::string path;
        bool readOnlyFolder;
        const char* reason;
    } cases[] = {
        {"read-only folder", folder.file("refused.eps"), true, "ermission denied"},
        {"missing folder", folder.file("missing/refused.eps"), false, "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        ASSERT_EQ(chmod(folder.path().c_str(), c.readOnlyFolder ? 0500 : 0700), 0);
        if (c.readOnlyFolder && access(folder.path().c_str(), W_OK) == 0)
            continue; // this user writes into read-only folders
        EXPECT_FALSE(writeepsfileto(c.path, 0.0, 0.0, 1200.0, 1200.0, 1));
        EXPECT_FALSE(exists(c.path));
        ASSERT_EQ(messages.log.size(), 1u);
        EXPECT_EQ(messages.log[0].caption, "Error");
        EXPECT_NE(messages.log[0].text.find("Error opening PostScript output file"),
                  std::string::npos);
        EXPECT_NE(messages.log[0].text.find(c.reason), std::string::npos)
            << messages.log[0].text;
    }
    chmod(folder.path().c_str(), 0700);
}

// The file command: the chooser's answer, or "Failed to open file" when it is cancelled.
std::string chosenPath;
bool chooseeps(ChooseMode mode, const char* title, const char* extension, const char* kind,
               std::string& path)
{
    EXPECT_EQ(mode, ChooseMode::Save);
    EXPECT_STREQ(title, "Write an EPS File");
    EXPECT_STREQ(extension, "eps");
    path = chosenPath;
    return !chosenPath.empty();
}

TEST_F(SpectraEps, FileDestinationAsksForTheFile)
{
    platformServices.chooseFile = chooseeps;
    AppState.psDestination = 1;
    chosenPath = folder.file("chosen.eps");
    EXPECT_TRUE(writeepsfile(0.0, 0.0, 1200.0, 1200.0, 1));
    EXPECT_EQ(filelines(chosenPath).at(1), "%%BoundingBox: 18 468 306 756");

    chosenPath.clear();
    EXPECT_FALSE(writeepsfile(0.0, 0.0, 1200.0, 1200.0, 1));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text, "Failed to open file");
    EXPECT_EQ(messages.log[0].caption, "Message");
}

// What the stand-in printer was handed.
struct PrintedFile {
    int calls = 0;
    std::string path, mime;
    std::vector<std::string> lines;
};
PrintedFile printed;

int recordprint(const std::string& path, const char* mime)
{
    ++printed.calls;
    printed.path = path;
    printed.mime = mime;
    printed.lines = filelines(path);
    return 0;
}

TEST_F(SpectraEps, PrinterGetsAPrivateFileWithoutTheCommentsThatIsGoneAfterwards)
{
    printed = PrintedFile{};
    epsFilePrinter = recordprint;
    AppState.psDestination = 0;
    const std::vector<std::string> plot = plotlines(1, 1200.0, 1200.0);
    EXPECT_TRUE(writeepsfile(0.0, 0.0, 1200.0, 1200.0, 1)) << messages.Texts();
    ASSERT_EQ(printed.calls, 1);
    EXPECT_EQ(printed.mime, "application/postscript");
    ASSERT_GT(printed.lines.size(), plot.size() + 3);
    EXPECT_EQ(printed.lines.front(), "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_EQ(printed.lines[1], "true setstrokeadjust");
    EXPECT_EQ(printed.lines.back(), "end showpage");
    for (const std::string& l : printed.lines)
        EXPECT_NE(l.compare(0, 2, "%%"), 0) << l;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string folderOfFile = printed.path.substr(0, printed.path.rfind('/'));
    EXPECT_NE(folderOfFile, std::string(cwd));
    EXPECT_EQ(printed.path.find("$"), std::string::npos);
    EXPECT_FALSE(exists(printed.path));
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(SpectraEps, PrintSystemPrintsThePageAndCancelPrintsNothing)
{
    ScriptedPrintSystem system;
    system.printers = {"", "Office"};
    AppState.psDestination = 0;
    // The private file goes to the system's temporary folder, here one of the test's own.
    const char* keptTmp = std::getenv("TMPDIR");
    const std::string kept = keptTmp != nullptr ? keptTmp : "";
    setenv("TMPDIR", folder.path().c_str(), 1);
    const std::vector<std::string> plot = plotlines(1, 1200.0, 1200.0);
    bool ok = false;
    wxTEST_DIALOG(ok = writeepsfile(0.0, 0.0, 1200.0, 1200.0, 1), chooseprinter("Office"));
    EXPECT_TRUE(ok);
    ASSERT_EQ(system.jobs.size(), 1u) << messages.Texts();
    const ScriptedPrintSystem::Job& job = system.jobs[0];
    EXPECT_EQ(job.printer, "Office");
    EXPECT_EQ(job.mimeType, "application/postscript");
    EXPECT_EQ(job.contents.compare(0, 24, "%!PS-Adobe-3.0 EPSF-3.0\n"), 0);
    EXPECT_EQ(job.contents.find("\n%%"), std::string::npos);
    const std::string tail = "\nend showpage\n";
    ASSERT_GT(job.contents.size(), tail.size());
    EXPECT_EQ(job.contents.substr(job.contents.size() - tail.size()), tail);
    EXPECT_NE(job.contents.find("\n" + plot.back() + "\n"), std::string::npos);
    EXPECT_FALSE(exists(job.path));
    EXPECT_EQ(job.path.compare(0, folder.path().size() + 1, folder.path() + "/"), 0) << job.path;
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();

    // A cancelled dialog prints nothing and is no success; neither is a refused print, which
    // says which printer and why.
    system.jobs.clear();
    ok = true;
    wxTEST_DIALOG(ok = writeepsfile(0.0, 0.0, 1200.0, 1200.0, 1), cancelprinterchoice());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(system.jobs.empty());
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
    system.printStatus = 1001;
    system.failureReason = "the printer is stopped";
    ok = true;
    wxTEST_DIALOG(ok = writeepsfile(0.0, 0.0, 1200.0, 1200.0, 1), chooseprinter("Office"));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(messages.Saw("Printing on \"Office\" failed: the printer is stopped"))
        << messages.Texts();
    if (keptTmp != nullptr)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + folder.path() + "')\"").c_str()), 0)
        << "a temporary file was left behind";
}

TEST_F(SpectraEps, PrinterDestinationWithoutAPrinterSaysSoAndLeavesNoFile)
{
    epsFilePrinter = nullptr;
    AppState.psDestination = 0;
    EXPECT_FALSE(writeepsfile(0.0, 0.0, 1200.0, 1200.0, 1));
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_NE(messages.log[0].text.find("not available yet"), std::string::npos);
}

// The atoms plot: a diatomic in a 4-inch frame.
class AtomsEps : public PlotModelTest {
protected:
    ScopedRecorder messages;
    ScopedEpsHooks hooks;
    TempFolder folder;

    AtomsEps()
    {
        types({{255, 0, 0, 3}, {0, 0, 255, 12}});
        atoms({{0, -1, 0, 1, "O1"}, {0, 1, 0, 2, "N 2"}});
        bond(1, 2);
        letterpage(true);
    }
    // The grey operands of the page, in order.
    std::vector<double> greys(const std::string& path)
    {
        std::vector<double> out;
        for (const std::string& l : filelines(path)) {
            double g = 0;
            char op[4] = {};
            if (std::sscanf(l.c_str(), "%lf %3s", &g, op) == 2 && std::strcmp(op, "g") == 0)
                out.push_back(g);
        }
        return out;
    }
};

TEST_F(AtomsEps, FourInchFrameInBothOrientations)
{
    for (const OrientationCase& c : kOrientations) {
        SCOPED_TRACE(c.name);
        letterpage(c.portrait);
        const std::string path = folder.file(std::string(c.name) + ".eps");
        ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 1200.0, 1200.0, 0)) << messages.Texts();
        const std::vector<std::string> lines = filelines(path);
        ASSERT_GT(lines.size(), 20u);
        EXPECT_EQ(lines[1], c.box);
        bool translate = false;
        int discs = 0;
        for (const std::string& l : lines) {
            translate = translate || l == c.translate;
            discs += l.size() > 2 && l.compare(l.size() - 2, 2, " a") == 0 ? 1 : 0;
        }
        EXPECT_TRUE(translate);
        EXPECT_EQ(discs, 2); // one full circle per atom
        EXPECT_EQ(lines.back(), "end showpage");
        if (!haveghostscript())
            continue;
        double drawn[4] = {};
        ASSERT_TRUE(drawnbox(path, folder.path(), drawn)) << filetext(folder.file("bbox.log"));
        const int portraitBox[4] = {18, 468, 306, 756}, landscapeBox[4] = {306, 468, 594, 756};
        expectinside(drawn, c.portrait ? portraitBox : landscapeBox);
        EXPECT_GT(drawn[2] - drawn[0], 20);
        expectdarkpicture(path, folder.file(std::string(c.name) + ".png"), 288, 200);
    }
}

// The title and the mode line at the bottom of an atoms page end inside the frame, its left
// margin of 20 dots short of its right edge.
TEST_F(AtomsEps, TitleLinesEndInsideTheFrame)
{
    if (!haveghostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    ModelData.atomPlotTitle = 1;
    ModelData.configModeCount[0] = 1;
    ModelData.selectedMode = 1;
    std::snprintf(ModelData.title, sizeof ModelData.title, "%s",
                  "A title of eighty characters, MnO2-layer in P 21/c, with much more to say here");
    const std::string path = folder.file("titles.eps");
    ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 900.0, 900.0, 0)) << messages.Texts();
    const wxImage image = renderedeps(path, folder.file("titles.png"));
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), 216);
    // The two lines fill the bottom 30 points.
    const int right = rightmostink(image, image.GetHeight() - 30, image.GetHeight());
    EXPECT_GT(right, 120) << "no text found";
    EXPECT_LE(right, 216 - 20 * 72 / 300 + 1) << "the title lines reach the frame's margin";
}

TEST_F(AtomsEps, LabelLettersBeyondAsciiSurviveIntoThePdf)
{
    if (!haveghostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    ModelData.atomLabelMode = 1;
    std::strcpy(genat[0].label, "\xd8" "1"); // O with stroke, from an 8-bit data file
    std::strcpy(genat[1].label, "\xc3\x91" "2"); // typed, UTF-8
    const std::string path = folder.file("labels.eps");
    ASSERT_TRUE(writeepsfileto(path, 0.0, 0.0, 1200.0, 1200.0, 0)) << messages.Texts();
    const std::string text = textofeps(path, folder);
    EXPECT_NE(text.find("Ø1"), std::string::npos) << text;
    EXPECT_NE(text.find("Ñ2"), std::string::npos) << text;
}

// The transfer table, linear between its entries: the reference the custom mapping follows.
double throughtable(const double table[11], double g)
{
    const int k = std::min(10, std::max(1, static_cast<int>(std::ceil(g * 10.0 - 1e-9))));
    const double lo = (k - 1) / 10.0;
    return table[k - 1] + (table[k] - table[k - 1]) * (g - lo) / 0.1;
}

TEST_F(AtomsEps, CustomTransferMapsTheGreysOfBlackAndWhiteOutput)
{
    AppState.psMonochrome = 1;
    AppState.outputMonochrome = 1;
    for (int k = 0; k < 11; ++k)
        AppState.greyTable[k] = k / 10.0;
    const std::string linear = folder.file("linear.eps");
    ASSERT_TRUE(writeepsfileto(linear, 0.0, 0.0, 1200.0, 1200.0, 0));
    const std::vector<double> plain = greys(linear);
    ASSERT_FALSE(plain.empty());

    const double table[11] = {0.05, 0.3, 0.35, 0.5, 0.52, 0.6, 0.7, 0.75, 0.9, 0.92, 0.97};
    std::memcpy(AppState.greyTable, table, sizeof table);
    AppState.greyCorrection = 1;
    const std::string custom = folder.file("custom.eps");
    ASSERT_TRUE(writeepsfileto(custom, 0.0, 0.0, 1200.0, 1200.0, 0));
    const std::vector<double> mapped = greys(custom);
    ASSERT_EQ(mapped.size(), plain.size());
    bool changed = false;
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i]);
        EXPECT_NEAR(mapped[i], throughtable(table, plain[i]), 0.0011);
        changed = changed || std::fabs(mapped[i] - plain[i]) > 0.01;
    }
    EXPECT_TRUE(changed);
}

} // namespace
