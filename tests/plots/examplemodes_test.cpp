// The shipped examples' modes in the plots: every displacement vector of every mode lies
// inside the frame of the window, the raster file, the printed page and PostScript, and the
// texts of the atoms and the spectra plot in a small raster file keep a legible size.
#include "app/calcdriver.h"
#include "app/datafile.h"
#include "app/settingsfixture.h"
#include "base/teardown.h"
#include "model/mdsfile.h"
#include "plotdevices.h"
#include "plots/spectraplot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The smallest text size the plots may shrink a line to, in dots.
constexpr int kLegibleDots = 7;

// The vector colour the tests give the plots, as the port records it (16 bits per component):
// a colour nothing else in the plot has.
constexpr int kVectorRgb[3] = {1, 2, 3};
const char* const kVectorFore = "fore 257 514 771";

class ExampleModes : public StartedProgramTest {
protected:
    // The example calculated, its vectors drawn in their own colour under the plot's title.
    void opencalculate(const std::string& name)
    {
        StartedProgramTest::opencalculate(name);
        if (HasFatalFailure())
            return;
        ASSERT_GT(ModelData.configModeCount[0], 0);
        for (int k = 0; k < 3; ++k)
            ModelData.vectorColour[k] = kVectorRgb[k];
        ModelData.plotTitleEnabled = 1;
    }

    static bool selectmode(int32_t mode)
    {
        ModelData.selectedMode = mode;
        return readmodevectors(mode);
    }
};

// The lines the port drew in the vector colour.
struct Line {
    int x1, y1, x2, y2;
};
std::vector<Line> vectorlines(const std::vector<std::string>& ops)
{
    std::vector<Line> out;
    bool vector = false;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].rfind("fore ", 0) == 0)
            vector = ops[i] == kVectorFore;
        Line l{};
        if (vector && i + 1 < ops.size() &&
            std::sscanf(ops[i].c_str(), "move %d %d", &l.x1, &l.y1) == 2 &&
            std::sscanf(ops[i + 1].c_str(), "line %d %d", &l.x2, &l.y2) == 2)
            out.push_back(l);
    }
    return out;
}

// PostScript lines "X Y m" then "X Y l" drawn after the vector colour was set, up to the
// next colour.
std::vector<Line> pslines(const std::vector<std::string>& lines)
{
    std::vector<Line> out;
    bool vector = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        double r = 0, g = 0, b = 0;
        if (std::sscanf(lines[i].c_str(), "%lf %lf %lf q", &r, &g, &b) == 3)
            vector = std::abs(r - 1 / 255.0) < 1e-3 && std::abs(g - 2 / 255.0) < 1e-3 &&
                     std::abs(b - 3 / 255.0) < 1e-3;
        Line l{};
        char m = 0, n = 0;
        if (vector && std::sscanf(lines[i].c_str(), "%d %d %c", &l.x1, &l.y1, &m) == 3 &&
            m == 'm' && std::sscanf(lines[i + 1].c_str(), "%d %d %c", &l.x2, &l.y2, &n) == 3 &&
            n == 'l')
            out.push_back(l);
    }
    return out;
}

void expectinside(const std::vector<Line>& lines, int width, int height)
{
    for (const Line& l : lines)
        for (const auto& [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
            EXPECT_GE(x, 0) << "vector end (" << x << ", " << y << ")";
            EXPECT_LE(x, width) << "vector end (" << x << ", " << y << ")";
            EXPECT_GE(y, 0) << "vector end (" << x << ", " << y << ")";
            EXPECT_LE(y, height) << "vector end (" << x << ", " << y << ")";
        }
}

// The frames: the atoms window at its start-up size less its bar, the raster file's 3 x 3 in.
// at 96 dpi, a wide and a tall window.
const struct Frame {
    int width, height;
} kFrames[] = {{316, 300}, {288, 288}, {600, 220}, {220, 600}};

// Every displacement vector of every mode of water and ammonia lies inside the frame on the
// port (window, raster file, print) and in PostScript, upright and turned.
TEST_F(ExampleModes, EveryVectorEndLiesInsideTheFrame)
{
    for (const char* name : {"water.knr", "ammonia.knr"}) {
        SCOPED_TRACE(name);
        opencalculate(name);
        const int32_t modes = ModelData.configModeCount[0];
        int drawn = 0;
        for (int32_t mode = 1; mode <= modes; ++mode) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            ASSERT_TRUE(selectmode(mode));
            for (const Frame& f : kFrames) {
                SCOPED_TRACE(std::to_string(f.width) + " x " + std::to_string(f.height));
                const std::vector<Line> lines = vectorlines(portdrawing(f.width, f.height));
                drawn += static_cast<int>(lines.size());
                expectinside(lines, f.width, f.height);
                for (const int portrait : {1, 0}) {
                    SCOPED_TRACE(portrait ? "upright PostScript" : "turned PostScript");
                    AppState.psDpi = 300.0;
                    AppState.psPortrait = AppState.outputPortrait = portrait;
                    // Three times the dots: the PostScript frame at 300 dpi, given across
                    // and down as the page has it.
                    const int w = 3 * f.width, h = 3 * f.height;
                    const std::vector<Line> ps = pslines(psdrawing(w, h));
                    drawn += static_cast<int>(ps.size());
                    expectinside(ps, w, h);
                }
            }
        }
        EXPECT_GT(drawn, 0) << "no vector drawn";
        freecalcarrays();
    }
}

