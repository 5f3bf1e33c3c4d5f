// The RIETAN reader (.xyz): title, atoms with label and fractional position, the cell with the
// cosines of its angles, and symmetry operators in fixed columns up to "ENDSYM".
#pragma once

// Import code 11. True when a structure was imported.
bool readrietan(bool fileOpen);
