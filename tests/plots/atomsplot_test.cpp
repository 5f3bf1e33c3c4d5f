// The structure renderer on the three devices: a diatomic drawn into the recording port and a
// memory bitmap checked against hand-derived device units, a table of plot settings, the
// black-and-white fills, and damaged data drawn without harm.
#include "plots/atomsplot.h"

#include "model/plotmodel.h"
#include "plotdevices.h"
#include "plots/fillpatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

namespace {

class AtomsPlot : public PlotModelTest {
protected:
    // Two atoms of equal mass at (0, -1, 0) and (0, 1, 0) Angstrom, one bond between them.
    void diatomic()
    {
        types({{255, 0, 0, 3}, {0, 0, 255, 12}});
        atoms({{0, -1, 0, 1, "O1"}, {0, 1, 0, 2, "N 2"}});
        bond(1, 2);
    }
};

// Frame 400 x 300, half sizes 200 and 150; R = 1.2, scale = 0.9 x 150 / 1.2 = 112.5: discs of
// diameter 45 about x 87.5 -> 88 and 312.5 -> 313, y 150; bond pulled back by 0.2 A at each end.
TEST_F(AtomsPlot, DiatomicOnThePortGivesTheHandDerivedOperations)
{
    diatomic();
    const std::vector<std::string> want = {
        "fore 46260 46260 46260",
        "paintrect 0 0 300 400", // background 180 x 257
        "pen 1 1",
        "fore 65535 0 0",
        "paintoval 128 65 173 110",
        "fore 0 0 0",
        "frameoval 128 65 173 110",
        "pen 1 1",
        "fore 0 0 65535",
        "paintoval 128 290 173 335",
        "fore 0 0 0",
        "frameoval 128 290 173 335",
        "pen 1 1",
        "fore 0 0 0",
        "move 110 150",
        "line 290 150",
    };
    EXPECT_EQ(portdrawing(400, 300), want);
    EXPECT_DOUBLE_EQ(AppState.outputScale, 112.5);
}

TEST_F(AtomsPlot, DiatomicInAMemoryBitmap)
{
    diatomic();
    const wxImage image = dcdrawing(400, 300, "atomsplot_diatomic");
    auto rgb = [&image](int x, int y) {
        return std::array<int, 3>{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    };
    using C = std::array<int, 3>;
    EXPECT_EQ(rgb(10, 10), (C{180, 180, 180}));
    EXPECT_EQ(rgb(88, 150), (C{255, 0, 0}));
    EXPECT_EQ(rgb(313, 150), (C{0, 0, 255}));
    // Disc edges: diameter 45 from x 65 (left atom) within a pixel; the rim is black.
    EXPECT_EQ(rgb(88, 131), (C{255, 0, 0}));
    EXPECT_EQ(rgb(88, 125), (C{180, 180, 180}));
    EXPECT_EQ(rgb(62, 150), (C{180, 180, 180}));
    // The bond at y 150 from x 110 to 290.
    EXPECT_EQ(rgb(200, 150), (C{0, 0, 0}));
    EXPECT_EQ(rgb(200, 153), (C{180, 180, 180}));
    EXPECT_EQ(rgb(150, 150), (C{0, 0, 0}));
}

struct SettingsCase {
    const char* name;
    std::function<void()> setup;
    int ovals; // atoms drawn
    int lines; // bonds, vectors, cell edges and marks
    std::vector<std::string> texts;
};

TEST_F(AtomsPlot, SettingsDecideWhatIsDrawn)
{
    // Three primary atoms and one secondary atom (image of atom 1); bonds 1-2 (automatic spec
    // 1), 2-3 (automatic spec 2, hidden), 3-4 (manual spec 1, hidden), 1-4 (spec 99: none).
    auto model = [this] {
        types({{200, 0, 0, 3}});
        atoms({{0, 0, 0, 1, "C 1"},
               {0, 1.5, 0, 1, " C2"},
               {0, 1.5, 1.5, 1, "C3"},
               {0, -1.5, 0, 1, "C1"}},
              3);
        bondspecs({0, 1}, {1});
        bond(1, 2, 1);
        bond(2, 3, 2);
        bond(3, 4, 3);
        bond(1, 4, 99);
    };
    auto titles = [] {
        ModelData.atomPlotTitle = 1;
        ModelData.configModeCount[0] = 2;
        ModelData.selectedMode = 2;
        std::strcpy(ModelData.title, "Test title");
        for (double*& a :
             {std::ref(ModelData.modeFreq[0]), std::ref(ModelData.modeIrIntensity[0]),
              std::ref(ModelData.modeRamanIntensity[0]), std::ref(ModelData.modeDepolRatio[0])}) {
            a = static_cast<double*>(std::calloc(2, sizeof(double)));
            a[1] = 0.75;
        }
        ModelData.modeFreq[0][1] = 1234.5;
        ModelData.modeNrvsFactor[0] = static_cast<double*>(std::calloc(8, sizeof(double)));
        ModelData.modeNrvsFactor[0][4] = 0.125;
        ModelData.modeSpeciesLabel = static_cast<char(*)[6]>(
            std::calloc(2, sizeof *ModelData.modeSpeciesLabel));
        std::strcpy(ModelData.modeSpeciesLabel[1], "B2u'x");
    };
    const SettingsCase cases[] = {
        {"same as primary: bonds of hidden specs skipped", [] {}, 4, 2, {}},
        {"mark secondary atoms: a triangle on atom 4",
         [] { ModelData.secondaryAtomMode = 1; },
         4,
         5,
         {}},
        {"omit secondary atoms: no atom 4, no bond to it",
         [] { ModelData.secondaryAtomMode = 2; },
         3,
         1,
         {}},
        {"molecule: no cell even when asked", [] { ModelData.showUnitCell = 1; }, 4, 2, {}},
        {"crystal: twelve cell edges",
         [] {
             ModelData.showUnitCell = 1;
             ModelData.useLattice[0] = 0;
             ModelData.latticeVectors[0][0] = 3.0;
         },
         4,
         14,
         {}},
        {"labels by name, blanks removed",
         [] { ModelData.atomLabelMode = 1; },
         4,
         2,
         {"text C1", "text C2", "text C3", "text C1"}},
        {"labels by number",
         [] { ModelData.atomLabelMode = 2; },
         4,
         2,
         {"text 1", "text 2", "text 3", "text 4"}},
        {"labels cut to three characters on the port",
         [] {
             ModelData.atomLabelMode = 1;
             ModelData.labelMaxChars = 3;
             std::strcpy(genat[1].label, "ABCDEF");
         },
         4,
         2,
         {"text C1", "text ABC", "text C3", "text C1"}},
        {"title lines with the depolarisation",
         titles,
         4,
         2,
         {"text Mode No. 2, Species B2u', Freq: 1234.5, IR: 7.5E-01, Raman: 7.5E-01, Depol: 0.75",
          "text Test title"}},
        {"title lines with NRVS",
         [&titles] {
             titles();
             ModelData.nrvsEnabled = 1;
             ModelData.nrvsActiveAtomCount = 1;
         },
         4,
         2,
         {"text Mode No. 2, Species B2u', Freq: 1234.5, IR: 7.5E-01, Raman: 7.5E-01, NRVS:  0.1250",
          "text Test title"}},
        {"no title for a mode outside configuration 1",
         [&titles] {
             titles();
             ModelData.selectedMode = 3;
         },
         4,
         2,
         {}},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDataSet caseData;
        model();
        c.setup();
        const std::vector<std::string> ops = portdrawing(400, 300);
        EXPECT_EQ(countops(ops, "paintoval"), c.ovals);
        EXPECT_EQ(countops(ops, "line"), c.lines);
        std::vector<std::string> texts;
        std::copy_if(ops.begin(), ops.end(), std::back_inserter(texts),
                     [](const std::string& op) { return op.rfind("text ", 0) == 0; });
        // Labels come in depth order; all atoms lie at depth 0, so in number order.
        EXPECT_EQ(texts, c.texts);
        for (double* a :
             {ModelData.modeFreq[0], ModelData.modeIrIntensity[0], ModelData.modeRamanIntensity[0],
              ModelData.modeDepolRatio[0], ModelData.modeNrvsFactor[0]})
            std::free(a);
        std::free(ModelData.modeSpeciesLabel);
        ModelData.modeFreq[0] = ModelData.modeIrIntensity[0] = ModelData.modeRamanIntensity[0] =
            ModelData.modeDepolRatio[0] = ModelData.modeNrvsFactor[0] = nullptr;
        ModelData.modeSpeciesLabel = nullptr;
    }
}

TEST_F(AtomsPlot, ThreeLabelCharactersAreCentredOnTheirOwnWidth)
{
    diatomic();
    ModelData.atomLabelMode = 1;
    ModelData.labelMaxChars = 3;
    std::strcpy(genat[0].label, "ABCD");
    const std::vector<std::string> ops = portdrawing(400, 300);
    // Size 10 at 72 dpi; the recording port's characters are 6 units wide: 18 for three.
    // Label half height 5: the baseline 5 / 2 = 2 below the centre (88, 150).
    const auto at = std::find(ops.begin(), ops.end(), "text ABC");
    ASSERT_NE(at, ops.end());
    EXPECT_EQ(*(at - 1), "move 79 152");
}

// The dark pixels of the rows from `top` down: leftmost and rightmost column, top and bottom row.
struct InkBox {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
InkBox inkbelow(const wxImage& image, int top)
{
    InkBox box;
    for (int y = top; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The window draws its labels and title lines in the dots of the plot, as the raster and
// picture files do: a 10-point text at 72 dpi is as wide in both, not a third wider on the
// screen.
TEST_F(AtomsPlot, WindowTextHasTheSizeOfTheFilesText)
{
    diatomic();
    ModelData.atomPlotTitle = 1;
    ModelData.atomFont.size = 10;
    std::vector<double> freq{1234.5}, zero{0.0};
    ModelData.modeFreq[0] = freq.data();
    ModelData.modeIrIntensity[0] = ModelData.modeRamanIntensity[0] =
        ModelData.modeDepolRatio[0] = zero.data();
    ModelData.configModeCount[0] = 1;
    ModelData.selectedMode = 1;
    std::strcpy(ModelData.title, "Width of the title line");
    // Below the atoms (y 150 +- 23 in a 400 x 300 frame) lie only the two title lines.
    const InkBox window = inkbelow(dcdrawing(400, 300, "atomsplot_titles"), 200);
    const InkBox files = inkbelow(portimage(400, 300), 200);
    ModelData.modeFreq[0] = ModelData.modeIrIntensity[0] = ModelData.modeRamanIntensity[0] =
        ModelData.modeDepolRatio[0] = nullptr;
    ASSERT_GE(files.right, 0);
    ASSERT_GE(window.right, 0);
    EXPECT_EQ(window.left, files.left);
    EXPECT_NEAR(window.right - window.left, files.right - files.left, 3);
    EXPECT_NEAR(window.bottom - window.top, files.bottom - files.top, 3);
    // Two lines of a 10-dot font, both ending 6 dots above the frame's foot.
    EXPECT_LE(files.bottom, 300 - 6);
    EXPECT_LE(window.bottom, 300 - 6);
}

TEST_F(AtomsPlot, VectorsTowardsTheViewerAreDrawnOverTheAtom)
{
    struct Case {
        double dx;
        bool vectorFirst;
    } cases[] = {{1e-5, false}, {0.0, false}, {-0.99e-5, false}, {-1e-5, true}, {-0.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        ScopedDataSet caseData;
        types({{0, 200, 0, 3}});
        atoms({{0, 0, 0, 1, "A"}});
        modevectors({{c.dx, 0.01, 0.0}});
        const std::vector<std::string> ops = portdrawing(400, 300);
        const auto oval = std::find_if(ops.begin(), ops.end(), [](const std::string& op) {
            return op.rfind("paintoval", 0) == 0;
        });
        const auto line = std::find_if(ops.begin(), ops.end(), [](const std::string& op) {
            return op.rfind("line", 0) == 0;
        });
        ASSERT_NE(oval, ops.end());
        ASSERT_NE(line, ops.end());
        EXPECT_EQ(line < oval, c.vectorFirst);
    }
}

TEST_F(AtomsPlot, LabelsAndTitlesMakeWellFormedPostScript)
{
    diatomic();
    ModelData.atomLabelMode = 1;
    std::strcpy(genat[0].label, "a(b");
    ModelData.atomPlotTitle = 1;
    ModelData.configModeCount[0] = 1;
    ModelData.selectedMode = 1;
    std::strcpy(ModelData.title, "C:\\data (test)");
    const std::vector<std::string> lines = psdrawing(2400, 1800);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "/Times-Roman-ISOLatin1 findfont 41.666668 scalefont setfont"),
              lines.end());
    bool label = false, title = false;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 127u) << l;
        label = label || l.rfind("(a\\(b) ", 0) == 0;
        // Kept to the frame less a margin of 20 dots on each side, shrunk by the printer to
        // no less than 5 points (21 dots at 300 dpi) of its 42 dots.
        title = title || l == "1 -1 scale (C:\\\\data \\(test\\)) 2360 0.500 fitshow 1 -1 scale ";
    }
    EXPECT_TRUE(label);
    EXPECT_TRUE(title);
}

// Frame 2400 x 1800 dots at 300 dpi: scale 0.9 x 900 / 0.2 = 4050, the atom at the origin at
// (1200, 900), radius 810; label size 300 x 10 / 72 = 41.7 -> 42, half 21, baseline 14 off.
TEST_F(AtomsPlot, PostScriptLabelsFollowThePageOrientation)
{
    types({{0, 0, 0, 3}});
    atoms({{0, 0, 0, 1, "A"}});
    ModelData.atomLabelMode = 1;
    struct Case {
        int portrait;
        const char* label;
    } cases[] = {{1, "(A) 914 1200 lab"}, {0, "(A) 1186 900 lab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portrait);
        AppState.outputPortrait = AppState.psPortrait = c.portrait;
        const std::vector<std::string> lines = psdrawing(2400, 1800);
        EXPECT_NE(std::find(lines.begin(), lines.end(), " 1200   900   810 0.0 360.0 a"),
                  lines.end());
        EXPECT_EQ(lines.back(), c.label);
    }
}

TEST_F(AtomsPlot, PortPlotTakesItsHeightFromTheFrame)
{
    diatomic();
    RecordingPort port;
    DrawPort* old = SetCurrentDrawPort(&port);
    setframe(400, 300);
    ModelData.plotHeight = 0;
    drawqdplot(0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0);
    SetCurrentDrawPort(old);
    EXPECT_EQ(ModelData.plotHeight, 300);
    EXPECT_EQ(countops(port.ops, "paintrect"), 0); // no background asked for
    EXPECT_EQ(countops(port.ops, "paintoval"), 2);
}

TEST_F(AtomsPlot, BlackAndWhitePostScriptFillsInGreyOfTheShade)
{
    types({{255, 0, 0, 8}});
    atoms({{0, 0, 0, 1, "A"}});
    for (int mono : {0, 1}) {
        SCOPED_TRACE(mono);
        AppState.psMonochrome = mono;
        const std::vector<std::string> lines = psdrawing(2400, 1800);
        const auto arc = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("0.0 360.0 a") != std::string::npos;
        });
        ASSERT_NE(arc, lines.end());
        ASSERT_GE(arc - lines.begin(), 3);
        EXPECT_EQ(*(arc - 2), mono ? "0.467 g" : " 1.000 0.000 0.000 q"); // (15 - 8) / 15
        EXPECT_EQ(*(arc + 5), mono ? "0.000 g" : " 0.000 0.000 0.000 q"); // the black rim
    }
}

// The colour of the image at (x, y): 1 white, 0 black, -1 anything else.
int ink(const wxImage& image, int x, int y)
{
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    if (r == 255 && g == 255 && b == 255)
        return 1;
    if (r == 0 && g == 0 && b == 0)
        return 0;
    return -1;
}

// Whether an 8 x 8 window of the image about (cx, cy) shows the pattern (set bits white) under
// some shift of the grid.
bool showspattern(const wxImage& image, int cx, int cy, const unsigned char rows[8])
{
    for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx) {
            bool all = true;
            for (int r = 0; r < 8 && all; ++r)
                for (int k = 0; k < 8 && all; ++k)
                    all = ink(image, cx + k, cy + r) ==
                          ((rows[(r + dy) % 8] >> ((k + dx) % 8)) & 1);
            if (all)
                return true;
        }
    return false;
}

