// Writes the located coordinates of a run with their force constants (and optionally the atom
// masses and primary positions) in the line format of tools/check_frequencies.py, for the
// numpy references of the conversion and mean-square tests.
#pragma once

#include "gfexport.h"

#include <string>

// The file: "atoms N" and N mass lines (1 each unless withMasses), with withMasses also one
// "position a x y z" line per primary atom, then "coord" lines (bond forces as stored) and
// "pair" lines.
inline void exportfield(const std::string& path, bool withMasses)
{
    writegflines(path, withMasses, withMasses, false, {});
}
