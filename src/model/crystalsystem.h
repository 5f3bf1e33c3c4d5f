// The crystal system of the data set, derived from the cell parameters alone.
#pragma once

// Sets ModelData.crystalSystem (1 triclinic .. 7 cubic, 8 Cartesian axes), the rhombohedral
// flag and, for a monoclinic cell, the unique axis, from ModelData.cell (angles in radians).
void setcrystalsystem();
