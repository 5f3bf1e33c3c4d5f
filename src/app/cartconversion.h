// The calculation run that converts a Cartesian force file into internal force constants: the
// preconditions, the model switched into derivative mode for one calculation, and restored.
#pragma once

#include <string>

// Checks that primary force constants and a Cartesian force file exist (a warning otherwise),
// runs one calculation in derivative mode (which fits, lists and offers to copy the derived
// values), restores the model and marks the data set modified. listingPath receives the
// listing written. False when nothing ran because a precondition failed.
bool cartesiantointernal(std::string& listingPath);
