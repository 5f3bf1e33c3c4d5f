// Speed of the structure renderer on a memory bitmap beside a reference that draws the same
// circles, lines and texts with the same pens and brushes at precomputed places and order.
// Not a test: cmake --build build --target bench_atomsplot; xvfb-run -a build/tests/bench_atomsplot
#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "model/plotorder.h"
#include "model/plotsettings.h"
#include "plots/atomsplot.h"
#include "plots/plotprimitives.h"

#include "plots/bench/benchmain.h"

#include <wx/dcmemory.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kAtoms = 3000;
constexpr int kBonds = 4500;
constexpr int kTypes = 6;
constexpr int kWidth = 800, kHeight = 600;

// Fills the shared model tables with the structure both benchmarks draw, so the renderer and the
// reference always work on the same atoms, bonds and displacement vectors.
void buildstructure()
{
    plotsettings();
    ModelDataBlock& m = ModelData;
    BenchLcg rng{12345};
    growrecords(atomTypes, m.atomTypeCapacity, kTypes);
    for (int t = 0; t < kTypes; ++t) {
        // Colours stay within 0..255 for all six types; type 5, for example, gets red 200, green
        // 55 and blue 400 % 256 = 144.
        atomTypes[t].red = 40 * t;
        atomTypes[t].green = 255 - 40 * t;
        atomTypes[t].blue = (80 * t) % 256;
        atomTypes[t].shade = 2 * t;
    }
    m.atomTypeCount = kTypes;
    growrecords(genat, m.genatCapacity, kAtoms);
    // One zero-filled displacement record per atom; the loop below fills d and its length extra.
    atomVectors = static_cast<AtomVector*>(std::calloc(kAtoms, sizeof(AtomVector)));
    for (int i = 0; i < kAtoms; ++i) {
        // Each coordinate lies in [-15, 15), since next() returns values in [0, 1), and the fixed
        // seed gives the same structure on every run.
        for (double& p : genat[i].pos)
            p = 30.0 * (rng.next() - 0.5);
        // Type indices are 1-based and cycle through 1..6 (atom 7 gets 1 + 7 % 6 = 2); the
        // reference turns them into brush indices 0..5.
        genat[i].typeIndex = 1 + i % kTypes;
        // Labels repeat every 1000 atoms, C0 to C999.
        std::snprintf(genat[i].label, sizeof genat[i].label, "C%d", i % 1000);
        // Components lie in [-0.01, 0.01); extra stores the vector's length, which referenceops
        // scales by atomPlotScale.
        for (double& d : atomVectors[i].d)
            d = 0.02 * (rng.next() - 0.5);
        const double* d = atomVectors[i].d;
        atomVectors[i].extra = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    m.totalAtomCount = m.primaryAtomCount = kAtoms;
    m.totcoCapacity = 0;
    growrecords(totco, m.totcoCapacity, kBonds);
    for (int k = 0; k < kBonds; ++k) {
        // Bond k starts at atom 1 + k % 3000 (bond 3001 starts at atom 2) and ends at a random
        // atom in 1..3000.
        const int a = 1 + k % kAtoms, b = 1 + static_cast<int>(rng.next() * kAtoms) % kAtoms;
        totco[k].atoms[0] = a;
        // A bond that would join an atom to itself goes to the next atom instead (3000 wraps to
        // 1), so it never joins an atom to itself; referenceops divides by its length.
        totco[k].atoms[2] = b == a ? 1 + b % kAtoms : b;
        double s = 0;
        for (int i = 0; i < 3; ++i)
            s += std::pow(genat[a - 1].pos[i] - genat[totco[k].atoms[2] - 1].pos[i], 2);
        // The stored value is the straight-line distance between the two atoms.
        totco[k].value = std::sqrt(s);
        totco[k].fcon = 1;
    }
    m.totcoCount = m.bondCoordCount = kBonds;
    m.atomLabelMode = 1;
    m.configModeCount[0] = 1;
    m.selectedMode = 1;
    // The draw origin sits at the centre of the 800 by 600 bitmap, (400, 300).
    AppState.drawOriginX = kWidth / 2.0;
    AppState.drawOriginY = kHeight / 2.0;
    m.plotHeight = kHeight;
}

// One drawing call of the reference: a circle with its label, or a line, with its tools.
struct RefOp {
    enum Kind { Circle, Line } kind;
    int pen;            // 0 rim, 1 bond, 2 vector
    int brush;          // atom type (circles)
    int x1, y1, x2, y2; // line ends; a circle's left, top, diameter
    int cx, cy;         // a circle's label centre
    wxString label;
};

// Precomputes every circle, label and line in the renderer's drawing order with the same placement
// helpers, so the timed loop of BM_Reference does nothing but draw.
std::vector<RefOp> referenceops()
{
    fitplotscale(AppState.drawOriginX, AppState.drawOriginY, &AppState.outputScale);
    std::vector<int32_t> order;
    // Items above bondItemBase are bonds, item bondItemBase + 1 being totco[0]; all others are
    // 1-based atom numbers.
    sortplotitems(order);
    std::vector<RefOp> ops;
    const double r = ModelData.atomRadius, s = ModelData.atomPlotScale;
    for (int32_t item : order) {
        if (item > ModelData.bondItemBase) {
            const InternalCoord& c = totco[item - ModelData.bondItemBase - 1];
            const double* p = genat[c.atoms[0] - 1].pos;
            const double* q = genat[c.atoms[2] - 1].pos;
            // t is the fraction of the bond inside one atom circle; each end is moved by t towards
            // the other atom, so the line stops at both rims. With r 0.5 and a bond of 3, t is 1/6
            // and the line covers the middle two thirds. Only components 1 and 2 reach the screen.
            const double t = r / c.value;
            RefOp op{RefOp::Line, 1, 0, 0, 0, 0, 0, 0, 0, {}};
            plotdevicepoint(p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2]), &op.x1, &op.y1);
            plotdevicepoint(q[1] + t * (p[1] - q[1]), q[2] + t * (p[2] - q[2]), &op.x2, &op.y2);
            ops.push_back(op);
            continue;
        }
        const GeneratedAtom& a = genat[item - 1];
        RefOp circle{RefOp::Circle, 0, a.typeIndex - 1, 0, 0, 0, 0, 0, 0, wxString(a.label)};
        atomcirclebox(r, a.pos[1], a.pos[2], &circle.x1, &circle.y1, &circle.x2);
        plotdevicepoint(a.pos[1], a.pos[2], &circle.cx, &circle.cy);
        const double* d = atomVectors[item - 1].d;
        // d / extra is a unit vector, so the start below lies r from the centre along it and the
        // end r + len, len being the scaled displacement.
        const double len = s * atomVectors[item - 1].extra;
        RefOp vec{RefOp::Line, 2, 0, 0, 0, 0, 0, 0, 0, {}};
        plotdevicepoint(a.pos[1] + s * r / len * d[1], a.pos[2] + s * r / len * d[2], &vec.x1,
                        &vec.y1);
        plotdevicepoint(a.pos[1] + s * (r + len) / len * d[1],
                        a.pos[2] + s * (r + len) / len * d[2], &vec.x2, &vec.y2);
        // d[0] is the component off the screen plane: above -1e-5 the vector is drawn after the
        // circle and so over it; otherwise the circle covers it.
        if (d[0] > -1e-5) {
            ops.push_back(circle);
            ops.push_back(vec);
        } else {
            ops.push_back(vec);
            ops.push_back(circle);
        }
    }
    return ops;
}