TEST_F(AtomsPlot, BlackAndWhiteDiscsShowTheFillPatterns)
{
    struct Case {
        int shade, series, entry;
    } cases[] = {{8, 0, 14},  {0, 0, 31},   {15, 0, 0},  {1, 32, 60},
                 {0, 32, 63}, {15, 32, 32}, {-4, 0, 31}, {40, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shade " << c.shade << " series " << c.series);
        ScopedDataSet caseData;
        types({{255, 0, 0, c.shade}});
        atoms({{0, 0, 0, 1, "A"}});
        AppState.outputMonochrome = 1;
        AppState.patternSeries = c.series;
        EXPECT_EQ(fillpatternseries() + fillpatternindex(c.shade), c.entry);
        const wxImage image = dcdrawing(400, 300, c.shade == 8 ? "atomsplot_shade8" : nullptr);
        EXPECT_TRUE(showspattern(image, 196, 146, fillPatterns[c.entry]));
        EXPECT_EQ(ink(image, 5, 5), 1); // white ground in black and white
    }
    const unsigned char fine8[8] = {0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11};
    EXPECT_EQ(std::memcmp(fillPatterns[14], fine8, 8), 0);
}

TEST(FillPatterns, PaperRisesWithThePatternNumberInEachSeries)
{
    for (int series : {0, 32}) {
        int previous = -1;
        for (int p = 0; p < 32; ++p) {
            int paper = 0;
            for (int r = 0; r < 8; ++r)
                paper += __builtin_popcount(fillPatterns[series + p][r]);
            SCOPED_TRACE(series + p);
            EXPECT_GE(paper, previous);
            previous = paper;
            if (p == 0) {
                EXPECT_EQ(paper, 0);
            }
            if (p == 31) {
                EXPECT_EQ(paper, 64);
            }
        }
    }
}

// A word of the line is the printed form of a number that is not finite.
bool hasnonfinite(const std::string& line)
{
    std::istringstream words(line);
    for (std::string w; words >> w;) {
        if (!w.empty() && (w[0] == '-' || w[0] == '+'))
            w.erase(0, 1);
        if (w == "nan" || w == "inf" || w == "infinity" || w == "NaN" || w == "Inf")
            return true;
    }
    return false;
}

TEST_F(AtomsPlot, DamagedDataDrawsWithoutHarm)
{
    const std::function<void()> damages[] = {
        [] { genat[0].typeIndex = 0; },
        [] { genat[1].typeIndex = 99; },
        [] { atomTypes[0].shade = 77; },
        [] { atomTypes[0].red = -5; },
        [] { totco[0].fcon = 1000; },
        [] { totco[0].value = 0.0; },
        [] { totco[0].value = -1.0; },
        [] { totco[0].atoms[2] = 55; },
        [] { ModelData.bondCoordCount = 5; },
        [] { ModelData.totalAtomCount = 0; },
        [] {
            ModelData.selectedMode = 9;
            ModelData.configModeCount[0] = 1;
            ModelData.atomPlotTitle = 1;
        },
        [] { genat[0].pos[1] = std::nan(""); },
        [] {
            ModelData.atomLabelMode = 2;
            std::memset(genat[0].label, 'x', sizeof genat[0].label);
        },
    };
    int i = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(i++);
        ScopedDataSet caseData;
        diatomic();
        AppState.outputMonochrome = i % 2;
        damage();
        // Each drawing still paints its background first, and no coordinate it sends to
        // the port or the PostScript is the text of a number that is not finite.
        const std::vector<std::string> ops = portdrawing(400, 300);
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[1], "paintrect 0 0 300 400");
        for (const std::string& line : ops)
            EXPECT_FALSE(hasnonfinite(line)) << line;
        for (const std::string& line : psdrawing(2400, 1800))
            EXPECT_FALSE(hasnonfinite(line)) << line;
        const wxImage image = dcdrawing(200, 150);
        EXPECT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), 200);
    }
}

