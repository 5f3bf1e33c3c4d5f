// The AM MINERAL reader (import code 13): data sets of a title line, free text, a cell line
// with the space-group symbol, an optional origin-offset line, a column-header line beginning
// with "atom" and the atom lines in the columns that header defines.
#pragma once

// True when the import was completed.
bool readammineral(bool fileOpen);
