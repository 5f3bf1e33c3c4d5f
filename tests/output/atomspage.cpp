// The atoms page of the print tests, its bitmap reference and the ink comparison.
#include "atomspage.h"

#include "plots/drawqdpage.h"
#include "platform/drawport.h"
#include "platform/ui/dcport.h"
#include "platform/ui/textmetrics.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>

namespace {

// The pixels within one pixel of a dark pixel of the image.
std::vector<char> dilateddark(const GreyImage& image)
{
    // Marks the 3x3 block around each dark pixel, clamped at the edges. For example, in a 5x5
    // image a dark pixel at (0,0) marks only (0..1, 0..1).
    const int w = image.width, h = image.height;
    std::vector<char> near(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!image.dark(x, y))
                continue;
            for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1); ++v)
                for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1); ++u)
                    near[static_cast<size_t>(v) * w + u] = 1;
        }
    return near;
}

} // namespace

AtomsPageTest::AtomsPageTest()
{
    // Light fills: the black rims, bonds, labels and titles stand out against them.
    types({{255, 200, 200, 3}, {255, 255, 190, 12}});
    atoms({{0, 0, 0.4, 1, "O1"}, {0, -1.3, -0.5, 2, "H2"}, {0, 1.3, -0.5, 2, "H3"}});
    bond(1, 2);
    bond(1, 3);
    modevectors({{0, 0, 0.1}, {0, -0.5, -0.4}, {0, 0.5, -0.4}});
    ModelDataBlock& m = ModelData;
    m.atomRadius = 0.35;
    m.atomLabelMode = 1;
    m.atomPlotTitle = 1;
    m.atomPlotScale = 1.0;
    m.atomFont.size = 12;
    std::strcpy(m.title, "Bent triatomic on paper");
    freq_ = {1595.0};
    ir_ = {0.25};
    raman_ = {0.5};
    depol_ = {0.125};
    // ModelData only points into these member vectors, so the vectors must outlive any drawing.
    // The destructor clears the pointers so they do not dangle after the fixture is gone.
    m.modeFreq[0] = freq_.data();
    m.modeIrIntensity[0] = ir_.data();
    m.modeRamanIntensity[0] = raman_.data();
    m.modeDepolRatio[0] = depol_.data();
}

AtomsPageTest::~AtomsPageTest()
{
    ModelDataBlock& m = ModelData;
    m.modeFreq[0] = m.modeIrIntensity[0] = m.modeRamanIntensity[0] = m.modeDepolRatio[0] =
        nullptr;
}

GreyImage atomspagereference(int width, int height, double dpi)
{
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DcDrawPort port(dc);
        // Both the current draw port and the current DC are swapped for this bitmap and restored
        // after drawing. The AppState fields set below are not restored.
        DrawPort* previousPort = SetCurrentDrawPort(&port);
        wxDC* previousDc = SetCurrentPort(&dc);
        AppState.printSource = 0;
        AppState.outputDpi = AppState.deviceDpi = dpi;
        AppState.outputDevice = 1;
        AppState.outputMonochrome = 0;
        drawqdpage(0, 0, width, height, 0, 0, width, height);
        SetCurrentPort(previousDc);
        SetCurrentDrawPort(previousPort);
    }
    const wxImage image = bitmap.ConvertToImage();
    GreyImage grey;
    grey.width = width;
    grey.height = height;
    grey.pixels.resize(static_cast<size_t>(width) * height);
    // Grey level uses 299/587/114 weights with integer division. Pure red (255,0,0) becomes
    // 255*299/1000 = 76.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey.pixels[static_cast<size_t>(y) * width + x] = static_cast<unsigned char>(
                (image.GetRed(x, y) * 299 + image.GetGreen(x, y) * 587 +
                 image.GetBlue(x, y) * 114) / 1000);
    return grey;
}

InkMatch matchink(const GreyImage& page, const GreyImage& reference, int x, int y, int slack)
{
    InkMatch best;
    std::vector<std::pair<int, int>> ink;
    for (int v = 0; v < reference.height; ++v)
        for (int u = 0; u < reference.width; ++u)
            if (reference.dark(u, v))
                ink.emplace_back(u, v);
    best.referenceInk = static_cast<int>(ink.size());
    // A reference with no dark pixels leaves best at its defaults, reporting referenceInk 0.
    if (ink.empty())
        return best;
    // Dilating the page lets a reference ink pixel count as found when page ink lies within one
    // pixel of it.
    const std::vector<char> nearPage = dilateddark(page);
    int bestCount = -1;
    // Tries every shift within slack of (x,y); slack 2 gives 25 shifts. Because the comparison is
    // a strict >, ties keep the first shift found, which is the lowest dy and then the lowest dx.
    // bestCount starts at -1, so some shift is always chosen.
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
            int count = 0;
            for (const auto& p : ink) {
                const int px = p.first + x + dx, py = p.second + y + dy;
                if (px >= 0 && py >= 0 && px < page.width && py < page.height &&
                    nearPage[static_cast<size_t>(py) * page.width + px])
                    ++count;
            }
            if (count > bestCount) {
                bestCount = count;
                best.x = x + dx;
                best.y = y + dy;
            }
        }
    // This is the share of reference ink that lands near page ink at the best shift.
    best.referenceFound = static_cast<double>(bestCount) / ink.size();
    const std::vector<char> nearReference = dilateddark(reference);
    // Checks the reverse direction: page ink inside the reference rectangle at the best shift
    // counts as found when it lies near reference ink. pageFound is 0 when that rectangle holds no
    // page ink.
    int pageInk = 0, found = 0;
    for (int v = 0; v < reference.height; ++v)
        for (int u = 0; u < reference.width; ++u) {
            const int px = u + best.x, py = v + best.y;
            if (px < 0 || py < 0 || px >= page.width || py >= page.height || !page.dark(px, py))
                continue;
            ++pageInk;
            found += nearReference[static_cast<size_t>(v) * reference.width + u];
        }
    best.pageFound = pageInk > 0 ? static_cast<double>(found) / pageInk : 0.0;
    return best;
}
