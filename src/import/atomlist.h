// The atoms-list file of the input-atoms dialog: a text file of one atom per line whose words
// a field string (or the file's own FIELDS line) names, read straight into the input atoms
// without the import protocol.
#pragma once

// Rewrites the input atoms from ModelData.atomsFileName with the field string
// ModelData.atomsFieldString (codes LAB, COO, TYP, DUM in any case); reports its own failures.
// Fields the list does not name keep the old values of the records it overwrites.
void readatomlist();
