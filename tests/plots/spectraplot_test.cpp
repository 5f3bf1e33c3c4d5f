// The spectra plot on the devices: one IR mode drawn on the recording port with hand-derived
// sticks, ticks, labels and legend; the same plot in PostScript giving the same segments; the
// PostScript font line, the landscape turn and an escaped title; wavenumber labels that reach
// the last tick without running into each other; legend lines clear of the axis; a memory
// bitmap viewed as a screenshot.
#include "plots/spectraplot.h"

#include "output/psemit.h"
#include "output/pscapture.h"
#include "platform/recordport.h"
#include "platform/ui/dcport.h"
#include "plots/plotprimitives.h"
#include "plots/plottext.h"
#include "solve/spectrum_fixture.h"
#include "solve/spectralayout.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment& o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
};

// Lines of the recording port: every "move" followed by a "line".
std::vector<Segment> portsegments(const std::vector<std::string>& ops)
{
    std::vector<Segment> out;
    for (size_t i = 0; i + 1 < ops.size(); ++i) {
        int a, b, c, d;
        if (std::sscanf(ops[i].c_str(), "move %d %d", &a, &b) == 2 &&
            std::sscanf(ops[i + 1].c_str(), "line %d %d", &c, &d) == 2)
            out.push_back({a, b, c, d});
    }
    return out;
}

// Lines of PostScript: every "X Y m" followed by "X Y l".
std::vector<Segment> pssegments(const std::vector<std::string>& lines)
{
    std::vector<Segment> out;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        int a, b, c, d;
        char m = 0, l = 0;
        if (std::sscanf(lines[i].c_str(), "%d %d %c", &a, &b, &m) == 3 && m == 'm' &&
            std::sscanf(lines[i + 1].c_str(), "%d %d %c", &c, &d, &l) == 3 && l == 'l')
            out.push_back({a, b, c, d});
    }
    return out;
}

