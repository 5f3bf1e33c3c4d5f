// What the two GAUSSIAN readers share: opening the file through the line reader, failures
// named with file and line, and the end of the import, where the molecule becomes input atoms
// and the side files (.car forces, .mds modes) are saved whole or not at all.
#pragma once

#include "platform/linereader.h"

#include <cstdint>
#include <string>
#include <vector>

// Hartree/Bohr^2 to mdyn/Angstrom (4.359744 aJ / 0.5291772^2 A^2, to the digits the force
// files have always carried).
constexpr double kHartreeBohr2ToMdynA = 15.56914;

// A molecule as a GAUSSIAN reader found it.
struct GaussianMolecule {
    std::string title;
    std::vector<int32_t> atomicNumbers; // one per atom
    std::vector<int> numberLines;       // file line of each atomic number
    std::vector<double> coordinates;    // Angstrom; x, y, z per atom
    bool hasForces = false;
    // The lower triangle of the Cartesian force matrix over x1, y1, z1, x2, ..., row by row,
    // in mdyn/A: 3n(3n + 1)/2 values.
    std::vector<double> forces;
    int forcesPerLine = 10; // values a line of the .car file
    // Mode records of the .mds file (model/mdsfile.h), their positions counted for a
    // position table of 3n slots and no secondary atoms.
    int32_t modeCount = 0;
    std::string modeRecords;
};

// The reader protocol up to the first line: the format, the options, the file chosen and
// opened in the line reader, the structure reset with room for the first atoms and the
// molecule choice set. False when the reader must return false (a message said why, or the
// user cancelled).
bool opengaussianfile(int code, bool fileOpen, LineReader& in);

// "<file>, line N: <text>" as an error, for the line in hand or a given one.
void gaussianerror(const LineReader& in, const std::string& text);
void gaussianerrorat(const LineReader& in, int line, const std::string& text);

// The text of a Cartesian force file: " %e" per value, a line break after every perLine-th
// value and one after the last.
std::string cartforcetext(const std::vector<double>& values, int perLine);

// The end of a reader: the atoms with their element labels, the .car and .mds files beside
// the import file, the completion of the import, the force file switched on. False (after a
// message) when an atomic number is not in the element table, the atoms cannot be stored or
// the .car file cannot be saved; an .mds file that cannot be saved is reported and left out.
bool importgaussianmolecule(const LineReader& in, const GaussianMolecule& molecule);
