// Writing the text file of spectral data: sampled curves with the observed values beside
// them, stick spectra, and the PED curves. The rows are built in memory and saved in one go.
#include "solve/spectrumtext.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "base/strutil.h"
#include "platform/filechooserhook.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"
#include "solve/nrvsspectrum.h"
#include "solve/spectrumfuncs.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A high limit of 0 means this (cm-1).
constexpr double kDefaultHighLimit = 1300.0;
// NRVS bars leave out modes whose factor is at or below this.
constexpr double kBarFactorFloor = 0.0001;
// Curve maxima below these do not normalise.
constexpr double kNormaliseFloor = 1e-7;
// Both curve maxima must exceed this before an unnormalised infrared or Raman curve is rescaled
// against the observed one.
constexpr double kRatioFloor = 0.01;
// Export kind 2 is NRVS; it is also the index of the NRVS arrays in obsSpecX and obsSpecY.
constexpr int kNrvsKind = 2;
// Part of a step by which a grid point may pass the high limit through rounding and still
// count as the limit itself.
constexpr double kGridSlack = 1e-6;

void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...)
{
    // vsnprintf cuts any formatted row longer than 255 characters.
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

int32_t modesof(int c)
{
    // A configuration without its own positive mode count uses the global one.
    return ModelData.configModeCount[c] > 0 ? ModelData.configModeCount[c] : ModelData.modeCount;
}

// The export's settings with the unit conversion.
struct Export {
    // 0 infrared, 1 Raman, 2 NRVS, 3 PED curves.
    int kind = 0;
    int c = 0;
    double lo = 0, hi = 0, step = 0;
    bool meV = false;
    bool normalise = false;
    // In meV mode frequencies are divided by meVFactor and exported values multiplied by cmPerEv;
    // otherwise both pass through.
    double freq(double x) const { return meV ? x / ModelData.meVFactor : x; }
    double value(double v) const { return meV ? v * ModelData.cmPerEv : v; }
};

// The NRVS divisor of the normalised export at frequency x; 1 when it would be 0.
double nrvsdivisor(double x)
{
    const NrvsParams& p = nrvsParams;
    double d;
    switch (p.normalization) {
    case 0:
    case 1:
        // Options 0 and 1 divide by a constant; option 2 grows linearly per 1000 cm-1, so base 2,
        // slope 0.5 at 800 cm-1 gives 2.4.
        d = p.normBase;
        break;
    case 2:
        d = p.normBase + p.normSlope * x / 1000.0;
        break;
    default:
        d = p.normFixed;
        break;
    }
    // A zero divisor becomes 1 so dividing leaves the value unchanged.
    return d != 0.0 ? d : 1.0;
}

// Intensity, frequency and skip of mode m for the export's kind.
double modeintensity(const Export& e, int32_t m, double* f, int* skip)
{
    double v = 0.0;
    *f = ModelData.modeFreq[e.c] != nullptr ? ModelData.modeFreq[e.c][m - 1] : 0.0;
    *skip = 0;
    if (e.kind == 0)
        compir(m, &v, f, 0, skip);
    else if (e.kind == 1)
        compr(m, &v, f, 0, skip);
    else
        v = nrvsmodefactor(ModelData.specChoices[7], m, f, skip);
    return v;
}

// The observed values of the export's own kind: abscissae, ordinates (component 0 for
// infrared and Raman, the component shown and scaled for NRVS) and their count.
struct Observed {
    const double* x = nullptr;
    int32_t n = 0;
    const Export* e = nullptr;
    double y(int32_t i) const
    {
        // NRVS reads the shown component, scaled; infrared and Raman read component 0.
        if (e->kind == kNrvsKind)
            return obsnrvsvalue(i);
        const double* v = ModelData.obsSpecY[e->c][e->kind][0];
        return v != nullptr && i < ModelData.obsSpecYCount[e->c][e->kind][0] ? v[i] : 0.0;
    }
    // Always component 0 without scaling, NRVS included; the observed-grid export uses this one.
    double averagey(int32_t i) const
    {
        const int k = e->kind;
        const double* v = ModelData.obsSpecY[e->c][k][0];
        return v != nullptr && i < ModelData.obsSpecYCount[e->c][k][0] ? v[i] : 0.0;
    }
    // Linear interpolation at x inside [x[0], x[n - 1]].
    double at(double t) const
    {
        // Advances to the segment whose upper end reaches t, stopping at n - 2 so p + 1 stays in
        // range; needs at least two points. With x = 10, 20, 30 and t = 25, p = 1 and a = 0.5; a
        // zero-length segment gives y(p).
        int32_t p = 0;
        while (p + 2 < n && x[p + 1] < t)
            ++p;
        const double span = x[p + 1] - x[p];
        const double a = span != 0.0 ? (t - x[p]) / span : 0.0;
        return y(p) + a * (y(p + 1) - y(p));
    }
};

Observed observedof(const Export& e)
{
    Observed o;
    o.e = &e;
    o.x = ModelData.obsSpecX[e.c][e.kind];
    // The count is taken only when abscissae exist, so n = 0 means no observed data.
    o.n = o.x != nullptr ? ModelData.obsSpecXCount[e.c][e.kind] : 0;
    return o;
}

void writepeds(const Export& e, std::string& out)
{
    const ModelDataBlock& d = ModelData;
    double width;
    // The width follows specKind, but every PED curve is drawn Gaussian, the NRVS width included.
    switch (d.specKind) {
    case 1:
        width = d.specLineWidthIr;
        break;
    case 2:
        width = d.specLineWidthRaman;
        break;
    case 3:
        width = nrvsParams.lineWidth;
        break;
    default:
        width = d.pedLineWidth;
        break;
    }
    const LineShape shape = gaussianshape(width);
    const int32_t modes = modesof(e.c);
    // Rows run from the low limit until x passes the high limit; the caller rejects a step of 0 or
    // less, without which the loop would not end.
    for (int32_t i = 0;; ++i) {
        const double x = e.lo + i * e.step;
        if (x > e.hi)
            break;
        double v[kPedCurves] = {0, 0, 0, 0};
        for (int k = 0; k < kPedCurves; ++k) {
            // Curves without entries stay 0 in their column.
            if (d.pedCurveCount[k] <= 0)
                continue;
            for (int32_t m = 1; m <= modes; ++m) {
                double value = 0, f = 0;
                int skip = 0;
                pedcurvevalue(m, &value, &f, k, &skip);
                if (!skip)
                    v[k] += value * gaussianline(x - f, shape.sigma);
            }
        }
        // Frequency then the four PED curves, one row per grid point.
        append(out, " %g  %g  %g  %g  %g\n", e.freq(x), v[0], v[1], v[2], v[3]);
    }
}

void writebars(const Export& e, std::string& out)
{
    const ModelDataBlock& d = ModelData;
    const int32_t modes = modesof(e.c);
    double imax = 0.0;
    // Infrared and Raman bars are scaled to the largest intensity of a mode inside the limits;
    // NRVS bars use the line norm instead.
    if (e.kind != kNrvsKind)
        for (int32_t m = 1; m <= modes; ++m) {
            double f;
            int skip;
            const double v = modeintensity(e, m, &f, &skip);
            if (f >= e.lo && f <= e.hi && v > imax)
                imax = v;
        }
    // A zero point at the low limit starts the stick plot on the baseline.
    append(out, " %g %g\n", e.freq(e.lo), 0.0);
    for (int32_t q = d.modeCount - 1; q >= 0; --q) {
        // Without an order array modes are taken from the highest number down.
        const int32_t m = d.modeOrder[e.c] != nullptr ? d.modeOrder[e.c][q] : q + 1;
        // Order entries outside 1..modes are ignored.
        if (m < 1 || m > modes)
            continue;
        const double f = d.modeFreq[e.c] != nullptr ? d.modeFreq[e.c][m - 1] : 0.0;
        if (f < e.lo || f > e.hi)
            continue;
        double v;
        if (e.kind == kNrvsKind) {
            const int j = d.specChoices[7];
            const double* factors = d.modeNrvsFactor[e.c];
            const double a = factors != nullptr && j >= 0 && j < kSpecComponents
                                 ? factors[4 * int64_t(m - 1) + j]
                                 : 0.0;
            // Modes with an NRVS factor at or below 0.0001 get no bar.
            if (a <= kBarFactorFloor)
                continue;
            v = a * nrvsParams.lineNorm;
            if (e.normalise)
                v /= nrvsdivisor(f);
        } else {
            double g;
            int skip;
            // The tallest in-range bar becomes 1; with no positive intensity every bar is 0.
            v = imax > 0.0 ? modeintensity(e, m, &g, &skip) / imax : 0.0;
        }
        // Three points at one frequency, zero, height, zero, draw each bar as a spike from the
        // baseline.
        append(out, " %g %g\n", e.freq(f), 0.0);
        append(out, " %g %g\n", e.freq(f), e.value(v));
        append(out, " %g %g\n", e.freq(f), 0.0);
    }
    // A closing zero point at the high limit.
    append(out, " %g %g\n", e.freq(e.hi), 0.0);
}

struct Sample {
    // Abscissa, calculated value and observed value of one row.
    double x, c, o;
};

void writecurve(const Export& e, std::string& out)
{
    const ModelDataBlock& d = ModelData;
    const LineShape shape = e.kind == 0   ? gaussianshape(d.specLineWidthIr)
                            : e.kind == 1 ? gaussianshape(d.specLineWidthRaman)
                                          : nrvsshape();
    const Observed obs = observedof(e);
    const int32_t modes = modesof(e.c);
    // The grid runs from the low limit up to and including the high limit, as the PED rows do.
    const int32_t n = d.exportUseObserved ? obs.n : roundtoint((e.hi - e.lo) / e.step) + 1;
    std::vector<Sample> kept;
    double cmax = 0.0, omax = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        Sample s{0, 0, 0};
        if (d.exportUseObserved) {
            s.x = obs.x[i];
            if (s.x < e.lo)
                continue;
            // Observed abscissae are taken as ascending: the first one above the limit ends the
            // rows.
            if (s.x > e.hi)
                break;
            s.o = obs.averagey(i);
        } else {
            s.x = e.lo + i * e.step;
            // With step 3 and hi 1001 the count rounds to 335, so the last x 1002 exceeds 1001
            // plus the slack and stops; with hi 1000 the count is 334 and the last x is 999.
            if (s.x > e.hi + kGridSlack * e.step)
                break; // a rounded-up count stops at the high limit
            // With at least two observed points the grid is clipped to their span and the observed
            // value interpolated; otherwise the observed column stays 0.
            if (obs.n > 1) {
                if (s.x < obs.x[0])
                    continue;
                if (s.x > obs.x[obs.n - 1])
                    break;
                s.o = obs.at(s.x);
            }
        }
        // The calculated value sums every non-skipped mode broadened by the line shape at this
        // point.
        for (int32_t m = 1; m <= modes; ++m) {
            double f;
            int skip;
            const double v = modeintensity(e, m, &f, &skip);
            if (!skip)
                s.c += v * shape.at(s.x - f);
        }
        kept.push_back(s);
        // Maxima are taken over kept rows only, so clipped points do not affect scaling.
        cmax = std::max(cmax, s.c);
        omax = std::max(omax, s.o);
    }
    for (const Sample& s : kept) {
        double c = s.c, o = s.o;
        // Infrared and Raman normalised export scales each column to a maximum of 1 when its
        // maximum is above 1e-7.
        if (e.kind != kNrvsKind) {
            if (e.normalise) {
                if (std::fabs(cmax) > kNormaliseFloor)
                    c /= cmax;
                if (std::fabs(omax) > kNormaliseFloor)
                    o /= omax;
            } else if (std::fabs(omax) > kRatioFloor && std::fabs(cmax) > kRatioFloor) {
                c /= omax / cmax;
            }
        } else if (e.normalise) {
            c /= nrvsdivisor(s.x);
            o /= nrvsdivisor(s.x);
        }
        // Three tab-separated columns each at least 12 wide.
        append(out, " %12g\t  %12g\t  %12g\n", e.freq(s.x), e.value(c), e.value(o));
    }
}

} // namespace

