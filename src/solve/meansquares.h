// Mean-square amplitudes: the neighbours of one atom within a distance, grouped by input atom
// and distance, and the mean-square change of each group's distance in every normal mode of
// the last calculation at a temperature, written to the MNSQ.KND listing.
#pragma once

#include "base/modeldata.h"

#include <cstdint>
#include <cstdio>
#include <string>

// One atom within the distance limit of the centre; record 0 is the centre itself.
struct AmpAtom {
    int32_t type;               // atom type (GeneratedAtom.type)
    int32_t genatIndex;         // 0-based primary generated atom it is an image of
    int32_t group;              // 0-based AmpGroup
    double distance;            // Angstrom from the centre
    double position[3];         // Cartesian, Angstrom
    char label[kAtomLabelSize]; // GeneratedAtom.label
};

// The atoms of one input atom at one distance from the centre.
struct AmpGroup {
    double totalMeanSquare; // Angstrom^2, sum over the analysed modes
    double distance;        // Angstrom, of its first atom
    double modeMeanSquare;  // Angstrom^2, weighted sum of the mode being analysed
    int32_t inputAtom;      // 1-based
    int32_t atomCount;
    int32_t type;
    int32_t orderSlot;          // record k: the group with the (k+1)-th smallest distance
    char label[kAtomLabelSize]; // of its first atom
};

// Displacement settings the mode records of the last calculation were made with; kind -1
// before any run. The amplitudes need actual atomic motions (kind 0), factor 1 and the energy
// normalised to the molecule or cell (1).
struct ModeSettings {
    int32_t displacementKind = -1;
    double dispScale = 0;
    int32_t energyNormalization = -1;
};
extern ModeSettings modeSettings;

extern AmpAtom* ampAtoms;
extern int32_t ampAtomCount, ampAtomCapacity;
extern AmpGroup* ampGroups;
extern int32_t ampGroupCount, ampGroupCapacity;
extern double ampCentre[3]; // Cartesian, Angstrom

// The factor theta / sqrt 2 of a mode of wavenumber f (cm-1) at temperature t (K) by which its
// displacements enter; t of 0 or less gives the zero-point value (theta^2 = 1/2).
double thermalscale(double f, double t);

// Records requested for the atoms and the groups of a search within maxDistance (Angstrom).
int32_t ampatomrequest(double maxDistance);
int32_t ampgrouprequest(double maxDistance, int32_t inputAtomCount);

// Finds the centre (the primary atom of meanSquareParams.atom) and every atom, lattice images
// included, within meanSquareParams.maxDistance, groups them and lists the groups in
// AppState.auxFile. False after a message naming the input atom when it has no primary atom.
bool findampgroups();

// Opens a group for the atom appended last, at distance from the centre (generated atom atom,
// 0-based), and slots it into the distance order.
void addampatom(double distance, int32_t atom);

// Reads every mode back from the displacement file and lists each group's mean-square distance
// change per mode and its fraction of the total at meanSquareParams.temperature. The change of
// a distance in a mode is its linear term (the relative displacement projected on the
// distance), which makes the sum over the modes Cyvin's mean-square amplitude.
void calcmeansquares();

// The whole analysis into MNSQ.KND (auxfilepath): header, groups, amplitudes, written through
// a temporary file. Needs mode records of a calculation made with the settings it checks.
// path receives the file written; false after a message when nothing was written.
bool writemeansquares(std::string& path);

