// The text file of spectral data: the calculated infrared, Raman or NRVS spectrum of the current
// isotope configuration as a sampled curve or as bars, with its observed counterpart, or the
// four PED curves, for use in other programs. Frequencies in cm-1 (or meV when chosen).
#pragma once

// What is exported (ModelData.exportKind).
enum class SpectrumExport { Infrared = 0, Raman = 1, Nrvs = 2, Ped = 3 };

// Asks for the file and writes the chosen kind with the settings of ModelData (exportInterval,
// exportLowLimit, exportHighLimit, exportCurveMode, exportUnits, exportUseObserved) and
// NrvsParams.exportOption. Cancel writes nothing.
void writespectrumtext(int kind);
