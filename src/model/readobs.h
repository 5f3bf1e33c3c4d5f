// Reading one measured infrared, Raman or NRVS spectrum from a text file into the observed
// spectra of the current isotope configuration, and joining an NRVS component to the frequency
// grid the configuration holds already (asking through the interpolation prompt).
#pragma once

#include <string>

// Spectrum kinds of the observed-spectrum region.
enum ObsSpectrumKind { kObsInfrared = 0, kObsRaman = 1, kObsNrvs = 2 };

// Asks for the file (choosefile) and reads it: kind as above; mode 0 fills component 0,
// mode 1 the NRVS component nrvsParams.readOrientation (0 average, 1 x, 2 y, 3 z; 0 first
// makes configuration 0 current). Reports its own failures; a failed or aborted read leaves
// the stored spectra as they were.
void readobsspectrum(int kind, int mode);

// Reads the file at path into component j of the given kind of configuration
// ModelData.currentIsoConfig, with the reading options of ModelData (obsColumn, obsUnits,
// obsResonance, obsBaseline, obsBaselineValue). True when the spectrum was stored.
bool readobsspectrumfile(const std::string& path, int kind, int j);
