// The IZA zeolite-framework reader: a title line, "Material name:", "Crystal data:" with the
// space group and two cell lines, then one atom a line after "Atomic coordinates".
#pragma once

// Import code 22. True when a structure was imported.
bool readiza(bool fileOpen);