// A port that records the text size of every text it draws, with its position and width.
struct DrawnText {
    std::string text;
    int x, size, width;
};
class TextSizePort : public DcDrawPort {
public:
    using DcDrawPort::DcDrawPort;
    std::vector<DrawnText> texts;
    void SetTextSize(int size) override
    {
        size_ = size;
        DcDrawPort::SetTextSize(size);
    }
    void MoveTo(int x, int y) override
    {
        x_ = x;
        DcDrawPort::MoveTo(x, y);
    }
    void DrawText(const char* text, int length) override
    {
        texts.push_back(
            {std::string(text, static_cast<size_t>(length)), x_, size_, TextWidth(text, length)});
        DcDrawPort::DrawText(text, length);
    }

private:
    int size_ = 0, x_ = 0;
};

// Draws plot `which` (0 atoms, 1 spectra) as the raster file does, side x side dots at 96 dpi,
// and returns the texts drawn.
std::vector<DrawnText> rastertexts(int which, int kSide, const std::string& shot)
{
    AppState.outputDpi = 96.0;
    wxBitmap bitmap(kSide, kSide, 24);
    std::vector<DrawnText> texts;
    {
        wxMemoryDC dc(bitmap);
        TextSizePort port(dc);
        DrawPort* old = SetCurrentDrawPort(&port);
        AppState.drawOriginX = AppState.drawOriginY = kSide / 2.0;
        drawqdplot(which, PortRect{0, 0, kSide, kSide}, PortRect{0, 0, kSide, kSide}, 1);
        SetCurrentDrawPort(old);
        texts = port.texts;
    }
    if (const char* dir = std::getenv("KELNARO_SCREENSHOT_DIR")) {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        bitmap.ConvertToImage().SaveFile(wxString::Format("%s/%s.png", dir, shot.c_str()),
                                         wxBITMAP_TYPE_PNG);
    }
    return texts;
}

// The atoms caption and the spectra legend in the raster file's default 3 x 3 in. at 96 dpi,
// and in 2 x 2 in.: no text smaller than 7 dots, and none reaching past the frame; the mode
// line of the atoms caption goes on over more lines rather than lose a field.
TEST_F(ExampleModes, RasterTextsKeepALegibleSize)
{
    opencalculate("water.knr");
    ASSERT_TRUE(selectmode(1));
    ModelData.atomPlotTitle = 1;
    ModelData.specPrintTitle = 1;
    ModelData.specPrintSpecies = 1;
    ModelData.specChoices[4] = 1; // infrared and Raman averages, with their legend lines
    ModelData.specChoices[5] = 1;
    for (const int side : {288, 192}) {
        for (const int which : {0, 1}) {
            const std::string name = (which == 0 ? "raster_atoms_" : "raster_spectra_") +
                                     std::to_string(side);
            SCOPED_TRACE(name);
            const std::vector<DrawnText> texts = rastertexts(which, side, name);
            ASSERT_FALSE(texts.empty());
            bool mode = false;
            std::string all;
            for (const DrawnText& t : texts) {
                SCOPED_TRACE(t.text);
                EXPECT_GE(t.size, kLegibleDots);
                EXPECT_LE(t.x + t.width, side);
                mode = mode || t.text.rfind("Mode No. 1", 0) == 0 || t.text.rfind("IR: ", 0) == 0;
                all += t.text + " ";
            }
            EXPECT_TRUE(mode) << "the mode line or the infrared legend is missing";
            if (which == 0) {
                EXPECT_NE(all.find("Depol:"), std::string::npos) << all;
            }
        }
    }
}

} // namespace
