// The SHELX instruction-file (.ins, .res) reader: title, cell, lattice, operators, scattering
// factors, free variables and atoms, with "+name" include files and "=" continuations.
#pragma once

// Import code 2. True when a structure was imported.
bool readshelx(bool fileOpen);
