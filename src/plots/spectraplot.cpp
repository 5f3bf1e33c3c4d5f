// Drawing of the spectra plot on the device context, the drawing port and PostScript; the
// numbers it draws come from solve/spectralayout.
#include "plots/spectraplot.h"

#include "base/appstate.h"
#include "base/fontrecord.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "output/psemit.h"
#include "platform/drawport.h"
#include "plots/atomsplot.h"
#include "plots/plotprimitives.h"
#include "plots/plottext.h"
#include "solve/spectralayout.h"
#include "solve/spectrumfuncs.h"
#include "solve/nrvsspectrum.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kTickSpacing = 100.0; // cm-1 between two ticks of the wavenumber axes
constexpr int kMostTicks = 100000;     // a bound on the ticks of an absurd range
// Widths of Times-Roman in ems (its font metrics): every digit, the minus; and how far its
// descenders reach below the baseline, with a little room.
constexpr double kPsDigitEm = 0.5;
constexpr double kPsMinusEm = 0.333;
constexpr double kDescenderEm = 0.25;

// What one drawing holds while it runs: its arithmetic, the device-0 pens and the wavenumber
// range the observed curves are clipped to.
struct Drawing {
    int device = 0;
    SpectraSetup setup;
    SpectraLayout layout;
    wxPen mainPen, obsPen;
    wxPen pedPen[kPedCurves];
    int qdTextSize = 0; // text size in dots of the port and of PostScript
    double dpi = 72.0; // dots per inch of the drawing
    // The plot frame, between the two wavenumber axes: every curve and stick is clipped to it.
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
};
Drawing* current = nullptr;

wxDC* dcof()
{
    return static_cast<wxDC*>(AppState.drawPort);
}

int penwidth()
{
    return std::max(1, roundtoint(AppState.outputDpi * ModelData.specDrawLineWidth));
}

// Colour of the observed curves; black while black-and-white.
void observedcolour(const Drawing& d)
{
    switch (d.device) {
    case kDeviceDc:
        setpencolour(kDeviceDc, false, &d.obsPen, 255, 0, 0);
        break;
    case kDevicePort:
        setpencolour(kDevicePort, false, nullptr, 255, 0, 0);
        break;
    case kDevicePostScript:
        psstroke();
        psnewpath();
        if (AppState.outputMonochrome != 0 || AppState.psMonochrome != 0)
            pssetgray(0.0);
        else
            setpencolour(kDevicePostScript, false, nullptr, 255, 0, 0);
        break;
    default:
        break;
    }
}

void backtoblack(const Drawing& d)
{
    if (d.device == kDevicePostScript) {
        psstroke();
        psnewpath();
        if (AppState.psMonochrome != 0)
            pssetgray(0.0);
        else
            setpencolour(kDevicePostScript, false, nullptr, 0, 0, 0);
        return;
    }
    if (d.device == kDevicePort) {
        // Black is set even in black-and-white, where no other colour was.
        if (DrawPort* port = CurrentDrawPort())
            port->SetForeColour(portcolour(0, 0, 0));
        return;
    }
    setpencolour(d.device, false, &d.mainPen, 0, 0, 0);
}

// One line of a curve, the part inside the plot frame of the current drawing (Liang and
// Barsky's clipping of a segment against a rectangle); a line wholly inside stays as given.
void curveline(int device, int x1, int y1, int x2, int y2)
{
    if (current == nullptr) {
        devline(device, x1, y1, x2, y2);
        return;
    }
    const Drawing& d = *current;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x1 - d.frameLeft), double(d.frameRight - x1),
                         double(y1 - d.frameTop), double(d.frameBottom - y1)};
    double enter = 0.0, leave = 1.0;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return; // parallel to this edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return;
    if (enter == 0.0 && leave == 1.0) {
        devline(device, x1, y1, x2, y2);
        return;
    }
    devline(device, roundtoint(x1 + enter * dx), roundtoint(y1 + enter * dy),
            roundtoint(x1 + leave * dx), roundtoint(y1 + leave * dy));
}

