// The force-constant lists of the four PED curves as the user types them: a curve's list as
// text, and the reading of such a text back into the list, with the stale mark that tells the
// spectra window and the export that the curves need a new calculation.
#pragma once

#include <string>

// The list of curve k (0 to 3) as the spectra parameters show it: each FCON number followed
// by one blank ("4 12 7 "); an empty list gives "".
std::string pedcurvetext(int k);

// Reads the text of curve k (0 to 3) into its list. Items are separated by blanks, tabs and
// line ends; each must be a whole decimal integer with an optional sign. Zeros are skipped;
// at most 20 numbers are taken, and with checkBounds every one must lie between 1 and
// ModelData.fconTotal (without it, while the curves are not drawn, a list may name constants
// the force field does not have yet: the PED sums pass over them). A faulty item is reported
// ("Error in item %d in curve %d", "FCON %d in line %d out of bounds", or the limit of 20)
// and nothing of this curve changes; false. Otherwise the list is stored,
// ModelData.pedCurvesStale is set when it differs from the stored one, and true.
bool readpedcurvetext(int k, const std::string& text, bool checkBounds = true);
