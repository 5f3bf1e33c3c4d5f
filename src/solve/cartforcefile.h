// The Cartesian force file: the packed lower triangle of a 3N x 3N Cartesian force matrix as
// white-space separated numbers, read into ModelData.cartFMatrix.
#pragma once

// Reads AppState.cartesianForceFile into ModelData.cartFMatrix, every value times
// ModelData.cartForceFactor, and sets ModelData.cartCoordCount to 3 x primaryAtomCount.
// False after "File open failed" (no file, or not a regular file) or "Error reading Cartesian
// force file" (a number missing or unreadable): nothing must be calculated from the matrix.
bool readcartforcefile();
