// The compiled-in tables of the symmetry-coordinate construction: the 22 basis-function sets
// and the three columns of the 81 species rows (function set, translations, rotations).
#pragma once

#include "model/symcoords.h"

// Marks the two places of set 18 that hold +-sqrt(3); symcoords puts ModelData.sqrt3 there.
constexpr double kR3 = 1.7320508075688772;

struct SetRow {
    int dimension;
    int monomials;
    int exponents[6][3]; // [f][axis]
    double coef[6][3];   // [f][partner]
};

struct SpeciesColumns {
    int set;          // 1..22
    int translations; // triple code 0..5
    int rotations;    // triple code 0..5
};

extern const SetRow kFunctionSets[kFunctionSetCount];
extern const SpeciesColumns kSpeciesColumns[kSpeciesTableRows];
