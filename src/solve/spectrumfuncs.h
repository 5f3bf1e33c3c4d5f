// Intensities of the calculated modes as the spectra see them (infrared, Raman, PED curves
// and the observed NRVS points) and the line shapes that broaden each mode into a curve.
//
// Modes are counted from 1 (mode m at index m - 1) in the arrays of the current isotope
// configuration; frequencies and widths in cm-1, w the half width at half height.
#pragma once

#include <cstdint>

// sigma of a Gaussian of half width w at half height: w / kHalfWidthPerSigma.
constexpr double kHalfWidthPerSigma = 1.1774;
// Areas of a Gaussian and of a Lorentzian of unit height and unit half width.
constexpr double kGaussianUnitArea = 2.1289522;
constexpr double kLorentzianUnitArea = 3.1415927;
// Gaussian lines end at five sigma: (d / sigma)^2 beyond this adds nothing.
constexpr double kGaussianCutSquared = 25.0;
// Modes at or below this frequency (cm-1) are left out of every spectrum.
constexpr double kSpectrumMinFrequency = 1.0;

// Gaussian line of unit height at distance d; 0 beyond five sigma.
double gaussianline(double d, double sigma);
// Lorentzian line of unit height and half width w at distance d.
double lorentzianline(double d, double w);

// One line shape: Gaussian part gw x gaussianline(d, sigma) when gaussian is set, Lorentzian
// part lw x lorentzianline(d, w) when lorentzian is set.
struct LineShape {
    bool gaussian = true;
    bool lorentzian = false;
    double sigma = 1.0; // cm-1
    double w = 1.0;     // cm-1
    double gw = 1.0, lw = 1.0;
    double at(double d) const;
};
// A Gaussian of half width w (the infrared, Raman and PED curves).
LineShape gaussianshape(double w);
// The NRVS line of nrvsParams: shape 0 Gaussian, 1 Lorentzian, 2 Voigt (f Gaussian +
// (1 - f) Lorentzian with f = NrvsParams.voigtFraction), width NrvsParams.lineWidth.
LineShape nrvsshape();

// Infrared intensity of mode m for the infrared choice of the spectra window.
void compir(int32_t m, double* intensity, double* freq, int notUsed, int* skip);
// Raman intensity of mode m for the Raman choice; component 11 gives its message once until
// resetcomprnotice, and intensity 0.
void compr(int32_t m, double* intensity, double* freq, int notUsed, int* skip);
void resetcomprnotice();
// Value of PED curve k (0..3) of mode m, weighted by the intensity of ModelData.specKind.
void pedcurvevalue(int32_t m, double* value, double* freq, int k, int* skip);
// Observed NRVS intensity at point i of the component shown, scaled; 0 without data.
double obsnrvsvalue(int32_t i);
// Sets NrvsParams.lineNorm: 1 / (line area x NRVS-active atoms); 0 without active atoms.
void nrvslinenorm();
