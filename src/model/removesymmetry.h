// Remove Symmetry: the generated atoms of the last calculation become the input atoms of a
// data set without symmetry.
#pragma once

// Asks first; false when there are no generated atoms, on Cancel, or when the input atoms
// could not grow (each reported). On success the data set is marked modified.
bool removesymmetry();