// Keeps the image as name.png in the folder KELNARO_SCREENSHOTS names, when it names one.
void keepscreenshot(const wxImage& image, const std::string& name)
{
    if (const char* dir = std::getenv("KELNARO_SCREENSHOTS")) {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        image.SaveFile(std::string(dir) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    }
}

bool contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

class SpectraPlot : public SpectrumDataSet {
protected:
    int32_t savedPrintMode = specPrintMode;
    SpectraPlot()
    {
        specPrintMode = 1;
        // 72 dpi, size 10: font 10, line 15, half 7, label band 17, half font 5, gap 14,
        // tick 7, left 32. One band (IR, resonance up): top 7 + 7 + 14 + 15 (legend) = 43,
        // bottom 300 - 17 - 10 - 5 - 14 = 254, slot 211, IR base 43 + round(189.9) = 233,
        // band height 189.9; 0-200 cm-1 over 400 - 64 dots: 1.68 dots per cm-1.
        plotoneinfraredmode();
        AppState.psPortrait = 1;
    }
    ~SpectraPlot() override { specPrintMode = savedPrintMode; }

    std::vector<std::string> portdrawing(int width, int height)
    {
        RecordingPort port;
        DrawPort* old = SetCurrentDrawPort(&port);
        drawspectraplot(kDevicePort, width, height, 0, 72.0, 0);
        SetCurrentDrawPort(old);
        return port.ops;
    }
    std::vector<std::string> psdrawing(int width, int height, double dpi)
    {
        PsCapture ps;
        drawspectraplot(kDevicePostScript, width, height, 1, dpi, 0);
        return ps.lines();
    }
    // One drawing at 72 dpi on a white memory bitmap of width x (height + yOffset), on the
    // toolkit context (device 0) or through the files' drawing port (device 1).
    wxImage bitmapdrawing(int device, int width, int height, int yOffset = 0)
    {
        wxBitmap bitmap(width, height + yOffset, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            DcDrawPort port(dc);
            DrawPort* old = SetCurrentDrawPort(&port);
            AppState.drawPort = &dc;
            drawspectraplot(device, width, height, 0, 72.0, yOffset);
            AppState.drawPort = nullptr;
            SetCurrentDrawPort(old);
        }
        return bitmap.ConvertToImage();
    }
};

const char* const kIrLegend =
    "IR: Species: AV.  Component: AV.  Width:  30.0 Max-int: 2.0000e+00 Min-trans:  0.990";

TEST_F(SpectraPlot, OneInfraredModeOnThePort)
{
    const std::vector<std::string> ops = portdrawing(400, 300);
    ASSERT_GE(ops.size(), 4u);
    EXPECT_EQ(ops[0], "fore 0 0 0");
    EXPECT_EQ(ops[1], "pen 1 1");
    EXPECT_EQ(ops[3], "size 10");
    const std::vector<Segment> segs = portsegments(ops);
    auto has = [&segs](Segment s) { return std::find(segs.begin(), segs.end(), s) != segs.end(); };
    EXPECT_TRUE(has({200, 233, 200, 43})); // the stick at 100 cm-1, full band height
    EXPECT_TRUE(has({32, 233, 32, 233}));  // the first sample joins itself
    // The curve's top at 100 cm-1 (sample 100), reached from sample 99.
    EXPECT_TRUE(has({198, 43, 200, 43}));
    for (int x : {32, 200, 368}) {
        EXPECT_TRUE(has({x, 29, x, 36})) << x;
        EXPECT_TRUE(has({x, 268, x, 261})) << x;
    }
    EXPECT_TRUE(has({32, 29, 369, 29}));
    EXPECT_TRUE(has({32, 268, 369, 268}));
    // Labels centred by their width (6 a character) at 300 - 17 - 5.
    for (const char* want : {"move 29 278", "move 191 278", "move 359 278"})
        EXPECT_TRUE(contains(ops, want)) << want;
    const auto legend = std::find(ops.begin(), ops.end(), std::string("text ") + kIrLegend);
    ASSERT_NE(legend, ops.end());
    // On the port the legend's baseline would be 7 + 15 + 15 = 37, below the top axis at
    // 43 - 14 = 29; its descenders (a quarter of the font, 3) stay a quarter line (3) above
    // the axis: baseline 29 - 3 - 3 = 23.
    EXPECT_EQ(*(legend - 1), "move 32 23");
    EXPECT_EQ(specPlotLeft, 32);
}

// A tick label: its left and right edge in dots and its number.
struct AxisLabel {
    double left, right;
    int value;
};

// The wavenumber labels of the recording port: "move X Y" then "text N"; each character is
// 6 units wide at size 10.
std::vector<AxisLabel> portlabels(const std::vector<std::string>& ops)
{
    std::vector<AxisLabel> out;
    for (size_t i = 1; i < ops.size(); ++i) {
        int x = 0, y = 0, v = 0;
        char rest = 0;
        if (std::sscanf(ops[i].c_str(), "text %d%c", &v, &rest) == 1 &&
            std::sscanf(ops[i - 1].c_str(), "move %d %d", &x, &y) == 2) {
            const double w = RecordingPort::kTextAdvance * std::to_string(v).size();
            out.push_back({double(x), x + w, v});
        }
    }
    return out;
}

// The labels of PostScript: "(N) ACROSS X lab", centred on X; Times-Roman's digits are half an
// em wide (its font metrics), the em being the font size in dots.
std::vector<AxisLabel> pslabels(const std::vector<std::string>& lines, double em)
{
    std::vector<AxisLabel> out;
    for (const std::string& l : lines) {
        int v = 0, across = 0, x = 0;
        char lab[4] = {};
        if (std::sscanf(l.c_str(), "(%d) %d %d %3s", &v, &across, &x, lab) == 4 &&
            std::string(lab) == "lab") {
            const double w = 0.5 * em * std::to_string(v).size();
            out.push_back({x - w / 2, x + w / 2, v});
        }
    }
    return out;
}

// Labels in order, none running into the next, from `first` to `last`.
void expectseparatelabels(const std::vector<AxisLabel>& labels, int first, int last)
{
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().value, first);
    EXPECT_EQ(labels.back().value, last);
    for (size_t i = 1; i < labels.size(); ++i) {
        EXPECT_GT(labels[i].value, labels[i - 1].value);
        EXPECT_GT(labels[i].left, labels[i - 1].right)
            << labels[i - 1].value << " runs into " << labels[i].value;
    }
}

