// The coordination list BONDS.KND: the neighbours of one input atom or of every input atom
// within a distance, the distances and angles between pairs of them, and the bond and angle
// lists sorted by atom types and merged over equal geometry, with counts.
#pragma once

#include <cstdint>
#include <string>

// One row of the sorted bond list.
struct CoordBondEntry {
    int32_t typeLow, typeHigh; // the two atom types, the smaller first
    int32_t count;             // weighted number of bonds met
    double distance;           // Angstrom
};

// One row of the sorted angle list.
struct CoordAngleEntry {
    int32_t typeCentral, typeLow, typeHigh; // central type; ligand types, the smaller first
    int32_t count;
    double ligandDistance;  // Angstrom between the two ligands
    double angle;           // degrees at the central atom
    double legLow, legHigh; // Angstrom: distance of the lower-type ligand, then of the other
};

// Writes BONDS.KND (in the data file's folder, else the cache folder) for input atom
// centralAtom (1-based) or, with -1, for every input atom. Works on the input atoms, the
// symmetry operators and the cell alone: the generated atoms and the calculation are left as
// they are. path receives the file written; false after a message when none was written.
bool writebondlist(int centralAtom, std::string& path);
