// The DBWS (.dbw) and LHPM (.lhp) reader: one phase of the control file of a Rietveld
// refinement, its name, space-group symbol, cell and atoms.
#pragma once

// Import code 4 (mode 0, DBWS) and 5 (mode 1, LHPM). True when a structure was imported.
bool readdbwslhpm(int mode, bool fileOpen);
bool readdbws(bool fileOpen);
bool readlhpm(bool fileOpen);