// The labels reach the last tick of the range and never run into each other; where they fit
// side by side every tick (100 cm-1) has its label.
TEST_F(SpectraPlot, AxisLabelsReachTheLastTickAndNeverOverlap)
{
    struct Case {
        const char* name;
        double high;
        int width;
        int first, last;
        size_t count; // labels drawn
    } cases[] = {
        // (1000 - 64) / 4200 = 0.223 dots per cm-1: 22 dots per tick, a label of 24 dots and
        // a gap of 5 need two ticks.
        {"0-4200 in 1000 dots: every second tick", 4200.0, 1000, 0, 4200, 22},
        // 113.6 dots per tick: room for every label.
        {"0-1000 in 1200 dots: every tick", 1000.0, 1200, 0, 1000, 11},
        // 7.6 dots per tick: 29 dots need five ticks.
        {"0-4500 in 400 dots: every fifth tick", 4500.0, 400, 0, 4500, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData.specHighLimit = c.high;
        const std::vector<std::string> ops = portdrawing(c.width, 300);
        const std::vector<AxisLabel> labels = portlabels(ops);
        expectseparatelabels(labels, c.first, c.last);
        EXPECT_EQ(labels.size(), c.count);
        // The last label is centred on the last tick, at the right end of the axis.
        const std::vector<Segment> segs = portsegments(ops);
        const int lastX = c.width - 32;
        EXPECT_NE(std::find(segs.begin(), segs.end(), Segment{lastX, 29, lastX, 36}), segs.end());
        EXPECT_NEAR((labels.back().left + labels.back().right) / 2, lastX, 1.0);
        // A tick every 100 cm-1.
        const long ticks = std::count_if(segs.begin(), segs.end(), [](const Segment& g) {
            return g.y1 == 29 && g.y2 == 36 && g.x1 == g.x2;
        });
        EXPECT_EQ(ticks, static_cast<long>(c.high / 100) + 1);
    }

    // An 8-inch EPS frame at 300 dpi, 0-4000 cm-1: 55 dots per tick for labels of 83 dots
    // (a 10-point font is 41.7 dots).
    ModelData.specHighLimit = 4000.0;
    const std::vector<AxisLabel> labels = pslabels(psdrawing(2400, 1800, 300.0), 300.0 * 10 / 72);
    expectseparatelabels(labels, 0, 4000);
    EXPECT_EQ(labels.size(), 21u);
}

// However narrow the range, the axis carries at least three labels, equally spaced, each
// on its tick and none running into the next; a range of a few hundred cm-1 and more keeps
// its ticks every 100 cm-1.
TEST_F(SpectraPlot, EveryRangeShowsAtLeastThreeLabels)
{
    const struct {
        double low, high;
        int width;
    } cases[] = {
        {1690.0, 1770.0, 700}, {1690.0, 1770.0, 300}, {0.0, 200.0, 400},
        {120.0, 350.0, 500},   {1000.0, 1010.0, 400}, {3000.0, 3150.0, 250},
        {0.0, 4000.0, 400},    {450.0, 520.0, 1200},  {2995.0, 3004.0, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + "-" + std::to_string(c.high) + " cm-1 in " +
                     std::to_string(c.width) + " dots");
        ModelData.specLowLimit = c.low;
        ModelData.specHighLimit = c.high;
        const std::vector<std::string> ops = portdrawing(c.width, 300);
        const std::vector<AxisLabel> labels = portlabels(ops);
        ASSERT_GE(labels.size(), 3u);
        // Ticks of the upper axis: vertical lines from y 29 to 36 (see the fixture).
        std::vector<int> ticks;
        for (const Segment& g : portsegments(ops))
            if (g.y1 == 29 && g.y2 == 36 && g.x1 == g.x2)
                ticks.push_back(g.x1);
        // The axis runs over the width less 32 dots at each end: the dots per cm-1.
        const double perCm = (c.width - 64) / (c.high - c.low);
        const int spacing = labels[1].value - labels[0].value;
        for (size_t i = 0; i < labels.size(); ++i) {
            const AxisLabel& l = labels[i];
            EXPECT_GE(l.value, c.low);
            EXPECT_LE(l.value, c.high);
            if (i > 0) {
                EXPECT_EQ(l.value - labels[i - 1].value, spacing) << "at " << l.value;
                EXPECT_GT(l.left, labels[i - 1].right)
                    << labels[i - 1].value << " runs into " << l.value;
            }
            const double centre = (l.left + l.right) / 2.0;
            EXPECT_NEAR(centre, 32 + (l.value - c.low) * perCm, 1.0) << l.value;
            EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(),
                                    [&](int x) { return std::abs(x - centre) <= 1.0; }))
                << "no tick under " << l.value;
        }
        if (c.high - c.low >= 300.0) {
            EXPECT_EQ(ticks.size(), static_cast<size_t>(std::floor(c.high / 100.0) -
                                                        std::ceil(c.low / 100.0) + 1));
        }
    }
    ModelData.specLowLimit = 1690.0;
    ModelData.specHighLimit = 1770.0;
    keepscreenshot(bitmapdrawing(kDeviceDc, 700, 300), "spectraplot_narrow_range");
}

