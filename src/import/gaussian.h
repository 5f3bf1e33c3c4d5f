// The GAUSSIAN readers: the formatted checkpoint (.fchk, import code 23) and the printed log
// (.log, code 24). Both import a molecule and write the Cartesian force constants they find
// beside the file (".car"); the log reader also writes its normal modes (".mds").
#pragma once

// Import code 23. True when a molecule was imported.
bool readgaussianfchk(bool fileOpen);
// Import code 24. True when a molecule was imported.
bool readgaussianlog(bool fileOpen);