void writespectrumtext(int kind)
{
    const ModelDataBlock& d = ModelData;
    // Only kinds 0..3 are exported.
    if (kind < 0 || kind > 3)
        return;
    // PED export is refused while pedCurvesStale is set.
    if (kind == 3 && d.pedCurvesStale) {
        warningmessage("FCONs not specified or changed - must Calculate again");
        return;
    }
    Export e;
    e.kind = kind;
    e.c = d.currentIsoConfig;
    e.lo = d.exportLowLimit;
    e.hi = d.exportHighLimit == 0.0 ? kDefaultHighLimit : d.exportHighLimit;
    e.step = d.exportInterval;
    e.meV = d.exportUnits == 1;
    e.normalise = nrvsParams.exportOption != 0;
    // Bars apply only to kinds 0..2; only the PED export and curves on their own grid use the
    // step, so only they need it positive.
    const bool bars = kind != 3 && d.exportCurveMode == 1;
    const bool sampled = kind == 3 || (!bars && !d.exportUseObserved);
    // The negated test also rejects a NaN step.
    if (sampled && !(e.step > 0.0)) {
        errormessage("The frequency interval must be above 0 cm-1.");
        return;
    }
    // The default name is the data file's with a .txt extension, placed in the last directory when
    // one is known.
    std::string path = setextension(AppState.dataFileName, ".txt");
    if (!AppState.lastDirectory.empty() && !path.empty())
        path = AppState.lastDirectory + "/" + path;
    // A cancelled or empty choice ends the export without writing.
    if (!choosefile(ChooseMode::Save, "Save a text file with spectral data", "txt",
                    "NRVS text files", path) ||
        path.empty())
        return;
    nrvsParams.pointCount = 0;
    // Lets the component-11 Raman message appear once during this export.
    resetcomprnotice();
    std::string out;
    if (kind == 3)
        writepeds(e, out);
    else if (bars)
        writebars(e, out);
    else
        writecurve(e, out);
    // The file type is set only after a successful save.
    if (savefile(path, out, "File open failed", "File open failed"))
        setfiletype(kTypeText, kCreatorOther, path.c_str());
}
