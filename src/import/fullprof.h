// The FULLPROF control-file (.pcr) reader: one phase's title, symbol, cell, operators and
// atoms, found by stepping over the refinement lines in the order of the format.
#pragma once

// Import code 14. True when a structure was imported.
bool readfullprof(bool fileOpen);