TEST_F(AtomsPlot, NoAtomDrawsOnlyTheBackground)
{
    const std::vector<std::string> ops = portdrawing(400, 300);
    EXPECT_EQ(ops, (std::vector<std::string>{"fore 46260 46260 46260", "paintrect 0 0 300 400"}));
}

TEST_F(AtomsPlot, SpectraAreaIsErasedToWhiteThenDrawn)
{
    RecordingPort port;
    DrawPort* old = SetCurrentDrawPort(&port);
    AppState.outputDpi = 72.0;
    AppState.drawOriginX = 200.0;
    AppState.drawOriginY = 150.0;
    drawqdplot(1, {0, 0, 10, 10}, {5, 6, 100, 200}, 1);
    const size_t spectra = port.ops.size();
    drawqdplot(7, {0, 0, 10, 10}, {5, 6, 100, 200}, 1);
    SetCurrentDrawPort(old);
    ASSERT_GT(spectra, 2u);
    EXPECT_EQ(port.ops.size(), spectra); // other plots draw nothing
    EXPECT_EQ(port.ops[0], "back 65535 65535 65535");
    EXPECT_EQ(port.ops[1], "eraserect 5 6 100 200");
    // The spectra plot in 400 x 300 at 72 dpi: its axes start at the left edge of 32 dots.
    EXPECT_GE(std::count_if(port.ops.begin(), port.ops.end(),
                            [](const std::string& op) { return op.rfind("move 32 ", 0) == 0; }),
              2);
}

} // namespace
