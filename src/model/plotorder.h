// Depth order and scale of the atoms plot: the items (atoms and bonds) sorted back to front
// along the line of sight, and the scale that fits the structure into a frame.
//
// View frame: x is the line of sight towards the viewer (larger x nearer), y right, z up, in
// Angstrom, origin at the mass centre of the primary atoms. An item is a 1-based atom number
// (1..n) or ModelData.bondItemBase + k for bond k (the k-th record of totco).
#pragma once

#include <cstdint>
#include <vector>

// Extra depth of a bond over the mean depth of its atoms (Angstrom, besides AppState.epsilon):
// a bond counts as slightly nearer than the point halfway between its atoms.
constexpr double kBondDepthOffset = 1e-5;
// Added to the largest atom distance when the scale is fitted (Angstrom).
constexpr double kScaleRimAngstrom = 0.2;
// Scale used when no atom is taken (device units per Angstrom): keeps every point finite.
constexpr double kEmptyPlotScale = 1.0;

// The number of atoms the plot takes: the primary atoms with "Omit secondary atoms"
// (secondaryAtomMode 2), else all generated atoms; never more than genat holds.
int32_t plotatomcount();

// Depth key of an item, Angstrom; 0 for an item that names nothing.
double plotitemkey(int32_t item);

// Exact order of two items: negative when a is drawn first. Farther (smaller key) first; on
// equal keys an atom before a bond, then the smaller item number, so that the order is strict.
int compareplotitems(const void* a, const void* b);

// Builds the depth list of the taken atoms and the located bonds whose atoms exist, farthest
// first. Returns false, after the message "Sort-array memory allocation failed", when the
// list cannot be had; the list is then empty.
bool sortplotitems(std::vector<int32_t>& order);

// The largest distance of a taken atom from the origin plus 0.2 Angstrom; 0 with no atom.
double maxatomdistance();

// Device units per Angstrom that make the sphere of maxatomdistance fill
// ModelData.atomPlotFraction of the smaller half-size of the frame (device units).
void fitplotscale(double halfWidth, double halfHeight, double* scale);

// The smaller of two numbers; a NaN argument gives the other one.
double dmin(double a, double b);