// drawPort points at the local memory DC only while the loop runs and is reset before the DC goes
// out of scope.
void BM_Renderer(benchmark::State& state)
{
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    AppState.drawPort = &dc;
    for (auto _ : state)
        drawatomsplot(1, kDeviceDc);
    AppState.drawPort = nullptr;
}

void BM_Reference(benchmark::State& state)
{
    const std::vector<RefOp> ops = referenceops();
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    // Widths are rounded to the nearest integer: 0.02 * 72 + 0.5 = 1.94 gives 1.
    const int rim = static_cast<int>(ModelData.lineRim * 72 + 0.5);
    const int bondw = static_cast<int>(ModelData.lineBond * 72 + 0.5);
    const int vecw = static_cast<int>(ModelData.lineVector * 72 + 0.5);
    for (auto _ : state) {
        // The tools are made per drawing, as the renderer makes them.
        const wxPen pens[3] = {wxPen(*wxBLACK, rim), wxPen(*wxBLACK, bondw),
                               wxPen(wxColour(255, 0, 0), vecw)};
        std::vector<wxBrush> brushes;
        for (int t = 0; t < kTypes; ++t)
            brushes.emplace_back(wxColour(static_cast<unsigned char>(atomTypes[t].red),
                                          static_cast<unsigned char>(atomTypes[t].green),
                                          static_cast<unsigned char>(atomTypes[t].blue)));
        // Each pass clears to the same grey and sets the font, so every drawing starts from the
        // same state.
        dc.SetBackground(wxBrush(wxColour(180, 180, 180)));
        dc.Clear();
        dc.SetFont(wxFont(wxFontInfo(10).FaceName("Times New Roman")));
        for (const RefOp& op : ops) {
            dc.SetPen(pens[op.pen]);
            if (op.kind == RefOp::Line) {
                dc.DrawLine(op.x1, op.y1, op.x2, op.y2);
                continue;
            }
            dc.SetBrush(brushes[static_cast<size_t>(op.brush)]);
            // Width and height are both the diameter held in x2.
            dc.DrawEllipse(op.x1, op.y1, op.x2, op.x2);
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(op.label, &w, &h);
            // The label is centred on its point: a 20 by 12 text at (100, 50) is drawn from (90,
            // 44).
            dc.DrawText(op.label, op.cx - w / 2, op.cy - h / 2);
        }
    }
}

BENCHMARK(BM_Renderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond);

} // namespace

// buildstructure runs after the toolkit has started and before any benchmark.
int main(int argc, char** argv)
{
    return runplotbenchmarks(argc, argv, buildstructure);
}
