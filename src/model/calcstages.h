// The stages of a calculation after atom generation: location of the internal coordinates and
// the three solution routines. Until the locators and solvers are built these stand-ins let a
// calculation run to its end: location finds nothing, a single calculation solves nothing, and
// a least-squares mode says that it is not available yet.
#pragma once

// Locates the internal coordinates of the specifications; false stops the calculation.
bool locatecoords();
// Single calculation or analytical least squares; false when it failed.
bool solvemodes();
// Step-by-step least squares on frequencies or NRVS intensities; false when it failed.
bool steplsqrefine();
// Scale factor of a Cartesian force matrix; false when it failed.
bool lsqscalefactor();