// A curve through points joined one after another; the first point joins itself.
class Polyline {
public:
    explicit Polyline(int device) : device_(device) {}
    void to(int x, int y)
    {
        if (!started_) {
            px_ = x;
            py_ = y;
            started_ = true;
        }
        curveline(device_, px_, py_, x, y);
        px_ = x;
        py_ = y;
    }
    // The first point only starts the curve.
    void startorto(int x, int y)
    {
        if (!started_) {
            px_ = x;
            py_ = y;
            started_ = true;
            return;
        }
        to(x, y);
    }

private:
    int device_;
    bool started_ = false;
    int px_ = 0, py_ = 0;
};

// The observed points of kind (0 IR, 1 Raman, 2 NRVS) inside the wavenumber range, in dots.
std::vector<DashPoint> observedpoints(int kind, int baseY, double bandHeight, double nrvsMax)
{
    std::vector<DashPoint> out;
    if (current == nullptr)
        return out;
    const ModelDataBlock& m = ModelData;
    const SpectraLayout& l = current->layout;
    const int c = std::clamp(m.currentIsoConfig, 0, kIsoConfigs - 1);
    const double* x = m.obsSpecX[c][kind];
    const int j = kind == 2 ? current->setup.nrvsComponent : 0;
    if (x == nullptr || j < 0)
        return out;
    const double* y = m.obsSpecY[c][kind][j];
    const int32_t count = kind == 2 ? std::min(m.obsSpecYCount[c][kind][j], m.obsSpecXCount[c][kind])
                                    : std::min(m.obsSpecXCount[c][kind], m.obsSpecYCount[c][kind][0]);
    if (y == nullptr)
        return out;
    const double area = m.obsSpecArea[c][kind][0];
    for (int32_t i = 0; i < count; ++i) {
        if (x[i] < current->setup.low || x[i] > current->setup.high)
            continue;
        const double px = l.hScale * (x[i] - l.low) + l.left;
        double v = 0.0;
        if (kind == 2) {
            v = nrvsMax > 0.0 ? obsnrvsvalue(i) / nrvsMax : 0.0;
        } else {
            // A spectrum without a positive largest value lies flat on its base line.
            v = area > 0.0 ? y[i] / area : 0.0;
            if (kind == 0 && m.irResonanceUp == 0)
                v = -v;
        }
        out.push_back({px, baseY - v * bandHeight});
    }
    return out;
}

// An observed curve: solid, or dashed in black-and-white output with dashes wanted.
void drawobserved(Drawing& d, int kind, int baseY, double nrvsMax)
{
    observedcolour(d);
    const bool dashed = (AppState.outputMonochrome != 0 ||
                         (d.device == kDevicePostScript && AppState.psMonochrome != 0)) &&
                        ModelData.nrvsUseDashes != 0;
    if (dashed) {
        drawdashedspectrum(kind, d.device, baseY, d.layout.left, d.layout.bandHeight, nrvsMax);
    } else {
        Polyline line(d.device);
        for (const DashPoint& p : observedpoints(kind, baseY, d.layout.bandHeight, nrvsMax))
            line.startorto(roundtoint(p.x), roundtoint(p.y));
    }
    backtoblack(d);
}

// Sticks of one band: a line from the base line by d dots for every mode in range.
template <class Value>
void drawsticks(const Drawing& d, int baseY, int sign, Value value)
{
    const int32_t modes = std::max(ModelData.configModeCount[std::clamp(
                                       ModelData.currentIsoConfig, 0, kIsoConfigs - 1)],
                                   0);
    for (int32_t m = 1; m <= modes; ++m) {
        double height = 0.0, nu = 0.0;
        if (!value(m, &height, &nu))
            continue;
        if (nu < d.setup.low || nu > d.setup.high)
            continue;
        const int x = d.layout.wavenumberx(nu);
        curveline(d.device, x, baseY, x, baseY + sign * roundtoint(height));
    }
}

