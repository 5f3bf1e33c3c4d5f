// The coordination work area shared by the bond-list tool and the mean-square amplitude
// analysis, the cell metric tensor written into it, the sphere collector, and the test for
// carrying trigonal or hexagonal operators over to right-angled axes.
#pragma once

#include <cstdint>

constexpr int kSphereSlots = 20; // entries of the sphere list

struct CoordSphereArea {
    int32_t atomNumber[kSphereSlots]; // atom number of each entry
    int32_t count;                    // entries in use
    int32_t capacity;                 // entries allowed; the bond-list tool sets kSphereSlots
    double unitMatrix[3][3];          // right-hand sides for solve3x3 (the identity)
    double reciprocal[3][3];          // reciprocal metric tensor, 1/Angstrom^2
    double metric[3][3];              // metric tensor of the cell, Angstrom^2 (cellmetric)
    double distance[kSphereSlots];    // Angstrom
    double position[kSphereSlots][3]; // position of each entry, as the caller gives it
};

extern CoordSphereArea coordSphere;

// coordSphere.metric from ModelData.cell (a, b, c; alpha, beta, gamma in radians).
void cellmetric();

// Adds a position to the sphere list unless an entry lies within 0.0002 of it in x, y and z.
// Returns 1 when the position is in the list afterwards, 0 (after "Too many atoms in
// coordination sphere") when the list is full.
int addsphereatom(double distance, const double position[3], int atomNumber);

// 1 when the trigonal or hexagonal point group of the data set must be carried over to the
// hexagonal frame (right-angled cell, no lattice translation along a or b), else 0; reports
// the combination of such a group with translations along a or b.
int usehexaxes();
