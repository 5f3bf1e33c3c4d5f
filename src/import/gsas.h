// The GSAS experiment-file (.exp) reader: one phase's name, cell, space-group symbol and atoms
// from its 80-column "CRSn" records.
#pragma once

// Import code 12. True when a structure was imported.
bool readgsas(bool fileOpen);