void setupdevice(Drawing& d, double dpi)
{
    const std::string face(ModelData.specFont.faceName,
                           strnlen(ModelData.specFont.faceName, sizeof ModelData.specFont.faceName));
    switch (d.device) {
    case kDeviceDc: {
        wxDC* dc = dcof();
        d.mainPen = wxPen(*wxBLACK, penwidth(), wxPENSTYLE_SOLID);
        d.obsPen = d.mainPen;
        d.obsPen.SetColour(AppState.outputMonochrome != 0 ? *wxBLACK : wxColour(255, 0, 0));
        for (int k = 0; k < kPedCurves; ++k) {
            d.pedPen[k] = d.mainPen;
            d.pedPen[k].SetColour(wxColour(ModelData.pedCurveColour[k][0] & 0xff,
                                           ModelData.pedCurveColour[k][1] & 0xff,
                                           ModelData.pedCurveColour[k][2] & 0xff));
        }
        if (dc != nullptr) {
            dc->SetPen(d.mainPen);
            // Sized in dots, as everything else on the device.
            wxFont font(wxFontInfo(wxSize(0, std::max(1, d.setup.fontPx)))
                            .FaceName(platformfacename(face)));
            if (!font.IsOk())
                font = *wxNORMAL_FONT;
            dc->SetFont(font);
            dc->SetTextForeground(*wxBLACK);
            dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        }
        break;
    }
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort()) {
            port->SetForeColour(portcolour(0, 0, 0));
            port->SetPenSize(penwidth(), penwidth());
            port->SetTextFont(platformfacename(face));
            d.qdTextSize = std::abs(
                roundtoint(ModelData.specFont.size * AppState.outputDpi / kPointsPerInch));
            port->SetTextSize(d.qdTextSize);
        }
        break;
    case kDevicePostScript:
        d.qdTextSize = std::abs(roundtoint(ModelData.specFont.size * dpi / kPointsPerInch));
        psputformatted("/%s findfont %f scalefont setfont", kPsTextFont,
                       static_cast<double>(static_cast<float>(
                           std::abs(ModelData.specFont.size) * dpi / kPointsPerInch)));
        break;
    default:
        break;
    }
}

// Width and height of a label in dots. PostScript is measured by the font's own widths:
// every digit of Times-Roman is half an em wide, its minus a third.
void labelextent(const Drawing& d, const std::string& text, int* width, int* height)
{
    *width = *height = 0;
    switch (d.device) {
    case kDeviceDc:
        if (wxDC* dc = dcof()) {
            wxCoord w = 0, h = 0;
            dc->GetTextExtent(wxString(text), &w, &h);
            *width = w;
            *height = h;
        }
        break;
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort())
            *width = port->TextWidth(text.c_str(), static_cast<int>(text.size()));
        *height = d.qdTextSize;
        break;
    case kDevicePostScript: {
        const double em = std::abs(ModelData.specFont.size) * d.dpi / kPointsPerInch;
        double w = 0.0;
        for (char c : text)
            w += c == '-' ? kPsMinusEm * em : kPsDigitEm * em;
        *width = static_cast<int>(std::ceil(w));
        *height = roundtoint(em);
        break;
    }
    default:
        break;
    }
}

// Tick label v centred under x.
void ticklabel(const Drawing& d, int v, int x, int height, int yOffset)
{
    const SpectraLayout& l = d.layout;
    const std::string text = spectraformat("%d", v);
    int w = 0, h = 0;
    labelextent(d, text, &w, &h);
    switch (d.device) {
    case kDeviceDc:
        if (wxDC* dc = dcof())
            dc->DrawText(wxString(text), x - w / 2, height - l.labelBand + yOffset - h / 2);
        break;
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort()) {
            port->MoveTo(x - w / 2, height - l.labelBand + yOffset - h / 2);
            port->DrawText(text.c_str(), static_cast<int>(text.size()));
        }
        break;
    case kDevicePostScript: {
        const int across = AppState.psPortrait != 0 ? height - l.labelBand + yOffset
                                                    : l.labelBand - yOffset;
        psputstring("", text.c_str(), spectraformat(" %d %d lab", across, x).c_str());
        break;
    }
    default:
        break;
    }
}

