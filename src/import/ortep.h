// The ORTEP reader (.ort): a title card, a cell card, symmetry cards and two cards per atom in
// fixed FORMAT layouts.
#pragma once

// Import code 9. True when a structure was imported.
bool readortep(bool fileOpen);