// The background of the spectra plot in PostScript is the spectra window's, white, not the
// atoms plot's colour; the atoms plot keeps its own; the box unticked fills nothing.
TEST_F(SpectraPlot, PostScriptBackgroundFollowsItsWindow)
{
    for (int k = 0; k < 3; ++k)
        ModelData.backgroundColour[k] = 180; // the examples' grey
    AppState.psMonochrome = 0;
    AppState.greyCorrection = 0;
    const struct {
        const char* name;
        int which, box;
        const char* fill; // the colour line before the fill; empty: no fill at all
    } cases[] = {
        {"spectra, box ticked", 1, 1, " 1.000 1.000 1.000 q"},
        {"atoms, box ticked", 0, 1, " 0.706 0.706 0.706 q"},
        {"spectra, box unticked", 1, 0, ""},
        {"atoms, box unticked", 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppState.psBackgroundCheck = c.box;
        AppState.outputPortrait = 1;
        PsCapture ps;
        drawpsplot(c.which, 0.0, 0.0, 600.0, 400.0);
        const std::vector<std::string> lines = ps.lines();
        const auto clip = std::find(lines.begin(), lines.end(), " clippath");
        if (*c.fill == 0) {
            EXPECT_EQ(clip, lines.end());
            continue;
        }
        ASSERT_NE(clip, lines.end());
        ASSERT_LT(clip + 2, lines.end());
        EXPECT_EQ(*(clip + 1), c.fill);
        EXPECT_EQ(*(clip + 2), "f");
    }
}

TEST_F(SpectraPlot, AxisLabelsOnTheToolkitContextStaySeparate)
{
    // 0-4200 cm-1 in 700 dots: the labels' ink comes in separate runs of columns, one a label.
    ModelData.specHighLimit = 4200.0;
    const wxImage image = bitmapdrawing(kDeviceDc, 700, 300);
    // Below the lower axis (268) and its ticks lie only the labels.
    std::vector<int> columns;
    for (int x = 0; x < image.GetWidth(); ++x) {
        bool ink = false;
        for (int y = 272; y < image.GetHeight() && !ink; ++y)
            ink = image.GetRed(x, y) < 128;
        if (ink)
            columns.push_back(x);
    }
    // The digits of one label lie at most two blank columns apart.
    std::vector<std::pair<int, int>> runs;
    for (int x : columns) {
        if (!runs.empty() && x <= runs.back().second + 3)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    // 15 dots per tick leave out labels (how many goes by the font's widths); 4200 stays at
    // the end, about the last tick at 700 - 32.
    ASSERT_GE(runs.size(), 5u);
    ASSERT_LE(runs.size(), 22u);
    EXPECT_NEAR((runs.back().first + runs.back().second) / 2.0, 668, 2);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_GE(runs[i].first - runs[i - 1].second, 4) << "labels " << i - 1 << " and " << i;
}

// The title and legend lines keep clear of the top axis, on the toolkit context (the window)
// and on the drawing port (the PNG and PICT files): title, IR and Raman lines at 72 dpi,
// font 10, put the axis at 7 + 7 + 14 + 3 x 15 - 14 = 59.
TEST_F(SpectraPlot, LegendLinesStayClearOfTheTopAxis)
{
    std::vector<double> depolRatio = {0.5};
    ModelData.modeDepolRatio[0] = depolRatio.data();
    raman = {1.0};
    ModelData.specChoices[5] = 1;
    ModelData.specPrintTitle = 1;
    std::strcpy(ModelData.title, "Legend lines above the axis gjpqy");
    for (int device : {kDeviceDc, kDevicePort}) {
        SCOPED_TRACE(device);
        const wxImage image = bitmapdrawing(device, 800, 400);
        auto inkinrow = [&image](int y) {
            int n = 0;
            for (int x = 0; x < image.GetWidth(); ++x)
                n += image.GetRed(x, y) < 128 ? 1 : 0;
            return n;
        };
        EXPECT_GT(inkinrow(59), 700) << "the axis line";
        EXPECT_EQ(inkinrow(58), 0);
        EXPECT_EQ(inkinrow(57), 0);
        int textRows = 0;
        for (int y = 0; y < 57; ++y)
            textRows += inkinrow(y) > 0 ? 1 : 0;
        EXPECT_GT(textRows, 16); // three lines of text above the axis
        keepscreenshot(image, "spectraplot_legend" + std::to_string(device));
    }
    ModelData.modeDepolRatio[0] = nullptr;
}

// Curves, sticks and observed spectra that reach beyond their band stay inside the plot frame
// between the two axes; in the window (64 dots of bar above the plot) nothing runs over the
// bar. NRVS band alone, 72 dpi, font 10, 0-200 cm-1 in 400 x 300 dots below the bar: the top
// axis at 7 + 7 + 14 + 15 (legend) - 14 = 29, the bottom one at 300 - 17 - 10 - 5 = 268, the
// axes from 32 to 32 + round(200 x 1.68 + 1) = 369; all 64 lower in the window.
TEST_F(SpectraPlot, CurvesStayInsideThePlotFrame)
{
    setmodes({{100.0, {1.0, 1.0, 1.0, 1.0}}});
    ModelData.specChoices[4] = 0;
    ModelData.specChoices[8] = 1;
    std::vector<double> x;
    for (double v = 0.0; v <= 200.0; v += 5.0)
        x.push_back(v);
    struct Case {
        const char* name;
        double observed; // the observed intensity, times the calculated maximum
        int barsOnly;
        int monochrome;  // black and white with dashed observed curves
    } cases[] = {
        {"observed far above the band", 40.0, 0, 0},
        {"observed far below the base line", -40.0, 0, 0},
        {"dashed observed far above", 40.0, 0, 1},
        {"sticks scaled past the top", 0.0, 1, 0},
    };
    const int bar = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setobserved(x, {std::vector<double>(x.size(), c.observed)});
        nrvsParams.normalization = 2; // a fixed scale: the data as given
        nrvsOrientations[0][0].scale = 1.0;
        ModelData.nrvsBarsOnly = c.barsOnly;
        ModelData.nrvsBarScale = 30.0;
        AppState.outputMonochrome = c.monochrome;
        ModelData.nrvsUseDashes = c.monochrome;
        AppState.dashLength = 0.1;
        AppState.dashRatio = 0.5;

        RecordingPort port;
        DrawPort* old = SetCurrentDrawPort(&port);
        drawspectraplot(kDevicePort, 400, 300, 0, 72.0, bar);
        SetCurrentDrawPort(old);
        const std::vector<Segment> segs = portsegments(port.ops);
        ASSERT_GT(segs.size(), 20u);
        for (const Segment& g : segs) {
            for (int px : {g.x1, g.x2})
                EXPECT_TRUE(px >= 32 && px <= 369) << px;
            for (int py : {g.y1, g.y2})
                EXPECT_TRUE(py >= 29 + bar && py <= 268 + bar) << py;
        }

        // The window's drawing: no ink over the bar or beyond the lower axis.
        const wxImage image = bitmapdrawing(kDeviceDc, 400, 300, bar);
        int inBar = 0, belowAxis = 0;
        for (int py = 0; py < image.GetHeight(); ++py)
            for (int px = 0; px < image.GetWidth(); ++px) {
                const bool ink = image.GetRed(px, py) < 128 || image.GetGreen(px, py) < 128;
                inBar += ink && py < bar ? 1 : 0;
                // Below the lower axis only the labels: columns of the curve's end at 369+.
                belowAxis += ink && py > 268 + bar + 1 && py < 268 + bar + 8 ? 1 : 0;
            }
        EXPECT_EQ(inBar, 0);
        EXPECT_EQ(belowAxis, 0);
    }
}

TEST_F(SpectraPlot, TransmissionAtTheFixedMaximumReachesTheBandHeight)
{
    // Resonance down: IR base at the top (43); the intensity equal to the fixed maximum gives
    // (1 - 10^log10(T0)) / (1 - T0) = 1 of the band height, round(189.9) = 190 dots down.
    ModelData.irResonanceUp = 0;
    ModelData.specMaxIntIr = 2.0;
    const std::vector<Segment> segs = portsegments(portdrawing(400, 300));
    auto has = [&segs](Segment s) { return std::find(segs.begin(), segs.end(), s) != segs.end(); };
    EXPECT_TRUE(has({198, 233, 200, 233}));
    EXPECT_TRUE(has({200, 43, 200, 233})); // the stick, linear
}

// On a printed page (the drawing port) a title and legend lines wider than the axis are set
// at a smaller size that ends them by the axis' right end, and the size comes back after.
TEST_F(SpectraPlot, PortLinesWiderThanTheAxisAreSetSmaller)
{
    std::string title = "A long title: ";
    while (title.size() < 80)
        title += "MnO2-layer ";
    title.resize(80);
    std::strcpy(ModelData.title, title.c_str());
    ModelData.specPrintTitle = 1;
    const std::vector<std::string> ops = portdrawing(400, 300);
    // 400 dots, the axis from 32 to 369: 337 dots of room; at size 10 a character is 6 wide.
    int size = 0, lines = 0, shrunk = 0;
    for (size_t i = 1; i < ops.size(); ++i) {
        std::sscanf(ops[i].c_str(), "size %d", &size);
        int x = 0, y = 0;
        if (ops[i].rfind("text ", 0) != 0 ||
            std::sscanf(ops[i - 1].c_str(), "move %d %d", &x, &y) != 2 || x != 32)
            continue;
        const int length = static_cast<int>(ops[i].size()) - 5;
        const int right = x + length * std::max(1, RecordingPort::kTextAdvance * size / 10);
        EXPECT_LE(right, 369) << ops[i];
        ++lines;
        shrunk += size < 10 ? 1 : 0;
    }
    EXPECT_EQ(lines, 2); // the title and the infrared legend
    EXPECT_GE(shrunk, 1);
    EXPECT_EQ(size, 10) << "the size stays small after the line";
}

TEST_F(SpectraPlot, PostScriptGivesTheSameSegments)
{
    AppState.psDpi = 72.0;
    const std::vector<Segment> port = portsegments(portdrawing(400, 300));
    const std::vector<std::string> ps = psdrawing(400, 300, 72.0);
    EXPECT_EQ(pssegments(ps), port);
    EXPECT_EQ(ps[0], "/Times-Roman-ISOLatin1 findfont 10.000000 scalefont setfont");
    EXPECT_TRUE(contains(ps, "(100) 283 200 lab"));
    // The legend one half line lower than the top margin, 7 + 15 + 7 = 29, would sit on
    // the axis; it moves up as on the port, to 23. The printer may shrink it to 7 dots of
    // its 10, the legible size at 72 dpi.
    const auto legend = std::find(ps.begin(), ps.end(),
                                  std::string("1 -1 scale (") + kIrLegend +
                                      ") 337 0.700 fitshow 1 -1 scale ");
    ASSERT_NE(legend, ps.end());
    EXPECT_EQ(*(legend - 1), "   32    23 m");
}

TEST_F(SpectraPlot, LandscapePostScriptTurnsEveryPoint)
{
    AppState.psDpi = 72.0;
    const std::vector<Segment> upright = pssegments(psdrawing(400, 300, 72.0));
    AppState.psPortrait = 0;
    const std::vector<std::string> ps = psdrawing(400, 300, 72.0);
    const std::vector<Segment> turned = pssegments(ps);
    ASSERT_EQ(turned.size(), upright.size());
    for (size_t i = 0; i < upright.size(); ++i) {
        const Segment& u = upright[i];
        EXPECT_EQ(turned[i], (Segment{300 - u.y1, u.x1, 300 - u.y2, u.x2}));
    }
    EXPECT_TRUE(contains(ps, "(100) 17 200 lab"));
    const auto legend = std::find(ps.begin(), ps.end(),
                                  std::string("1 -1 scale -90 rotate (") + kIrLegend +
                                      ") 337 0.700 fitshow 90 rotate 1 -1 scale ");
    ASSERT_NE(legend, ps.end());
    EXPECT_EQ(*(legend - 1), "  277    32 m"); // 300 - 23
}

TEST_F(SpectraPlot, PrinterFontAndEscapedLongTitle)
{
    std::string title = "A\\B (c) ";
    while (title.size() < 80)
        title += "(x)\\";
    title.resize(80);
    std::strcpy(ModelData.title, title.c_str());
    ModelData.specPrintTitle = 1;
    AppState.psDpi = 300.0;
    const std::vector<std::string> ps = psdrawing(1200, 900, 300.0);
    EXPECT_EQ(ps[0], "/Times-Roman-ISOLatin1 findfont 41.666668 scalefont setfont");
    std::string escaped;
    for (char c : title) {
        if (c == '\\' || c == '(' || c == ')')
            escaped += '\\';
        escaped += c;
    }
    // Kept to the room between the ends of the axis (1000 dots and the line's own width),
    // shrunk by the printer to no less than 5 points (21 dots at 300 dpi) of its 42 dots.
    EXPECT_TRUE(contains(ps, "1 -1 scale (" + escaped + ") 1001 0.500 fitshow 1 -1 scale "));
}

TEST_F(SpectraPlot, PostScriptFrameThenTheChosenPlot)
{
    // Atoms: the frame, then the origin taken the PostScript way round.
    AppState.psPortrait = 0;
    AppState.outputPortrait = 1;
    std::vector<std::string> ps;
    {
        PsCapture capture;
        drawpsplot(0, 5.0, 7.0, 1200.0, 900.4);
        ps = capture.lines();
    }
    ASSERT_GE(ps.size(), 9u);
    EXPECT_EQ(ps[0], "1 setlinecap 1 setlinejoin");
    EXPECT_EQ(ps[3], " 1200     0 l");
    EXPECT_EQ(ps[4], " 1200   900 l");
    EXPECT_EQ(AppState.outputPortrait, 0);
    EXPECT_DOUBLE_EQ(AppState.drawOriginX, 450.2);
    EXPECT_DOUBLE_EQ(AppState.drawOriginY, 600.0);
    EXPECT_EQ(ModelData.plotHeight, 900);
    EXPECT_EQ(specPlotHeight, 900);

    // Spectra in landscape: drawn 400 wide and 300 high, then turned on the page.
    AppState.psDpi = 72.0;
    {
        PsCapture capture;
        drawpsplot(1, 0.0, 0.0, 300.0, 400.0);
        ps = capture.lines();
    }
    EXPECT_EQ(specPlotHeight, 300);
    EXPECT_TRUE(contains(ps, "(100) 17 200 lab"));
}

TEST_F(SpectraPlot, NoPedForceConstantsSaySoInThePedBand)
{
    ModelData.pedCurvesOn = 1;
    const std::vector<std::string> ops = portdrawing(400, 300);
    EXPECT_TRUE(contains(ops, "text No FCONs selected - set in Parameters dialog"));
    EXPECT_EQ(ModelData.pedCurvesStale, 1);
}

// A device-0 drawing with all its parts, kept as a screenshot when KELNARO_SCREENSHOTS names
// a folder.
TEST_F(SpectraPlot, MemoryBitmapDrawingOfEveryBand)
{
    setmodes({{150.0, {0.3, 0.1, 0.1, 0.1}},
              {420.0, {0.8, 0.3, 0.3, 0.2}},
              {610.0, {0.2, 0.1, 0.0, 0.1}},
              {880.0, {0.5, 0.2, 0.2, 0.1}}});
    ir = {1.0, 0.2, 0.6, 0.9};
    raman = {0.3, 1.0, 0.4, 0.2};
    ped = {0.9, 0.1, 0.0, 0.0, 0.2, 0.7, 0.1, 0.0, 0.5, 0.2, 0.3, 0.0, 0.1, 0.1, 0.4, 0.4};
    std::vector<double> depolRatio = {0.75, 0.1, 0.5, 0.3};
    ModelData.modeDepolRatio[0] = depolRatio.data();
    ModelData.specHighLimit = 1000.0;
    ModelData.specChoices[5] = 1;
    ModelData.specChoices[8] = 1;
    ModelData.irResonanceUp = 0;
    ModelData.specPrintTitle = 1;
    std::strcpy(ModelData.title, "Four modes: IR, Raman, NRVS, observed and PED");
    ModelData.pedCurvesOn = 1;
    ModelData.specKind = 0;
    ModelData.pedLineWidth = 25;
    const int colours[3][3] = {{0, 0, 255}, {0, 160, 0}, {200, 0, 200}};
    for (int k = 0; k < 3; ++k) {
        ModelData.pedCurveCount[k] = 1;
        ModelData.pedCurveFcons[k][0] = k + 1;
        for (int i = 0; i < 3; ++i)
            ModelData.pedCurveColour[k][i] = colours[k][i];
    }
    std::vector<double> x, y;
    for (double v = 100.0; v <= 950.0; v += 5.0) {
        x.push_back(v);
        y.push_back(std::exp(-std::pow((v - 430.0) / 30.0, 2)) + 0.5 * std::exp(-std::pow((v - 870.0) / 25.0, 2)));
    }
    setobserved(x, {y});
    nrvsParams.normalization = 2;
    nrvsOrientations[0][0].scale = 0.02;

    const wxImage image = bitmapdrawing(kDeviceDc, 800, 600);
    int red = 0, black = 0, blue = 0;
    for (int py = 0; py < image.GetHeight(); ++py)
        for (int px = 0; px < image.GetWidth(); ++px) {
            const int r = image.GetRed(px, py), g = image.GetGreen(px, py), b = image.GetBlue(px, py);
            red += r > 200 && g < 60 && b < 60;
            black += r < 60 && g < 60 && b < 60;
            blue += r < 60 && g < 60 && b > 200;
        }
    EXPECT_GT(red, 100);   // the observed NRVS curve
    EXPECT_GT(black, 1000); // curves, sticks, axes, text
    EXPECT_GT(blue, 50);    // PED curve 1
    keepscreenshot(image, "spectraplot_all");
}

} // namespace

