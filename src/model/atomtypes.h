// The atom-type list reset: one type per element 1..102 from the built-in masses and charges,
// completed from the radius, colour, shade, mass and charge columns of ELEMENTS.DAT.
#pragma once

// Replaces the whole atom-type list by the 102 element types (type number = atomic number)
// and applies ELEMENTS.DAT from the start directory; reports a missing or bad file.
void resetatomtypes();
