// Observed wavenumbers of the symmetry species: the .frq file (one record per line: species
// number, wavenumber, least-squares flag), the work rows of one species that the observed
// wavenumber editor edits (load, store, insert, delete), and a copy of every observed list
// that the editors put back on Cancel.
#pragma once

#include "base/modeldata.h"

#include <string>
#include <vector>

// Path of the last observed-frequency file read or written; empty at start-up.
extern std::string frqFilePath;

// Writes the lists of the current isotope configuration, species 1 to speciesCount, through a
// temporary file. False after a message.
bool writefrqfile(const std::string& path);

// Reads a .frq file into the current isotope configuration: every species slot when onlySpecies
// is negative, else that 0-based species alone (records of others are skipped). The lists in
// scope are replaced only when the whole file was read; any failure leaves every list as it
// was and shows a message naming the file and line. An empty path does nothing. True when read.
bool readfrqfile(const std::string& path, int onlySpecies);

// ModelData.obsFreqCount counted again over every species slot and configuration.
void recountobserved();

// The rows of one species and configuration as the editor shows them.
struct ObsRows {
    std::vector<ObservedFreq> rows; // rowCount rows, then room for the stored count, 4 spare
    int32_t obsCount = 0;           // observed values counted
    int32_t rowCount = 0;           // modes of the species
};

// Loads species s of configuration c: one row per mode; calculated values only with results
// present. A list without observed values gets every flag of its first modeCount records set
// in the model at once. A row past the stored list is empty (0.0, flag 1).
ObsRows loadobsrows(int s, int c);

// Stores the rows into species s of configuration c: trims trailing empty rows of a count that
// reaches past the last mode, asks "Save new values" when the stored list differs, grows the
// list and copies the rows. False when nothing was stored (No, or a failed growth).
bool storeobsrows(ObsRows& w, int s, int c);

// Inserts an empty row (0.0, flag 1) before or after row r, shifting the counted rows down; the
// count grows up to rowCount, a value shifted past the last counted row is lost. Returns the
// new row.
int insertobsrow(ObsRows& w, int r, bool after);
// Deletes row r: the rows below move up, the last row becomes empty (0.0, flag 1).
void deleteobsrow(ObsRows& w, int r);
// Swaps value and flag of rows a and b (calculated values stay with their mode).
void swapobsrows(ObsRows& w, int a, int b);

// Every observed list of every species and configuration, with obsFreqCount and the current
// isotope configuration, as they were when taken.
struct ObsListsCopy {
    std::vector<ObservedFreq> lists[kSpeciesSlots][kIsoConfigs];
    int32_t counts[kSpeciesSlots][kIsoConfigs] = {};
    int32_t capacities[kSpeciesSlots][kIsoConfigs] = {};
    bool present[kSpeciesSlots][kIsoConfigs] = {};
    int32_t obsFreqCount = 0;
    int32_t currentIsoConfig = 0;
};
ObsListsCopy copyobslists();
// Puts every list back as copied. False (after the allocation message) when memory failed;
// then the lists that could not be restored are left as they are.
bool restoreobslists(const ObsListsCopy& copy);
