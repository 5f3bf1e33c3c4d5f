// The frequency results in the listing: the displacement-parameter section and the header
// records of the spectrum and modes files before the solution, and after it the list of
// frequencies of every isotope configuration, the NRVS factors, the deviation summaries and
// the mode records of the spectrum file.
#pragma once

// Defaults of the Raman factors and the spectrum plot, cleared observed matches, the
// "Atomic Displacement Parameters" section and the file headers. Once before the passes.
void writeoutputheaders();

// The frequency lists, NRVS list and deviation summaries; leaves ModelData.currentIsoConfig 0.
void listfrequencies();

// Constants of the defaults written by writeoutputheaders.
constexpr double kDefaultRamanFactorA = 45.0;
constexpr double kDefaultRamanFactorB = 0.3;
constexpr double kDefaultLineWidthRaman = 10.0; // cm-1
constexpr double kDefaultLineWidthIr = 25.0;    // cm-1
constexpr double kDefaultMinTransIr = 1.0;
constexpr double kDefaultDispScale = 1.0;
constexpr double kNotAnalysedDepolarisation = 0.75; // depolarisation of a mode without intensities
constexpr double kListedObservedMinimum = 0.1;      // cm-1: smaller observed values show as none
