// Stand-ins for the stages of a calculation not built yet: the Urey-Bradley bonds and the
// interaction pairs of the coordinate location, and the three solution routines. They let a
// calculation run to its end: they find nothing, a single calculation solves nothing, and a
// least-squares mode says that it is not available yet.
#pragma once

// Urey-Bradley bonds of the located angles; its result does not stop the location.
bool buildubbonds();
// Interaction pairs of the automatic and of the manual interaction specifications.
void findautointeractions();
void findmaninteractions();
// Single calculation or analytical least squares; false when it failed.
bool solvemodes();
// Step-by-step least squares on frequencies or NRVS intensities; false when it failed.
bool steplsqrefine();
// Scale factor of a Cartesian force matrix; false when it failed.
bool lsqscalefactor();