// Wavenumber axes. Ticks and labels go at multiples of a step from the series 1, 2, 5, 10,
// 20, 50, 100, 200 ... cm-1: every 100 cm-1 with a label every 100, 200, 500 ... cm-1 where
// the labels fit side by side (a gap of half the font size between two), as long as that
// leaves at least kFewestLabels labels on the axis; a narrower range takes the widest finer
// step that still shows that many, with ticks between its labels.
constexpr int kFewestLabels = 3;
constexpr int kMostLabels = 1000; // a step that would give more labels cannot fit them

// The multiples of step (cm-1) in the range, up to kMostTicks of them.
std::vector<int> axismultiples(const SpectraSetup& setup, int step)
{
    std::vector<int> out;
    if (!(setup.high >= setup.low) || !std::isfinite(setup.low) || !std::isfinite(setup.high))
        return out;
    for (double v = std::ceil(setup.low / step) * step;
         v <= setup.high + 0.1 && out.size() < static_cast<size_t>(kMostTicks); v += step)
        out.push_back(static_cast<int>(v));
    return out;
}

// Whether the labels of the given wavenumbers stand side by side without running into each
// other, step cm-1 apart.
bool labelsfit(const Drawing& d, const std::vector<int>& labels, int step)
{
    int widest = 0;
    for (int v : labels) {
        int w = 0, h = 0;
        labelextent(d, spectraformat("%d", v), &w, &h);
        widest = std::max(widest, w);
    }
    return step * d.layout.hScale >= widest + d.setup.fontPx / 2.0;
}

struct AxisSteps {
    int tick = static_cast<int>(kTickSpacing), label = static_cast<int>(kTickSpacing);
};

AxisSteps axissteps(const Drawing& d)
{
    std::vector<int> steps;
    for (int decade = 1; decade <= kMostTicks; decade *= 10)
        for (int k : {1, 2, 5})
            steps.push_back(k * decade);
    const int spacing = static_cast<int>(kTickSpacing);
    int finestFitting = 0, widestFine = 0;
    for (int step : steps) {
        const double span = d.setup.high - d.setup.low;
        if (span / step > kMostLabels)
            continue;
        const std::vector<int> labels = axismultiples(d.setup, step);
        if (!labelsfit(d, labels, step))
            continue;
        if (finestFitting == 0)
            finestFitting = step;
        const bool enough = labels.size() >= static_cast<size_t>(kFewestLabels);
        if (step >= spacing) {
            if (enough)
                return {spacing, step};
            break; // the coarser steps show fewer still
        }
        if (enough)
            widestFine = step;
    }
    // A range too short for three labels 100 cm-1 apart; or labels that cannot fit three.
    const int label = widestFine != 0 ? widestFine : finestFitting != 0 ? finestFitting : spacing;
    if (label >= spacing)
        return {spacing, label};
    // Finer labels have a tick between two, or four for a step of 5, 50 ...
    int leading = label;
    while (leading >= 10)
        leading /= 10;
    return {std::max(1, label / (leading == 5 ? 5 : 2)), label};
}

void drawaxes(const Drawing& d, int height, int yOffset)
{
    const SpectraLayout& l = d.layout;
    const AxisSteps steps = axissteps(d);
    for (int v : axismultiples(d.setup, steps.tick)) {
        const int x = l.wavenumberx(v);
        devline(d.device, x, l.top - l.gap, x, l.top - l.gap + l.tick);
        devline(d.device, x, l.bottom + l.gap, x, l.bottom + l.gap - l.tick);
        if (d.device == kDevicePostScript)
            psstroke();
        if (v % steps.label == 0)
            ticklabel(d, v, x, height, yOffset);
    }
    devline(d.device, d.frameLeft, d.frameTop, d.frameRight, d.frameTop);
    devline(d.device, d.frameLeft, d.frameBottom, d.frameRight, d.frameBottom);
    if (d.device == kDevicePostScript)
        psstroke();
}