namespace {

// A whole page (prolog, frame and the landscape plot with a title holding "(", ")" and "\")
// rendered by Ghostscript: no error, and the title comes back as text.
TEST_F(SpectraPlot, GhostscriptRendersAPageAndGivesTheTitleBack)
{
    if (std::system("gs -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Ghostscript is not installed";
    std::string title = "Title (one) \\ two ";
    while (title.size() < 80)
        title += "x";
    std::strcpy(ModelData.title, title.c_str());
    ModelData.specPrintTitle = 1;
    AppState.psDpi = 300.0;
    AppState.psPortrait = 0;
    AppState.outputPortrait = 0;
    AppState.psBackgroundCheck = 1;
    ModelData.backgroundColour[0] = ModelData.backgroundColour[1] = ModelData.backgroundColour[2] = 255;

    char dir[] = "/tmp/spectrapsXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string ps = std::string(dir) + "/page.ps", txt = std::string(dir) + "/page.txt";
    FILE* f = std::fopen(ps.c_str(), "w");
    ASSERT_NE(f, nullptr);
    FILE* previous = AppState.psFile;
    AppState.psFile = f;
    std::fputs("%!PS-Adobe-3.0\n", f);
    psprolog();
    // Letter page, dots at 300 dpi, y down from the top-left corner of a 10 x 7.5 in. frame.
    std::fputs("36 756 translate 0.24 -0.24 scale\n", f);
    drawpsplot(1, 0.0, 0.0, 2250.0, 3000.0);
    std::fputs("end showpage\n", f);
    AppState.psFile = previous;
    std::fclose(f);

    const std::string run = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=" + txt +
                            " " + ps + " > " + std::string(dir) + "/gs.log 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0);
    std::ifstream in(txt);
    std::stringstream text;
    text << in.rdbuf();
    std::ifstream logIn(std::string(dir) + "/gs.log");
    std::stringstream log;
    log << logIn.rdbuf();
    EXPECT_EQ(log.str().find("Error"), std::string::npos) << log.str();
    std::string flat;
    for (char c : text.str())
        if (c != '\n' && c != '\r')
            flat += c;
    EXPECT_NE(flat.find("Title (one) \\ two"), std::string::npos) << text.str();
    std::system(("rm -rf " + std::string(dir)).c_str());
}

} // namespace
