// The arithmetic of the spectra plot, apart from any drawing device: the settings a drawing
// starts from (with the defaults it stores back), the band layout in dots for a size and a
// resolution, the sampled infrared, Raman, NRVS and PED curves with their maxima, and the
// texts of the title, legend and PED lines.
//
// Wavenumbers in cm-1; lengths in dots (y growing downwards); samples are numbered from 0 here
// (sample i sits at low + i x step).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Which spectra a drawing leaves out: 1 "Print Current" leaves out an infrared or Raman
// spectrum whose choice is None, 6 "Print All" samples it as well. Not part of the data file.
extern int32_t specPrintMode;

// Where the last drawing put its wavenumber axis, for reading a position back into cm-1.
struct SpectraAxis {
    int left = 0;        // x of the low limit
    double hScale = 0.0; // dots per cm-1
    double low = 0.0;    // cm-1
};
extern int specPlotLeft;
extern SpectraAxis lastSpectraAxis;

// Set-up of one drawing from ModelData and nrvsParams.
struct SpectraSetup {
    int irChoice = 0, ramanChoice = 0, nrvsChoice = 0; // selections; a damaged one counts as None
    bool showNrvs = false;
    int nrvsComponent = -1; // 0 average, 1 x, 2 y, 3 z; -1 without NRVS
    bool hasObsNrvs = false;
    int fontPx = 0; // text size in dots
    double low = 0.0, high = 0.0;
    double widthIr = 0.0, widthRaman = 0.0, widthNrvs = 0.0; // half widths at half height
    double minTrans = 0.0;                                    // of the infrared band
    double sigmaIr = 0.0, sigmaRaman = 0.0, sigmaNrvs = 0.0, sigmaPed = 0.0;
    int nrvsShape = 0;            // 0 Gaussian, 1 Lorentzian, 2 Voigt
    double fG = 1.0, fL = 1.0;    // Gaussian and Lorentzian parts of the NRVS line
};

// Reads the settings for a drawing at dpi dots per inch. Stores back the defaults of empty
// settings (high limit 1300, minimum transmission 0.99, widths 30, 20 and 20, a font size
// beyond 200 points as 10), ModelData.specChoices[7] and the NRVS line norm.
SpectraSetup spectrasetup(double dpi);

// Band layout of a drawing of width x height dots.
struct SpectraLayout {
    int gap = 0, tick = 0;                 // axis line to curves; tick length
    int lineH = 0, half = 0, labelBand = 0, halfFont = 0;
    int top = 0, bottom = 0, left = 0;
    double bands = 1.0, slot = 0.0, bandHeight = 0.0;
    int irBase = 0, ramanBase = 0, nrvsBase = 0;
    double hScale = 0.0; // dots per cm-1; 0 for an empty range
    double low = 0.0;
    int step = 1;        // cm-1 between samples
    int nPoints = 0;     // samples 0 .. nPoints
    int samplex(int i) const;        // x of sample i
    int wavenumberx(double nu) const; // x of a wavenumber
};

SpectraLayout spectralayout(const SpectraSetup& setup, int width, int height, double dpi,
                            int yOffset);

// The sampled curves of a drawing and what they decide about the bands.
struct SpectraSamples {
    bool skipIr = false, skipRaman = false, skipNrvs = false, noPed = false;
    bool pedStale = false;
    std::vector<double> ir, raman, depol, nrvs; // nPoints + 1 samples each (empty when skipped)
    std::vector<std::array<double, 4>> ped;      // PED curves 0..3
    double maxIr = 0.0, maxRaman = 0.0, maxNrvs = 0.0, pedMax = 0.0, pedMin = 0.0;
    bool irEmpty = false, ramanEmpty = false, nrvsEmpty = false, pedEmpty = false;
};

// Samples every curve to be drawn. Sets ModelData.pedCurvesStale when no PED curve has force
// constants and, for observed NRVS data, the scale of the observed component.
SpectraSamples spectrasamples(const SpectraSetup& setup, const SpectraLayout& layout);

// The title line (when printed) and the legend lines (when printed), in drawing order.
std::vector<std::string> spectralegend(const SpectraSetup& setup, const SpectraSamples& s);

// One line of the PED legend; colour is the PED curve whose colour it takes, -1 for black;
// lower puts the line one line further down (the two warnings).
struct PedLegendLine {
    std::string text;
    int colour = -1;
    bool lower = false;
};
std::vector<PedLegendLine> pedlegend(const SpectraSamples& s);

// A text formatted printf-style, of any length.
std::string spectraformat(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// A point of a curve in dots, before rounding.
struct DashPoint {
    double x, y;
};
// The dashes of a curve drawn dashOn inches on and dashOff inches off, its lengths in dots at
// dpi; each dash is a polyline of any number of points. Without a usable dash pattern (a length
// or the resolution 0 or less) the whole curve is one dash.
std::vector<std::vector<DashPoint>> dashpolyline(const std::vector<DashPoint>& points,
                                                 double dpi, double dashOn, double dashOff);