void drawir(Drawing& d, const SpectraSamples& s)
{
    const SpectraLayout& l = d.layout;
    const double t0 = d.setup.minTrans;
    const bool up = ModelData.irResonanceUp != 0;
    const bool transmission = !up && t0 != 1.0;
    const double e = transmission ? -std::log10(t0) / s.maxIr : 0.0;
    const int sign = up ? -1 : 1;
    Polyline curve(d.device);
    for (int i = 0; i <= l.nPoints; ++i) {
        const double v = s.ir[static_cast<size_t>(i)];
        const int dots = transmission
                             ? roundtoint((1.0 - std::pow(10.0, -v * e)) * l.bandHeight / (1.0 - t0))
                             : roundtoint(v * l.bandHeight / s.maxIr);
        curve.to(l.samplex(i), l.irBase + sign * dots);
    }
    drawsticks(d, l.irBase, sign, [&](int32_t m, double* h, double* nu) {
        double intensity = 0.0;
        int skip = 0;
        compir(m, &intensity, nu, 0, &skip);
        *h = intensity / s.maxIr * l.bandHeight;
        return skip == 0;
    });
    const int c = std::clamp(ModelData.currentIsoConfig, 0, kIsoConfigs - 1);
    if (ModelData.obsSpecXCount[c][0] > 0)
        drawobserved(d, 0, l.irBase, s.maxNrvs);
}

void drawraman(Drawing& d, const SpectraSamples& s)
{
    const SpectraLayout& l = d.layout;
    Polyline curve(d.device), depol(d.device);
    for (int i = 0; i <= l.nPoints; ++i) {
        const size_t k = static_cast<size_t>(i);
        curve.to(l.samplex(i), l.ramanBase - roundtoint(s.raman[k] * l.bandHeight / s.maxRaman));
        depol.to(l.samplex(i), l.ramanBase - roundtoint(s.depol[k] * l.bandHeight / s.maxRaman));
    }
    drawsticks(d, l.ramanBase, -1, [&](int32_t m, double* h, double* nu) {
        double intensity = 0.0;
        int skip = 0;
        compr(m, &intensity, nu, 0, &skip);
        *h = intensity / s.maxRaman * l.bandHeight;
        return skip == 0;
    });
    const int c = std::clamp(ModelData.currentIsoConfig, 0, kIsoConfigs - 1);
    if (ModelData.obsSpecXCount[c][1] > 0)
        drawobserved(d, 1, l.ramanBase, s.maxNrvs);
}

void drawnrvs(Drawing& d, const SpectraSamples& s)
{
    const SpectraLayout& l = d.layout;
    const double scale = l.bandHeight / s.maxNrvs;
    if (ModelData.nrvsBarsOnly == 0) {
        Polyline curve(d.device);
        for (int i = 0; i <= l.nPoints; ++i)
            curve.to(l.samplex(i), l.nrvsBase - roundtoint(s.nrvs[static_cast<size_t>(i)] * scale));
    }
    drawsticks(d, l.nrvsBase, -1, [&](int32_t m, double* h, double* nu) {
        int skip = 0;
        double intensity = nrvsmodefactor(d.setup.nrvsComponent, m, nu, &skip);
        if (ModelData.nrvsBarsOnly != 0)
            intensity *= ModelData.nrvsBarScale;
        *h = intensity * l.bandHeight / s.maxNrvs;
        return skip == 0;
    });
    if (d.setup.hasObsNrvs)
        drawobserved(d, 2, l.nrvsBase, s.maxNrvs);
}

void drawped(Drawing& d, const SpectraSamples& s)
{
    const SpectraLayout& l = d.layout;
    const double range = s.pedMax - s.pedMin;
    for (int k = kPedCurves - 1; k >= 0; --k) {
        if (ModelData.pedCurveCount[k] <= 0)
            continue;
        setpencolour(d.device, false, &d.pedPen[k], ModelData.pedCurveColour[k][0],
                     ModelData.pedCurveColour[k][1], ModelData.pedCurveColour[k][2]);
        Polyline curve(d.device);
        for (int i = 0; i <= l.nPoints; ++i) {
            const double v = s.ped[static_cast<size_t>(i)][static_cast<size_t>(k)];
            curve.to(l.samplex(i), l.bottom - roundtoint((v - s.pedMin) * l.bandHeight / range));
        }
        if (d.device == kDevicePostScript) {
            psstroke();
            psnewpath();
        }
    }
    setpencolour(d.device, false, &d.mainPen, 0, 0, 0);
}

