// Intensities of the calculated modes for the spectra (infrared, Raman, PED, observed NRVS)
// and the Gaussian, Lorentzian and Voigt line shapes.
#include "solve/spectrumfuncs.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"
#include "solve/nrvsspectrum.h"

#include <cmath>

namespace {

// Raman component that can only come from a stored setting.
constexpr int kRamanNrvsComponent = 11;
// Set by compr the first time it meets Raman component 11 and cleared only by resetcomprnotice, so
// the message appears at most once between two resets.
bool comprNoticeShown = false;

// Frequency of mode m in the current isotope configuration; without a frequency array it gives 0,
// which frequencytest then treats as a skipped mode.
double modefrequency(int32_t m)
{
    const double* f = ModelData.modeFreq[ModelData.currentIsoConfig];
    return f != nullptr ? f[m - 1] : 0.0;
}

// The species test of the single-species choices; true when mode m is of species s.
bool inspecies(int32_t m, int32_t s)
{
    // Without a species array every mode counts as being of every species.
    return ModelData.modeSpecies == nullptr || ModelData.modeSpecies[m - 1] == s;
}

// Writes the frequency and sets skip to 1 at or below kSpectrumMinFrequency (a mode at 0.5 cm-1 is
// skipped) and to 0 otherwise, so a caller that skips for another reason must return before
// calling it.
void frequencytest(int32_t m, double* freq, int* skip)
{
    *freq = modefrequency(m);
    *skip = *freq <= kSpectrumMinFrequency ? 1 : 0;
}

// A missing array reads as 0, so absent data adds no intensity rather than failing.
double entry(const double* values, int64_t index)
{
    return values != nullptr ? values[index] : 0.0;
}

} // namespace

double gaussianline(double d, double sigma)
{
    const double x = d / sigma;
    const double z = x * x;
    // Cut at five sigma: with sigma 1, d = 6 gives z = 36 and 0, while d = 2 gives exp(-2).
    return z <= kGaussianCutSquared ? std::exp(-z / 2.0) : 0.0;
}

double lorentzianline(double d, double w)
{
    const double x = d / w;
    // Unit height at d = 0 and exactly 0.5 at d = w.
    return 1.0 / (1.0 + x * x);
}

double LineShape::at(double d) const
{
    // Sums the enabled parts; with neither flag set the line is 0 everywhere.
    double v = 0.0;
    if (lorentzian)
        v += lw * lorentzianline(d, w);
    if (gaussian)
        v += gw * gaussianline(d, sigma);
    return v;
}

LineShape gaussianshape(double w)
{
    LineShape s;
    s.w = w;
    // For example w = 20 gives sigma = 20 / 1.1774, about 16.99; the flags and weights keep their
    // defaults (Gaussian only, weights 1).
    s.sigma = w / kHalfWidthPerSigma;
    return s;
}

LineShape nrvsshape()
{
    LineShape s = gaussianshape(nrvsParams.lineWidth);
    const int shape = nrvsParams.lineShape;
    // A shape number outside 0..2 sets neither flag, so the line evaluates to 0.
    s.gaussian = shape == 0 || shape == 2;
    s.lorentzian = shape == 1 || shape == 2;
    // Only the Voigt shape weights its parts; f = 0.3 gives 0.3 Gaussian plus 0.7 Lorentzian.
    if (shape == 2) {
        s.gw = nrvsParams.voigtFraction;
        s.lw = 1.0 - nrvsParams.voigtFraction;
    }
    return s;
}

void compir(int32_t m, double* intensity, double* freq, int, int* skip)
{
    const ModelDataBlock& d = ModelData;
    const int c = d.currentIsoConfig;
    // Choice 1 of specChoices[4] takes the stored total intensity with no species filter;
    // otherwise component k (1..3) is read from three values per mode, index 3(m - 1) + k - 1, so
    // m = 2, k = 3 reads index 5; any other k gives 0.
    if (d.specChoices[4] == 1) {
        *intensity = entry(d.modeIrIntensity[c], m - 1);
    } else {
        // Returning here keeps skip at 1 and leaves freq unset.
        if (!inspecies(m, d.specChoices[2])) {
            *skip = 1;
            return;
        }
        const int k = d.specChoices[0];
        *intensity = k >= 1 && k <= 3 ? entry(d.modeDipoleComps[c], 3 * int64_t(m - 1) + k - 1)
                                      : 0.0;
    }
    frequencytest(m, freq, skip);
}

void resetcomprnotice()
{
    comprNoticeShown = false;
}

