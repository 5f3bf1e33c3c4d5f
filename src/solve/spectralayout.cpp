// Set-up, layout, sampling and legend texts of the spectra plot.
#include "solve/spectralayout.h"

#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "solve/nrvsspectrum.h"
#include "solve/spectrumfuncs.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Only when this is 1 does spectrasamples leave out the IR and Raman samples whose choice is None.
int32_t specPrintMode = 1;
// The left margin of the last layout, in device dots.
int specPlotLeft = 0;
// The left edge, dots per cm-1 and low limit of the last layout, copied at the end of
// spectralayout.
SpectraAxis lastSpectraAxis;

namespace {

// spectrasetup writes these values into any setting that is zero.
constexpr double kDefaultHighLimit = 1300.0;
constexpr double kDefaultMinTrans = 0.99;
constexpr double kDefaultWidthIr = 30.0;
constexpr double kDefaultWidthRaman = 20.0;
constexpr double kDefaultWidthNrvs = 20.0;
// A font size whose magnitude is above 200 is reset to 10.
constexpr int kLargestFontSize = 200;
constexpr int kFallbackFontSize = 10;
// A band whose largest sample stays below this counts as empty.
constexpr double kEmptyBand = 1e-07;
// Samples of one drawing at most (a range of 400,000 cm-1 at 4 cm-1), far more than any device
// has dots across; a damaged range cannot ask for more memory than this.
constexpr int kMostSamples = 100000;
// The index of the NRVS kind in the observed-spectrum tables.
constexpr int kNrvsKind = 2;
// Raman component 11 draws NRVS in the Raman band; components 1..10 are named by
// kRamanComponentNames[k - 1].
constexpr int kRamanNrvsComponent = 11;
const char* const kRamanComponentNames[] = {"xx", "yy", "zz", "xy", "xz",
                                            "yz", "xx+yy", "xx-yy", "xx+yy+zz", "2zz-xx-yy"};
const char* const kIrComponentNames[] = {"x", "y", "z"};

// A selection index within 0..last; anything else (from a damaged file) counts as None.
int choice(int32_t value, int last)
{
    // For example, choice(9, 7) and choice(-1, 4) both give 0.
    return value >= 0 && value <= last ? value : 0;
}

// The isotope configuration drawn; a damaged value counts as the first.
int currentconfig()
{
    const int c = ModelData.currentIsoConfig;
    return c >= 0 && c < kIsoConfigs ? c : 0;
}

bool anypedfcons()
{
    for (int k = 0; k < kPedCurves; ++k)
        if (ModelData.pedCurveCount[k] > 0)
            return true;
    return false;
}

bool validspecies(int32_t s)
{
    // Species are numbered from 1 and must fall within both the species count and the slot table.
    return s >= 1 && s <= ModelData.speciesCount && s <= kSpeciesSlots;
}

// The species symbol without its surrounding blanks.
std::string speciessymbol(int32_t s)
{
    const char* name = ModelData.species[s - 1].name;
    // strnlen stops at the field's size, so a name that fills its field without a terminator is
    // still read only within the field.
    std::string t(name, strnlen(name, sizeof ModelData.species[0].name));
    const size_t a = t.find_first_not_of(' ');
    // An all-blank name gives an empty string; "  A1g " gives "A1g".
    if (a == std::string::npos)
        return "";
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// One mode's contribution to a curve: intensity, frequency and skip flag.
struct ModeValue {
    double intensity = 0.0;
    double freq = 0.0;
    // skip starts at 1, so an entry that no routine fills stays out of the sums.
    int skip = 1;
};

// Adds I x exp(-x^2 / 2) of every mode within five sigma to the samples. Modes go in order in
// the outer loop, so each sample sums its modes in order.
void addgaussians(std::vector<double>& out, const std::vector<ModeValue>& modes,
                  const std::vector<double>* weight, double sigma, const SpectraLayout& l)
{
    const int n = static_cast<int>(out.size());
    for (size_t m = 0; m < modes.size(); ++m) {
        const ModeValue& v = modes[m];
        if (v.skip != 0)
            continue;
        // Samples that can lie within five sigma, widened by one either side; the exact test
        // below decides.
        const double reach = 5.0 * std::abs(sigma);
        // Example: a mode at 500 with sigma 10, low 0 and step 1 gives a reach of 50 and tries
        // samples 449 through 551, clamped to the vector.
        const double first = std::floor((v.freq - reach - l.low) / l.step) - 1.0;
        const double last = std::ceil((v.freq + reach - l.low) / l.step) + 1.0;
        // A non-finite bound, from a zero step or a non-finite frequency, leaves the mode out.
        if (!std::isfinite(first) || !std::isfinite(last))
            continue;
        // A first index at or past the end gives i0 = n, and a last index below 0 gives i1 = -1;
        // either way the loop is empty.
        const int i0 = first < 0.0 ? 0 : (first >= n ? n : static_cast<int>(first));
        const int i1 = last < 0.0 ? -1 : (last >= n ? n - 1 : static_cast<int>(last));
        // The optional weight is per mode; spectrasamples uses it to carry each mode's
        // depolarisation ratio.
        const double w = weight != nullptr ? (*weight)[m] : 1.0;
        for (int i = i0; i <= i1; ++i) {
            const double x = (l.low + i * static_cast<double>(l.step) - v.freq) / sigma;
            if (x * x <= kGaussianCutSquared)
                out[static_cast<size_t>(i)] += v.intensity * w * std::exp(-x * x / 2.0);
        }
    }
}

double largest(const std::vector<double>& v)
{
    // Starting from 0, an empty or all-negative vector gives 0.
    double m = 0.0;
    for (double x : v)
        m = std::max(m, x);
    return m;
}

} // namespace

std::string spectraformat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[256];
    // A first attempt goes into 256 bytes; a longer text is formatted again from the copied list,
    // because args cannot be used a second time.
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        // A 300-character result gets a 301-byte buffer for the terminator; an encoding error (n <
        // 0) leaves the string empty.
        std::vector<char> wide(static_cast<size_t>(n) + 1);
        std::vsnprintf(wide.data(), wide.size(), format, again);
        out.assign(wide.data(), static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

SpectraSetup spectrasetup(double dpi)
{
    ModelDataBlock& d = ModelData;
    SpectraSetup s;
    const int c = currentconfig();
    s.irChoice = choice(d.specChoices[4], 4);
    // IR choices of 2 and above need a valid species in slot 2 and a component from 1 to 3;
    // otherwise IR falls back to None.
    if (s.irChoice >= 2 && (!validspecies(d.specChoices[2]) || d.specChoices[0] < 1 ||
                            d.specChoices[0] > 3))
        s.irChoice = 0;
    s.ramanChoice = choice(d.specChoices[5], 7);
    // Raman choices of 2 and above need a component from 1 to 11, and a valid species in slot 3
    // unless the component is NRVS.
    if (s.ramanChoice >= 2 &&
        (d.specChoices[1] < 1 || d.specChoices[1] > kRamanNrvsComponent ||
         (d.specChoices[1] != kRamanNrvsComponent && !validspecies(d.specChoices[3]))))
        s.ramanChoice = 0;
    s.nrvsChoice = choice(d.specChoices[8], 4);

    s.showNrvs = d.nrvsEnabled != 0 && s.nrvsChoice != 0;
    // Writes the NRVS component back into the settings, which is -1 when no NRVS is chosen.
    d.specChoices[7] = s.nrvsChoice - 1;
    if (s.nrvsChoice != 0) {
        s.nrvsComponent = s.nrvsChoice - 1;
        s.hasObsNrvs = d.obsSpecYCount[c][kNrvsKind][s.nrvsComponent] > 0;
    }

    if (std::abs(d.specFont.size) > kLargestFontSize)
        d.specFont.size = kFallbackFontSize;
    // The size is in points: 12 points at 96 dpi gives 16 pixels, and a negative size counts by
    // its magnitude.
    s.fontPx = static_cast<int>(std::abs(d.specFont.size) * dpi / 72.0);

    // Zero settings are replaced in ModelData itself, so the defaults stay after this call.
    if (d.specHighLimit == 0.0)
        d.specHighLimit = kDefaultHighLimit;
    if (d.specMinTransIr == 0.0)
        d.specMinTransIr = kDefaultMinTrans;
    if (d.specLineWidthIr == 0.0)
        d.specLineWidthIr = kDefaultWidthIr;
    if (d.specLineWidthRaman == 0.0)
        d.specLineWidthRaman = kDefaultWidthRaman;
    if (nrvsParams.lineWidth == 0.0)
        nrvsParams.lineWidth = kDefaultWidthNrvs;
    s.low = d.specLowLimit;
    s.high = d.specHighLimit;
    s.minTrans = d.specMinTransIr;
    s.widthIr = d.specLineWidthIr;
    s.widthRaman = d.specLineWidthRaman;
    s.widthNrvs = nrvsParams.lineWidth;

    s.sigmaIr = s.widthIr / kHalfWidthPerSigma;
    s.sigmaRaman = s.widthRaman / kHalfWidthPerSigma;
    s.sigmaNrvs = s.widthNrvs / kHalfWidthPerSigma;
    // PED curves take their own width for kind 0, the Raman width for kind 2, the NRVS width for
    // kind 3 and the IR width for every other kind.
    switch (d.specKind) {
    case 0: s.sigmaPed = d.pedLineWidth / kHalfWidthPerSigma; break;
    case 2: s.sigmaPed = s.sigmaRaman; break;
    case 3: s.sigmaPed = s.sigmaNrvs; break;
    default: s.sigmaPed = s.sigmaIr; break;
    }

    s.nrvsShape = nrvsParams.lineShape;
    // Only shape 2 (Voigt) splits each line between a Gaussian fraction fG and a Lorentzian
    // fraction fL.
    if (s.nrvsShape == 2) {
        s.fG = nrvsParams.voigtFraction;
        s.fL = 1.0 - s.fG;
    }
    nrvslinenorm();
    return s;
}

int SpectraLayout::samplex(int i) const
{
    // Sample i lies i * step cm-1 above the low limit.
    return roundtoint(hScale * i * step) + left;
}

int SpectraLayout::wavenumberx(double nu) const
{
    // For example, with left 39, hScale 0.5, low 200 and nu 600, this gives 239.
    return roundtoint(hScale * (nu - low)) + left;
}

SpectraLayout spectralayout(const SpectraSetup& setup, int width, int height, double dpi,
                            int yOffset)
{
    const ModelDataBlock& d = ModelData;
    SpectraLayout l;
    // The gap is 0.2 inch and the tick 0.1 inch, rounded to the nearest dot: at 96 dpi they are 19
    // and 10.
    l.gap = static_cast<int>(dpi * 0.2 + 0.4999);
    l.tick = static_cast<int>(dpi * 0.1 + 0.4999);
    // The line height is 1.5 times the font height: 16 pixels gives 24.
    l.lineH = setup.fontPx * 6 / 4;
    l.half = l.lineH / 2;
    l.labelBand = l.lineH / 2 + 10;
    l.halfFont = setup.fontPx / 2;

    const bool ir = setup.irChoice != 0, raman = setup.ramanChoice != 0;
    l.top = l.half + l.half + l.gap + yOffset;
    if (d.specPrintTitle != 0)
        l.top += l.lineH;
    if (d.specPrintSpecies != 0)
        l.top += l.lineH * (int(ir) + int(raman) + int(setup.showNrvs));
    l.bottom = height - l.labelBand - setup.fontPx - l.halfFont - l.gap + yOffset;

    const int bands = int(ir) + int(raman) + int(setup.showNrvs) + int(d.pedCurvesOn != 0);
    // Kept at least 1, so the slot division never divides by zero when no band is shown.
    l.bands = std::max(bands, 1);
    l.slot = (l.bottom - l.top) / l.bands;
    const int slot = roundtoint(l.slot);
    // Bands stack downward in the order IR, Raman, NRVS. For example, top 50, bottom 450 and three
    // bands give a slot of 133, the Raman base at 316 and the NRVS base at 449; a band that is not
    // shown sits at bottom.
    l.ramanBase = raman ? l.top + slot + (ir ? slot : 0) : l.bottom;
    l.nrvsBase = setup.showNrvs ? l.top + slot + (ir ? slot : 0) + (raman ? slot : 0) : l.bottom;
    // With resonance upward, the IR baseline sits 0.9 slot below the top; otherwise it sits at the
    // top.
    l.irBase = d.irResonanceUp != 0 ? l.top + roundtoint(0.9 * l.slot) : l.top;
    l.bandHeight = (l.bottom - l.top) * 0.9 / l.bands;

    l.left = static_cast<int>(dpi * 0.3 + 0.4999) + 10;
    l.low = setup.low;
    const double range = setup.high - setup.low;
    // A range that is empty or reversed draws the axes with no samples beyond the first.
    if (range > 0.0 && std::isfinite(range)) {
        l.hScale = (width - 2 * l.left) / range;
        // Ranges above 2000 cm-1 sample every 4 cm-1, ranges above 1000 every 2, and smaller
        // ranges every 1. For example, 1300 cm-1 gives a step of 2 and 650 points.
        l.step = range > 2000.0 ? 4 : (range > 1000.0 ? 2 : 1);
        const double n = range / l.step + 0.4999;
        l.nPoints = n < kMostSamples ? static_cast<int>(n) : kMostSamples;
    }
    specPlotLeft = l.left;
    lastSpectraAxis = {l.left, l.hScale, l.low};
    return l;
}

namespace {

// NRVS scale of the observed component shown.
void scaleobservednrvs(const SpectraSetup& setup)
{
    const ModelDataBlock& d = ModelData;
    if (!setup.hasObsNrvs || d.nrvsEnabled == 0 || setup.nrvsComponent < 0)
        return;
    const int c = currentconfig();
    const int j = setup.nrvsComponent;
    if (d.nrvsBarsOnly == 0) {
        // Unless only bars are drawn, calcnrvsspectrum works out the scale, with its sample points
        // made before the call and released after it.
        if (allocnrvspoints() != nullptr) {
            calcnrvsspectrum();
            freenrvspoints();
        }
        return;
    }
    double top = 0.0;
    const double* y = d.obsSpecY[c][kNrvsKind][j];
    for (int32_t i = 0; y != nullptr && i < d.obsSpecYCount[c][kNrvsKind][j]; ++i)
        top = std::max(top, y[i]);
    // With bars only, the scale brings the largest observed value to 1: a maximum of 4 gives 0.25,
    // and no positive value gives 1.
    nrvsOrientations[c][j].computedScale = top > 0.0 ? 1.0 / top : 1.0;
}

} // namespace

SpectraSamples spectrasamples(const SpectraSetup& setup, const SpectraLayout& l)
{
    ModelDataBlock& d = ModelData;
    SpectraSamples s;
    const int c = currentconfig();
    s.skipRaman = specPrintMode == 1 && setup.ramanChoice == 0;
    s.skipIr = specPrintMode == 1 && setup.irChoice == 0;
    s.skipNrvs = !setup.showNrvs;
    s.noPed = d.pedCurvesOn == 0;
    // Without any selected PED constant the curves are marked stale, so they are not drawn.
    if (!anypedfcons())
        d.pedCurvesStale = 1;
    s.pedStale = d.pedCurvesStale != 0;
    scaleobservednrvs(setup);

    // If currentIsoConfig is out of range, currentconfig falls back to 0, which differs from it,
    // and no modes are drawn; a negative mode count counts as 0.
    const int32_t modes = c == d.currentIsoConfig ? std::max(d.configModeCount[c], 0) : 0;
    // There are nPoints + 1 samples, so both ends of the range are included.
    const size_t n = static_cast<size_t>(l.nPoints) + 1;
    const bool drawPed = !s.noPed && !s.pedStale;
    resetcomprnotice();

    // Each mode's intensities, once for the whole drawing.
    std::vector<ModeValue> ir, raman, nrvs;
    std::vector<double> depol;
    std::array<std::vector<ModeValue>, kPedCurves> ped;
    for (int32_t m = 1; m <= modes; ++m) {
        ModeValue v;
        if (!s.skipIr) {
            v = ModeValue{};
            // skip is cleared before each compute routine, so the routine alone decides whether
            // the mode takes part.
            v.skip = 0;
            compir(m, &v.intensity, &v.freq, 0, &v.skip);
            ir.push_back(v);
        }
        if (!s.skipRaman) {
            v = ModeValue{};
            v.skip = 0;
            compr(m, &v.intensity, &v.freq, 0, &v.skip);
            raman.push_back(v);
            const double* ratio = d.modeDepolRatio[c];
            // Each mode's depolarisation ratio is kept at the same index as its Raman entry, so
            // addgaussians can weight by it.
            depol.push_back(ratio != nullptr ? ratio[m - 1] : 0.0);
        }
        if (!s.skipNrvs) {
            v = ModeValue{};
            v.intensity = nrvsmodefactor(setup.nrvsComponent, m, &v.freq, &v.skip);
            nrvs.push_back(v);
        }
        for (int k = 0; drawPed && k < kPedCurves; ++k) {
            if (d.pedCurveCount[k] <= 0)
                continue;
            v = ModeValue{};
            v.skip = 0;
            pedcurvevalue(m, &v.intensity, &v.freq, k, &v.skip);
            ped[static_cast<size_t>(k)].push_back(v);
        }
    }

    if (!s.skipIr) {
        s.ir.assign(n, 0.0);
        addgaussians(s.ir, ir, nullptr, setup.sigmaIr, l);
    }
    if (!s.skipRaman) {
        s.raman.assign(n, 0.0);
        addgaussians(s.raman, raman, nullptr, setup.sigmaRaman, l);
        s.depol.assign(n, 0.0);
        // For the NRVS component the depolarisation curve stays all zero.
        if (d.specChoices[1] != kRamanNrvsComponent)
            addgaussians(s.depol, raman, &depol, setup.sigmaRaman, l);
    }
    if (!s.skipNrvs) {
        s.nrvs.assign(n, 0.0);
        const bool lorentz = setup.nrvsShape == 1 || setup.nrvsShape == 2;
        const bool gauss = setup.nrvsShape == 0 || setup.nrvsShape == 2;
        // Lorentzian and Gaussian parts go mode by mode, in the order of one sample's sum.
        for (const ModeValue& v : nrvs) {
            if (v.skip != 0)
                continue;
            // The Lorentzian term has no cut and reaches every sample; shape 2 adds the Gaussian
            // and Lorentzian terms together.
            for (size_t i = 0; i < n; ++i) {
                const double nu = l.low + static_cast<double>(i) * l.step;
                if (lorentz) {
                    const double u = (nu - v.freq) / setup.widthNrvs;
                    s.nrvs[i] += v.intensity * setup.fL / (1.0 + u * u);
                }
                if (gauss) {
                    const double x = (nu - v.freq) / setup.sigmaNrvs;
                    if (x * x <= kGaussianCutSquared)
                        s.nrvs[i] += v.intensity * setup.fG * std::exp(-x * x / 2.0);
                }
            }
        }
    }
    if (drawPed) {
        s.ped.assign(n, std::array<double, 4>{});
        std::vector<double> curve(n);
        for (int k = 0; k < kPedCurves; ++k) {
            if (d.pedCurveCount[k] <= 0)
                continue;
            // Each curve is built in a scratch vector and then copied into its column; pedMax and
            // pedMin span all curves.
            std::fill(curve.begin(), curve.end(), 0.0);
            addgaussians(curve, ped[static_cast<size_t>(k)], nullptr, setup.sigmaPed, l);
            for (size_t i = 0; i < n; ++i) {
                s.ped[i][static_cast<size_t>(k)] = curve[i];
                s.pedMax = std::max(s.pedMax, curve[i]);
                s.pedMin = std::min(s.pedMin, curve[i]);
            }
        }
    }
    s.maxIr = largest(s.ir);
    s.maxRaman = largest(s.raman);
    s.maxNrvs = largest(s.nrvs);
    // With bars only, the NRVS maximum is the largest mode intensity rather than the largest
    // sample.
    if (d.nrvsBarsOnly != 0 && setup.showNrvs) {
        s.maxNrvs = 0.0;
        for (const ModeValue& v : nrvs)
            s.maxNrvs = std::max(s.maxNrvs, v.intensity);
    }
    // The empty tests use the computed maxima, before any nonzero user maximum replaces them.
    s.ramanEmpty = !s.skipRaman && s.maxRaman < kEmptyBand;
    s.irEmpty = !s.skipIr && s.maxIr < kEmptyBand;
    s.nrvsEmpty = !s.skipNrvs && s.maxNrvs < kEmptyBand;
    s.pedEmpty = drawPed && s.pedMax < kEmptyBand && s.pedMin > -kEmptyBand;
    if (d.specMaxIntIr != 0.0)
        s.maxIr = d.specMaxIntIr;
    if (d.specMaxIntRaman != 0.0)
        s.maxRaman = d.specMaxIntRaman;
    return s;
}

std::vector<std::string> spectralegend(const SpectraSetup& setup, const SpectraSamples& s)
{
    const ModelDataBlock& d = ModelData;
    std::vector<std::string> lines;
    if (d.specPrintTitle != 0)
        lines.emplace_back(d.title, strnlen(d.title, sizeof d.title));
    if (d.specPrintSpecies == 0)
        return lines;

    // "AV." stands wherever a band's choice is below 2.
    std::string irSpecies = "AV.", irComponent = "AV.";
    std::string ramanSpecies = "AV.", ramanComponent = "AV.";
    if (setup.ramanChoice >= 2) {
        const int k = d.specChoices[1];
        // For choices of 2 and above, spectrasetup has already held k to 1..11 and the species to
        // a valid one, so the name lookups stay in range.
        if (k != kRamanNrvsComponent) {
            ramanComponent = kRamanComponentNames[k - 1];
            ramanSpecies = speciessymbol(d.specChoices[3]);
        }
    }
    if (setup.irChoice >= 2) {
        irComponent = kIrComponentNames[d.specChoices[0] - 1];
        irSpecies = speciessymbol(d.specChoices[2]);
    }
    if (s.skipRaman)
        ramanSpecies = ramanComponent = "NONE";
    if (s.skipIr)
        irSpecies = irComponent = "NONE";
    // The NRVS component overrides the other Raman labels, even "NONE".
    if (d.specChoices[1] == kRamanNrvsComponent)
        ramanSpecies = ramanComponent = "NRVS";

    if (setup.irChoice != 0)
        lines.push_back(spectraformat(
            "IR: Species: %s  Component: %s  Width: %5.1f Max-int: %10.4e Min-trans: %6.3f",
            irSpecies.c_str(), irComponent.c_str(), setup.widthIr, s.maxIr, setup.minTrans));
    if (setup.ramanChoice != 0)
        lines.push_back(spectraformat(
            "Raman: Species: %s  Component: %s Width: %5.1f Max-int: %10.4e ",
            ramanSpecies.c_str(), ramanComponent.c_str(), setup.widthRaman, s.maxRaman));
    if (setup.showNrvs) {
        const NrvsOrientation& o = nrvsOrientations[currentconfig()][setup.nrvsComponent];
        std::string scale;
        // Normalisations 0 and 1 show the computed scale, 2 shows the fixed scale, and any other
        // value shows no scale text.
        switch (nrvsParams.normalization) {
        case 0: scale = spectraformat("Scale factor (Max to full): %f", o.computedScale); break;
        case 1: scale = spectraformat("Scale factor (Integ. Inten.): %f", o.computedScale); break;
        case 2: scale = spectraformat("Scale factor (Fixed): %f", o.scale); break;
        default: break;
        }
        if (setup.nrvsShape == 0)
            lines.push_back(spectraformat("NRVS: Gaussian line width: %g    %s", setup.widthNrvs,
                                          scale.c_str()));
        else if (setup.nrvsShape == 1)
            lines.push_back(spectraformat("NRVS: Lorentzian line width: %g    %s",
                                          setup.widthNrvs, scale.c_str()));
        else
            lines.push_back(spectraformat("NRVS: Voigt line width: %g  Gaussian fraction: %g  %s",
                                          setup.widthNrvs, nrvsParams.voigtFraction,
                                          scale.c_str()));
    }
    return lines;
}

std::vector<PedLegendLine> pedlegend(const SpectraSamples& s)
{
    const ModelDataBlock& d = ModelData;
    std::vector<PedLegendLine> lines;
    if (d.pedCurvesOn == 0)
        return lines;
    if (!anypedfcons()) {
        // A notice carries curve index -1 and the flag true, and no other line follows it.
        lines.push_back({"No FCONs selected - set in Parameters dialog", -1, true});
        return lines;
    }
    if (s.pedStale) {
        lines.push_back({"FCONs changed - must Calculate again", -1, true});
        return lines;
    }
    if (!s.pedEmpty) {
        const char* kind = d.specKind == 1   ? "IR"
                           : d.specKind == 2 ? "Raman"
                           : d.specKind == 3 ? "NRVS"
                                             : "Raw";
        lines.push_back({spectraformat("%s-Max=%g", kind, s.pedMax), -1, false});
    }
    for (int k = 0; k < kPedCurves; ++k) {
        const int count = std::min(d.pedCurveCount[k], kPedCurveFcons);
        if (count <= 0)
            continue;
        // Lists each curve's constants, capped at kPedCurveFcons: for example "(3+7+12)", tagged
        // with the curve index k.
        std::string t = spectraformat("(%d", d.pedCurveFcons[k][0]);
        for (int f = 1; f < count; ++f)
            t += spectraformat("+%d", d.pedCurveFcons[k][f]);
        lines.push_back({t + ")", k, false});
    }
    return lines;
}

std::vector<std::vector<DashPoint>> dashpolyline(const std::vector<DashPoint>& points,
                                                 double dpi, double dashOn, double dashOff)
{
    std::vector<std::vector<DashPoint>> dashes;
    if (points.empty())
        return dashes;
    // A non-positive dpi or dash length, or a non-finite pattern, gives the whole line back as a
    // single dash.
    if (!(dpi > 0.0 && dashOn > 0.0 && dashOff > 0.0) || !std::isfinite(dashOn + dashOff)) {
        dashes.push_back(points);
        return dashes;
    }
    auto between = [](const DashPoint& a, const DashPoint& b, double f) {
        return DashPoint{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
    };
    bool down = true;
    double remaining = dashOn;
    std::vector<DashPoint> dash{points[0]};
    for (size_t i = 1; i < points.size(); ++i) {
        const DashPoint p = points[i];
        DashPoint q = points[i - 1];
        for (;;) {
            // The distance left on the segment from q to p, in inches, since the dash lengths are
            // in inches.
            const double d = std::hypot(p.x - q.x, p.y - q.y) / dpi;
            if (d < remaining) {
                remaining -= d;
                if (down)
                    dash.push_back(p);
                break;
            }
            // Cuts the segment where the current dash or gap ends. For example, at 100 dpi with on
            // 0.1 and off 0.05, a segment from 0 to 30 dots gives dashes 0-10 and 15-25.
            q = between(q, p, remaining / d);
            if (down) {
                dash.push_back(q);
                dashes.push_back(std::move(dash));
                dash.clear();
                remaining = dashOff;
            } else {
                // The end of a gap is the first point of the next dash.
                dash.push_back(q);
                remaining = dashOn;
            }
            down = !down;
        }
    }
    // A dash still open at the end is kept; when the line ends in a gap, nothing more is added.
    if (down && !dash.empty())
        dashes.push_back(std::move(dash));
    return dashes;
}