// The room of a title or legend line, in dots: from the left end of the axis to its right
// end, so that the line keeps the axes' margin from the frame's right edge.
int textroom(const Drawing& d)
{
    return std::max(1, d.frameRight - d.layout.left);
}

void drawpedlegend(Drawing& d, const SpectraSamples& s)
{
    const SpectraLayout& l = d.layout;
    int y = l.bottom - roundtoint(l.slot) + l.lineH;
    for (const PedLegendLine& line : pedlegend(s)) {
        if (line.lower)
            y += l.lineH;
        if (line.colour >= 0)
            settextcolour(d.device, ModelData.pedCurveColour[line.colour][0],
                          ModelData.pedCurveColour[line.colour][1],
                          ModelData.pedCurveColour[line.colour][2]);
        drawplottextfit(d.device, line.text.c_str(), l.left, y, textroom(d), d.qdTextSize);
        y += l.lineH;
    }
    settextcolour(d.device, 0, 0, 0);
}

// How far text reaches below the y it is drawn at: the whole line on the toolkit context
// (drawn from its top), the descenders elsewhere (drawn on its baseline).
int textdepth(const Drawing& d)
{
    if (d.device == kDeviceDc) {
        if (wxDC* dc = dcof()) {
            wxCoord w = 0, h = 0;
            dc->GetTextExtent("Ag", &w, &h);
            return h;
        }
    }
    return roundtoint(kDescenderEm * d.setup.fontPx);
}

void drawlegend(const Drawing& d, const SpectraSamples& s, int yOffset)
{
    const SpectraLayout& l = d.layout;
    const std::vector<std::string> lines = spectralegend(d.setup, s);
    if (lines.empty())
        return;
    int y = yOffset + l.half + l.lineH;
    if (d.device == kDevicePort)
        y += l.lineH;
    else if (d.device == kDevicePostScript)
        y += l.lineH / 2;
    const int lineStep = l.lineH * 3 / 4;
    // The lines stay clear of the top axis: a block that would reach it moves up.
    const int lowest = y + static_cast<int>(lines.size() - 1) * lineStep + textdepth(d);
    const int limit = l.top - l.gap - std::max(1, l.lineH / 4);
    if (lowest > limit)
        y -= lowest - limit;
    for (const std::string& text : lines) {
        drawplottextfit(d.device, text.c_str(), l.left, y, textroom(d), d.qdTextSize);
        y += lineStep;
    }
}

} // namespace

void settextcolour(int device, int r, int g, int b)
{
    switch (device) {
    case kDeviceDc:
        if (wxDC* dc = dcof())
            dc->SetTextForeground(wxColour(r & 0xff, g & 0xff, b & 0xff));
        break;
    case kDevicePort:
        if (AppState.outputMonochrome == 0)
            if (DrawPort* port = CurrentDrawPort())
                port->SetForeColour(portcolour(r, g, b));
        break;
    case kDevicePostScript:
        if (AppState.psMonochrome != 0) {
            pssetgray(0.0);
        } else {
            AppState.currentRgb[0] = r / 255.0;
            AppState.currentRgb[1] = g / 255.0;
            AppState.currentRgb[2] = b / 255.0;
            pssetrgbcolor();
        }
        break;
    default:
        break;
    }
}

void setpencolour(int device, bool strokeFirst, const wxPen* pen, int r, int g, int b)
{
    if (device == kDeviceDc) {
        if (wxDC* dc = dcof(); dc != nullptr && pen != nullptr)
            dc->SetPen(*pen);
        return;
    }
    if (device == kDevicePostScript && strokeFirst) {
        psstroke();
        psnewpath();
    }
    settextcolour(device, r, g, b);
}

