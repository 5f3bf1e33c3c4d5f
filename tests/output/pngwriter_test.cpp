// The PNG writer on both plots: every file is read back by an independent reader (Python's
// zlib and struct, tests/output/pngread.py) and by pngcheck when it is installed; banded and
// unbanded drawings decode to the same pixels; cancelled and failed requests leave an
// existing file as it was.
#include "output/pngwriter.h"
#include "output/outputservices.h"

#include "model/plotmodel.h"
#include "output/pngread.h"
#include "output/rasterbands.h"
#include "plots/atomsplot.h"
#include "support/filesizelimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kVersionTitle = "KELNARO V2.3 ";

class PngWriter : public PlotModelTest {
protected:
    TempDir dir;
    ScopedRecorder messages;
    BandPlotDrawer keptDrawer = outputServices.plotBands;

    PngWriter()
    {
        outputServices.plotBands = drawqdplot;
        AppState.versionTitle = kVersionTitle;
        AppState.epsTitle[0] = '\0';
        AppState.rasterDotsPerUnit = 96.0;
        AppState.outputDpi = 96.0;
        AppState.maxMemoryKB = 100000;
        // A diatomic: red and blue discs, a black bond, on the grey background.
        types({{255, 0, 0, 3}, {0, 0, 255, 12}});
        atoms({{0, -1, 0, 1, "O1"}, {0, 1, 0, 2, "N2"}});
        bond(1, 2);
    }
    ~PngWriter() override { outputServices.plotBands = keptDrawer; }

    // Writes plot which, 3 x 3 inches at 96 dots per inch.
    std::map<std::string, std::string> write(int which, int depth, const std::string& name)
    {
        const std::string path = dir.file(name);
        AppState.outputMonochrome = depth == 1 ? 1 : 0;
        EXPECT_TRUE(writepngfileto(path, which, 288.0, 288.0, depth)) << messages.Texts();
        EXPECT_TRUE(pngcheckpasses(path)) << "pngcheck refuses " << path;
        return readpng(path);
    }
};

struct DepthCase {
    const char* name;
    int depth;
    const char* ihdr; // width height bit-depth colour-type interlace
};

TEST_F(PngWriter, BothPlotsAtEveryShownDepthReadBack)
{
    if (!havepngcheck())
        std::fprintf(stderr, "pngcheck is not installed: checked by the Python reader only\n");
    const DepthCase cases[] = {
        {"24-bit", 24, "288 288 8 2 0"},
        {"1-bit", 1, "288 288 1 0 0"},
        {"16-bit", 16, "288 288 8 2 0"},
        {"8-bit", 8, "288 288 8 3 0"},
    };
    for (int which : {0, 1}) {
        for (const DepthCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "plot " << which << ", " << c.name);
            auto png = write(which, c.depth, "plot.png");
            EXPECT_EQ(png["ihdr"], c.ihdr);
            EXPECT_EQ(png["phys"], "3780 3780 1");
            ASSERT_EQ(png.count("text Title"), 1u);
            EXPECT_EQ(png["text Title"], "");
            EXPECT_EQ(png["text Software"], kVersionTitle);
            EXPECT_EQ(png.count("sbit"), c.depth == 16 ? 1u : 0u);
            if (c.depth == 16) {
                EXPECT_EQ(png["sbit"], "5 5 5");
                EXPECT_EQ(png["notmultipleof8"], "0");
                EXPECT_EQ(png["samplemax"], "248"); // white
            }
            if (c.depth == 8) {
                EXPECT_EQ(png["plte"], "256");
            }
            if (c.depth == 1 || c.depth == 24) {
                // Plot lines in black on a white (spectra) or light grey (atoms) ground.
                const long black = std::stol(png["black"]);
                EXPECT_GT(black, 100);
                EXPECT_LT(black, 288 * 288 / 4);
            }
            if (c.depth == 1 && which == 1) {
                EXPECT_GT(std::stol(png["white"]), 288 * 288 * 3 / 4);
            }
        }
    }
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(PngWriter, BandedDrawingGivesTheSamePixels)
{
    const struct {
        int which, depth, smallKB;
        const char* bands;
    } cases[] = {
        // 288 pixels x 4 bytes = 1152 bytes a row: 1 KB draws one row a band.
        {0, 24, 1, "288"},
        {1, 24, 100, "4"},
        {0, 1, 1, "11"}, // 36 bytes a row: 28 rows a band
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "plot " << c.which << " at " << c.depth << " bits");
        AppState.maxMemoryKB = 100000;
        const auto whole = write(c.which, c.depth, "whole.png");
        AppState.maxMemoryKB = c.smallKB;
        messages.AnswerTo("Writing raster file - will use ", MsgAnswer::Ok);
        const auto banded = write(c.which, c.depth, "banded.png");
        ASSERT_FALSE(messages.log.empty());
        EXPECT_EQ(messages.log.back().text,
                  std::string("Writing raster file - will use ") + c.bands + " bands");
        messages.log.clear();
        EXPECT_EQ(whole.at("pixels"), banded.at("pixels"));
        EXPECT_EQ(whole.at("ihdr"), banded.at("ihdr"));
    }
}

