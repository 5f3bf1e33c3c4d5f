// Interaction pairs: the located coordinate pairs coupled by the automatic interaction
// specifications (atom types of the shared atoms, kinds, an angle window) and by the manual
// ones (explicit coordinate numbers), collected in kint. Coordinate numbers are 1-based.
#pragma once

#include <cstdint>

// The first automatic interaction specification (1-based) that coordinates i and j fulfil,
// or 0. Writes a line to the listing when two bonds share both atoms.
int32_t matchinteraction(int32_t i, int32_t j);

// The automatic pairs, every coordinate against every earlier one; false after the
// allocation message.
bool findautointeractions();
// The manual pairs; numbers outside the bond, angle, tau and psi coordinates are listed as
// invalid and left out. False after the allocation message.
bool findmaninteractions();
