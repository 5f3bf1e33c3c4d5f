// Symmetry-operator texts ("-X,1/2+Y,1/2-Z") read into rotation and translation: one text
// into a Seitz operation, one operator slot, and the whole operator list of the data set.
#pragma once

#include "cryst/sginfo.h"

// Most characters of one operator text; a slot of ModelData.symOpText holds this and a
// terminator.
constexpr int kSymOpTextMax = 31;

// Reads one operator text into an integer rotation (+1, -1, 0) and a translation in
// 1/base of a cell edge (0..base-1); 0 on success, -1 when the text is not an operator.
int ParseSymXYZ(const char* text, SeitzMx& out, int base);

// Parses ModelData.symOpText[n] (0-based) into matrix slot ModelData.symMatCount - 1:
// the rotation stored transposed, the translation in fractions of the cell edge.
// 1 on success; 0 on failure, with nothing written.
int symoptomatrix(int n);

// Builds ModelData.symRot and ModelData.symTrans from every operator text, appends the
// centrosymmetric partners of a centric group whose list lacks them, and sets
// ModelData.symElementCount and ModelData.symMatricesSet. A text that does not parse is
// reported by number and left out.
void parsesymops();

// Stores an operator text in slot n of ModelData.symOpText; a text longer than a slot is
// refused with a message (nothing stored) and the result is 0, else 1.
int storesymoptext(int n, const char* text);