void devline(int device, int x1, int y1, int x2, int y2)
{
    switch (device) {
    case kDeviceDc:
        if (wxDC* dc = dcof())
            dc->DrawLine(x1, y1, x2, y2);
        break;
    case kDevicePort:
        if (DrawPort* port = CurrentDrawPort()) {
            port->MoveTo(x1, y1);
            port->LineTo(x2, y2);
        }
        break;
    case kDevicePostScript:
        if (AppState.psPortrait != 0) {
            psmoveto(x1, y1);
            pslineto(x2, y2);
        } else {
            psmoveto(specPlotHeight - y1, x1);
            pslineto(specPlotHeight - y2, x2);
        }
        break;
    default:
        break;
    }
}

void drawdashedspectrum(int kind, int device, int baseY, int /*leftX*/, double bandHeight,
                        double nrvsMax)
{
    const double on = AppState.dashRatio * AppState.dashLength;
    const double off = AppState.dashLength - on;
    const auto dashes =
        dashpolyline(observedpoints(kind, baseY, bandHeight, nrvsMax), AppState.outputDpi, on, off);
    for (const std::vector<DashPoint>& dash : dashes) {
        for (size_t i = 1; i < dash.size(); ++i) {
            curveline(device, roundtoint(dash[i - 1].x), roundtoint(dash[i - 1].y),
                      roundtoint(dash[i].x), roundtoint(dash[i].y));
            if (device == kDevicePostScript)
                psstroke();
        }
    }
}

void drawspectraplot(int device, int width, int height, int /*flag*/, double dpi, int yOffset)
{
    Drawing d;
    d.device = device;
    Drawing* const outer = current;
    current = &d;
    d.dpi = dpi;
    d.setup = spectrasetup(dpi);
    specPlotHeight = height;
    setupdevice(d, dpi);
    d.layout = spectralayout(d.setup, width, height, dpi, yOffset);
    const SpectraLayout& l = d.layout;
    d.frameLeft = l.left;
    d.frameRight = l.left + roundtoint(l.nPoints * static_cast<double>(l.step) * l.hScale + 1.0);
    d.frameTop = l.top - l.gap;
    d.frameBottom = l.bottom + l.gap;
    const SpectraSamples s = spectrasamples(d.setup, d.layout);

    if (device == kDevicePostScript) {
        const double w = std::max(1.0, ModelData.specDrawLineWidth * dpi);
        pssetlinewidth(&w);
        pssetgray(0.0);
        psnewpath();
    }
    if (!s.skipIr && !s.irEmpty)
        drawir(d, s);
    if (!s.skipRaman && !s.ramanEmpty)
        drawraman(d, s);
    if (!s.skipNrvs && !s.nrvsEmpty)
        drawnrvs(d, s);
    if (!s.noPed && !s.pedStale && !s.pedEmpty)
        drawped(d, s);
    drawaxes(d, height, yOffset);
    if (ModelData.pedCurvesOn != 0)
        drawpedlegend(d, s);
    drawlegend(d, s, yOffset);
    if (device == kDeviceDc)
        if (wxDC* dc = dcof())
            dc->SetPen(wxNullPen);
    current = outer;
}

void drawpsplot(int which, double /*x*/, double /*y*/, double width, double height)
{
    if (which != 0) {
        // The spectra window's background is white, whatever the atoms plot's colour.
        static const int32_t kWhite[3] = {255, 255, 255};
        psbeginframe(&height, &width, AppState.psBackgroundCheck != 0, kWhite);
        if (AppState.outputPortrait != 0)
            drawspectraplot(kDevicePostScript, roundtoint(width), roundtoint(height), 1,
                            AppState.psDpi, 0);
        else
            drawspectraplot(kDevicePostScript, roundtoint(height), roundtoint(width), 1,
                            AppState.psDpi, 0);
        return;
    }
    psbeginframe(&height, &width, AppState.psBackgroundCheck != 0);
    AppState.outputPortrait = AppState.psPortrait;
    AppState.drawOriginX = height / 2.0;
    AppState.drawOriginY = width / 2.0;
    ModelData.plotHeight = static_cast<int32_t>(height);
    specPlotHeight = roundtoint(height);
    drawatomsplot(AppState.psBackgroundCheck, kDevicePostScript);
}
