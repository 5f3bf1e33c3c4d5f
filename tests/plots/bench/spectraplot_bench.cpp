// Speed of the spectra drawing on a memory bitmap (3,000 modes; IR, Raman, NRVS as a Voigt
// line, four PED curves) beside a reference that draws the same polylines and sticks from
// precomputed points on the same kind of bitmap.
// Not a test: cmake --build build --target bench_spectraplot; xvfb-run -a build/tests/bench_spectraplot
#include "base/appstate.h"
#include "base/modeldata.h"
#include "plots/plotprimitives.h"
#include "plots/spectraplot.h"
#include "solve/spectralayout.h"

#include "plots/bench/benchmain.h"

#include <wx/dcmemory.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kModes = 3000;
constexpr int kWidth = 1200, kHeight = 800;

// These vectors own the arrays that ModelData points into through data(); they live at namespace
// scope so the pointers stay valid for the whole run, and they must not be resized after
// buildmodes.
std::vector<double> freq, irI, ramanI, depol, nrvsF, pedF;
std::vector<int32_t> speciesOf;

void buildmodes()
{
    BenchLcg rng{4242};
    freq.resize(kModes);
    irI.resize(kModes);
    ramanI.resize(kModes);
    depol.resize(kModes);
    // Four factors per mode: mode m's j-th is at index 4 * m + j.
    nrvsF.resize(4 * kModes);
    pedF.resize(4 * kModes);
    speciesOf.assign(kModes, 1);
    for (int m = 0; m < kModes; ++m) {
        // Frequencies fall in [20, 1420), inside the 0..1500 range set below.
        freq[m] = 20.0 + 1400.0 * rng.next();
        irI[m] = rng.next();
        ramanI[m] = rng.next();
        // Depolarisation ratios lie in [0, 0.75).
        depol[m] = 0.75 * rng.next();
        for (int j = 0; j < 4; ++j) {
            nrvsF[4 * m + j] = rng.next();
            pedF[4 * m + j] = rng.next();
        }
    }
    ModelDataBlock& d = ModelData;
    d.configModeCount[0] = d.modeCount = kModes;
    d.modeFreq[0] = freq.data();
    d.modeIrIntensity[0] = irI.data();
    d.modeRamanIntensity[0] = ramanI.data();
    d.modeDepolRatio[0] = depol.data();
    d.modeNrvsFactor[0] = nrvsF.data();
    d.modePedFraction[0] = pedF.data();
    d.modeSpecies = speciesOf.data();
    d.nrvsEnabled = 1;
    d.nrvsActiveAtomCount = 1;
    nrvsParams.lineShape = 2;
    nrvsParams.lineWidth = 12.0;
    nrvsParams.voigtFraction = 0.4;
    d.specLowLimit = 0.0;
    d.specHighLimit = 1500.0;
    d.specChoices[4] = d.specChoices[5] = d.specChoices[8] = 1;
    d.specFont.size = 10;
    d.specPrintSpecies = d.specPrintTitle = 1;
    d.pedCurvesOn = 1;
    d.specKind = 1;
    // Four PED curves, curve k following force constant k + 1; its colour has component k % 3 at
    // 200, so curves 0 and 3 share one colour.
    for (int k = 0; k < 4; ++k) {
        d.pedCurveCount[k] = 1;
        d.pedCurveFcons[k][0] = k + 1;
        d.pedCurveColour[k][k % 3] = 200;
    }
    AppState.outputDpi = 72.0;
}

// The points the drawing joins, computed once: every curve as a polyline and every stick.
struct Reference {
    std::vector<std::vector<wxPoint>> curves;
    std::vector<std::pair<wxPoint, wxPoint>> sticks;
};

// Asks the same setup, layout and sampling functions for the 1200 by 800, 72-dpi picture, so the
// reference joins the same points the plot is laid out on.
Reference referencepoints()
{
    Reference r;
    const SpectraSetup setup = spectrasetup(72.0);
    const SpectraLayout l = spectralayout(setup, kWidth, kHeight, 72.0, 0);
    const SpectraSamples s = spectrasamples(setup, l);
    // Sample i becomes (samplex(i), base - round(v * bandHeight / max)): v equal to max sits
    // bandHeight above its base, v of zero on it.
    auto curve = [&](const std::vector<double>& v, int base, double max) {
        std::vector<wxPoint> p;
        for (size_t i = 0; i < v.size(); ++i)
            p.emplace_back(l.samplex(static_cast<int>(i)),
                           base - static_cast<int>(v[i] * l.bandHeight / max + 0.5));
        r.curves.push_back(p);
    };
    curve(s.ir, l.irBase, s.maxIr);
    curve(s.raman, l.ramanBase, s.maxRaman);
    // The depolarisation curve shares the Raman band and its scale.
    curve(s.depol, l.ramanBase, s.maxRaman);
    curve(s.nrvs, l.nrvsBase, s.maxNrvs);
    // s.ped holds the four fractions per sample; this gathers fraction k of every sample into one
    // curve drawn up from the bottom.
    for (int k = 0; k < 4; ++k) {
        std::vector<double> v;
        for (const auto& p : s.ped)
            v.push_back(p[static_cast<size_t>(k)]);
        curve(v, l.bottom, s.pedMax);
    }
    // Three sticks 40 pixels tall per mode, one in each band, 9000 in all.
    for (int m = 0; m < kModes; ++m)
        for (int base : {l.irBase, l.ramanBase, l.nrvsBase}) {
            const int x = l.wavenumberx(freq[m]);
            r.sticks.push_back({wxPoint(x, base), wxPoint(x, base - 40)});
        }
    return r;
}

void BM_SpectraPlot(benchmark::State& state)
{
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    // drawPort names the bitmap's DC only for the loop, since the DC is a local that goes out of
    // scope afterwards.
    AppState.drawPort = &dc;
    for (auto _ : state) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        drawspectraplot(kDeviceDc, kWidth, kHeight, 0, 72.0, 0);
    }
    AppState.drawPort = nullptr;
}

void BM_Reference(benchmark::State& state)
{
    const Reference r = referencepoints();
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const wxPen pen(*wxBLACK, 1);
        dc.SetPen(pen);
        // A curve of n points gives n - 1 segments; one with fewer than two points draws nothing.
        for (const auto& c : r.curves)
            for (size_t i = 1; i < c.size(); ++i)
                dc.DrawLine(c[i - 1], c[i]);
        for (const auto& s : r.sticks)
            dc.DrawLine(s.first, s.second);
    }
}

BENCHMARK(BM_SpectraPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond);

} // namespace

// buildmodes fills the data after the toolkit starts and before any benchmark runs.
int main(int argc, char** argv)
{
    return runplotbenchmarks(argc, argv, buildmodes);
}
