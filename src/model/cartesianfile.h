// The Cartesian force file (extension "car"): the packed lower triangle of the last
// calculation's Cartesian force matrix as text, " %e" per value, ten values a line.
#pragma once

#include <string>

// True when the last calculation left a Cartesian force matrix of the current size
// (3N(3N+1)/2 values for 3N = ModelData.cartCoordCount); otherwise says so and returns false.
bool cartesianmatrixready();

// Writes the matrix to path through a temporary file; false (after a message) when there is
// no matrix or the file could not be written.
bool writecartesianfile(const std::string& path);