void compr(int32_t m, double* intensity, double* freq, int, int* skip)
{
    const ModelDataBlock& d = ModelData;
    const int c = d.currentIsoConfig;
    const int k = d.specChoices[1];
    if (d.specChoices[5] == 1) {
        *intensity = entry(d.modeRamanIntensity[c], m - 1);
    } else {
        // Component 11 bypasses the species filter.
        if (!inspecies(m, d.specChoices[3]) && k != kRamanNrvsComponent) {
            *skip = 1;
            return;
        }
        // Six tensor elements per mode, starting at 6(m - 1).
        const double* t = d.modePolTensor[c];
        auto sq = [&](int e) {
            const double v = entry(t, 6 * int64_t(m - 1) + e);
            return v * v;
        };
        double v = 0.0;
        // Components 1..6 square one element; 7..10 combine the first three, e.g. squares 1, 4, 9
        // give 14 for 9 and 2 x 9 - 1 - 4 = 13 for 10.
        if (k >= 1 && k <= 6)
            v = sq(k - 1);
        else if (k == 7)
            v = sq(0) + sq(1);
        else if (k == 8)
            v = sq(0) - sq(1);
        else if (k == 9)
            v = sq(0) + sq(1) + sq(2);
        else if (k == 10)
            v = 2.0 * sq(2) - sq(0) - sq(1);
        else if (k == kRamanNrvsComponent && !comprNoticeShown) {
            comprNoticeShown = true;
            showmessage("Calling compr for NRVS?", kCaptionMessage);
        }
        *intensity = v;
    }
    // Components 8 and 10 can come out negative; they are clamped to 0.
    if (*intensity < 0.0)
        *intensity = 0.0;
    frequencytest(m, freq, skip);
}

void pedcurvevalue(int32_t m, double* value, double* freq, int k, int* skip)
{
    const ModelDataBlock& d = ModelData;
    const int c = d.currentIsoConfig;
    *value = entry(d.modePedFraction[c], 4 * int64_t(m - 1) + k);
    // Infrared and Raman weighting applies only above kSpectrumMinFrequency; NRVS weighting
    // depends on the skip reported by nrvsmodefactor instead; other specKind values leave the
    // fraction unweighted.
    const bool moving = modefrequency(m) > kSpectrumMinFrequency;
    if (d.specKind == 1 && moving) {
        *value *= entry(d.modeIrIntensity[c], m - 1);
    } else if (d.specKind == 2 && moving) {
        *value *= entry(d.modeRamanIntensity[c], m - 1);
    } else if (d.specKind == 3) {
        // These locals receive the factor's own frequency and skip; the frequency reported comes
        // from frequencytest below.
        double f = 0.0;
        int s = 0;
        const double a = nrvsmodefactor(d.specChoices[7], m, &f, &s);
        if (!s)
            *value *= a;
    }
    frequencytest(m, freq, skip);
}

double obsnrvsvalue(int32_t i)
{
    const ModelDataBlock& d = ModelData;
    const int c = d.currentIsoConfig;
    const int j = d.specChoices[7];
    // Out-of-range components give 0 before any array is indexed.
    if (j < 0 || j >= kSpecComponents)
        return 0.0;
    const double* y = d.obsSpecY[c][2][j];
    if (y == nullptr || i < 0 || i >= d.obsSpecYCount[c][2][j])
        return 0.0;
    const NrvsOrientation& o = nrvsOrientations[c][j];
    // Normalization option 2 uses the orientation's scale, every other option its computed scale.
    return y[i] * (nrvsParams.normalization == 2 ? o.scale : o.computedScale);
}

void nrvslinenorm()
{
    const double w = nrvsParams.lineWidth;
    const double f = nrvsParams.voigtFraction;
    const int n = ModelData.nrvsActiveAtomCount;
    double area;
    // Area of the line at half width w: a Gaussian with w = 20 gives 2.1289522 x 20, about 42.58.
    switch (nrvsParams.lineShape) {
    case 0:
        area = kGaussianUnitArea * w;
        break;
    case 1:
        area = kLorentzianUnitArea * w;
        break;
    case 2:
        area = f * kGaussianUnitArea * w + (1.0 - f) * kLorentzianUnitArea * w;
        break;
    // An unknown shape leaves lineNorm as it was.
    default:
        return;
    }
    // With area 42.58 and 4 active atoms the norm is 1 / 170.3, about 0.00587.
    nrvsParams.lineNorm = n > 0 && area > 0.0 ? 1.0 / area / n : 0.0;
}
