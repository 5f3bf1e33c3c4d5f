// Keeping the data set tidy: emptying it before a data file is read, and dropping unused
// atom types before one is written.
#pragma once

// Frees the structure, the force field and the calculation arrays, in that order. Fields that
// are not counts, capacities or pointers keep their values; the atom types stay.
void cleardataset();

// Marks each atom type in use or not; when some are unused asks whether to delete them and
// on OK removes them, keeping the order of the others.
void pruneatomtypes();
