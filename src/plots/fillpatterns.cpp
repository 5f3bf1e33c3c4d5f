// The bitmaps of the fill patterns of black-and-white atoms, made once and kept.
#include "plots/fillpatterns.h"

#include "base/appstate.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>

// Owned here: each entry is made with new by buildfillpatterns and deleted by freefillpatterns,
// which also nulls it, so a later paintpatterndisc draws nothing.
wxBitmap* patternBitmaps[kFillPatternCount] = {};
int patternsBuilt = 0;

namespace {
constexpr int kPatternSize = 8;
constexpr int kFullPaper = 31;
constexpr unsigned char kPaper = 255, kInk = 0;

wxBitmap* makepatternbitmap(const unsigned char rows[kPatternSize])
{
    wxImage image(kPatternSize, kPatternSize);
    for (int r = 0; r < kPatternSize; ++r)
        for (int k = 0; k < kPatternSize; ++k) {
            // Bit k of row byte r is column k: a set bit gives a white dot, a clear bit a black
            // one.
            const unsigned char v = (rows[r] >> k & 1) != 0 ? kPaper : kInk;
            image.SetRGB(k, r, v, v, v);
        }
    return new wxBitmap(image);
}
} // namespace

void buildfillpatterns()
{
    // A second call keeps the existing bitmaps rather than making and leaking a new set.
    if (patternsBuilt != 0)
        return;
    for (int i = 0; i < kFillPatternCount; ++i)
        patternBitmaps[i] = makepatternbitmap(fillPatterns[i]);
    patternsBuilt = 1;
}

void freefillpatterns()
{
    for (wxBitmap*& b : patternBitmaps) {
        delete b;
        b = nullptr;
    }
    patternsBuilt = 0;
}

void paintpatterndisc(wxDC& dc, int left, int top, int diameter, int p)
{
    if (diameter <= 0 || p < 0 || p >= kFillPatternCount || patternBitmaps[p] == nullptr)
        return;
    const wxImage pattern = patternBitmaps[p]->ConvertToImage();
    wxImage ink(diameter, diameter);
    ink.SetAlpha();
    const double half = diameter / 2.0;
    // The pattern is sampled at device coordinates modulo 8, so discs side by side share one grid;
    // the double modulo keeps negatives in range, e.g. -3 gives 5.
    auto modulo = [](int a) { return ((a % kPatternSize) + kPatternSize) % kPatternSize; };
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x) {
            const double dx = x + 0.5 - half, dy = y + 0.5 - half;
            // The test uses each dot's centre: for diameter 4 the corner dot lies 1.5 from the
            // centre on both axes, 4.5 > 4, so it stays transparent.
            const bool inside = dx * dx + dy * dy <= half * half;
            const bool paper = pattern.GetRed(modulo(left + x), modulo(top + y)) == kPaper;
            ink.SetRGB(x, y, kInk, kInk, kInk);
            ink.SetAlpha(x, y, inside && !paper ? wxIMAGE_ALPHA_OPAQUE : wxIMAGE_ALPHA_TRANSPARENT);
        }
    dc.DrawBitmap(wxBitmap(ink), left, top, true);
}

int fillpatternindex(int shade)
{
    shade = std::clamp(shade, 0, kShadeCount - 1);
    const int p = 2 * (kShadeCount - 1 - shade);
    return p == kFullPaper - 1 ? kFullPaper : p;
}

int fillpatternseries()
{
    return AppState.patternSeries == kFillSeriesLength ? kFillSeriesLength : 0;
}