std::set<std::string> entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

TEST_F(PngWriter, CancelAndFailuresLeaveTheOldFile)
{
    const std::string old = "an older file\n";
    const std::string path = dir.write("plot.png", old);

    // Cancel at the band question: nothing is touched.
    AppState.maxMemoryKB = 100;
    messages.AnswerTo("will use 4 bands", MsgAnswer::Cancel);
    EXPECT_FALSE(writepngfileto(path, 0, 288, 288, 24));
    EXPECT_EQ(readfile(path), old);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"plot.png"});

    // The disk fills up while the image is written.
    AppState.maxMemoryKB = 100000;
    messages.log.clear();
    {
        ScopedFileSizeLimit limit(200);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(writepngfileto(path, 0, 288, 288, 24));
    }
    EXPECT_EQ(readfile(path), old);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"plot.png"});
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].caption, "Error");

    // A read-only folder (permission bits do not stop the superuser, so only for others).
    if (geteuid() != 0) {
        messages.log.clear();
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        EXPECT_FALSE(writepngfileto(path, 0, 288, 288, 24));
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(readfile(path), old);
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"plot.png"});
        EXPECT_TRUE(messages.Saw("Error in fopen")) << messages.Texts();
    }

    // A folder that cannot take the temporary file.
    messages.log.clear();
    const std::string notAFolder = dir.write("file", "x");
    EXPECT_FALSE(writepngfileto(notAFolder + "/plot.png", 0, 288, 288, 24));
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].text.rfind("Error in fopen\n", 0), 0u) << messages.Texts();
    EXPECT_EQ(readfile(path), old);
}

TEST_F(PngWriter, ImpossibleRequestsAreRefusedBeforeAnyFile)
{
    const struct {
        const char* name;
        double width, height, dpi;
        int depth;
        const char* message;
    } cases[] = {
        {"no width", 0, 288, 96, 24, "holds no pixel"},
        {"negative height", 288, -3, 96, 24, "holds no pixel"},
        {"no resolution", 288, 288, 0, 24, "Dots per unit must be more than 0"},
        {"negative resolution", 288, 288, -96, 24, "Dots per unit must be more than 0"},
        {"unknown depth", 288, 288, 96, 4, "cannot be written"},
        {"wider than a bitmap can be", 40000, 3, 96, 24, "40000 pixels wide - at most 32767"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        AppState.rasterDotsPerUnit = c.dpi;
        EXPECT_FALSE(writepngfileto(dir.file("x.png"), 0, c.width, c.height, c.depth));
        EXPECT_TRUE(messages.Saw(c.message)) << messages.Texts();
        EXPECT_FALSE(fs::exists(dir.file("x.png")));
    }
}

TEST(PngResolution, PixelsPerMetre)
{
    // dots per inch x 39.3700887, rounded
    EXPECT_EQ(pngpixelspermetre(96), 3780);
    EXPECT_EQ(pngpixelspermetre(72), 2835);
    EXPECT_EQ(pngpixelspermetre(300), 11811);
}

} // namespace
